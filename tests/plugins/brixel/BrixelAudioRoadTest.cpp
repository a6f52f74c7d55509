#include "BrixelAudioRoad.h"
#include "BrixelTestSupport.h"

#include <ZuAllocationCounter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

using brixel::test::FakeBSource;

namespace
{
const float minus3dB = 0.70710677f;

class BrixelAudioRoadTest : public ::testing::Test
{
protected:
    BrixelRandom random { 1234 };
    BrixelAudioRoad road { random };
    FakeBSource b;
    juce::int64 position = 0;

    void SetUp() override { road.prepare (48000.0, 512); }

    /** Runs one block of numChannels channels of constant A; returns the output. */
    juce::AudioBuffer<float> block (int numChannels, int numSamples, float a, BrixelAudioRoad::BSource* source)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);
        brixel::test::fill (buffer, a);
        road.process (buffer, source, { position });
        position += numSamples;
        return buffer;
    }

    juce::AudioBuffer<float> block (int numChannels, float a) { return block (numChannels, 512, a, &b); }

    /** Fills the delay line with A, so that the output is A from now on. */
    void preRoll (int numChannels, float a)
    {
        for (int i = 0; i < BrixelAudioRoad::latencySamples / 512; ++i)
            block (numChannels, a);
    }

    /** Runs blocks until the shuffle posts a draw; false when none comes within maxBlocks. */
    bool runUntilDraw (int numChannels, int maxBlocks = 20)
    {
        for (int i = 0; i < maxBlocks && road.getPendingDraw() == -1; ++i)
            block (numChannels, 1.0f);
        return road.getPendingDraw() != -1;
    }

    /** Lets the crossfade reach the side asked for. */
    void settle (int numChannels, float a)
    {
        for (int i = 0; i < 4; ++i)
            block (numChannels, a);
    }
};
} // namespace

TEST_F (BrixelAudioRoadTest, AIsDelayedByTheLatency)
{
    b.present = false;
    juce::AudioBuffer<float> impulse (2, 512);
    impulse.clear();
    impulse.setSample (0, 0, 1.0f);
    impulse.setSample (1, 3, -0.5f);
    road.process (impulse, &b, { 0 });
    EXPECT_EQ (impulse.getMagnitude (0, 512), 0.0f);

    for (int blockIndex = 1; blockIndex < 8; ++blockIndex)
        EXPECT_EQ (block (2, 0.0f).getMagnitude (0, 512), 0.0f);

    // Blocks 0..7 hold samples 0..4095: the impulse comes out at sample 4096.
    juce::AudioBuffer<float> out (2, 512);
    out.clear();
    road.process (out, &b, { 4096 });
    EXPECT_EQ (out.getSample (0, 0), 1.0f);
    EXPECT_EQ (out.getSample (1, 3), -0.5f);
    EXPECT_EQ (out.getMagnitude (0, 1, 511), 0.0f);
}

TEST_F (BrixelAudioRoadTest, CrossfadeGainsThroughTheRoad)
{
    b.signal = [] (int, juce::int64) { return 0.0f; };
    preRoll (2, 1.0f);

    road.setBSelected (true);
    const float startGains[] = { 1.0f, 0.733333349f, 0.466666669f, 0.200000003f };
    for (float expected : startGains)
    {
        const auto out = block (2, 1.0f);
        EXPECT_EQ (out.getSample (0, 0), expected);
        EXPECT_EQ (out.getSample (1, 0), expected);
        EXPECT_TRUE (road.isCrossfading() || expected == 0.200000003f);
    }

    EXPECT_FALSE (road.isCrossfading());
    EXPECT_EQ (block (2, 1.0f).getMagnitude (0, 512), 0.0f);
}

