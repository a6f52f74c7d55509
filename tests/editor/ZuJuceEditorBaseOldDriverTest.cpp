#include "ZuOglHarness.h"
#include "ZuTestWait.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace zu::test;

// Its own program: Mesa reads the overrides when the process's first context
// is made, so this must be that context.
TEST (ZuJuceEditorBaseOldDriverTest, AnOldDriverWarnsOnceFromTheMessageThreadWhileTicksWaitForFrames)
{
    ASSERT_TRUE (ZuOglHarness::hasDisplay()) << "needs an X display: run under xvfb-run -a";
    setenv ("MESA_GL_VERSION_OVERRIDE", "1.4", 1);
    setenv ("MESA_EXTENSION_OVERRIDE", "-GL_ARB_texture_non_power_of_two", 1);

    struct Warnings
    {
        std::atomic<int> count { 0 };
        std::atomic<bool> onMessageThread { true };
    } warnings;
    ZuJuceEditorBase::resetOpenGLCheck();
    const auto previous = ZuJuceEditorBase::setOpenGLWarningHandler ([&warnings] (const juce::String& title, const juce::String& text) {
        warnings.onMessageThread = warnings.onMessageThread && juce::MessageManager::existsAndIsCurrentThread();
        EXPECT_EQ (title, "Open GL Warning");
        EXPECT_TRUE (text.startsWith ("The plugin has detected that your graphics driver does not support OpenGL2.0"));
        ++warnings.count;
    });

    {
        ZuOglHarness harness (200, 100);
        ASSERT_TRUE (harness.startRendering());

        // The message thread keeps taking the render lock, as ticks with
        // changes do, while the first frames run the driver check, until
        // the warning the check posted has come and more frames were drawn.
        auto& root = harness.getRoot();
        const auto framesBefore = root.getNumFramesDrawn();
        EXPECT_TRUE (pumpMessagesUntil ([&] {
            harness.getProcessor().setGuiRefreshNeeded (true);
            harness.getEditor().updateFromProcessor();
            return warnings.count.load() > 0 && root.getNumFramesDrawn() >= framesBefore + 10;
        })) << "the warning came and frames went on beside the ticks";
        EXPECT_TRUE (harness.waitForFrames (5)) << "frames went on";
    }
    ASSERT_TRUE (pumpPostedMessages()) << "what the last frames posted";

    EXPECT_TRUE (ZuJuceEditorBase::getGlVersionText().startsWith ("1.4")) << ZuJuceEditorBase::getGlVersionText();
    EXPECT_TRUE (ZuJuceEditorBase::getGlVendorText().isNotEmpty());
    EXPECT_EQ (warnings.count.load(), 1) << "once per process";
    EXPECT_TRUE (warnings.onMessageThread.load());

    // A second editor of the process: no second check, the same texts.
    {
        ZuOglHarness second (200, 100);
        ASSERT_TRUE (second.startRendering());
        EXPECT_TRUE (second.waitForFrames (3));
    }
    // Its frames are done: a warning they posted is delivered by now.
    ASSERT_TRUE (pumpPostedMessages());
    EXPECT_EQ (warnings.count.load(), 1);
    EXPECT_TRUE (ZuJuceEditorBase::getGlVersionText().startsWith ("1.4"));
    ZuJuceEditorBase::setOpenGLWarningHandler (previous);
}
