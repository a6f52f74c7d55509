#include "core/observers/ZuJuceObserverRmsMeter.h"

#include <cmath>

namespace
{
float addSquares (const float* samples, int numSamples, float sum) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        sum += samples[i] * samples[i];

    return sum;
}

template <typename Combine>
float addSquares (const float* left, const float* right, int numSamples, float sum, Combine combine) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const auto value = combine (left[i], right[i]);
        sum += value * value;
    }

    return sum;
}
} // namespace

ZuJuceObserverRmsMeter::ZuJuceObserverRmsMeter (int channel, float gainOffsetDb)
{
    setChannel (channel);
    setGainOffsetDb (gainOffsetDb);
    setFallRateDbPerSecond (noFall);
}

ZuJuceObserverRmsMeter::~ZuJuceObserverRmsMeter() = default;

void ZuJuceObserverRmsMeter::reset()
{
    resetLevel();
    m_restartRequested.store (true, std::memory_order_relaxed);
}

void ZuJuceObserverRmsMeter::process (const juce::AudioBuffer<float>& buffer)
{
    if (m_restartRequested.exchange (false, std::memory_order_relaxed))
    {
        m_sumOfSquares = 0.0f;
        m_sampleCount = 0;
    }

    const auto selector = getChannel();
    const auto numChannels = buffer.getNumChannels();
    const auto numSamples = buffer.getNumSamples();
    const auto twoChannel = selector == channelMid || selector == channelSide;

    if (twoChannel ? numChannels < 2 : (selector < 0 || selector >= numChannels))
        return;

    // Mid and side sum (x0 +- x1)^2; the quarter is applied once per window.
    const auto scale = twoChannel ? 0.25f : 1.0f;

    for (int start = 0; start < numSamples;)
    {
        const auto count = juce::jmin (numSamples - start, windowLength - m_sampleCount);

        if (selector == channelMid)
            m_sumOfSquares = addSquares (buffer.getReadPointer (0, start), buffer.getReadPointer (1, start), count, m_sumOfSquares, [] (float l, float r) { return l + r; });
        else if (selector == channelSide)
            m_sumOfSquares = addSquares (buffer.getReadPointer (0, start), buffer.getReadPointer (1, start), count, m_sumOfSquares, [] (float l, float r) { return l - r; });
        else
            m_sumOfSquares = addSquares (buffer.getReadPointer (selector, start), count, m_sumOfSquares);

        m_sampleCount += count;
        start += count;

        if (m_sampleCount >= windowLength)
        {
            storeCurrentLinear (std::sqrt (m_sumOfSquares * scale / (float) m_sampleCount));
            m_sumOfSquares = 0.0f;
            m_sampleCount = 0;
        }
    }
}
