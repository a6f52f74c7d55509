// Brixel and a Pivlo64 processor in one process with the stand-in hub.
//
// Both products are linked into this one program; each processor keeps its
// own product's identity, as it would in a bundle of its own.

#include "BrixelProcessor.h"
#include "BrixelTestSupport.h"
#include "VornProcessor.h"

#include <VornHubTestSupport.h>
#include <ZuAllocationCounter.h>
#include <ZuManualPlayHead.h>
#include <ZuTestEnvironment.h>
#include <core/system/ZuRegistry.h>

#include <gtest/gtest.h>

namespace
{
constexpr int blockSize = 512;

class BrixelWithPivloTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        zu::test::installTestHub();
    }

    // The same transport for both: the host plays them side by side.
    zu::host::ManualPlayHead pivloPlayHead, brixelPlayHead;
    juce::MidiBuffer midi;
    std::unique_ptr<VornProcessor> pivlo;
    std::unique_ptr<BrixelProcessor> brixel;

    /** What the Pivlo gets as its input: channel, transport position -> sample. */
    std::function<float (int, juce::int64)> pivloInput = [] (int, juce::int64) { return 0.0f; };

    static void prepare (juce::AudioProcessor& processor, zu::host::ManualPlayHead& playHead, const juce::AudioChannelSet& set, double sampleRate)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        ASSERT_TRUE (processor.setBusesLayout (layout));
        processor.setPlayHead (&playHead);
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    void make (const juce::AudioChannelSet& pivloSet = juce::AudioChannelSet::stereo(),
               const juce::AudioChannelSet& brixelSet = juce::AudioChannelSet::stereo(),
               double sampleRate = 48000.0)
    {
        // Brixel first: it links at its first tick after the Pivlo arrives.
        brixel = std::make_unique<BrixelProcessor>();
        prepare (*brixel, brixelPlayHead, brixelSet, sampleRate);
        pivlo = std::make_unique<VornProcessor>();
        prepare (*pivlo, pivloPlayHead, pivloSet, sampleRate);
        ASSERT_NE (pivlo->getHub(), nullptr);
        ASSERT_NE (brixel->getHub(), nullptr);
    }

    /** One block of each, Pivlo first; Brixel's input is constant A. @returns Brixel's output. */
    juce::AudioBuffer<float> step (float a)
    {
        const auto position = pivloPlayHead.getTimeInSamples();
        juce::AudioBuffer<float> pivloBuffer (pivlo->getTotalNumInputChannels(), blockSize);
        for (int c = 0; c < pivloBuffer.getNumChannels(); ++c)
            for (int i = 0; i < blockSize; ++i)
                pivloBuffer.setSample (c, i, pivloInput (c, position + i));
        pivlo->processBlock (pivloBuffer, midi);
        pivloPlayHead.advance (blockSize);

        juce::AudioBuffer<float> brixelBuffer (brixel->getTotalNumOutputChannels(), blockSize);
        brixel::test::fill (brixelBuffer, a);
        brixel->processBlock (brixelBuffer, midi);
        brixelPlayHead.advance (blockSize);
        return brixelBuffer;
    }

    float value (int id) { return brixel->getParameterRecord (id).value; }
};
} // namespace

TEST_F (BrixelWithPivloTest, EachProcessorKeepsItsOwnProduct)
{
    make();
    EXPECT_EQ (brixel->getProductInfo().key, "Brixel_1");
    EXPECT_EQ (pivlo->getProductInfo().key, "Vorn_1");
    EXPECT_EQ (getProductRegistryKey (pivlo->getProductInfo()), "Tovian Audio\\Vorn_1");
}

