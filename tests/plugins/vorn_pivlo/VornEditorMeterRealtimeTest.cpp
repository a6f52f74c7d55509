// Pivlo64's meters on the render thread, through the recorder: steady
// frames of its twelve bars, as the product makes them, allocate nothing,
// and frames on another thread read observers that an audio thread feeds
// while the message thread changes the meters, without a data race (run
// under the tsan preset).

#include "VornEditorMeter.h"

#include <ZuAllocationCounter.h>
#include <ZuControlTestSupport.h>
#include <meters/ZuMeterTestSupport.h>

#include <gui/meters/ZuJuceDynamicDisplayCentreZero.h>
#include <core/observers/ZuJuceObserverLevelMeter.h>
#include <gui/meters/ZuJucePeakResetButton.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <thread>

using namespace zu::test;
using Meter = ZuJuceDynamicDisplayLevelMeter;

namespace
{
constexpr int numMeters = 12;

// Pivlo64's editor as far as its meters go: twelve peak observers on
// channels 0 to 11, twelve bars made by the product on them (which switches
// the observers' own fall off), laid out for twelve channels.
struct TwelveMeters
{
    explicit TwelveMeters (ZuOglRecordingRig& rig)
    {
        for (int i = 0; i < numMeters; ++i)
        {
            auto& observer = observers[(size_t) i];
            observer = new ZuJuceObserverLevelMeter();
            observer->setChannel (i);

            auto& meter = meters[(size_t) i];
            meter = makeVornEditorMeter (observer.get());
            rig.add (*meter, pivloBarBounds (numMeters, i));
        }
        // Markers and the reversed style on a few, so that every branch draws.
        meters[1]->setShowHoldB (true);
        meters[2]->setShowHoldA (true);
        meters[3]->setReversed (true);
        meters[3]->setShowHoldA (true);
    }

    std::array<ZuJuceObserverLevelMeter::Ptr, numMeters> observers;
    std::array<std::unique_ptr<Meter>, numMeters> meters;
};

// A block of twelve channels, channel c a sine at amplitude (c + 1) / 13.
juce::AudioBuffer<float> twelveChannelBlock (int numSamples, int blockIndex)
{
    juce::AudioBuffer<float> block (numMeters, numSamples);
    for (int c = 0; c < numMeters; ++c)
        for (int i = 0; i < numSamples; ++i)
            block.setSample (c, i, (float) (c + 1) / 13.0f * std::sin ((float) (blockIndex * numSamples + i) * 0.05f * (float) (c + 1)));
    return block;
}
} // namespace

TEST (VornEditorMeterRealtimeTest, SteadyFramesOfTwelveMetersAllocateNothing)
{
    ZuOglRecordingRig rig (450, 117);
    TwelveMeters panel (rig);

    std::array<juce::AudioBuffer<float>, 4> blocks;
    for (int b = 0; b < 4; ++b)
        blocks[(size_t) b] = twelveChannelBlock (512, b);

    rig.frames (3);

    long allocations = 0;
    {
        ZuAllocationCounter counter;
        for (int n = 0; n < 60; ++n)
        {
            for (auto& observer : panel.observers)
                observer->process (blocks[(size_t) (n % 4)]);
            rig.frames (1, 33.0); // holds fall after 2 s of frames
            if (n == 40)
                panel.meters[0]->resetPeakHolds();
        }
        allocations = counter.getAllocations();
    }
    EXPECT_EQ (allocations, 0);
    EXPECT_GT (panel.meters[11]->getHeldLevelDb(), -2.0f) << "channel 11 peaks near 12 / 13 (-0.7 dB)";
}

TEST (VornEditorMeterRealtimeTest, AudioFramesAndTheMessageThreadMeetWithoutARace)
{
    ZuOglRecordingRig rig (450, 117);
    TwelveMeters panel (rig);

    ZuJucePeakResetButton button ("peak reset");
    for (auto& meter : panel.meters)
        button.addMeter (meter.get());
    rig.add (button, { 300, 80, 40, 20 });

    ZuJuceDynamicDisplayCentreZero centreZero;
    centreZero.setObserver (panel.observers[0].get());
    rig.add (centreZero, { 20, 80, 100, 20 });

    // Spare observers to swap in while frames hold the others.
    std::array<ZuJuceObserverLevelMeter::Ptr, numMeters> spares;
    for (int i = 0; i < numMeters; ++i)
    {
        spares[(size_t) i] = new ZuJuceObserverLevelMeter();
        spares[(size_t) i]->setChannel (numMeters - 1 - i);
    }

    std::atomic<bool> stopAudio { false };
    std::thread audio ([&] {
        const auto block = twelveChannelBlock (256, 1);
        while (! stopAudio)
        {
            for (auto& observer : panel.observers)
                observer->process (block);
            for (auto& observer : spares)
                observer->process (block);
            std::this_thread::yield();
        }
    });

    auto renderer = std::make_unique<ZuOglFrameThread> (rig);
    for (int i = 0; i < 300; ++i)
    {
        auto& meter = *panel.meters[(size_t) (i % numMeters)];
        meter.setObserver (i % 3 == 0 ? spares[(size_t) (i % numMeters)].get() : panel.observers[(size_t) (i % numMeters)].get());
        meter.resetPeakHolds();
        meter.setMinDb (i % 2 == 0 ? -40.0f : -60.0f);
        meter.setStepDb (i % 5 == 0 ? 10.0f : 20.0f);
        meter.setReversed (i % 7 == 0);
        meter.setZoneColour (0, 0xFF000000 | (juce::uint32) (i * 4099));
        meter.setHoldBallistics (Meter::holdA, 40.0f / 3.0f, i % 4 == 0 ? -1.0f : 2.0f);
        if (i % 10 == 0)
            click (button);
        if (i % 25 == 0)
            centreZero.setObserver (spares[0].get());
        rig.clock.advanceMilliseconds (7.0);
        if (i % 50 == 0)
            juce::Thread::sleep (1);
    }

    renderer.reset(); // after a few more frames
    stopAudio = true;
    audio.join();
    EXPECT_GT (rig.root().getNumFramesDrawn(), 10u);
}
