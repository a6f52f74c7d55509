// The root's paced render loop through the recording GL table, on the manual
// clock: the pacer's waits move the clock on as a sleeping render thread would
// find it, and the "driver" returns at once from every swap, as software GL
// and an unmapped window do. Then the same loop on a thread of its own, with
// the pacer's real timed wait.

#include "../meters/ZuMeterTestSupport.h"
#include "ZuOglRecordingRig.h"
#include "ZuOglTestChildren.h"
#include "ZuTestWait.h"

#include <gui/meters/ZuJuceDynamicDisplayLevelMeter.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <thread>

using namespace zu::test;
using Meter = ZuJuceDynamicDisplayLevelMeter;

namespace
{
// What the render loop costs around our callback when the driver does not
// block: its own bookkeeping and a swap that returns at once.
constexpr double fastDriverMs = 0.25;

/** A rig whose pacer waits on the manual clock, run as JUCE's render thread
    runs it: the callback, then the driver's part of the loop. */
struct PacedRig
{
    PacedRig()
    {
        rig.root().getFramePacer().setWaitFunction ([this] (double ms) {
            waits.push_back (ms);
            rig.clock.advanceMilliseconds (ms);
        });
        rig.editor->setFrameHook ([this] { frameTimes.push_back (rig.clock.getMilliseconds()); });
    }

    double now() const { return rig.clock.getMilliseconds(); }

    /** The render loop for a span of the clock. */
    void runFor (double spanMs, double driverMs = fastDriverMs)
    {
        const auto end = now() + spanMs;
        while (now() < end)
        {
            rig.root().renderOpenGL();
            rig.clock.advanceMilliseconds (driverMs);
        }
    }

    int framesBetween (double fromMs, double toMs) const
    {
        return (int) std::count_if (frameTimes.begin(), frameTimes.end(), [&] (double t) { return t >= fromMs && t < toMs; });
    }

    ZuOglRecordingRig rig;
    std::vector<double> waits, frameTimes;
};

/** Where a hold of -6 dB stands, by the clock, sinceMs after it began:
    held 2 s, then falling at 40 dB in 3 s (the meter counts whole milliseconds). */
float heldLevel (double beganMs, double nowMs)
{
    const auto sinceMs = std::floor (nowMs) - std::floor (beganMs);
    return sinceMs < 2000.0 ? -6.0f : -6.0f - (float) (sinceMs - 2000.0) * 40.0f / 3000.0f;
}

struct RefreshCase
{
    double reportedHz;
    double expectedHz;
};

std::ostream& operator<< (std::ostream& out, const RefreshCase& c)
{
    return out << c.reportedHz << " Hz reported, " << c.expectedHz << " frames a second expected";
}
} // namespace

class ZuOglFramePacerRateTest : public ::testing::TestWithParam<RefreshCase>
{
};

TEST_P (ZuOglFramePacerRateTest, ADriverThatNeverBlocksGetsOneFramePerRefresh)
{
    const auto [reportedHz, expectedHz] = GetParam();
    PacedRig paced;
    paced.rig.gl.setStoring (false);
    paced.rig.root().getFramePacer().setRefreshRate (reportedHz);
    auto& renderItem = paced.rig.processor->getProfiler().getItem (ZuJuceProfiler::editorRenderItem);
    renderItem.setEnabled (true);

    const auto start = paced.now();
    paced.runFor (3000.0);

    // Unpaced, the loop would have drawn a frame at every callback: 12000.
    EXPECT_NEAR (paced.framesBetween (start + 1000.0, start + 2000.0), expectedHz, 1.0);
    EXPECT_NEAR (paced.framesBetween (start + 2000.0, start + 3000.0), expectedHz, 1.0);

    const auto periodMs = 1000.0 / expectedHz;
    for (size_t i = 1; i < paced.frameTimes.size(); ++i)
        ASSERT_GE (paced.frameTimes[i] - paced.frameTimes[i - 1], periodMs - 1.0e-3) << "frame " << i << ": two frames within one refresh";

    // The wait comes before the frame's measurement: the info overlay's GUI
    // graph shows what a frame costs, not the time between frames.
    EXPECT_EQ (renderItem.getLastElapsed(), 0.0);
}

