#pragma once

#include "core/observers/ZuDisplayDataPair.h"

namespace zu::spectral
{

/** Keeps the latest complex spectrum and publishes it to a display through
    a display pair (bit 0 of the flags the store the writer fills, bit 1 new
    data, bit 2 writer copying).

    Threads: onSpectrum() on the analysis thread; it allocates only when the
    incoming spectra change their bin count. readLatestDisplayData() on
    display threads. requestReset() from any thread: it takes effect at the
    next spectrum.
*/
class ComplexSpectrumObserver
{
public:
    using ComplexStore = FreqDataStore<ComplexType<double>>;

    /** Stores for numChannels rows of N/2 + 1 bins. */
    ComplexSpectrumObserver (int numChannels, int fftSize);
    virtual ~ComplexSpectrumObserver();

    /** Copies the spectrum's first numChannels rows, then publish(). */
    void onSpectrum (ComplexStore::Ptr spectrum);

    /** After each spectrum: publishDisplay(). */
    virtual void publish();

    /** Copies the latest spectrum into the display store the writer owns now. */
    void publishDisplay();

    /** Zeroes the kept spectrum at the start of the next one. */
    void requestReset() noexcept { m_resetRequested.store (true, std::memory_order_release); }

    /** The reader: the latest published spectrum into out (reused when its shape fits). */
    void readLatestDisplayData (ComplexStore::Ptr& out) { ::readLatestDisplayData (m_display, out); }

    juce::uint32 getDisplayFlags() const noexcept { return m_display.state.load (std::memory_order_acquire); }

private:
    ZuDisplayDataPair<ComplexType<double>> m_display;
    ComplexStore::Ptr m_latest;
    std::atomic<bool> m_resetRequested { false };
    int m_numChannels = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComplexSpectrumObserver)
};

} // namespace zu::spectral
