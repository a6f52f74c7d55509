/*
 * Writes a rectangular band of gain 1 into row 0 of the store, from centre x 2^-halfWidth to
 * centre x 2^halfWidth, and 0 elsewhere.
 */
#include "spectral/shapes/BandPassShape.h"

#include <cmath>

namespace zu::spectral
{

void BandPassShape::computeResponse (ComplexStore::Ptr store)
{
    auto* bins = store != nullptr ? store->getChannelData (0) : nullptr;
    if (bins == nullptr)
        return;

    const float ln2 = std::log (2.0f);
    // Example: centre 1000 Hz with a half width of 1 octave gives 500 Hz to 2000 Hz.
    const float lower = std::exp (std::log (m_centreFrequency) - ln2 * m_halfWidthOctaves);
    const float upper = std::exp (ln2 * m_halfWidthOctaves + std::log (m_centreFrequency));
    const int lo = frequencyToBin (lower);
    const int hi = frequencyToBin (upper);

    // Bins past the Nyquist bin, or past the end of the row, are left unchanged.
    const int last = juce::jmin (getFftSize() / 2, store->getNumBins() - 1);
    for (int k = 0; k <= last; ++k)
        bins[k] = (k >= lo && k <= hi) ? ComplexType<double> { 1.0, 0.0 } : ComplexType<double> {};
}

} // namespace zu::spectral
