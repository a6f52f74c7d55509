#include "BrixelCrossfade.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
/** One channel of constant A = 1 and B = 0 through the crossfade: the output is A's gain. */
struct GainProbe
{
    BrixelCrossfade fade;
    std::vector<float> a, b;

    explicit GainProbe (double sampleRate) { fade.setSampleRate (sampleRate); }

    /** Runs one block and returns A's gain per sample. */
    const std::vector<float>& run (int numSamples, bool towardsB)
    {
        a.assign ((size_t) numSamples, 1.0f);
        b.assign ((size_t) numSamples, 0.0f);
        float* out[] = { a.data() };
        const float* in[] = { b.data() };
        fade.process (out, in, 1, numSamples, towardsB);
        return a;
    }
};
} // namespace

TEST (BrixelCrossfadeTest, LengthIsFortyMillisecondsInWholeSamples)
{
    struct Case
    {
        double rate;
        int length;
    };
    for (auto c : { Case { 48000.0, 1920 }, Case { 44100.0, 1764 }, Case { 96000.0, 3840 }, Case { 22050.5, 882 }, Case { 10.0, 1 }, Case { 0.0, 1 } })
    {
        SCOPED_TRACE (c.rate);
        BrixelCrossfade fade;
        fade.setSampleRate (c.rate);
        EXPECT_EQ (fade.getLength(), c.length);
    }
}

TEST (BrixelCrossfadeTest, AToBOver512SampleBlocksAt48kHz)
{
    GainProbe probe (48000.0);

    // The gain that each block starts with is the one the previous block ended towards.
    const float blockStartGains[] = { 1.0f, 0.733333349f, 0.466666669f, 0.200000003f };
    for (int block = 0; block < 4; ++block)
    {
        SCOPED_TRACE (block);
        const auto& out = probe.run (512, true);
        EXPECT_EQ (out[0], blockStartGains[block]);
        if (block < 3)
        {
            EXPECT_TRUE (probe.fade.isRunning (true));
        }
    }

    // The fourth block faded for 384 samples: sample 383 still holds A at 1/1920, 384 on is pure B.
    EXPECT_NEAR (probe.a[383], 1.0f / 1920.0f, 1.0e-6f);
    EXPECT_EQ (probe.a[384], 0.0f);
    EXPECT_EQ (probe.a[511], 0.0f);
    EXPECT_FALSE (probe.fade.isRunning (true));
    EXPECT_EQ (probe.fade.getGainB(), 1.0f);
}

TEST (BrixelCrossfadeTest, EachSampleStepsBy1OverLength)
{
    GainProbe probe (44100.0);
    std::vector<float> gains;
    for (int block = 0; block < 20; ++block)
    {
        const auto& out = probe.run (100, true);
        gains.insert (gains.end(), out.begin(), out.end());
    }

    for (int j = 0; j < 1764; ++j)
        ASSERT_NEAR (gains[(size_t) j], (1764.0f - (float) j) / 1764.0f, 2.0e-6f) << j;
    for (size_t j = 1764; j < gains.size(); ++j)
        ASSERT_EQ (gains[j], 0.0f) << j;
}

TEST (BrixelCrossfadeTest, ReversalTurnsBackFromTheReachedGains)
{
    GainProbe probe (48000.0);
    probe.run (512, true);
    probe.run (512, true);
    const float reached = probe.a.back() - 1.0f / 1920.0f; // the next sample's gain

    // Back towards A: the first sample continues where the fade stood, then A rises again.
    const auto& out = probe.run (512, false);
    EXPECT_NEAR (out[0], reached, 1.0e-6f);
    EXPECT_NEAR (out[0], 0.466666669f, 1.0e-6f);
    EXPECT_NEAR (out[1] - out[0], 1.0f / 1920.0f, 1.0e-6f);

    // 1024 samples of fade undone in 1024 samples.
    probe.run (512, false);
    EXPECT_FALSE (probe.fade.isRunning (false));
    EXPECT_EQ (probe.fade.getGainA(), 1.0f);
}

TEST (BrixelCrossfadeTest, AskingForTheSideThatPlaysChangesNothing)
{
    GainProbe probe (48000.0);
    for (int block = 0; block < 4; ++block)
        probe.run (512, true);

    // Already at B: more B is pure B from the first sample, with no dip through A.
    for (float g : probe.run (512, true))
        ASSERT_EQ (g, 0.0f);

    // At rest on A, A passes untouched.
    GainProbe rest (48000.0);
    for (float g : rest.run (512, false))
        ASSERT_EQ (g, 1.0f);
}

TEST (BrixelCrossfadeTest, MixesBothSidesOnEveryChannel)
{
    BrixelCrossfade fade;
    fade.setSampleRate (48000.0);

    std::vector<float> a0 (1920, 1.0f), a1 (1920, -1.0f), b0 (1920, 0.5f), b1 (1920, 2.0f);
    float* out[] = { a0.data(), a1.data() };
    const float* in[] = { b0.data(), b1.data() };
    fade.process (out, in, 2, 1920, true);

    for (int j : { 0, 960, 1919 })
    {
        SCOPED_TRACE (j);
        const float gb = (float) j / 1920.0f;
        EXPECT_NEAR (a0[(size_t) j], 1.0f * (1.0f - gb) + 0.5f * gb, 1.0e-5f);
        EXPECT_NEAR (a1[(size_t) j], -1.0f * (1.0f - gb) + 2.0f * gb, 1.0e-5f);
    }
}

TEST (BrixelCrossfadeTest, ANewSampleRateKeepsTheProportion)
{
    GainProbe probe (48000.0);
    probe.run (960, true);
    probe.fade.setSampleRate (96000.0);
    EXPECT_EQ (probe.fade.getLength(), 3840);
    EXPECT_EQ (probe.fade.getPosition(), 1920);
}