TEST_F (BrixelAudioRoadTest, EveryChannelCountOfBIsHeard)
{
    struct Case
    {
        const char* name;
        int outputs;
        int bChannels;
        std::vector<float> expected; // per output channel, for B channel c = (c + 1) / 10
    };
    const Case cases[] = {
        { "stereo B, stereo out", 2, 2, { 0.1f, 0.2f } },
        { "mono B, stereo out", 2, 1, { minus3dB * 0.1f, minus3dB * 0.1f } },
        { "mono B, mono out", 1, 1, { 0.1f } },
        { "stereo B, mono out", 1, 2, { minus3dB * (0.1f + 0.2f) } },
        { "four-channel B, stereo out", 2, 4, { 0.1f, 0.2f } },
        { "twelve-channel B, mono out", 1, 12, { minus3dB * (0.1f + 0.2f) } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        BrixelAudioRoad fresh (random);
        fresh.prepare (48000.0, 512);
        FakeBSource source;
        source.channels = c.bChannels;
        source.signal = [] (int channel, juce::int64) { return (float) (channel + 1) / 10.0f; };
        fresh.setBSelected (true);

        // B arrives 4096 samples after the start (like A), then fades in.
        juce::AudioBuffer<float> out (c.outputs, 512);
        juce::int64 at = 0;
        for (int i = 0; i < 13; ++i, at += 512)
        {
            brixel::test::fill (out, 0.9f);
            fresh.process (out, &source, { at });
        }

        for (int ch = 0; ch < c.outputs; ++ch)
            for (int i : { 0, 511 })
                EXPECT_FLOAT_EQ (out.getSample (ch, i), c.expected[(size_t) ch]) << "channel " << ch;

        // The B meters measure what B plays as.
        const auto meter = fresh.getMeter (1);
        for (int i = 0; i < 8; ++i, at += 512)
        {
            brixel::test::fill (out, 0.0f);
            fresh.process (out, &source, { at });
        }
        EXPECT_NEAR (meter->readLevelDb(), 20.0f * std::log10 (std::abs (c.expected[0])) + 3.0f, 0.01f);
    }
}

TEST_F (BrixelAudioRoadTest, APartialSourceIsAskedForTheTwoChannelsBPlaysAlone)
{
    // The same B from a source that fills every channel and from one that may
    // leave channels out: the road asks the second for the first two channels
    // only, on both roads, and plays and meters exactly the same.
    struct Case
    {
        const char* name;
        int outputs;
        int bChannels;
    };
    const Case cases[] = {
        { "twelve-channel B, stereo out", 2, 12 },
        { "twelve-channel B, mono out", 1, 12 },
        { "stereo B, stereo out", 2, 2 },
        { "mono B, stereo out", 2, 1 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        BrixelAudioRoad whole (random), partial (random);
        FakeBSource wholeSource, partialSource;
        partialSource.partial = true;
        for (auto* source : { &wholeSource, &partialSource })
        {
            source->channels = c.bChannels;
            source->signal = [] (int channel, juce::int64 place) { return (float) (channel + 1) * brixel::test::sine48k (300.0, place); };
            source->stampedPlace = [] (juce::int64 position) { return position - 100; }; // one move at the first stamped pull
        }
        for (auto* road : { &whole, &partial })
        {
            road->prepare (48000.0, 512);
            road->setBSelected (true);
        }

        // Stopped (plain pulls), then playing (stamped pulls from 4096 samples on).
        juce::AudioBuffer<float> a (c.outputs, 512), b (c.outputs, 512);
        juce::int64 at = 0;
        for (int i = 0; i < 30; ++i)
        {
            const bool moving = i >= 10;
            brixel::test::fill (a, 0.25f);
            b.makeCopyOf (a);
            whole.process (a, &wholeSource, { at, moving, true });
            partial.process (b, &partialSource, { at, moving, true });
            at += moving ? 512 : 0;

            EXPECT_EQ (wholeSource.lastChannelsFilled, c.bChannels);
            EXPECT_EQ (partialSource.lastChannelsFilled, std::min (c.bChannels, 2));
            for (int ch = 0; ch < c.outputs; ++ch)
                ASSERT_EQ (std::vector<float> (a.getReadPointer (ch), a.getReadPointer (ch) + 512),
                           std::vector<float> (b.getReadPointer (ch), b.getReadPointer (ch) + 512))
                    << "block " << i << ", channel " << ch;
        }
        EXPECT_TRUE (partial.isOnStampedRoad());
        EXPECT_GT (partialSource.stampedPulls, 0);
        EXPECT_EQ (wholeSource.nullsGivenToAWholeSource, 0);
        for (int m = 0; m < 4; ++m)
            EXPECT_EQ (whole.getMeter (m)->readLevelDb(), partial.getMeter (m)->readLevelDb()) << "meter " << m;
    }
}

TEST_F (BrixelAudioRoadTest, MonoBIntoStereoIsMinus3dBOnBothChannels)
{
    b.channels = 1;
    b.signal = [] (int, juce::int64 i) { return brixel::test::sine48k (1000.0, i); };
    road.setBSelected (true);
    preRoll (2, 0.0f);
    settle (2, 0.0f);

    // B as the source gives it (here its places are the positions).
    juce::AudioBuffer<float> out (2, 512);
    out.clear();
    road.process (out, &b, { position });
    for (int i = 0; i < 512; ++i)
    {
        const float expected = 0.70710677f * brixel::test::sine48k (1000.0, position + i);
        ASSERT_EQ (out.getSample (0, i), expected) << i;
        ASSERT_EQ (out.getSample (1, i), expected) << i;
    }
}

TEST_F (BrixelAudioRoadTest, WithoutBTheOutputStaysA)
{
    b.present = false;
    preRoll (2, 0.5f);

    // Choosing B while it is missing leaves A as it is: no fade to silence.
    road.setBSelected (true);
    for (int i = 0; i < 6; ++i)
    {
        const auto out = block (2, 0.5f);
        EXPECT_EQ (out.findMinMax (0, 0, 512), juce::Range<float> (0.5f, 0.5f));
        EXPECT_EQ (out.findMinMax (1, 0, 512), juce::Range<float> (0.5f, 0.5f));
        EXPECT_FALSE (road.isCrossfading());
    }

    // No source at all: the same.
    EXPECT_EQ (block (2, 512, 0.5f, nullptr).findMinMax (0, 0, 512), juce::Range<float> (0.5f, 0.5f));

    // B arrives: the chosen B fades in from there.
    b.present = true;
    b.signal = [] (int, juce::int64) { return 0.0f; };
    EXPECT_EQ (block (2, 0.5f).getSample (0, 0), 0.5f);
    EXPECT_FLOAT_EQ (block (2, 0.5f).getSample (0, 0), 0.5f * 0.733333349f);
}

TEST_F (BrixelAudioRoadTest, BGoingAwayFadesBackToA)
{
    b.signal = [] (int, juce::int64) { return 0.25f; };
    preRoll (2, 1.0f);
    road.setBSelected (true);
    settle (2, 1.0f);
    EXPECT_EQ (block (2, 1.0f).getSample (0, 100), 0.25f);

    b.present = false;
    const auto first = block (2, 1.0f);
    EXPECT_EQ (first.getSample (0, 0), 0.0f) << "B is gone: silence where it was";
    EXPECT_NEAR (first.getSample (0, 511), 511.0f / 1920.0f, 1.0e-5f);
    settle (2, 1.0f);
    EXPECT_EQ (block (2, 1.0f).findMinMax (0, 0, 512), juce::Range<float> (1.0f, 1.0f));
}

TEST_F (BrixelAudioRoadTest, TrimScalesBAndMovesOverOneBlock)
{
    b.signal = [] (int, juce::int64) { return 1.0f; };
    road.setBSelected (true);
    preRoll (2, 0.0f);
    settle (2, 0.0f);

    road.setTrimGain (0.316227764f);
    const auto ramp = block (2, 0.0f);
    EXPECT_EQ (ramp.getSample (0, 0), 1.0f) << "starts from the old trim";
    EXPECT_NEAR (ramp.getSample (0, 256), (1.0f + 0.316227764f) / 2.0f, 1.0e-5f);

    const auto trimmed = block (2, 0.0f);
    EXPECT_EQ (trimmed.findMinMax (0, 0, 512), juce::Range<float> (0.316227764f, 0.316227764f));
    EXPECT_EQ (trimmed.findMinMax (1, 0, 512), juce::Range<float> (0.316227764f, 0.316227764f));
}

TEST_F (BrixelAudioRoadTest, ShuffleFadesOutDrawsAndFadesIn)
{
    b.signal = [] (int, juce::int64) { return 0.0f; };
    preRoll (2, 1.0f);
    ASSERT_FALSE (road.isShuffleActive());
    EXPECT_EQ (road.getShuffleLength(), 2400);

    road.startShuffle();
    EXPECT_TRUE (road.isShuffleActive());

    // Down by 1/2400 per sample: sample 2400 (block 4, sample 352) is the first silent one.
    std::vector<float> down;
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (road.getPendingDraw(), -1) << "no draw before the bottom, block " << i;
        const auto out = block (2, 1.0f);
        down.insert (down.end(), out.getReadPointer (1), out.getReadPointer (1) + 512);
    }
    for (int j = 0; j < 2400; ++j)
        ASSERT_NEAR (down[(size_t) j], 1.0f - (float) j / 2400.0f, 1.0e-5f) << j;
    for (size_t j = 2400; j < down.size(); ++j)
        ASSERT_EQ (down[j], 0.0f) << j;

    // At the end of the block that reached silence, a new assignment.
    const int draw = road.getPendingDraw();
    ASSERT_NE (draw, -1);
    EXPECT_EQ (road.isBSelected(), draw == 1);
    EXPECT_TRUE (road.isShuffleActive());

    // Back up by 1/2400 per sample, while the drawn side crossfades in.
    std::vector<float> up;
    for (int i = 0; i < 5; ++i)
    {
        const auto out = block (2, 1.0f);
        up.insert (up.end(), out.getReadPointer (0), out.getReadPointer (0) + 512);
    }
    for (int j = 0; j <= 2400; ++j)
    {
        const float level = juce::jmin (1.0f, (float) j / 2400.0f);
        const float aGain = draw == 1 ? juce::jmax (0.0f, 1.0f - (float) j / 1920.0f) : 1.0f;
        ASSERT_NEAR (up[(size_t) j], level * aGain, 1.0e-5f) << j;
    }
    EXPECT_FALSE (road.isShuffleActive());
    EXPECT_EQ (block (2, 1.0f).getSample (0, 0), draw == 1 ? 0.0f : 1.0f);
}

TEST_F (BrixelAudioRoadTest, DrawsFollowTheGenerator)
{
    // Two roads with the same seed draw the same; over many shuffles both sides come up.
    int bDraws = 0;
    for (int round = 0; round < 16; ++round)
    {
        road.startShuffle();
        ASSERT_TRUE (runUntilDraw (2));
        bDraws += road.getPendingDraw();
        road.setBSelected (false);
        for (int i = 0; i < 20 && road.isShuffleActive(); ++i)
            block (2, 0.0f);
        ASSERT_FALSE (road.isShuffleActive());
    }

    BrixelRandom sameSeed (1234);
    int expected = 0;
    for (int round = 0; round < 16; ++round)
        expected += sameSeed.nextBool() ? 1 : 0;

    EXPECT_EQ (bDraws, expected);
    EXPECT_GT (bDraws, 0);
    EXPECT_LT (bDraws, 16);
}

TEST_F (BrixelAudioRoadTest, StoppingTurnsTheFadeBackWithoutADraw)
{
    preRoll (1, 1.0f);
    road.startShuffle();
    block (1, 1.0f);
    block (1, 1.0f);

    road.stopShuffle();
    EXPECT_FALSE (road.isShuffleActive());
    const auto out = block (1, 1.0f);
    EXPECT_NEAR (out.getSample (0, 0), 1.0f - 1024.0f / 2400.0f, 1.0e-5f);
    EXPECT_GT (out.getSample (0, 511), out.getSample (0, 0)) << "rising again";

    for (int i = 0; i < 4; ++i)
        block (1, 1.0f);
    EXPECT_EQ (road.getPendingDraw(), -1);
    EXPECT_EQ (block (1, 1.0f).findMinMax (0, 0, 512), juce::Range<float> (1.0f, 1.0f));
}

TEST_F (BrixelAudioRoadTest, AVoteWhileRisingFadesDownAgain)
{
    preRoll (1, 1.0f);
    road.startShuffle();
    ASSERT_TRUE (runUntilDraw (1));
    road.clearPendingDraw (road.getPendingDraw());
    const auto rising = block (1, 1.0f);
    EXPECT_GT (rising.getSample (0, 511), rising.getSample (0, 0));

    road.startShuffle();
    const auto out = block (1, 1.0f);
    EXPECT_LT (out.getSample (0, 511), out.getSample (0, 0));
    EXPECT_NEAR (out.getSample (0, 0), rising.getSample (0, 511) + 1.0f / 2400.0f, 1.0e-5f) << "from the level reached";
    EXPECT_TRUE (runUntilDraw (1)) << "each vote gets its own draw";
}

TEST_F (BrixelAudioRoadTest, RmsMetersPublishPerWindow)
{
    // Full-scale 375 Hz: 32 whole periods per window; RMS -3.01 dB, shown with +3 dB.
    b.channels = 2;
    b.signal = [] (int, juce::int64 i) { return brixel::test::sine48k (375.0, i); };
    road.prepare (48000.0, 1000);
    const auto meterA = road.getMeter (0);
    const auto meterB = road.getMeter (1);
    const auto meterB1 = road.getMeter (3);

    juce::int64 aIndex = 0;
    auto sineBlock = [&] {
        juce::AudioBuffer<float> buffer (2, 1000);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 1000; ++i)
                buffer.setSample (c, i, brixel::test::sine48k (375.0, aIndex + i));
        road.process (buffer, &b, { aIndex });
        aIndex += 1000;
    };

    // Both A and B come 4096 samples late after a start (B is silent for as
    // long as A's delay line is): the first window is silence, the second
    // (complete after block 9) the sine.
    const float silence = -1.0e10f + 3.0f;
    for (int i = 1; i <= 8; ++i)
    {
        sineBlock();
        EXPECT_EQ (meterA->readLevelDb(), silence) << "block " << i;
        EXPECT_EQ (meterB->readLevelDb(), silence) << "block " << i;
    }

    sineBlock();
    EXPECT_NEAR (meterA->readLevelDb(), -0.01f, 0.005f);
    EXPECT_NEAR (meterB->readLevelDb(), -0.01f, 0.005f);
    EXPECT_NEAR (meterB1->readLevelDb(), -0.01f, 0.005f);
}

