/*
 * Tests the selector control: how a value maps to a row through an index offset or a list of
 * explicit values, picking a row from the list, the background over the whole editor that closes
 * the list without a change, where the list opens in editor coordinates, disabled rows, item
 * colours and flags kept across setItems, stepping through rows in drag mode, and what gets drawn.
 * With an offset, a row's value is (row + offset) x 0.001; with explicit values it is the listed
 * integer divided by 1000. Most tests use SelectorOnRig, whose logging listener records the begin,
 * value and end events in order.
 */
#include "ZuControlTestSupport.h"

#include <gui/fonts/ZuJuceOglFont.h>
#include <gui/widgets/ZuJuceSelectorControl.h>

#include <gtest/gtest.h>

using namespace zu::test;
using Log = std::vector<std::string>;

namespace
{
const juce::StringArray threeItems { "Low", "Mid", "High" };

/** A named selector on a rig, with items and a logging listener. */
struct SelectorOnRig
{
    explicit SelectorOnRig (juce::Rectangle<int> bounds = { 20, 20, 100, 20 }, int width = 200, int height = 200)
        : rig (width, height)
    {
        selector.setItems (threeItems, 0);
        selector.addListener (&listener);
        // Adding the control to the rig gives it the editor and font that opening the list needs,
        // as the fontless case at the end of the list-position test shows.
        rig.add (selector, bounds);
    }

    /** Presses a row of the open list. */
    void pick (int row)
    {
        auto& popup = selector.getPopup();
        // x 5, one pixel below the top of the row, so the press always lands inside the row it
        // names.
        popup.mouseDown (mouseEventAt (popup, { 5.0f, (float) (row * popup.getRowHeight() + 1) }));
    }

    ZuOglRecordingRig rig;
    ZuJuceSelectorControl selector;
    Log log;
    LoggingListener listener { "selector", log };
};
} // namespace

