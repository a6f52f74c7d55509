// What the editor's overlay adds to a frame, into the recording GL table (the
// CPU share only): an empty editor's frame, then the same frame with the
// profiling display, then with every debug display on as well (stream panel,
// histogram, inspector with its texts, grid tree, debug line ring).
//
//     build/bench/benchmarks/zu_editor_overlay_benchmark

#include "ZuOglRecordingRig.h"

#include <core/system/ZuRegistry.h>

#include <benchmark/benchmark.h>

using namespace zu::test;

namespace
{
struct Input final : ZuJuceDebugInput
{
    bool isKeyDown (int keyCode) const override { return keyCode == key; }
    juce::ModifierKeys getModifiers() const override { return {}; }
    juce::Point<int> getMousePosition (const juce::Component&) const override { return { 100, 60 }; }
    int key = 0;
};

enum Overlay
{
    none,
    profiling,
    everything
};

void runFrames (benchmark::State& state, Overlay overlay)
{
    ZuJuceEditorBase::resetDebugDisplays();
    const juce::uint8 on[] = { (juce::uint8) (overlay == everything ? 1 : 0), 0, 0, 0 };
    writeRegistryValue ("Tovian Audio", "ShowDebugFeatures", on, 4, ZuRegistryType::int32);

    ZuOglRecordingRig rig (900, 400);
    Input input;
    rig.editor->setDebugInput (&input);
    rig.editor->setVisible (true);
    rig.gl.setStoring (false);
    rig.processor->getProfiler().setEnabled (overlay != none);
    rig.editor->timerCallback(); // copies the setting, prepares the plug-in file's lines
    rig.frame();

    if (overlay == everything)
    {
        for (int key : { juce::KeyPress::F1Key, juce::KeyPress::F2Key, juce::KeyPress::F4Key, juce::KeyPress::F8Key, juce::KeyPress::F9Key })
        {
            input.key = key;
            rig.frame();
            input.key = 0;
            rig.frame();
        }
    }

    const auto before = rig.gl.getNumCallsSeen();
    for (auto _ : state)
        rig.frame();
    state.counters["GL calls per frame"] = benchmark::Counter ((double) (rig.gl.getNumCallsSeen() - before) / (double) state.iterations());

    ZuJuceEditorBase::resetDebugDisplays();
    deleteRegistryValue ("Tovian Audio", "ShowDebugFeatures");
}

void BM_EditorFrameWithoutOverlay (benchmark::State& state) { runFrames (state, none); }
void BM_EditorFrameWithProfilingDisplay (benchmark::State& state) { runFrames (state, profiling); }
void BM_EditorFrameWithEveryDebugDisplay (benchmark::State& state) { runFrames (state, everything); }
} // namespace

BENCHMARK (BM_EditorFrameWithoutOverlay)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_EditorFrameWithProfilingDisplay)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_EditorFrameWithEveryDebugDisplay)->Unit (benchmark::kMicrosecond);
