#include "ZuAllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <thread>
#include <vector>

namespace
{

// Keeps the optimiser from dropping an allocation whose result is unused.
void* volatile sink = nullptr;

} // namespace

TEST (ZuAllocationCounterTest, CountsEveryKindOfAllocation)
{
    struct Case
    {
        const char* name;
        void (*allocateAndFree)();
    };

    const Case cases[] = {
        { "new", [] { delete static_cast<int*> (sink = new int (1)); } },
        { "new[]", [] { delete[] static_cast<char*> (sink = new char[100]); } },
        { "nothrow new", [] { delete static_cast<int*> (sink = new (std::nothrow) int (1)); } },
        { "aligned new", [] {
             struct alignas (64) Wide
             {
                 char bytes[64];
             };
             delete static_cast<Wide*> (sink = new Wide());
         } },
        { "malloc", [] { std::free (sink = std::malloc (32)); } },
        { "calloc", [] { std::free (sink = std::calloc (4, 8)); } },
        { "aligned_alloc", [] { std::free (sink = std::aligned_alloc (64, 128)); } },
        { "vector growth", [] {
             std::vector<int> values;
             values.push_back (1);
             sink = values.data();
         } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        zu::test::ZuAllocationCounter counter;
        c.allocateAndFree();
        EXPECT_EQ (counter.getAllocations(), 1);
        EXPECT_EQ (counter.getDeallocations(), 1);
    }
}

TEST (ZuAllocationCounterTest, ReallocCountsAsAnAllocation)
{
    void* block = std::malloc (16);
    zu::test::ZuAllocationCounter counter;

    block = std::realloc (block, 4096);
    sink = block;
    EXPECT_EQ (counter.getAllocations(), 1);

    // A sanitizer's realloc always moves the block, freeing the old one too.
    std::free (block);
    EXPECT_GE (counter.getDeallocations(), 1);
}

TEST (ZuAllocationCounterTest, CodeThatDoesNotAllocateCountsZero)
{
    std::vector<float> samples (512);
    zu::test::ZuAllocationCounter counter;

    for (auto& s : samples)
        s *= 0.5f;

    delete static_cast<int*> (nullptr);
    std::free (nullptr);

    EXPECT_EQ (counter.getAllocations(), 0);
    EXPECT_EQ (counter.getDeallocations(), 0);
}

TEST (ZuAllocationCounterTest, CountsOnlyItsOwnThreadUnlessAskedForAll)
{
    constexpr int allocationsOnOtherThread = 100;
    zu::test::ZuAllocationCounter thisThread;
    zu::test::ZuAllocationCounter everyThread (zu::test::ZuAllocationCounter::Threads::allThreads);

    std::thread other ([] {
        for (int i = 0; i < allocationsOnOtherThread; ++i)
            delete static_cast<int*> (sink = new int (i));
    });
    other.join();

    // This thread only made the std::thread's own state.
    EXPECT_LT (thisThread.getAllocations(), allocationsOnOtherThread);
    EXPECT_GE (everyThread.getAllocations(), allocationsOnOtherThread);
}

TEST (ZuAllocationCounterTest, CountersNest)
{
    zu::test::ZuAllocationCounter outer;
    delete static_cast<int*> (sink = new int (1));

    zu::test::ZuAllocationCounter inner;
    delete static_cast<int*> (sink = new int (2));

    EXPECT_EQ (inner.getAllocations(), 1);
    EXPECT_EQ (outer.getAllocations(), 2);
}
