/*
 * Checks the block statistic observers. It covers correlation and cross power between two
 * speakers, the timing of frames, the shown and held values derived from each frame's statistic,
 * and that processing allocates nothing. filmBlock builds three-channel blocks in which layout 0
 * places the two speakers in channels 0 and 2, with quieter independent noise in channel 1.
 * ScriptedObserver replaces the statistic with a value the test sets, so the slew and hold logic
 * can be traced frame by frame.
 */
#include "SpectralTestSupport.h"
#include "spectral/statistics/CorrelationObserver.h"
#include "spectral/statistics/CrossPowerObserver.h"
#include "spectral/statistics/LevelStatistics.h"

#include "ZuAllocationCounter.h"

#include <gtest/gtest.h>

using namespace zu::spectral;

namespace
{
// Layout 0 ("Film") carries speaker 0 (L) in channel 0 and speaker 1 (R) in channel 2.
constexpr int film = 0;

/** Three channels: x in channel 0, y = gain x in channel 2, quieter other noise in channel 1. */
juce::AudioBuffer<float> filmBlock (const std::vector<float>& x, float gain, int start = 0, int length = -1, float otherGain = 0.1f)
{
    // A negative length means the rest of x from start onward.
    if (length < 0)
        length = (int) x.size() - start;
    // Seed 99 differs from the seeds 1 to 4 used for x in these tests, so channel 1 does not copy
    // the signal under test.
    const auto other = test::noise (length, 99);
    juce::AudioBuffer<float> block (3, length);
    for (int i = 0; i < length; ++i)
    {
        block.setSample (0, i, x[(size_t) (start + i)]);
        block.setSample (1, i, otherGain * other[(size_t) i]);
        block.setSample (2, i, gain * x[(size_t) (start + i)]);
    }
    return block;
}

/** An observer whose statistic is scripted, frame by frame. */
struct ScriptedObserver : BlockStatisticObserver
{
    using BlockStatisticObserver::BlockStatisticObserver;
    // Ignores the block and reports next, so each frame's statistic is whatever the test last set.
    float computeStatistic (const juce::AudioBuffer<float>&) override { return next; }
    float next = 0.0f;
};
} // namespace

