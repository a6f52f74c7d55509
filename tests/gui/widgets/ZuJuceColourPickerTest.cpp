// The colour picker and the palette preview through the recording GL table.

#include "ZuControlTestSupport.h"

#include <gui/widgets/ZuJuceColourPalette.h>
#include <gui/widgets/ZuJuceColourPicker.h>
#include <gui/widgets/ZuJucePalettePreview.h>

#include <gtest/gtest.h>

using namespace zu::test;

namespace
{
// The parameter the picker is attached to; a click must reach this parameter's record in the
// processor.
constexpr int colourParam = 5;

/** A 300 × 200 picker of the whole palette: cells 8 × 11 from (5, 2). */
struct PickerRig
{
    PickerRig()
    {
        rig.add (picker, { 0, 0, 300, 200 });
        picker.attachToParameter (colourParam, rig.editor.get());
        picker.addListener (&listener);
        // The grid has cells only after a frame has laid it out, so press and the hit tests below
        // depend on this call.
        rig.frame(); // lays the grid out
    }

    // A down and an up at the same point make one click, which the listener logs as began, value
    // and ended.
    void press (juce::Point<float> at)
    {
        const auto event = mouseEventAt (picker, at);
        picker.mouseDown (event);
        picker.mouseUp (event);
    }

    ZuOglRecordingRig rig { 320, 220 };
    ZuJuceColourPicker picker { "picker", 36, 17 };
    // log is declared before listener, which takes it at construction, so it already exists when
    // the listener is built.
    std::vector<std::string> log;
    LoggingListener listener { "owner", log };
};

/** The glRecti calls of a 1-pixel outline of area, as drawRect emits them. */
std::vector<std::string> outlineCalls (juce::Rectangle<int> area)
{
    // Builds the four strips in drawRect's order: top, bottom, left, right. For area (10, 20, 5,
    // 4) they are (10, 20, 15, 21), (10, 23, 15, 24), (10, 20, 11, 24) and (14, 20, 15, 24).
    const auto recti = [] (int x1, int y1, int x2, int y2) { return "glRecti(" + std::to_string (x1) + ", " + std::to_string (y1) + ", " + std::to_string (x2) + ", " + std::to_string (y2) + ")"; };
    return { recti (area.getX(), area.getY(), area.getRight(), area.getY() + 1),
             recti (area.getX(), area.getBottom() - 1, area.getRight(), area.getBottom()),
             recti (area.getX(), area.getY(), area.getX() + 1, area.getBottom()),
             recti (area.getRight() - 1, area.getY(), area.getRight(), area.getBottom()) };
}

bool containsInOrder (const std::vector<std::string>& calls, const std::vector<std::string>& wanted)
{
    // The four calls must appear back to back, not merely somewhere in the list.
    return std::search (calls.begin(), calls.end(), wanted.begin(), wanted.end()) != calls.end();
}
} // namespace

TEST (ZuJuceColourPickerTest, AClickSetsTheCellsIndexOverThousandAndBesideTheGridNothing)
{
    PickerRig r;
    EXPECT_EQ (r.picker.getGrid().getOffsetX(), 3);
    EXPECT_EQ (r.picker.getGrid().getCellWidth(), 8);

    // x = 65 is mid-column 7 and y = 18 is inside row 1, so the cell is 7 + 36 = 43, set as 0.043.
    r.press ({ 5.0f + 7 * 8 + 4, 2.0f + 11 + 5 }); // cell (7, 1)
    EXPECT_FLOAT_EQ (r.picker.getValue(), 0.043f);
    EXPECT_FLOAT_EQ (r.rig.processor->getParameterRecord (colourParam).value, 0.043f) << "the editor sets the bound parameter";
    EXPECT_EQ (r.log, (std::vector<std::string> { "owner began picker", "owner value picker", "owner ended picker" }));

    r.log.clear();
    // Cells span x 5 to 292 and y 2 to 188 (36 × 8 and 17 × 11 from (5, 2)). These points lie one
    // pixel left, one right, one above and a few below, so none of them hits a cell.
    for (const auto beside : { juce::Point<float> { 4.0f, 20.0f }, juce::Point<float> { 293.0f, 20.0f }, juce::Point<float> { 100.0f, 1.0f }, juce::Point<float> { 100.0f, 191.0f } })
    {
        r.press (beside);
        EXPECT_FLOAT_EQ (r.picker.getValue(), 0.043f) << beside.toString();
        // valueAt gives -1 for a point outside every cell, and a press there changes nothing.
        EXPECT_FLOAT_EQ (r.picker.valueAt (beside.toInt()), -1.0f);
    }
    EXPECT_EQ (std::count (r.log.begin(), r.log.end(), "owner value picker"), 0) << "nothing set beside the grid";

    // (292, 188) is the bottom-right pixel of cell (35, 16), which is index 611.
    r.press ({ 292.0f, 188.0f }); // the last grey's last pixel
    EXPECT_FLOAT_EQ (r.picker.getValue(), 0.611f);
}

