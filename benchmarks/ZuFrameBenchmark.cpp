// The processor base's own cost per block: processBlock (and the bypass path)
// of a product whose audio slot does nothing, beside a plain copy of the same
// buffers, for stereo and 12 channels of 512 samples at 48 kHz. The frame
// reads the play head, feeds the 4096-sample latency line and counts the
// block in the CPU-load histogram, as in a host.

#include "ZuTestProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int latency = 4096;

/** The test product with nothing at all in its audio slot. */
class EmptyProduct : public ZuTestProcessor
{
public:
    void processAudio (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
};

/** A transport that plays on, block after block. */
class RunningPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setTimeInSamples (timeInSamples);
        info.setTimeInSeconds ((double) timeInSamples / sampleRate);
        info.setFrameRate (FrameRate (fps25));
        return info;
    }

    juce::int64 timeInSamples = 0;
};

juce::AudioBuffer<float> noiseBlock (int numChannels)
{
    juce::Random random (42);
    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);
    return buffer;
}

void setCounters (benchmark::State& state, int numChannels)
{
    state.SetItemsProcessed ((int64_t) state.iterations() * blockSize * numChannels);
    state.counters["blocks/s"] = benchmark::Counter ((double) state.iterations(), benchmark::Counter::kIsRate);
}

void plainCopy (benchmark::State& state)
{
    const int numChannels = (int) state.range (0);
    const auto source = noiseBlock (numChannels);
    juce::AudioBuffer<float> destination (numChannels, blockSize);

    for (auto _ : state)
    {
        for (int c = 0; c < numChannels; ++c)
            destination.copyFrom (c, 0, source, c, 0, blockSize);

        benchmark::DoNotOptimize (destination.getWritePointer (0));
        benchmark::ClobberMemory();
    }
    setCounters (state, numChannels);
}

void frame (benchmark::State& state, bool bypassed)
{
    const int numChannels = (int) state.range (0);
    auto processor = std::make_unique<EmptyProduct>();
    const auto layout = juce::AudioChannelSet::discreteChannels (numChannels);
    if (! processor->setBusesLayout ({ { layout }, { layout } }))
    {
        state.SkipWithError ("layout refused");
        return;
    }

    RunningPlayHead playHead;
    processor->setPlayHead (&playHead);
    processor->setTimecodeFrameRateType (2); // the play head's 25 fps
    processor->setLatencySamples (latency);
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);

    auto buffer = noiseBlock (numChannels);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        if (bypassed)
            processor->processBlockBypassed (buffer, midi);
        else
            processor->processBlock (buffer, midi);

        playHead.timeInSamples += blockSize;
        benchmark::DoNotOptimize (buffer.getWritePointer (0));
        benchmark::ClobberMemory();
    }
    setCounters (state, numChannels);
}

void processBlockFrame (benchmark::State& state) { frame (state, false); }
void bypassedFrame (benchmark::State& state) { frame (state, true); }
} // namespace

BENCHMARK (plainCopy)->ArgName ("channels")->Arg (2)->Arg (12);
BENCHMARK (processBlockFrame)->ArgName ("channels")->Arg (2)->Arg (12);
BENCHMARK (bypassedFrame)->ArgName ("channels")->Arg (2)->Arg (12);
