// The preset file browser as drawn on a real context (Mesa under Xvfb), in
// the gallery; the pictures are saved under <build>/screenshots.

#include "ZuControlTestSupport.h"
#include "ZuGalleryEditor.h"
#include "ZuGalleryFileBrowserPage.h"
#include "ZuPictureProbes.h"

#include <core/presets/ZuPresetFolders.h>

#include <gtest/gtest.h>

using namespace zu::test;

namespace
{
using Browser = ZuJucePresetFileBrowser;

constexpr int tolerance = 3;

::testing::AssertionResult near (juce::Colour actual, juce::Colour expected)
{
    if (isNear (actual, expected.getARGB(), tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.toDisplayString (false) << " is not " << expected.toDisplayString (false);
}

/** Whether any pixel of the area differs from the colour (text was drawn there). */
bool hasInk (const juce::Image& picture, juce::Rectangle<int> area, juce::Colour plain)
{
    return findPixel (picture, area, [plain] (juce::Colour c) { return ! isNear (c, plain.getARGB(), tolerance); }).has_value();
}

bool savePreset (ZuTestProcessor& processor, const juce::String& folder, const juce::String& name)
{
    ZuJucePreset preset (&processor, folder, name);
    preset.captureFromProcessor();
    return preset.writeFile();
}
} // namespace

TEST (ZuPresetFileBrowserScreenshotTest, TheBrowserWithItsMarksAndAnItemMenu)
{
    ASSERT_TRUE (ZuOglHarness::hasDisplay()) << "needs an X display: run under xvfb-run -a";
    ASSERT_TRUE (getUserPresetFolder (nullptr).deleteRecursively());

    ZuGalleryWindow window (640, 420);
    auto& processor = window.getProcessor();
    processor.setUsesPresetFiles (true);
    for (auto folder : { "Bass", "Drums", "Pads" })
        for (auto name : { "Init", "Deep", "Wide", "Warm" })
            ASSERT_TRUE (savePreset (processor, folder, juce::String (folder) + " " + name));
    ASSERT_TRUE (processor.loadPreset ("Bass", "Bass Init"));

    auto& page = window.getGallery().addPage (std::make_unique<ZuGalleryFileBrowserPage>());
    ASSERT_TRUE (window.getGallery().showPage (ZuGalleryFileBrowserPage::pageName));
    ASSERT_TRUE (window.startRendering());
    auto* browser = page.getBrowser();
    ASSERT_NE (browser, nullptr);
    ASSERT_TRUE (window.waitForFrames (2));

    const auto toEditor = [&] (juce::Point<int> local) { return window.getEditor().getLocalPoint (browser, local); };
    ASSERT_EQ (browser->getFolderNames(), juce::StringArray ({ "Bass", "Drums", "Pads" }));
    ASSERT_EQ (browser->getSelectedName(), "Bass");

    // The mouse over the third preset ("Bass Warm" sorts after "Bass Init").
    const auto hoveredRow = browser->getPresetRowRect (2);
    window.moveTo (toEditor (hoveredRow.getCentre()));
    ASSERT_EQ (browser->getHoverId(), 2);
    auto picture = window.settleAndCapture ("preset-file-browser");
    ASSERT_TRUE (picture.isValid());

    const auto pixel = [&] (juce::Point<int> local) {
        const auto p = toEditor (local);
        return picture.getPixelAt (p.x, p.y);
    };

    // The panel's own colour, right of the lists, above the status line.
    const auto panel = pixel ({ browser->getWidth() - 8, browser->getHeight() / 2 });
    const auto highlight = juce::Colour (browser->getHighlightColour());
    const auto marked = blendOver (highlight.darker (0.4f).getARGB(), panel);

    // The selected folder and the current preset ("Bass Init", row 1) in the
    // darkened highlight, the hovered row in the highlight.
    EXPECT_TRUE (near (pixel (browser->getFolderRowRect (0).getTopRight().translated (-20, 1)), marked)) << "selected folder";
    EXPECT_TRUE (near (pixel (browser->getFolderRowRect (1).getTopRight().translated (-20, 1)), panel)) << "another folder";
    EXPECT_TRUE (near (pixel (browser->getPresetRowRect (1).getTopRight().translated (-5, 1)), marked)) << "current preset";
    EXPECT_TRUE (near (pixel (browser->getPresetRowRect (0).getTopRight().translated (-5, 1)), panel)) << "another preset";
    EXPECT_TRUE (near (pixel (hoveredRow.getTopLeft().translated (1, 1)), blendOver (highlight.getARGB(), panel))) << "hovered preset";

    // Names, "+", "Save", "Close" and the name box text are drawn.
    EXPECT_TRUE (hasInk (picture, browser->getPlusRect().translated (toEditor ({}).x, toEditor ({}).y), panel));
    EXPECT_TRUE (hasInk (picture, browser->getSaveRect().translated (toEditor ({}).x, toEditor ({}).y), panel));
    EXPECT_TRUE (hasInk (picture, browser->getNameBox().getBounds().translated (toEditor ({}).x, toEditor ({}).y), panel)) << "the name box has a width";

    // The item menu of the hovered preset, with the mouse on "Rename".
    window.clickAt (toEditor ({ hoveredRow.getRight() - 3, hoveredRow.getCentreY() }));
    ASSERT_EQ (browser->getDialogMode(), Browser::itemMenu);
    const auto rename = browser->getDialogButtonRect (1);
    ASSERT_EQ (browser->getDialogButtonText (1), "Rename");
    window.moveTo (toEditor (rename.getCentre()));
    picture = window.settleAndCapture ("preset-file-browser-item-menu");
    ASSERT_TRUE (picture.isValid());

    EXPECT_TRUE (near (pixel (rename.getTopLeft().translated (1, 1)), blendOver (highlight.getARGB(), panel))) << "hovered dialog button";
    EXPECT_TRUE (near (pixel (browser->getDialogButtonRect (0).getTopLeft().translated (1, 1)), panel)) << "another button";
    EXPECT_TRUE (hasInk (picture, browser->getDialogButtonRect (5).translated (toEditor ({}).x, toEditor ({}).y), panel)) << "Cancel";
    EXPECT_FALSE (hasInk (picture, browser->getFolderRowRect (0).translated (toEditor ({}).x, toEditor ({}).y), panel)) << "no list under a dialog";
    EXPECT_FALSE (browser->getNameBox().isVisible());

    // Rename: the text box over the panel holds the preset's name, the buttons under it.
    window.clickAt (toEditor (rename.getCentre()));
    ASSERT_EQ (browser->getDialogMode(), Browser::renameItem);
    auto& textBox = browser->getDialogTextBox();
    ASSERT_TRUE (textBox.isVisible());
    EXPECT_EQ (textBox.getText(), "Bass Warm");
    picture = window.settleAndCapture ("preset-file-browser-rename");
    ASSERT_TRUE (picture.isValid());
    const auto box = window.getEditor().getLocalArea (textBox.getParentComponent(), textBox.getBounds());
    EXPECT_TRUE (hasInk (picture, box, panel)) << "the name in the text box";
    EXPECT_GE (browser->getDialogButtonRect (0).getY(), box.getBottom() - toEditor ({}).y) << "Ok under the text box";

    page.getTrigger().closePopup();
}
