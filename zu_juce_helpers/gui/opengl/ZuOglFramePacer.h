#pragma once

#include "core/system/ZuClock.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

/**
    Paces a render loop that nothing else paces: at most one frame per
    display refresh, and none while the surface is off screen.

    JUCE's continuous repainting on Linux draws again as soon as swapBuffers
    returns, and software GL, an unmapped window and many drivers return at
    once whatever the swap interval: the render thread would spin, drawing
    a thousand frames a second, hidden or not. The GL root's render callback
    therefore asks waitForFrame() first. It waits until the next frame is due
    (one refresh period after the last one began, measured on the clock) and
    answers whether to draw. Off screen it waits a period at a time and
    answers no, so the loop neither spins nor draws; when the surface comes
    back on screen the wait is cut short and the frame is drawn at once.

    The wait is a timed wait on a condition that only setOnScreen and wake
    signal: the render thread never waits for another thread's work, and the
    lock behind the condition is held by the other side only to flip a flag.
    Frames keep their own times (the frame clock is not touched here), so
    anything animated by the clock stays right whatever the frame rate.

    Threads:
    - Render thread (one at a time): waitForFrame, retrySoon.
    - Any thread (the message thread in practice): setOnScreen,
      setRefreshRate, wake and the getters.
    - setWaitFunction: before frames run, or while none does.

    @see ZuOglComponent
*/
class ZuOglFramePacer
{
public:
    /** Frames per second where the display's refresh rate is not known. */
    static constexpr double defaultRefreshRateHz = 60.0;

    /** After a frame skipped for a held lock: the next try, in milliseconds. */
    static constexpr double retryDelayMs = 1.0;

    /** @param clock what "due" is measured on; must outlive the pacer. */
    explicit ZuOglFramePacer (const ZuClock& clock);

    //==============================================================================
    /** Waits until a frame is due, or less when setOnScreen (true) or wake
        cuts the wait short, and answers whether to draw one now: false while
        off screen. The next frame is due one period after this answer, or
        sooner after retrySoon(). */
    bool waitForFrame();

    /** The frame that waitForFrame allowed was not drawn (a writer held the
        render lock): the next one is due in retryDelayMs, not a whole period. */
    void retrySoon() noexcept;

    //==============================================================================
    /** What the message thread knows of the surface: on screen (shown, not
        minimised, its window viewable) or not. Coming on screen cuts a wait
        in progress short. */
    void setOnScreen (bool onScreen);
    bool isOnScreen() const noexcept { return m_onScreen.load (std::memory_order_acquire); }

    /** The display's refresh rate; anything outside 23 to 500 Hz (unknown,
        or a value no display has) means defaultRefreshRateHz. */
    void setRefreshRate (double hz) noexcept;
    double getFramePeriodMs() const noexcept { return m_periodMs.load (std::memory_order_relaxed); }

    /** Cuts the wait in progress (or the next one) short: the context is
        about to go, and its thread must not keep anyone waiting. */
    void wake();

    //==============================================================================
    /** Replaces the timed wait by a function given the milliseconds to wait
        (tests: one that moves a manual clock on). It is not called when a
        wake is already pending; null restores the timed wait. */
    void setWaitFunction (std::function<void (double milliseconds)> waitFunction);

private:
    void waitFor (double milliseconds);

    const ZuClock& m_clock;
    std::atomic<bool> m_onScreen { true };
    std::atomic<double> m_periodMs { 1000.0 / defaultRefreshRateHz };
    double m_nextDueMs; // render thread only

    std::mutex m_wakeMutex;
    std::condition_variable m_wakeCondition;
    bool m_wakePending = false; // under m_wakeMutex
    std::function<void (double)> m_waitFunction;

    JUCE_DECLARE_NON_COPYABLE (ZuOglFramePacer)
};
