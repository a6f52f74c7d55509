// Pivlo's audio road through the processor's processBlock: meters on the raw
// input, test signals, the per-channel delay and the Audio Thru mute.

#include "VornTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using zu::test::makeFilled;
using zu::test::makeVornProcessor;
using zu::test::noMidi;

namespace
{
constexpr int blockSize = 512;

/** Runs numBlocks blocks through the processor; input(block) gives each block's
    input; returns the output of all of them joined. */
juce::AudioBuffer<float> runBlocks (VornProcessor& processor, int numChannels, int numBlocks, const std::function<void (juce::AudioBuffer<float>&, int)>& input)
{
    juce::AudioBuffer<float> output (numChannels, numBlocks * blockSize);
    juce::AudioBuffer<float> block (numChannels, blockSize);
    for (int b = 0; b < numBlocks; ++b)
    {
        block.clear();
        input (block, b);
        processor.processBlock (block, noMidi());
        for (int c = 0; c < numChannels; ++c)
            output.copyFrom (c, b * blockSize, block, c, 0, blockSize);
    }
    return output;
}

/** Where the channel is not 0, as "index=value" texts. */
juce::StringArray nonZeroSamples (const juce::AudioBuffer<float>& buffer, int channel)
{
    juce::StringArray found;
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        if (buffer.getSample (channel, i) != 0.0f)
            found.add (juce::String (i) + "=" + juce::String (buffer.getSample (channel, i)));
    return found;
}
} // namespace

//==============================================================================
TEST (VornAudioRoadTest, AudioThruOffSilencesTheOutput)
{
    auto processor = makeVornProcessor();
    processor->prepareToPlay (48000.0, blockSize);
    juce::Random random (1);

    const auto output = runBlocks (*processor, 2, 12, [&] (auto& block, int) {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                block.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);
    });

    for (int c = 0; c < 2; ++c)
        EXPECT_EQ (nonZeroSamples (output, c).size(), 0) << c;
}

TEST (VornAudioRoadTest, WithAudioThruAnImpulseComesOutAfterTheLatency)
{
    auto processor = makeVornProcessor();
    processor->setParam (VornProcessor::paramAudioThru, 1.0f);
    processor->prepareToPlay (48000.0, blockSize);
    ASSERT_EQ (processor->getLatencySamples(), 4096);

    const auto output = runBlocks (*processor, 2, 10, [] (auto& block, int b) {
        if (b == 0)
        {
            block.setSample (0, 0, 1.0f);
            block.setSample (1, 0, -0.5f);
        }
    });

    EXPECT_EQ (nonZeroSamples (output, 0), juce::StringArray ("4096=1"));
    EXPECT_EQ (nonZeroSamples (output, 1), juce::StringArray ("4096=-0.5"));
}

TEST (VornAudioRoadTest, BeforeTheFirstPrepareTheOutputIsTheInput)
{
    auto processor = makeVornProcessor();
    processor->setParam (VornProcessor::paramAudioThru, 1.0f);

    auto block = makeFilled (2, 64, 0.25f);
    block.setSample (1, 10, -1.0f);
    const auto input = block;
    processor->processBlock (block, noMidi());

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ (block.getSample (c, i), input.getSample (c, i)) << c << "/" << i;
}

TEST (VornAudioRoadTest, ChannelsPastTwelveAreNeitherMeteredNorDelayed)
{
    auto processor = makeVornProcessor (12);
    processor->prepareToPlay (48000.0, blockSize);
    processor->setParam (VornProcessor::paramAudioThru, 1.0f);

    // Channel c below 12 carries (c + 1) / 16; channels 12 and 13 carry full scale.
    auto makeInput = [] {
        juce::AudioBuffer<float> block (14, blockSize);
        for (int c = 0; c < 14; ++c)
            juce::FloatVectorOperations::fill (block.getWritePointer (c), c < 12 ? (float) (c + 1) / 16.0f : (c == 12 ? 1.0f : -1.0f), blockSize);
        return block;
    };

    auto block = makeInput();
    processor->processBlock (block, noMidi());

    for (int c = 0; c < 12; ++c)
    {
        SCOPED_TRACE (c);
        EXPECT_EQ (block.getMagnitude (c, 0, blockSize), 0.0f) << "still inside the delay";
        EXPECT_NEAR (processor->getMeter (c)->readLevelDb(), 20.0f * std::log10 ((float) (c + 1) / 16.0f), 1.0e-4f) << "meter c sees channel c only";
    }
    EXPECT_EQ (block.getMagnitude (12, 0, blockSize), 1.0f);
    EXPECT_EQ (block.getMagnitude (13, 0, blockSize), 1.0f);
    EXPECT_EQ (block.getSample (12, 0), 1.0f) << "channel 12 passes undelayed";
    EXPECT_EQ (block.getSample (13, blockSize - 1), -1.0f) << "channel 13 passes undelayed";

    processor->setParam (VornProcessor::paramAudioThru, 0.0f);
    block = makeInput();
    processor->processBlock (block, noMidi());
    for (int c = 0; c < 14; ++c)
        EXPECT_EQ (block.getMagnitude (c, 0, blockSize), 0.0f) << c;
}