TEST (BlockStatisticObserverTest, CorrelationOfTwoSpeakers)
{
    const auto x = test::noise (2048, 1);
    struct Case
    {
        const char* name;
        int layout, speakerA, speakerB;
        float gain;
        float expected;
    };
    // Scaling y by 0.5 leaves the correlation at 1, because only the shape matters. Every invalid
    // layout or speaker is expected to give 0.
    const Case cases[] = {
        { "identical", film, 0, 1, 1.0f, 1.0f },
        { "opposite", film, 0, 1, -1.0f, -1.0f },
        { "one silent", film, 0, 1, 0.0f, 0.0f },
        { "half as loud, same shape", film, 0, 1, 0.5f, 1.0f },
        { "layout outside the table", 55, 0, 1, 1.0f, 0.0f },
        { "speaker outside the table", film, 0, 17, 1.0f, 0.0f },
        { "negative speaker", film, -1, 1, 1.0f, 0.0f },
        { "speaker the layout lacks", film, 0, 8, 1.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CorrelationObserver observer (3, 1024, 48000.0, 2048);
        observer.setSpeakers (c.layout, c.speakerA, c.speakerB);
        observer.process (filmBlock (x, c.gain));
        EXPECT_NEAR (observer.getCurrent(), c.expected, 1.0e-6f);
    }

    // A speaker in a channel the block does not have.
    CorrelationObserver narrow (2, 1024, 48000.0, 2048);
    narrow.setSpeakers (film, 0, 1);
    juce::AudioBuffer<float> stereo (2, 2048);
    stereo.clear();
    stereo.copyFrom (0, 0, x.data(), 2048);
    stereo.copyFrom (1, 0, x.data(), 2048);
    narrow.process (stereo);
    EXPECT_EQ (narrow.getCurrent(), 0.0f);
}

TEST (BlockStatisticObserverTest, TheFirstFrameComesWithTheThirdBlock)
{
    // A frame is taken once more than frameLength samples wait.
    CorrelationObserver observer (3, 1024, 48000.0, 512);
    observer.setSpeakers (film, 0, 1);
    const auto x = test::noise (2048, 2);
    // Two 512-sample blocks (1024 samples) give no value yet. The third brings 1536 samples, more
    // than the 1024 of the second constructor argument, and with it the first frame.
    for (int block = 0; block < 3; ++block)
    {
        EXPECT_EQ (observer.getCurrent(), 0.0f) << block;
        observer.process (filmBlock (x, 1.0f, block * 512, 512));
    }
    EXPECT_NEAR (observer.getCurrent(), 1.0f, 1.0e-6f);
}

TEST (BlockStatisticObserverTest, CrossPowerRelativeToTheLoudestChannel)
{
    const auto x = test::noise (1200, 3);
    CrossPowerObserver first (3, 1024, 48000.0, 1200);
    // Speakers 0 and 0 compare channel 0 with itself. Channel 0 is the loudest, because channels 1
    // and 2 carry gains of only 0.1 and 0.5.
    first.setSpeakers (film, 0, 0);
    first.process (filmBlock (x, 0.5f));
    EXPECT_NEAR (first.getCurrent(), 1.0f, 1.0e-5f) << "channel 0 is the loudest";

    // y = 0.5 x: Sxy / Sxx = 0.5, against the first observer's reference.
    CrossPowerObserver second (3, 1024, 48000.0, 1200);
    second.setSpeakers (film, 0, 1);
    second.setPowerSource (&first);
    second.process (filmBlock (x, 0.5f));
    EXPECT_NEAR (second.getCurrent(), 0.5f, 1.0e-5f);
    EXPECT_EQ (second.getReferencePower(), first.getReferencePower());
    // The reference power matches the sum of squares of the first 1024 samples, not of the whole
    // 1200-sample block.
    EXPECT_NEAR (first.getReferencePower(), sumOfSquares (x.data(), 1024), 1.0e-3f);

    CrossPowerObserver silent (3, 1024, 48000.0, 1200);
    silent.setSpeakers (film, 0, 1);
    // 1024 samples of 1e-6 give a power of about 1.0e-9, which is under the 1e-8 limit, so the
    // statistic is 0.
    silent.process (filmBlock (std::vector<float> (1200, 1.0e-6f), 1.0f, 0, -1, 0.0f));
    EXPECT_EQ (silent.getCurrent(), 0.0f) << "reference power at or below 1e-8";
}

TEST (BlockStatisticObserverTest, ShownFollowsAtTheSlewRateAndHeldKeepsTheLow)
{
    // 1200-sample frames at 48 kHz: 40 frames a second.
    ScriptedObserver observer (1, 1200, 48000.0, 1200);
    // At 40 frames a second, a 0.5 s slew moves 1/20 = 0.05 per frame. Shown therefore reaches 1
    // at frame 20 and stays there.
    observer.setSlewTime (0.5f);
    observer.setHoldTime (1.0f);
    const juce::AudioBuffer<float> frame (1, 1200);
    juce::AudioBuffer<float> block (1, 1200);
    block.clear();

    observer.next = 1.0f;
    observer.process (block); // 1200 ready: not yet a frame
    for (int f = 1; f <= 25; ++f)
    {
        observer.process (block);
        ASSERT_NEAR (observer.getShown(), juce::jmin (1.0f, 0.05f * (float) f), 1.0e-5f) << f;
    }

    ScriptedObserver held (1, 1200, 48000.0, 1200);
    held.setSlewTime (1.0f);
    // The 1 s hold keeps the low of -0.8 for 40 frames. From frame 41 it rises by 1/40 = 0.025 per
    // frame and reaches 0 at frame 72. It then stays capped at 0 even though the statistic is 0.5.
    held.setHoldTime (1.0f);
    // This first block only fills the buffer, so -0.8 is set before the block that makes the first
    // frame.
    held.process (block);
    held.next = -0.8f;
    held.process (block);
    EXPECT_EQ (held.getHeld(), -0.8f);

    held.next = 0.5f;
    float expected = -0.8f;
    for (int f = 1; f <= 100; ++f)
    {
        held.process (block);
        if (f > 40)
            expected = juce::jmin (0.0f, expected + 0.025f);
        ASSERT_NEAR (held.getHeld(), expected, 1.0e-5f) << f;
    }
    EXPECT_EQ (held.getHeld(), 0.0f);

    // A new low is held at once.
    held.next = -0.3f;
    held.process (block);
    EXPECT_EQ (held.getHeld(), -0.3f);
}

TEST (BlockStatisticObserverTest, FramesAllocateNothing)
{
    CorrelationObserver correlation (3, 1024, 48000.0, 512);
    correlation.setSpeakers (film, 0, 1);
    CrossPowerObserver cross (3, 1024, 48000.0, 512);
    cross.setSpeakers (film, 0, 1);
    const auto x = test::noise (512, 4);
    const auto block = filmBlock (x, 0.5f);

    // The counter starts only after the observers and the block are built, so it counts just the
    // allocations made inside the 20 process calls.
    const zu::test::ZuAllocationCounter counter;
    for (int i = 0; i < 20; ++i)
    {
        correlation.process (block);
        cross.process (block);
    }
    EXPECT_EQ (counter.getAllocations(), 0);
    EXPECT_NEAR (correlation.getCurrent(), 1.0f, 1.0e-6f);
}

TEST (LevelStatisticsTest, SumsOfSquares)
{
    const float samples[] = { 1.0f, -2.0f, 0.5f };
    // 1 + 4 + 0.25 = 5.25, and zero samples sum to 0.
    EXPECT_EQ (sumOfSquares (samples, 3), 5.25f);
    EXPECT_EQ (sumOfSquares (samples, 0), 0.0f);

    juce::AudioBuffer<float> block (3, 3);
    block.clear();
    block.copyFrom (1, 0, samples, 3);
    // Only channel 1 carries the samples, so the loudest channel power is its 5.25. An empty
    // buffer gives 0.
    EXPECT_EQ (loudestChannelPower (block), 5.25f);
    EXPECT_EQ (loudestChannelPower (juce::AudioBuffer<float>()), 0.0f);
}
