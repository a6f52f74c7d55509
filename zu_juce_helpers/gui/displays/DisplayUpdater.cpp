#include "gui/displays/DisplayUpdater.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

namespace
{
std::atomic<DisplayUpdater*> instance { nullptr };
bool creating = false; // under the global lock
std::atomic<int> messagesPosted { 0 };
std::atomic<int> messagesApplied { 0 };
std::atomic<int> messagesIgnored { 0 };
} // namespace

//==============================================================================
DisplayUpdater::UpdateDisplayInfoMessage::UpdateDisplayInfoMessage (DisplayUpdater& updater)
    : m_updater (&updater)
{
}

void DisplayUpdater::UpdateDisplayInfoMessage::messageCallback()
{
    // Under the global lock: deletion takes it too, so the updater found here
    // stays until the copy is done, whichever thread deletes it.
    const juce::ScopedLock lock (getGlobalLock());
    if (auto* updater = m_updater.get())
    {
        updater->copyDesktopDisplays();
        messagesApplied.fetch_add (1, std::memory_order_relaxed);
    }
    else
    {
        messagesIgnored.fetch_add (1, std::memory_order_relaxed);
    }
}

//==============================================================================
DisplayUpdater::DisplayUpdater()
    : juce::Thread ("Display updater")
{
    // The weak reference's shared pointer is made here, on the creating
    // thread, not by the first message the thread builds.
    const juce::WeakReference<DisplayUpdater> primed (this);
    startThread();
}

DisplayUpdater::~DisplayUpdater()
{
    // The thread first: it makes weak references to this object, so the
    // master is cleared only once it can make no more.
    stopThread (1000);
    masterReference.clear();
}

juce::CriticalSection& DisplayUpdater::getGlobalLock()
{
    static juce::CriticalSection lock;
    return lock;
}

DisplayUpdater* DisplayUpdater::getInstance()
{
    if (auto* existing = instance.load (std::memory_order_acquire))
        return existing;

    const juce::ScopedLock lock (getGlobalLock());
    if (instance.load (std::memory_order_acquire) == nullptr && ! creating)
    {
        creating = true;
        auto* made = new DisplayUpdater();
        creating = false;
        instance.store (made, std::memory_order_release);
    }
    return instance.load (std::memory_order_acquire);
}

DisplayUpdater* DisplayUpdater::getInstanceWithoutCreating() noexcept
{
    return instance.load (std::memory_order_acquire);
}

void DisplayUpdater::deleteInstance()
{
    const juce::ScopedLock lock (getGlobalLock());
    std::unique_ptr<DisplayUpdater> doomed (instance.exchange (nullptr, std::memory_order_acq_rel));
}

//==============================================================================
void DisplayUpdater::run()
{
    while (! threadShouldExit())
    {
        // post() releases the message itself when there is no message
        // manager, it is quitting, or the system queue refuses it.
        if ((new UpdateDisplayInfoMessage (*this))->post())
            messagesPosted.fetch_add (1, std::memory_order_relaxed);
        wait (1000);
    }
}

void DisplayUpdater::copyDesktopDisplays()
{
    const auto& displays = juce::Desktop::getInstance().getDisplays().displays;

    juce::Array<DisplayInfo> copy;
    copy.ensureStorageAllocated (displays.size());
    for (const auto& display : displays)
        copy.add ({ display.totalArea, display.scale });

    setDisplayList (copy);
}

void DisplayUpdater::setDisplayList (const juce::Array<DisplayInfo>& displays)
{
    const juce::ScopedLock lock (m_lock);
    m_displays = displays;
    m_numDisplays.store (m_displays.size(), std::memory_order_release);
}

juce::Array<DisplayUpdater::DisplayInfo> DisplayUpdater::getDisplayList() const
{
    const juce::ScopedLock lock (m_lock);
    return m_displays;
}

double DisplayUpdater::getScaleFactorAt (juce::Point<int> p) const
{
    if (getNumDisplays() == 0)
        return 1.0;

    const juce::ScopedLock lock (m_lock);
    return scaleFactorAt (m_displays, p);
}

double DisplayUpdater::scaleFactorAt (const juce::Array<DisplayInfo>& displays, juce::Point<int> p)
{
    if (displays.isEmpty())
        return 1.0;

    int candidate = 0;
    juce::int64 nearest = 10000000000LL;

    for (int i = displays.size(); --i >= 0;)
    {
        const auto& area = displays.getReference (i).area;
        const int left = area.getX(), top = area.getY(), width = area.getWidth(), height = area.getHeight();

        if (p.x >= left && p.y >= top && p.x < left + width && p.y < top + height)
            return displays.getReference (i).scale;

        const auto dx = (double) (left + width / 2 - p.x);
        const auto dy = (double) (top + height / 2 - p.y);
        const auto distance = (juce::int64) std::hypot (dx, dy);

        // Only a strictly nearer display replaces the candidate: on a tie the
        // one seen first, the later in the list, stays.
        if (distance < nearest)
        {
            nearest = distance;
            candidate = i;
        }
    }

    return displays.getReference (candidate).scale;
}

int DisplayUpdater::getNumMessagesPosted() noexcept
{
    return messagesPosted.load (std::memory_order_relaxed);
}

int DisplayUpdater::getNumMessagesApplied() noexcept
{
    return messagesApplied.load (std::memory_order_relaxed);
}

int DisplayUpdater::getNumMessagesIgnored() noexcept
{
    return messagesIgnored.load (std::memory_order_relaxed);
}

//==============================================================================
double displayScaleAt (juce::Point<int> p)
{
    auto* updater = DisplayUpdater::getInstance();
    return updater != nullptr ? updater->getScaleFactorAt (p) : 1.0;
}