TEST (ZuJuceSelectorControlTest, TheValueSelectsARowByOffsetOrExplicitValues)
{
    struct Case
    {
        const char* name;
        int offset;
        juce::Array<int> values;
        float value;
        int index;
        const char* text;
    };

    // With no explicit values, row = value x 1000 - offset: 0.0015 rounds to row 2, and 0.001 with
    // offset 2 gives -1. With explicit values, the row is the one whose entry / 1000 equals the
    // value, and -1 if none does.
    const std::vector<Case> cases = {
        { "0.0015 rounds to row 2", 0, {}, 0.0015f, 2, "High" },
        { "row 1", 0, {}, 0.001f, 1, "Mid" },
        { "past the items: no text", 0, {}, 0.5f, 500, "" },
        { "offset 2: 0.001 selects nothing", 2, {}, 0.001f, -1, "" },
        { "offset 2: 0.002 is row 0", 2, {}, 0.002f, 0, "Low" },
        { "explicit: 0.5 is row 1", 0, { 0, 500, 1000 }, 0.5f, 1, "Mid" },
        { "explicit: 1.0 is row 2", 0, { 0, 500, 1000 }, 1.0f, 2, "High" },
        { "explicit: 0.3 is no row", 0, { 0, 500, 1000 }, 0.3f, -1, "" },
        { "explicit, short list: a row beyond it stands for 0", 0, { 500 }, 0.0f, 1, "Mid" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ZuJuceSelectorControl selector;
        selector.setItems (threeItems, c.offset);
        selector.setItemValues (c.values);
        selector.setPrefix ("Mode: ");
        selector.setValue (c.value, false);
        EXPECT_EQ (selector.getSelectedIndex(), c.index);
        EXPECT_EQ (selector.getSelectedItemText(), juce::String (c.text));
        // The prefix comes first even when the item text is empty, which leaves just "Mode: ".
        EXPECT_EQ (selector.getDisplayText(), "Mode: " + juce::String (c.text));
    }

    ZuJuceSelectorControl custom;
    custom.setItems (threeItems, 0);
    custom.setValue (0.001f, false);
    // Showing custom text drops the selection to -1 and makes it the whole display text.
    custom.setCustomText ("Custom", true);
    EXPECT_EQ (custom.getSelectedIndex(), -1);
    EXPECT_EQ (custom.getDisplayText(), juce::String ("Custom"));

    ZuJuceSelectorControl empty;
    empty.setItemValues ({ 0 });
    EXPECT_EQ (empty.getSelectedIndex(), -1) << "explicit values without items";
}

// Each case opens the list with a click and picks a row. It then checks the value written back,
// that the custom text is gone, and that the list and its background hide again.
TEST (ZuJuceSelectorControlTest, PickingARowSetsItsValueAndClosesTheList)
{
    struct Case
    {
        const char* name;
        int offset;
        juce::Array<int> values;
        int row;
        float value;
    };

    for (const auto& c : std::vector<Case> { { "row 1", 0, {}, 1, 0.001f }, { "offset 2, row 0", 2, {}, 0, 0.002f }, { "explicit, row 2", 0, { 0, 500, 1000 }, 2, 1.0f }, { "explicit, row 1", 0, { 0, 500, 1000 }, 1, 0.5f } })
    {
        SCOPED_TRACE (c.name);
        SelectorOnRig s;
        s.selector.setItems (threeItems, c.offset);
        s.selector.setItemValues (c.values);
        // Custom text is shown first so that the pick can be seen to clear it.
        s.selector.setCustomText ("Custom", true);

        click (s.selector);
        ASSERT_TRUE (s.selector.isPopupOpen());
        EXPECT_TRUE (s.selector.getPopup().isVisible());
        EXPECT_TRUE (s.selector.getPopupBackground().isVisible());
        // Opening the list begins a gesture but reports no value yet.
        EXPECT_EQ (s.log, (Log { "selector began " }));

        s.pick (c.row);
        EXPECT_FLOAT_EQ (s.selector.getValue(), c.value);
        EXPECT_FALSE (s.selector.isCustomTextShown());
        EXPECT_EQ (s.selector.getSelectedIndex(), c.row);
        EXPECT_FALSE (s.selector.isPopupOpen());
        EXPECT_FALSE (s.selector.getPopup().isVisible());
        EXPECT_FALSE (s.selector.getPopupBackground().isVisible());
        // The pick reports its value inside the gesture, and then the gesture ends.
        EXPECT_EQ (s.log, (Log { "selector began ", "selector value ", "selector ended " }));
    }
}

TEST (ZuJuceSelectorControlTest, TheBackgroundCoversTheEditorAndAClickOnItClosesUnchanged)
{
    SelectorOnRig s;
    s.selector.setValue (0.002f, false);
    click (s.selector);

    auto& background = s.selector.getPopupBackground();
    EXPECT_EQ (background.getName(), juce::String (".m_btnPopupBackground"));
    EXPECT_EQ (s.selector.getPopup().getName(), juce::String (".m_Popup"));
    EXPECT_EQ (s.selector.getName(), juce::String());
    // The background is placed under the editor's root rather than inside the selector, so it can
    // cover the editor's whole area.
    EXPECT_EQ (background.getParentComponent(), &s.rig.root());
    EXPECT_EQ (s.rig.root().getChildren().getLast(), &s.selector.getPopup()) << "the list on top, the background under it";
    EXPECT_EQ (s.rig.root().getIndexOfChildComponent (&background), s.rig.root().getNumChildComponents() - 2);
    EXPECT_EQ (background.getBounds(), s.rig.editor->getLocalBounds());
    // States 0 and 3 share the same colour.
    EXPECT_EQ (background.getStateColour (0), 0x64000000u);
    EXPECT_EQ (background.getStateColour (3), 0x64000000u);

    // A click on the background ends the gesture with no value event, so the value stays at 0.002.
    click (background);
    EXPECT_FALSE (s.selector.isPopupOpen());
    EXPECT_FLOAT_EQ (s.selector.getValue(), 0.002f);
    EXPECT_FALSE (s.selector.isGestureActive());
    EXPECT_EQ (s.log, (Log { "selector began ", "selector ended " }));

    // Opened again, the list and the background come back.
    click (s.selector);
    EXPECT_TRUE (s.selector.getPopup().isVisible());
    EXPECT_TRUE (background.isVisible());
}

TEST (ZuJuceSelectorControlTest, TheListOpensBelowAboveOrCentredInEditorCoordinates)
{
    // Each case gives the control's y inside the panel, the item count, and the list's expected y
    // in editor coordinates.
    struct Case
    {
        const char* name;
        int y;
        int items;
        int expectedY;
    };

    // Editor 200 high, control 20 high, rows 10 high.
    const std::vector<Case> cases = {
        { "below", 20, 3, 40 },
        { "still below: ends 10 above the bottom", 140, 3, 160 },
        { "above: ends at the control's bottom edge", 141, 3, 131 },
        { "centred on the bottom edge", 80, 20, 0 },
    };

    // x is 30 for the panel plus 15 for the control, which gives 45. At y 20 the list opens below,
    // at 40. At 140 it would end at 190, exactly 10 above the bottom, so it stays below. At 141 it
    // would end at 191, so it flips above and ends at the control's bottom, 161, which gives 131.
    // Twenty rows are 200 high; centred on the bottom edge at 100 they start at 0.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ZuOglRecordingRig rig (200, 200);
        juce::Component panel; // the selector sits in a panel inside the root
        panel.setBounds (30, 0, 150, 200);
        rig.root().addAndMakeVisible (panel);
        ZuJuceSelectorControl selector;
        juce::StringArray items;
        for (int i = 0; i < c.items; ++i)
            items.add ("Item " + juce::String (i));
        selector.setItems (items, 0);
        selector.setRowHeight (10);
        selector.setBounds (15, c.y, 100, 20);
        panel.addAndMakeVisible (selector);
        // The selector sits in a plain panel and was not added through rig.add, so it gets the
        // editor directly.
        selector.setEditor (rig.editor.get());

        selector.openPopup();
        ASSERT_TRUE (selector.isPopupOpen());
        EXPECT_EQ (selector.getPopup().getBounds(), juce::Rectangle<int> (45, c.expectedY, 100, c.items * 10));
        selector.closePopup();
    }

    ZuJuceSelectorControl fontless;
    fontless.openPopup();
    EXPECT_FALSE (fontless.isPopupOpen()) << "no font, no editor: nothing opens";
}

