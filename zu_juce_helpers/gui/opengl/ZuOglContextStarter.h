#pragma once

#include "core/system/ZuClock.h"
#include "gui/opengl/ZuOglDriverProbe.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <vector>

/**
    Attaches a GL root's OpenGL context once the driver is known to work, and
    makes it again, a bounded number of times with growing pauses, while it
    does not: an editor whose driver fails for a moment draws as soon as the
    driver loads, without being closed and opened again, and one that has no
    OpenGL at all never hands JUCE a context it would crash on.

    The first attempt is made when the root is first on screen (JUCE makes
    the native context only then). An attempt asks the driver probe; when it
    answers yes the context is attached, and the attempt has worked once the
    context is made (contextMade, from the render thread). An attempt fails
    when the probe says no, or when no context is made within
    contextTimeoutMs of the root being on screen (the context is detached
    again). Each failure is logged once, as an "ERROR: " line naming the
    attempt and the reason; after the last one the starter gives up.

    On screen means a window, showing, with an area, and viewable on the X
    server: hosts often hide a plug-in window by unmapping it and show the
    same editor again later, which JUCE does not report (the GL root's screen
    watcher does, and calls update). Nothing is tried while the root is off
    screen, and each time it is shown again after being hidden the attempts
    start again from the first, as they do when the user asks (tryAgain).

    The state and its reason reach the owner through onStateChanged, on the
    message thread, so that it can show what it can without OpenGL.

    Threads: message thread, but contextMade (render thread, from
    newOpenGLContextCreated) and getState (anywhere).

    @see ZuOglComponent, ZuOglDriverProbe
*/
class ZuOglContextStarter : private juce::ComponentMovementWatcher,
                            private juce::Timer,
                            private juce::AsyncUpdater
{
public:
    enum class State
    {
        waiting, ///< not on screen yet: nothing tried
        starting, ///< the context is attached, not made yet
        drawing, ///< the context was made
        retrying, ///< an attempt failed; another follows
        unavailable ///< every attempt failed: no OpenGL while the root lives
    };

    /** The pauses before the second, third ... attempt; one attempt more than pauses. */
    struct Schedule
    {
        std::vector<int> pausesMs { 250, 500, 1000, 2000, 4000, 8000 };
        int contextTimeoutMs = 8000;
    };

    /** What the starter does to the root's context. */
    struct ContextActions
    {
        std::function<void()> attach;
        std::function<void()> detach;
    };

    /** @param surface the root; its name for the log comes from describeOwner
        @param clock the time of the schedule (the probe and pauses); must outlive this */
    ZuOglContextStarter (juce::Component& surface, ContextActions actions, std::function<juce::String()> describeOwner, const ZuClock& clock = ZuClock::getDefault());
    ~ZuOglContextStarter() override;

    /** The schedule of later starters in this process (tests); returns the previous one. */
    static Schedule setDefaultSchedule (Schedule schedule);
    static Schedule getDefaultSchedule();

    /** The clock of later starters in this process (tests); null restores the real one. */
    static void setDefaultClock (const ZuClock* clock) noexcept;
    static const ZuClock& getDefaultClock() noexcept;

    State getState() const noexcept { return m_state.load (std::memory_order_acquire); }

    /** Why the last attempt failed; empty while none has. */
    juce::String getProblem() const { return m_problem; }

    /** Failed attempts since the attempts last started (over again). */
    int getNumFailedAttempts() const noexcept { return m_failures; }
    int getMaxAttempts() const noexcept { return (int) m_schedule.pausesMs.size() + 1; }

    /** Called with every change of state. */
    std::function<void (State)> onStateChanged;

    /** JUCE made the context (render thread). */
    void contextMade() noexcept;

    /** Detaches the context for good: no attempt follows (the editor goes). */
    void stop();

    /** Works out whether an attempt is due now (the timer, the watcher and
        the root's screen watcher call it). */
    void update();

    /** The attempts start again from the first, at once, while they fail or
        after they gave up (the user asked; `why` goes in the log). Does
        nothing while the root is off screen, a context is on its way or
        drawing, or after stop. */
    void tryAgain (const juce::String& why);

private:
    bool isOnScreen() const;
    void startAgain (const juce::String& why);
    void attempt();
    void fail (const juce::String& problem);
    void setState (State state);
    double now() const { return m_clock.getMilliseconds(); }

    // JUCE tells the watcher before it maps the window: once more after that.
    void componentMovedOrResized (bool, bool) override { update(); }
    void componentPeerChanged() override { updateNowAndSoon(); }
    void componentVisibilityChanged() override { updateNowAndSoon(); }
    void timerCallback() override { update(); }
    void handleAsyncUpdate() override { update(); }
    void updateNowAndSoon()
    {
        update();
        triggerAsyncUpdate();
    }

    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;

    juce::Component& m_surface;
    ContextActions m_actions;
    std::function<juce::String()> m_describeOwner;
    const ZuClock& m_clock;
    const Schedule m_schedule;
    std::atomic<State> m_state { State::waiting };
    std::atomic<bool> m_contextMade { false };
    bool m_stopped = false;
    bool m_inAttempt = false;
    int m_failures = 0; // since the attempts last started
    int m_failuresInAll = 0;
    double m_dueMs = 0.0; // the next attempt (retrying) or the context's deadline (starting)
    bool m_deadlineRunning = false;
    bool m_hiddenSinceFailure = false; // off screen since an attempt failed
    juce::String m_problem;

    JUCE_DECLARE_NON_COPYABLE (ZuOglContextStarter)
};
