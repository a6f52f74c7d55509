#include "ZuOglRecordingRig.h"

#include "core/processor/ZuJuceDispatchHandler.h"

#include <gtest/gtest.h>

using namespace zu::test;

// Ticks on the message thread (refreshes, the cover, the menu, profiling on
// and off) while another thread draws frames with every overlay display on:
// for ThreadSanitizer (the tsan-gui preset), as well as a plain run.
TEST (ZuJuceEditorBaseThreadTest, TicksAndFramesMeetWithoutARace)
{
    ZuOglRecordingRig rig (900, 400);
    auto& processor = *rig.processor;
    auto& editor = *rig.editor;
    ZuJuceControl gain ("gain");
    gain.attachToParameter (5, &editor);
    rig.editor->addGlChild (gain);

    struct Keys final : ZuJuceDebugInput
    {
        bool isKeyDown (int keyCode) const override { return keyCode == key.load(); }
        juce::ModifierKeys getModifiers() const override { return {}; }
        juce::Point<int> getMousePosition (const juce::Component&) const override { return { 10, 10 }; }
        std::atomic<int> key { 0 };
    } keys;
    editor.setDebugInput (&keys);
    ZuJuceEditorBase::resetDebugDisplays();

    auto renderer = std::make_unique<ZuOglFrameThread> (rig);
    const int keyCycle[] = { juce::KeyPress::F1Key, 0, juce::KeyPress::F2Key, 0, juce::KeyPress::F4Key, 0, juce::KeyPress::F8Key, 0, juce::KeyPress::F9Key, 0 };

    for (int i = 0; i < 300; ++i)
    {
        processor.setParam (5, (float) (i % 10) / 10.0f);
        processor.setParam (9100, i % 7 == 0 ? 1.0f : 0.0f);
        processor.getProfiler().setEnabled (i % 40 < 20);
        processor.handleRequest (ZuJuceDispatchHandler::requestMagic, i % 3 == 0 ? 217 : 218, nullptr, 0.0f);
        keys.key = keyCycle[i % 10];
        editor.timerCallback();
        gain.setValue ((float) (i % 5) / 5.0f, true);
        if (i % 50 == 0)
            juce::Thread::sleep (1);
    }

    renderer.reset();
    EXPECT_GT (rig.root().getNumFramesDrawn(), 10u);
    ZuJuceEditorBase::resetDebugDisplays();
}