TEST (ZuJuceSelectorControlTest, DisabledRowsNeitherHoverNorPick)
{
    SelectorOnRig s;
    s.selector.setItemDisabled (1, true);
    click (s.selector);
    auto& popup = s.selector.getPopup();
    const int rowHeight = popup.getRowHeight();
    ASSERT_GT (rowHeight, 0);
    EXPECT_EQ (rowHeight, s.rig.root().getDefaultFont()->getLineHeight() + 2);

    // rowHeight + 1 lands in row 1, the disabled row. It still counts as hovered but is drawn
    // without the hover colour.
    popup.mouseMove (mouseEventAt (popup, { 5.0f, (float) rowHeight + 1.0f }));
    EXPECT_EQ (popup.getHoveredRow(), 1);
    s.rig.gl.clear();
    s.rig.frame();
    EXPECT_FALSE (hasCall (s.rig.gl.getCalls(), colourCall (popup.getHoverRowColour()))) << "no hover highlight";

    s.pick (1);
    EXPECT_TRUE (s.selector.isPopupOpen()) << "a disabled row does nothing";
    EXPECT_EQ (s.selector.getValue(), 0.0f);

    // Row 2 is enabled, so hovering it brings back the hover colour. The selected colour for row 0
    // is drawn too, and row 1's text is white darkened by 0.4.
    popup.mouseMove (mouseEventAt (popup, { 5.0f, 2.0f * (float) rowHeight + 1.0f }));
    s.rig.gl.clear();
    s.rig.frame();
    EXPECT_TRUE (hasCall (s.rig.gl.getCalls(), colourCall (popup.getHoverRowColour())));
    EXPECT_TRUE (hasCall (s.rig.gl.getCalls(), colourCall (popup.getSelectedRowColour()))) << "row 0 is selected";
    EXPECT_TRUE (hasCall (s.rig.gl.getCalls(), colourCall (juce::Colour (0xFFFFFFFF).darker (0.4f).getARGB()))) << "the disabled row's text";

    popup.mouseExit (mouseEventAt (popup, {}));
    // Leaving the list sets the hovered row back to -1.
    EXPECT_EQ (popup.getHoveredRow(), -1);
}

