/*
 * Moves the crossfade position one step per sample toward the chosen side and mixes B into A's
 * buffers in place, with gains that are exact ratios at block ends.
 */
#include "BrixelCrossfade.h"

#include <algorithm>
#include <cmath>

void BrixelCrossfade::setSampleRate (double sampleRate) noexcept
{
    // A rate that is not positive, or is NaN, gives length 1; 44100 gives 44100 × 40 / 1000 =
    // 1764.
    const int rate = sampleRate > 0.0 && sampleRate < 1.0e9 ? (int) sampleRate : 0;
    const int length = std::max (1, rate * durationMs / 1000);

    if (length == m_length)
        return;

    // A fade under way keeps its proportion: 960 of 1920 becomes 960 × 1764 / 1920 = 882.
    m_position = (int) std::lround ((double) m_position * length / m_length);
    m_length = length;
}

void BrixelCrossfade::process (float* const* a, const float* const* b, int numChannels, int numSamples, bool towardsB) noexcept
{
    const int target = towardsB ? m_length : 0;
    const int fadeSamples = std::min (std::abs (target - m_position), std::max (0, numSamples));

    if (fadeSamples > 0)
    {
        const int end = m_position + (towardsB ? fadeSamples : -fadeSamples);
        const float length = (float) m_length;
        const float a0 = (float) (m_length - m_position) / length;
        const float a1 = (float) (m_length - end) / length;
        const float b0 = (float) m_position / length;
        const float b1 = (float) end / length;
        const float stepA = (a1 - a0) / (float) fadeSamples;
        const float stepB = (b1 - b0) / (float) fadeSamples;

        for (int c = 0; c < numChannels; ++c)
        {
            float* out = a[c];
            const float* in = b[c];
            // Sample i gets start + i × step, so the next block starts exactly at end: length
            // 1920, position 0 and 512 samples towards B give B gains 0 to 511/1920.
            for (int i = 0; i < fadeSamples; ++i)
                out[i] = out[i] * (a0 + (float) i * stepA) + in[i] * (b0 + (float) i * stepB);
        }

        m_position = end;
    }

    // The rest of the block: A stays where it is, B replaces it.
    if (m_position == m_length && fadeSamples < numSamples)
        for (int c = 0; c < numChannels; ++c)
            std::copy (b[c] + fadeSamples, b[c] + numSamples, a[c] + fadeSamples);
}
