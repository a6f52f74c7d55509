// Plans handed between threads (run under ThreadSanitizer as well): a slot is
// never shared, and 17 threads on 16 plans all finish with the right results.

#include "FftTestSupport.h"
#include "dsp/FixedRealFft.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using zu::test::randomSignal;
using zu::test::sameBits;

// Sixty-four threads compete for the 16 plans of size 2^11. Each thread must finish 300 rounds of
// taking a slot, writing the plan's work buffer, checking it and giving the slot back. A refused
// acquire is counted and retried without using up a round.
TEST (FftPlanPoolThreadTest, SixtyFourThreadsNeverShareASlot)
{
    constexpr int threads = 64;
    constexpr int rounds = 300;
    // One entry per slot holds the thread that claims it, or -1 while it is free. An exchange that
    // finds another thread's number shows two holders at once.
    std::atomic<int> owner[FftPlanPool::plansPerSize];
    for (auto& o : owner)
        o = -1;
    std::atomic<int> shared { 0 }, taken { 0 }, refused { 0 };

    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
    {
        pool.emplace_back ([&, t] {
            for (int round = 0; round < rounds;)
            {
                // Returns -1 while all 16 slots of this size are held.
                const int slot = FftPlanPool::acquire (11);
                if (slot < 0)
                {
                    ++refused;
                    std::this_thread::yield();
                    continue;
                }

                // Relaxed, so that only the pool orders one holder's use of
                // the plan before the next one's.
                if (owner[slot].exchange (t, std::memory_order_relaxed) != -1)
                    ++shared;

                // Plain writes into the plan: ThreadSanitizer reports them if
                // the hand-over does not order them.
                auto& work = FftPlanPool::doublePlan<11> (slot).workBuffer();
                // The thread writes its own number into the first 64 entries and reads them back.
                // Any entry that changed means another thread wrote the same plan in between.
                for (int i = 0; i < 64; ++i)
                    work[i] = t;
                for (int i = 0; i < 64; ++i)
                    if (work[i] != t)
                        ++shared;

                // The owner entry is cleared before the release, so the next thread to get this
                // slot finds -1.
                owner[slot].store (-1, std::memory_order_relaxed);
                FftPlanPool::release (11, slot);
                ++taken;
                ++round;
            }
        });
    }
    for (auto& thread : pool)
        thread.join();

    EXPECT_EQ (shared, 0);
    // Only successful rounds are counted: 64 × 300 = 19200.
    EXPECT_EQ (taken, threads * rounds);
    for (int slot = 0; slot < FftPlanPool::plansPerSize; ++slot)
        EXPECT_FALSE (FftPlanPool::isBusy (11, slot));
    // Recorded but not checked, because the number of refusals depends on scheduling.
    RecordProperty ("refused", refused.load());
}

// The expected spectra are computed once on this thread before any workers start. Each worker then
// repeats forward and inverse transforms and compares them bit for bit, so any state carried from
// one holder of a plan to the next shows up as a wrong result.
TEST (FftPlanPoolThreadTest, SeventeenThreadsTransformingOneSizeAllFinishRight)
{
    constexpr int n = 16384; // with oscillator stages
    constexpr int threads = 17;
    constexpr int rounds = 3;

    std::vector<std::vector<double>> signals, spectra;
    for (int t = 0; t < threads; ++t)
    {
        signals.push_back (randomSignal (n, (unsigned) t));
        spectra.emplace_back ((size_t) n);
        // The reference spectrum for thread t, computed before any contention.
        FixedRealFft::forward (n, spectra.back().data(), signals.back().data());
    }

    std::atomic<int> wrong { 0 }, finished { 0 };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
    {
        pool.emplace_back ([&, t] {
            std::vector<double> spectrum ((size_t) n), back ((size_t) n), again ((size_t) n);
            // The inverse of the reference spectrum is computed once, as the baseline for this
            // thread's round trips in later rounds.
            FixedRealFft::inverse (n, spectra[(size_t) t].data(), again.data());
            for (int round = 0; round < rounds; ++round)
            {
                FixedRealFft::forward (n, spectrum.data(), signals[(size_t) t].data());
                FixedRealFft::inverse (n, spectrum.data(), back.data());
                // Either half differing in any bit counts the round as wrong.
                if (! sameBits (spectrum, spectra[(size_t) t]) || ! sameBits (back, again))
                    ++wrong;
            }
            ++finished;
        });
    }
    for (auto& thread : pool)
        thread.join();

    EXPECT_EQ (finished, threads);
    EXPECT_EQ (wrong, 0);
}
