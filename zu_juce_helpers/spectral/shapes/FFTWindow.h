#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace zu::spectral
{

/** A table of window coefficients, applied to a block before a forward FFT
    and to an impulse response when a filter is realised.

    Types: 0 rectangular, 1 Hamming, 2 Hann, 3 Blackman, 4 Blackman-Harris;
    any other type leaves every coefficient 0. The windows are symmetric over
    count points (x = 2 pi i / (count - 1)); a one-point window takes the
    window's centre value, which is 1 (or close to it) for every type.

    Threads: built and configured by one thread; apply() on any thread once
    the table is built (it only reads it). Shared by counted reference.
*/
class FFTWindow : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<FFTWindow>;

    static constexpr int rectangular = 0;
    static constexpr int hamming = 1;
    static constexpr int hann = 2;
    static constexpr int blackman = 3;
    static constexpr int blackmanHarris = 4;

    /** Builds the table with fill(); a count below 1 gives an empty table. */
    FFTWindow (int count, int type);
    ~FFTWindow() override;

    /** Rebuilds the table for the current count and type (allocates). */
    void fill();

    /** Changes the shape; the table follows at once (allocates). */
    void setCountAndType (int count, int type);

    /** Multiplies sample i by coefficient i, for i below count and numSamples. */
    void apply (float* samples, int numSamples) const noexcept;

    /** apply() on every channel of the buffer; marks it as not clear. */
    void applyToBuffer (juce::AudioBuffer<float>& buffer) const noexcept;

    int getCount() const noexcept { return m_count; }
    int getType() const noexcept { return m_type; }
    const float* getTable() const noexcept { return m_table.get(); }

private:
    juce::HeapBlock<float> m_table;
    int m_count = 0;
    int m_type = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FFTWindow)
};

} // namespace zu::spectral
