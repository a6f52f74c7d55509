#pragma once

#include "core/system/ZuClock.h"

#include <atomic>
#include <functional>

/**
    Paces a render loop that nothing else paces: at most one frame per
    display refresh, and none while the surface is off screen.

    JUCE's continuous repainting on Linux draws again as soon as swapBuffers
    returns, and software GL, an unmapped window and many drivers return at
    once whatever the swap interval: the render thread would spin, drawing
    a thousand frames a second, hidden or not. The GL root's render callback
    therefore asks waitForFrame() first. It waits until the next frame is due
    (one refresh period after the last one began, measured on the clock) and
    answers whether to draw. Off screen it waits and answers no, so the loop
    neither spins nor draws; when the surface comes back on screen the wait
    is cut short and the frame is drawn at once.

    One render thread serves every editor of a plug-in library (of a copy of
    JUCE), one callback after the other: an off-screen wait must not hold
    back the frames of a neighbour on screen. So it lasts one frame period
    while any pacer of this library is on screen, and offScreenWaitMs while
    none is; any pacer coming on screen ends every wait in progress.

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

    /** An off-screen wait while no pacer of the library is on screen. */
    static constexpr double offScreenWaitMs = 100.0;

    /** @param clock what "due" is measured on; must outlive the pacer. */
    explicit ZuOglFramePacer (const ZuClock& clock);
    ~ZuOglFramePacer();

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
        minimised, its window viewable) or not. Coming on screen cuts every
        wait in progress short. A pacer starts on screen. */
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

    // Under the library's wake lock (in the .cpp), with the condition and the
    // count of pacers on screen that all pacers of the library share.
    bool m_wakePending = false;
    std::function<void (double)> m_waitFunction;

    JUCE_DECLARE_NON_COPYABLE (ZuOglFramePacer)
};
