/*
 * Tests for the RMS meter, which sums the squares of one channel, or of the mid or side mix of
 * channels 0 and 1, over windows of windowLength samples carried on across blocks and publishes
 * sqrt (sum / windowLength) each time a window fills. readLevelDb shows the last published value
 * in dB plus the constructor's display offset, or the silence level plus it until a first window
 * completes. A sine source with a phase that runs on gives known RMS values. Other cases check
 * window edges, selectors the meter skips (all channels among them), resets, a fall that stays off
 * until a rate is set, and rounding against sums worked out sample by sample.
 */
#include "ZuObserverTestSupport.h"

#include <core/observers/ZuJuceObserverRmsMeter.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using zu::test::dbOf;
using zu::test::makeConstant;

namespace
{
constexpr int window = ZuJuceObserverRmsMeter::windowLength;
constexpr float silence = ZuJuceObserverRmsMeter::silenceDb;

/** A full-scale sine whose phase runs on from block to block. */
class SineSource
{
public:
    // Radians per sample: 2π · 375 / 48000 = 2π / 128, one period every 128 samples.
    SineSource (double frequency, double sampleRate)
        : m_increment (juce::MathConstants<double>::twoPi * frequency / sampleRate)
    {
    }

    juce::AudioBuffer<float> next (int numChannels, int numSamples)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);
        for (int i = 0; i < numSamples; ++i)
        {
            // The position runs on between calls, so consecutive blocks join into one unbroken
            // sine, the same on every channel.
            const auto value = (float) std::sin (m_increment * (double) m_position++);
            for (int channel = 0; channel < numChannels; ++channel)
                buffer.setSample (channel, i, value);
        }
        return buffer;
    }

private:
    double m_increment;
    juce::int64 m_position = 0;
};
} // namespace

TEST (ZuJuceObserverRmsMeterTest, FullScaleSineReadsMinusHundredthDbFromTheFifthBlockOfThousand)
{
    // 375 Hz at 48 kHz: 128 samples a period, 32 whole periods in a window.
    // RMS 0.7071 is -3.01 dB; the +3 dB display offset makes it -0.01 dB.
    ZuJuceObserver::Ptr observer = new ZuJuceObserverRmsMeter (0, 3.0f);
    SineSource sine (375.0, 48000.0);

    for (int block = 1; block <= 4; ++block)
    {
        SCOPED_TRACE (block);
        observer->process (sine.next (2, 1000)); // 4000 samples: no window yet
        // Until the first window completes, the read is the silence level plus the 3 dB offset.
        EXPECT_EQ (observer->readLevel(), silence + 3.0f);
    }

    // Sample 4096 arrives as the 96th of the 5th block.
    observer->process (sine.next (2, 1000));
    const auto level = observer->readLevel();
    EXPECT_NEAR (level, dbOf (std::sqrt (0.5)) + 3.0f, 1.0e-4);
    // -3.0103 + 3 = -0.0103 dB; times 100 rounds to -1, a display of -0.01 dB.
    EXPECT_EQ (juce::roundToInt (level * 100.0f), -1);
}

TEST (ZuJuceObserverRmsMeterTest, WindowRunsOnAcrossBlocksAndPublishesOncePerWindow)
{
    // 4096 samples of 1.0, then 0.5, in blocks of 1000: the second window,
    // samples 4096..8191, completes in the 9th block only because the 904
    // samples after the first window in the 5th block count towards it.
    ZuJuceObserverRmsMeter meter (1);
    // Counts samples across blocks so that the first window holds 1.0 and every later one 0.5.
    juce::int64 position = 0;

    struct Step
    {
        int block;
        float expectedDb;
    };
    const Step steps[] = {
        { 1, silence },
        { 2, silence },
        { 3, silence },
        { 4, silence },
        { 5, 0.0f },
        { 6, 0.0f },
        { 7, 0.0f },
        { 8, 0.0f },
        { 9, dbOf (0.5) },
        { 10, dbOf (0.5) },
    };

    for (auto& step : steps)
    {
        SCOPED_TRACE (step.block);
        // Channel 0 stays zero; the meter measures channel 1 only.
        juce::AudioBuffer<float> block (2, 1000);
        block.clear();
        for (int i = 0; i < 1000; ++i, ++position)
            block.setSample (1, i, position < window ? 1.0f : 0.5f);

        meter.process (block);
        EXPECT_NEAR (meter.readLevelDb(), step.expectedDb, 1.0e-4);
    }
}