TEST_F (BrixelAudioRoadTest, LongBlocksGoInPiecesWithTheirPositions)
{
    road.prepare (48000.0, 256);
    b.signal = [] (int c, juce::int64 i) { return (float) (c + 1) * brixel::test::sine48k (440.0, i); };

    BrixelRandom otherRandom (1234);
    BrixelAudioRoad reference (otherRandom);
    reference.prepare (48000.0, 1000);
    FakeBSource referenceB;
    referenceB.signal = b.signal;

    road.setBSelected (true);
    reference.setBSelected (true);

    // Blocks of 1000 in pieces of 256: B pulled piece by piece (stamped at
    // each piece's position once the transport has moved for the latency),
    // the output the same as that of a road that takes the blocks whole.
    for (int blockIndex = 0; blockIndex < 12; ++blockIndex)
    {
        juce::AudioBuffer<float> x (2, 1000), y (2, 1000);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 1000; ++i)
                x.setSample (c, i, brixel::test::sine48k (100.0, blockIndex * 1000 + i));
        y.makeCopyOf (x);

        const juce::int64 at = 5000 + blockIndex * 1000;
        road.process (x, &b, { at });
        if (at >= 5000 + BrixelAudioRoad::latencySamples)
        {
            EXPECT_EQ (b.lastPosition, at + 768) << "the last piece starts at 768";
        }
        reference.process (y, &referenceB, { at });

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 1000; ++i)
                ASSERT_EQ (x.getSample (c, i), y.getSample (c, i)) << blockIndex << " " << c << " " << i;
    }
    EXPECT_TRUE (road.isOnStampedRoad());
    EXPECT_EQ (b.place, referenceB.place);
}

