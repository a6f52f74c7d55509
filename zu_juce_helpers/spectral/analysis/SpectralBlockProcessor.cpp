#include "spectral/analysis/SpectralBlockProcessor.h"

#include "dsp/FixedRealFft.h"
#include "spectral/shapes/ScopedFftScratch.h"

namespace zu::spectral
{

SpectralBlockProcessor::SpectralBlockProcessor (int fftSize, int numChannels, int hopSize, int maxBlockSize)
    : m_hopSize (hopSize)
{
    prepare (fftSize, numChannels, maxBlockSize);
}

SpectralBlockProcessor::~SpectralBlockProcessor()
{
    m_scratch.store (nullptr);
}

void SpectralBlockProcessor::prepare (int fftSize, int numChannels, int maxBlockSize)
{
    m_fftSize = juce::jmax (2, fftSize);
    numChannels = juce::jmax (1, numChannels);
    maxBlockSize = juce::jmax (1, maxBlockSize);

    m_scratch.store (nullptr);
    m_scratchStorage = std::make_unique<FftScratch> (m_fftSize);
    m_scratch.store (m_scratchStorage.get());

    m_frame.setSize (numChannels, m_fftSize);
    m_frame.clear();
    m_spectrum = new ComplexStore (numChannels, m_fftSize);

    // Input: what a frame leaves over plus one block. Output: the priming
    // silence, a frame's tail beyond the write position and up to two blocks
    // of finished samples.
    for (auto* ring : { &m_input, &m_output })
    {
        ring->setNumChannels (numChannels);
        ring->discard (ring->getNumReady());
        ring->clear();
    }
    m_input.ensureCapacity (m_fftSize + maxBlockSize);
    m_output.ensureCapacity (3 * m_fftSize + 2 * maxBlockSize);
    m_primed = false;
}

int SpectralBlockProcessor::getHopSize() const
{
    return juce::jlimit (1, m_fftSize, m_hopSize);
}

int SpectralBlockProcessor::getLatency() const
{
    return getHopSize() - 1 + juce::jmax (0, m_centringLength - 1) / 2;
}

//==============================================================================
template <typename Step>
void SpectralBlockProcessor::forEachChannel (juce::AudioBuffer<float>& frame, const ComplexStore::Ptr& spectrum, Step&& step)
{
    if (spectrum == nullptr || spectrum->getNumBins() < 2)
        return;

    const int n = 2 * spectrum->getNumBins() - 2;
    const int channels = juce::jmin (frame.getNumChannels(), spectrum->getNumChannels());
    const int samples = juce::jmin (n, frame.getNumSamples());

    for (int channel = 0; channel < channels; ++channel)
    {
        auto* samplesOfChannel = frame.getWritePointer (channel);
        const ScopedFftScratch scratch (m_scratch);
        if (auto* s = scratch.get(); s != nullptr && s->count == n)
            step (n, samples, samplesOfChannel, spectrum->getChannelData (channel), *s);
    }
}

void SpectralBlockProcessor::forwardFrame (juce::AudioBuffer<float>& frame, ComplexStore::Ptr spectrum)
{
    forEachChannel (frame, spectrum, [] (int n, int samples, float* in, ComplexType<double>* bins, FftScratch& s) {
        std::copy (in, in + samples, s.signal.get());
        std::fill (s.signal.get() + samples, s.signal.get() + n, 0.0);
        fftForwardToComplex (n, bins, s.signal, s.split);
    });
}

void SpectralBlockProcessor::inverseFrame (juce::AudioBuffer<float>& frame, ComplexStore::Ptr spectrum)
{
    forEachChannel (frame, spectrum, [] (int n, int samples, float* out, ComplexType<double>* bins, FftScratch& s) {
        fftInverseFromComplex (n, bins, s.signal, s.split);
        std::transform (s.signal.get(), s.signal.get() + samples, out, [] (double v) { return (float) v; });
    });
}

//==============================================================================
void SpectralBlockProcessor::analyseFrame (const FFTWindow* window)
{
    if (window != nullptr)
        window->applyToBuffer (m_frame);

    forwardFrame (m_frame, m_spectrum);

    if (m_listener != nullptr)
        m_listener->spectrumReady (m_spectrum);
}

void SpectralBlockProcessor::analyse (const juce::AudioBuffer<float>& block)
{
    const auto window = m_window;
    m_input.write (block, true);

    while (m_input.getNumReady() >= m_fftSize)
    {
        m_input.read (m_frame, m_fftSize);
        analyseFrame (window.get());
    }
}

void SpectralBlockProcessor::analyseAndResynthesise (juce::AudioBuffer<float>& block)
{
    const auto window = m_window;
    primeOutput (block.getNumSamples(), m_fftSize, false);
    m_input.write (block, true);

    while (m_input.getNumReady() >= m_fftSize)
    {
        m_input.read (m_frame, m_fftSize);
        analyseFrame (window.get());
        inverseFrame (m_frame, m_spectrum);
        m_output.write (m_frame, true);
    }

    readOutput (block);
}

void SpectralBlockProcessor::processHops (const juce::AudioBuffer<float>& block)
{
    const auto window = m_window;
    const int hop = getHopSize();
    m_input.write (block, true);

    while (m_input.getNumReady() >= hop)
    {
        m_input.read (m_frame, hop);
        for (int channel = 0; channel < m_frame.getNumChannels(); ++channel)
            m_frame.clear (channel, hop, m_fftSize - hop);

        analyseFrame (window.get());
        inverseFrame (m_frame, m_spectrum);

        // The whole frame mixes into what earlier frames left; only one hop is finished.
        m_output.add (m_frame, false);
        m_output.advanceWrite (hop);
    }
}

void SpectralBlockProcessor::processAndRead (juce::AudioBuffer<float>& block)
{
    // Primed whatever the first block: a host compensates by getLatency()
    // before it knows the block sizes to come.
    primeOutput (block.getNumSamples(), getHopSize(), true);
    processHops (block);
    readOutput (block);
}

void SpectralBlockProcessor::processAndDiscard (const juce::AudioBuffer<float>& block)
{
    processHops (block);
    m_output.discard (block.getNumSamples());
}

//==============================================================================
void SpectralBlockProcessor::primeOutput (int blockSize, int frameStep, bool always)
{
    if (m_primed || blockSize <= 0)
        return;

    m_primed = true;

    // Output comes in whole steps: with blocks that are not whole steps the
    // ring would run short by up to step - 1 samples at some later block.
    if (always || blockSize % frameStep != 0)
        m_output.writeSilence (frameStep - 1);
}

void SpectralBlockProcessor::readOutput (juce::AudioBuffer<float>& block)
{
    const int wanted = block.getNumSamples();
    const int got = m_output.read (block, wanted);

    if (got < wanted)
        for (int channel = 0; channel < juce::jmin (block.getNumChannels(), m_output.getNumChannels()); ++channel)
            block.clear (channel, got, wanted - got);
}

} // namespace zu::spectral
