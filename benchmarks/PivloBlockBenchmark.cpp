// What Pivlo's audio road costs per block (12 channels x 512 samples at 48 kHz,
// Audio Thru on, the stand-in hub taking every block), beside a plain copy of
// the same audio; and one frame of its editor.

#include "VornEditor.h"
#include "VornProcessor.h"

#include <VornHubTestSupport.h>
#include <ZuOglRecorder.h>
#include <ZuTestEnvironment.h>
#include <core/layouts/ChannelLayout.h>
#include <VornProductInfo.h>
#include <core/processor/ZuWrapperType.h>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace
{
constexpr int numChannels = 12;
constexpr int blockSize = 512;
constexpr double sampleRate = 48000.0;

void fillRandom (juce::AudioBuffer<float>& buffer)
{
    juce::Random random (1);
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);
}

/** A folder with the installable stand-in hub, made once per run. */
const std::string& hubFolder()
{
    static const std::string folder = [] {
        auto path = zu::test::makeTemporaryFolder ("pivlo-bench-hub");
        zu::test::installHub (zu::test::HubBuild::installable, path);
        return path;
    }();
    return folder;
}

/** A prepared 12-channel processor with Audio Thru on, made as the VST3
    wrapper makes it; connected to the hub unless told otherwise. */
std::unique_ptr<VornProcessor> makeProcessor (bool connected = true)
{
    // The processor looks for the hub while it is made.
    zu::test::ScopedCommonFilesFolder folder (connected ? hubFolder() : zu::test::makeTemporaryFolder ("pivlo-bench-nohub"));
    std::unique_ptr<VornProcessor> processor (dynamic_cast<VornProcessor*> (getVornProductInfo().createPlugInInstance (zu::wrapperTypeVST3)));
    if (processor == nullptr || (processor->getHub() != nullptr) != connected)
        throw std::runtime_error ("the hub did not accept the processor");

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (canonicalLayout (numChannels).toAudioChannelSet());
    layout.outputBuses.add (canonicalLayout (numChannels).toAudioChannelSet());
    if (! processor->setBusesLayout (layout))
        throw std::runtime_error ("12 channels refused");

    processor->setParam (VornProcessor::paramAudioThru, 1.0f);
    processor->prepareToPlay (sampleRate, blockSize);
    return processor;
}

void PlainCopy (benchmark::State& state)
{
    juce::AudioBuffer<float> source (numChannels, blockSize), destination (numChannels, blockSize);
    fillRandom (source);

    for (auto _ : state)
    {
        for (int c = 0; c < numChannels; ++c)
            juce::FloatVectorOperations::copy (destination.getWritePointer (c), source.getReadPointer (c), blockSize);
        benchmark::DoNotOptimize (destination.getReadPointer (0));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * numChannels * blockSize);
}

/** A transport that plays on, block after block. */
struct RunningPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setTimeInSamples (timeInSamples);
        info.setTimeInSeconds ((double) timeInSamples / sampleRate);
        return info;
    }

    juce::int64 timeInSamples = 0;
};

/** The block as a host calls it: the processor base's frame around the road. */
void PivloProcessBlock (benchmark::State& state)
{
    auto processor = makeProcessor();
    RunningPlayHead playHead;
    processor->setPlayHead (&playHead);
    juce::AudioBuffer<float> block (numChannels, blockSize);
    fillRandom (block);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        processor->processBlock (block, midi);
        playHead.timeInSamples += blockSize;
        benchmark::DoNotOptimize (block.getReadPointer (0));
        benchmark::ClobberMemory();
    }
    processor->setPlayHead (nullptr);
    state.SetItemsProcessed (state.iterations() * numChannels * blockSize);
}

/** The road alone: meters, hub hand-over, delay, Audio Thru. */
void PivloProcessAudio (benchmark::State& state)
{
    auto processor = makeProcessor (state.range (0) != 0);
    juce::AudioBuffer<float> block (numChannels, blockSize);
    fillRandom (block);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        processor->processAudio (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * numChannels * blockSize);
}

/** One frame of the editor (twelve bars on a 12-channel processor, the name,
    the caption, the toggle, the background) into the recording GL table:
    the toolkit's CPU share of a frame, the GL driver left out. */
void PivloEditorFrame (benchmark::State& state)
{
    auto processor = makeProcessor();
    zu::test::ZuOglRecorder gl (16);
    gl.setStoring (false);
    ZuOglFunctions::ScopedBinding binding (gl);

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
    auto& root = dynamic_cast<VornEditor&> (*editor).getGlRoot();
    gl.setCurrentContext (&root.getContext());

    juce::AudioBuffer<float> block (numChannels, blockSize);
    fillRandom (block);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        // The meters read a new peak each frame, as they do while audio runs.
        state.PauseTiming();
        processor->processBlock (block, midi);
        state.ResumeTiming();
        root.renderFrame();
    }
    editor.reset();
}

BENCHMARK (PlainCopy);
BENCHMARK (PivloEditorFrame);
BENCHMARK (PivloProcessBlock);
BENCHMARK (PivloProcessAudio)->ArgName ("hub")->Arg (1)->Arg (0);
} // namespace
