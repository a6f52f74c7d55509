#pragma once

#include "core/observers/ZuDisplayDataPair.h"
#include "core/observers/ZuJuceObserver.h"

/**
    An observer whose data is a multichannel complex spectrum rather than a
    level: spectral code hands it each new spectrum (channels × bins complex
    values, a FreqDataStore) and displays read the latest one, as the
    immersive sound-field display does once a frame. Its level is the
    loudest bin of the latest spectrum in dB (20 × log10 of the magnitude;
    -1e10 below 1e-10).

    The shape is fixed at construction: a spectrum is copied for the
    channels and bins both have, the rest of the store is zeroed, so
    publishing never allocates.

    Threads: publishSpectrum on one writing thread (the analysis or audio
    thread; no allocation, no lock). readLatestSpectrum on display threads
    (the render thread), serialised by the pair's lock; it allocates only
    when the reader's store has another shape. reset, readLevelDb and
    getPeakLevelDb on any thread.
*/
class ZuJuceObserverComplexSpectrum : public ZuJuceObserver
{
public:
    using ComplexStore = FreqDataStore<ComplexType<double>>;

    ZuJuceObserverComplexSpectrum (int numChannels, int fftSize);
    ~ZuJuceObserverComplexSpectrum() override;

    /** Publishes a spectrum to the displays. */
    void publishSpectrum (const ComplexStore& spectrum) noexcept;

    /** The latest published spectrum into out (reused when its shape fits);
        silence of the observer's shape before the first one. */
    void readLatestSpectrum (ComplexStore::Ptr& out) { readLatestDisplayData (m_display, out); }

    int getNumChannels() const noexcept { return m_numChannels; }
    int getNumBins() const noexcept { return m_numBins; }

    //==============================================================================
    /** The level goes back to -1000 dB; the spectra stay (displays fade them). */
    void reset() override;

    /** Spectra come through publishSpectrum; blocks are not analysed here. */
    void process (const juce::AudioBuffer<float>&) override {}

    float readLevelDb() override { return getPeakLevelDb(); }
    float getPeakLevelDb() const override { return m_peakDb.load (std::memory_order_relaxed); }

private:
    ZuDisplayDataPair<ComplexType<double>> m_display;
    const int m_numChannels, m_numBins;
    std::atomic<float> m_peakDb { -1000.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceObserverComplexSpectrum)
};
