#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace zu::spectral
{

/** The two work arrays a spectral object lends to the FFT adapters: split
    (the split-spectrum scratch) and signal, count (= N) doubles each.

    An object keeps its scratch behind an atomic pointer and takes it for one
    transform step with ScopedFftScratch, which exchanges the pointer with
    null: a second user that finds it taken skips its step instead of writing
    the same arrays.

    Threads: sized on one thread before use (allocates); the arrays belong to
    whoever holds the pointer.
*/
struct FftScratch
{
    /** Zeroed arrays for size n (none for n below 1). */
    explicit FftScratch (int n)
        : count (juce::jmax (0, n))
    {
        if (count > 0)
        {
            split.calloc ((size_t) count);
            signal.calloc ((size_t) count);
        }
    }

    int count = 0;
    juce::HeapBlock<double> split;
    juce::HeapBlock<double> signal;

    JUCE_DECLARE_NON_COPYABLE (FftScratch)
};

} // namespace zu::spectral
