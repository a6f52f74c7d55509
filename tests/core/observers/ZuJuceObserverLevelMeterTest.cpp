/*
 * Tests for the peak meter, wrapped in a manual clock so that advanceMs sets the time a read sees
 * as passed. process folds the largest absolute sample of the selected channel, of mid (half the
 * sum of channels 0 and 1), of side (half their difference) or of all channels into a held peak.
 * readLevelDb turns the peak since the previous read into dB plus the gain offset, and moves the
 * shown level toward it no faster than the fall rate when it drops, or when it rises if the
 * direction is negative. The cases cover selectors a block cannot serve, silence and special float
 * values, resets, clock steps and fall-time conversion.
 */
#include "ZuObserverTestSupport.h"

#include <core/observers/ZuJuceObserverLevelMeter.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using zu::test::dbOf;
using zu::test::makeBuffer;
using zu::test::makeConstant;
using Meter = zu::test::WithManualClock<ZuJuceObserverLevelMeter>;

namespace
{
// Selectors for mid, side and all channels lie apart from plain channel indices; noFall as the
// rate turns the fall off, and silenceDb is the peak level reported before any read.
constexpr int mid = ZuJuceObserverLevelMeter::channelMid;
constexpr int side = ZuJuceObserverLevelMeter::channelSide;
constexpr int all = ZuJuceObserverLevelMeter::channelAll;
constexpr float noFall = ZuJuceObserverLevelMeter::noFall;
constexpr float silence = ZuJuceObserverLevelMeter::silenceDb;
} // namespace

TEST (ZuJuceObserverLevelMeterTest, StartsObservingNothingWithTheDefaultFall)
{
    Meter meter;

    EXPECT_EQ (meter.getChannel(), -1);
    EXPECT_EQ (meter.getGainOffsetDb(), 0.0f);
    EXPECT_EQ (meter.getFallDirection(), 1.0f);
    // 40 dB over 3 seconds, the rate the fall cases below work their numbers with.
    EXPECT_FLOAT_EQ (meter.getFallRateDbPerSecond(), 13.333333f);
    EXPECT_EQ (meter.getPeakLevelDb(), silence);

    // The default selector is -1, so this block is not measured at all.
    meter.process (makeConstant (2, 8, 0.5f)); // selector -1: ignored

    // Nothing measured, shown level still at the no-data mark, no time passed.
    EXPECT_EQ (meter.readLevelDb(), -1000.0f);
}

