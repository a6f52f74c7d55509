#pragma once

#include "BrixelAudioRoad.h"

#include <cmath>
#include <functional>

namespace brixel::test
{
/** A B of any channel count that the test writes sample by sample:
    signal (channel, absolute sample index) -> value. Absent while present is false. */
class FakeBSource : public BrixelAudioRoad::BSource
{
public:
    int channels = 2;
    bool present = true;
    std::function<float (int, juce::int64)> signal = [] (int, juce::int64) { return 0.0f; };

    juce::int64 samplesPulled = 0; ///< B's own running sample index
    juce::int64 lastPosition = -1;
    int pulls = 0;

    int pullB (float* const* dest, int maxChannels, int numSamples, juce::int64 position) noexcept override
    {
        ++pulls;
        lastPosition = position;
        if (! present || channels > maxChannels)
            return 0;

        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < numSamples; ++i)
                dest[c][i] = signal (c, samplesPulled + i);

        samplesPulled += numSamples;
        return channels;
    }
};

inline float constantOf (float value, int, juce::int64) { return value; }

/** A sine of the given frequency at 48 kHz and full scale. */
inline float sine48k (double frequency, juce::int64 index)
{
    return (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * (double) index / 48000.0);
}

/** Fills every channel of a block with one value. */
inline void fill (juce::AudioBuffer<float>& buffer, float value)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), value, buffer.getNumSamples());
}
} // namespace brixel::test
