/*
 * Implements the meters' colour-zone lookup and peak-hold ballistics. meterHoldOffer raises a hold
 * and restarts its time, meterPeakHoldDecay turns the milliseconds since then into a
 * hold-then-fall drop, and meterHoldSetFallTime sets the fall rate.
 */
#include "gui/meters/ZuJuceMeterRoutines.h"

namespace
{
// Truncates the clock to whole milliseconds, so hold times and elapsed spans are integer counts.
juce::int64 wholeMilliseconds (const ZuClock& clock) noexcept
{
    return (juce::int64) clock.getMilliseconds();
}
} // namespace

void initMeterColourZones (MeterColourZones& zones) noexcept
{
    for (int i = 0; i < MeterColourZones::numZones; ++i)
    {
        zones.thresholds[i] = 150.0f;
        zones.colours[i] = 0xFF727272;
    }
}

juce::uint32 meterColourForLevel (const MeterColourZones& zones, float level) noexcept
{
    for (int i = 0; i < MeterColourZones::numZones; ++i)
        if (zones.thresholds[i] >= level - 0.00001f)
            return zones.colours[i];

    // Above every threshold: the last zone, not whatever follows the record.
    return zones.colours[MeterColourZones::numZones - 1];
}

float meterPeakHoldDecay (MeterHold& hold, const ZuClock& clock) noexcept
{
    const auto now = wholeMilliseconds (clock);
    auto elapsed = now - hold.startTime;

    if (! hold.falling)
    {
        if (hold.holdSeconds == -1.0f)
            return hold.value;

        // Truncated to whole milliseconds: 2 s gives 2000 ms, and an elapsed 2500 ms then falls
        // for only the 500 ms past the hold.
        const auto holdMs = (juce::int64) (hold.holdSeconds * 1000.0f);
        if (elapsed < holdMs)
            return hold.value;

        hold.falling = true;
        elapsed -= holdMs;
    }

    // Direction flips the drop for a hold of minima: at 13.333 dB/s with direction -1, 300 ms
    // raises the value by 4 dB.
    hold.value -= (float) elapsed * hold.direction * hold.rateDbPerSecond / 1000.0f;
    // Restarting the time makes each later call drop only for the span since this one.
    hold.startTime = now;
    return hold.value;
}

void meterHoldSetFallTime (MeterHold& hold, float seconds) noexcept
{
    // For example, 1.5 seconds gives 13.333 dB/s.
    hold.rateDbPerSecond = seconds == 0.0f ? 1000000.0f : 20.0f / seconds;
}

void meterHoldOffer (MeterHold& hold, float level, const ZuClock& clock) noexcept
{
    if (hold.direction * level > hold.direction * hold.value)
    {
        hold.value = level;
        hold.startTime = wholeMilliseconds (clock);
        hold.falling = false;
    }
}
