#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** The owner side of a multi-level (mip-map) sample buffer: a number of level
    buffers, one further buffer, and their sizes.

    Only the ownership lives here: a derived buffer fills the levels as its
    cascade needs them, and destruction frees every level and the further
    buffer. Nothing in the framework derives from it yet.

    Threads: no lock; it belongs to one thread at a time, like any buffer its
    owner fills.
*/
class CCascadedMipMapBuffer
{
public:
    CCascadedMipMapBuffer() = default;

    /** Frees the levels and the further buffer. */
    virtual ~CCascadedMipMapBuffer();

    int getNumLevels() const noexcept { return m_numLevels; }

protected:
    int m_numLevels = 0;
    std::vector<juce::HeapBlock<float>> m_levels;
    juce::HeapBlock<float> m_further;
    int m_furtherSize = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CCascadedMipMapBuffer)
};
