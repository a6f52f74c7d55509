#pragma once

#include "core/system/ZuClock.h"

/**
    Level routines shared by the meters: colour zones by level and peak holds
    that hold, then fall. Levels are in dB; times are whole milliseconds of
    the clock passed in (the GL root's, ZuOglComponent::getClock()).

    Threads: the owner's (a meter's frames on the render thread); no locks.
*/

/** Colour zones: 20 upper thresholds in dB and the colour of each zone. */
struct MeterColourZones
{
    static constexpr int numZones = 20;

    float thresholds[numZones];
    juce::uint32 colours[numZones]; // packed ARGB
};

/** A peak hold: a level that holds for a while, then falls at a rate. */
struct MeterHold
{
    float value = -1000.0f; // dB
    juce::int64 startTime = 0; // ms of the clock: when the hold (or the current stretch of falling) began
    bool falling = true;
    float rateDbPerSecond = 40.0f / 3.0f;
    float direction = 1.0f; // -1 makes a hold of minima
    float holdSeconds = 2.0f; // -1 holds for ever
};

/** All thresholds 150 dB, all colours 0xFF727272. */
void initMeterColourZones (MeterColourZones& zones) noexcept;

/** The colour of the first zone whose threshold is not below level - 0.00001;
    a level above every threshold takes the last zone's colour. */
juce::uint32 meterColourForLevel (const MeterColourZones& zones, float level) noexcept;

/** The hold's value now: a hold that is not falling keeps its value for its
    hold time (for ever at -1), then falls, counting the time past the hold;
    a falling hold drops by elapsed × direction × rate and restarts its time. */
float meterPeakHoldDecay (MeterHold& hold, const ZuClock& clock) noexcept;

/** Fall rate := 20 dB per that many seconds; 0 seconds falls at once (1000000 dB/s). */
void meterHoldSetFallTime (MeterHold& hold, float seconds) noexcept;

/** A higher level (by direction) becomes the held value and holds from now. */
void meterHoldOffer (MeterHold& hold, float level, const ZuClock& clock) noexcept;
