#pragma once

#include "BrixelAudioRoad.h"

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace brixel::test
{
/** A B of any channel count, pulled as from the hub: the peer's stream is
    signal (channel, place), and each pull reads on from the reader's place.
    A stamped pull first asks stampedPlace (position) where the stamps put the
    reader (none: where it is); the plain pull of the same length right after
    it gets the place from before. Absent while present is false. */
class FakeBSource : public BrixelAudioRoad::BSource
{
public:
    int channels = 2;
    bool present = true;
    int peer = 1;
    std::function<float (int, juce::int64)> signal = [] (int, juce::int64) { return 0.0f; };
    std::function<std::optional<juce::int64> (juce::int64)> stampedPlace = [] (juce::int64) { return std::nullopt; };

    bool partial = false; ///< leaves out the channels whose pointer is null
    juce::int64 place = 0; ///< where the next pull reads
    int lastChannelsFilled = 0; ///< channels the last pull wrote
    int nullsGivenToAWholeSource = 0; ///< null pointers passed while not partial: a fault
    juce::int64 lastPosition = -1; ///< where the last stamped pull read
    std::vector<juce::int64> stampedPositions; ///< every stamped pull's position
    int pulls = 0; ///< blocks (pieces) that asked for B
    int stampedPulls = 0;

    FakeBSource() { stampedPositions.reserve (1 << 14); } // the audio thread allocates nothing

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
        stampedPositions.push_back (position);
        m_before = place;
        m_afterStamped = numSamples;
        if (const auto moved = stampedPlace (position))
            place = *moved;
        fill (dest, numSamples, place);
        place += numSamples;
    }

    void pullPlainB (float* const* dest, int numSamples) noexcept override
    {
        if (m_afterStamped == numSamples)
        {
            m_afterStamped = 0;
            fill (dest, numSamples, m_before);
            return;
        }
        m_afterStamped = 0;
        fill (dest, numSamples, place);
        place += numSamples;
    }

private:
    int m_afterStamped = 0; // the length of a stamped pull just made
    juce::int64 m_before = 0; // the place before it

    void fill (float* const* dest, int numSamples, juce::int64 first) noexcept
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
                dest[c][i] = signal (c, first + i);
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
