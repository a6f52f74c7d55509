#pragma once

#include "core/observers/ZuJuceObserver.h"

#include <atomic>

/**
    The mix-in of the displays that show an observer (ZuJuceObserver): the
    level meter and the centre-zero bar. It holds one counted reference to
    the observer, which the product's processor owns and feeds on the audio
    thread, and a display colour that the displays' own paints do not read.

    @code
    meter.setObserver (processor.getObserver (i));   // the meter holds a reference
    auto observer = meter.getObserver();            // another reference, for a frame
    if (observer != nullptr)
        level = observer->readLevelDb();
    @endcode

    Threads: setObserver on any thread (the message thread in practice);
    getObserver on any thread: a frame takes it once and holds the reference
    for the whole frame, so an observer replaced meanwhile lives until that
    frame is done. The pointer is guarded by a spin lock of its own (no
    allocation, no system call); references are counted atomically. The
    observer's last release, which deletes it, always happens outside the
    lock.

    @see ZuJuceDynamicDisplayLevelMeter, ZuJuceDynamicDisplayCentreZero
*/
class ZuJuceDynamicDisplay
{
public:
    /** Takes a reference to the new observer (null: none) and releases the
        old one when it differs. */
    void setObserver (ZuJuceObserver* observer);

    /** The observer with a reference of the caller's own (null when none). */
    ZuJuceObserver::Ptr getObserver() const;

    bool hasObserver() const;

    /** Packed ARGB; opaque black at first. Not read by the displays' own paints. */
    juce::uint32 getDisplayColour() const noexcept { return m_displayColour.load (std::memory_order_relaxed); }
    void setDisplayColour (juce::uint32 colour) noexcept { m_displayColour.store (colour, std::memory_order_relaxed); }

protected:
    ZuJuceDynamicDisplay() = default;

    /** Releases the observer reference. Not virtual: the mix-in is never deleted on its own. */
    ~ZuJuceDynamicDisplay();

private:
    mutable juce::SpinLock m_observerLock;
    ZuJuceObserver::Ptr m_observer;
    std::atomic<juce::uint32> m_displayColour { 0xFF000000 };

    JUCE_DECLARE_NON_COPYABLE (ZuJuceDynamicDisplay)
};
