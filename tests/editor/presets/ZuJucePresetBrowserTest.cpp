/*
 * Checks the preset browser's layout arithmetic, hover ids, paging, recall with undo, category
 * filtering, bank limits and its two painting paths. BrowserOnRig builds a recording browser
 * straight on a 600 x 400 rig, and each call to drawFrame returns only the rows and labels of one
 * frame. TriggerOnRig reaches the browser the way the editor does, through a trigger button whose
 * popup makes the browser when it is first opened. Hover is always set by a mouse move before
 * activateHovered or a press. activateHovered returns true when the browser asks for its popup to
 * close.
 */
#include "ZuControlTestSupport.h"
#include "ZuOglRecordingRig.h"
#include "ZuPictureProbes.h"
#include "ZuPresetBrowserTestSupport.h"
#include "../ZuQuietOpenGLWarning.h"

#include <editor/presets/ZuJucePresetBrowserPersistentParams.h>
#include <editor/presets/ZuJucePresetBrowserTriggerButton.h>
#include <gui/fonts/ZuJuceOglFont.h>

#include <gtest/gtest.h>

#include <functional>

using namespace zu::test;

namespace
{
using Rect = juce::Rectangle<int>;
using Point = juce::Point<int>;

constexpr int gainId = 5; // "Audio Gain" of the test processor, default 0.5
constexpr int thruId = 4; // "Audio Thru", default 0

/** A press and release at a point, with the press's click count. */
void pressAt (ZuJucePresetBrowser& browser, Point p, int clicks)
{
    // mouseDown can close or delete the browser. The SafePointer detects a deleted browser, and
    // the release is then skipped.
    const juce::Component::SafePointer<juce::Component> safe (&browser);
    // clicks becomes the event's click count, so 2 makes this press the second one of a double
    // click.
    const auto event = mouseEventAt (browser, p.toFloat(), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), false, std::nullopt, clicks);
    browser.mouseDown (event);
    if (safe != nullptr)
        browser.mouseUp (event);
}

/** A browser of the test processor's programs on a recording rig. */
struct BrowserOnRig
{
    // setUp runs before the browser exists, so it can change the processor's program counts or the
    // settings before the list is first built.
    explicit BrowserOnRig (Rect bounds = { 0, 0, 300, 200 },
                           int fontSlot = ZuOglComponent::fontText11,
                           const std::function<void (ZuTestProcessor&, ZuJucePresetBrowser::Settings&)>& setUp = {})
    {
        nameUserPrograms (*rig.processor);
        ZuJucePresetBrowser::Settings settings;
        if (setUp)
            setUp (*rig.processor, settings);

        // The name matches the one the trigger gives its browser, so names reported by listeners
        // agree between the two fixtures.
        browser = std::make_unique<ZuRowRecordingBrowser> (nullptr, rig.editor.get(), "ZuJucePresetBrowsers");
        browser->applySettings (settings);
        browser->setFont (rig.root().getFont (fontSlot));
        browser->fontChanged();
        // The browser is added to the rig first and laid out after, so layoutList sees the final
        // bounds.
        rig.add (*browser, bounds);
        browser->layoutList();
    }

    // Sends a move to p and returns the hover id the browser settled on.
    int hoverAt (Point p)
    {
        browser->mouseMove (mouseEventAt (*browser, p.toFloat()));
        return browser->getHoverId();
    }

    void press (Point p, int clicks = 1) { pressAt (*browser, p, clicks); }

    /** The rows one frame draws. */
    std::vector<std::pair<Rect, int>> drawFrame()
    {
        // Clears the rows, labels and GL calls first, so what is returned holds only this frame.
        browser->drawn.clear();
        browser->labels.clear();
        rig.gl.clear();
        rig.frame();
        return browser->drawn;
    }

    ZuTestProcessor& processor() { return *rig.processor; }
    float param (int id) { return rig.processor->getParameterRecord (id).value; }

    ZuQuietOpenGLWarning quiet;
    ZuOglRecordingRig rig { 600, 400 };
    std::unique_ptr<ZuRowRecordingBrowser> browser;
};

/** A browser trigger on a 600 x 400 editor, its popup panel 540 x 340 at (30, 30). */
struct TriggerOnRig
{
    TriggerOnRig()
    {
        nameUserPrograms (*rig.processor);
        rig.add (trigger, { 10, 10, 20, 20 });
    }

    // The trigger makes its browser on the first click, so getBrowser is null until then.
    ZuJucePresetBrowser& open()
    {
        click (trigger);
        return *trigger.getBrowser();
    }

    void pressBrowser (Point p, int clicks) { pressAt (*trigger.getBrowser(), p, clicks); }

    ZuQuietOpenGLWarning quiet;
    ZuOglRecordingRig rig { 600, 400 };
    ZuJucePresetBrowserTriggerButton trigger;
};
} // namespace

