/*
 * Normalises each frame's cross product of two speakers by a reference power: either its own
 * loudest channel, or the reference its power source computed on its latest frame.
 */
#include "spectral/statistics/CrossPowerObserver.h"

#include "spectral/statistics/LevelStatistics.h"

namespace zu::spectral
{

float CrossPowerObserver::computeStatistic (const juce::AudioBuffer<float>& frame)
{
    // Taken before the speaker check, so an observer used as a source updates its reference even
    // when its own speakers are missing.
    m_referencePower = m_powerSource != nullptr ? m_powerSource->m_referencePower : loudestChannelPower (frame);

    const auto [a, b] = findChannels (frame.getNumChannels());
    if (a < 0 || b < 0)
        return 0.0f;

    const auto* x = frame.getReadPointer (a);
    const auto* y = frame.getReadPointer (b);
    float sxy = 0.0f;
    for (int i = 0; i < frame.getNumSamples(); ++i)
        sxy += x[i] * y[i];

    return m_referencePower > 1.0e-8f ? sxy / m_referencePower : 0.0f;
}

} // namespace zu::spectral
