/*
 * Tests the recursive mutex. A thread may lock it again while holding it, and only releasing the
 * outermost lock frees it. Across threads it still excludes: a plain counter changed under nested
 * locks ends exact.
 */
#include "AAX_CRecursiveMutex.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST (AAX_CRecursiveMutexTest, OnlyTheOutermostLockReleases)
{
    AAX_CRecursiveMutex mutex;
    {
        const AAX_CRecursiveMutex::ScopedLock outer (&mutex);
        {
            const AAX_CRecursiveMutex::ScopedLock inner (&mutex);
            EXPECT_TRUE (mutex.IsHeldByCurrentThread());
        }
        EXPECT_TRUE (mutex.IsHeldByCurrentThread());
    }
    // After both scoped locks end, the mutex is free and not held by this thread.
    EXPECT_FALSE (mutex.IsLocked());
    EXPECT_FALSE (mutex.IsHeldByCurrentThread());
}

// Under ThreadSanitizer too: a plain counter changed only under nested locks
// from several threads must end exact and unraced.
TEST (AAX_CRecursiveMutexTest, ExcludesOtherThreadsAcrossNestedLocks)
{
    AAX_CRecursiveMutex mutex;
    long counter = 0;

    constexpr int threads = 4;
    constexpr int rounds = 5000;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
    {
        workers.emplace_back ([&] {
            for (int i = 0; i < rounds; ++i)
            {
                const AAX_CRecursiveMutex::ScopedLock outer (&mutex);
                ++counter;
                // Locking again while the outer lock is held must not block; the inner lock is
                // released first at the end of each round.
                const AAX_CRecursiveMutex::ScopedLock inner (&mutex);
                ++counter;
            }
        });
    }
    for (auto& worker : workers)
        worker.join();

    // Each round adds two, so the total is 2 × 4 × 5000 = 40000.
    EXPECT_EQ (counter, 2L * threads * rounds);
    EXPECT_FALSE (mutex.IsLocked());
}
