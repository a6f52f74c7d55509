// The GL grid through the recording GL table: nothing without an editor,
// the background tree and the cell backgrounds in order, the debug overlay
// (colours, fixed tracks, spans across the gap, the overflow blink and
// outline), the editor handed to GL components only, and a render thread
// drawing while cells move between two grids.

#include "ZuControlTestSupport.h"
#include "ZuOglRecordingRig.h"
#include "meters/ZuMeterTestSupport.h"
#include "opengl/ZuOglTestChildren.h"

#include <gui/widgets/ZuJuceOglGridComponent.h>

#include <gtest/gtest.h>

using namespace zu::test;
using Grid = ZuJuceOglGridComponent;

namespace
{
// Opaque ARGB colours that the debug overlay alternates between. The expected fills use them at
// alpha 64.
constexpr juce::uint32 cyan = 0xFF00FFFF, magenta = 0xFFFF00FF;

/** A grid of columns x rows flexible tracks, laid out automatically. */
void shape (Grid& grid, int columns, int rows, int gap = 0)
{
    grid.setNumColumns (columns);
    grid.setNumRows (rows);
    // Column and row gaps get the same value. The default 0 splits a 100 x 100 grid into two
    // 50-pixel tracks each way, which the overlay expectations below assume.
    grid.setGaps (gap, gap);
    grid.setAutoLayout (true);
}

// Turns on this grid's own debug switch and records one frame. Each fill is inset by one pixel in
// its cell, so a 50 x 50 cell gives a 48 x 48 rect at (1, 1).
std::vector<DrawnRect> overlayFrame (ZuOglRecordingRig& rig, Grid& grid)
{
    grid.setDebugOutline (true);
    return frameRects (rig);
}
} // namespace

// A recorder is bound but the grid has no editor, so a frame must issue no GL calls, even with the
// debug outline on.
TEST (ZuJuceOglGridComponentTest, NothingWithoutAnEditor)
{
    ZuOglRecorder gl;
    ZuOglFunctions::ScopedBinding binding (gl);
    Grid grid ("Main Grid");
    grid.setBounds (0, 0, 100, 100);
    shape (grid, 2, 2);
    grid.setDebugOutline (true);
    grid.renderGL (16);
    EXPECT_TRUE (gl.getCalls().empty());
    EXPECT_EQ (grid.getTypeName(), "ZuJuceOglGridComponent");
}

// The background tree paints first, depth first and without hidden children. The cell backgrounds
// follow in row-major order, whatever order they were set in.
TEST (ZuJuceOglGridComponentTest, BackgroundTreeParentsFirstThenCellBackgroundsRowByRow)
{
    ZuOglRecordingRig rig (200, 100);
    Grid grid ("Level Meter Grid");
    rig.add (grid, { 0, 0, 100, 100 });
    shape (grid, 2, 2);

    std::vector<std::string> log;
    LoggingChild background ("bg", log), child ("bg child", log), grandchild ("bg grandchild", log), hidden ("hidden", log);
    background.addAndMakeVisible (child);
    child.addAndMakeVisible (grandchild);
    // addChildComponent leaves "hidden" invisible, so its paint must not appear in the log.
    background.addChildComponent (hidden);
    grid.setBackgroundComponent (&background, false, true);

    LoggingChild c00 ("cell 0 0", log), c10 ("cell 1 0", log), c01 ("cell 0 1", log), invisible ("invisible cell", log);
    juce::Component plain;
    // Set in the order (1, 0), (0, 1), (0, 0), which shows that paint order comes from the cell's
    // position and not from the order of the calls.
    grid.setCellBackground (1, 0, &c10, false, true);
    grid.setCellBackground (0, 1, &c01, false, true);
    grid.setCellBackground (0, 0, &c00, false, true);
    // Cell (1, 1) gets a plain juce::Component, so it adds no line to the log.
    grid.setCellBackground (1, 1, &plain, false, true);
    LoggingChild childOfCell ("child of a cell background", log);
    // Added after placement; the expected log has no line for it.
    c00.addAndMakeVisible (childOfCell);

    rig.frame();
    EXPECT_EQ (log, (std::vector<std::string> { "bg paint", "bg child paint", "bg grandchild paint", "cell 0 0 paint", "cell 1 0 paint", "cell 0 1 paint" }));

    // Each drawn in its own place: the translation of its position, undone after.
    rig.gl.clear();
    rig.frame();
    const auto calls = rig.gl.getCalls();
    // Every push must be matched by a pop so that one cell's translation does not carry into the
    // next.
    EXPECT_EQ (rig.gl.count ("glPushMatrix"), rig.gl.count ("glPopMatrix"));
    // Cells in a 100-wide 2 x 2 grid are 50 apart, so column 1 shifts x by 50 and row 1 shifts y
    // by 50.
    EXPECT_TRUE (hasCall (calls, "glTranslatef(50, 0, 0)")) << "cell (1, 0)";
    EXPECT_TRUE (hasCall (calls, "glTranslatef(0, 50, 0)")) << "cell (0, 1)";
}

