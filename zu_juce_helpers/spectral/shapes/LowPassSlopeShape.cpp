/*
 * Writes a low-pass gain curve into row 0. The gain is 1 below the fall start, falls exponentially
 * up to the cutoff bin, and is floorGain above it.
 */
#include "spectral/shapes/LowPassSlopeShape.h"

#include <cmath>

namespace zu::spectral
{

void LowPassSlopeShape::computeResponse (ComplexStore::Ptr store)
{
    auto* bins = store != nullptr ? store->getChannelData (0) : nullptr;
    if (bins == nullptr)
        return;

    const int last = juce::jmin (getFftSize() / 2, store->getNumBins() - 1);
    const int cutoffBin = frequencyToBin (getCutoffFrequency());
    const float cutoff = (float) cutoffBin;
    const float fallStart = (1.0f - getSlopeSpan()) * cutoff;

    // The fall reaches 0.0005 (-66 dB) after 1 / c bins; a cutoff at bin 0
    // leaves no room for a fall.
    const float fallLength = cutoff - fallStart;
    // Example: cutoff bin 100 with slopeSpan 0.2 puts the fall start at 80 and gives c = 5 / 20 =
    // 0.25. With slopeSpan 0 the cutoff bin itself has u = 0 and keeps gain 1.
    const float c = (getSlopeSpan() <= 0.0f || fallLength <= 0.0f) ? 1.0f : (1.0f / getSlopeSpan()) / fallLength;
    const float logBottom = std::log (0.0005f);

    for (int k = 0; k <= last; ++k)
    {
        double gain = getFloorGain();

        if (k <= cutoffBin)
        {
            if (fallStart > (float) k)
            {
                gain = 1.0;
            }
            else
            {
                const float u = ((float) k - fallStart) * c;
                // The exponent reduces to u x log 0.0005, so v = 0.0005^u. In the example that is
                // 1 at bin 80 and 0.0005 at bin 84, and by bin 100 it is clamped up to floorGain.
                const float v = std::exp ((1.0f - u) * (0.0f - logBottom) + logBottom);
                gain = juce::jmin (1.0, juce::jmax ((double) getFloorGain(), (double) v));
            }
        }

        bins[k] = { gain, 0.0 };
    }
}

} // namespace zu::spectral
