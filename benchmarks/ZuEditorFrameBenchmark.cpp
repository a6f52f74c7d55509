// A typical editor frame: Pivlo64's twelve level meters (as the product
// makes them), twenty buttons with
// texts and images, a few lines of text and the editor's background picture,
// on Mesa's llvmpipe under Xvfb to glFinish, beside the same frame into the
// recording GL table (the toolkit's own CPU share of the frame).
//
//     xvfb-run -a build/bench/benchmarks/zu_editor_frame_benchmark

#include "VornEditorMeter.h"
#include "meters/ZuMeterTestSupport.h"
#include "ZuOglHarness.h"
#include "ZuOglRecordingRig.h"
#include "opengl/ZuOglTestChildren.h"
#include "ZuXlib.h"

#include <gui/buttons/ZuJuceButton.h>
#include <gui/meters/ZuJuceDynamicDisplayLevelMeter.h>
#include <core/observers/ZuJuceObserverLevelMeter.h>

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>

using namespace zu::test;

namespace
{
// Xlib must be ready for JUCE's threads before JUCE starts (in main).
[[maybe_unused]] const bool xlibPrepared = (zu::test::prepareXlibForThreads(), true);

constexpr int editorWidth = 450, editorHeight = 200;
constexpr int numMeters = 12, numButtons = 20, numLines = 4;

juce::Image solid (juce::Colour colour, int w, int h)
{
    juce::Image image (juce::Image::ARGB, w, h, false);
    image.clear (image.getBounds(), colour);
    return image;
}

struct EditorScene
{
    EditorScene()
    {
        // Twelve channels at levels spread over the meters' range, with the
        // observers' own fall off (Pivlo64's editor), read once a frame.
        juce::AudioBuffer<float> block (numMeters, 256);
        for (int c = 0; c < numMeters; ++c)
            for (int i = 0; i < block.getNumSamples(); ++i)
                block.setSample (c, i, std::pow (10.0f, (-42.0f + 4.0f * (float) c) / 20.0f) * std::sin ((float) i * 0.1f));

        for (int i = 0; i < numMeters; ++i)
        {
            auto& observer = observers[(size_t) i];
            observer = new ZuJuceObserverLevelMeter();
            observer->setChannel (i);
            observer->setFallRateDbPerSecond (ZuJuceObserverLevelMeter::noFall);
            observer->process (block);
            meters[(size_t) i] = makeVornEditorMeter (observer.get());
        }

        for (int i = 0; i < numButtons; ++i)
        {
            auto& b = buttons[(size_t) i];
            b.setImage (solid (juce::Colours::darkgrey, 80, 20), 0);
            b.setImage (solid (juce::Colours::lightgrey, 80, 20), 1);
            b.setText ("Button " + juce::String (i + 1), 4);
            b.setStateTextColour (0xFFFFFFFF, 4);
            b.setPlacedImage (solid (juce::Colours::orange, 8, 8), 1, ZuJuceButton::placeRight);
            b.setDrawStateImage (1, i % 4 == 0);
            b.setValue ((float) (i % 2), false);
        }

        const char* texts[numLines] = { "Tovian Audio PIVLO", "Link: Brixel 1", "Audio Thru", "Version 1.0.0 64bit" };
        for (int i = 0; i < numLines; ++i)
            lines[(size_t) i].setText (texts[i]);

        background.setImage (solid (juce::Colour (0xFF202830), editorWidth, editorHeight));
    }

    template <typename Add>
    void addTo (ZuOglComponent& root, Add&& add)
    {
        root.setBackgroundTexture (&background);
        for (int i = 0; i < numMeters; ++i)
            add (*meters[(size_t) i], pivloBarBounds (numMeters, i, editorWidth));
        for (int i = 0; i < numButtons; ++i)
            add (buttons[(size_t) i], juce::Rectangle<int> (10 + (i % 5) * 86, 60 + (i / 5) * 24, 80, 20));
        for (int i = 0; i < numLines; ++i)
            add (lines[(size_t) i], juce::Rectangle<int> (10 + (i % 2) * 220, 10 + (i / 2) * 16, 200, 16));
    }

    std::array<ZuJuceObserverLevelMeter::Ptr, numMeters> observers;
    std::array<std::unique_ptr<ZuJuceDynamicDisplayLevelMeter>, numMeters> meters;
    std::array<ZuJuceButton, numButtons> buttons { ZuJuceButton ("b1"), ZuJuceButton ("b2"), ZuJuceButton ("b3"), ZuJuceButton ("b4"), ZuJuceButton ("b5"), ZuJuceButton ("b6"), ZuJuceButton ("b7"), ZuJuceButton ("b8"), ZuJuceButton ("b9"), ZuJuceButton ("b10"), ZuJuceButton ("b11"), ZuJuceButton ("b12"), ZuJuceButton ("b13"), ZuJuceButton ("b14"), ZuJuceButton ("b15"), ZuJuceButton ("b16"), ZuJuceButton ("b17"), ZuJuceButton ("b18"), ZuJuceButton ("b19"), ZuJuceButton ("b20") };
    std::array<TextChild, numLines> lines;
    ZuOglComponentTexture background;
};

void BM_EditorFrameOnLlvmpipe (benchmark::State& state)
{
    if (! ZuOglHarness::hasDisplay())
    {
        state.SkipWithError ("needs an X display: run under xvfb-run -a");
        return;
    }

    EditorScene scene;
    {
        ZuOglHarness harness (editorWidth, editorHeight);
        scene.addTo (harness.getRoot(), [&] (ZuOglChildComponent& c, juce::Rectangle<int> b) { harness.addChild (c, b); });
        harness.startRendering();
        harness.waitForFrames (3);

        auto& root = harness.getRoot();
        std::string renderer;
        harness.runOnRenderThread ([&] {
            auto& gl = ZuOglFunctions::current();
            if (const auto* name = gl.glGetString (juce::gl::GL_RENDERER))
                renderer = reinterpret_cast<const char*> (name);
            for (auto _ : state)
            {
                root.renderFrame();
                gl.glFinish();
            }
        });
        state.SetLabel (renderer);
        root.setBackgroundTexture (nullptr);
    }
}

void BM_EditorFrameIntoTheRecorder (benchmark::State& state)
{
    EditorScene scene;
    ZuOglRecordingRig rig (editorWidth, editorHeight);
    rig.gl.setStoring (false);
    scene.addTo (rig.root(), [&] (ZuOglChildComponent& c, juce::Rectangle<int> b) { rig.add (c, b); });
    rig.frame();

    const auto before = rig.gl.getNumCallsSeen();
    for (auto _ : state)
        rig.frame();

    state.counters["GL calls per frame"] = benchmark::Counter ((double) (rig.gl.getNumCallsSeen() - before) / (double) state.iterations());
    rig.root().setBackgroundTexture (nullptr);
}
} // namespace

BENCHMARK (BM_EditorFrameOnLlvmpipe)->UseRealTime()->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_EditorFrameIntoTheRecorder)->Unit (benchmark::kMicrosecond);