//==============================================================================
TEST (VornAudioRoadTest, TestStatesOnABlockOfOnes)
{
    // Before the first prepare there is no delay: the output shows what the test signal made.
    struct Case
    {
        int state;
        std::vector<float> expected;
        int next;
    };
    const Case cases[] = {
        { 100, { 1.0f, 0.75f, 0.5f, 0.25f }, 101 },
        { 101, { 0.0f, 0.0f, 0.0f, 0.0f }, 101 },
        { 102, { 0.01f, 0.0f, 0.0f, 0.0f }, 103 },
        { 103, { 0.0f, 0.0f, 0.0f, 0.0f }, 103 },
        { 104, { 0.0f, 0.0f, 0.0f, 0.0f }, 104 },
        { 105, { 0.0f, 0.25f, 0.5f, 0.75f }, 0 },
        { 0, { 1.0f, 1.0f, 1.0f, 1.0f }, 0 },
        { 99, { 1.0f, 1.0f, 1.0f, 1.0f }, 99 },
        { 106, { 1.0f, 1.0f, 1.0f, 1.0f }, 106 },
        { -100, { 1.0f, 1.0f, 1.0f, 1.0f }, -100 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.state);
        auto processor = makeVornProcessor();
        processor->setParam (VornProcessor::paramAudioThru, 1.0f);
        processor->setTestState (c.state);

        auto block = makeFilled (2, 4, 1.0f);
        processor->processBlock (block, noMidi());

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ (block.getSample (channel, i), c.expected[(size_t) i]) << channel << "/" << i;
        EXPECT_EQ (processor->getTestState(), c.next);
    }
}

TEST (VornAudioRoadTest, TheTestImpulseComesOutAfterTheLatencyAndSilenceHolds)
{
    auto processor = makeVornProcessor();
    processor->setParam (VornProcessor::paramAudioThru, 1.0f);
    processor->prepareToPlay (48000.0, blockSize);
    processor->setTestState (VornProcessor::testStateImpulse);

    const auto output = runBlocks (*processor, 2, 10, [] (auto& block, int) {
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (block.getWritePointer (c), 0.5f, blockSize);
    });

    for (int c = 0; c < 2; ++c)
        EXPECT_EQ (nonZeroSamples (output, c), juce::StringArray ("4096=0.01")) << c;
    EXPECT_EQ (processor->getTestState(), VornProcessor::testStateAfterImpulse);
}

TEST (VornAudioRoadTest, MuteHoldsUntilTheStateChanges)
{
    auto processor = makeVornProcessor();
    processor->setParam (VornProcessor::paramAudioThru, 1.0f);
    processor->setTestState (VornProcessor::testStateMute);

    for (int b = 0; b < 5; ++b)
    {
        auto block = makeFilled (2, 32, 1.0f);
        processor->processBlock (block, noMidi());
        EXPECT_EQ (block.getMagnitude (0, 32), 0.0f) << b;
        EXPECT_EQ (processor->getTestState(), VornProcessor::testStateMute);
    }

    processor->setTestState (VornProcessor::testStateNone);
    auto block = makeFilled (2, 32, 1.0f);
    processor->processBlock (block, noMidi());
    EXPECT_EQ (block.getSample (1, 31), 1.0f);
}

TEST (VornAudioRoadTest, MetersReadTheInputBeforeTheTestSignal)
{
    auto processor = makeVornProcessor();
    processor->setTestState (VornProcessor::testStateMute);

    auto block = makeFilled (2, 32, 0.5f);
    processor->processBlock (block, noMidi());
    EXPECT_NEAR (processor->getMeter (0)->readLevelDb(), 20.0f * std::log10 (0.5f), 1.0e-4f);
    EXPECT_NEAR (processor->getMeter (1)->readLevelDb(), 20.0f * std::log10 (0.5f), 1.0e-4f);
}

TEST (VornAudioRoadTest, ResetSilencesTheDelayLines)
{
    // reset() (a host that stops processing), or preparing again alone (a host
    // that prepares again without stopping first).
    for (bool byReset : { true, false })
    {
        SCOPED_TRACE (byReset ? "reset" : "prepareToPlay");
        auto processor = makeVornProcessor();
        processor->setParam (VornProcessor::paramAudioThru, 1.0f);
        processor->prepareToPlay (48000.0, blockSize);

        runBlocks (*processor, 2, 10, [] (auto& block, int) {
            for (int c = 0; c < 2; ++c)
                juce::FloatVectorOperations::fill (block.getWritePointer (c), 1.0f, blockSize);
        });

        if (byReset)
            processor->reset();
        else
            processor->prepareToPlay (48000.0, blockSize);

        const auto output = runBlocks (*processor, 2, 8, [] (auto&, int) {});
        EXPECT_EQ (output.getMagnitude (0, output.getNumSamples()), 0.0f);
        EXPECT_EQ (processor->getLatencySamples(), 4096);
    }
}
