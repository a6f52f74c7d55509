// Brixel's block beside a plain copy: stereo blocks of 512 samples at 48 kHz,
// B linked through the stand-in hub (time-stamped pull of a stored block).

#include "BrixelHubTestSupport.h"

#include <ZuTestEnvironment.h>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace
{
// Both benchmarks share this block size, so items processed are 512 frames per iteration in each;
// 1000 iterations report 512000 items.
constexpr int blockSize = 512;
constexpr double sampleRate = 48000.0;

/** A linked Brixel whose Pivlo stored one block of B at the play head's
    position, which stands still: every pull finds real samples. */
struct LinkedBrixel
{
    // The play head is set once and never advanced, so every pull asks for the same time stamp
    // that the Pivlo published.
    zu::host::ManualPlayHead playHead;
    brixel::test::FakePivlo pivlo;
    std::unique_ptr<BrixelProcessor> brixel = std::make_unique<BrixelProcessor>();
    juce::AudioBuffer<float> buffer { 2, blockSize };
    juce::MidiBuffer midi;

    LinkedBrixel()
    {
        // 48000 samples is one second in at 48 kHz, and publish below stores exactly one block
        // starting at that position.
        playHead.setPosition (48000);
        // The signal depends on both the sample index and the channel, with amplitude 0.5, so B's
        // output differs from the constant 0.25 fed in by process.
        pivlo.signal = [] (int c, juce::int64 i) { return 0.5f * (float) std::sin (0.01 * (double) (i + c)); };
        pivlo.publish (blockSize, playHead.getTimeInSamples());

        // The play head, rates and prepare come before the single timer tick; if no link exists
        // after that tick, the constructor throws rather than letting a benchmark time an unlinked
        // processor.
        brixel->setPlayHead (&playHead);
        brixel->setRateAndBufferSizeDetails (sampleRate, blockSize);
        brixel->prepareToPlay (sampleRate, blockSize);
        brixel->timerCallback();
        if (brixel->getLinkedId() != pivlo.getUniqueId())
            throw std::runtime_error ("Brixel did not link");
    }

    void process()
    {
        // processBlock works in place, so the input is refilled with 0.25 on every call; without
        // this, each block would process the previous output.
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.25f, blockSize);
        brixel->processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
};

void plainCopy (benchmark::State& state)
{
    // Plain copy baseline: two channels are copied per iteration, and ClobberMemory keeps the
    // stores from being merged or dropped.
    juce::AudioBuffer<float> source (2, blockSize), destination (2, blockSize);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (source.getWritePointer (c), 0.25f, blockSize);

    for (auto _ : state)
    {
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::copy (destination.getWritePointer (c), source.getReadPointer (c), blockSize);
        benchmark::DoNotOptimize (destination.getReadPointer (0));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}

void brixelAtRest (benchmark::State& state)
{
    LinkedBrixel linked;
    // Argument 0 plays A (toggle 0.0) and argument 1 plays B (toggle 1.0).
    const bool playB = state.range (0) != 0;
    linked.brixel->getParameters()[BrixelParam::toggleAB]->setValue (playB ? 1.0f : 0.0f);
    // Eight untimed blocks (4096 samples) outlast the 1920-sample fade noted below, so the timed
    // loop sees a settled side.
    for (int i = 0; i < 8; ++i)
        linked.process();

    for (auto _ : state)
        linked.process();
    state.SetItemsProcessed (state.iterations() * blockSize);
}

void brixelCrossfading (benchmark::State& state)
{
    LinkedBrixel linked;
    auto* toggle = linked.brixel->getParameters()[BrixelParam::toggleAB];
    int blocks = 0;

    // Reversed every second block: the fade (1920 samples) never ends.
    for (auto _ : state)
    {
        // The toggle flips on blocks 0, 2, 4 and so on, which is every 1024 samples, so the
        // 1920-sample fade is reversed before it can finish.
        if (blocks++ % 2 == 0)
            toggle->setValue (toggle->getValue() != 0.0f ? 0.0f : 1.0f);
        linked.process();
    }
    // This is checked once after timing; if the fade had ended, the numbers would not describe
    // crossfading, so the run is reported as an error.
    if (! linked.brixel->getAudioRoad().isCrossfading())
        state.SkipWithError ("the crossfade ended");
    state.SetItemsProcessed (state.iterations() * blockSize);
}
} // namespace

BENCHMARK (plainCopy);
BENCHMARK (brixelAtRest)->Arg (0)->Arg (1)->ArgName ("B");
BENCHMARK (brixelCrossfading);

int main (int argc, char** argv)
{
    // The home directory and hub are set up before any benchmark constructs a LinkedBrixel.
    zu::test::setUpTemporaryHome();
    zu::test::installTestHub();
    const juce::ScopedJuceInitialiser_GUI juce;

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
