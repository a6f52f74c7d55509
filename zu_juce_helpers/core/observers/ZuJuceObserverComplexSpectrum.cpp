/*
 * Copies each published spectrum into the observer's display pair and records its loudest bin as a
 * dB level. publishSpectrum places the copy between beginDisplayWrite and endDisplayWrite, so a
 * reader never takes a half-filled store; the level is stored after that.
 */
#include "core/observers/ZuJuceObserverComplexSpectrum.h"

#include <cmath>

ZuJuceObserverComplexSpectrum::ZuJuceObserverComplexSpectrum (int numChannels, int fftSize)
    : m_numChannels (juce::jmax (0, numChannels)),
      m_numBins (fftSize >= 0 ? fftSize / 2 + 1 : 0)
{
    // Both stores get the full shape here, so publishing only copies into them.
    for (auto& store : m_display.stores)
        store = new ComplexStore (m_numChannels, fftSize);
}

ZuJuceObserverComplexSpectrum::~ZuJuceObserverComplexSpectrum() = default;

void ZuJuceObserverComplexSpectrum::publishSpectrum (const ComplexStore& spectrum) noexcept
{
    const int w = ZuDisplayDataProtocol::beginDisplayWrite (m_display.state);
    auto& store = *m_display.stores[w];

    double loudest = 0.0; // squared magnitude
    const int bins = juce::jmin (spectrum.getNumBins(), store.getNumBins());
    for (int c = 0; c < store.getNumChannels(); ++c)
    {
        auto* row = store.getChannelData (c);
        const auto* source = spectrum.getChannelData (c); // null past the spectrum's channels
        // A channel the spectrum lacks copies nothing, so its whole row is zeroed.
        const int copied = source != nullptr ? bins : 0;
        for (int b = 0; b < copied; ++b)
        {
            row[b] = source[b];
            loudest = juce::jmax (loudest, source[b].re * source[b].re + source[b].im * source[b].im);
        }
        // Bins past the spectrum's count are zeroed so no earlier spectrum's values remain.
        std::fill (row + copied, row + store.getNumBins(), ComplexType<double> {});
    }
    ZuDisplayDataProtocol::endDisplayWrite (m_display.state);

    const double magnitude = std::sqrt (loudest);
    // A loudest magnitude of 0.5 gives 20 × log10(0.5) ≈ -6.02 dB.
    m_peakDb.store (magnitude < 1e-10 ? -1.0e10f : (float) (20.0 * std::log10 (magnitude)), std::memory_order_relaxed);
}

void ZuJuceObserverComplexSpectrum::reset()
{
    m_peakDb.store (-1000.0f, std::memory_order_relaxed);
}