//==============================================================================
// B as the hub gives it: the peer's input s(k) at its k-th processed sample,
// the latency before the block that pulls it, whatever the transport does.
// The road plays it as it comes; it pulls at the transport's position too
// once the transport has moved for the latency without a break, and when the
// stamps move the place it crosses over from the old place in that block.
namespace
{
float s (int channel, juce::int64 k)
{
    return k < 0 ? 0.0f : (float) (channel + 1) * brixel::test::sine48k (441.0, k);
}

class BrixelRoadsTest : public BrixelAudioRoadTest
{
protected:
    void SetUp() override
    {
        BrixelAudioRoadTest::SetUp();
        b.signal = s;
        b.place = -BrixelAudioRoad::latencySamples;
        road.setBSelected (true);
    }

    /** One block of silent A; the output is B. Stopped, the position stands. */
    juce::AudioBuffer<float> step (bool moving = true, bool stampedPulls = true)
    {
        juce::AudioBuffer<float> buffer (2, 512);
        buffer.clear();
        road.process (buffer, &b, { position, moving, stampedPulls });
        if (moving)
            position += 512;
        processed += 512;
        return buffer;
    }

    ::testing::AssertionResult is (const juce::AudioBuffer<float>& out, const std::function<float (int, juce::int64)>& expected, float tolerance = 0.0f) const
    {
        const auto first = processed - 512;
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                if (! (std::abs (out.getSample (c, i) - expected (c, first + i)) <= tolerance))
                    return ::testing::AssertionFailure() << "channel " << c << ", processed sample " << first + i << ": " << out.getSample (c, i)
                                                         << " instead of " << expected (c, first + i);
        return ::testing::AssertionSuccess();
    }

