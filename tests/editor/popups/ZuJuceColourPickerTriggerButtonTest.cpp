#include "ZuControlTestSupport.h"
#include "ZuOglRecordingRig.h"
#include "../ZuQuietOpenGLWarning.h"

#include <editor/popups/ZuJuceColourPickerTriggerButton.h>
#include <gui/fonts/ZuJuceOglFont.h>
#include <gui/widgets/ZuJuceColourPalette.h>

#include <gtest/gtest.h>

using namespace zu::test;

namespace
{
// Parameters of the test processor: "Gain" (default 0.5) holds the colour,
// "Audio Thru" the opacity.
constexpr int colourId = 5;
constexpr int opacityId = 4;

using Rect = juce::Rectangle<int>;

/** A colour trigger on a 600 x 400 editor. */
struct TriggerOnRig
{
    explicit TriggerOnRig (int columns = 36, int rows = 17) : trigger (colourId, columns, rows)
    {
        rig.add (trigger, { 10, 10, 20, 20 });
    }

    float param (int id) { return rig.processor->getParameterRecord (id).value; }

    /** Press and release on the picker at a point of its own. */
    void pressPicker (juce::Point<int> point)
    {
        auto& picker = *trigger.getPicker();
        const auto event = mouseEventAt (picker, point.toFloat());
        picker.mouseDown (event);
        picker.mouseUp (event);
    }

    /** Opens the popup and draws a frame, which lays the grid out. */
    ZuJuceColourPicker& open()
    {
        click (trigger);
        rig.frame();
        return *trigger.getPicker();
    }

    bool shown() { return trigger.isPopupOpen() && trigger.getPicker()->isVisible() && trigger.getPopupBackground().isVisible(); }

    ZuQuietOpenGLWarning quiet;
    ZuOglRecordingRig rig { 600, 400 };
    ZuJuceColourPickerTriggerButton trigger;
};
} // namespace

