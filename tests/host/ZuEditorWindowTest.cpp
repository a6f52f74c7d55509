#include "ZuEditorWindow.h"
#include "ZuPluginHost.h"

#include <gtest/gtest.h>

using namespace zu::host;

namespace
{
// Right of where the other suites' windows stand (40, 40, up to 900 wide):
// a grab reads the screen, and another window in front would be read instead.
const juce::Point<int> firstPlace { 950, 40 }, secondPlace { 950, 240 };
const juce::File testBundle (ZU_TEST_PLUGIN_BUNDLE);
const juce::File screenshots (ZU_SCREENSHOT_DIR);

// The Audio Thru toggle of the test plug-in's editor: dark red off, green on.
bool isToggleOff (const juce::Image& picture)
{
    const auto c = picture.getPixelAt (30, 90);
    return c.getRed() > 0x40 && c.getGreen() < 0x40;
}

bool isToggleOn (const juce::Image& picture)
{
    const auto c = picture.getPixelAt (30, 90);
    return c.getGreen() > 0x90 && c.getRed() < 0x60;
}

class ZuEditorWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (EditorWindow::hasDisplay()) << "needs an X display: run under xvfb-run -a";
        ASSERT_TRUE (testBundle.exists()) << testBundle.getFullPathName();
    }

    std::unique_ptr<HostedPlugin> load()
    {
        juce::String error;
        auto plugin = host.load (testBundle, 48000.0, 256, error);
        EXPECT_NE (plugin, nullptr) << error;
        return plugin;
    }

    PluginHost host;
};
} // namespace

TEST_F (ZuEditorWindowTest, OpensGrabsAndClosesTheTestPluginsEditorTwentyTimes)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    for (int round = 0; round < 20; ++round)
    {
        EditorWindow window (*plugin->instance, "zu_host", firstPlace);
        ASSERT_TRUE (window.isOpen()) << window.getError();
        const auto picture = window.grabWhenDrawn (10000);
        ASSERT_TRUE (picture.isValid());
        EXPECT_EQ (picture.getBounds(), juce::Rectangle<int> (0, 0, 320, 160));
        EXPECT_TRUE (isToggleOff (picture)) << "round " << round << ": " << picture.getPixelAt (30, 90).toDisplayString (true);
        if (round == 0)
        {
            EXPECT_TRUE (EditorWindow::savePng (picture, screenshots.getChildFile ("zu_host_test_plugin_editor.png")));
        }
        window.close();
        EXPECT_FALSE (window.isOpen());
    }

    // The editor follows the parameter: the next open shows the toggle on.
    ASSERT_TRUE (PluginHost::setParameter (*plugin, "Audio Thru", 1.0f));
    EditorWindow window (*plugin->instance, "zu_host", firstPlace);
    ASSERT_TRUE (window.isOpen());
    auto picture = window.grabWhenDrawn (10000);
    PluginHost::waitUntil ([&] { picture = window.grab(); return isToggleOn (picture); }, 10000);
    EXPECT_TRUE (isToggleOn (picture)) << picture.getPixelAt (30, 90).toDisplayString (true);
    EXPECT_TRUE (EditorWindow::savePng (picture, screenshots.getChildFile ("zu_host_test_plugin_editor_on.png")));
}

TEST_F (ZuEditorWindowTest, TwoInstancesEditorsOpenAtOnceCloseInEitherOrder)
{
    auto first = load();
    auto second = load();
    ASSERT_TRUE (first != nullptr && second != nullptr);

    for (bool firstClosesFirst : { true, false })
    {
        auto a = std::make_unique<EditorWindow> (*first->instance, "first", firstPlace);
        auto b = std::make_unique<EditorWindow> (*second->instance, "second", secondPlace);
        ASSERT_TRUE (a->isOpen() && b->isOpen());
        const auto pictureA = a->grabWhenDrawn (10000), pictureB = b->grabWhenDrawn (10000);
        EXPECT_TRUE (isToggleOff (pictureA));
        EXPECT_TRUE (isToggleOff (pictureB));
        EditorWindow::savePng (pictureA, screenshots.getChildFile ("zu_host_two_editors_first.png"));
        EditorWindow::savePng (pictureB, screenshots.getChildFile ("zu_host_two_editors_second.png"));

        if (firstClosesFirst)
            a.reset();
        else
            b.reset();
        // The other window still shows its editor. (Whether that editor still
        // takes input and ticks is up to JUCE's VST3 wrapper, which forgets a
        // run loop shared by two views when one of them closes.)
        auto& remaining = a != nullptr ? *a : *b;
        EXPECT_TRUE (EditorWindow::isViewable (*remaining.getEditor()));
        EXPECT_TRUE (isToggleOff (remaining.grab())) << "the other window still shows its editor";
    }
}

TEST_F (ZuEditorWindowTest, SavingAnInvalidPictureFailsWithAnError)
{
    EXPECT_FALSE (EditorWindow::savePng ({}, screenshots.getChildFile ("nothing.png")));
}