INSTANTIATE_TEST_SUITE_P (RefreshRates,
                          ZuOglFramePacerRateTest,
                          ::testing::Values (RefreshCase { 0.0, 60.0 }, // not known
                                             RefreshCase { 60.0, 60.0 },
                                             RefreshCase { 75.0, 75.0 },
                                             RefreshCase { 144.0, 144.0 },
                                             RefreshCase { 5000.0, 60.0 }, // no display refreshes so fast
                                             RefreshCase { std::numeric_limits<double>::quiet_NaN(), 60.0 }));

TEST (ZuOglFramePacerTest, OffScreenNothingIsDrawnAndTheLoopWaitsWithoutSpinning)
{
    PacedRig paced;
    paced.runFor (100.0);
    const auto drawn = paced.rig.root().getNumFramesDrawn();
    ASSERT_GT (drawn, 0u);

    paced.rig.root().getFramePacer().setOnScreen (false);
    paced.rig.gl.clear();
    paced.waits.clear();
    paced.runFor (1000.0);

    EXPECT_EQ (paced.rig.root().getNumFramesDrawn(), drawn);
    EXPECT_EQ (paced.rig.gl.size(), 0u) << "not one GL call";
    // Nothing of the library on screen: a long wait per callback, not a spin.
    EXPECT_NEAR ((double) paced.rig.root().getNumFramesOffScreen(), 1000.0 / ZuOglFramePacer::offScreenWaitMs, 1.0);
    for (auto waitMs : paced.waits)
        EXPECT_DOUBLE_EQ (waitMs, ZuOglFramePacer::offScreenWaitMs);
}

TEST (ZuOglFramePacerTest, OffScreenBesideARootOnScreenTheWaitIsOneFramePeriod)
{
    // Both roots' callbacks take turns on one render thread: the hidden one's
    // wait must not cost its neighbour frames.
    PacedRig hidden;
    ZuOglRecordingRig shown;
    hidden.rig.root().getFramePacer().setOnScreen (false);
    ASSERT_TRUE (shown.root().getFramePacer().isOnScreen());

    hidden.runFor (200.0);
    ASSERT_FALSE (hidden.waits.empty());
    for (auto waitMs : hidden.waits)
        EXPECT_DOUBLE_EQ (waitMs, 1000.0 / 60.0);

    shown.root().getFramePacer().setOnScreen (false);
    hidden.waits.clear();
    hidden.runFor (200.0);
    ASSERT_FALSE (hidden.waits.empty());
    EXPECT_DOUBLE_EQ (hidden.waits.back(), ZuOglFramePacer::offScreenWaitMs) << "neither on screen";
}

TEST (ZuOglFramePacerTest, BackOnScreenTheFirstFrameIsDrawnAtOnceAndShowsThePresent)
{
    PacedRig paced;
    std::vector<std::string> log;
    LoggingChild child ("C", log);
    LevelStubObserver::Ptr observer (new LevelStubObserver (-6.0f));
    Meter meter;
    meter.setObserver (observer.get());
    meter.setMinDb (-40.0f);
    paced.rig.add (meter, { 0, 0, 10, 100 });
    paced.rig.add (child, { 20, 0, 10, 10 });

    paced.runFor (50.0);
    const auto heldAt = paced.frameTimes.front(); // the meter's hold began at the first frame
    const auto lastShown = paced.frameTimes.back();
    const auto framesShown = paced.frameTimes.size();
    observer->setLevel (-100.0f);

    paced.rig.root().getFramePacer().setOnScreen (false);
    paced.runFor (3000.0);
    ASSERT_EQ (paced.frameTimes.back(), lastShown);

    // The window comes back in the middle of an off-screen wait's period.
    paced.rig.clock.advanceMilliseconds (7.0);
    paced.rig.root().getFramePacer().setOnScreen (true);
    paced.waits.clear();
    paced.rig.root().renderOpenGL();

    ASSERT_EQ (paced.frameTimes.size(), framesShown + 1);
    EXPECT_TRUE (paced.waits.empty()) << "drawn at once, no wait";
    const auto shownAgain = paced.frameTimes.back();
    EXPECT_EQ (child.elapsed.back(), (juce::uint32) (shownAgain - lastShown)) << "the whole time since the last frame drawn";
    EXPECT_NEAR (meter.getHold (Meter::holdA).value, heldLevel (heldAt, shownAgain), 1.0e-3f) << "where the clock says";
}

