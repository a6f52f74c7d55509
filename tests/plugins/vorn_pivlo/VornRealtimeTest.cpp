// The audio road allocates nothing once the processor is prepared, with the
// stand-in hub taking every block.

#include "VornTestSupport.h"

#include <VornHubTestSupport.h>
#include <ZuAllocationCounter.h>
#include <ZuTestEnvironment.h>

#include <gtest/gtest.h>

using zu::test::makeVornProcessor;
using zu::test::noMidi;
using zu::test::VornTestPlayHead;

TEST (VornRealtimeTest, BlocksAfterPrepareAllocateNothing)
{
    constexpr int blockSize = 512;
    const auto folder = zu::test::makeTemporaryFolder ("pivlo-realtime");
    zu::test::installHub (zu::test::HubBuild::installable, folder);
    zu::test::ScopedCommonFilesFolder hubFolder (folder);

    auto processor = makeVornProcessor (12);
    ASSERT_NE (processor->getHub(), nullptr);
    VornTestPlayHead playHead;
    processor->setPlayHead (&playHead);
    processor->setParam (VornProcessor::paramAudioThru, 1.0f);
    processor->prepareToPlay (48000.0, blockSize);

    juce::AudioBuffer<float> fullBlock (12, blockSize);
    juce::AudioBuffer<float> shortBlock (12, 100);
    juce::MidiBuffer& midi = noMidi();
    juce::Random random (7);

    // Every test state, both Audio Thru settings, playing and stopped, short blocks too.
    const int states[] = { 0, 100, 101, 102, 103, 104, 105, 0 };

    std::int64_t allocations = 0;
    {
        zu::test::ZuAllocationCounter counter;
        for (int n = 0; n < 64; ++n)
        {
            if (n % 8 == 0)
                processor->setTestState (states[(n / 8) % 8]);
            if (n == 32)
                processor->getParameterRecord (VornProcessor::paramAudioThru).value = 0.0f;
            playHead.playing = n % 16 < 12;

            auto& block = n % 5 == 4 ? shortBlock : fullBlock;
            for (int c = 0; c < block.getNumChannels(); ++c)
                for (int i = 0; i < block.getNumSamples(); ++i)
                    block.setSample (c, i, random.nextFloat() - 0.5f);

            processor->processBlock (block, midi);
            playHead.timeInSamples += block.getNumSamples();
        }
        allocations = counter.getAllocations();
    }

    EXPECT_EQ (allocations, 0);
    processor->setPlayHead (nullptr);
}
