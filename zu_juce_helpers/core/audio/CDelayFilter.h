#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>

/**
    A single-channel delay line of up to 65,536 samples, run sample by sample
    or a block at a time.

    Its memory (maximum delay + 1 samples) is allocated once, zeroed, by the
    constructor; processSample(), processBlock() and setDelay() allocate
    nothing and may run on the audio thread. The processor base carries one as a base class and the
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

    /** processSample() on each sample in turn, in place. Where this block's
        writes cannot reach its reads (a delay of at least the block's length,
        and a block no longer than the rest of the ring) it moves the block in
        two copies instead of sample by sample.
    */
    void processBlock (SampleType* samples, int numSamples) noexcept
    {
        constexpr int ringSize = maximumDelay + 1;

        if (numSamples <= 0)
            return;

        if (numSamples > m_delay || numSamples > ringSize - m_delay)
        {
            for (int i = 0; i < numSamples; ++i)
                samples[i] = processSample (samples[i]);
            return;
        }

        const int writeStart = m_writeIndex < maximumDelay ? m_writeIndex + 1 : 0;
        const int readStart = writeStart >= m_delay ? writeStart - m_delay : writeStart - m_delay + ringSize;

        copyIntoRing (writeStart, samples, numSamples);
        copyFromRing (readStart, samples, numSamples);
        m_writeIndex = (writeStart + numSamples - 1) % ringSize;
    }

    /** Silences the line. */
    void reset() noexcept;

private:
    void copyIntoRing (int start, const SampleType* source, int numSamples) noexcept
    {
        const int first = juce::jmin (numSamples, maximumDelay + 1 - start);
        std::copy (source, source + first, m_buffer.get() + start);
        std::copy (source + first, source + numSamples, m_buffer.get());
    }

    void copyFromRing (int start, SampleType* destination, int numSamples) const noexcept
    {
        const int first = juce::jmin (numSamples, maximumDelay + 1 - start);
        std::copy (m_buffer.get() + start, m_buffer.get() + start + first, destination);
        std::copy (m_buffer.get(), m_buffer.get() + (numSamples - first), destination + first);
    }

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
