// Push, pull and the connection record run on audio threads: once the stores
// are sized (connect, setChannelCount, setBlockSize), they must not allocate.
// This program replaces the global operator new to count allocations made on
// the calling thread (the hub library's allocations resolve to it too).

#include "VornHubTestAudio.h"
#include "VornHubTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
thread_local bool countOnThisThread = false;
std::atomic<long> allocationsCounted { 0 };

void* allocate (std::size_t size)
{
    if (countOnThisThread)
        ++allocationsCounted;

    if (void* p = std::malloc (size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}

/** Counts the allocations of this thread while it lives. */
struct AllocationCount
{
    AllocationCount()
    {
        allocationsCounted = 0;
        countOnThisThread = true;
    }
    ~AllocationCount() { countOnThisThread = false; }
    long get() const { return allocationsCounted.load(); }
};
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

using namespace zu::test;

TEST (VornHubAllocationTest, AudioThreadCallsDoNotAllocate)
{
    HubTestExports exports (installTestHub());
    ASSERT_TRUE (exports.isComplete());

    FakeVornInstance pivlo (vorncom::publisherMagic), brixel (vorncom::receiverMagic);
    pivlo.connect (12);
    brixel.connect (2);
    auto* hub = pivlo.getHub();
    ASSERT_NE (hub, nullptr);
    const auto p = pivlo.getUniqueId();
    const auto b = brixel.getUniqueId();
    hub->setChannelCount (p, 2);
    hub->setBlockSize (p, 512);
    hub->setBlockSize (b, 512); // the reader starts after its prepare: the floor, the clock's judgement
    ASSERT_TRUE (hub->link (b, p));

    auto block = stampedBlock (2, 512, 0);
    AudioBlock pulled (2, 512);

    {
        // The counter itself works on this thread.
        AllocationCount count;
        int* volatile probe = new int (1);
        delete probe;
        EXPECT_EQ (count.get(), 1);
    }

    AllocationCount count;
    for (int64_t stamp = 0; stamp < 512 * 20; stamp += 512)
    {
        hub->pushAudioTimestamped (p, block.read(), 512, stamp + 4096);
        hub->pushAudio (p, block.read(), 512);

        vorncom::VornConnectionInfo info;
        hub->getConnectionInfo (&info, p);
        hub->pullAudioTimestamped (b, pulled.write(), 512, p, stamp);
        hub->pullAudio (b, pulled.write(), 512, p);
        hub->transportStopped (p);
        hub->setConnectionGain (p, 0.6f);
        (void) pivlo.getTestState();
    }
    EXPECT_EQ (count.get(), 0);
}
