#include "gui/meters/ZuJuceDynamicDisplay.h"

ZuJuceDynamicDisplay::~ZuJuceDynamicDisplay()
{
    setObserver (nullptr);
}

void ZuJuceDynamicDisplay::setObserver (ZuJuceObserver* observer)
{
    ZuJuceObserver::Ptr incoming (observer);

    {
        const juce::SpinLock::ScopedLockType lock (m_observerLock);
        std::swap (m_observer, incoming);
    }

    // incoming now holds the old observer: released here, outside the lock
    // (the last release deletes it). The same observer again only drops the
    // extra reference taken above.
}

ZuJuceObserver::Ptr ZuJuceDynamicDisplay::getObserver() const
{
    const juce::SpinLock::ScopedLockType lock (m_observerLock);
    return m_observer;
}

bool ZuJuceDynamicDisplay::hasObserver() const
{
    const juce::SpinLock::ScopedLockType lock (m_observerLock);
    return m_observer != nullptr;
}
