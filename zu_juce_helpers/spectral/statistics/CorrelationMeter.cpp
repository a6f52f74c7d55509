/*
 * Accumulates cross and auto sums of two channels across blocks until a window of windowLength
 * samples is full. It then turns them into a correlation, updates the smoothed value and
 * histogram, and restarts the sums. Windows span block boundaries because the sums and count
 * persist between process() calls.
 */
#include "spectral/statistics/CorrelationMeter.h"

#include "core/layouts/ZuRoutingLayouts.h"

#include <cmath>

namespace zu::spectral
{

CorrelationMeter::CorrelationMeter (int windowLength)
{
    setWindowLength (windowLength);
}

void CorrelationMeter::setChannels (int layout, int channelA, int channelB) noexcept
{
    m_layout = layout;
    m_channelA = channelA;
    m_channelB = channelB;
}

void CorrelationMeter::setWindowLength (int windowLength) noexcept
{
    m_windowLength = juce::jmax (1, windowLength);
}

float CorrelationMeter::getHistogram (int bin) const noexcept
{
    return juce::isPositiveAndBelow (bin, histogramSize) ? m_histogram[(size_t) bin].load (std::memory_order_relaxed) : 0.0f;
}

void CorrelationMeter::resetSums() noexcept
{
    m_sumAB = m_sumAA = m_sumBB = 0.0f;
    m_count.store (0, std::memory_order_relaxed);
}

void CorrelationMeter::process (const juce::AudioBuffer<float>& block)
{
    const int numChannels = block.getNumChannels();
    int a = m_channelA;
    int b = m_channelB;
    // With two or fewer channels the numbers are used directly; wider blocks map the speakers
    // through the layout.
    if (numChannels > 2)
    {
        a = routingChannelPosition (m_layout, m_channelA);
        b = routingChannelPosition (m_layout, m_channelB);
    }

    // A block without both channels is ignored and leaves the partial window untouched.
    if (a < 0 || b < 0 || a >= numChannels || b >= numChannels)
        return;

    const auto* x = block.getReadPointer (a);
    const auto* y = block.getReadPointer (b);
    const int numSamples = block.getNumSamples();

    for (int start = 0; start < numSamples;)
    {
        int count = m_count.load (std::memory_order_relaxed);
        if (count >= m_windowLength)
        {
            // The window was shortened below what it had gathered.
            finishWindow();
            continue;
        }

        // Example: a window of 1000 with 900 gathered and a 512-sample block takes 100 samples and
        // closes the window, then the remaining 412 start the next one.
        const int piece = juce::jmin (numSamples - start, m_windowLength - count);
        for (int i = start; i < start + piece; ++i)
        {
            m_sumAB += y[i] * x[i];
            m_sumAA += x[i] * x[i];
            m_sumBB += y[i] * y[i];
        }
        start += piece;
        count += piece;
        m_count.store (count, std::memory_order_relaxed);

        if (count >= m_windowLength)
            finishWindow();
    }
}

void CorrelationMeter::finishWindow() noexcept
{
    const float count = (float) m_count.load (std::memory_order_relaxed);
    const float r = std::sqrt (m_sumBB * m_sumAA);
    // Near-silent windows, where the root of the product of sums per sample is at or below 1e-8,
    // read as 0.
    const float correlation = r / count > 1.0e-8f ? m_sumAB / r : 0.0f;

    for (auto& bin : m_histogram)
        bin.store (bin.load (std::memory_order_relaxed) * 0.99f, std::memory_order_relaxed);
    // Example: -1 maps to bin 0, 0 to 50 and 0.3 to 65; +1 gives 100 and is clamped to 99.
    const int bin = juce::jlimit (0, histogramSize - 1, (int) ((correlation + 1.0f) * 50.0f));
    m_histogram[(size_t) bin].store (1.0f, std::memory_order_relaxed);

    resetSums();
    m_smoothedCorrelation.store (0.95f * m_smoothedCorrelation.load (std::memory_order_relaxed) + 0.05f * correlation, std::memory_order_relaxed);
    // Stored last with release, so a reader that acquires this value also sees the histogram and
    // smoothed value written above.
    m_correlation.store (correlation, std::memory_order_release);
}

} // namespace zu::spectral
