#include "gui/opengl/ZuOglContextStarter.h"

#include "gui/opengl/ZuOglScreenWatcher.h"

namespace
{
// Ticks while an attempt or a deadline is pending; the schedule's own times
// come from the clock.
constexpr int tickMs = 50;

struct Defaults
{
    juce::SpinLock lock;
    ZuOglContextStarter::Schedule schedule;
    std::atomic<const ZuClock*> clock { nullptr };
};

Defaults& defaults()
{
    static Defaults d;
    return d;
}
} // namespace

ZuOglContextStarter::ZuOglContextStarter (juce::Component& surface, ContextActions actions, std::function<juce::String()> describeOwner, const ZuClock& clock)
    : juce::ComponentMovementWatcher (&surface),
      m_surface (surface),
      m_actions (std::move (actions)),
      m_describeOwner (std::move (describeOwner)),
      m_clock (clock),
      m_schedule (getDefaultSchedule())
{
}

ZuOglContextStarter::~ZuOglContextStarter()
{
    stopTimer();
}

ZuOglContextStarter::Schedule ZuOglContextStarter::setDefaultSchedule (Schedule schedule)
{
    auto& d = defaults();
    const juce::SpinLock::ScopedLockType sl (d.lock);
    std::swap (d.schedule, schedule);
    return schedule;
}

ZuOglContextStarter::Schedule ZuOglContextStarter::getDefaultSchedule()
{
    auto& d = defaults();
    const juce::SpinLock::ScopedLockType sl (d.lock);
    return d.schedule;
}

void ZuOglContextStarter::setDefaultClock (const ZuClock* clock) noexcept
{
    defaults().clock.store (clock);
}

const ZuClock& ZuOglContextStarter::getDefaultClock() noexcept
{
    if (const auto* clock = defaults().clock.load())
        return *clock;
    return ZuClock::getDefault();
}

//==============================================================================
void ZuOglContextStarter::contextMade() noexcept
{
    m_contextMade.store (true, std::memory_order_release);
}

void ZuOglContextStarter::stop()
{
    // A context made since the last tick still counts (and is logged).
    if (! m_stopped && getState() == State::starting && m_contextMade.load (std::memory_order_acquire))
        update();

    m_stopped = true;
    stopTimer();
    cancelPendingUpdate();
    if (m_actions.detach)
        m_actions.detach();
}

bool ZuOglContextStarter::isOnScreen() const
{
    // Where JUCE makes a native context (a window, showing, with an area)
    // and where anyone could see it (the window viewable).
    auto* peer = m_surface.getPeer();
    return peer != nullptr && m_surface.isShowing() && ! m_surface.getBounds().isEmpty() && zu::isNativeWindowViewable (peer->getNativeHandle());
}

void ZuOglContextStarter::update()
{
    // Watcher callbacks also arrive from inside an attempt (attaching makes
    // JUCE add a window) and while the editor goes.
    if (m_stopped || m_inAttempt)
        return;

    switch (getState())
    {
        case State::waiting:
            if (isOnScreen())
                attempt();
            break;

        case State::starting:
            if (m_contextMade.load (std::memory_order_acquire))
            {
                stopTimer();
                ZuOglDriverProbe::getCurrent().release();
                if (m_failuresInAll > 0)
                    juce::Logger::writeToLog ("OpenGL works for " + m_describeOwner() + " after " + juce::String (m_failuresInAll) + " failed attempt" + (m_failuresInAll == 1 ? "" : "s"));
                setState (State::drawing);
            }
            else if (! isOnScreen())
            {
                // JUCE makes nothing off screen: the deadline counts on screen only.
                m_deadlineRunning = false;
            }
            else if (! m_deadlineRunning)
            {
                m_deadlineRunning = true;
                m_dueMs = now() + m_schedule.contextTimeoutMs;
            }
            else if (now() >= m_dueMs)
            {
                if (m_actions.detach)
                    m_actions.detach();
                fail ("no OpenGL context was made within " + juce::String (m_schedule.contextTimeoutMs) + " ms of the window showing");
            }
            break;

        case State::retrying:
        case State::unavailable:
            if (! isOnScreen())
            {
                // Nothing runs while hidden; showing again says when.
                m_hiddenSinceFailure = true;
                stopTimer();
            }
            else if (m_hiddenSinceFailure)
            {
                startAgain ("its window was shown again");
            }
            else if (getState() == State::retrying && now() >= m_dueMs)
            {
                attempt();
            }
            break;

        case State::drawing:
            stopTimer();
            break;
    }
}

void ZuOglContextStarter::tryAgain (const juce::String& why)
{
    if (m_stopped || m_inAttempt)
        return;

    const auto state = getState();
    if ((state == State::retrying || state == State::unavailable) && isOnScreen())
        startAgain (why);
}

void ZuOglContextStarter::startAgain (const juce::String& why)
{
    m_hiddenSinceFailure = false;
    m_failures = 0;
    juce::Logger::writeToLog ("OpenGL is tried again for " + m_describeOwner() + ": " + why);
    attempt();
}

void ZuOglContextStarter::attempt()
{
    const juce::ScopedValueSetter<bool> inAttempt (m_inAttempt, true);

    const auto result = ZuOglDriverProbe::getCurrent().probe();
    if (! result.usable)
    {
        fail (result.problem.isNotEmpty() ? result.problem : juce::String ("the driver probe says no"));
        return;
    }

    m_contextMade.store (false, std::memory_order_release);
    m_deadlineRunning = true; // on screen now: the context is due from here
    m_dueMs = now() + m_schedule.contextTimeoutMs;
    setState (State::starting);
    if (m_actions.attach)
        m_actions.attach();
    startTimer (tickMs);
}

void ZuOglContextStarter::fail (const juce::String& problem)
{
    m_problem = problem;
    ++m_failures;
    ++m_failuresInAll;

    const bool last = m_failures >= getMaxAttempts();
    const int pauseMs = last ? 0 : m_schedule.pausesMs[(size_t) (m_failures - 1)];
    juce::Logger::writeToLog ("ERROR: OpenGL is not available to " + m_describeOwner() + " (attempt " + juce::String (m_failures) + " of "
                              + juce::String (getMaxAttempts()) + "): " + problem
                              + (last ? juce::String ("; it is drawn without OpenGL until it is shown again or clicked") : "; trying again in " + juce::String (pauseMs) + " ms"));
    m_hiddenSinceFailure = false;
    if (last)
    {
        stopTimer();
        setState (State::unavailable);
        return;
    }

    m_dueMs = now() + pauseMs;
    setState (State::retrying);
    startTimer (tickMs);
}

void ZuOglContextStarter::setState (State state)
{
    if (m_state.exchange (state, std::memory_order_acq_rel) != state && onStateChanged)
        onStateChanged (state);
}