// Each scenario has its own scope, rig and grid, so no state carries from one to the next.
TEST (ZuJuceOglGridComponentTest, DebugOverlayColoursSpansAndOverflow)
{
    {
        SCOPED_TRACE ("2 x 2: cyan where row + column is even; 200 in fixed tracks");
        ZuOglRecordingRig rig (200, 120);
        Grid grid ("Statistics Grid");
        rig.add (grid, { 0, 0, 100, 100 });
        shape (grid, 2, 2);
        // Cyan where column + row is even, at (0, 0) and (1, 1); magenta at the other two cells.
        // Each fill is 48 x 48 at alpha 64.
        EXPECT_EQ (overlayFrame (rig, grid), (std::vector<DrawnRect> { { { 1, 1, 48, 48 }, colourWithAlpha (cyan, 64) }, { { 51, 1, 48, 48 }, colourWithAlpha (magenta, 64) }, { { 1, 51, 48, 48 }, colourWithAlpha (magenta, 64) }, { { 51, 51, 48, 48 }, colourWithAlpha (cyan, 64) } }));

        // Fixing row 1 at 50 pixels changes the colours of that row's cells. Cell (0, 0), in the
        // flexible row, keeps plain cyan.
        grid.setRowHeight (1, 50, true);
        const auto fixedRow = frameRects (rig);
        ASSERT_EQ (fixedRow.size(), 4u);
        EXPECT_EQ (fixedRow[0].colour, colourWithAlpha (cyan, 64));
        EXPECT_EQ (fixedRow[2].colour, colourWithAlpha (0xFFFFC8FF, 64)) << "magenta, green 200";
        EXPECT_EQ (fixedRow[3].colour, colourWithAlpha (0xFFC8FFFF, 64)) << "cyan, red 200";

        grid.setDebugOutline (false);
        EXPECT_TRUE (frameRects (rig).empty()) << "both switches off: no overlay";
        // The all-grids switch is static and reaches every grid. It is reset before the scope ends
        // so that later tests start with it off.
        Grid::setAllGridsDebug (true);
        EXPECT_EQ (frameRects (rig).size(), 4u) << "the process-wide switch";
        Grid::setAllGridsDebug (false);
    }
    {
        SCOPED_TRACE ("a two-column span: one fill across the gap");
        ZuOglRecordingRig rig (200, 120);
        Grid grid ("ChooseButton Grid");
        // 104 wide with a gap of 4 leaves two 50-pixel columns. A span over both gives one fill
        // from x 1 to x 103, 102 wide, covering the gap.
        rig.add (grid, { 0, 0, 104, 50 });
        shape (grid, 2, 1, 4);
        grid.setCellSpan (0, 0, 2, 1);
        EXPECT_EQ (overlayFrame (rig, grid), (std::vector<DrawnRect> { { { 1, 1, 102, 48 }, colourWithAlpha (cyan, 64) } }));
        EXPECT_FALSE (grid.wasOverflowing());
    }
    {
        SCOPED_TRACE ("a cell outside the grid blinks and the grid is outlined red");
        ZuOglRecordingRig rig (300, 120);
        Grid grid ("Gain Control Grid");
        rig.add (grid, { 0, 0, 100, 50 });
        shape (grid, 2, 1);
        // Two fixed 80-pixel columns need 160 pixels in a grid 100 wide, so column 1 runs past the
        // edge.
        grid.setColumnWidth (0, 80, true);
        grid.setColumnWidth (1, 80, true);
        // At a whole second, the blink phase is in the first half, which gives the fill alpha 64.
        rig.clock.setMilliseconds (10000.0);
        auto rects = overlayFrame (rig, grid);
        EXPECT_TRUE (grid.wasOverflowing());
        // The two cell fills come first, then four opaque red strips that outline the grid.
        ASSERT_EQ (rects.size(), 2u + 4u);
        // Shifting the ARGB value right by 24 leaves only its alpha byte.
        EXPECT_EQ (rects[0].colour >> 24, 64u) << "inside";
        EXPECT_EQ (rects[1].colour >> 24, 64u) << "first half second";
        for (size_t i = 2; i < rects.size(); ++i)
            EXPECT_EQ (rects[i].colour, 0xFFFF0000u) << "the outline strips";

        // 600 ms later the overflowing cell's alpha doubles from 64 to 128, and the outline is
        // still drawn.
        rig.clock.setMilliseconds (10600.0);
        rects = frameRects (rig);
        ASSERT_EQ (rects.size(), 6u);
        EXPECT_EQ (rects[1].colour >> 24, 128u) << "second half";
    }
}