TEST (ZuJuceObserverRmsMeterTest, MidAndSideMeasureHalfTheSumAndHalfTheDifference)
{
    struct Case
    {
        const char* name;
        int selector;
        float rightSign;
        float expectedDb;
    };
    // A full-scale sine's RMS, 0.7071, plus 3 dB: the level of one channel alone.
    const auto oneChannel = dbOf (std::sqrt (0.5)) + 3.0f;
    const Case cases[] = {
        { "mid of identical channels", ZuJuceObserverRmsMeter::channelMid, 1.0f, oneChannel },
        { "mid of opposite channels", ZuJuceObserverRmsMeter::channelMid, -1.0f, silence + 3.0f },
        { "side of identical channels", ZuJuceObserverRmsMeter::channelSide, 1.0f, silence + 3.0f },
        { "side of opposite channels", ZuJuceObserverRmsMeter::channelSide, -1.0f, oneChannel },
        { "channel 1 alone", 1, -1.0f, oneChannel },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ZuJuceObserverRmsMeter meter (c.selector, 3.0f);
        SineSource sine (375.0, 48000.0);
        auto block = sine.next (2, window);
        // A sign of -1 on channel 1 makes mid cancel to zero and side equal to the sine.
        block.applyGain (1, 0, window, c.rightSign);

        // Exactly one window, so exactly one value is published.
        meter.process (block);
        EXPECT_NEAR (meter.readLevelDb(), c.expectedDb, 1.0e-4);
    }
}

TEST (ZuJuceObserverRmsMeterTest, UnusableSelectorPublishesNothingAndLeavesTheWindowAlone)
{
    struct Case
    {
        const char* name;
        int numChannels;
        int selector;
    };
    // Selectors the RMS meter skips, including all channels, which the peak meter does accept.
    const Case cases[] = {
        { "mid on a mono block", 1, ZuJuceObserverRmsMeter::channelMid },
        { "side on a mono block", 1, ZuJuceObserverRmsMeter::channelSide },
        { "every channel", 2, ZuJuceObserverRmsMeter::channelAll },
        { "selector equal to the channel count", 2, 2 },
        { "off", 2, ZuJuceObserverRmsMeter::channelOff },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ZuJuceObserverRmsMeter meter (0);
        meter.process (makeConstant (1, window, 0.25f));
        EXPECT_NEAR (meter.readLevelDb(), dbOf (0.25), 1.0e-4);

        // Half a window, two windows of loud audio that must not count, the other half.
        meter.process (makeConstant (1, window / 2, 0.5f));
        meter.setChannel (c.selector);
        meter.process (makeConstant (c.numChannels, 2 * window, 1.0f));
        EXPECT_NEAR (meter.readLevelDb(), dbOf (0.25), 1.0e-4) << "the read repeats the last value";

        meter.setChannel (0);
        meter.process (makeConstant (1, window / 2 - 1, 0.5f));
        EXPECT_NEAR (meter.readLevelDb(), dbOf (0.25), 1.0e-4);
        // Half a window before plus window / 2 - 1 plus this one sample completes a window of 0.5
        // alone.
        meter.process (makeConstant (1, 1, 0.5f));
        EXPECT_NEAR (meter.readLevelDb(), dbOf (0.5), 1.0e-4);
    }
}