    static float late (int c, juce::int64 k) { return s (c, k - BrixelAudioRoad::latencySamples); }

    juce::int64 processed = 0;
};
} // namespace

TEST_F (BrixelRoadsTest, BPlaysAsItComesAndIsPulledAtThePositionOnlyAfterTheLatencyOfMoving)
{
    struct Move
    {
        const char* name;
        int blocks;
        bool moving;
        juce::int64 jumpTo; // -1: goes on
        int firstStamped; // the first block (of these) pulled at the position too; -1: none
    };
    const Move moves[] = {
        { "playing from the start", 12, true, -1, 8 },
        { "stopped", 30, false, -1, -1 },
        { "playing on from where it stood", 12, true, -1, 8 },
        { "located", 10, true, 200000, 8 },
        { "a loop shorter than the latency: every wrap a break", 6, true, 200000, -1 },
        { "a loop shorter than the latency, again", 6, true, 200000, -1 },
        { "playing on: the latency after the last wrap", 4, true, -1, 2 },
    };

    for (auto& move : moves)
    {
        SCOPED_TRACE (move.name);
        if (move.jumpTo >= 0)
            position = move.jumpTo;
        for (int i = 0; i < move.blocks; ++i)
        {
            const auto pulledBefore = b.stampedPulls;
            const auto at = position;
            ASSERT_TRUE (is (step (move.moving), late)) << "block " << i;

            const bool stamped = move.firstStamped >= 0 && i >= move.firstStamped;
            EXPECT_EQ (b.stampedPulls - pulledBefore, stamped ? 1 : 0) << "block " << i;
            if (stamped)
            {
                EXPECT_EQ (b.lastPosition, at);
            }
            EXPECT_EQ (road.isOnStampedRoad(), stamped);
        }
    }
}