TEST_F (BrixelWithPivloTest, LinksWithinOneTickAndExchangesTheGain)
{
    make();
    pivlo->setParam (VornProcessor::paramGain, 0.8f);

    EXPECT_EQ (brixel->getLinkedId(), -1);
    brixel->timerCallback();
    EXPECT_EQ (brixel->getLinkedId(), pivlo->getUniqueId());
    {
        const juce::ScopedLock sl (brixel->getHubLock());
        ASSERT_EQ (brixel->getConnectionNames().size(), 2);
        EXPECT_EQ (brixel->getConnectionNames()[1], juce::String (pivlo->getVornName()));
    }

    // Linking takes the Pivlo's gain as the trim ...
    EXPECT_EQ (value (BrixelParam::pivloGain), 0.8f);

    // ... and the trim goes to the Pivlo's Gain parameter at its next tick.
    brixel->setParam (BrixelParam::pivloGain, 0.3f);
    EXPECT_EQ (pivlo->getSharedGain(), 0.3f);
    pivlo->timerCallback();
    EXPECT_EQ (pivlo->getParameterRecord (VornProcessor::paramGain).value, 0.3f);

    // "Not Connected", then the first Pivlo again at the next tick.
    brixel->selectConnection (0);
    EXPECT_EQ (brixel->getLinkedId(), -1);
    brixel->timerCallback();
    EXPECT_EQ (brixel->getLinkedId(), pivlo->getUniqueId());
}

TEST_F (BrixelWithPivloTest, AGainSetOnThePivloTrimsBAtBrixelsNextTick)
{
    // The Pivlo's host moves its Audio Gain while linked: one Brixel tick
    // later the trim shows it, and B plays with it from the block after the
    // one that ramps to it.
    make();
    pivloInput = [] (int c, juce::int64 i) { return (c == 0 ? 0.25f : -0.25f) * brixel::test::sine48k (440.0, i); };
    brixel->timerCallback();
    ASSERT_EQ (brixel->getLinkedId(), pivlo->getUniqueId());
    brixel->setParam (BrixelParam::toggleAB, 0.001f);
    for (int i = 0; i < 12; ++i)
        step (0.0f);

    auto* audioGain = pivlo->getParameters()[VornProcessor::paramGain];
    for (auto [gain, trim] : { std::pair { 1.0f, 3.1622777f }, std::pair { 0.25f, 0.56234133f } })
    {
        SCOPED_TRACE (gain);
        audioGain->setValueNotifyingHost (gain);
        brixel->timerCallback();
        EXPECT_EQ (value (BrixelParam::pivloGain), gain);
        EXPECT_FLOAT_EQ (brixel->getTrimGain(), trim);

        step (0.0f); // the ramp to the new trim
        const auto position = brixelPlayHead.getTimeInSamples();
        const auto out = step (0.0f);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ (out.getSample (c, i), BrixelProcessor::trimGainForValue (gain) * pivloInput (c, position + i - 4096)) << "channel " << c << ", sample " << i;

        // The Pivlo keeps what its host set, with no step of its own.
        pivlo->timerCallback();
        EXPECT_EQ (pivlo->getParameterRecord (VornProcessor::paramGain).value, gain);
        EXPECT_FALSE (pivlo->canUndo());
    }
}