TEST (ZuJuceObserverRmsMeterTest, ResetReadsSilenceAndStartsAFreshWindow)
{
    ZuJuceObserverRmsMeter meter (0, 3.0f);
    meter.process (makeConstant (1, window, 1.0f));
    EXPECT_NEAR (meter.readLevelDb(), 3.0f, 1.0e-4);

    // 2000 samples of a window that the reset discards.
    meter.process (makeConstant (1, 2000, 1.0f)); // part of a window, then forgotten
    meter.reset();
    EXPECT_EQ (meter.readLevelDb(), silence + 3.0f);
    EXPECT_EQ (meter.getPeakLevelDb(), silence + 3.0f);

    // Without the reset the window would have completed after 2096 more samples.
    meter.process (makeConstant (1, window - 1, 0.5f));
    // One sample short of a fresh window, so still nothing published.
    EXPECT_EQ (meter.readLevelDb(), silence + 3.0f);

    meter.process (makeConstant (1, 1, 0.5f));
    EXPECT_NEAR (meter.readLevelDb(), dbOf (0.5) + 3.0f, 1.0e-4) << "a window of 0.5 alone";
}

TEST (ZuJuceObserverRmsMeterTest, FallIsOffUntilTheOwnerSetsARate)
{
    zu::test::WithManualClock<ZuJuceObserverRmsMeter> meter (0, 3.0f);
    EXPECT_EQ (meter.getFallRateDbPerSecond(), ZuJuceObserverRmsMeter::noFall);

    meter.process (makeConstant (1, window, 1.0f));
    EXPECT_NEAR (meter.readLevelDb(), 3.0f, 1.0e-4);
    meter.advanceMs (150);
    meter.process (makeConstant (1, window, 0.1f));
    // With no fall the read drops from 3 dB straight to -20 + 3 = -17 dB.
    EXPECT_NEAR (meter.readLevelDb(), -17.0f, 1.0e-4);

    // The editor's rate: 2 dB in 150 ms.
    meter.setFallRateDbPerSecond (ZuJuceObserverRmsMeter::defaultFallRateDbPerSecond);
    meter.process (makeConstant (1, window, 1.0f));
    EXPECT_NEAR (meter.readLevelDb(), 3.0f, 1.0e-4);
    meter.advanceMs (150);
    meter.process (makeConstant (1, window, 0.1f));
    // At 13.33 dB/s, 150 ms allows 2 dB: 3 - 2 = 1 dB instead of -17.
    EXPECT_NEAR (meter.readLevelDb(), 1.0f, 1.0e-4);
}

TEST (ZuJuceObserverRmsMeterTest, WindowsOfNoiseInBlocksOfAnyLengthReadTheirRmsWithinFloatRounding)
{
    // The sum is taken sixteen samples at a time: block lengths around that
    // stride and around the window's end, for one channel, mid and side,
    // against the RMS worked out in double.
    struct Case
    {
        const char* name;
        int selector;
    };
    const Case cases[] = { { "channel 0", 0 }, { "mid", ZuJuceObserverRmsMeter::channelMid }, { "side", ZuJuceObserverRmsMeter::channelSide } };
    // One round of these lengths is 9883 samples, so six rounds give 59298, fourteen whole
    // windows.
    const int lengths[] = { 1, 15, 16, 17, 31, 100, 511, 1000, 4095, 4097 };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ZuJuceObserverRmsMeter meter (c.selector);
        juce::Random random (3);
        // A double-precision model of the meter's window: running sum, fill count and last
        // completed RMS.
        double windowSum = 0.0, expectedRms = 0.0;
        int inWindow = 0, windows = 0;

        for (int round = 0; round < 6; ++round)
        {
            for (int length : lengths)
            {
                juce::AudioBuffer<float> block (2, length);
                for (int i = 0; i < length; ++i)
                {
                    const float l = random.nextFloat() * 2.0f - 1.0f, r = random.nextFloat() * 0.5f - 0.25f;
                    block.setSample (0, i, l);
                    block.setSample (1, i, r);

                    // Same mix as the meter: channel 0 alone, or half the sum or the difference of
                    // the two channels.
                    const double value = c.selector == 0 ? l : (c.selector == ZuJuceObserverRmsMeter::channelMid ? l + r : l - r) * 0.5;
                    windowSum += value * value;
                    if (++inWindow == window)
                    {
                        expectedRms = std::sqrt (windowSum / window);
                        windowSum = 0.0;
                        inWindow = 0;
                        ++windows;
                    }
                }

                meter.process (block);
                // Silence until the model has completed a window, then that window's RMS in dB.
                const float expectedDb = windows > 0 ? dbOf (expectedRms) : silence;
                ASSERT_NEAR (meter.readLevelDb(), expectedDb, 1.0e-4) << length << " samples, window " << windows;
            }
        }
        EXPECT_GT (windows, 10);
    }
}