TEST (ZuJuceColourPickerTest, AFrameDrawsEverySwatchThenTheHoverAndTheSelection)
{
    PickerRig r;
    r.picker.setValue (0.043f, false);
    // (22, 36) lies in column (22 - 5) / 8 = 2 and row (36 - 2) / 11 = 3.
    r.picker.mouseMove (mouseEventAt (r.picker, { 5.0f + 2 * 8 + 1, 2.0f + 3 * 11 + 1 })); // cell (2, 3)
    r.rig.gl.clear();
    r.rig.frame();
    const auto rects = r.rig.gl.callsTo ("glRecti");

    // Expected: one background fill, 612 swatches, and 16 strips, which are two four-strip
    // outlines each for the hovered and the selected cell.
    ASSERT_GE (rects.size(), 1u + 612u + 16u);
    EXPECT_EQ (rects[0], "glRecti(0, 0, 300, 200)") << "the background first";
    // Cell (0, 0) spans (5, 2) to (13, 13); its swatch leaves a 2-pixel gap on the left and top.
    // Cell (35, 16) starts at (285, 178), so its swatch is (287, 180) to (293, 189).
    EXPECT_EQ (rects[1], "glRecti(7, 4, 13, 13)") << "cell (0, 0): its swatch right of and below the 2-pixel gap";
    EXPECT_EQ (rects[612], "glRecti(287, 180, 293, 189)") << "cell (35, 16) last";

    const auto& grid = r.picker.getGrid();
    const auto hovered = grid.getCellBounds (2, 3);
    const auto selected = grid.getCellBounds (7, 1);
    // Each marked cell gets an outline shifted by (1, 1) and one grown by a pixel from the cell's
    // own corner; this is why the screenshot test finds the outline a pixel past the bottom-right.
    for (const auto& outline : { hovered.translated (1, 1), hovered.expanded (1, 1).withPosition (hovered.getPosition()), selected.translated (1, 1), selected.expanded (1, 1).withPosition (selected.getPosition()) })
        EXPECT_TRUE (containsInOrder (rects, outlineCalls (outline))) << outline.toString();
    EXPECT_EQ (rects.size(), 1u + 612u + 16u) << "no cover while enabled";

    // Gone: no hover outline; disabled: the cover over everything.
    r.picker.mouseExit (mouseEventAt (r.picker, { -1.0f, -1.0f }));
    // On exit the mouse position becomes (-10, -10), which the grid hits as no cell, so the hover
    // outline goes away.
    EXPECT_EQ (r.picker.getMousePosition(), juce::Point<int> (-10, -10));
    r.picker.setEnabled (false);
    r.rig.gl.clear();
    r.rig.frame();
    const auto disabled = r.rig.gl.callsTo ("glRecti");
    // Only the selection's 8 strips remain, and the cover is one fill over the whole picker, drawn
    // last.
    EXPECT_EQ (disabled.size(), 1u + 612u + 8u + 1u);
    EXPECT_EQ (disabled.back(), "glRecti(0, 0, 300, 200)");
}

