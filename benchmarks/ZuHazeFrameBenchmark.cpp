// One frame of the immersive display: a 7.1.4 circle and a haze from a
// spectrum of 12 channels x 513 bins (N = 1024), into the recording GL table
// (what the display itself costs: the loudest channels of every bin, six
// particles each, the frame buffer), and the particle generator alone.
//
//     build/bench/benchmarks/zu_haze_benchmark

#include "ZuOglRecordingRig.h"

#include <gui/displays/SpatialHazeDynamicDisplay.h>

#include <benchmark/benchmark.h>

using namespace zu::test;

namespace
{
constexpr int numChannels = 12;
constexpr int fftSize = 1024;

/** Every channel loud somewhere: levels that move with bin and channel. */
void fillSpectrum (ZuJuceObserverComplexSpectrum::ComplexStore& spectrum)
{
    for (int c = 0; c < spectrum.getNumChannels(); ++c)
        for (int b = 0; b < spectrum.getNumBins(); ++b)
        {
            const double level = 0.5 + 0.5 * std::sin (0.05 * b + 0.7 * c);
            spectrum.getChannelData (c)[b] = { level * 0.3, level * 0.1 };
        }
}

void BM_HazeFrameIntoTheRecorder (benchmark::State& state)
{
    ZuOglRecordingRig rig (400, 400);
    rig.gl.setStoring (false);
    SpatialHazeDynamicDisplay haze;
    rig.add (haze, { 0, 0, 375, 375 });
    haze.showLayout (24); // 7.1.4
    haze.getRandom().setSeed (1);

    juce::ReferenceCountedObjectPtr<ZuJuceObserverComplexSpectrum> observer (new ZuJuceObserverComplexSpectrum (numChannels, fftSize));
    haze.setObserver (observer.get());
    ZuJuceObserverComplexSpectrum::ComplexStore spectrum (numChannels, fftSize);
    fillSpectrum (spectrum);
    observer->publishSpectrum (spectrum);
    rig.frame();

    const auto callsBefore = rig.gl.getNumCallsSeen();
    for (auto _ : state)
    {
        observer->publishSpectrum (spectrum);
        rig.frame();
    }
    state.counters["GL calls per frame"] = benchmark::Counter ((double) (rig.gl.getNumCallsSeen() - callsBefore) / (double) state.iterations());
    state.counters["bins"] = spectrum.getNumBins();
}

void BM_ParticlesOfOneBin (benchmark::State& state)
{
    ZuOglRecordingRig rig (400, 400);
    rig.gl.setStoring (false);
    SpatialHazeDynamicDisplay haze;
    rig.add (haze, { 0, 0, 375, 375 });
    haze.showLayout (24);
    haze.getRandom().setSeed (1);

    const std::array<int, 4> channels { 0, 6, 1, 2 };
    const std::array<double, 4> powers { 0.5, 0.3, 0.2, 0.1 };
    for (auto _ : state)
        haze.generateParticles (channels, powers);
}
} // namespace

BENCHMARK (BM_HazeFrameIntoTheRecorder)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ParticlesOfOneBin)->Unit (benchmark::kNanosecond);
