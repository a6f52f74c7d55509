// The menu in a window (Mesa under Xvfb): clicks through every page, each
// page's picture saved under <build>/screenshots; the feedback page with the
// driver's own strings.

#include "ZuFastFrames.h"
#include "ZuLoopbackHttpServer.h"
#include "ZuMenuRig.h"
#include "ZuMenuTestSupport.h"
#include "ZuScopedEnv.h"

#include <editor/menu/ZuMenuWebLinks.h>

#include <zu_platform/ZuLauncher.h>

#include <fstream>
#include <gtest/gtest.h>

using namespace zu::test;

namespace
{
// The fixture owns a windowed rig sized like the editor and records every launch. SetUp installs
// the capture before the rig exists, and TearDown destroys the rig before removing the capture, so
// the rig never runs without it.
class MenuScreenshotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (ZuOglHarness::hasDisplay()) << "needs an X display: run under xvfb-run -a";
        zu::platform::setLaunchCapture ([this] (const std::string& target) {
            launches.add (target);
            return true;
        });
        rig = std::make_unique<ZuMenuRig> (535, 267, true);
        // Two frames are drawn before each test, so GL has drawn at least once; the feedback test
        // relies on this.
        ASSERT_TRUE (waitForFrames (2));
    }

    void TearDown() override
    {
        rig.reset();
        zu::platform::setLaunchCapture ({});
    }

    bool waitForFrames (int count)
    {
        auto& root = rig->editor->getGlRoot();
        zu::test::askForFastFrames (root);
        // The target is counted from the frames already drawn. For example, with 10 drawn and
        // count 3, it waits for frame 13. The result is false if pumpUntil gives up first.
        const auto target = root.getNumFramesDrawn() + (juce::uint64) count;
        return ZuOglHarness::pumpUntil ([&] { return root.getNumFramesDrawn() >= target; });
    }

    /** Lets fades settle, then captures the page as <name>.png. */
    juce::Image settleAndCapture (const juce::String& name)
    {
        // EXPECT rather than ASSERT, so the capture is still taken and saved when the wait falls
        // short.
        EXPECT_TRUE (waitForFrames (3));
        return rig->capture ("menu-" + name);
    }

    /** How many pixels of a row's area are brighter than the panel (its ink). */
    static int inkIn (const juce::Image& picture, juce::Rectangle<int> area)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += picture.getPixelAt (x, y).getBrightness() > 0.55f ? 1 : 0;
        return count;
    }

    juce::StringArray launches;
    std::unique_ptr<ZuMenuRig> rig;
};

::testing::AssertionResult near (juce::Colour actual, juce::Colour expected)
{
    // Compares red, green and blue within 3 each and ignores alpha, because captures are compared
    // as opaque colours.
    if (std::abs (actual.getRed() - expected.getRed()) <= 3 && std::abs (actual.getGreen() - expected.getGreen()) <= 3 && std::abs (actual.getBlue() - expected.getBlue()) <= 3)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.toDisplayString (false) << " is not " << expected.toDisplayString (false);
}
} // namespace

