#pragma once

#include <juce_core/juce_core.h>

/**
    A single-channel delay line of up to 65,536 samples, run sample by sample.

    Its memory (maximum delay + 1 samples) is allocated once, zeroed, by the
    constructor; processSample() and setDelay() allocate nothing and may run on
    the audio thread. The processor base carries one as a base class and the
    products keep one per channel for their own latency. One thread at a time.
*/
template <typename SampleType>
class CDelayFilter
{
public:
    /** The longest delay, in samples. */
    static constexpr int maximumDelay = 65536;

    CDelayFilter();
    virtual ~CDelayFilter();

    /** Sets the delay, limited to 0 .. maximumDelay samples. */
    void setDelay (int numSamples) noexcept;
    int getDelay() const noexcept { return m_delay; }
    int getMaximumDelay() const noexcept { return maximumDelay; }

    /** Stores input and returns the sample stored getDelay() samples ago
        (the input itself for a delay of 0).
    */
    SampleType processSample (SampleType input) noexcept
    {
        m_writeIndex = m_writeIndex < maximumDelay ? m_writeIndex + 1 : 0;
        m_buffer[m_writeIndex] = input;

        const int readIndex = m_writeIndex - m_delay;
        return m_buffer[readIndex < 0 ? readIndex + maximumDelay + 1 : readIndex];
    }

    /** Silences the line. */
    void reset() noexcept;

private:
    int m_delay = 0; // always 0 .. maximumDelay: processSample reads inside the buffer
    juce::HeapBlock<SampleType> m_buffer;
    int m_writeIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CDelayFilter)
};

template <typename SampleType>
CDelayFilter<SampleType>::CDelayFilter()
    : m_buffer ((size_t) maximumDelay + 1, true)
{
}

template <typename SampleType>
CDelayFilter<SampleType>::~CDelayFilter() = default;

template <typename SampleType>
void CDelayFilter<SampleType>::setDelay (int numSamples) noexcept
{
    m_delay = juce::jlimit (0, maximumDelay, numSamples);
}

template <typename SampleType>
void CDelayFilter<SampleType>::reset() noexcept
{
    m_buffer.clear ((size_t) maximumDelay + 1);
    m_writeIndex = 0;
}

extern template class CDelayFilter<float>;
