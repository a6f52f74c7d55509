#pragma once

#include "ZuOglHarness.h"
#include "ZuOglRecorder.h"

namespace zu::test
{

/**
    A root and its editor (on a test processor with a manual clock) whose GL
    calls go to a recorder bound to the constructing thread, with the root's
    context reported as current: frames, textures and text run without any
    OpenGL context or display.

    @code
    ZuOglRecordingRig rig;
    rig.add (child, { 10, 20, 30, 40 });
    rig.frame();
    EXPECT_EQ (rig.gl.count ("glRecti"), 1);
    @endcode

    Threads: the constructing thread, which is the message thread in the test
    mains; frames may also run on another thread that binds a recorder of its own.
*/
struct ZuOglRecordingRig
{
    explicit ZuOglRecordingRig (int width = 200, int height = 100, bool enableRendering = true);
    ~ZuOglRecordingRig();

    ZuOglComponent& root() noexcept { return editor->getGlRoot(); }

    /** Adds a visible child to the root at these bounds and gives it the editor. */
    void add (ZuOglChildComponent& child, juce::Rectangle<int> bounds);

    /** One frame (renderOpenGL) on this thread. */
    void frame() { root().renderOpenGL(); }

    ZuManualClock clock;
    std::unique_ptr<ZuTestProcessor> processor;
    std::unique_ptr<ZuOglTestEditor> editor;
    ZuOglRecorder gl;

private:
    ZuOglFunctions::ScopedBinding m_binding { gl };
};

} // namespace zu::test
