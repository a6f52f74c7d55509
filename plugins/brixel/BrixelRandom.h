#pragma once

#include <atomic>
#include <cstdint>

/** The blind test's coin: a small generator of our own (splitmix64), so that
    every instance draws its own unpredictable sequence instead of the process's
    shared rand() sequence, which repeats from one run to the next.

    Each instance is seeded from the system's entropy source, the clock and its
    own address; tests pass a seed to get a known sequence.

    Threads: any thread may draw, the audio thread included (one atomic
    fetch-add, no lock, no allocation).
*/
class BrixelRandom
{
public:
    /** Seeded unpredictably. */
    BrixelRandom();

    /** Seeded with a known value (tests). */
    explicit BrixelRandom (std::uint64_t seed) noexcept : m_state (seed) {}

    void setSeed (std::uint64_t seed) noexcept { m_state.store (seed, std::memory_order_relaxed); }

    std::uint64_t nextValue() noexcept;

    /** A fair coin: true or false with equal chance. */
    bool nextBool() noexcept { return (nextValue() >> 63) != 0; }

private:
    std::atomic<std::uint64_t> m_state;
};