TEST (ZuJuceObserverRmsMeterTest, NaNsAndDenormalsReadAsTheSampleBySampleSumGives)
{
    // Special values whose window sums are exact in float, so that any
    // grouping of the additions must give the sum worked out in double: a NaN
    // spoils its own window and no other; denormals square to silence; squares
    // that stay below the normal range, window sum and all, add up exactly.
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Kind
    {
        const char* name;
        float (*sample) (int i);
    };
    const Kind kinds[] = {
        { "a NaN in the second window", [] (int i) { return i == window + 1000 ? nan : 0.5f * (float) (i % 3 - 1); } },
        { "denormals", [] (int i) { return (float) (i % 13 - 6) * 1.0e-39f; } },
        { "squares below the normal range", [] (int i) { return (float) (i % 17 - 8) * 1.0e-22f; } },
    };
    const int lengths[] = { 1, 16, 17, 512, 4095 };

    for (auto& kind : kinds)
    {
        for (int length : lengths)
        {
            SCOPED_TRACE (std::string (kind.name) + ", blocks of " + std::to_string (length));
            ZuJuceObserverRmsMeter meter (0);
            double sum = 0.0;
            int inWindow = 0, windows = 0;

            // Blocks run until three windows are covered; every length here is shorter than a
            // window, so each block completes at most one.
            for (int done = 0; done < 3 * window; done += length)
            {
                juce::AudioBuffer<float> block (1, length);
                for (int i = 0; i < length; ++i)
                    block.setSample (0, i, kind.sample (done + i));
                meter.process (block);

                float expected = 0.0f;
                bool completed = false;
                for (int i = 0; i < length; ++i)
                {
                    const float value = kind.sample (done + i);
                    // Squares in float, as the meter does, before widening to double for the sum.
                    sum += (double) (value * value);
                    if (++inWindow == window)
                    {
                        // The division and square root in float, to match the meter's result to
                        // the bit.
                        expected = std::sqrt ((float) sum / (float) window);
                        completed = true;
                        sum = 0.0;
                        inWindow = 0;
                        ++windows;
                    }
                }
                // Only blocks that completed a window have a new value to compare.
                if (! completed)
                    continue;

                // The last published RMS as a linear value.
                const float rms = meter.peekCurrentLinear();
                if (std::isnan (expected))
                    ASSERT_TRUE (std::isnan (rms)) << "window " << windows;
                else
                    ASSERT_EQ (rms, expected) << "window " << windows;
            }
            EXPECT_EQ (windows, 3);
        }
    }
}

TEST (ZuJuceObserverRmsMeterTest, ClearAccumulatorDropsTheWindowButKeepsWhatWasPublished)
{
    // Offset 0, so the reads below are the RMS in dB alone.
    ZuJuceObserverRmsMeter meter (0, 0.0f);
    meter.process (makeConstant (1, window, 1.0f));
    meter.process (makeConstant (1, 3000, 1.0f)); // part of a window, then dropped
    // Drops the 3000 samples gathered so far but not the value published from the first window.
    meter.clearAccumulator();
    EXPECT_NEAR (meter.getLatestPeak(), 1.0f, 1.0e-6f) << "the last published value stays";

    meter.process (makeConstant (1, window - 1, 0.25f));
    // A window is one sample short, so the read still shows the published 1.0 as 0 dB.
    EXPECT_NEAR (meter.readLevelDb(), 0.0f, 1.0e-4) << "no window completed since";
    meter.process (makeConstant (1, 1, 0.25f));
    EXPECT_NEAR (meter.readLevelDb(), dbOf (0.25), 1.0e-4) << "a window of 0.25 alone";
}