TEST (ZuJuceColourPickerTest, ReserveAShortensOnlyTheNextLayout)
{
    PickerRig r;
    EXPECT_EQ (r.picker.getGrid().getCellHeight(), 11);

    // Reserve A takes 15 pixels from the next layout only and then clears itself, so the frame
    // after it returns to 11-pixel cells.
    r.picker.setReserveA (true);
    r.rig.frame();
    EXPECT_EQ (r.picker.getGrid().getCellHeight(), 10) << "(196 - 15) / 17";
    EXPECT_FALSE (r.picker.isReserveA());
    r.rig.frame();
    EXPECT_EQ (r.picker.getGrid().getCellHeight(), 11);

    r.picker.setReserveB (true);
    // Two frames show that reserve B, unlike A, is still applied after the first layout.
    r.rig.frames (2);
    EXPECT_EQ (r.picker.getGrid().getCellHeight(), 10) << "reserve B stays";
}

TEST (ZuJuceColourPickerTest, TinyPickersDrawAndClickWithoutCells)
{
    // Both sizes are below the 40 × 21 needed for one-pixel cells, so there are no swatches and no
    // cell to click.
    for (const auto size : { juce::Rectangle<int> (0, 0, 1, 1), juce::Rectangle<int> (0, 0, 30, 10) })
    {
        ZuOglRecordingRig rig;
        ZuJuceColourPicker picker ("tiny", 36, 17);
        rig.add (picker, size);
        picker.mouseMove (mouseEventAt (picker, { 0.0f, 0.0f }));
        rig.frame();
        EXPECT_EQ (rig.gl.count ("glRecti"), 1) << "the background alone: no swatch has room";

        const auto event = mouseEventAt (picker, { 0.0f, 0.0f });
        picker.mouseDown (event);
        picker.mouseUp (event);
        // No cell is hit, so the value stays at 0.0.
        EXPECT_EQ (picker.getValue(), 0.0f);
    }
}

TEST (ZuJuceColourPickerTest, ThePalettePreviewDrawsEachMode)
{
    struct Case
    {
        int mode;
        int fills; ///< glRecti calls before any outline
    };
    // A 20 × 10 control: strips along x of 1, 5 pixels (20, 4), along y of
    // 1, 2 pixels (10, 5); grey ramps of 1 and 3 pixels (20, 7).
    const Case cases[] = { { 1, 20 }, { 2, 10 }, { 3, 4 }, { 4, 5 }, { 5, 20 }, { 6, 7 } };

    // A button whose paintGL draws the preview in the chosen mode, so one type covers every mode.
    struct Preview : ZuJuceButton
    {
        using ZuJuceButton::ZuJuceButton;
        void paintGL (juce::uint32) override { paintPalettePreviewGL (*this, mode); }
        int mode = 0;
    };

    for (const auto& c : cases)
    {
        ZuOglRecordingRig rig;
        Preview preview ("preview");
        preview.mode = c.mode;
        rig.add (preview, { 0, 0, 20, 10 });
        rig.frame();
        EXPECT_EQ (rig.gl.count ("glRecti"), c.fills) << "mode " << c.mode << ": not chosen, not hovered, no outline";

        // A value of mode / 1000 selects this mode, which adds two four-strip outlines on top of
        // the fills.
        preview.setValue ((float) c.mode / 1000.0f, false);
        rig.gl.clear();
        rig.frame();
        EXPECT_EQ (rig.gl.count ("glRecti"), c.fills + 8) << "mode " << c.mode << " chosen: two outlines";
    }

    // Mode 3's strips: the hue at each strip's start.
    ZuOglRecordingRig rig;
    Preview preview ("preview");
    preview.mode = 3;
    rig.add (preview, { 0, 0, 20, 10 });
    rig.frame();
    // Mode 3's strips are 5 pixels wide, so the third fill starts at x = 10.
    EXPECT_EQ (rig.gl.callsTo ("glRecti")[2], "glRecti(10, 0, 15, 10)");

    // Mode 0: the grey box and its text; an unknown mode: the debug frame.
    preview.mode = 0;
    rig.gl.clear();
    rig.frame();
    EXPECT_EQ (rig.gl.callsTo ("glRecti").front(), "glRecti(0, 0, 20, 10)");
    EXPECT_GT (rig.gl.count ("glTexCoord2f"), 0) << "\"off\" in the bitmap font";

    preview.mode = 9;
    rig.gl.clear();
    rig.frame();
    const auto debug = rig.gl.callsTo ("glRecti");
    // The debug frame is four outline strips and one fill.
    EXPECT_EQ (debug.size(), 5u) << "the debug frame: an outline and a fill";
}
