#include "ZuAllocationCounter.h"
#include "ZuThreadWait.h"

#include <core/observers/ZuDisplayDataPair.h>

#include <gtest/gtest.h>

#include <thread>

namespace
{
using Pair = ZuDisplayDataPair<double>;
using Store = FreqDataStore<double>;

struct PairRig
{
    PairRig()
    {
        for (int i = 0; i < 2; ++i)
        {
            pair.stores[i] = new Store (1, 8);
            pair.stores[i]->getChannelData (0)[0] = 100.0 + i;
        }
    }

    double readFirstValue()
    {
        readLatestDisplayData (pair, out);
        return out->getChannelData (0)[0];
    }

    Pair pair;
    Store::Ptr out;
};
} // namespace

TEST (ZuDisplayDataPairTest, NewDataSwapsTheWriterAndTheReaderGetsWhatWasWrittenLast)
{
    PairRig rig;
    // The writer filled store 0 and raised "new data".
    rig.pair.state = Pair::newDataBit;
    EXPECT_EQ (rig.readFirstValue(), 100.0);
    EXPECT_EQ (rig.pair.state.load(), Pair::writerBufferBit) << "the writer moves to store 1";

    // Nothing new: the same store again.
    EXPECT_EQ (rig.readFirstValue(), 100.0);

    rig.pair.state = Pair::writerBufferBit | Pair::newDataBit;
    EXPECT_EQ (rig.readFirstValue(), 101.0);
    EXPECT_EQ (rig.pair.state.load(), 0u);
}

TEST (ZuDisplayDataPairTest, TheReaderCopiesIntoItsOwnStoreWithoutAllocating)
{
    PairRig rig;
    rig.pair.state = Pair::newDataBit;
    rig.readFirstValue();
    auto* own = rig.out.get();
    ASSERT_NE (own, rig.pair.stores[0].get()) << "a copy, not the writer's store";

    rig.pair.state = Pair::writerBufferBit | Pair::newDataBit;
    zu::test::ZuAllocationCounter counter;
    readLatestDisplayData (rig.pair, rig.out);
    EXPECT_EQ (counter.getAllocations(), 0);
    EXPECT_EQ (rig.out.get(), own);
    EXPECT_EQ (rig.out->getChannelData (0)[0], 101.0);
}

TEST (ZuDisplayDataPairTest, TheReaderWaitsWhileTheWriterCopies)
{
    PairRig rig;
    rig.pair.state = Pair::newDataBit | Pair::writerBusyBit;

    std::atomic<bool> done { false };
    std::thread reader ([&] {
        readLatestDisplayData (rig.pair, rig.out);
        done = true;
    });
    // The reader spins while it waits: until it has spun a while, or is done.
    EXPECT_TRUE (zu::test::waitUntil ([&] { return done || zu::test::cpuMilliseconds (reader.native_handle()) > zu::test::spinningCpuMs; }));
    EXPECT_FALSE (done.load()) << "swapped under a busy writer";

    rig.pair.state.fetch_and (~Pair::writerBusyBit);
    reader.join();
    EXPECT_EQ (rig.pair.state.load(), Pair::writerBufferBit);
    EXPECT_EQ (rig.out->getChannelData (0)[0], 100.0);
}
