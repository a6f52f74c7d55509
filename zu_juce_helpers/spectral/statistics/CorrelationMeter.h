#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>

namespace zu::spectral
{

/** A continuous correlation meter of two channels over windows of
    windowLength samples: after each window the correlation, a smoothed
    correlation (5 % of each window's value) and a histogram of 100 bins over
    -1 to 1 in which each window sets its bin to 1 after all bins decayed by
    0.99.

    Blocks of up to two channels use channelA and channelB as channel
    numbers; wider blocks take them as speakers of the routing layout.

    Threads: process() on the audio thread (no allocation); the correlation,
    smoothed value, histogram and count on any thread (atomics). The setters
    on the audio thread or while it is stopped.
*/
class CorrelationMeter
{
public:
    static constexpr int histogramSize = 100;

    /** Windows of at least 1 sample. */
    explicit CorrelationMeter (int windowLength);

    void process (const juce::AudioBuffer<float>& block);

    /** Starts a new window. */
    void resetSums() noexcept;

    void setChannels (int layout, int channelA, int channelB) noexcept;
    void setWindowLength (int windowLength) noexcept;

    float getCorrelation() const noexcept { return m_correlation.load (std::memory_order_acquire); }
    float getSmoothedCorrelation() const noexcept { return m_smoothedCorrelation.load (std::memory_order_relaxed); }
    float getHistogram (int bin) const noexcept;
    int getCount() const noexcept { return m_count.load (std::memory_order_relaxed); }

private:
    void finishWindow() noexcept;

    int m_channelA = 0;
    int m_channelB = 1;
    int m_layout = 0;
    std::atomic<float> m_correlation { 0.0f };
    std::atomic<float> m_smoothedCorrelation { 0.0f };
    std::array<std::atomic<float>, histogramSize> m_histogram {};
    float m_sumAB = 0.0f;
    float m_sumAA = 0.0f;
    float m_sumBB = 0.0f;
    std::atomic<int> m_count { 0 };
    int m_windowLength = 1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorrelationMeter)
};

} // namespace zu::spectral
