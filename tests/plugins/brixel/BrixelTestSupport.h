#pragma once

#include "BrixelAudioRoad.h"

#include <cmath>
#include <functional>

namespace brixel::test
{
/** A B of any channel count that the test writes sample by sample:
    signal (channel, stamp) on the stamped road, and plainSignal (channel,
    running index of the plain frames) on the live road (the same function
    unless the test sets it). Absent while present is false. */
class FakeBSource : public BrixelAudioRoad::BSource
{
public:
    int channels = 2;
    bool present = true;
    int peer = 1;
    std::function<float (int, juce::int64)> signal = [] (int, juce::int64) { return 0.0f; };
    std::function<float (int, juce::int64)> plainSignal;

    bool partial = false; ///< leaves out the channels whose pointer is null
    juce::int64 samplesPulled = 0; ///< plain frames handed out so far
    int lastChannelsFilled = 0; ///< channels the last pull wrote
    int nullsGivenToAWholeSource = 0; ///< null pointers passed while not partial: a fault
    juce::int64 lastPosition = -1; ///< where the last stamped pull read
    int pulls = 0; ///< blocks (pieces) that asked for B
    int stampedPulls = 0;

    Link beginB (int maxChannels) noexcept override
    {
        ++pulls;
        if (! present || channels > maxChannels)
            return { 0, peer, partial };
        return { channels, peer, partial };
    }

    void pullStampedB (float* const* dest, int numSamples, juce::int64 position) noexcept override
    {
        ++stampedPulls;
        lastPosition = position;
        fill (dest, numSamples, signal, position);
    }

    void pullPlainB (float* const* dest, int numSamples) noexcept override
    {
        fill (dest, numSamples, plainSignal ? plainSignal : signal, samplesPulled);
        samplesPulled += numSamples;
    }

private:
    void fill (float* const* dest, int numSamples, const std::function<float (int, juce::int64)>& source, juce::int64 first) noexcept
    {
        lastChannelsFilled = 0;
        for (int c = 0; c < channels; ++c)
        {
            if (dest[c] == nullptr)
            {
                nullsGivenToAWholeSource += partial ? 0 : 1;
                continue;
            }

            for (int i = 0; i < numSamples; ++i)
                dest[c][i] = source (c, first + i);
            ++lastChannelsFilled;
        }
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
