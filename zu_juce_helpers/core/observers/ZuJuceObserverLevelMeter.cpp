#include "core/observers/ZuJuceObserverLevelMeter.h"

namespace
{
float largestMagnitude (const float* samples, int numSamples, float largest) noexcept
{
    const auto range = juce::FloatVectorOperations::findMinAndMax (samples, numSamples);
    return juce::jmax (largest, -range.getStart(), range.getEnd());
}

template <typename Combine>
float largestMagnitude (const float* left, const float* right, int numSamples, float largest, Combine combine) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const auto value = std::abs (combine (left[i], right[i]) * 0.5f);

        if (value > largest)
            largest = value;
    }

    return largest;
}
} // namespace

ZuJuceObserverLevelMeter::ZuJuceObserverLevelMeter()
    : ZuJuceObserverTimeDomainLevelSingleChannel (defaultFallRateDbPerSecond)
{
}

ZuJuceObserverLevelMeter::~ZuJuceObserverLevelMeter() = default;

void ZuJuceObserverLevelMeter::reset()
{
    resetLevel();
}

void ZuJuceObserverLevelMeter::setFallTime (float seconds) noexcept
{
    // 1e6 s: a fall too slow to see, so none; 0 s: no limit on the fall.
    if (seconds == 1.0e6f)
        setFallRateDbPerSecond (0.0f);
    else if (seconds == 0.0f)
        setFallRateDbPerSecond (noFall);
    else
        setFallRateDbPerSecond (20.0f / seconds);
}

void ZuJuceObserverLevelMeter::resetFallRate() noexcept
{
    setFallRateDbPerSecond (defaultFallRateDbPerSecond);
    setFallDirection (1.0f);
}

void ZuJuceObserverLevelMeter::process (const juce::AudioBuffer<float>& buffer)
{
    const auto selector = getChannel();
    const auto numChannels = buffer.getNumChannels();
    const auto numSamples = buffer.getNumSamples();

    if (selector == channelOff || numSamples <= 0)
        return;

    // Compared against the field itself, so the no-data mark left by a read
    // gives way to the first sample after it.
    const auto before = loadCurrentLinear();
    auto peak = before;

    if (selector == channelMid || selector == channelSide)
    {
        if (numChannels < 2)
            return;

        const auto* left = buffer.getReadPointer (0);
        const auto* right = buffer.getReadPointer (1);

        if (selector == channelMid)
            peak = largestMagnitude (left, right, numSamples, peak, [] (float l, float r) { return l + r; });
        else
            peak = largestMagnitude (left, right, numSamples, peak, [] (float l, float r) { return l - r; });
    }
    else if (selector == channelAll)
    {
        for (int channel = 0; channel < numChannels; ++channel)
            peak = largestMagnitude (buffer.getReadPointer (channel), numSamples, peak);
    }
    else if (selector >= 0 && selector < numChannels)
    {
        peak = largestMagnitude (buffer.getReadPointer (selector), numSamples, peak);
    }
    else
    {
        return;
    }

    if (peak > before)
        storeCurrentLinear (peak);
}
