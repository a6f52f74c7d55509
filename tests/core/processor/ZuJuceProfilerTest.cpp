#include "core/processor/ZuJuceProfiler.h"

#include "ZuAllocationCounter.h"
#include "ZuManualClock.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace
{

class ZuJuceProfilerTest : public ::testing::Test
{
protected:
    ZuJuceProfilerTest() { profiler.setEnabled (true); }

    ZuJuceProfilerItem& item (ZuJuceProfiler::ItemIndex index) { return profiler.getItem (index); }

    void measure (ZuJuceProfilerItem& item, double milliseconds)
    {
        item.start();
        clock.advanceMilliseconds (milliseconds);
        item.stop();
    }

    zu::test::ZuManualClock clock;
    ZuJuceProfiler profiler { clock };
};

} // namespace

TEST_F (ZuJuceProfilerTest, MakesTheFourItemsDisabledInOrder)
{
    ZuJuceProfiler fresh (clock);

    ASSERT_EQ (fresh.getNumItems(), 4);
    EXPECT_FALSE (fresh.isEnabled());

    const char* names[] = { "Processor_processBlock (vs sampleRate)", "Processor_timerCallback", "Editor_render", "Editor_updateGui" };

    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (names[i]);
        EXPECT_EQ (fresh.getItem (i).getName(), names[i]);
        EXPECT_FALSE (fresh.getItem (i).isEnabled());
        EXPECT_EQ (fresh.getItem (i).isIntervalTracked(), i == ZuJuceProfiler::editorRenderItem);
        EXPECT_EQ (fresh.getItem (i).getDescription(), juce::String (names[i]) + " 0.00 (0.00)");
    }

    fresh.setEnabled (true);
    auto& added = fresh.addItem ("Product_extra");
    EXPECT_EQ (fresh.getNumItems(), 5);
    EXPECT_EQ (&fresh.getItem (4), &added);
    EXPECT_FALSE (added.isEnabled()) << "a new item starts disabled";

    fresh.setEnabled (false);
    for (int i = 0; i < fresh.getNumItems(); ++i)
        EXPECT_FALSE (fresh.getItem (i).isEnabled());
}

TEST_F (ZuJuceProfilerTest, UnbudgetedItemShowsSmoothedAndPeakMilliseconds)
{
    auto& timer = item (ZuJuceProfiler::timerCallbackItem);
    measure (timer, 10.0);

    EXPECT_NEAR (timer.getLastElapsed(), 10.0, 1e-9);
    EXPECT_NEAR (timer.getAverageElapsed(), 0.1, 1e-6); // k = 0.99
    EXPECT_NEAR (timer.getPeakElapsed(), 10.0, 1e-9);
    EXPECT_EQ (timer.getDescription(), "Processor_timerCallback 0.10 (10.00)");

    measure (timer, 4.0);
    EXPECT_NEAR (timer.getAverageElapsed(), 0.99 * 0.1 + 0.01 * 4.0, 1e-6);
    EXPECT_NEAR (timer.getPeakElapsed(), 10.0, 1e-9) << "the peak keeps the longest";
}

TEST_F (ZuJuceProfilerTest, BudgetedItemShowsShareOfTheBlockLength)
{
    auto& block = item (ZuJuceProfiler::processBlockItem);
    const double budget = 512.0 / 48000.0 * 1000.0; // 10.667 ms

    block.start (budget);
    clock.advanceMilliseconds (5.3);
    block.stop();

    EXPECT_NEAR (block.getPeakRatio(), 0.496875, 1e-9);
    EXPECT_NEAR (block.getAverageRatio(), 0.00496875, 1e-8);
    EXPECT_EQ (block.getDescription(), "Processor_processBlock (vs sampleRate) 0.50% (49.69%)");

    // The budget belongs to one measurement: one without a budget leaves the ratios alone.
    measure (block, 20.0);
    EXPECT_NEAR (block.getPeakRatio(), 0.496875, 1e-9);
    EXPECT_NEAR (block.getPeakElapsed(), 20.0, 1e-9);
}

TEST_F (ZuJuceProfilerTest, BudgetThatIsNoNumberCountsAsNone)
{
    auto& block = item (ZuJuceProfiler::processBlockItem);

    // A block at sample rate 0: n / 0 and 0 / 0.
    for (double budget : { std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), 0.0, -1.0 })
    {
        SCOPED_TRACE (budget);
        block.start (budget);
        clock.advanceMilliseconds (1.0);
        block.stop();
        EXPECT_EQ (block.getAverageRatio(), 0.0);
        EXPECT_EQ (block.getPeakRatio(), 0.0);
    }

    EXPECT_EQ (block.getDescription(), "Processor_processBlock (vs sampleRate) 0.04 (1.00)");
}

