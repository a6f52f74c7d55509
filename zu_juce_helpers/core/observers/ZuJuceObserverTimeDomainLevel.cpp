#include "core/observers/ZuJuceObserverTimeDomainLevel.h"

#include <cmath>

static_assert (std::atomic<float>::is_always_lock_free && std::atomic<juce::int64>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
               "the audio thread must never wait on a lock hidden inside an atomic");

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;

// Below this a level reads as silence, so a meter never sees minus infinity.
constexpr double silenceThreshold = 1.0e-10;

float linearToDb (float value) noexcept
{
    if (value < silenceThreshold)
        return ZuJuceObserverTimeDomainLevel::silenceDb;

    // In double, rounded once at the end.
    return (float) (std::log ((double) value) / (std::log (10.0) / 20.0));
}
} // namespace

ZuJuceObserverTimeDomainLevel::ZuJuceObserverTimeDomainLevel (float fallRateDbPerSecond)
    : m_fallRateDbPerSecond (fallRateDbPerSecond)
{
    m_lastReadTimeMs.store (juce::Time::currentTimeMillis(), relaxed);
}

juce::int64 ZuJuceObserverTimeDomainLevel::getCurrentTimeMs() const
{
    return juce::Time::currentTimeMillis();
}

void ZuJuceObserverTimeDomainLevel::restartReadClock() noexcept
{
    m_lastReadTimeMs.store (getCurrentTimeMs(), relaxed);
}

void ZuJuceObserverTimeDomainLevel::resetLevel() noexcept
{
    m_peakLinear.store (resetLinear, relaxed);
    m_heldLinear.store (resetLinear, relaxed);
    m_shownDb.store (noDataSentinel, relaxed);
}

float ZuJuceObserverTimeDomainLevel::takeLatestLinear() noexcept
{
    const auto measured = m_peakLinear.load (relaxed);

    if (measured == noDataSentinel)
        return m_heldLinear.load (relaxed); // nothing new since the last read

    m_heldLinear.store (measured, relaxed);
    return measured;
}

float ZuJuceObserverTimeDomainLevel::readLevelDb()
{
    const auto now = getCurrentTimeMs();

    const auto measured = takeLatestLinear();
    auto level = linearToDb (measured);
    const auto fallRate = m_fallRateDbPerSecond.load (relaxed);

    if (fallRate != noFall)
    {
        // A wall clock set back must not count as negative time: that would
        // lift the display by the rate times the step and keep it there.
        const auto elapsedMs = juce::jmax ((juce::int64) 0, now - m_lastReadTimeMs.load (relaxed));
        const auto direction = m_fallDirection.load (relaxed);
        const auto fallen = m_shownDb.load (relaxed) - (float) elapsedMs * direction * fallRate / 1000.0f;

        if (direction * fallen > direction * level)
            level = fallen;
    }

    m_shownDb.store (level, relaxed);
    m_lastReadTimeMs.store (now, relaxed);
    m_peakLinear.store (noDataSentinel, relaxed);

    return m_gainOffsetDb.load (relaxed) + level;
}

float ZuJuceObserverTimeDomainLevel::getPeakLevelDb() const
{
    return linearToDb (m_heldLinear.load (relaxed)) + m_gainOffsetDb.load (relaxed);
}