class ZuOglFramePacerLoadTest : public ::testing::TestWithParam<double>
{
};

TEST_P (ZuOglFramePacerLoadTest, AMeterHoldsAndFallsByTheClockAtThePacedRate)
{
    // A frame's loop costs the driver's time: a quarter of a millisecond on
    // an idle machine, 40 ms on a busy one (every frame late).
    const auto driverMs = GetParam();
    PacedRig paced;
    LevelStubObserver::Ptr observer (new LevelStubObserver (-6.0f));
    Meter meter;
    meter.setObserver (observer.get());
    meter.setMinDb (-40.0f);
    paced.rig.add (meter, { 0, 0, 10, 100 });

    std::vector<std::pair<double, float>> holds; // frame time, hold drawn
    paced.rig.editor->setFrameHook ([&] { holds.emplace_back (paced.now(), meter.getHold (Meter::holdA).value); });
    paced.rig.root().renderOpenGL();
    const auto heldAt = paced.now();
    observer->setLevel (-100.0f);
    paced.runFor (4000.0, driverMs);

    ASSERT_GT (holds.size(), driverMs < 1.0 ? 200u : 80u);
    for (const auto& [t, held] : holds)
        ASSERT_NEAR (held, heldLevel (heldAt, t), 2.0e-3f) << t - heldAt << " ms after the hold began";
}

INSTANTIATE_TEST_SUITE_P (IdleAndBusy, ZuOglFramePacerLoadTest, ::testing::Values (fastDriverMs, 40.0));

TEST (ZuOglFramePacerTest, ALoopOnItsOwnThreadStopsOffScreenAndComesBackWithoutARace)
{
    // JUCE's render thread as the rig's frame thread, but through the paced
    // callback with its real timed wait; this thread is the message thread.
    ZuOglRecordingRig rig;
    auto& root = rig.root();
    auto& pacer = root.getFramePacer();
    std::atomic<bool> stop { false };
    std::thread renderThread ([&] {
        ZuOglRecorder gl (16);
        gl.setStoring (false);
        gl.setCurrentContext (&root.getContext());
        ZuOglFunctions::ScopedBinding binding (gl);
        while (! stop)
            root.renderOpenGL();
    });

    const auto offScreenCallbacks = [&] { return root.getNumFramesOffScreen(); };
    EXPECT_TRUE (waitUntil ([&] { return root.getNumFramesDrawn() >= 3; }));

    pacer.setOnScreen (false);
    const auto firstOff = offScreenCallbacks();
    EXPECT_TRUE (waitUntil ([&] { return offScreenCallbacks() >= firstOff + 2; }));
    const auto drawnOff = root.getNumFramesDrawn();
    EXPECT_TRUE (waitUntil ([&] { return offScreenCallbacks() >= firstOff + 6; }));
    EXPECT_EQ (root.getNumFramesDrawn(), drawnOff) << "nothing drawn off screen";

    pacer.setRefreshRate (144.0);
    pacer.setOnScreen (true);
    EXPECT_TRUE (waitUntil ([&] { return root.getNumFramesDrawn() >= drawnOff + 3; }));

    stop = true;
    pacer.wake();
    renderThread.join();
}
