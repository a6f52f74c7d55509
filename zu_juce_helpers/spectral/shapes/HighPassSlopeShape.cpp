#include "spectral/shapes/HighPassSlopeShape.h"

#include <cmath>

namespace zu::spectral
{
namespace
{
// The logarithm of bins that may be 0: 1e-5 stands in for them.
float logOfBin (float bin) noexcept
{
    return std::log (bin > 0.0f ? bin : 1.0e-5f);
}
} // namespace

void HighPassSlopeShape::computeResponse (ComplexStore::Ptr store)
{
    auto* bins = store != nullptr ? store->getChannelData (0) : nullptr;
    if (bins == nullptr)
        return;

    const int nyquist = getFftSize() / 2;
    const int last = juce::jmin (nyquist, store->getNumBins() - 1);
    const int cutoffBin = frequencyToBin (getCutoffFrequency());
    const float cutoff = (float) cutoffBin;

    // Full gain is reached a fraction slopeSpan of the way, on a log scale,
    // from the cutoff bin to the Nyquist bin.
    const float top = std::exp (getSlopeSpan() * std::log ((float) nyquist) + (1.0f - getSlopeSpan()) * logOfBin (cutoff));
    const float level = std::log (juce::jmax (getFloorGain(), 0.04f));
    const float logTop = logOfBin (top);
    const float logCutoff = logOfBin (cutoff);
    const float slope = logCutoff != logTop ? level / (logCutoff - logTop) : 1.0f;

    const int start = juce::jmax (0, getSlopeSpan() != 0.0f ? cutoffBin - 5 : cutoffBin);

    for (int k = 0; k <= last; ++k)
    {
        double gain = 1.0;

        if (k < start)
            gain = getFloorGain();
        else if ((float) k <= top)
            gain = juce::jmin (1.0, juce::jmax ((double) getFloorGain(), (double) std::exp (slope * logOfBin ((float) k) - slope * logTop)));

        bins[k] = { gain, 0.0 };
    }
}

} // namespace zu::spectral