TEST (ZuJuceColourPickerTriggerButtonTest, PlacementModesPlaceThePanelPickerAndClose)
{
    struct Case
    {
        const char* name;
        int mode, x, y, width, height;
        Rect placed;
    };
    const std::vector<Case> cases = {
        { "from the left edge", 0, 10, 20, 200, 150, { 10, 20, 200, 150 } },
        { "from the right edge", 1, 10, 20, 200, 150, { 390, 20, 200, 150 } },
        { "centred, x unused", 2, 10, 30, 201, 150, { 200, 30, 201, 150 } },
        { "an unknown mode", 7, 10, 20, 200, 150, { 0, 20, 200, 150 } },
        { "a negative mode", -1, 10, 20, 200, 150, { 0, 20, 200, 150 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TriggerOnRig t;
        t.trigger.setPlacement (c.mode, c.x, c.y, c.width, c.height);
        EXPECT_EQ (t.trigger.getPlacedPosition(), c.placed.getPosition());
        EXPECT_EQ (t.trigger.getPopupPanel().getBounds(), c.placed);

        auto& picker = t.open();
        EXPECT_EQ (t.trigger.getPopupPanel().getBounds(), c.placed) << "the base keeps a panel placed beforehand";
        EXPECT_EQ (picker.getBounds(), c.placed);
        EXPECT_EQ (t.trigger.getCloseButton().getBounds(), Rect (c.placed.getRight() - 55, c.placed.getBottom() - 20, 50, 20));

        // Placing an open picker moves it and its Close button along.
        t.trigger.setPlacement (0, 40, 50, 300, 200);
        EXPECT_EQ (picker.getBounds(), Rect (40, 50, 300, 200));
        EXPECT_EQ (t.trigger.getCloseButton().getBounds(), Rect (285, 230, 50, 20));
    }

    // Without an editor the picker goes to x 0.
    ZuJuceColourPickerTriggerButton loose (colourId);
    loose.setPlacement (1, 10, 20, 200, 150);
    EXPECT_EQ (loose.getPlacedPosition(), juce::Point<int> (0, 20));
}

TEST (ZuJuceColourPickerTriggerButtonTest, OpeningCreatesThePickerOnceBoundAndInFront)
{
    TriggerOnRig t (12, 6);
    EXPECT_EQ (t.trigger.getPicker(), nullptr) << "no picker before the first opening";
    EXPECT_EQ (t.trigger.getParameterId(), colourId);
    EXPECT_EQ (t.trigger.getTypeName(), "ZuJuceColourPickerTriggerButton");

    click (t.trigger);
    auto* picker = t.trigger.getPicker();
    ASSERT_NE (picker, nullptr);
    EXPECT_TRUE (t.shown());
    EXPECT_EQ (picker->getName(), "ZuJuceColourPicker");
    EXPECT_EQ (picker->getGrid().getColumns(), 12);
    EXPECT_EQ (picker->getGrid().getRows(), 6);
    EXPECT_EQ (picker->getEditor(), t.rig.editor.get());
    EXPECT_EQ (picker->getParameterId(), colourId);
    EXPECT_FLOAT_EQ (picker->getValue(), 0.5f) << "takes the parameter's value";
    EXPECT_EQ (t.param (colourId), 0.5f) << "pressing the trigger itself sets nothing";

    // Default placement: centred, 20 pixels down, 300 x 200.
    EXPECT_EQ (picker->getBounds(), Rect (150, 20, 300, 200));

    // Picker above the panel, Close above the picker; all state colours grey.
    auto& root = t.rig.root();
    const int n = root.getNumChildComponents();
    EXPECT_EQ (root.getIndexOfChildComponent (&t.trigger.getCloseButton()), n - 1);
    EXPECT_EQ (root.getIndexOfChildComponent (picker), n - 2);
    EXPECT_LT (root.getIndexOfChildComponent (&t.trigger.getPopupPanel()), n - 2);
    for (int state = 0; state < 4; ++state)
        EXPECT_EQ (t.trigger.getCloseButton().getStateColour (state), 0xFF555555u);

    // No opacity row: the grid takes the whole height from the first frame on.
    t.rig.frame();
    const int cellHeight = picker->getGrid().getCellHeight();
    EXPECT_EQ (cellHeight, (200 - 4) / 6);
    t.rig.frame();
    EXPECT_EQ (picker->getGrid().getCellHeight(), cellHeight) << "no jump on the second frame";

    // Closed by Close, opened again: the same picker, with the parameter's new value.
    click (t.trigger.getCloseButton());
    EXPECT_FALSE (t.trigger.isPopupOpen());
    EXPECT_FALSE (picker->isVisible());
    t.rig.processor->setParam (colourId, 0.043f);
    click (t.trigger);
    EXPECT_EQ (t.trigger.getPicker(), picker);
    EXPECT_TRUE (t.shown());
    EXPECT_FLOAT_EQ (picker->getValue(), 0.043f);
}

TEST (ZuJuceColourPickerTriggerButtonTest, AClickInTheGridSetsIndexOverAThousandRecoloursAndCloses)
{
    struct Case
    {
        int columns, rows, column, row, index;
    };
    const std::vector<Case> cases = {
        { 36, 17, 0, 0, 0 },
        { 36, 17, 7, 1, 43 },
        { 36, 17, 35, 16, 611 },
        { 12, 6, 3, 1, 9 + 2 * 36 },
        { 12, 6, 11, 5, 35 + 10 * 36 },
        { 1, 1, 0, 0, 35 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.columns) + " x " + std::to_string (c.rows) + " at " + std::to_string (c.column) + "/" + std::to_string (c.row));
        TriggerOnRig t (c.columns, c.rows);
        auto& picker = t.open();
        ASSERT_EQ (picker.getGrid().cellIndex (c.column, c.row), c.index);

        t.pressPicker (picker.getGrid().getSwatchBounds (c.column, c.row).getCentre());

        EXPECT_FLOAT_EQ (t.param (colourId), (float) c.index / 1000.0f);
        const auto colour = paletteColourForIndex (c.index).getARGB();
        for (int state = 0; state < 4; ++state)
            EXPECT_EQ (t.trigger.getStateColour (state), colour);
        EXPECT_FALSE (t.trigger.isPopupOpen());
        EXPECT_FALSE (picker.isVisible());
        EXPECT_FALSE (t.trigger.getPopupBackground().isVisible());
        EXPECT_FALSE (t.trigger.getCloseButton().isVisible());

        // The next frame fills the trigger with the chosen colour.
        t.rig.gl.clear();
        t.rig.frame();
        EXPECT_TRUE (hasCall (t.rig.gl.getCalls(), colourCall (colour)));
    }
}

TEST (ZuJuceColourPickerTriggerButtonTest, AClickJustOutsideTheGridSetsNothingAndStaysOpen)
{
    TriggerOnRig t;
    auto& picker = t.open();
    const auto& grid = picker.getGrid();
    const auto first = grid.getCellBounds (0, 0);
    const auto last = grid.getCellBounds (grid.getColumns() - 1, grid.getRows() - 1);

    // 300 px wide: offset 3 and margin 2 before the first cell, cells of 8.
    ASSERT_EQ (first.getX(), 5);
    ASSERT_EQ (grid.getCellWidth(), 8);

    for (const auto point : { first.getPosition() - juce::Point<int> (1, 0),
                              juce::Point<int> (last.getRight(), last.getCentreY()),
                              juce::Point<int> (last.getCentreX(), last.getBottom()) })
    {
        SCOPED_TRACE (point.toString());
        t.pressPicker (point);
        EXPECT_EQ (t.param (colourId), 0.5f);
        EXPECT_TRUE (t.shown());
    }
}

TEST (ZuJuceColourPickerTriggerButtonTest, TheOpacityFieldEditsItsParameterAndTintsTheOpenTrigger)
{
    TriggerOnRig t;
    t.trigger.setOpacityParameter (opacityId);
    t.rig.processor->setParam (opacityId, 0.75f);
    t.trigger.setPlacement (0, 10, 20, 300, 200);
    t.open();

    auto& label = t.trigger.getOpacityLabel();
    auto& field = t.trigger.getOpacityField();
    EXPECT_EQ (label.getBounds(), Rect (20, 195, 50, 20));
    EXPECT_EQ (field.getBounds(), Rect (70, 195, 50, 20));
    for (int state = 0; state < 4; ++state)
    {
        EXPECT_EQ (label.getStateText (state), "Opacity");
        EXPECT_EQ (label.getStateColour (state), 0x00000000u);
    }
    EXPECT_EQ (label.getFont(), t.rig.root().getFont (ZuOglComponent::fontText11));
    EXPECT_EQ (field.getFont(), t.rig.root().getFont (ZuOglComponent::fontText10));
    EXPECT_EQ (field.getBackgroundColour(), 0xFF323232u);
    EXPECT_EQ (field.getNumericMode(), ZuJuceTextEdit::decimalNumber);
    EXPECT_EQ (field.getParameterId(), opacityId);
    EXPECT_EQ (field.getText(), "0.75");
    EXPECT_TRUE (label.isVisible() && field.isVisible());
    const int n = t.rig.root().getNumChildComponents();
    EXPECT_EQ (t.rig.root().getIndexOfChildComponent (&field), n - 1) << "in front of the picker";

    // Every layout keeps the row free: the grid ends above the field.
    for (int frame = 0; frame < 3; ++frame)
    {
        t.rig.frame();
        const auto& grid = t.trigger.getPicker()->getGrid();
        EXPECT_EQ (grid.getCellHeight(), (200 - 4 - 15) / 17);
        EXPECT_LE (20 + grid.getCellBounds (0, 16).getBottom(), field.getY());
    }

    // Typed text is a decimal number that reaches the parameter; the popup stays open.
    field.setText ("0.25");
    EXPECT_FLOAT_EQ (t.param (opacityId), 0.25f);
    EXPECT_TRUE (t.shown());

    // While open, the trigger shows the colour at the field's opacity.
    const auto colour = paletteColourForValue (0.5f);
    t.trigger.refreshSwatch(); // its 30 ms timer on the message thread
    t.rig.gl.clear();
    t.rig.frame();
    EXPECT_TRUE (hasCall (t.rig.gl.getCalls(), colourCall (colour.withAlpha (0.25f).getARGB())));

    // Closed: the opacity controls go and the trigger is opaque again.
    click (t.trigger.getCloseButton());
    EXPECT_FALSE (label.isVisible());
    EXPECT_FALSE (field.isVisible());
    t.rig.gl.clear();
    t.rig.frame();
    EXPECT_TRUE (hasCall (t.rig.gl.getCalls(), colourCall (colour.getARGB())));
    EXPECT_FALSE (hasCall (t.rig.gl.getCalls(), colourCall (colour.withAlpha (0.25f).getARGB())));

    // Without an opacity parameter the row is never shown.
    TriggerOnRig plain;
    plain.open();
    EXPECT_EQ (plain.trigger.getOpacityLabel().getParentComponent(), nullptr);
    EXPECT_EQ (plain.trigger.getOpacityField().getParentComponent(), nullptr);
}

TEST (ZuJuceColourPickerTriggerButtonTest, MovingTheTriggerPlacesThePickerAgainOnlyWhenFollowing)
{
    for (const bool follow : { false, true })
    {
        SCOPED_TRACE (follow ? "following" : "not following");
        TriggerOnRig t;
        t.trigger.setFollowMoves (follow);
        t.trigger.setPlacement (1, 10, 20, 200, 150);
        ASSERT_EQ (t.trigger.getPlacedPosition().x, 390);

        t.rig.editor->setSize (800, 400);
        t.trigger.setTopLeftPosition (50, 60);
        EXPECT_EQ (t.trigger.getPlacedPosition().x, follow ? 590 : 390);
        EXPECT_EQ (t.trigger.getPopupPanel().getX(), follow ? 590 : 390);
    }
}

TEST (ZuJuceColourPickerTriggerButtonTest, ValuesOutsideTheTableAreDrawnFromInsideIt)
{
    // An automation value past 1 draws palette index 1000 at most (the grey column's limit).
    for (const float value : { 0.0f, 0.611f, 0.647f, 1.0f })
    {
        SCOPED_TRACE (value);
        TriggerOnRig t;
        t.rig.processor->getParameterRecord (colourId).value = value;
        t.trigger.refreshSwatch(); // its 30 ms timer on the message thread
        t.rig.gl.clear();
        t.rig.frame();
        EXPECT_TRUE (hasCall (t.rig.gl.getCalls(), colourCall (paletteColourForValue (value).getARGB())));
    }
}

TEST (ZuJuceColourPickerTriggerButtonTest, TheSoftwarePaintFillsTheParameterColour)
{
    TriggerOnRig t;
    t.rig.processor->setParam (colourId, 0.043f);
    juce::Image picture (juce::Image::ARGB, 20, 20, true);
    {
        juce::Graphics g (picture);
        t.trigger.paint (g);
    }
    EXPECT_EQ (picture.getPixelAt (10, 10).getARGB(), paletteColourForIndex (43).getARGB());

    // Without an editor there is no parameter to show: the debug outline only.
    ZuJuceColourPickerTriggerButton loose (colourId);
    loose.setSize (20, 20);
    juce::Image empty (juce::Image::ARGB, 20, 20, true);
    {
        juce::Graphics g (empty);
        loose.paint (g);
    }
    EXPECT_EQ (empty.getPixelAt (10, 10).getAlpha(), 0);
    EXPECT_GT (empty.getPixelAt (0, 10).getAlpha(), 0);
}