TEST_F (BrixelRoadsTest, WhereTheStampsMoveThePlaceTheBlockCrossesOverFromTheOldOne)
{
    // Judged a block late at the start; the stamps know better.
    b.place -= 512;
    b.stampedPlace = [] (juce::int64 position) { return position - BrixelAudioRoad::latencySamples; };
    auto blockLate = [] (int c, juce::int64 k) { return late (c, k - 512); };

    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE (is (step(), blockLate)) << "block " << i;

    const auto over = processed;
    auto crossing = [&] (int c, juce::int64 k) {
        const float x = (float) (k - over + 1) / 512.0f;
        return blockLate (c, k) + x * (late (c, k) - blockLate (c, k));
    };
    ASSERT_TRUE (is (step(), crossing, 1.0e-6f));

    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE (is (step(), late)) << "block " << i;
}

TEST_F (BrixelRoadsTest, PlainPullsAlone)
{
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE (is (step (true, false), late)) << "block " << i;
    EXPECT_EQ (b.stampedPulls, 0);
    EXPECT_FALSE (road.isOnStampedRoad());
}

TEST_F (BrixelRoadsTest, AfterAResetBIsSilentAsLongAsA)
{
    road.setBSelected (false);
    for (int i = 0; i < 20; ++i)
    {
        juce::AudioBuffer<float> buffer (2, 512);
        brixel::test::fill (buffer, 0.5f);
        road.process (buffer, &b, { position });
        position += 512;
    }

    // A restart: A and B come 4096 samples later, from silence.
    road.reset();
    road.setBSelected (true);
    b.signal = [] (int, juce::int64) { return 0.25f; };
    for (int i = 0; i < 10; ++i)
    {
        juce::AudioBuffer<float> buffer (2, 512);
        brixel::test::fill (buffer, 0.5f);
        road.process (buffer, &b, { position });
        position += 512;
        if (i < 8)
        {
            EXPECT_EQ (buffer.getMagnitude (0, 0, 512), 0.0f) << "block " << i;
            EXPECT_EQ (buffer.getMagnitude (1, 0, 512), 0.0f) << "block " << i;
        }
        else
        {
            EXPECT_EQ (buffer.findMinMax (0, 0, 512), juce::Range<float> (0.25f, 0.25f)) << "block " << i;
        }
    }
    EXPECT_EQ (road.getMeter (0)->readLevelDb(), -1.0e10f + 3.0f);
}

