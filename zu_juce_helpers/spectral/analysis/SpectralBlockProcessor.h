#pragma once

#include "core/audio/CircularAudioBuffer.h"
#include "spectral/analysis/SpectrumListener.h"
#include "spectral/shapes/FFTWindow.h"
#include "spectral/shapes/FftScratch.h"

#include <atomic>
#include <memory>

namespace zu::spectral
{

/** Runs audio blocks of any length through FFT frames of N samples.

    Samples collect in an input ring and are cut into frames; each frame is
    windowed (when a window is set), transformed, handed to the listener
    (which may change the spectrum) and, in the resynthesising modes,
    transformed back:
    - analyse(): frames of N without overlap; the block is left alone.
    - analyseAndResynthesise(): the same, the block replaced by the
      resynthesised output.
    - processHops(): overlap-add filtering: frames of one hop of new samples
      followed by zeros, added into the output ring one hop apart; a response
      of at most N - hop + 1 points so gives linear convolution.
      processAndRead() then replaces the block by the output,
      processAndDiscard() drops as much output and leaves the block.

    Output is never dry: where the output ring cannot fill a block the block
    is silent there, and later output follows on without repeating anything.
    processAndRead's output starts behind a silence of one hop less one
    sample, whatever the block sizes, so that no block falls short and the
    delay is the same from the first block on: getLatency() is that delay.
    analyseAndResynthesise's output starts behind one frame less one sample
    when its first block is not a whole number of frames, and at once
    otherwise.

    Threads: one thread drives a processor (the owner's audio thread), and the
    listener runs on it. The constructor and prepare() allocate; the passes do
    not (blocks up to the prepared maximum), and the FFT steps take the
    scratch by atomic exchange (a step that finds it taken is skipped).
*/
class SpectralBlockProcessor
{
public:
    using ComplexStore = FreqDataStore<ComplexType<double>>;

    /** Sized by prepare(). */
    SpectralBlockProcessor (int fftSize, int numChannels, int hopSize, int maxBlockSize);
    virtual ~SpectralBlockProcessor();

    /** Sizes the rings, frame, spectrum and scratch for N, the channel count and
        blocks of up to maxBlockSize samples; starts afresh (allocates). */
    void prepare (int fftSize, int numChannels, int maxBlockSize);

    //==============================================================================
    /** The hop of the overlap-add mode, 1 to N. */
    virtual int getHopSize() const;
    void setHopSize (int hopSize) noexcept { m_hopSize = hopSize; }

    /** What processAndRead delays by, with a response of centringLength
        points centred as SpectralShape centres it: the priming silence
        (hop - 1) and the response's centre ((centringLength - 1) / 2, 0
        without one). */
    int getLatency() const;

    void setCentringLength (int length) noexcept { m_centringLength = length; }
    void setWindow (FFTWindow::Ptr window) { m_window = std::move (window); }
    void setListener (SpectrumListener* listener) noexcept { m_listener = listener; }

    int getFftSize() const noexcept { return m_fftSize; }
    ComplexStore::Ptr getSpectrum() const { return m_spectrum; }

    //==============================================================================
    void analyse (const juce::AudioBuffer<float>& block);
    void analyseAndResynthesise (juce::AudioBuffer<float>& block);
    void processHops (const juce::AudioBuffer<float>& block);
    void processAndRead (juce::AudioBuffer<float>& block);
    void processAndDiscard (const juce::AudioBuffer<float>& block);

    /** Each frame channel into one spectrum row (N from the store's bins). */
    void forwardFrame (juce::AudioBuffer<float>& frame, ComplexStore::Ptr spectrum);

    /** Each spectrum row back into one frame channel, rescaled. */
    void inverseFrame (juce::AudioBuffer<float>& frame, ComplexStore::Ptr spectrum);

private:
    /** Runs step (N, samples, channel, bins, scratch) on each channel that
        has a spectrum row, holding the scratch; skips a channel when it is taken. */
    template <typename Step>
    void forEachChannel (juce::AudioBuffer<float>& frame, const ComplexStore::Ptr& spectrum, Step&& step);

    /** Window, forward FFT and listener on the frame. */
    void analyseFrame (const FFTWindow* window);

    /** Before the first resynthesised block: the silence that keeps the
        output whole (always, or only when the first block is not whole steps). */
    void primeOutput (int blockSize, int frameStep, bool always);

    /** The block from the output ring; silence where the ring runs short. */
    void readOutput (juce::AudioBuffer<float>& block);

    std::unique_ptr<FftScratch> m_scratchStorage;
    std::atomic<FftScratch*> m_scratch { nullptr };
    int m_fftSize = 0;
    FFTWindow::Ptr m_window;
    CircularAudioBuffer m_input;
    CircularAudioBuffer m_output;
    juce::AudioBuffer<float> m_frame;
    ComplexStore::Ptr m_spectrum;
    SpectrumListener* m_listener = nullptr;
    int m_centringLength = 0;
    int m_hopSize = 1;
    bool m_primed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectralBlockProcessor)
};

} // namespace zu::spectral
