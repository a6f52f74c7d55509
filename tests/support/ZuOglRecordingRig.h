#pragma once

#include "ZuOglHarness.h"
#include "ZuOglRecorder.h"

#include <atomic>
#include <thread>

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

    /** One frame on this thread, as drawn once due (renderFrame: no pacing;
        root().renderOpenGL() paces, and waits in real time unless the
        pacer is given a wait function). */
    void frame() { root().renderFrame(); }

    /** Frames on this thread, the clock moved on by stepMs before each and
        the recorded calls dropped after each (steady-frame measurements). */
    void frames (int count, double stepMs = 16.0);

    ZuManualClock clock;
    std::unique_ptr<ZuTestProcessor> processor;
    std::unique_ptr<ZuOglTestEditor> editor;
    ZuOglRecorder gl;

private:
    ZuOglFunctions::ScopedBinding m_binding { gl };
};

/**
    Frames of a rig on a thread of their own, as JUCE's render thread would
    draw them, with a recorder of that thread (storing nothing) and the
    rig's context reported current, until the object goes. For race tests:
    the test's thread plays the message thread meanwhile.

    Threads: construct and destroy on the rig's thread.
*/
class ZuOglFrameThread
{
public:
    explicit ZuOglFrameThread (ZuOglRecordingRig& rig);

    /** Waits (running the message loop) until a few frames were drawn, then stops the thread. */
    ~ZuOglFrameThread();

private:
    ZuOglRecordingRig& m_rig;
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
};

} // namespace zu::test
