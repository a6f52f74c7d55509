#include "gui/opengl/ZuOglFramePacer.h"

#include <chrono>
#include <limits>

namespace
{
// Outside this range a reported rate is a fault of the report, not a display.
constexpr double lowestRefreshRateHz = 23.0;
constexpr double highestRefreshRateHz = 500.0;
} // namespace

ZuOglFramePacer::ZuOglFramePacer (const ZuClock& clock)
    : m_clock (clock),
      m_nextDueMs (std::numeric_limits<double>::lowest())
{
}

//==============================================================================
bool ZuOglFramePacer::waitForFrame()
{
    const auto periodMs = getFramePeriodMs();

    if (isOnScreen())
    {
        // Never longer than a period: a clock set back, or one a test holds
        // still, slows frames down but never stops them.
        const auto remainingMs = juce::jmin (periodMs, m_nextDueMs - m_clock.getMilliseconds());
        if (remainingMs > 0.0)
            waitFor (remainingMs);
    }
    else
    {
        waitFor (periodMs);
    }

    if (! isOnScreen())
        return false;

    m_nextDueMs = m_clock.getMilliseconds() + periodMs;
    return true;
}

void ZuOglFramePacer::retrySoon() noexcept
{
    m_nextDueMs = m_clock.getMilliseconds() + retryDelayMs;
}

void ZuOglFramePacer::waitFor (double milliseconds)
{
    std::unique_lock<std::mutex> lock (m_wakeMutex);

    if (m_waitFunction)
    {
        // A test's wait: a pending wake stands for the wait being cut short.
        if (std::exchange (m_wakePending, false))
            return;

        lock.unlock();
        m_waitFunction (milliseconds);
        return;
    }

    m_wakeCondition.wait_for (lock, std::chrono::duration<double, std::milli> (milliseconds), [this] { return m_wakePending; });
    m_wakePending = false;
}

//==============================================================================
void ZuOglFramePacer::setOnScreen (bool onScreen)
{
    if (onScreen && ! m_onScreen.exchange (true, std::memory_order_acq_rel))
        wake();
    else if (! onScreen)
        m_onScreen.store (false, std::memory_order_release);
}

void ZuOglFramePacer::setRefreshRate (double hz) noexcept
{
    // A NaN fails both comparisons too.
    const bool plausible = hz >= lowestRefreshRateHz && hz <= highestRefreshRateHz;
    m_periodMs.store (1000.0 / (plausible ? hz : defaultRefreshRateHz), std::memory_order_relaxed);
}

void ZuOglFramePacer::wake()
{
    {
        const std::lock_guard<std::mutex> lock (m_wakeMutex);
        m_wakePending = true;
    }
    m_wakeCondition.notify_all();
}

void ZuOglFramePacer::setWaitFunction (std::function<void (double)> waitFunction)
{
    const std::lock_guard<std::mutex> lock (m_wakeMutex);
    m_waitFunction = std::move (waitFunction);
}
