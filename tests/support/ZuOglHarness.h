#pragma once

#include "ZuManualClock.h"
#include "ZuOglFrameCapture.h"
#include "ZuTestProcessor.h"

#include <editor/ZuJuceEditorBase.h>
#include <gui/opengl/ZuOglChildComponent.h>

#include <functional>
#include <memory>

namespace zu::test
{

/**
    The editor the harness shows: the editor base with a hook at the end of
    every frame (renderOverlay), where the harness reads the frame back and a
    test may run code of its own on the render thread.

    Test editors with more to show (the gallery) derive from it; they detach
    the context in their own destructor, before their members go.

    Threads: the hook runs on the render thread inside a frame; setFrameHook
    on the message thread (it takes the render lock).
*/
class ZuOglTestEditor : public ZuJuceEditorBase
{
public:
    explicit ZuOglTestEditor (ZuJuceProcessorBase& processor);
    ~ZuOglTestEditor() override;

    void renderOverlay() override;
    void setupProductResources() override {}

    /** Adds a visible child to the root at these bounds and gives it this editor. */
    void addVisibleChild (ZuOglChildComponent& child, juce::Rectangle<int> bounds);

    /** Runs at the end of every frame (render thread, context current). */
    void setFrameHook (std::function<void()> hook);

    /** Reads the back buffer at the end of the next frame into the image
        (ARGB, the root's size, row 0 at the top, opaque). */
    void requestCapture (juce::Image target);
    bool isCaptureDone() const noexcept { return m_capture.isDone(); }

private:
    std::function<void()> m_frameHook;
    ZuOglFrameCapture m_capture;
};

/**
    A window on the X display (Xvfb under ctest's gui label) holding a test
    processor on a manual clock and a ZuOglTestEditor, for screenshot tests.

    @code
    ZuOglHarness harness (200, 100);
    MyChild child;                  // a ZuOglChildComponent
    harness.addChild (child, { 0, 0, 10, 10 });
    harness.startRendering();
    auto picture = harness.capture ("red-corner");  // also saved under the build folder
    EXPECT_EQ (picture.getPixelAt (0, 0), juce::Colours::red);
    @endcode

    Frames are awaited by polling while the message loop runs; no fixed
    sleeps. The GUI test main prepares Xlib for threads and ignores X errors.

    Threads: the message thread (the test's main thread).
*/
class ZuOglHarness
{
public:
    /** Whether a display is there to open windows on. */
    static bool hasDisplay();

    /** The folder under the build tree where captures are saved. */
    static juce::File getScreenshotFolder();

    ZuOglHarness (int width = 320, int height = 200);

    /** Makes the editor the window shows, on the harness's processor. */
    using EditorFactory = std::function<std::unique_ptr<ZuOglTestEditor> (ZuTestProcessor&)>;

    /** A window on an editor of the factory's (a ZuOglTestEditor by another name). */
    ZuOglHarness (int width, int height, const EditorFactory& makeEditor);
    ~ZuOglHarness();

    ZuManualClock& getClock() noexcept { return m_clock; }
    ZuTestProcessor& getProcessor() noexcept { return *m_processor; }
    ZuOglTestEditor& getEditor() noexcept { return *m_editor; }
    ZuOglComponent& getRoot() noexcept { return m_editor->getGlRoot(); }

    /** Adds a child to the root at these bounds and gives it the editor. */
    void addChild (ZuOglChildComponent& child, juce::Rectangle<int> bounds);

    /** Enables rendering (what a product editor does last in its constructor)
        and waits for the first drawn frame. */
    bool startRendering();

    /** Runs the message loop until the condition holds; false at the timeout. */
    static bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 20000);

    /** Waits until the root has drawn this many more frames. */
    bool waitForFrames (int count, int timeoutMs = 20000);

    /** The next frame as drawn (read at the end of renderOpenGL), saved as
        <screenshot folder>/<name>.png; an invalid image when no frame came. */
    juce::Image capture (const juce::String& name);

    /** Starts rendering when it has not, lets fades run their 100 ms (on the
        manual clock) and hover overlays their frames, then captures; an
        invalid image when frames stop coming. */
    juce::Image settleAndCapture (const juce::String& name);

    /** Runs the function on the render thread with the context current, and waits for it. */
    void runOnRenderThread (std::function<void()> function);

private:
    ZuManualClock m_clock;
    std::unique_ptr<ZuTestProcessor> m_processor;
    std::unique_ptr<ZuOglTestEditor> m_editor;
};

/** Saves an image as a PNG in the screenshot folder (for pictures a test checks). */
juce::File saveScreenshot (const juce::Image& image, const juce::String& name);

} // namespace zu::test
