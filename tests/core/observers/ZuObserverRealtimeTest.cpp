// The audio-thread rules of the observers: no allocation in process(), and a
// feed and a read running at once on two threads (run under the tsan preset
// for the proof that the hand-over is race-free).

#include "ZuAllocationCounter.h"
#include "ZuObserverTestSupport.h"

#include <core/observers/ZuJuceObserverRmsMeter.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

using zu::test::dbOf;
using zu::test::makeConstant;

//==============================================================================
TEST (ZuObserverRealtimeTest, CounterSeesAnAllocation)
{
    zu::test::ZuAllocationCounter counter;
    // Through a volatile pointer: an optimiser may drop a new and delete whose
    // result nothing observes.
    std::vector<float>* volatile p = new std::vector<float> (512);
    delete p;
    EXPECT_EQ (counter.getAllocations(), 2);
}

TEST (ZuObserverRealtimeTest, ProcessAndReadNeverAllocate)
{
    // Built before counting: both kinds, every selector they know.
    const int selectors[] = { -1, 0, 1, 3, 11, 12, ZuJuceObserverLevelMeter::channelMid, ZuJuceObserverLevelMeter::channelSide, ZuJuceObserverLevelMeter::channelAll };
    std::vector<ZuJuceObserver::Ptr> observers;
    for (auto selector : selectors)
    {
        auto* peak = new ZuJuceObserverLevelMeter();
        peak->setChannel (selector);
        observers.push_back (peak);
        observers.push_back (new ZuJuceObserverRmsMeter (selector, 3.0f));
    }

    auto block = makeConstant (12, 512, 0.0f);
    for (int channel = 0; channel < block.getNumChannels(); ++channel)
        for (int i = 0; i < block.getNumSamples(); ++i)
            block.setSample (channel, i, std::sin ((float) (i * (channel + 1)) * 0.01f));
    const auto shortBlock = makeConstant (1, 100, 0.5f);

    long allocations = 0;
    {
        zu::test::ZuAllocationCounter counter;
        // 40 blocks of 512: several RMS windows complete, some mid-block.
        for (int n = 0; n < 40; ++n)
        {
            for (auto& observer : observers)
            {
                observer->process (n % 5 == 4 ? shortBlock : block);
                observer->readLevelDb();
                observer->getPeakLevelDb();
            }
        }
        for (auto& observer : observers)
            observer->reset();
        allocations = counter.getAllocations();
    }

    EXPECT_EQ (allocations, 0);
}

TEST (ZuObserverRealtimeTest, FeedAndReadOnTwoThreadsGiveOnlyMeasuredLevels)
{
    // The audio thread alternates blocks at 0.25 and 0.5; every read, fall
    // off, must show one of the two (or silence, before the first block).
    ZuJuceObserverLevelMeter::Ptr peak = new ZuJuceObserverLevelMeter();
    ZuJuceObserverRmsMeter::Ptr rms = new ZuJuceObserverRmsMeter (0);
    peak->setChannel (0);
    peak->setFallRateDbPerSecond (ZuJuceObserverLevelMeter::noFall);

    const auto quarter = makeConstant (1, 256, 0.25f);
    const auto half = makeConstant (1, 256, 0.5f);
    std::atomic<bool> done { false };

    std::thread audio ([&] {
        for (int n = 0; n < 20000; ++n)
        {
            peak->process (n % 2 == 0 ? quarter : half);
            rms->process (n % 32 < 16 ? quarter : half); // whole windows of one level
        }
        done = true;
    });

    const auto isMeasured = [] (float db) {
        return db == ZuJuceObserverLevelMeter::silenceDb
               || std::abs (db - dbOf (0.25)) < 1.0e-4f
               || std::abs (db - dbOf (0.5)) < 1.0e-4f;
    };

    int reads = 0;
    int strange = 0;
    while (! done || reads < 100)
    {
        strange += isMeasured (peak->readLevelDb()) ? 0 : 1;
        strange += isMeasured (rms->readLevelDb()) ? 0 : 1;
        ++reads;
    }
    audio.join();

    EXPECT_EQ (strange, 0);
}
