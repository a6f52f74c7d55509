#pragma once

#include <cstdint>

namespace zu::test
{

/** Counts heap allocations while it exists, to prove that code which must not
    allocate (the audio thread) does not.

    The test binary that links this file has operator new / delete and the
    malloc family replaced (or, under a sanitizer, the sanitizer's allocator
    hooks installed), so every allocation is counted: new, malloc, calloc,
    realloc, aligned forms, and JUCE's HeapBlock, which uses malloc.

    @code
    prepare (processor);                   // may allocate
    zu::test::ZuAllocationCounter counter;
    processSomeBlocks (processor);
    EXPECT_EQ (counter.getAllocations(), 0);
    @endcode

    By default only the constructing thread's allocations count, so that JUCE's
    message thread and other tests' threads do not disturb the result; allThreads
    counts every thread of the process. Counters may nest.
*/
class ZuAllocationCounter
{
public:
    enum class Threads
    {
        currentThread,
        allThreads
    };

    explicit ZuAllocationCounter (Threads threadsToCount = Threads::currentThread) noexcept;

    /** Allocations (each new, malloc, calloc, realloc ... call) since construction. */
    std::int64_t getAllocations() const noexcept;

    /** Deallocations (delete, free of a non-null pointer) since construction. */
    std::int64_t getDeallocations() const noexcept;

private:
    Threads m_threads;
    std::int64_t m_allocationsAtStart;
    std::int64_t m_deallocationsAtStart;
};

} // namespace zu::test