//==============================================================================
TEST (ZuJucePresetBrowserTest, RowMetricsAndTheGridFollowTheFont)
{
    struct Case
    {
        const char* name;
        int fontSlot, textHeight, rowHeight, rowsPerColumn;
    };
    const std::vector<Case> cases = {
        { "11-pixel font", ZuOglComponent::fontText11, 14, 17, 8 },
        { "14-pixel font", ZuOglComponent::fontText14, 17, 20, 6 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        BrowserOnRig t ({ 0, 0, 300, 200 }, c.fontSlot);
        auto& b = *t.browser;
        EXPECT_EQ (b.getTextHeight(), c.textHeight);
        EXPECT_EQ (b.getRowHeight(), c.rowHeight);
        // For the 11-pixel font: (200 - 20 - 14 - 25) / 17 = 141 / 17 = 8 rows. For the 14-pixel
        // font: 138 / 20 = 6 rows.
        EXPECT_EQ (b.getRowsPerColumn(), c.rowsPerColumn) << "(200 - 20 - textHeight - 25) / rowHeight";

        // The free width of the list (300 - 20 - 20) is spread over the columns.
        ASSERT_GE (b.getColumns(), 1);
        // Integer division, so any remainder of the 260 pixels is left unused at the right.
        EXPECT_EQ (b.getColumnWidth(), 260 / b.getColumns());
        EXPECT_EQ (b.getGridBounds(), Rect (20, 25, b.getColumns() * b.getColumnWidth(), c.rowsPerColumn * c.rowHeight));

        // Labels: Next and Previous one row above the list, Close on its last line.
        auto* font = t.rig.root().getFont (c.fontSlot);
        const int closeWidth = font->getTextWidth ("Close") + 4;
        // The right and bottom margins are 20, so Close ends at x 280 and y 180. The + 4 pads the
        // text's width.
        EXPECT_EQ (b.getCloseRect(), Rect (280 - closeWidth, 180 - c.textHeight, closeWidth, c.textHeight));
        // Previous sits one row above the grid's top at y 25, which is y 8 with the 11-pixel font.
        EXPECT_EQ (b.getPreviousRect(), Rect (20, 25 - c.rowHeight, font->getTextWidth ("Previous") + 4, c.textHeight));
        EXPECT_EQ (b.getNextRect().getRight(), 280);
    }

    // Two digits are reserved even for fewer than ten rows.
    BrowserOnRig few ({ 0, 0, 300, 200 }, ZuOglComponent::fontText11, [] (ZuTestProcessor& p, auto&) { p.m_numUserPrograms = 3; });
    auto* font = few.rig.root().getFont (ZuOglComponent::fontText11);
    EXPECT_EQ (few.browser->getVisibleRowCount(), 3);
    EXPECT_EQ (few.browser->getNumberWidth(), font->getTextWidth ("10"));
    EXPECT_GT (few.browser->getNumberWidth(), font->getTextWidth ("3"));
}

TEST (ZuJucePresetBrowserTest, FortySixSlotsRunDownTheColumnsAcrossTwoPages)
{
    BrowserOnRig t;
    auto& b = *t.browser;
    ASSERT_EQ (b.getVisibleRowCount(), 46);
    ASSERT_EQ (b.getRowsPerColumn(), 8);
    // The column count depends on the font's text widths, so the page size is read from the
    // browser and not fixed here.
    const int perPage = b.getColumns() * 8;
    ASSERT_LT (perPage, 46) << "the slots need a second page";
    ASSERT_GE (perPage * 2, 46);
    EXPECT_EQ (b.getPageCount(), 2);

    for (int row = 0; row < 46; ++row)
    {
        EXPECT_EQ (b.rowToProgram (row), row);
        // Slot names are "User" plus the one-based number padded to two digits, from User01 to
        // User46.
        EXPECT_EQ (b.getRowName (row), "User" + juce::String (row + 1).paddedLeft ('0', 2));
    }

    const auto expectedArea = [&] (int onPage) {
        return Rect (20 + (onPage / 8) * b.getColumnWidth(), 25 + (onPage % 8) * 17, b.getColumnWidth(), 14);
    };

    auto drawn = t.drawFrame();
    ASSERT_EQ ((int) drawn.size(), perPage);
    for (int i = 0; i < perPage; ++i)
    {
        EXPECT_EQ (drawn[(size_t) i].second, i);
        EXPECT_EQ (drawn[(size_t) i].first, expectedArea (i)) << "row " << i;
    }

    // Page two starts again in the first column.
    t.press (b.getNextRect().getPosition());
    ASSERT_EQ (b.getPage(), 1);
    drawn = t.drawFrame();
    ASSERT_EQ ((int) drawn.size(), 46 - perPage);
    for (int i = 0; i < (int) drawn.size(); ++i)
    {
        EXPECT_EQ (drawn[(size_t) i].second, perPage + i);
        // Rows on page two use the same cells as page one, counted from index 0.
        EXPECT_EQ (drawn[(size_t) i].first, expectedArea (i)) << "row " << perPage + i;
    }
    EXPECT_EQ (t.hoverAt (rowPoint (b, 45)), 45);
    // Row 45 is the last row, so one row pitch below it lies in empty grid.
    EXPECT_EQ (t.hoverAt (rowPoint (b, 45) + Point (0, b.getRowHeight())), ZuJucePresetBrowser::hoverNothing) << "below the last row";
}

TEST (ZuJucePresetBrowserTest, HoverEdgesOfTheGridAndTheLabels)
{
    BrowserOnRig t;
    auto& b = *t.browser;
    const auto grid = b.getGridBounds();
    const auto close = b.getCloseRect();
    const int columnWidth = b.getColumnWidth();

    struct Case
    {
        const char* name;
        Point point;
        int hover;
    };
    const std::vector<Case> cases = {
        { "exactly on gridLeft", { grid.getX(), grid.getY() + 5 }, ZuJucePresetBrowser::hoverNothing },
        { "exactly on gridTop", { grid.getX() + 5, grid.getY() }, ZuJucePresetBrowser::hoverNothing },
        { "first pixel of row 0", { grid.getX() + 1, grid.getY() + 1 }, 0 },
        { "last line of column 0", { grid.getX() + 1, grid.getY() + 7 * 17 + 1 }, 7 },
        { "top of column 1", { grid.getX() + columnWidth, grid.getY() + 1 }, 8 },
        { "second line of column 1", { grid.getX() + columnWidth + 3, grid.getY() + 17 }, 9 },
        { "below the grid", { grid.getX() + 5, grid.getBottom() + 1 }, ZuJucePresetBrowser::hoverNothing },
        { "Close, top-left corner", close.getPosition(), ZuJucePresetBrowser::hoverClose },
        { "Close, last pixel", { close.getRight() - 1, close.getBottom() - 1 }, ZuJucePresetBrowser::hoverClose },
        { "Close, right edge", { close.getRight(), close.getY() + 2 }, ZuJucePresetBrowser::hoverNothing },
        { "Close, bottom edge", { close.getX() + 2, close.getBottom() }, ZuJucePresetBrowser::hoverNothing },
        { "Next", b.getNextRect().getPosition(), ZuJucePresetBrowser::hoverNext },
        { "Next, right edge", { b.getNextRect().getRight(), b.getNextRect().getY() }, ZuJucePresetBrowser::hoverNothing },
        { "Previous", b.getPreviousRect().getPosition(), ZuJucePresetBrowser::hoverPrevious },
        { "Previous, bottom edge", { b.getPreviousRect().getX(), b.getPreviousRect().getBottom() }, ZuJucePresetBrowser::hoverNothing },
    };

    for (const auto& c : cases)
        EXPECT_EQ (t.hoverAt (c.point), c.hover) << c.name << " at " << c.point.toString();

    t.hoverAt (rowPoint (b, 3));
    // Leaving the component clears any hover, here row 3.
    b.mouseExit (mouseEventAt (b, { -1.0f, -1.0f }));
    EXPECT_EQ (b.getHoverId(), ZuJucePresetBrowser::hoverNothing);
}

TEST (ZuJucePresetBrowserTest, PagingStopsAtTheFirstAndTheLastPage)
{
    BrowserOnRig t;
    auto& b = *t.browser;
    ASSERT_EQ (b.getPageCount(), 2);

    struct Step
    {
        const char* label;
        int page;
    };
    // Previous on the first page and Next on the last leave the page as it was.
    const std::vector<Step> steps = { { "Previous", 0 }, { "Next", 1 }, { "Next", 1 }, { "Previous", 0 }, { "Previous", 0 } };
    for (const auto& s : steps)
    {
        const auto point = juce::String (s.label) == "Next" ? b.getNextRect().getPosition() : b.getPreviousRect().getPosition();
        t.hoverAt (point);
        // Paging returns false, so it never asks the popup to close.
        EXPECT_FALSE (b.activateHovered()) << "paging keeps the popup open";
        EXPECT_EQ (b.getPage(), s.page) << s.label;
    }
    EXPECT_EQ (t.processor().getCurrentProgram(), 0) << "paging recalls nothing";

    // Page labels show only where there is a page to go to.
    t.drawFrame();
    // On page 0 there is no Previous label, only Next and Close.
    EXPECT_EQ (b.labels, juce::StringArray ({ "Next", "Close" }));
    t.hoverAt (b.getNextRect().getPosition());
    b.activateHovered();
    t.drawFrame();
    EXPECT_EQ (b.labels, juce::StringArray ({ "Previous", "Close" }));

    // A list that fits one page has one, whatever Next says.
    BrowserOnRig wide ({ 0, 0, 600, 400 });
    EXPECT_EQ (wide.browser->getPageCount(), 1);
    wide.hoverAt (wide.browser->getNextRect().getPosition());
    EXPECT_FALSE (wide.browser->activateHovered());
    EXPECT_EQ (wide.browser->getPage(), 0);
}

TEST (ZuJucePresetBrowserTest, SetCurrentAsDefaultTakesTheLastRowOfANarrowPanel)
{
    struct Case
    {
        const char* name;
        int width;
        int rowsPerColumn;
        // With the 11-pixel font, 180 - 14 = 166 puts the label beside Close. A narrow panel moves
        // it up one row to 166 - 17 = 149, and the grid gives up a line, from 8 rows to 7.
        int labelY; // listBottom 180 less textHeight 14, then less a row of 17
    };
    const std::vector<Case> cases = {
        { "wide: beside Close", 500, 8, 166 },
        { "narrow: one row up", 160, 7, 149 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        BrowserOnRig t ({ 0, 0, c.width, 200 }, ZuOglComponent::fontText11, [] (auto&, ZuJucePresetBrowser::Settings& s) { s.showSetDefault = true; });
        auto& b = *t.browser;
        const int width = t.rig.root().getFont (ZuOglComponent::fontText11)->getTextWidth ("Set current as default") + 4;
        EXPECT_EQ (b.getRowsPerColumn(), c.rowsPerColumn);
        EXPECT_EQ (b.getSetDefaultRect(), Rect (20, c.labelY, width, 14));
        EXPECT_EQ (t.hoverAt (b.getSetDefaultRect().getPosition()), ZuJucePresetBrowser::hoverSetDefault);
        EXPECT_LE (b.getGridBounds().getBottom(), b.getSetDefaultRect().getY()) << "no row under the label";
    }

    // The label runs the processor's set-as-default sequence and asks to close.
    BrowserOnRig t ({ 0, 0, 300, 200 }, ZuOglComponent::fontText11, [] (auto&, ZuJucePresetBrowser::Settings& s) { s.showSetDefault = true; });
    // No defaults stored before the label is used.
    ASSERT_FALSE (t.processor().hasOldRegistryDefaults());
    t.hoverAt (t.browser->getSetDefaultRect().getPosition());
    // true: after storing the defaults the browser asks to close.
    EXPECT_TRUE (t.browser->activateHovered());
    EXPECT_TRUE (t.processor().hasOldRegistryDefaults()) << "the current values were stored as the defaults";

    // Without the option the same place is no label.
    BrowserOnRig plain;
    EXPECT_TRUE (plain.browser->getSetDefaultRect().isEmpty());
    // (21, 167) lies inside where the label would be, at (20, 166) on a 300-wide panel.
    EXPECT_NE (plain.hoverAt ({ 21, 167 }), ZuJucePresetBrowser::hoverSetDefault);
}

TEST (ZuJucePresetBrowserTest, ARowClickClosesOnlyWithCloseOnSelectADoubleClickAlways)
{
    struct Case
    {
        const char* name;
        bool closeOnSelect;
        int clicks;
        bool onRow;
        bool staysOpen;
    };
    // Only a row hit changes the program. A double click beside the rows closes nothing.
    const std::vector<Case> cases = {
        { "single click, default", false, 1, true, true },
        { "single click, close on select", true, 1, true, false },
        { "double click, default", false, 2, true, false },
        { "double click beside the rows", false, 2, false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TriggerOnRig t;
        t.trigger.getSettings().closeOnSelect = c.closeOnSelect;
        auto& browser = t.open();
        ASSERT_TRUE (t.trigger.isPopupOpen());

        // Point (3, 3) is in the panel's margin, outside the grid that starts at (20, 25).
        t.pressBrowser (c.onRow ? rowPoint (browser, 2) : Point (3, 3), c.clicks);
        EXPECT_EQ (t.trigger.isPopupOpen(), c.staysOpen);
        EXPECT_EQ (browser.isVisible(), c.staysOpen);
        EXPECT_EQ (t.rig.processor->getCurrentProgram(), c.onRow ? 2 : 0);
        // The browser's value is the program number over 1000, so program 2 reads 0.002.
        EXPECT_FLOAT_EQ (browser.getValue(), c.onRow ? 0.002f : 0.0f);
    }
}

TEST (ZuJucePresetBrowserTest, TheTriggerMakesOneBrowserWithItsSettingsFontAndPanel)
{
    TriggerOnRig t;
    // The browser is made only when the popup is first opened.
    EXPECT_EQ (t.trigger.getBrowser(), nullptr) << "made on the first opening";

    auto& settings = t.trigger.getSettings();
    settings.closeOnSelect = true;
    settings.showSetDefault = true;
    settings.categoryMask = 3;
    settings.showNumbers = false;
    settings.mirrorProgramName = false;
    // Copied into the browser's settings as recallFirst and recallEnd when the browser is made.
    t.trigger.setRecallRange (4, 6);

    auto& browser = t.open();
    EXPECT_EQ (browser.getName(), "ZuJucePresetBrowsers");
    EXPECT_EQ (browser.getTypeName(), "ZuJucePresetBrowser");
    EXPECT_EQ (browser.getEditor(), t.rig.editor.get());
    const auto copied = browser.getSettings();
    EXPECT_TRUE (copied.closeOnSelect);
    EXPECT_TRUE (copied.showSetDefault);
    EXPECT_EQ (copied.categoryMask, 3);
    EXPECT_FALSE (copied.showNumbers);
    EXPECT_FALSE (copied.mirrorProgramName);
    EXPECT_EQ (copied.recallFirst, 4);
    EXPECT_EQ (copied.recallEnd, 6);

    EXPECT_EQ (browser.getBounds(), t.trigger.getPopupPanel().getBounds());
    // The panel is the 600 x 400 editor less 30 on each side: 540 x 340 at (30, 30).
    EXPECT_EQ (browser.getBounds(), Rect (30, 30, 540, 340));
    EXPECT_EQ (browser.getFont(), t.rig.root().getFont (ZuOglComponent::fontText11));
    EXPECT_TRUE (browser.isVisible());
    EXPECT_FALSE (t.trigger.getCloseButton().isVisible()) << "the browser's own Close label stands in for the popup's button";
    // The last child is the frontmost, so the browser is drawn over everything else.
    EXPECT_EQ (t.rig.root().getIndexOfChildComponent (&browser), t.rig.root().getNumChildComponents() - 1) << "in front";
    EXPECT_TRUE (browser.isGestureActive()) << "opened begins the gesture";
    EXPECT_EQ (browser.getRowHeight(), 17) << "laid out in the 11-pixel font";

    // Close (the browser's own label) hides it and ends the gesture.
    browser.mouseMove (mouseEventAt (browser, browser.getCloseRect().getCentre().toFloat()));
    t.pressBrowser (browser.getCloseRect().getCentre(), 1);
    EXPECT_FALSE (t.trigger.isPopupOpen());
    EXPECT_FALSE (browser.isVisible());
    EXPECT_FALSE (browser.isGestureActive());

    // Opened again: the same browser; a new range waits for createBrowser.
    t.trigger.setRecallRange (7, 9);
    // A new font reaches the reopened browser, so its row height becomes 20. The new recall range
    // does not reach it until createBrowser runs.
    t.trigger.setBrowserFont (t.rig.root().getFont (ZuOglComponent::fontText14));
    EXPECT_EQ (&t.open(), &browser);
    EXPECT_TRUE (browser.isVisible());
    EXPECT_EQ (browser.getFont(), t.rig.root().getFont (ZuOglComponent::fontText14));
    EXPECT_EQ (browser.getRowHeight(), 20);
    EXPECT_EQ (browser.getSettings().recallFirst, 4);
    // createBrowser keeps the existing browser and applies the current settings to it.
    t.trigger.createBrowser();
    EXPECT_EQ (t.trigger.getBrowser(), &browser);
    EXPECT_EQ (browser.getSettings().recallFirst, 7);
    EXPECT_EQ (browser.getSettings().recallEnd, 9);

    // The persistent-preset variant, on a trigger without a browser.
    TriggerOnRig other;
    // On a trigger with no browser yet, this makes the persistent-preset variant instead.
    other.trigger.createPersistentBrowser();
    ASSERT_NE (other.trigger.getBrowser(), nullptr);
    EXPECT_EQ (other.trigger.getBrowser()->getName(), "ZuJucePresetBrowserPersistentParams");
    EXPECT_EQ (other.trigger.getBrowser()->getTypeName(), "ZuJucePresetBrowserPersistentParams");
}

TEST (ZuJucePresetBrowserTest, TheCategoryMaskFiltersAndProductProgramsComeFirst)
{
    // Two product programs in the second bank, with category flags 1 and 2.
    const auto withProducts = [] (ZuTestProcessor& p, ZuJucePresetBrowser::Settings&) {
        p.m_productProgramCount = 2;
        p.getSecondBankEntry (0)->name = "Warm";
        p.getSecondBankEntry (0)->flags = 1;
        p.getSecondBankEntry (1)->name = "Bright";
        p.getSecondBankEntry (1)->flags = 2;
    };

    struct Case
    {
        const char* name;
        int mask;
        int visible;
        std::vector<juce::String> firstNames;
        std::vector<int> firstPrograms;
    };
    // Mask -1 gives 2 product programs plus 46 slots, 48 rows. Masks 1 and 2 each drop the product
    // program without their bit but keep all slots. Product programs are listed before the slots.
    const std::vector<Case> cases = {
        { "all bits", -1, 48, { "Warm", "Bright", "User01" }, { 0, 1, 2 } },
        { "bit 1", 2, 47, { "Bright", "User01", "User02" }, { 1, 2, 3 } },
        { "bit 0 and the slots", 1, 47, { "Warm", "User01" }, { 0, 2 } },
        { "no bits", 0, 0, {}, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        BrowserOnRig t ({ 0, 0, 300, 200 }, ZuOglComponent::fontText11, [&] (ZuTestProcessor& p, ZuJucePresetBrowser::Settings& s) {
            withProducts (p, s);
            s.categoryMask = c.mask;
        });
        auto& b = *t.browser;
        EXPECT_EQ (b.getVisibleRowCount(), c.visible);
        for (size_t i = 0; i < c.firstNames.size(); ++i)
        {
            EXPECT_EQ (b.getRowName ((int) i), c.firstNames[i]);
            EXPECT_EQ (b.rowToProgram ((int) i), c.firstPrograms[i]);
        }
        // One row past the list maps to program -1 and is named "ERROR".
        EXPECT_EQ (b.rowToProgram (c.visible), -1);
        EXPECT_EQ (b.getRowName (c.visible), "ERROR");
        // Drawing is capped at one page of rows.
        EXPECT_EQ ((int) t.drawFrame().size(), juce::jmin (c.visible, b.getColumns() * b.getRowsPerColumn()));
    }

    // A mask of 0 lists nothing: no row to hover or recall.
    BrowserOnRig none ({ 0, 0, 300, 200 }, ZuOglComponent::fontText11, [] (auto&, ZuJucePresetBrowser::Settings& s) { s.categoryMask = 0; });
    EXPECT_EQ (none.hoverAt (rowPoint (*none.browser, 0)), ZuJucePresetBrowser::hoverNothing);
    EXPECT_FALSE (none.browser->activateHovered());
    // An empty list still counts as one page.
    EXPECT_EQ (none.browser->getPageCount(), 1);

    // Programs map to the second bank first, then to the slots.
    BrowserOnRig t ({ 0, 0, 300, 200 }, ZuOglComponent::fontText11, withProducts);
    auto& b = *t.browser;
    EXPECT_TRUE (b.isProductProgramRow (1));
    EXPECT_FALSE (b.isProductProgramRow (2));
    // Rows 0 and 1 are the two bank entries, and row 2 onward is slot row - 2, so 47 is slot 45.
    // 48 is past the list and -1 is below it, and both give null.
    EXPECT_EQ (b.getProgramSnapshot (1), t.processor().getSecondBankEntry (1));
    EXPECT_EQ (b.getProgramSnapshot (2), &t.processor().getProgramSlot (0));
    EXPECT_EQ (b.getProgramSnapshot (47), &t.processor().getProgramSlot (45));
    EXPECT_EQ (b.getProgramSnapshot (48), nullptr);
    EXPECT_EQ (b.getProgramSnapshot (-1), nullptr);

    // Product programs are drawn in their own colour.
    t.drawFrame();
    EXPECT_TRUE (hasCall (t.rig.gl.getCalls(), colourCall (ZuJucePresetBrowser::productProgramColour)));
}

TEST (ZuJucePresetBrowserTest, ProgramsPastTheFortySixEntriesOfEachBankAreNeverListed)
{
    // Both counts past the banks: entry 46 would read as entry 0, slot 46 as slot 0.
    BrowserOnRig t ({ 0, 0, 300, 200 }, ZuOglComponent::fontText11, [] (ZuTestProcessor& p, auto&) {
        // Both counts exceed the bank size, numProgramSlots (46 here). The browser must list at
        // most 46 of each, 92 rows in all, while the total program count stays 100.
        p.m_productProgramCount = 50;
        p.m_numUserPrograms = 50;
        for (int i = 0; i < ZuJuceProcessorBase::numProgramSlots; ++i)
        {
            p.getSecondBankEntry (i)->name = "Factory" + juce::String (i);
            p.getSecondBankEntry (i)->flags = -1;
        }
    });
    auto& b = *t.browser;
    EXPECT_EQ (b.getProgramCount(), 100);
    EXPECT_EQ (b.getVisibleRowCount(), 92);
    EXPECT_EQ (b.rowToProgram (45), 45);
    EXPECT_EQ (b.getRowName (45), "Factory45");
    // The product programs occupy programs 0 to 49 even though only 46 are listed, so the first
    // slot is program 50 and the last listed slot, row 91, is program 95.
    EXPECT_EQ (b.rowToProgram (46), 50) << "the slots follow the fifty product programs";
    EXPECT_EQ (b.getRowName (46), "User01");
    EXPECT_EQ (b.rowToProgram (91), 95);
    EXPECT_EQ (b.getRowName (91), "User46");
    EXPECT_EQ (b.rowToProgram (92), -1);
    // getProgramSnapshot is indexed by program here. Program 46 is product entry 46 and program 96
    // is slot 46, both past their banks, so both are null.
    EXPECT_EQ (b.getProgramSnapshot (46), nullptr);
    EXPECT_EQ (b.getProgramSnapshot (96), nullptr);
}

TEST (ZuJucePresetBrowserTest, ASlotRecallIsUndoneInOneStep)
{
    BrowserOnRig t;
    auto& p = t.processor();
    p.getProgramSlot (3)[gainId].value = 0.9f;
    p.getProgramSlot (3)[thruId].value = 1.0f;
    // This setParam is an undo step of its own, made before the recall.
    p.setParam (gainId, 0.2f); // an earlier step of the user's, in program 0

    std::vector<std::string> log;
    LoggingListener listener ("listener", log);
    t.browser->addListener (&listener);

    t.hoverAt (rowPoint (*t.browser, 3));
    EXPECT_FALSE (t.browser->activateHovered()) << "stays open without closeOnSelect";
    EXPECT_EQ (p.getCurrentProgram(), 3);
    EXPECT_EQ (t.param (gainId), 0.9f);
    EXPECT_EQ (t.param (thruId), 1.0f);
    EXPECT_FLOAT_EQ (t.browser->getValue(), 0.003f);
    // A recall notifies each listener once with the browser's name.
    EXPECT_EQ (log, (std::vector<std::string> { "listener value ZuJucePresetBrowsers" }));
    EXPECT_TRUE (p.isGuiRefreshNeeded());

    // The second press of a double click: no step of its own.
    t.press (rowPoint (*t.browser, 3), 2);
    EXPECT_EQ (p.getCurrentProgram(), 3);

    // One undo reverts the whole recall: the program, gain and thru together.
    ASSERT_TRUE (p.undo());
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (t.param (gainId), 0.2f) << "the earlier step is a step of its own";
    EXPECT_EQ (t.param (thruId), 0.0f);

    // The second undo reverts the earlier setParam to the default 0.5.
    ASSERT_TRUE (p.undo());
    EXPECT_EQ (t.param (gainId), 0.5f);

    ASSERT_TRUE (p.redo());
    ASSERT_TRUE (p.redo());
    EXPECT_EQ (p.getCurrentProgram(), 3);
    EXPECT_EQ (t.param (gainId), 0.9f);
}

TEST (ZuJucePresetBrowserTest, AProductProgramRecallSetsItsIdRangeAndIsUndoneInOneStep)
{
    // A product program whose listed values cover thru (id 4) and gain (id 5). The recall range 4
    // to 6 excludes its end, so it covers exactly those two ids.
    BrowserOnRig t ({ 0, 0, 300, 200 }, ZuOglComponent::fontText11, [] (ZuTestProcessor& p, ZuJucePresetBrowser::Settings& s) {
        p.m_productProgramCount = 1;
        auto& warm = *p.getSecondBankEntry (0);
        warm.name = "Warm";
        warm.flags = -1;
        warm[thruId].value = 1.0f;
        warm[gainId].value = 0.7f;
        s.recallFirst = 4;
        s.recallEnd = 6;
    });
    auto& p = t.processor();

    t.hoverAt (rowPoint (*t.browser, 0));
    t.browser->activateHovered();
    EXPECT_EQ (p.getCurrentProgram(), 0) << "a product program is recalled into the current slot";
    EXPECT_EQ (t.param (thruId), 1.0f);
    EXPECT_EQ (t.param (gainId), 0.7f);
    EXPECT_EQ (p.getProgramName (0), "Warm");
    EXPECT_FLOAT_EQ (t.browser->getValue(), 0.0f) << "program 0 is value 0";
    // Row 1 is slot 0. Its name now reads "Warm", which shows that the recall renamed the current
    // slot.
    EXPECT_EQ (t.browser->getDrawnRowName (1), "Warm") << "the current slot's new name is drawn";

    ASSERT_TRUE (p.undo());
    EXPECT_EQ (t.param (thruId), 0.0f);
    EXPECT_EQ (t.param (gainId), 0.5f);

    // Outside the range nothing is set.
    t.browser->applySettings ({ false, false, 5, 6, -1, true, true });
    (*p.getSecondBankEntry (0))[gainId].value = 0.1f;
    // With the range narrowed, only gain (id 5) takes the entry's new 0.1, and thru (id 4) keeps
    // 0.
    t.hoverAt (rowPoint (*t.browser, 0));
    t.browser->activateHovered();
    EXPECT_EQ (t.param (thruId), 0.0f);
    EXPECT_EQ (t.param (gainId), 0.1f);
}

TEST (ZuJucePresetBrowserTest, ARowThatMapsToNoProgramShowsErrorAndRecallsNothing)
{
    BrowserOnRig t;
    auto& p = t.processor();
    ASSERT_EQ (t.browser->getVisibleRowCount(), 46);

    // The count is kept; the slots behind the last rows lose their category.
    for (int slot = 40; slot < 46; ++slot)
        p.getProgramSlot (slot).flags = 0;
    t.browser->layoutList();

    EXPECT_EQ (t.browser->getRowName (40), "ERROR");
    EXPECT_EQ (t.browser->getDrawnRowName (45), "ERROR");
    EXPECT_EQ (t.browser->getDrawnRowName (39), "User40");

    t.hoverAt (t.browser->getNextRect().getPosition());
    t.browser->activateHovered();
    // Such a row still takes hover, but activating it recalls nothing and adds no undo step.
    ASSERT_EQ (t.hoverAt (rowPoint (*t.browser, 45)), 45);
    EXPECT_FALSE (t.browser->activateHovered());
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_FALSE (p.canUndo());
}

TEST (ZuJucePresetBrowserTest, WithoutAnEditorNothingIsListedAndAClickAsksToClose)
{
    // With no editor there is no processor to list: zero rows, and a click asks to close.
    ZuJucePresetBrowser loose (nullptr, nullptr, "loose");
    loose.setBounds (0, 0, 300, 200);
    EXPECT_EQ (loose.getVisibleRowCount(), 0);
    EXPECT_EQ (loose.getRowName (0), "ERROR");
    EXPECT_EQ (loose.getProgramSnapshot (0), nullptr);
    EXPECT_FALSE (loose.rowMatchesCurrentState (0));
    EXPECT_TRUE (loose.activateHovered());

    juce::Image image (juce::Image::ARGB, 300, 200, true);
    juce::Graphics g (image);
    loose.paint (g);
    EXPECT_EQ (image.getPixelAt (150, 100).getAlpha(), 0) << "JUCE's paint draws nothing without a processor";
}

TEST (ZuJucePresetBrowserTest, JucePaintPlacesRowsAndLabelsAsTheGlPathDoes)
{
    BrowserOnRig t;
    auto& b = *t.browser;
    // Row 9's cell from the GL path is reused to check the JUCE paint.
    const auto hoveredArea = t.drawFrame()[9].first;
    const auto highlight = juce::Colour (ZuJucePresetBrowser::defaultHighlightColour);

    const auto painted = [&] {
        juce::Image image (juce::Image::ARGB, 300, 200, true);
        juce::Graphics g (image);
        b.paint (g);
        return image;
    };
    // Allows 1 of alpha and 2 of red for the JUCE rasteriser's rounding.
    const auto isHighlight = [&] (juce::Colour c) { return std::abs (c.getAlpha() - highlight.getAlpha()) <= 1 && std::abs (c.getRed() - highlight.getRed()) <= 2; };

    t.hoverAt (rowPoint (b, 9));
    auto image = painted();
    EXPECT_TRUE (isHighlight (image.getPixelAt (hoveredArea.getRight() - 2, hoveredArea.getY() + 1))) << "the hovered row";
    // A row cell is 14 high on a 17-pixel pitch, so its bottom + 2 lies in the gap before row 10,
    // which stays transparent.
    EXPECT_EQ (image.getPixelAt (hoveredArea.getRight() - 2, hoveredArea.getBottom() + 2).getAlpha(), 0) << "the row below";
    // The number column is numberWidth + 4 wide from the row's left edge. Bright ink there shows
    // that the row number was painted.
    EXPECT_TRUE (findPixel (image, hoveredArea.withWidth (b.getNumberWidth() + 4), [] (juce::Colour c) { return c.getBrightness() > 0.6f; }).has_value()) << "the number's ink";

    t.hoverAt (b.getCloseRect().getPosition());
    image = painted();
    EXPECT_TRUE (isHighlight (image.getPixelAt (b.getCloseRect().getX(), b.getCloseRect().getY()))) << "the hovered Close label";

    // Mode 1 is the restart notice, painted over the whole panel in its own colour.
    b.setMode (1);
    image = painted();
    EXPECT_EQ (image.getPixelAt (150, 100), juce::Colour (ZuJucePresetBrowser::restartNoticeColour)) << "the restart notice";
}

TEST (ZuJucePresetBrowserTest, HighlightsTheRestartNoticeAndClose)
{
    BrowserOnRig t;
    auto& b = *t.browser;
    const auto highlight = colourCall (ZuJucePresetBrowser::defaultHighlightColour);
    // Builds the recorded glRecti text for a rectangle, whose second corner is the right and
    // bottom.
    const auto rectCall = [] (Rect r) { return "glRecti(" + std::to_string (r.getX()) + ", " + std::to_string (r.getY()) + ", " + std::to_string (r.getRight()) + ", " + std::to_string (r.getBottom()) + ")"; };

    // The hovered row is filled in the highlight colour.
    t.hoverAt (rowPoint (b, 9));
    const auto drawn = t.drawFrame();
    const auto rowArea = drawn[9].first;
    auto calls = callsFrom (t.rig.gl.getCalls(), highlight);
    ASSERT_FALSE (calls.empty());
    EXPECT_TRUE (hasCall (calls, rectCall (rowArea)));

    // So is the hovered Close label.
    t.hoverAt (b.getCloseRect().getPosition());
    t.drawFrame();
    calls = callsFrom (t.rig.gl.getCalls(), highlight);
    ASSERT_FALSE (calls.empty());
    EXPECT_TRUE (hasCall (calls, rectCall (b.getCloseRect())));

    // The restart notice covers the panel and draws no rows; Close leaves it.
    b.setMode (1);
    // In mode 1 no rows are drawn. The notice's fill covers all of the 300 x 200 panel.
    EXPECT_TRUE (t.drawFrame().empty());
    calls = callsFrom (t.rig.gl.getCalls(), colourCall (ZuJucePresetBrowser::restartNoticeColour));
    ASSERT_FALSE (calls.empty());
    EXPECT_TRUE (hasCall (calls, rectCall ({ 0, 0, 300, 200 })));
    t.hoverAt (b.getCloseRect().getPosition());
    // Close in mode 1 asks to close and sets the mode back to 0, so rows are drawn again.
    EXPECT_TRUE (b.activateHovered());
    EXPECT_EQ (b.getMode(), 0);
    EXPECT_FALSE (t.drawFrame().empty());
}

TEST (ZuJucePresetBrowserTest, ARowMatchesTheCurrentStateWhenItsListedValuesAndTheDefaultsHold)
{
    // Id 1 is excluded from presets: listed, but never compared.
    static const ZuJuceParamPair warmPairs[] = { { 1, 0.9f }, { 3, 1.0f }, { gainId, 0.25f }, { -1, 0.0f } };
    BrowserOnRig t ({ 0, 0, 300, 200 }, ZuOglComponent::fontText11, [] (ZuTestProcessor& p, auto&) {
        p.m_productProgramCount = 1;
        p.getSecondBankEntry (0)->flags = -1;
        p.getProductPresetTable().add ({ "Warm", warmPairs });
    });
    auto& p = t.processor();
    // Ids 3 and 5 differ from the listed values, so the row does not match yet.
    EXPECT_FALSE (t.browser->rowMatchesCurrentState (0));

    p.setParam (3, 1.0f);
    p.setParam (gainId, 0.25f);
    EXPECT_TRUE (t.browser->rowMatchesCurrentState (0));

    p.setParam (1, 0.3f); // excluded from presets
    EXPECT_TRUE (t.browser->rowMatchesCurrentState (0));

    // An id the entry does not list must be at its default, here thru's 0.
    p.setParam (thruId, 1.0f); // unlisted, away from its default
    EXPECT_FALSE (t.browser->rowMatchesCurrentState (0));
    p.setParam (thruId, 0.0f);
    EXPECT_TRUE (t.browser->rowMatchesCurrentState (0));

    EXPECT_FALSE (t.browser->rowMatchesCurrentState (1)) << "a slot has no table entry";
    EXPECT_FALSE (t.browser->rowMatchesCurrentState (-1));
}

TEST (ZuJucePresetBrowserTest, ThePersistentVariantListsAndSetsItsTableEntries)
{
    // Each list of id and value pairs ends at id -1.
    static const ZuJuceParamPair loud[] = { { 9008, 1.0f }, { -1, 0.0f } };
    static const ZuJuceParamPair quiet[] = { { 9008, 0.0f }, { 9009, 0.5f }, { -1, 0.0f } };

    ZuQuietOpenGLWarning quietWarning;
    ZuOglRecordingRig rig { 600, 400 };
    auto& table = rig.processor->getPersistentPresetTable();
    table.add ({ "Loud", loud });
    table.add ({ "Quiet", quiet });
    // An entry with no pairs ends the listed table, so neither it nor the entry after it becomes a
    // row.
    table.add ({ "after the end", nullptr });
    table.add ({ "never listed", loud });

    ZuJucePresetBrowserPersistentParams browser (nullptr, rig.editor.get(), "ZuJucePresetBrowserPersistentParams");
    browser.setFont (rig.root().getFont (ZuOglComponent::fontText11));
    rig.add (browser, { 0, 0, 300, 200 });

    EXPECT_EQ (browser.getVisibleRowCount(), 2);
    EXPECT_EQ (browser.getRowName (0), "Loud");
    EXPECT_EQ (browser.getRowName (1), "Quiet");
    // Past the list this variant gives an empty name, not "ERROR".
    EXPECT_EQ (browser.getRowName (2), "");

    browser.mouseMove (mouseEventAt (browser, rowPoint (browser, 1).toFloat()));
    ASSERT_EQ (browser.getHoverId(), 1);
    // false: the popup stays open. Row 1 sets 9008 to 0 and 9009 to 0.5, and the value reads
    // 0.001.
    EXPECT_FALSE (browser.activateHovered());
    EXPECT_EQ (rig.processor->getParameterRecord (9008).value, 0.0f);
    EXPECT_EQ (rig.processor->getParameterRecord (9009).value, 0.5f);
    EXPECT_FLOAT_EQ (browser.getValue(), 0.001f);
    EXPECT_TRUE (browser.rowMatchesCurrentState (1));
    // Row 0 lists 9008 at 1.0, which is now 0, so it does not match.
    EXPECT_FALSE (browser.rowMatchesCurrentState (0));

    browser.mouseMove (mouseEventAt (browser, rowPoint (browser, 0).toFloat()));
    browser.activateHovered();
    EXPECT_EQ (rig.processor->getParameterRecord (9008).value, 1.0f);
    EXPECT_TRUE (browser.rowMatchesCurrentState (0));

    // Labels go to the base: Close asks to close.
    browser.mouseMove (mouseEventAt (browser, browser.getCloseRect().getPosition().toFloat()));
    EXPECT_TRUE (browser.activateHovered());
}
