#pragma once

#include "core/system/ZuClock.h"

#include <atomic>
#include <cmath>

namespace zu::test
{

/** A clock that moves only when a test moves it, in nanosecond ticks.

    It starts away from 0 because the profiler reads a start time of 0 as
    "no measurement running".
*/
class ZuManualClock final : public ZuClock
{
public:
    static constexpr juce::int64 ticksPerSecond = 1000000000;

    explicit ZuManualClock (double startMilliseconds = 1000.0) noexcept { setMilliseconds (startMilliseconds); }

    juce::int64 getTicks() const noexcept override { return m_ticks.load(); }
    juce::int64 getTicksPerSecond() const noexcept override { return ticksPerSecond; }

    void setMilliseconds (double milliseconds) noexcept { m_ticks = toTicks (milliseconds); }
    void advanceMilliseconds (double milliseconds) noexcept { m_ticks += toTicks (milliseconds); }
    void advanceTicks (juce::int64 ticks) noexcept { m_ticks += ticks; }

private:
    static juce::int64 toTicks (double milliseconds) noexcept
    {
        return (juce::int64) std::llround (milliseconds * (double) ticksPerSecond / 1000.0);
    }

    std::atomic<juce::int64> m_ticks { 0 };
};

} // namespace zu::test
