#include "core/observers/ZuJuceObserverRmsMeter.h"

#include <cmath>

namespace
{
// Sixteen partial sums side by side, which the compiler turns into vector
// additions that do not wait for one another. The additions come in another
// order than one running sum's, so the sum may differ from it in the last
// bits of float rounding (it is no less exact).
constexpr int numPartialSums = 16;

template <typename Value>
float sumOfSquares (int numSamples, Value value) noexcept
{
    float partial[numPartialSums] = {};
    int i = 0;

    for (; i + numPartialSums <= numSamples; i += numPartialSums)
        for (int k = 0; k < numPartialSums; ++k)
        {
            const float v = value (i + k);
            partial[k] += v * v;
        }

    for (; i < numSamples; ++i)
    {
        const float v = value (i);
        partial[0] += v * v;
    }

    // In pairs, halving the number of sums each time.
    for (int n = numPartialSums / 2; n > 0; n /= 2)
        for (int k = 0; k < n; ++k)
            partial[k] += partial[k + n];

    return partial[0];
}

float addSquares (const float* samples, int numSamples, float sum) noexcept
{
    return sum + sumOfSquares (numSamples, [samples] (int i) { return samples[i]; });
}

template <typename Combine>
float addSquares (const float* left, const float* right, int numSamples, float sum, Combine combine) noexcept
{
    return sum + sumOfSquares (numSamples, [=] (int i) { return combine (left[i], right[i]); });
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
    // Looked at before it is taken: the exchange is a locked instruction that
    // waits for every store before it, for a request that seldom comes.
    if (m_restartRequested.load (std::memory_order_relaxed) && m_restartRequested.exchange (false, std::memory_order_relaxed))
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
