// Brixel's block beside a plain copy: stereo blocks of 512 samples at 48 kHz,
// B linked through the stand-in hub (a Pivlo hands it a block every cycle).

#include "BrixelHubTestSupport.h"

#include <BrixelProductInfo.h>
#include <BrixelEditor.h>
#include <ZuOglRecorder.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>

namespace
{
constexpr int blockSize = 512;
constexpr double sampleRate = 48000.0;

/** Made as a host makes it; the bench steps the timer itself. */
std::unique_ptr<BrixelProcessor> makeBrixel()
{
    std::unique_ptr<BrixelProcessor> brixel (dynamic_cast<BrixelProcessor*> (getBrixelProductInfo().createPlugInInstance (2)));
    if (brixel == nullptr)
        throw std::runtime_error ("no Brixel");
    brixel->stopTimer();
    return brixel;
}

/** A linked Brixel and its Pivlo, a host cycle at a time: the Pivlo hands
    the hub a stored block (not timed), then Brixel processes its own; the
    play head moves on. Every block Brixel pulls B; from 4096 samples after
    the start it pulls at the transport's position too (the stamps line up). */
struct LinkedBrixel
{
    const std::string hubPath = zu::test::installTestHub(); // before anything connects
    zu::host::ManualPlayHead playHead;
    brixel::test::FakePivlo pivlo;
    std::unique_ptr<BrixelProcessor> brixel = makeBrixel();
    juce::AudioBuffer<float> buffer { 2, blockSize }, pivloBlock { 2, blockSize };
    juce::MidiBuffer midi;

    LinkedBrixel()
    {
        playHead.setPosition (48000);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                pivloBlock.setSample (c, i, 0.5f * (float) std::sin (0.01 * (double) (i + c)));

        brixel->setPlayHead (&playHead);
        brixel->setRateAndBufferSizeDetails (sampleRate, blockSize);
        brixel->prepareToPlay (sampleRate, blockSize);
        brixel->timerCallback();
        if (brixel->getLinkedId() != pivlo.getUniqueId())
            throw std::runtime_error ("Brixel did not link");
    }

    /** One cycle; returns how long Brixel's block took, in seconds. */
    double process()
    {
        auto& hub = *pivlo.getHub();
        hub.pushAudioTimestamped (pivlo.getUniqueId(), pivloBlock.getArrayOfReadPointers(), blockSize, playHead.getTimeInSamples() + vorncom::publisherLatency);
        hub.pushAudio (pivlo.getUniqueId(), pivloBlock.getArrayOfReadPointers(), blockSize);

        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.25f, blockSize);
        const auto start = std::chrono::steady_clock::now();
        brixel->processBlock (buffer, midi);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize (buffer.getReadPointer (0));

        playHead.advance (blockSize);
        return took.count();
    }
};

void plainCopy (benchmark::State& state)
{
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
    const bool playB = state.range (0) != 0;
    linked.brixel->getParameters()[BrixelParam::toggleAB]->setValue (playB ? 1.0f : 0.0f);
    for (int i = 0; i < 9; ++i)
        linked.process();

    for (auto _ : state)
        state.SetIterationTime (linked.process());
    state.SetItemsProcessed (state.iterations() * blockSize);
}

void brixelCrossfading (benchmark::State& state)
{
    LinkedBrixel linked;
    auto* toggle = linked.brixel->getParameters()[BrixelParam::toggleAB];
    int blocks = 0;

    // Reversed every third block: the fade goes 1536 samples one way and back,
    // never reaching either end (1920), so every block fades.
    bool fading = true;
    for (auto _ : state)
    {
        if (blocks % 3 == 0)
            toggle->setValue (toggle->getValue() != 0.0f ? 0.0f : 1.0f);
        state.SetIterationTime (linked.process());
        fading = fading && (blocks % 3 == 2 || linked.brixel->getAudioRoad().isCrossfading());
        ++blocks;
    }
    if (! fading)
        state.SkipWithError ("a block did not fade");
    state.SetItemsProcessed (state.iterations() * blockSize);
}
/** The audio road alone (no processor frame, no hub): B from memory. */
void roadOnly (benchmark::State& state)
{
    struct MemoryB : BrixelAudioRoad::BSource
    {
        Link beginB (int) noexcept override { return { 2, 1 }; }

        void pullStampedB (float* const* dest, int numSamples, juce::int64) noexcept override
        {
            for (int c = 0; c < 2; ++c)
                juce::FloatVectorOperations::fill (dest[c], 0.125f, numSamples);
        }

        void pullPlainB (float* const* dest, int numSamples) noexcept override { pullStampedB (dest, numSamples, 0); }
    } source;

    BrixelRandom random (1);
    BrixelAudioRoad road (random);
    road.prepare (sampleRate, blockSize);
    road.setBSelected (state.range (0) != 0);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::int64 position = 0;
    for (auto _ : state)
    {
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.25f, blockSize);
        road.process (buffer, &source, { position });
        position += blockSize;
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}
} // namespace

/** One frame of the editor on a linked Brixel (four meters reading blocks,
    the grids, the buttons, the texts) into the recording GL table: the
    toolkit's CPU share of a frame, the GL driver left out. Argument: the
    screen (0 normal, 1 test, 2 reveal), as the processor keeps it for a
    newly opened editor. */
void editorFrame (benchmark::State& state)
{
    LinkedBrixel linked;
    auto& brixel = *linked.brixel;
    auto pulse = [&brixel] (int id) { brixel.setParam (id, 1.0f); brixel.setParam (id, 0.0f); };
    if (state.range (0) >= 1)
        pulse (BrixelParam::test);
    if (state.range (0) >= 2)
    {
        pulse (BrixelParam::choose);
        pulse (BrixelParam::reveal);
    }

    zu::test::ZuOglRecorder gl (16);
    gl.setStoring (false);
    ZuOglFunctions::ScopedBinding binding (gl);
    std::unique_ptr<juce::AudioProcessorEditor> editor (brixel.createEditor());
    auto& root = dynamic_cast<BrixelEditor&> (*editor).getGlRoot();
    gl.setCurrentContext (&root.getContext());

    for (auto _ : state)
    {
        // The meters read new levels each frame, as they do while audio runs.
        state.PauseTiming();
        linked.process();
        state.ResumeTiming();
        root.renderFrame();
    }
    editor.reset();
}

BENCHMARK (plainCopy);
BENCHMARK (editorFrame)->Arg (0)->Arg (1)->Arg (2)->ArgName ("screen");
BENCHMARK (roadOnly)->Arg (0)->Arg (1)->ArgName ("B");
// Brixel's block alone is timed (the Pivlo's hand-over is not).
BENCHMARK (brixelAtRest)->Arg (0)->Arg (1)->ArgName ("B")->UseManualTime();
BENCHMARK (brixelCrossfading)->UseManualTime();
