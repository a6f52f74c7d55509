#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace zu::spectral
{

/** The sum of x^2 over count samples, accumulated in single precision in
    sample order; 0 for no samples.

    Threads: a pure function; any thread (the audio thread: it allocates nothing). */
float sumOfSquares (const float* samples, int count) noexcept;

/** The largest sum of squares over the block's channels; 0 for no channels.

    Threads: as sumOfSquares(). */
float loudestChannelPower (const juce::AudioBuffer<float>& block) noexcept;

} // namespace zu::spectral
