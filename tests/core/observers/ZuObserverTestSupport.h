#pragma once

#include "core/observers/ZuJuceObserverLevelMeter.h"

#include <cmath>
#include <initializer_list>

namespace zu::test
{
/** An observer whose read clock the test moves by hand, so a fall can be
    checked without sleeping. */
template <typename Observer>
class WithManualClock : public Observer
{
public:
    template <typename... Args>
    explicit WithManualClock (Args... args)
        : Observer (args...)
    {
        this->restartReadClock();
    }

    void advanceMs (juce::int64 milliseconds) { m_nowMs += milliseconds; }

protected:
    juce::int64 getCurrentTimeMs() const override { return m_nowMs; }

private:
    juce::int64 m_nowMs = 1000000;
};

/** One row per channel. */
inline juce::AudioBuffer<float> makeBuffer (std::initializer_list<std::initializer_list<float>> channels)
{
    const auto numSamples = (int) channels.begin()->size();
    juce::AudioBuffer<float> buffer ((int) channels.size(), numSamples);

    int channel = 0;
    for (auto& samples : channels)
    {
        int i = 0;
        for (auto sample : samples)
            buffer.setSample (channel, i++, sample);
        ++channel;
    }

    return buffer;
}

/** Every sample of every channel set to one value. */
inline juce::AudioBuffer<float> makeConstant (int numChannels, int numSamples, float value)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    for (int channel = 0; channel < numChannels; ++channel)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), value, numSamples);
    return buffer;
}

/** The reference for a level: 20 log10 in double, as a meter user would work it out. */
inline float dbOf (double linear)
{
    return (float) (20.0 * std::log10 (linear));
}
} // namespace zu::test
