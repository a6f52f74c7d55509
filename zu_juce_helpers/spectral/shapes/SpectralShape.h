#pragma once

#include "core/audio/FreqDataStore.h"
#include "spectral/shapes/FFTWindow.h"
#include "spectral/shapes/FftScratch.h"

#include <atomic>

namespace zu::spectral
{

/** A target frequency response, and its realisation as the response of a
    finite impulse response of the window's length.

    A subclass writes the target into row 0 of a complex store of N/2 + 1
    bins per row (computeResponse); realise() turns it into the spectrum of a
    causal filter of W = window count points centred at h = (W - 1) / 2: each
    row goes through the inverse FFT, is rotated right by h, cut to W points
    and windowed, and comes back through the forward FFT; with an order above
    1 the result is raised to that power (the filter cascaded). Bin edges come
    from frequencyToBin: trunc (N f / sample rate), clamped to N/2.

    realise() needs a window with 1 <= W <= N and N one of the FFT sizes; it
    does nothing otherwise.

    Threads: configured and realised by one thread at a time (realise()
    allocates: never on the audio thread); the realised response is a counted
    store that may be handed to another thread.
*/
class SpectralShape
{
public:
    using ComplexStore = FreqDataStore<ComplexType<double>>;

    /** A shape for an FFT of size fftSize, realising numChannels rows, with the
        window that limits its impulse response (may be null until realise()). */
    SpectralShape (int fftSize, int numChannels, double sampleRate, FFTWindow::Ptr window);
    virtual ~SpectralShape();

    //==============================================================================
    /** Writes the target response into row 0 of the store (N/2 + 1 bins). */
    virtual void computeResponse (ComplexStore::Ptr store) = 0;

    /** Computes the target and realises it into getResponse(). */
    void realise();

    /** The bin of a frequency in hertz: 0 at sample rate 0, at most N/2;
        negative frequencies give negative bins. */
    int frequencyToBin (float frequency) const noexcept;

    /** A new zeroed store of numChannels rows for size N. */
    ComplexStore::Ptr createComplexStore() const;

    //==============================================================================
    double getSampleRate() const noexcept { return m_sampleRate; }
    void setSampleRate (double sampleRate) noexcept { m_sampleRate = sampleRate; }

    /** N; a new size also sizes the scratch (allocates). */
    int getFftSize() const noexcept { return m_fftSize; }
    void setFftSize (int fftSize);

    int getNumChannels() const noexcept { return m_numChannels; }
    void setNumChannels (int numChannels) noexcept { m_numChannels = juce::jmax (1, numChannels); }

    FFTWindow::Ptr getWindow() const { return m_window; }
    void setWindow (FFTWindow::Ptr window) { m_window = std::move (window); }

    /** Above 1, realise() raises the response to this power. */
    int getOrder() const noexcept { return m_order; }
    void setOrder (int order) noexcept { m_order = order; }

    /** The realised response: null until the first realise(). */
    ComplexStore::Ptr getResponse() const { return m_response; }

private:
    void centreAndWindow (float* impulse, const FFTWindow& window) const;

    std::unique_ptr<FftScratch> m_scratchStorage;
    std::atomic<FftScratch*> m_scratch { nullptr };
    int m_fftSize = 0;
    ComplexStore::Ptr m_response;
    int m_numChannels = 1;
    double m_sampleRate = 0.0;
    FFTWindow::Ptr m_window;
    int m_order = 1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectralShape)
};

} // namespace zu::spectral
