/*
 * Sums of squares per channel, used by the observers as a frame's reference power.
 */
#include "spectral/statistics/LevelStatistics.h"

namespace zu::spectral
{

float sumOfSquares (const float* samples, int count) noexcept
{
    float sum = 0.0f;
    // A null pointer, or a count of 0 or below, leaves the sum at 0.
    for (int i = 0; samples != nullptr && i < count; ++i)
        sum += samples[i] * samples[i];
    return sum;
}

float loudestChannelPower (const juce::AudioBuffer<float>& block) noexcept
{
    // Starting at 0 makes a block with no channels report 0.
    float loudest = 0.0f;
    for (int channel = 0; channel < block.getNumChannels(); ++channel)
        loudest = juce::jmax (loudest, sumOfSquares (block.getReadPointer (channel), block.getNumSamples()));
    return loudest;
}

} // namespace zu::spectral
