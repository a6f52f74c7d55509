#include "ZuOglHarness.h"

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
        // changes do, while the first frames run the driver check.
        const auto end = juce::Time::getMillisecondCounter() + 1500;
        while (juce::Time::getMillisecondCounter() < end)
        {
            harness.getProcessor().setGuiRefreshNeeded (true);
            harness.getEditor().updateFromProcessor();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }
        EXPECT_TRUE (harness.waitForFrames (5)) << "frames went on";
    }
    ZuOglHarness::pumpUntil ([&] { return warnings.count.load() > 0; }, 2000);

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
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_EQ (warnings.count.load(), 1);
    EXPECT_TRUE (ZuJuceEditorBase::getGlVersionText().startsWith ("1.4"));
    ZuJuceEditorBase::setOpenGLWarningHandler (previous);
}
