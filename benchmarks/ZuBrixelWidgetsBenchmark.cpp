// Brixel64's own widgets into the recording GL table (the toolkit's CPU
// share of a frame, no display): the four scalable meters (labels and ticks
// as the editor sets them), one meter's layout, and a grid of GL cells with
// backgrounds, with and without its debug overlay.
//
//     build/bench/benchmarks/zu_brixel_widgets_benchmark

#include "ZuOglRecordingRig.h"
#include "meters/ZuMeterTestSupport.h"
#include "opengl/ZuOglTestChildren.h"

#include <gui/meters/ZuJuceScalableDynamicDisplayLevelMeter.h>
#include <gui/widgets/ZuJuceOglGridComponent.h>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

using namespace zu::test;
using Meter = ZuJuceScalableDynamicDisplayLevelMeter;

namespace
{
struct MeterScene
{
    MeterScene()
    {
        for (size_t i = 0; i < meters.size(); ++i)
        {
            meters[i] = std::make_unique<Meter> ("meter " + juce::String ((int) i));
            auto& meter = *meters[i];
            observers[i] = new LevelStubObserver (-18.0f + 5.0f * (float) i);
            meter.setObserver (observers[i].get());
            configureAsBrixelMeter (meter);
            meter.setLabelMarks ({ 0, -3, -6, -9, -12, -15, -18, -21, -24 });
            meter.setTickMarks ({ 0, -3, -6, -9, -12, -15, -18, -21, -24 });
            auto ticks = meter.getTickStyle();
            ticks.sides[Meter::TickStyle::innerLeft] = i == 3;
            ticks.sides[Meter::TickStyle::innerRight] = i == 0;
            meter.setTickStyle (ticks);
            auto labels = meter.getLabelStyle();
            labels.shown = i == 3;
            labels.distance = 30;
            meter.setLabelStyle (labels);
            rig.add (meter, { 40 + 30 * (int) i, 10, 10, 135 });
        }
        rig.gl.setStoring (false);
    }

    ZuOglRecordingRig rig { 200, 160 };
    std::array<LevelStubObserver::Ptr, 4> observers;
    std::array<std::unique_ptr<Meter>, 4> meters;
};

void BM_FourScalableMetersFrame (benchmark::State& state)
{
    MeterScene scene;
    for (auto _ : state)
        scene.rig.frame();
}

void BM_ScalableMeterLayout (benchmark::State& state)
{
    MeterScene scene;
    auto& meter = *scene.meters[0];
    for (auto _ : state)
    {
        meter.markGeometryDirty();
        meter.updateScale();
        benchmark::DoNotOptimize (meter.getPixelsPerDb());
    }
}

/** The editor's main grid: 4 x 3 cells of GL children, each with a GL background. */
void BM_GridFrame (benchmark::State& state)
{
    ZuOglRecordingRig rig (400, 300);
    ZuJuceOglGridComponent grid ("Main Grid");
    rig.add (grid, { 0, 0, 400, 300 });
    grid.setNumColumns (4);
    grid.setNumRows (3);
    grid.setGaps (4, 4);
    grid.setAutoLayout (true);

    std::vector<std::unique_ptr<FillChild>> children;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
        {
            children.push_back (std::make_unique<FillChild> (0xFF336699));
            grid.setComponent (column, row, children.back().get());
            children.push_back (std::make_unique<FillChild> (0xFF202020));
            grid.setCellBackground (column, row, children.back().get(), false, true);
        }
    grid.setDebugOutline (state.range (0) != 0);
    rig.gl.setStoring (false);

    for (auto _ : state)
        rig.frame();
}
} // namespace

BENCHMARK (BM_FourScalableMetersFrame)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ScalableMeterLayout)->Unit (benchmark::kNanosecond);
BENCHMARK (BM_GridFrame)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