TEST_F (MenuScreenshotTest, ClicksThroughEveryPage)
{
    ZuLoopbackHttpServer server ("VERSION_Brixel,1.4.0.0");
    const ScopedEnv service ("ZU_WEB_SERVICE_URL", server.getAddress().c_str());
    // The closed picture supplies the editor's own colour at (5, 5). The dimming and restore
    // checks are measured against it.
    const auto closed = settleAndCapture ("closed");

    rig->processor->setParam (rig->processor->getShowBaseMenuId(), 1.0f);
    ASSERT_TRUE (ZuOglHarness::pumpUntil ([&] { return rig->menu().isOpen(); })) << "the editor's tick opens it";
    const auto main = settleAndCapture ("main");
    ASSERT_TRUE (main.isValid());

    // Cover and panel over the editor's grey, the title in white, an orange link.
    const auto under = closed.getPixelAt (5, 5);
    // The cover's alpha 0x80 is roughly a half mix toward black.
    const auto dimmed = under.interpolatedWith (juce::Colours::black, 0.5f);
    EXPECT_TRUE (near (main.getPixelAt (5, 5), dimmed));
    // The panel's alpha 0xf0 mixes 240 / 255 of grey 0x40 over the dimmed colour.
    const auto panel = dimmed.interpolatedWith (juce::Colour (0xff404040), 240.0f / 255.0f);
    EXPECT_TRUE (near (main.getPixelAt (60, 260), panel));
    EXPECT_GT (inkIn (main, { 0, 15, 535, 19 }), 40) << "the title";
    EXPECT_GT (inkIn (main, { 117, 47, 300, 13 }), 20) << "the version line";
    auto* link = rig->findRow ("Credits and Options");
    // The link's resting fill is orange at alpha 100 over the panel, sampled one pixel inside the
    // row's corner.
    const auto linkFill = panel.interpolatedWith (juce::Colour (0xffff8040), 100.0f / 255.0f);
    EXPECT_TRUE (near (main.getPixelAt (link->getX() + 1, link->getY() + 1), linkFill));

    ASSERT_TRUE (rig->clickRow ("Credits and Options"));
    const auto credits = settleAndCapture ("credits-and-options");
    EXPECT_GT (inkIn (credits, rig->findRow ("Credits")->getBounds()), 10);

    ASSERT_TRUE (rig->clickRow ("Back"));
    ASSERT_TRUE (rig->clickRow ("Open manual"));
    const auto manualError = settleAndCapture ("manual-error");
    // Item 1 is the row under the title, where the error message begins.
    EXPECT_GT (inkIn (manualError, rig->menu().getItem (1).getBounds()), 20);

    ASSERT_TRUE (rig->clickRow ("Ok"));
    ASSERT_TRUE (rig->clickRow ("Check for updates"));
    EXPECT_TRUE (rig->rowTexts()[1].startsWith ("A newer version"));
    settleAndCapture ("newer-version");

    ASSERT_TRUE (rig->clickRow ("Back"));
    {
        // The closed port applies only during this click. Leaving the block restores the loopback
        // server's address.
        const ScopedEnv noService ("ZU_WEB_SERVICE_URL", "http://127.0.0.1:1/");
        ASSERT_TRUE (rig->clickRow ("Check for updates"));
    }
    EXPECT_TRUE (rig->rowTexts()[1].startsWith ("There was an error"));
    settleAndCapture ("update-error");

    ASSERT_TRUE (rig->clickRow ("Back"));
    ASSERT_TRUE (rig->clickRow ("Provide feedback"));
    // Feedback opens the one launch that the second test decodes.
    EXPECT_EQ (launches.size(), 1);

    ASSERT_TRUE (rig->clickRow (" Close "));
    // Close takes effect at the next editor tick, so the test pumps until the menu reports closed.
    ASSERT_TRUE (ZuOglHarness::pumpUntil ([&] { return ! rig->menu().isOpen(); })) << "closed by the next tick";
    const auto after = settleAndCapture ("closed-again");
    // With the menu closed, the cover is gone and the corner shows the editor's colour again.
    EXPECT_TRUE (near (after.getPixelAt (5, 5), under));
}

TEST_F (MenuScreenshotTest, FeedbackCarriesTheDriversStrings)
{
    // The GL strings are stored when a frame is drawn. SetUp's two frames have already filled
    // them.
    ASSERT_TRUE (ZuJuceEditorBase::getGlVersionText().isNotEmpty()) << "read by the first frame";

    rig->menu().setOpen (true);
    ASSERT_TRUE (rig->clickRow ("Provide feedback"));
    ASSERT_EQ (launches.size(), 1);

    const auto fields = decodedQuery (launches[0]);
    EXPECT_EQ (fieldNames (fields), juce::StringArray ({ "product", "version", "os", "format", "host", "cpu", "ram", "gpu", "ogl" }));
    ASSERT_EQ (fields.size(), 9u);
    EXPECT_EQ (fields[0].second, "Brixel_1");
    EXPECT_EQ (fields[1].second, "1.3.1.0");
    // The gpu field is the driver's vendor and renderer strings joined with one space. Under Xvfb
    // they name the software renderer.
    EXPECT_EQ (fields[7].second, ZuJuceEditorBase::getGlVendorText() + " " + ZuJuceEditorBase::getGlRendererText());
    EXPECT_TRUE (fields[7].second.containsIgnoreCase ("Mesa") || fields[7].second.containsIgnoreCase ("llvmpipe")) << fields[7].second;
    EXPECT_TRUE (fields[8].second.contains ("Mesa")) << fields[8].second;
    // Feedback leaves a page current, and it is the main page.
    EXPECT_EQ (rig->menu().getCurrentPage() != nullptr, true);
    EXPECT_TRUE (rig->rowTexts().contains ("Credits and Options")) << "back on the main page";
}