TEST_F (BrixelAudioRoadTest, TheBMetersReadSilenceInTheBlocksOfAFadeBackToA)
{
    road.prepare (48000.0, 4096); // one block per meter window
    b.signal = [] (int, juce::int64) { return 0.5f; };
    road.setBSelected (true);
    const auto meter = road.getMeter (1);
    const float b = 20.0f * std::log10 (0.5f) + 3.0f;

    for (int i = 0; i < 3; ++i)
        block (2, 4096, 0.0f, &this->b);
    EXPECT_NEAR (meter->readLevelDb(), b, 1.0e-3f);

    road.setBSelected (false);
    block (2, 4096, 0.0f, &this->b);
    EXPECT_EQ (meter->readLevelDb(), -1.0e10f + 3.0f) << "the fade back to A";
    block (2, 4096, 0.0f, &this->b);
    EXPECT_NEAR (meter->readLevelDb(), b, 1.0e-3f) << "B again once A plays";
}

TEST_F (BrixelAudioRoadTest, BlocksAllocateNothing)
{
    road.prepare (48000.0, 512);
    b.signal = [] (int c, juce::int64 i) { return (float) c * 0.1f + brixel::test::sine48k (440.0, i); };
    b.stampedPlace = [] (juce::int64 position) { return position % 3000; }; // places that move: the crossing too
    juce::AudioBuffer<float> buffer (2, 512), mono (1, 512), longBlock (2, 2000);
    longBlock.clear();

    const zu::test::ZuAllocationCounter counter;
    juce::int64 at = 0;
    bool moving = true, stamped = true;
    for (int i = 0; i < 60; ++i)
    {
        if (i == 5)
            road.setBSelected (true);
        if (i == 12)
            road.startShuffle();
        if (i == 20)
            b.channels = 1;
        if (i == 25)
            b.channels = 12;
        if (i == 30)
            b.present = false;
        if (i == 33)
            road.setTrimGain (2.0f);
        if (i == 35)
            b.present = true;
        if (i == 40)
            moving = false; // stopped: plain pulls
        if (i == 45)
            moving = true;
        if (i == 50)
            stamped = false; // plain pulls
        if (i == 55)
            b.peer = 2;

        brixel::test::fill (buffer, 0.5f);
        road.process (buffer, &b, { at, moving, stamped });
        brixel::test::fill (mono, 0.5f);
        road.process (mono, &b, { at, moving, stamped });
        if (moving)
            at += 512;
    }
    // A block longer than prepared goes in pieces, still without allocating.
    road.process (longBlock, &b, { at });

    EXPECT_EQ (counter.getAllocations(), 0);
}
