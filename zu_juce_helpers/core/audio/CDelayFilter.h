#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>

/**
    A single-channel delay line of up to 65,536 samples, run sample by sample
    or a block at a time.

    Its memory (maximum delay + 1 samples) is allocated once, zeroed, by the
    constructor, but the line runs round only as much of it as its delays need
    (getRingLength(): at least minimumRingLength samples, a power of two above
    the longest delay set since the last reset(), or all of it), so that a short
    delay keeps its few blocks of samples in the cache instead of stepping
    through a quarter of a megabyte. The line keeps the last getRingLength()
    samples: a delay raised past that on a running line gives silence for the
    input it did not keep, as the input before the first sample does.

    The processor base carries one as a base class and the products keep one
    per channel for their own latency.

    Threads: one thread at a time, no locks. Construction allocates and belongs
    off the audio thread; processSample(), processBlock(), push(), setDelay()
    and reset() allocate nothing and may run on the audio thread.
*/
template <typename SampleType>
class CDelayFilter
{
public:
    /** The longest delay, in samples. */
    static constexpr int maximumDelay = 65536;

    /** The shortest ring the line runs round: room for a block of 4096 beside a delay of 4096. */
    static constexpr int minimumRingLength = 8192;

    CDelayFilter();
    virtual ~CDelayFilter();

    /** Sets the delay, limited to 0 .. maximumDelay samples. A delay longer
        than the ring holds lengthens the ring, keeping what it holds. */
    void setDelay (int numSamples) noexcept;
    int getDelay() const noexcept { return m_delay; }
    int getMaximumDelay() const noexcept { return maximumDelay; }

    /** How many of the last samples the line keeps. */
    int getRingLength() const noexcept { return m_ringLength; }

    /** Stores input and returns the sample stored getDelay() samples ago
        (the input itself for a delay of 0).
    */
    SampleType processSample (SampleType input) noexcept
    {
        m_writeIndex = m_writeIndex + 1 < m_ringLength ? m_writeIndex + 1 : 0;
        m_buffer[m_writeIndex] = input;

        const int readIndex = m_writeIndex - m_delay;
        return m_buffer[readIndex < 0 ? readIndex + m_ringLength : readIndex];
    }

    /** processSample() on each sample in turn, in place. Where this block's
        writes cannot reach its reads (a delay of at least the block's length,
        and a block no longer than the rest of the ring) it moves the block in
        two copies instead of sample by sample.
    */
    void processBlock (SampleType* samples, int numSamples) noexcept
    {
        if (numSamples <= 0)
            return;

        if (numSamples > m_delay || numSamples > m_ringLength - m_delay)
        {
            for (int i = 0; i < numSamples; ++i)
                samples[i] = processSample (samples[i]);
            return;
        }

        const int writeStart = m_writeIndex + 1 < m_ringLength ? m_writeIndex + 1 : 0;
        const int readStart = writeStart >= m_delay ? writeStart - m_delay : writeStart - m_delay + m_ringLength;

        copyIntoRing (writeStart, samples, numSamples);
        copyFromRing (readStart, samples, numSamples);
        m_writeIndex = (writeStart + numSamples - 1) % m_ringLength;
    }

    /** Stores a block as processBlock() does, without reading the samples it
        delays: for a block whose output nobody needs. */
    void push (const SampleType* samples, int numSamples) noexcept
    {
        if (numSamples <= 0)
            return;

        // Of a block longer than the ring only the newest samples stay.
        const int skipped = juce::jmax (0, numSamples - m_ringLength);
        copyIntoRing ((m_writeIndex + 1 + skipped) % m_ringLength, samples + skipped, numSamples - skipped);
        m_writeIndex = (int) (((juce::int64) m_writeIndex + numSamples) % m_ringLength);
    }

    /** Silences the line; the ring goes back to what the delay needs. */
    void reset() noexcept;

private:
    static int ringLengthFor (int delay) noexcept;

    void copyIntoRing (int start, const SampleType* source, int numSamples) noexcept
    {
        const int first = juce::jmin (numSamples, m_ringLength - start);
        std::copy (source, source + first, m_buffer.get() + start);
        std::copy (source + first, source + numSamples, m_buffer.get());
    }

    void copyFromRing (int start, SampleType* destination, int numSamples) const noexcept
    {
        const int first = juce::jmin (numSamples, m_ringLength - start);
        std::copy (m_buffer.get() + start, m_buffer.get() + start + first, destination);
        std::copy (m_buffer.get(), m_buffer.get() + (numSamples - first), destination + first);
    }

    int m_delay = 0; // always 0 .. m_ringLength - 1: processSample reads inside the ring
    int m_ringLength = minimumRingLength; // the samples kept: buffer entries 0 .. m_ringLength - 1
    juce::HeapBlock<SampleType> m_buffer;
    int m_writeIndex = 0; // where the newest sample is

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
int CDelayFilter<SampleType>::ringLengthFor (int delay) noexcept
{
    int length = minimumRingLength;
    while (length <= delay && length <= maximumDelay)
        length *= 2;

    return juce::jmin (length, maximumDelay + 1);
}

template <typename SampleType>
void CDelayFilter<SampleType>::setDelay (int numSamples) noexcept
{
    m_delay = juce::jlimit (0, maximumDelay, numSamples);

    const int longer = ringLengthFor (m_delay);
    if (longer <= m_ringLength)
        return;

    // The samples older than the write index move to the end of the longer
    // ring, so that every kept sample stays as many places behind it; the
    // places between hold input the ring did not keep, silence.
    auto* ring = m_buffer.get();
    const int older = m_ringLength - (m_writeIndex + 1);
    std::copy_backward (ring + m_writeIndex + 1, ring + m_ringLength, ring + longer);
    std::fill (ring + m_writeIndex + 1, ring + longer - older, SampleType());
    m_ringLength = longer;
}

template <typename SampleType>
void CDelayFilter<SampleType>::reset() noexcept
{
    m_ringLength = ringLengthFor (m_delay);
    m_buffer.clear ((size_t) m_ringLength);
    m_writeIndex = 0;
}

extern template class CDelayFilter<float>;
