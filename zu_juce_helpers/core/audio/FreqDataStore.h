#pragma once

#include "dsp/ComplexType.h"

#include <juce_core/juce_core.h>

#include <limits>

/** One frame of per-channel frequency data: channels x bins values, where bins
    is half the transform size plus one; channel k's bins start at value k x bins.

    Spectral code fills a store and then publishes it by reference-counted
    pointer, so a reader can keep the frame it got while a newer one arrives.
    Instances: double (magnitudes), ComplexType<double> (complex bins) and int.

    Threads: a store is not locked. Its producer fills it on its own thread
    before publishing it and nobody writes it afterwards; once published any
    thread may read it (the reference count is atomic). Making or cloning a
    store allocates, so the audio thread only fills stores made beforehand.
*/
template <typename ValueType>
class FreqDataStore : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<FreqDataStore>;

    /** A zeroed store for a transform of this size. A size that gives no bins, or a
        negative channel count, makes an empty store (no values). */
    FreqDataStore (int numChannels, int transformSize)
    {
        const int half = transformSize / 2;
        allocate (numChannels, half >= 0 ? half + 1 : 0);
    }

    /** Takes the source's shape and values; the source reference is released on return.
        Reallocates only when the number of values changes.
        @returns false when there is no source */
    bool copyFrom (Ptr source)
    {
        if (source == nullptr)
            return false;

        if (source.get() == this)
            return true;

        if (source->getNumValues() != getNumValues())
            allocate (source->m_numChannels, source->m_numBins);

        m_numChannels = source->m_numChannels;
        m_numBins = source->m_numBins;

        if (const int n = getNumValues(); n > 0)
            std::copy (source->m_data.get(), source->m_data.get() + n, m_data.get());

        return true;
    }

    /** A new store of the same shape holding a copy of all values. */
    Ptr clone() const
    {
        Ptr copy (new FreqDataStore (m_numChannels, 2 * m_numBins - 2));
        if (const int n = getNumValues(); n > 0)
            std::copy (m_data.get(), m_data.get() + n, copy->m_data.get());
        return copy;
    }

    //==============================================================================
    int getNumChannels() const noexcept { return m_numChannels; }
    int getNumBins() const noexcept { return m_numBins; }

    /** numChannels x numBins. */
    int getNumValues() const noexcept { return m_numChannels * m_numBins; }

    /** All values, channel after channel; null for an empty store. */
    ValueType* getData() noexcept { return m_data.get(); }
    const ValueType* getData() const noexcept { return m_data.get(); }

    /** The bins of one channel; null when there is no such channel. */
    ValueType* getChannelData (int channel) noexcept
    {
        return isPositiveAndBelow (channel) ? m_data.get() + (size_t) channel * (size_t) m_numBins : nullptr;
    }

    const ValueType* getChannelData (int channel) const noexcept
    {
        return isPositiveAndBelow (channel) ? m_data.get() + (size_t) channel * (size_t) m_numBins : nullptr;
    }

private:
    bool isPositiveAndBelow (int channel) const noexcept
    {
        return m_data != nullptr && juce::isPositiveAndBelow (channel, m_numChannels);
    }

    void allocate (int numChannels, int numBins)
    {
        m_numChannels = juce::jmax (0, numChannels);
        m_numBins = juce::jmax (0, numBins);

        // A shape whose value count does not fit the count's type would be a broken store.
        if ((juce::int64) m_numChannels * m_numBins > std::numeric_limits<int>::max())
            m_numChannels = m_numBins = 0;

        m_data.free();
        if (getNumValues() > 0)
        {
            m_data.allocate ((size_t) getNumValues(), false);
            std::fill (m_data.get(), m_data.get() + getNumValues(), ValueType {});
        }
    }

    juce::HeapBlock<ValueType> m_data;
    int m_numBins = 0;
    int m_numChannels = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FreqDataStore)
};
