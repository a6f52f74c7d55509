#include "gui/opengl/ZuOglFramePacer.h"

#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <utility>

namespace
{
// Outside this range a reported rate is a fault of the report, not a display.
constexpr double lowestRefreshRateHz = 23.0;
constexpr double highestRefreshRateHz = 500.0;

/** What the pacers of this library share, as they share its render thread. */
struct LibraryPacing
{
    std::mutex lock;
    std::condition_variable woken;
    juce::uint64 comingOnScreen = 0; // counts pacers coming on screen; under lock
    std::atomic<int> numOnScreen { 0 };
};

LibraryPacing& libraryPacing()
{
    static LibraryPacing pacing;
    return pacing;
}
} // namespace

ZuOglFramePacer::ZuOglFramePacer (const ZuClock& clock)
    : m_clock (clock),
      m_nextDueMs (std::numeric_limits<double>::lowest())
{
    libraryPacing().numOnScreen.fetch_add (1, std::memory_order_acq_rel);
}

ZuOglFramePacer::~ZuOglFramePacer()
{
    if (isOnScreen())
        libraryPacing().numOnScreen.fetch_sub (1, std::memory_order_acq_rel);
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
        const bool neighbourOnScreen = libraryPacing().numOnScreen.load (std::memory_order_acquire) > 0;
        waitFor (neighbourOnScreen ? periodMs : offScreenWaitMs);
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
    auto& pacing = libraryPacing();
    std::unique_lock<std::mutex> lock (pacing.lock);

    if (m_waitFunction)
    {
        // A test's wait: a pending wake stands for the wait being cut short.
        if (std::exchange (m_wakePending, false))
            return;

        lock.unlock();
        m_waitFunction (milliseconds);
        return;
    }

    const auto comingOnScreen = pacing.comingOnScreen;
    pacing.woken.wait_for (lock, std::chrono::duration<double, std::milli> (milliseconds), [&] { return m_wakePending || pacing.comingOnScreen != comingOnScreen; });
    m_wakePending = false;
}

//==============================================================================
void ZuOglFramePacer::setOnScreen (bool onScreen)
{
    if (m_onScreen.exchange (onScreen, std::memory_order_acq_rel) == onScreen)
        return;

    auto& pacing = libraryPacing();
    pacing.numOnScreen.fetch_add (onScreen ? 1 : -1, std::memory_order_acq_rel);
    if (! onScreen)
        return;

    // Whoever the render thread waits for now, this surface's frame is due.
    {
        const std::lock_guard<std::mutex> lock (pacing.lock);
        m_wakePending = true;
        ++pacing.comingOnScreen;
    }
    pacing.woken.notify_all();
}

void ZuOglFramePacer::setRefreshRate (double hz) noexcept
{
    // A NaN fails both comparisons too.
    const bool plausible = hz >= lowestRefreshRateHz && hz <= highestRefreshRateHz;
    m_periodMs.store (1000.0 / (plausible ? hz : defaultRefreshRateHz), std::memory_order_relaxed);
}

void ZuOglFramePacer::wake()
{
    auto& pacing = libraryPacing();
    {
        const std::lock_guard<std::mutex> lock (pacing.lock);
        m_wakePending = true;
    }
    pacing.woken.notify_all();
}

void ZuOglFramePacer::setWaitFunction (std::function<void (double)> waitFunction)
{
    const std::lock_guard<std::mutex> lock (libraryPacing().lock);
    m_waitFunction = std::move (waitFunction);
}