TEST (ZuJuceOglGridComponentTest, TheEditorGoesToGlComponentsOnly)
{
    ZuOglRecordingRig rig;
    Grid grid ("Main Grid");
    shape (grid, 2, 2);

    FillChild early (0xFF00FF00);
    // The grid has not been added to the rig yet, so it has no editor to hand on.
    grid.setComponent (0, 0, &early);
    EXPECT_EQ (early.getEditor(), nullptr) << "placed before the grid had an editor";

    rig.add (grid, { 0, 0, 100, 100 });
    FillChild cell (0xFFFF0000), cellBackground (0xFF0000FF), background (0xFF808080);
    juce::Component plain;
    EXPECT_TRUE (grid.setComponent (1, 0, &cell));
    grid.setCellBackground (1, 1, &cellBackground, false, true);
    grid.setBackgroundComponent (&background, false, true);
    EXPECT_TRUE (grid.setComponent (0, 1, &plain));
    EXPECT_EQ (cell.getEditor(), rig.editor.get());
    EXPECT_EQ (cellBackground.getEditor(), rig.editor.get());
    EXPECT_EQ (background.getEditor(), rig.editor.get());
    // Adding the grid to the rig does not reach components placed before it. Placing early in its
    // cell again does.
    EXPECT_EQ (early.getEditor(), nullptr) << "until placed again";
    grid.setComponent (0, 0, &early);
    EXPECT_EQ (early.getEditor(), rig.editor.get());

    // Out-of-range indices return false on a 2 x 2 grid: column 5, inserting row 7 and removing
    // column -1.
    EXPECT_FALSE (grid.setComponent (5, 5, &cell)) << "out of range passes through";
    EXPECT_FALSE (grid.insertRow (7));
    EXPECT_FALSE (grid.removeColumn (-1));
}

// Frames render on another thread while this thread moves the same components back and forth
// between two grids. At the end, a must be in exactly one grid.
TEST (ZuJuceOglGridComponentTest, FramesWhileCellsMoveBetweenTwoGrids)
{
    ZuOglRecordingRig rig (200, 100);
    Grid left ("left"), right ("right");
    rig.add (left, { 0, 0, 100, 100 });
    rig.add (right, { 100, 0, 100, 100 });
    shape (left, 2, 2);
    shape (right, 2, 2);
    left.setDebugOutline (true);
    right.setDebugOutline (true);

    FillChild a (0xFFFF0000), b (0xFF00FF00), backgroundA (0xFF0000FF);
    {
        // The frames are drawn alongside the edits only while this object is in scope.
        ZuOglFrameThread frames (rig);
        for (int i = 0; i < 200; ++i)
        {
            auto& to = i % 2 == 0 ? right : left;
            // i = 0 puts a in cell (0, 0) of right, i = 1 in (1, 0) of left, i = 2 in (0, 1) of
            // right; the pattern repeats every four passes.
            to.setComponent (i % 2, (i / 2) % 2, &a);
            to.setComponent ((i + 1) % 2, 0, &b);
            to.setCellBackground (0, 1, &backgroundA, false, true);
            // A span is set and cleared at once, so span changes overlap with the frames being
            // drawn.
            to.setCellSpan (0, 0, 2, 1);
            to.resetAllSpans();
            // Every 50th pass also inserts and removes row 1, which changes the track count while
            // frames are drawn.
            if (i % 50 == 0)
            {
                to.insertRow (1);
                to.removeRow (1);
            }
        }
    }
    int column = -1, row = -1;
    EXPECT_TRUE (left.findComponent (&a, column, row) || right.findComponent (&a, column, row));
    EXPECT_FALSE (left.findComponent (&a, column, row) && right.findComponent (&a, column, row)) << "in one grid at a time";
}
