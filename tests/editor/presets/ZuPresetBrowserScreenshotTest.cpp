// The program browser, opened from its trigger on the gallery's page, as drawn
// on a real context (Mesa under Xvfb), on both of its pages; the pictures
// are saved under <build>/screenshots.

#include "ZuGalleryEditor.h"
#include "ZuGalleryProgramBrowserPage.h"
#include "ZuPictureProbes.h"
#include "ZuPresetBrowserTestSupport.h"

#include <gtest/gtest.h>

using namespace zu::test;

namespace
{
::testing::AssertionResult near (juce::Colour actual, juce::Colour expected)
{
    if (isNear (actual, expected.getARGB(), 3))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.toDisplayString (false) << " is not " << expected.toDisplayString (false);
}

/** Pixels of light text ink in an area of the picture. */
int inkIn (const juce::Image& picture, juce::Rectangle<int> area)
{
    int ink = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            ink += picture.getPixelAt (x, y).getBrightness() > 0.6f ? 1 : 0;
    return ink;
}
} // namespace

TEST (ZuPresetBrowserScreenshotTest, FortySixProgramsOverTwoPagesWithAHoveredRow)
{
    ASSERT_TRUE (ZuOglHarness::hasDisplay()) << "needs an X display: run under xvfb-run -a";

    auto window = std::make_unique<ZuGalleryWindow> (360, 260);
    auto& gallery = window->getGallery();
    auto& page = gallery.addPage (std::make_unique<ZuGalleryProgramBrowserPage>());
    ASSERT_TRUE (gallery.showPage (ZuGalleryProgramBrowserPage::pageName));
    nameUserPrograms (window->getProcessor());

    // Opened by a press on the trigger, through the editor's hit test.
    auto& trigger = page.getTrigger();
    ASSERT_EQ (window->clickAt (trigger.getBounds().getCentre()), &trigger);
    auto* browser = trigger.getBrowser();
    ASSERT_NE (browser, nullptr);
    ASSERT_TRUE (trigger.isPopupOpen());
    ASSERT_EQ (browser->getBounds(), juce::Rectangle<int> (30, 30, 300, 200));
    ASSERT_EQ (browser->getPageCount(), 2);
    ASSERT_EQ (browser->getRowsPerColumn(), 8);
    const int perPage = browser->getColumns() * browser->getRowsPerColumn();

    const auto origin = browser->getPosition();
    const auto rowArea = [&] (int row) {
        const int onPage = row % perPage;
        return juce::Rectangle<int> (20 + (onPage / 8) * browser->getColumnWidth(), 25 + (onPage % 8) * 17, browser->getColumnWidth(), 14) + origin;
    };

    EXPECT_EQ (window->moveTo (rowPoint (*browser, 9) + origin), browser);
    const auto first = window->settleAndCapture ("preset-browser-page-1");
    ASSERT_TRUE (first.isValid());

    // Next, then hover the last program.
    EXPECT_EQ (window->clickAt (browser->getNextRect().getCentre() + origin), browser);
    ASSERT_EQ (browser->getPage(), 1);
    ASSERT_TRUE (trigger.isPopupOpen()) << "paging keeps the popup open";
    window->moveTo (rowPoint (*browser, 45) + origin);
    const auto second = window->settleAndCapture ("preset-browser-page-2");
    ASSERT_TRUE (second.isValid());

    const auto backdrop = juce::Colour (ZuGalleryPage::backdropColour);
    const auto dimmed = blendOver (0x80000000, backdrop);
    const auto panel = blendOver (0xF0404040, dimmed);
    const auto hovered = blendOver (ZuJucePresetBrowser::defaultHighlightColour, panel);

    for (const auto* picture : { &first, &second })
    {
        EXPECT_TRUE (near (picture->getPixelAt (10, 250), dimmed)) << "the dimmed editor";
        EXPECT_TRUE (near (picture->getPixelAt (33, 33), panel)) << "the panel's margin";
    }

    // Page 1: rows 0 .. perPage - 1, row 9 highlighted, Next but no Previous.
    const auto row9 = rowArea (9);
    EXPECT_TRUE (near (first.getPixelAt (row9.getRight() - 2, row9.getY() + 1), hovered)) << "the hovered row, beyond its text";
    EXPECT_TRUE (near (first.getPixelAt (rowArea (10).getRight() - 2, rowArea (10).getY() + 1), panel)) << "the row below is not";
    for (const int row : { 0, 7, 8, perPage - 1 })
        EXPECT_GT (inkIn (first, rowArea (row)), 10) << "text of row " << row;
    const auto nextLabel = browser->getNextRect() + origin;
    const auto previousLabel = browser->getPreviousRect() + origin;
    EXPECT_GT (inkIn (first, nextLabel), 5) << "Next";
    EXPECT_EQ (inkIn (first, previousLabel), 0) << "no Previous on the first page";

    // Page 2: the rest, the last one hovered, Previous but no Next, empty lines after it.
    const auto last = rowArea (45);
    EXPECT_TRUE (near (second.getPixelAt (last.getRight() - 2, last.getY() + 1), hovered));
    EXPECT_GT (inkIn (second, rowArea (perPage)), 10) << "the page's first row";
    EXPECT_GT (inkIn (second, last), 10);
    EXPECT_EQ (inkIn (second, last.translated (0, 17)), 0) << "nothing after the last program";
    EXPECT_GT (inkIn (second, previousLabel), 5) << "Previous";
    EXPECT_EQ (inkIn (second, nextLabel), 0) << "no Next on the last page";
    const auto close = browser->getCloseRect() + origin;
    EXPECT_GT (inkIn (second, close), 5) << "Close";

    // The browser's own Close label is the only one: the popup's button is not shown under it.
    EXPECT_TRUE (near (first.getPixelAt (close.getX() + 1, close.getBottom() + 2), panel));

    // A click on a row recalls it; Close closes the popup.
    EXPECT_EQ (window->clickAt (rowPoint (*browser, 30) + origin), browser);
    EXPECT_EQ (window->getProcessor().getCurrentProgram(), 30);
    EXPECT_EQ (window->clickAt (close.getCentre()), browser);
    EXPECT_FALSE (trigger.isPopupOpen());
    EXPECT_FALSE (browser->isVisible());
}