// Calling setItems with the same strings keeps each row's colour and flags. New strings reset
// them.
TEST (ZuJuceSelectorControlTest, TheSameItemsKeepTheirRowColoursAndFlags)
{
    ZuJuceSelectorControl selector;
    selector.setTextColour (0xFF00FF00);
    selector.setItems (threeItems, 0);
    EXPECT_EQ (selector.getItemColour (2), 0xFF00FF00u);
    EXPECT_FALSE (selector.isItemDisabled (0));
    EXPECT_TRUE (selector.isItemDimmedWhenDisabled (0));

    selector.setItemColour (1, 0xFFFF0000);
    selector.setItemDisabled (2, true);
    selector.setItemDimmedWhenDisabled (2, false);
    // Same strings with a new offset: each row keeps its colour, disabled flag and dimmed flag.
    selector.setItems (threeItems, 1);
    EXPECT_EQ (selector.getItemColour (1), 0xFFFF0000u);
    EXPECT_TRUE (selector.isItemDisabled (2));
    EXPECT_FALSE (selector.isItemDimmedWhenDisabled (2));
    EXPECT_EQ (selector.getIndexOffset(), 1) << "the offset is taken all the same";

    // Different strings: row colours go back to the text colour, and the flags go back to enabled
    // and dimmed when disabled.
    selector.setItems ({ "One", "Two", "Three" }, 0);
    EXPECT_EQ (selector.getItemColour (1), 0xFF00FF00u);
    EXPECT_FALSE (selector.isItemDisabled (2));
    EXPECT_TRUE (selector.isItemDimmedWhenDisabled (2));
    EXPECT_EQ (selector.getItemColour (7), 0xFF00FF00u) << "outside the items: the text colour";
    // An index of -1 counts as enabled.
    EXPECT_FALSE (selector.isItemDisabled (-1));
}

TEST (ZuJuceSelectorControlTest, DragModeStepsThroughTheRows)
{
    struct Case
    {
        const char* name;
        int offset;
        juce::Array<int> values;
        float start;
        float dragY;
        float value;
    };

    const juce::StringArray sevenItems { "0", "1", "2", "3", "4", "5", "6" };
    // Dragging up raises the row. From row 3, 25 px steps two rows to row 5, and 9 px steps none.
    // Long drags stop at row 0 or row 6. With offset 2, row 5 is 0.007; with explicit values it is
    // 500 / 1000.
    const std::vector<Case> cases = {
        { "25 px up from row 3: row 5", 0, {}, 0.003f, -25.0f, 0.005f },
        { "with offset 2: row 5 is 0.007", 2, {}, 0.005f, -25.0f, 0.007f },
        { "explicit values", 0, { 0, 100, 200, 300, 400, 500, 600 }, 0.3f, -25.0f, 0.5f },
        { "down past the first row: row 0", 0, {}, 0.003f, 80.0f, 0.0f },
        { "up past the last row: row 6", 0, {}, 0.003f, -200.0f, 0.006f },
        { "9 px: no step", 0, {}, 0.003f, -9.0f, 0.003f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SelectorOnRig s;
        s.selector.setItems (sevenItems, c.offset);
        s.selector.setItemValues (c.values);
        s.selector.setDragMode (true);
        s.selector.setValue (c.start, false);

        const juce::Point<float> press (10.0f, 10.0f);
        s.selector.mouseDown (mouseEventAt (s.selector, press));
        // The drag event gives press as its down position, so the control sees a purely vertical
        // offset of dragY.
        s.selector.mouseDrag (mouseEventAt (s.selector, press + juce::Point<float> (0.0f, c.dragY), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), true, press));
        EXPECT_FLOAT_EQ (s.selector.getValue(), c.value);
        EXPECT_FALSE (s.selector.isPopupOpen());

        s.selector.mouseUp (mouseEventAt (s.selector, press + juce::Point<float> (0.0f, c.dragY), {}, true, press));
        EXPECT_FALSE (s.selector.isGestureActive()) << "the drag's gesture ends with the mouse";
        EXPECT_FALSE (s.selector.isPopupOpen());
    }

    // A click without movement opens the list.
    SelectorOnRig s;
    // In drag mode, a click without movement still opens the list, and the gesture stays open
    // until closePopup.
    s.selector.setDragMode (true);
    click (s.selector);
    EXPECT_TRUE (s.selector.isPopupOpen());
    EXPECT_TRUE (s.selector.isGestureActive());
    s.selector.closePopup();
    // Two begin/end pairs are logged by the time the list has closed.
    EXPECT_EQ (s.log, (Log { "selector began ", "selector ended ", "selector began ", "selector ended " }));

    // Dimmed: nothing.
    s.selector.setDimmed (true);
    click (s.selector);
    EXPECT_FALSE (s.selector.isPopupOpen());
}

