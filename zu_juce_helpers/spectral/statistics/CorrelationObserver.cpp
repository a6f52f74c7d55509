/*
 * Computes the normalised cross product of two speakers' samples within one frame. The sums start
 * at zero for each frame, so nothing carries over between frames.
 */
#include "spectral/statistics/CorrelationObserver.h"

#include <cmath>

namespace zu::spectral
{

float CorrelationObserver::computeStatistic (const juce::AudioBuffer<float>& frame)
{
    const auto [a, b] = findChannels (frame.getNumChannels());
    if (a < 0 || b < 0)
        return 0.0f;

    const auto* x = frame.getReadPointer (a);
    const auto* y = frame.getReadPointer (b);
    const int n = frame.getNumSamples();
    float sxy = 0.0f, sxx = 0.0f, syy = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        sxy += x[i] * y[i];
        sxx += x[i] * x[i];
        syy += y[i] * y[i];
    }

    const float r = std::sqrt (sxx * syy);
    // The n > 0 test guards an empty frame; identical channels give 1 and one inverted channel
    // gives -1.
    return n > 0 && r / (float) n > 1.0e-8f ? sxy / r : 0.0f;
}

} // namespace zu::spectral