TEST (ZuJuceObserverLevelMeterTest, SelectorPicksChannelMidSideOrAll)
{
    // Five samples, so a loop that works in fours also sees its tail.
    const auto buffer = makeBuffer ({ { 0.2f, -0.6f, 0.1f, 0.0f, 0.05f },
                                      { 0.5f, 0.2f, -0.1f, 0.05f, 0.0f },
                                      { 0.0f, 0.1f, 0.0f, 0.3f, -0.7f } });
    struct Case
    {
        const char* name;
        int selector;
        double expectedLinear;
    };
    // Mid and side only use channels 0 and 1, even in a three-channel block: mid peaks at sample
    // 0, (0.2 + 0.5) / 2 = 0.35, and side at sample 1, |-0.6 - 0.2| / 2 = 0.4.
    const Case cases[] = {
        { "channel 0", 0, 0.6 },
        { "channel 1", 1, 0.5 },
        { "channel 2, peak in the last sample", 2, 0.7 },
        { "mid: |(0.2 + 0.5) / 2|", mid, 0.35 },
        { "side: |(-0.6 - 0.2) / 2|", side, 0.4 },
        { "all channels", all, 0.7 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Meter meter;
        // With the fall off, the read equals the measured peak in dB.
        meter.setFallRateDbPerSecond (noFall);
        meter.setChannel (c.selector);

        meter.process (buffer);

        EXPECT_NEAR (meter.readLevelDb(), dbOf (c.expectedLinear), 1.0e-4);
    }
}

TEST (ZuJuceObserverLevelMeterTest, UnusableSelectorOrEmptyBlockLeavesTheObserverUnchanged)
{
    struct Case
    {
        const char* name;
        int numChannels;
        int numSamples;
        int selector;
    };
    // Selectors that name no channel of the block, mid or side without a second channel, a
    // negative selector other than -1, and an empty block.
    const Case cases[] = {
        { "mid on a mono block", 1, 16, mid },
        { "side on a mono block", 1, 16, side },
        { "selector equal to the channel count", 3, 16, 3 },
        { "selector above the channel count", 2, 16, 7 },
        { "selector between channels and mid", 2, 16, 99 },
        { "selector above all", 2, 16, 103 },
        { "negative selector other than off", 2, 16, -2 },
        { "block of zero samples", 2, 0, 0 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Meter meter;
        meter.setFallRateDbPerSecond (noFall);
        meter.setChannel (0);

        // A peak that has not been read yet must survive the block below.
        meter.process (makeConstant (1, 16, 0.25f));
        meter.setChannel (c.selector);
        meter.process (makeConstant (c.numChannels, c.numSamples, 0.9f));
        EXPECT_NEAR (meter.readLevelDb(), dbOf (0.25), 1.0e-4);

        // After a read, the no-data mark must survive it too: the read repeats.
        meter.process (makeConstant (c.numChannels, c.numSamples, 0.9f));
        EXPECT_NEAR (meter.readLevelDb(), dbOf (0.25), 1.0e-4);
    }
}

TEST (ZuJuceObserverLevelMeterTest, TwoReadsWithoutABlockShowTheHeldLevel)
{
    // With the default rate and with noFall alike, the held level is measured again on every read.
    for (auto fallRate : { ZuJuceObserverLevelMeter::defaultFallRateDbPerSecond, noFall })
    {
        SCOPED_TRACE (fallRate);
        Meter meter;
        meter.setFallRateDbPerSecond (fallRate);
        meter.setChannel (0);
        meter.process (makeConstant (1, 32, 0.5f));

        const auto first = meter.readLevelDb();
        // Half a second passes, but no block arrives between the two reads.
        meter.advanceMs (500);
        const auto second = meter.readLevelDb();

        EXPECT_NEAR (first, dbOf (0.5), 1.0e-4);
        EXPECT_EQ (second, first) << "the held level is measured again, so the fall never starts";
    }
}

TEST (ZuJuceObserverLevelMeterTest, ShownLevelFallsNoFasterThanTheRateAndRisesAtOnce)
{
    Meter meter;
    meter.setChannel (0);
    const auto loud = makeConstant (1, 64, 1.0f);
    const auto quiet = makeConstant (1, 64, 0.1f); // -20 dB

    meter.process (loud);
    EXPECT_NEAR (meter.readLevelDb(), 0.0f, 1.0e-5);

    // 150 ms at 40 dB per 3 s: 2 dB.
    meter.advanceMs (150);
    // 0 dB falling at 13.33 dB/s for 0.15 s gives -2 dB, above the measured -20 dB.
    meter.process (quiet);
    EXPECT_NEAR (meter.readLevelDb(), -2.0f, 1.0e-4);

    meter.advanceMs (600); // 8 dB more
    meter.process (quiet);
    EXPECT_NEAR (meter.readLevelDb(), -10.0f, 1.0e-4);

    meter.advanceMs (3000); // would be -50: the measured level stops it
    meter.process (quiet);
    EXPECT_NEAR (meter.readLevelDb(), -20.0f, 1.0e-4);

    meter.advanceMs (10);
    // Rising toward the measured level is not limited by the rate: 0 dB at once after -20 dB.
    meter.process (loud);
    EXPECT_NEAR (meter.readLevelDb(), 0.0f, 1.0e-5);
}

TEST (ZuJuceObserverLevelMeterTest, NegativeDirectionRisesSlowlyAndFallsAtOnce)
{
    Meter meter;
    meter.setChannel (0);
    // With a negative direction the rate limits rises instead, and drops are taken at once.
    meter.setFallDirection (-1.0f);

    meter.process (makeConstant (1, 64, 0.1f));
    meter.advanceMs (150);
    // From the -1000 dB of construction, up by 2 dB only.
    EXPECT_NEAR (meter.readLevelDb(), -998.0f, 1.0e-3);

    // 100 s at 13.33 dB/s allows far more than the 978 dB from -998 to -20, so the measured level
    // is reached.
    meter.advanceMs (100000);
    meter.process (makeConstant (1, 64, 0.1f));
    EXPECT_NEAR (meter.readLevelDb(), -20.0f, 1.0e-4);

    meter.advanceMs (150);
    // Only 150 ms passed, yet the shown level drops all 20 dB to -40 at once.
    meter.process (makeConstant (1, 64, 0.01f));
    EXPECT_NEAR (meter.readLevelDb(), -40.0f, 1.0e-4);
}

TEST (ZuJuceObserverLevelMeterTest, ResetThenReadsFallFromTheNoDataMarkWithTheOffset)
{
    Meter meter;
    meter.setChannel (0);
    meter.setGainOffsetDb (3.0f);

    meter.process (makeConstant (1, 64, 0.5f));
    EXPECT_NEAR (meter.readLevelDb(), dbOf (0.5) + 3.0f, 1.0e-4);
    meter.process (makeConstant (1, 64, 0.9f)); // not read before the reset

    // The unread 0.9 is dropped and the shown level starts again from the -1000 dB mark.
    meter.reset();
    EXPECT_EQ (meter.getPeakLevelDb(), silence);

    // Nothing measured since the reset: -1000 dB less 300 ms of fall (4 dB), plus the offset.
    meter.advanceMs (300);
    // 300 ms at 13.33 dB/s is 4 dB: -1000 - 4 + 3 = -1001.
    EXPECT_NEAR (meter.readLevelDb(), -1001.0f, 1.0e-3);

    // Silence measures -1e10 dB: the shown level keeps falling at the rate.
    meter.advanceMs (150);
    meter.process (makeConstant (1, 64, 0.0f));
    // Another 150 ms is 2 dB more: -1004 - 2 + 3 = -1003, since -1e10 dB is far below.
    EXPECT_NEAR (meter.readLevelDb(), -1003.0f, 1.0e-3);

    meter.advanceMs (150);
    meter.process (makeConstant (1, 64, 0.5f));
    EXPECT_NEAR (meter.readLevelDb(), dbOf (0.5) + 3.0f, 1.0e-4);
}

TEST (ZuJuceObserverLevelMeterTest, WallClockSetBackDoesNotLiftTheDisplay)
{
    Meter meter;
    meter.setChannel (0);
    meter.process (makeConstant (1, 64, 0.1f));
    EXPECT_NEAR (meter.readLevelDb(), -20.0f, 1.0e-4);

    // The clock goes back an hour; the elapsed time counts as zero, so the shown level neither
    // falls nor rises.
    meter.advanceMs (-3600 * 1000);
    meter.process (makeConstant (1, 64, 0.01f));
    EXPECT_NEAR (meter.readLevelDb(), -20.0f, 1.0e-4) << "no time has passed, so no fall either";

    meter.advanceMs (150);
    meter.process (makeConstant (1, 64, 0.01f));
    // From -20 dB, 150 ms of fall is 2 dB, so -22 dB, still above the measured -40 dB.
    EXPECT_NEAR (meter.readLevelDb(), -22.0f, 1.0e-4);
}

TEST (ZuJuceObserverLevelMeterTest, SilenceReadsAsAFiniteFloor)
{
    // Zero and magnitudes of 1e-11 and 9.9e-11, either sign, all read as the -1e10 dB floor.
    for (auto value : { 0.0f, 1.0e-11f, -9.9e-11f })
    {
        SCOPED_TRACE (value);
        Meter meter;
        meter.setFallRateDbPerSecond (noFall);
        meter.setChannel (0);
        meter.process (makeConstant (1, 16, value));

        EXPECT_EQ (meter.readLevelDb(), -1.0e10f);
        EXPECT_EQ (meter.getPeakLevelDb(), -1.0e10f);
    }

    Meter justAbove;
    justAbove.setFallRateDbPerSecond (noFall);
    justAbove.setChannel (0);
    justAbove.process (makeConstant (1, 16, 1.0e-9f));
    // 1e-9 is above the floor and reads its own level, 20 · log10 (1e-9) = -180 dB.
    EXPECT_NEAR (justAbove.readLevelDb(), -180.0f, 1.0e-3);
}

TEST (ZuJuceObserverLevelMeterTest, WithoutFallEachReadIsExactlyThePeakSinceThePreviousRead)
{
    Meter meter;
    meter.setFallRateDbPerSecond (noFall);
    meter.setChannel (1);

    // Several blocks between two reads: their largest sample, whatever the sign.
    meter.process (makeBuffer ({ { 0.0f, 0.0f }, { 0.3f, -0.2f } }));
    // The peak across the three unread blocks is the -0.9 of the middle one, taken as 0.9.
    meter.process (makeBuffer ({ { 0.0f, 0.0f }, { 0.1f, -0.9f } }));
    meter.process (makeBuffer ({ { 0.0f, 0.0f }, { 0.5f, 0.0f } }));
    EXPECT_FLOAT_EQ (meter.readLevelDb(), dbOf (0.9f));

    struct Step
    {
        float sample;
        juce::int64 millisecondsBefore;
    };
    // Whatever the time before each block, short, none or 100 s, and whether the level rises or
    // drops, each read without fall is exactly the new sample's level.
    for (auto step : { Step { 0.1f, 1000 }, Step { 0.001f, 10 }, Step { 0.75f, 0 }, Step { 0.001f, 100000 } })
    {
        SCOPED_TRACE (step.sample);
        meter.advanceMs (step.millisecondsBefore);
        meter.process (makeConstant (2, 32, step.sample));
        EXPECT_FLOAT_EQ (meter.readLevelDb(), dbOf (step.sample));
    }
}

TEST (ZuJuceObserverLevelMeterTest, PeakLevelIsTheLastReadLevelAndChangesNothing)
{
    // Used through the base pointer to check getPeakLevelDb and getLastLevelDb as the base type
    // exposes them.
    ZuJuceObserver::Ptr observer = new Meter();
    auto& meter = static_cast<Meter&> (*observer);
    meter.setChannel (0);
    meter.setGainOffsetDb (2.0f);
    meter.setFallRateDbPerSecond (noFall);

    // Before any read the peak level is the silence level plus the 2 dB offset.
    EXPECT_EQ (observer->getPeakLevelDb(), 2.0f - 1.0e10f);

    meter.process (makeConstant (1, 16, 0.5f));
    // Takes the 0.5 as the last read level; the 0.9 after it stays unread.
    observer->readLevel();
    meter.process (makeConstant (1, 16, 0.9f));

    // The unread 0.9 is not reported, and asking twice changes nothing.
    EXPECT_NEAR (observer->getPeakLevelDb(), dbOf (0.5) + 2.0f, 1.0e-4);
    EXPECT_EQ (observer->getLastLevelDb(), observer->getPeakLevelDb());

    // The read still finds the 0.9.
    EXPECT_NEAR (observer->readLevelDb(), dbOf (0.9) + 2.0f, 1.0e-4);
    EXPECT_NEAR (observer->getPeakLevelDb(), dbOf (0.9) + 2.0f, 1.0e-4);
}

TEST (ZuJuceObserverLevelMeterTest, PeakIsThePerSampleMaximumAtEveryLengthAndAlignment)
{
    // The block is measured four and thirty-two samples at a time: lengths
    // around those strides, starts off any vector alignment, the peak at every
    // place in turn, and a NaN that must never win.
    struct Case
    {
        const char* name;
        int selector;
    };
    const Case cases[] = { { "channel 1", 1 }, { "mid", mid }, { "side", side }, { "all channels", all } };

    juce::Random random (7);
    std::vector<float> storage (3 * 128);
    float* channels[3] = { storage.data(), storage.data() + 128, storage.data() + 256 };

    for (auto& c : cases)
    {
        for (int length = 1; length <= 80; ++length)
        {
            // start shifts the block 0 to 3 samples into the storage; peakAt walks through the
            // block as length grows, e.g. length 7 puts it at sample 5.
            const int start = length % 4;
            const int peakAt = length * 5 / 7;
            for (auto& sample : storage)
                sample = random.nextFloat() * 1.6f - 0.8f;
            // The ±0.95 goes into channel 2 for all channels, so that it is outside mid and side,
            // and into channel 1 otherwise.
            channels[c.selector == all ? 2 : 1][start + peakAt] = length % 2 == 0 ? 0.95f : -0.95f;
            if (length > 1)
                channels[c.selector == 1 ? 1 : 0][start + (peakAt + 1) % length] = std::numeric_limits<float>::quiet_NaN();
            // Wraps the three storage rows from start without copying, so the meter sees the
            // offset data.
            const juce::AudioBuffer<float> block (channels, 3, start, length);

            // The definition, one sample after another (NaN is never larger).
            float expected = 0.0f;
            // A comparison with NaN is false, so a NaN never replaces the running maximum.
            auto take = [&expected] (float value) { expected = value > expected ? value : expected; };
            for (int i = 0; i < length; ++i)
            {
                const float l = block.getSample (0, i), r = block.getSample (1, i);
                if (c.selector == mid)
                    take (std::abs ((l + r) * 0.5f));
                else if (c.selector == side)
                    take (std::abs ((l - r) * 0.5f));
                else if (c.selector == all)
                    for (int ch = 0; ch < 3; ++ch)
                        take (std::abs (block.getSample (ch, i)));
                else
                    take (std::abs (block.getSample (c.selector, i)));
            }

            SCOPED_TRACE (std::string (c.name) + ", " + std::to_string (length) + " samples from " + std::to_string (start));
            Meter meter, reference;
            for (auto* m : { &meter, &reference })
            {
                m->setFallRateDbPerSecond (noFall);
                m->setChannel (0);
            }
            meter.setChannel (c.selector);
            meter.process (block);
            // The reference meter reads a single sample equal to the expected peak, so both
            // results pass through the same dB conversion and can be compared exactly.
            reference.process (makeConstant (1, 1, expected));

            ASSERT_EQ (meter.readLevelDb(), reference.readLevelDb());
        }
    }
}

TEST (ZuJuceObserverLevelMeterTest, PeakOfSpecialValuesIsWhatTheSampleBySampleMaximumGives)
{
    // Blocks of denormals, infinities, signed zeros and NaNs, short and long,
    // on top of a peak the meter already holds: the raw peak must be exactly
    // the one a plain comparison of each sample with the running peak gives.
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float tiny = std::numeric_limits<float>::denorm_min();
    struct Kind
    {
        const char* name;
        float held; // the meter's peak before the block
        float (*sample) (int channel, int i, int length);
    };
    const Kind kinds[] = {
        { "denormals", 0.0f, [] (int c, int i, int) { return (float) ((i * 7 + c * 3) % 11 - 5) * 1.0e-39f; } },
        { "the smallest denormal and signed zeros", 0.0f, [] (int c, int i, int) { return (i + c) % 3 == 0 ? -tiny : ((i + c) % 3 == 1 ? -0.0f : 0.0f); } },
        { "one negative infinity", 0.5f, [] (int c, int i, int length) { return c == 1 && i == length / 2 ? -inf : 0.25f; } },
        { "NaN but for one sample", 0.0f, [] (int c, int i, int length) { return i == length - 1 - c ? 0.75f : nan; } },
        { "NaN only", 0.125f, [] (int, int, int) { return nan; } },
        { "negative NaNs among samples", 0.0f, [] (int c, int i, int) { return i % 5 == c ? -nan : (float) (i % 9) * -0.1f; } },
        { "below the held peak", 0.9f, [] (int c, int i, int) { return (float) ((i + c) % 8) * 0.1f; } },
    };
    const int selectors[] = { 1, mid, side, all };

    std::vector<float> storage (3 * 80);
    float* channels[3] = { storage.data(), storage.data() + 80, storage.data() + 160 };
    for (auto& kind : kinds)
    {
        for (int selector : selectors)
        {
            for (int length = 1; length <= 72; ++length)
            {
                const int start = length % 4;
                for (int c = 0; c < 3; ++c)
                    for (int i = 0; i < length; ++i)
                        channels[c][start + i] = kind.sample (c, i, length);
                const juce::AudioBuffer<float> block (channels, 3, start, length);

                Meter meter;
                meter.setFallRateDbPerSecond (noFall);
                meter.setChannel (0);
                // Holds kind.held as an unread peak, then switches to the selector under test.
                meter.process (makeConstant (1, 1, kind.held));
                meter.setChannel (selector);

                // peekCurrentLinear shows the raw held peak without consuming it, so the block
                // below adds to it.
                float expected = meter.peekCurrentLinear();
                ASSERT_EQ (expected, kind.held);
                auto take = [&expected] (float value) { expected = value > expected ? value : expected; };
                for (int i = 0; i < length; ++i)
                {
                    const float l = block.getSample (0, i), r = block.getSample (1, i);
                    if (selector == mid)
                        take (std::abs ((l + r) * 0.5f));
                    else if (selector == side)
                        take (std::abs ((l - r) * 0.5f));
                    else if (selector == all)
                        for (int c = 0; c < 3; ++c)
                            take (std::abs (block.getSample (c, i)));
                    else
                        take (std::abs (block.getSample (selector, i)));
                }

                meter.process (block);
                const float peak = meter.peekCurrentLinear();
                ASSERT_FALSE (std::isnan (peak)) << kind.name << ", selector " << selector << ", " << length << " samples";
                ASSERT_EQ (peak, expected) << kind.name << ", selector " << selector << ", " << length << " samples";
            }
        }
    }
}

TEST (ZuJuceObserverLevelMeterTest, FallTimeAndItsReset)
{
    Meter meter;
    // For 2 s and 0.5 s the rate is 20 dB over the time, 10 and 40 dB/s; a very long time gives a
    // rate of 0 and zero seconds gives noFall.
    const std::pair<float, float> secondsAndRate[] = { { 2.0f, 10.0f }, { 1.0e6f, 0.0f }, { 0.0f, noFall }, { 0.5f, 40.0f } };
    for (const auto& [seconds, rate] : secondsAndRate)
    {
        meter.setFallTime (seconds);
        EXPECT_EQ (meter.getFallRateDbPerSecond(), rate) << seconds;
    }

    // 10 dB per second: 0 dB falls to -5 dB after half a second.
    meter.setFallTime (2.0f);
    meter.setChannel (0);
    meter.process (makeBuffer ({ { 1.0f } }));
    // The read takes 0 dB, so the 0.001 block below starts the fall from there.
    meter.readLevelDb();
    meter.process (makeBuffer ({ { 0.001f } }));
    meter.advanceMs (500);
    // Half a second at 10 dB/s from 0 dB gives -5 dB, well above the measured -60 dB.
    EXPECT_NEAR (meter.readLevelDb(), -5.0f, 1.0e-4f);

    meter.setFallDirection (-1.0f);
    // Restores both the default rate and the positive direction.
    meter.resetFallRate();
    EXPECT_FLOAT_EQ (meter.getFallRateDbPerSecond(), 40.0f / 3.0f);
    EXPECT_EQ (meter.getFallDirection(), 1.0f);
}

TEST (ZuJuceObserverLevelMeterTest, LatestPeakRemembersWithoutConsuming)
{
    Meter meter;
    meter.setChannel (0);
    meter.setFallRateDbPerSecond (noFall);
    // Zero before any block.
    EXPECT_EQ (meter.getLatestPeak(), 0.0f);

    meter.process (makeBuffer ({ { 0.5f, -0.25f } }));
    EXPECT_EQ (meter.getLatestPeak(), 0.5f);
    EXPECT_FLOAT_EQ (meter.readLevelDb(), dbOf (0.5));

    // Nothing new since the read: the peak remembered last.
    EXPECT_EQ (meter.getLatestPeak(), 0.5f);
    meter.process (makeBuffer ({ { 0.125f } }));
    // The new block's peak replaces 0.5 rather than joining it, since the read already took 0.5.
    EXPECT_EQ (meter.getLatestPeak(), 0.125f);
    EXPECT_EQ (meter.getLatestPeak(), 0.125f);
}