TEST (ZuJuceSelectorControlTest, DrawsTheArrowWhileHoveredAndTheFittedText)
{
    SelectorOnRig s ({ 20, 20, 100, 20 });
    s.selector.setValue (0.002f, false);
    s.selector.setBackgroundColour (0xFF323232);
    const int lineHeight = s.rig.root().getDefaultFont()->getLineHeight();
    ASSERT_GT (lineHeight, 5);

    s.rig.gl.clear();
    s.rig.frame();
    // Each glBegin must be closed by a glEnd, so every recorded batch is complete.
    EXPECT_EQ (s.rig.gl.count ("glBegin"), s.rig.gl.count ("glEnd"));
    for (const auto& call : s.rig.gl.callsTo ("glBegin"))
        EXPECT_NE (call, "glBegin(GL_POLYGON)") << "no arrow unless hovered";
    // The background fills the control's 100 x 20 area in local coordinates.
    EXPECT_TRUE (hasCall (s.rig.gl.getCalls(), "glRecti(0, 0, 100, 20)")) << "the background";

    s.selector.mouseEnter (mouseEventAt (s.selector, {}));
    s.rig.gl.clear();
    s.rig.frame();
    const auto calls = callsFrom (s.rig.gl.getCalls(), "glBegin(GL_POLYGON)");
    ASSERT_GE (calls.size(), 5u);
    // With line height L, the side is a = L - 5, the right inset is e = (L + 1) / 2, and top = (20
    // - a) / 2 - 1. For L = 13: a = 8, e = 7, top = 5, so the triangle is (85, 7), (93, 7), (89,
    // 15).
    const int a = lineHeight - 5, e = (lineHeight + 1) / 2, top = (20 - a) / 2 - 1;
    EXPECT_EQ (calls[1], "glVertex2i(" + std::to_string (100 - e - a) + ", " + std::to_string (top + 2) + ")");
    EXPECT_EQ (calls[2], "glVertex2i(" + std::to_string (100 - e) + ", " + std::to_string (top + 2) + ")");
    EXPECT_EQ (calls[3], "glVertex2i(" + std::to_string (100 - e - a / 2) + ", " + std::to_string (20 - top) + ")");
    EXPECT_EQ (calls[4], "glEnd()");

    // While the list is open the arrow goes.
    click (s.selector);
    s.rig.gl.clear();
    s.rig.frame();
    // With the list open and the mouse still over the control, no polygon is drawn.
    for (const auto& call : s.rig.gl.callsTo ("glBegin"))
        EXPECT_NE (call, "glBegin(GL_POLYGON)");
    s.selector.closePopup();

    EXPECT_EQ (s.selector.getTypeName(), juce::String ("ZuJuceSelectorControl"));
    EXPECT_EQ (s.selector.getPopup().getTypeName(), juce::String ("ZuJuceSelectorPopUp"));
    EXPECT_EQ (s.selector.getPopup().getBackgroundColour(), 0xF0404040u);
    EXPECT_EQ (s.selector.getPopup().getSelectedRowColour(), 0xFF545454u);
    EXPECT_EQ (s.selector.getPopup().getHoverRowColour(), 0xFF727272u);
}
