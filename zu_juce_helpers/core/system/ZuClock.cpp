/*
 * Provides the default clock over JUCE's high-resolution ticks, kept for the whole process, and
 * the tick-to-millisecond conversion that every clock shares.
 */
#include "core/system/ZuClock.h"

namespace
{

class HighResolutionClock final : public ZuClock
{
public:
    juce::int64 getTicks() const noexcept override { return juce::Time::getHighResolutionTicks(); }
    juce::int64 getTicksPerSecond() const noexcept override { return juce::Time::getHighResolutionTicksPerSecond(); }
};

} // namespace

double ZuClock::getMilliseconds() const noexcept
{
    // The conversion is done in doubles, so ticks × 1000 cannot overflow int64; for example,
    // 3,000,000 ticks at 1,000,000 per second gives 3000 ms.
    return (double) getTicks() * 1000.0 / (double) getTicksPerSecond();
}

const ZuClock& ZuClock::getDefault() noexcept
{
    static const HighResolutionClock clock;
    return clock;
}