TEST_F (BrixelWithPivloTest, OnlyBrixelsOwnTrimChangesAreUndoSteps)
{
    // A gain that came from the Pivlo is no step in Brixel's history: an undo
    // there never moves the Pivlo's gain back behind its user's back. Brixel's
    // own change is one, and its undo restores the trim on both sides.
    make();
    pivlo->getParameters()[VornProcessor::paramGain]->setValueNotifyingHost (0.8f);
    brixel->timerCallback();
    ASSERT_EQ (brixel->getLinkedId(), pivlo->getUniqueId());
    ASSERT_EQ (value (BrixelParam::pivloGain), 0.8f) << "taken at the link";

    pivlo->getParameters()[VornProcessor::paramGain]->setValueNotifyingHost (0.9f);
    brixel->timerCallback();
    ASSERT_EQ (value (BrixelParam::pivloGain), 0.9f) << "followed";
    EXPECT_FALSE (brixel->canUndo()) << "neither the link's gain nor the followed one is a step";

    brixel->setParam (brixel->getUndoId(), 1.0f);
    pivlo->timerCallback();
    EXPECT_EQ (value (BrixelParam::pivloGain), 0.9f);
    EXPECT_EQ (pivlo->getParameterRecord (VornProcessor::paramGain).value, 0.9f);

    brixel->beginNewTransaction();
    brixel->setParam (BrixelParam::pivloGain, 0.3f);
    pivlo->timerCallback();
    ASSERT_EQ (pivlo->getParameterRecord (VornProcessor::paramGain).value, 0.3f);
    ASSERT_TRUE (brixel->canUndo());

    brixel->setParam (brixel->getUndoId(), 1.0f);
    EXPECT_EQ (value (BrixelParam::pivloGain), 0.9f);
    EXPECT_FALSE (brixel->canUndo());
    pivlo->timerCallback();
    EXPECT_EQ (pivlo->getParameterRecord (VornProcessor::paramGain).value, 0.9f);
    brixel->timerCallback();
    EXPECT_EQ (value (BrixelParam::pivloGain), 0.9f);
}

TEST_F (BrixelWithPivloTest, BLinesUpWithTheDelayedA)
{
    // The Pivlo stamps its blocks one latency ahead; Brixel's A is delayed by
    // the same latency: at every position both sides are 4096 samples old.
    make();
    pivloInput = [] (int c, juce::int64 i) { return (c == 0 ? 0.5f : -0.5f) * brixel::test::sine48k (440.0, i); };
    brixel->timerCallback();
    brixel->setParam (BrixelParam::toggleAB, 0.001f);

    for (int i = 0; i < 12; ++i)
        step (0.0f);

    const auto position = brixelPlayHead.getTimeInSamples();
    const auto out = step (0.0f);
    for (int i = 0; i < blockSize; ++i)
    {
        ASSERT_EQ (out.getSample (0, i), pivloInput (0, position + i - 4096)) << i;
        ASSERT_EQ (out.getSample (1, i), pivloInput (1, position + i - 4096)) << i;
    }
}

TEST_F (BrixelWithPivloTest, CrossfadeGainsWith512SampleBlocks)
{
    make();
    brixel->timerCallback();
    for (int i = 0; i < 10; ++i)
        step (1.0f);

    brixel->setParam (BrixelParam::toggleAB, 0.001f);
    for (float expected : { 1.0f, 0.733333349f, 0.466666669f, 0.200000003f })
    {
        const auto out = step (1.0f);
        EXPECT_EQ (out.getSample (0, 0), expected);
        EXPECT_EQ (out.getSample (1, 0), expected);
    }
    EXPECT_EQ (step (1.0f).getMagnitude (0, blockSize), 0.0f) << "pure (silent) B";
}

TEST_F (BrixelWithPivloTest, AMonoPivloPlaysOnBothChannels)
{
    make (juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo());
    pivloInput = [] (int, juce::int64 i) { return brixel::test::sine48k (1000.0, i); };
    brixel->timerCallback();
    brixel->setParam (BrixelParam::toggleAB, 1.0f);
    for (int i = 0; i < 12; ++i)
        step (0.25f);

    const auto position = brixelPlayHead.getTimeInSamples();
    const auto out = step (0.25f);
    for (int i = 0; i < blockSize; i += 7)
    {
        const float expected = 0.70710677f * pivloInput (0, position + i - 4096);
        ASSERT_EQ (out.getSample (0, i), expected) << i;
        ASSERT_EQ (out.getSample (1, i), expected) << i;
    }
}

