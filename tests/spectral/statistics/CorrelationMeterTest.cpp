/*
 * Checks CorrelationMeter, which gathers samples from two channels into fixed-length windows and
 * publishes one correlation per finished window, along with a histogram and a smoothed value.
 * stereo builds two-channel blocks in which channel 1 is channel 0 scaled by gainB, so the
 * expected correlation follows the sign of gainB. The tests trace counts across block boundaries,
 * the histogram's decay, speaker mapping on wider blocks, resetting and shortening the window, and
 * that processing allocates nothing.
 */
#include "SpectralTestSupport.h"
#include "spectral/statistics/CorrelationMeter.h"

#include "ZuAllocationCounter.h"

#include <gtest/gtest.h>

using namespace zu::spectral;

namespace
{
juce::AudioBuffer<float> stereo (const std::vector<float>& x, float gainB)
{
    juce::AudioBuffer<float> block (2, (int) x.size());
    for (int i = 0; i < (int) x.size(); ++i)
    {
        block.setSample (0, i, x[(size_t) i]);
        block.setSample (1, i, gainB * x[(size_t) i]);
    }
    return block;
}
} // namespace

TEST (CorrelationMeterTest, OneValuePerWindowAcrossBlocks)
{
    CorrelationMeter meter (4800);
    meter.setChannels (0, 0, 1);
    const auto x = test::noise (512, 1);
    const auto same = stereo (x, 1.0f);

    int samples = 0;
    for (int block = 0; block < 20; ++block)
    {
        meter.process (same);
        samples += 512;
        // Samples past a finished window carry over: after 10 blocks, 5120 samples leave a count
        // of 320.
        EXPECT_EQ (meter.getCount(), samples % 4800) << block;
        const bool windowDone = samples >= 4800;
        // Until 4800 samples have gathered, no window has finished and the correlation stays 0.
        EXPECT_NEAR (meter.getCorrelation(), windowDone ? 1.0f : 0.0f, 1.0e-6f) << block;
    }
}

TEST (CorrelationMeterTest, HistogramAndSmoothing)
{
    CorrelationMeter meter (1000);
    meter.setChannels (0, 0, 1);
    const auto x = test::noise (1000, 2);

    meter.process (stereo (x, 1.0f));
    // Correlation 1 lands in bin 99 at full height. The smoothed value moves 5% of the way from 0
    // toward 1.
    EXPECT_EQ (meter.getHistogram (99), 1.0f);
    EXPECT_NEAR (meter.getSmoothedCorrelation(), 0.05f, 1.0e-6f);

    meter.process (stereo (x, -1.0f));
    EXPECT_NEAR (meter.getCorrelation(), -1.0f, 1.0e-6f);
    EXPECT_EQ (meter.getHistogram (0), 1.0f);
    // A newly finished window sets its own bin to 1 and scales the other bins by 0.99. Bin 99 is
    // therefore 0.99 after one more window and 0.99 squared after two.
    EXPECT_FLOAT_EQ (meter.getHistogram (99), 0.99f);
    // 0.95 × 0.05 + 0.05 × (-1) = -0.0025.
    EXPECT_NEAR (meter.getSmoothedCorrelation(), 0.95f * 0.05f - 0.05f, 1.0e-6f);

    meter.process (stereo (std::vector<float> (1000, 0.0f), 1.0f));
    EXPECT_EQ (meter.getCorrelation(), 0.0f);
    // Silence gives correlation 0, which falls in the middle bin 50. Bins that were never hit stay
    // at 0.
    EXPECT_EQ (meter.getHistogram (50), 1.0f);
    EXPECT_FLOAT_EQ (meter.getHistogram (0), 0.99f);
    EXPECT_FLOAT_EQ (meter.getHistogram (99), 0.99f * 0.99f);
    for (int bin : { 1, 49, 51, 98 })
        EXPECT_EQ (meter.getHistogram (bin), 0.0f) << bin;
}

TEST (CorrelationMeterTest, ChannelsOrSpeakersAndResetSums)
{
    const auto x = test::noise (3000, 3);

    // Wider blocks name speakers: L and R of layout 0 ("Film") are channels 0 and 2.
    CorrelationMeter wide (1000);
    // With three channels, the arguments name speakers of layout 0, whose L and R are channels 0
    // and 2. Channel 1's unrelated noise is ignored, and channel 2 holds -x.
    wide.setChannels (0, 0, 1);
    juce::AudioBuffer<float> block (3, 1000);
    block.copyFrom (0, 0, x.data(), 1000);
    block.copyFrom (1, 0, x.data() + 1000, 1000);
    block.copyFrom (2, 0, x.data(), 1000);
    block.applyGain (2, 0, 1000, -1.0f);
    wide.process (block);
    EXPECT_NEAR (wide.getCorrelation(), -1.0f, 1.0e-6f);

    // Channels a block lacks: no update.
    CorrelationMeter missing (10);
    // Index 2 does not exist in a two-channel block, so neither the count nor the correlation
    // changes.
    missing.setChannels (0, 0, 2);
    missing.process (stereo (x, 1.0f));
    EXPECT_EQ (missing.getCount(), 0);
    EXPECT_EQ (missing.getCorrelation(), 0.0f);

    // A reset starts the window afresh.
    CorrelationMeter meter (1000);
    meter.setChannels (0, 0, 1);
    meter.process (stereo (std::vector<float> (x.begin(), x.begin() + 600), -1.0f));
    meter.resetSums();
    EXPECT_EQ (meter.getCount(), 0);
    meter.process (stereo (std::vector<float> (x.begin(), x.begin() + 1000), 1.0f));
    // Only the 1000 positive samples after the reset count, so the window reads 1 rather than
    // mixing in the earlier -1 samples.
    EXPECT_NEAR (meter.getCorrelation(), 1.0f, 1.0e-6f);

    // A window shortened below what it gathered ends at the next block.
    meter.process (stereo (std::vector<float> (x.begin(), x.begin() + 600), -1.0f));
    meter.setWindowLength (500);
    meter.process (stereo (std::vector<float> (x.begin(), x.begin() + 100), 1.0f));
    EXPECT_NEAR (meter.getCorrelation(), -1.0f, 1.0e-6f);
    // The 600 gathered samples already exceed the new length of 500, so that window closes as -1
    // and the 100 new samples start the next count.
    EXPECT_EQ (meter.getCount(), 100);
}

TEST (CorrelationMeterTest, ProcessAllocatesNothing)
{
    CorrelationMeter meter (4800);
    meter.setChannels (0, 0, 1);
    const auto block = stereo (test::noise (512, 4), 0.5f);
    const zu::test::ZuAllocationCounter counter;
    for (int i = 0; i < 30; ++i)
        meter.process (block);
    EXPECT_EQ (counter.getAllocations(), 0);
}
