/*
 * Realises a subclass's target response as the spectrum of a windowed FIR filter.
 * computeResponse() fills the store, then each row runs through the inverse FFT, centreAndWindow()
 * and the forward FFT, using a scratch reached through an atomic pointer, and is finally raised to
 * the order.
 */
#include "spectral/shapes/SpectralShape.h"

#include "dsp/FftSize.h"
#include "dsp/FixedRealFft.h"
#include "spectral/shapes/ScopedFftScratch.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zu::spectral
{

SpectralShape::SpectralShape (int fftSize, int numChannels, double sampleRate, FFTWindow::Ptr window)
    : m_numChannels (juce::jmax (1, numChannels)), m_sampleRate (sampleRate), m_window (std::move (window))
{
    // Builds the scratch for this size; without a scratch of size N, realise() leaves every row as
    // computeResponse() wrote it.
    setFftSize (fftSize);
}

SpectralShape::~SpectralShape()
{
    m_scratch.store (nullptr);
}

void SpectralShape::setFftSize (int fftSize)
{
    m_fftSize = fftSize;
    // Cleared first, so the atomic never holds the address of the scratch that the reset below
    // frees.
    m_scratch.store (nullptr);
    m_scratchStorage = std::make_unique<FftScratch> (fftSize);
    m_scratch.store (m_scratchStorage.get());
}

int SpectralShape::frequencyToBin (float frequency) const noexcept
{
    if (m_sampleRate == 0.0)
        return 0;

    // The product in single precision, the division in double, as the bins
    // of every shape were always placed.
    const float scaled = (float) m_fftSize * frequency;
    // Example: N 1024, 1000 Hz at 48000 Hz gives trunc (1024000 / 48000) = 21. Truncation goes
    // toward 0, so negative frequencies stay negative past the clamp.
    const auto bin = (int) std::trunc ((double) scaled / m_sampleRate);
    return juce::jmin (bin, m_fftSize / 2);
}

SpectralShape::ComplexStore::Ptr SpectralShape::createComplexStore() const
{
    return new ComplexStore (m_numChannels, m_fftSize);
}

void SpectralShape::realise()
{
    const int n = m_fftSize;
    const auto window = m_window;

    if (FftSize::log2Of (n) < 0 || window == nullptr || window->getCount() < 1 || window->getCount() > n)
        return;

    auto store = m_response;
    // A store of the right shape is reused and written in place; otherwise a fresh one is made and
    // published only after every row is done.
    const bool isNew = store == nullptr || store->getNumBins() != n / 2 + 1 || store->getNumChannels() != m_numChannels;
    if (isNew)
        store = createComplexStore();

    std::vector<float> impulse ((size_t) n);
    computeResponse (store);

    for (int channel = 0; channel < store->getNumChannels(); ++channel)
    {
        auto* bins = store->getChannelData (channel);
        bool inverted = false;

        {
            const ScopedFftScratch scratch (m_scratch);
            // With no scratch, or one of another size, the row is skipped and keeps the target
            // response.
            if (auto* s = scratch.get(); s != nullptr && s->count == n)
            {
                fftInverseFromComplex (n, bins, s->signal, s->split);
                std::transform (s->signal.get(), s->signal.get() + n, impulse.begin(), [] (double v) { return (float) v; });
                inverted = true;
            }
        }

        if (! inverted)
            continue;

        centreAndWindow (impulse.data(), *window);

        {
            const ScopedFftScratch scratch (m_scratch);
            auto* s = scratch.get();
            if (s == nullptr || s->count != n)
                continue;

            std::copy (impulse.begin(), impulse.end(), s->signal.get());
            fftForwardToComplex (n, bins, s->signal, s->split);
        }

        // Example: order 3 multiplies each bin by its original value twice, giving z0^3, the
        // response of three copies of the filter in series.
        if (m_order > 1)
        {
            for (int k = 0; k <= n / 2; ++k)
            {
                const auto z0 = bins[k];
                auto z = z0;
                for (int p = 1; p < m_order; ++p)
                    z = { z.re * z0.re - z.im * z0.im, z.re * z0.im + z.im * z0.re };
                bins[k] = z;
            }
        }
    }

    if (isNew)
        m_response = store;
}

void SpectralShape::centreAndWindow (float* impulse, const FFTWindow& window) const
{
    const int n = m_fftSize;
    const int w = window.getCount();
    // Example: W 5 gives h 2, so samples N - 2 and N - 1 move to 0 and 1 and sample 0 moves to 2,
    // the window's middle; an even W of 4 gives h 1.
    const int h = (w - 1) / 2;

    // Rotated right by h: sample 0 lands at h and the negative-time half
    // (N - h to N - 1) at 0 to h - 1; then cut to W points and windowed.
    std::rotate (impulse, impulse + (n - h), impulse + n);
    std::fill (impulse + w, impulse + n, 0.0f);
    window.apply (impulse, w);
}

} // namespace zu::spectral
