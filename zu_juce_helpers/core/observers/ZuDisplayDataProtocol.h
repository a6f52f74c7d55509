#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

/** The protocol on a pair's state word, for writers and for readers of
    several stores published under one word.

    Threads: beginDisplayWrite() and endDisplayWrite() on the one writing
    thread; takeLatestDisplayIndex() on a reader, serialised with other
    readers by the owner's lock. */
struct ZuDisplayDataProtocol
{
    static constexpr juce::uint32 writerBufferBit = 1u;
    static constexpr juce::uint32 newDataBit = 2u;
    static constexpr juce::uint32 writerBusyBit = 4u;

    /** Raises the busy bit; returns the index of the store to fill. */
    static int beginDisplayWrite (std::atomic<juce::uint32>& state) noexcept
    {
        // The reader only ever swaps while busy is clear, so the index read
        // here stays the writer's until endDisplayWrite().
        const auto before = state.fetch_or (writerBusyBit, std::memory_order_acquire);
        return (int) (before & writerBufferBit);
    }

    /** Busy cleared and new data flagged, on the same store index. */
    static void endDisplayWrite (std::atomic<juce::uint32>& state) noexcept
    {
        // Release: the copies into the store happen before the reader's swap.
        const auto current = state.load (std::memory_order_relaxed);
        state.exchange ((current & writerBufferBit) | newDataBit, std::memory_order_release);
    }

    /** When new data is flagged, swaps the writer onto the other store
        (waiting while it is busy). Returns the index of the store the writer
        filled last: the latest complete data. */
    static int takeLatestDisplayIndex (std::atomic<juce::uint32>& state) noexcept
    {
        auto current = state.load (std::memory_order_acquire);
        while ((current & newDataBit) != 0)
        {
            auto expected = current & ~writerBusyBit;
            const auto swapped = (current ^ writerBufferBit) & writerBufferBit;
            if (state.compare_exchange_weak (expected, swapped, std::memory_order_acq_rel, std::memory_order_acquire))
            {
                current = swapped;
                break;
            }
            current = expected;
        }

        return (int) ((~current) & writerBufferBit);
    }
};