TEST_F (ZuJuceProfilerTest, RenderItemShowsItsFrameRate)
{
    auto& render = item (ZuJuceProfiler::editorRenderItem);

    // Frames 16.667 ms apart, each drawn in 2 ms, long enough for the average
    // to forget the first interval (measured from the counter's origin).
    for (int frame = 0; frame < 1000; ++frame)
    {
        measure (render, 2.0);
        clock.advanceMilliseconds (1000.0 / 60.0 - 2.0);
    }

    EXPECT_NEAR (render.getAverageInterval(), 1000.0 / 60.0, 0.01);
    EXPECT_EQ (render.getDescription(), "Editor_render 2.00 (2.00), freq = 60.0Hz");
}

TEST_F (ZuJuceProfilerTest, NothingIsMeasuredWhileDisabledOrNotStarted)
{
    auto& gui = item (ZuJuceProfiler::editorUpdateGuiItem);

    gui.stop(); // nothing running
    EXPECT_EQ (gui.getLastElapsed(), 0.0);
    EXPECT_EQ (gui.getAverageInterval(), 0.0);

    profiler.setEnabled (false);
    measure (gui, 5.0);
    EXPECT_EQ (gui.getPeakElapsed(), 0.0);

    // Enabled between start and stop: the start was skipped, so nothing is counted.
    gui.start();
    profiler.setEnabled (true);
    clock.advanceMilliseconds (5.0);
    gui.stop();
    EXPECT_EQ (gui.getPeakElapsed(), 0.0);

    // Values survive being switched off.
    measure (gui, 3.0);
    profiler.setEnabled (false);
    EXPECT_NEAR (gui.getPeakElapsed(), 3.0, 1e-9);
    EXPECT_EQ (gui.getDescription(), "Editor_updateGui 0.03 (3.00)");
}

TEST_F (ZuJuceProfilerTest, ScopedMeasurementEndsWhenTheMeasuredCodeThrows)
{
    auto& timer = item (ZuJuceProfiler::timerCallbackItem);

    try
    {
        ZuJuceProfilerItem::ScopedMeasurement measurement (timer);
        clock.advanceMilliseconds (7.0);
        throw std::runtime_error ("product hook failed");
    }
    catch (const std::runtime_error&)
    {
    }

    EXPECT_NEAR (timer.getLastElapsed(), 7.0, 1e-9);

    {
        ZuJuceProfilerItem::ScopedMeasurement measurement (item (ZuJuceProfiler::processBlockItem), 10.0);
        clock.advanceMilliseconds (5.0);
    }

    EXPECT_NEAR (item (ZuJuceProfiler::processBlockItem).getPeakRatio(), 0.5, 1e-9);
}

TEST_F (ZuJuceProfilerTest, ResetForgetsMeasurements)
{
    auto& render = item (ZuJuceProfiler::editorRenderItem);
    render.start (4.0);
    clock.advanceMilliseconds (2.0);
    render.stop();

    render.reset();

    EXPECT_EQ (render.getAverageElapsed(), 0.0);
    EXPECT_EQ (render.getPeakElapsed(), 0.0);
    EXPECT_EQ (render.getAverageRatio(), 0.0);
    EXPECT_EQ (render.getPeakRatio(), 0.0);
    EXPECT_EQ (render.getAverageInterval(), 0.0);
    EXPECT_FALSE (render.isIntervalTracked());
    EXPECT_EQ (render.getDescription(), "Editor_render 0.00 (0.00)");
}

TEST_F (ZuJuceProfilerTest, MeasuringAllocatesNothing)
{
    auto& block = item (ZuJuceProfiler::processBlockItem);
    zu::test::ZuAllocationCounter counter;

    for (int i = 0; i < 100; ++i)
    {
        ZuJuceProfilerItem::ScopedMeasurement measurement (block, 10.0);
        clock.advanceMilliseconds (1.0);
    }

    EXPECT_EQ (counter.getAllocations(), 0);
}

TEST (ZuClockTest, DefaultClockIsJucesHighResolutionCounter)
{
    const auto& clock = ZuClock::getDefault();
    EXPECT_EQ (clock.getTicksPerSecond(), juce::Time::getHighResolutionTicksPerSecond());

    const double before = juce::Time::getMillisecondCounterHiRes();
    const double now = clock.getMilliseconds();
    const double after = juce::Time::getMillisecondCounterHiRes();

    // JUCE scales by 0.001 where the clock divides by the tick rate: within
    // one microsecond the two may differ in the last place.
    constexpr double tolerance = 1.0e-6;
    EXPECT_GE (now, before - tolerance);
    EXPECT_LE (now, after + tolerance);
}
