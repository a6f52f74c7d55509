// The spectral maths at N = 4096, 48 kHz: the block processor's overlap-add
// filtering (processAndRead, hop 1024) and its analysis alone, stereo blocks
// of 512 with a Hann window and a listener that applies a filter response;
// and one frame of the spectrum meter's ballistics and publishing.

#include "spectral/analysis/SpectralBlockProcessor.h"
#include "spectral/display/SpectrumMeter.h"
#include "spectral/shapes/BandPassShape.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
using namespace zu::spectral;

constexpr int fftSize = 4096;
constexpr int hop = 1024;
constexpr int blockSize = 512;
constexpr double sampleRate = 48000.0;

/** Multiplies every bin by a realised band-pass response. */
struct FilterListener : SpectrumListener
{
    FilterListener()
        : shape (fftSize, 1, sampleRate, new FFTWindow (fftSize - hop + 1, FFTWindow::hann))
    {
        shape.setBand (1000.0f, 2.0f);
        shape.realise();
        response = shape.getResponse();
    }

    void spectrumReady (FreqDataStore<ComplexType<double>>::Ptr spectrum) override
    {
        const auto* h = response->getChannelData (0);
        for (int c = 0; c < spectrum->getNumChannels(); ++c)
        {
            auto* row = spectrum->getChannelData (c);
            for (int k = 0; k < spectrum->getNumBins(); ++k)
                row[k] = { row[k].re * h[k].re - row[k].im * h[k].im, row[k].re * h[k].im + row[k].im * h[k].re };
        }
    }

    BandPassShape shape;
    FreqDataStore<ComplexType<double>>::Ptr response;
};

juce::AudioBuffer<float> noiseBlock()
{
    std::mt19937 random (1);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    juce::AudioBuffer<float> block (2, blockSize);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            block.setSample (c, i, uniform (random));
    return block;
}

void BM_ProcessAndRead (benchmark::State& state)
{
    SpectralBlockProcessor processor (fftSize, 2, hop, blockSize);
    FilterListener listener;
    processor.setListener (&listener);
    const auto source = noiseBlock();
    juce::AudioBuffer<float> block (2, blockSize);

    for (auto _ : state)
    {
        block.makeCopyOf (source, true);
        processor.processAndRead (block);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}

void BM_Analyse (benchmark::State& state)
{
    SpectralBlockProcessor processor (fftSize, 2, hop, blockSize);
    processor.setWindow (new FFTWindow (fftSize, FFTWindow::hann));
    const auto block = noiseBlock();

    for (auto _ : state)
        processor.analyse (block);
    state.SetItemsProcessed (state.iterations() * blockSize);
}

void BM_SpectrumMeterFrame (benchmark::State& state)
{
    SpectrumMeter meter (2, fftSize, (float) sampleRate);
    meter.setHoldTime (0.5f);
    FreqDataStore<ComplexType<double>>::Ptr spectra[2] = { new FreqDataStore<ComplexType<double>> (2, fftSize),
                                                           new FreqDataStore<ComplexType<double>> (2, fftSize) };
    std::mt19937 random (2);
    std::uniform_real_distribution<double> uniform (-1.0, 1.0);
    for (auto& s : spectra)
        for (int i = 0; i < s->getNumValues(); ++i)
            s->getData()[i] = { uniform (random), uniform (random) };

    size_t frame = 0;
    for (auto _ : state)
        meter.processSpectrum (spectra[frame++ & 1]);
    state.SetItemsProcessed (state.iterations());
}
} // namespace

BENCHMARK (BM_ProcessAndRead);
BENCHMARK (BM_Analyse);
BENCHMARK (BM_SpectrumMeterFrame);