TEST_F (BrixelWithPivloTest, ATwelveChannelPivloPlaysItsFirstTwoChannelsThroughOldAndCurrentHubs)
{
    // A current hub fills only the two channels Brixel plays, an old one all
    // twelve: B is the same either way, pulled plainly (stopped) and at the
    // transport's position.
    using zu::test::HubBuild;
    for (auto [build, name] : { std::pair { HubBuild::test, "current hub" }, std::pair { HubBuild::withoutVersion, "old hub" } })
    {
        SCOPED_TRACE (name);
        const auto folder = zu::test::makeTemporaryFolder ("brixel-hub");
        zu::test::installHub (build, folder);
        zu::test::ScopedCommonFilesFolder scoped (folder);
        pivloPlayHead.setPosition (0);
        brixelPlayHead.setPosition (0);
        make (juce::AudioChannelSet::create7point1point4(), juce::AudioChannelSet::stereo());
        pivloInput = [] (int c, juce::int64 i) { return (float) (c + 1) / 12.0f * brixel::test::sine48k (441.0, i); };
        brixel->timerCallback();
        brixel->setParam (BrixelParam::toggleAB, 1.0f);

        for (bool moving : { false, true })
        {
            pivloPlayHead.setPlaying (moving);
            brixelPlayHead.setPlaying (moving);
            for (int i = 0; i < 20; ++i)
                step (0.25f);

            // Stopped at 0, the Pivlo gets the same block every time, and the
            // latency is eight of them.
            const auto position = brixelPlayHead.getTimeInSamples();
            const auto out = step (0.25f);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    ASSERT_EQ (out.getSample (c, i), pivloInput (c, moving ? position + i - 4096 : i)) << (moving ? "playing" : "stopped") << ", channel " << c << ", sample " << i;
        }

        brixel.reset();
        pivlo.reset();
    }
}

TEST_F (BrixelWithPivloTest, ThePivloGoingAwayUnlinksAndReturnsToA)
{
    make();
    pivloInput = [] (int, juce::int64) { return 0.5f; };
    brixel->timerCallback();
    brixel->setParam (BrixelParam::toggleAB, 1.0f);
    for (int i = 0; i < 16; ++i)
        step (0.25f);
    ASSERT_EQ (step (0.25f).getSample (0, 0), 0.5f);
    brixel->setParam (BrixelParam::endTest, 1.0f);
    brixel->setParam (BrixelParam::choose, 1.0f);
    brixel->setParam (BrixelParam::choose, 0.0f);
    ASSERT_EQ (brixel->getTotalVotes(), 1);

    pivlo.reset();
    EXPECT_EQ (brixel->getLinkedId(), -1);
    EXPECT_EQ (value (BrixelParam::toggleAB), 0.0f);
    EXPECT_EQ (brixel->getTotalVotes(), 0);

    juce::AudioBuffer<float> out (2, blockSize);
    for (int i = 0; i < 5; ++i)
    {
        brixel::test::fill (out, 0.25f);
        brixel->processBlock (out, midi);
    }
    EXPECT_EQ (out.findMinMax (0, 0, blockSize), juce::Range<float> (0.25f, 0.25f));
}

TEST_F (BrixelWithPivloTest, BothBlocksAllocateNothing)
{
    make();
    pivloInput = [] (int c, juce::int64 i) { return (float) c * 0.1f + brixel::test::sine48k (440.0, i); };
    brixel->timerCallback();

    juce::AudioBuffer<float> pivloBuffer (2, blockSize), brixelBuffer (2, blockSize);
    int allocations = 0;
    for (int i = 0; i < 30; ++i)
    {
        if (i == 5)
            brixel->setParam (BrixelParam::toggleAB, 1.0f);
        for (int c = 0; c < 2; ++c)
            for (int s = 0; s < blockSize; ++s)
                pivloBuffer.setSample (c, s, pivloInput (c, i * blockSize + s));
        brixel::test::fill (brixelBuffer, 0.1f);

        const zu::test::ZuAllocationCounter counter;
        pivlo->processBlock (pivloBuffer, midi);
        brixel->processBlock (brixelBuffer, midi);
        allocations += (int) counter.getAllocations();
        pivloPlayHead.advance (blockSize);
        brixelPlayHead.advance (blockSize);
    }
    EXPECT_EQ (allocations, 0);
}
