/*
 * Tests the meter's free routines on plain records. The colour lookup finds the zone for a level.
 * meterHoldOffer stores a level and its time, and meterPeakHoldDecay takes the held value at the
 * clock's time. meterHoldSetFallTime sets a rate. A manual clock stands in for time, so every
 * decay can be traced in exact milliseconds.
 */
#include "ZuManualClock.h"

#include <gui/meters/ZuJuceMeterRoutines.h>

#include <gtest/gtest.h>

using zu::test::ZuManualClock;

TEST (ZuJuceMeterRoutinesTest, ZonesGiveTheFirstZoneReachingTheLevelAndTheLastAboveThemAll)
{
    MeterColourZones zones;
    initMeterColourZones (zones);
    // The initialised zones all hold the same grey and a threshold of 150, so any ordinary level
    // maps to grey.
    EXPECT_EQ (meterColourForLevel (zones, -20.0f), 0xFF727272u);

    // -60..-18 green, up to -6 yellow, up to 0 red; the rest of the record unused at 150.
    zones.thresholds[0] = -18.0f;
    zones.colours[0] = 0xFF00FF00;
    zones.thresholds[1] = -6.0f;
    zones.colours[1] = 0xFFFFFF00;
    for (int i = 2; i < MeterColourZones::numZones; ++i)
    {
        zones.thresholds[i] = 0.0f;
        zones.colours[i] = 0xFFFF0000;
    }

    EXPECT_EQ (meterColourForLevel (zones, -40.0f), 0xFF00FF00u);
    EXPECT_EQ (meterColourForLevel (zones, -18.0f), 0xFF00FF00u);
    // -17.999995 is just above the -18 threshold but still counts as reaching it, so the lookup
    // compares with a small tolerance.
    EXPECT_EQ (meterColourForLevel (zones, -17.999995f), 0xFF00FF00u) << "within the tolerance";
    EXPECT_EQ (meterColourForLevel (zones, -17.9f), 0xFFFFFF00u);
    EXPECT_EQ (meterColourForLevel (zones, -1.0f), 0xFFFF0000u);

    zones.colours[MeterColourZones::numZones - 1] = 0xFF0000FF;
    // Once a level passes every threshold, the lookup falls back to the last zone's colour.
    EXPECT_EQ (meterColourForLevel (zones, 3.0f), 0xFF0000FFu) << "above every threshold: the last zone";
}

TEST (ZuJuceMeterRoutinesTest, AHoldKeepsItsLevelForItsTimeThenFalls)
{
    ZuManualClock clock (10000.0);
    MeterHold hold;
    hold.rateDbPerSecond = 20.0f;
    meterHoldOffer (hold, -6.0f, clock);
    EXPECT_FALSE (hold.falling);

    clock.advanceMilliseconds (1999.0);
    EXPECT_FLOAT_EQ (meterPeakHoldDecay (hold, clock), -6.0f);
    clock.advanceMilliseconds (501.0);
    // The fall begins after the 2 s hold: 2.5 s after the offer, 0.5 s x 20 dB/s = 10 dB below -6.
    EXPECT_FLOAT_EQ (meterPeakHoldDecay (hold, clock), -16.0f) << "2 s held, 0.5 s at 20 dB/s";
    EXPECT_TRUE (hold.falling);
    clock.advanceMilliseconds (100.0);
    EXPECT_FLOAT_EQ (meterPeakHoldDecay (hold, clock), -18.0f);

    meterHoldOffer (hold, -30.0f, clock);
    // An offer only takes a higher value and restarts the hold timing. A lower one changes
    // nothing.
    EXPECT_FLOAT_EQ (hold.value, -18.0f) << "a lower level does not replace the hold";
    meterHoldOffer (hold, -3.0f, clock);
    EXPECT_FLOAT_EQ (hold.value, -3.0f);
    EXPECT_FALSE (hold.falling);
}

TEST (ZuJuceMeterRoutinesTest, HoldsForeverMinimaAndFallTimes)
{
    ZuManualClock clock;
    MeterHold forever;
    forever.holdSeconds = -1.0f;
    meterHoldOffer (forever, -1.0f, clock);
    clock.advanceMilliseconds (1.0e6);
    // A hold time of -1 makes the hold keep its value however much time passes.
    EXPECT_FLOAT_EQ (meterPeakHoldDecay (forever, clock), -1.0f);

    MeterHold minimum;
    minimum.direction = -1.0f;
    minimum.value = 1000.0f;
    minimum.holdSeconds = 0.0f;
    minimum.rateDbPerSecond = 10.0f;
    meterHoldOffer (minimum, -40.0f, clock);
    meterHoldOffer (minimum, -20.0f, clock);
    // With direction -1 a lower level replaces the hold and a higher one does not, so -20 is
    // ignored.
    EXPECT_FLOAT_EQ (minimum.value, -40.0f);
    clock.advanceMilliseconds (1000.0);
    // A hold time of 0 starts the movement at once: after 1 s at 10 dB/s the minimum rises from
    // -40 to -30.
    EXPECT_FLOAT_EQ (meterPeakHoldDecay (minimum, clock), -30.0f) << "a hold of minima rises";

    MeterHold rate;
    meterHoldSetFallTime (rate, 4.0f);
    EXPECT_FLOAT_EQ (rate.rateDbPerSecond, 5.0f);
    meterHoldSetFallTime (rate, 0.0f);
    // A fall time of 0 gives a rate of 1000000 dB/s rather than a division by zero.
    EXPECT_FLOAT_EQ (rate.rateDbPerSecond, 1000000.0f);
    EXPECT_FLOAT_EQ (MeterHold().rateDbPerSecond, 40.0f / 3.0f);
}
