// One frame of the OpenGL toolkit: a root with plain filled children, a
// textured child and a line of text (and the editor's background texture),
// on Mesa's llvmpipe under Xvfb to glFinish, and the same frame into the
// recording GL table, which is what the toolkit itself costs.
//
//     xvfb-run -a build/bench/benchmarks/zu_ogl_frame_benchmark

#include "ZuOglHarness.h"
#include "ZuOglRecordingRig.h"
#include "ZuOglTestChildren.h"
#include "ZuXlib.h"

#include <benchmark/benchmark.h>

using namespace zu::test;

namespace
{
// Xlib must be ready for JUCE's threads before JUCE starts (in main).
[[maybe_unused]] const bool xlibPrepared = (zu::test::prepareXlibForThreads(), true);

// The scene: n plain children in a grid, a 64 x 64 picture and a text.
struct Scene
{
    explicit Scene (int numPlain)
    {
        for (int i = 0; i < numPlain; ++i)
            plain.push_back (std::make_unique<FillChild> (0xFF000000 | (juce::uint32) (i * 0x050301)));

        juce::Image image (juce::Image::ARGB, 64, 64, true);
        image.clear ({ 8, 8, 48, 48 }, juce::Colours::orange);
        picture.texture.setImage (image);
        text.setText ("Link: Pivlo 1 -12.5 dB");
        background.setImage (juce::Image (juce::Image::RGB, 450, 200, true));
    }

    template <typename Add>
    void addTo (ZuOglComponent& root, Add&& add)
    {
        root.setBackgroundTexture (&background);
        for (size_t i = 0; i < plain.size(); ++i)
            add (*plain[i], juce::Rectangle<int> ((int) (i % 20) * 22, (int) (i / 20) * 22, 20, 20));
        add (picture, { 300, 100, 64, 64 });
        add (text, { 10, 170, 300, 20 });
    }

    std::vector<std::unique_ptr<FillChild>> plain;
    TextureChild picture;
    TextChild text;
    ZuOglComponentTexture background;
};

void BM_FrameOnLlvmpipe (benchmark::State& state)
{
    if (! ZuOglHarness::hasDisplay())
    {
        state.SkipWithError ("needs an X display: run under xvfb-run -a");
        return;
    }

    Scene scene ((int) state.range (0));
    {
        ZuOglHarness harness (450, 200);
        scene.addTo (harness.getRoot(), [&] (ZuOglChildComponent& c, juce::Rectangle<int> b) { harness.addChild (c, b); });
        harness.startRendering();
        harness.waitForFrames (3);

        auto& root = harness.getRoot();
        harness.runOnRenderThread ([&] {
            auto& gl = ZuOglFunctions::current();
            for (auto _ : state)
            {
                root.renderFrame();
                gl.glFinish();
            }
        });
        root.setBackgroundTexture (nullptr);
    }
}

void BM_FrameIntoTheRecorder (benchmark::State& state)
{
    Scene scene ((int) state.range (0));
    ZuOglRecordingRig rig (450, 200);
    rig.gl.setStoring (false);
    scene.addTo (rig.root(), [&] (ZuOglChildComponent& c, juce::Rectangle<int> b) { rig.add (c, b); });
    rig.frame();

    for (auto _ : state)
        rig.frame();

    state.counters["GL calls per frame"] = benchmark::Counter ((double) rig.gl.getNumCallsSeen() / (double) (state.iterations() + 1));
    rig.root().setBackgroundTexture (nullptr);
}
} // namespace

BENCHMARK (BM_FrameOnLlvmpipe)->Arg (0)->Arg (20)->Arg (100)->UseRealTime()->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_FrameIntoTheRecorder)->Arg (0)->Arg (20)->Arg (100)->Unit (benchmark::kMicrosecond);
