#include "opengl/ZuOglTestChildren.h"
#include "ZuTestWait.h"

#include <gui/widgets/ZuJuceGridComponent.h>

#include <gtest/gtest.h>

using namespace zu::test;
using Track = ZuJuceGridComponent::Track;

namespace
{
Track flexible (int weight, int min = -1, int max = -1)
{
    Track t;
    t.size = weight;
    t.min = min;
    t.max = max;
    return t;
}

Track fixed (int size)
{
    Track t;
    t.fixed = true;
    t.size = size;
    return t;
}

std::vector<int> computedOf (const std::vector<Track>& tracks)
{
    std::vector<int> sizes;
    for (const auto& t : tracks)
        sizes.push_back (t.computed);
    return sizes;
}

/** Delivers the bounds and listener calls the animation steps posted. */
void pumpPendingMessages()
{
    EXPECT_TRUE (pumpPostedMessages());
}

/** A component that clears a flag when it goes. */
struct Watched : juce::Component
{
    explicit Watched (bool& goneFlag) : gone (goneFlag) { gone = false; }
    ~Watched() override { gone = true; }
    bool& gone;
};

/** A grid of fixed tracks, laid out on every change. */
void makeFixedGrid (ZuJuceGridComponent& grid, std::initializer_list<int> columnWidths, std::initializer_list<int> rowHeights)
{
    grid.setNumColumns ((int) columnWidths.size());
    grid.setNumRows ((int) rowHeights.size());
    int i = 0;
    for (int w : columnWidths)
        grid.setColumnWidth (i++, w, true);
    i = 0;
    for (int h : rowHeights)
        grid.setRowHeight (i++, h, true);
    grid.setAutoLayout (true);
}
} // namespace

TEST (ZuJuceGridComponentTest, DistributesSpaceByWeightsLimitsAndMode)
{
    struct Case
    {
        const char* name;
        std::vector<Track> tracks;
        int available;
        int mode;
        std::vector<int> sizes;
        int offset;
    };

    const std::vector<Case> cases = {
        { "three weights of 100: the last pixel to the third", { flexible (100), flexible (100), flexible (100) }, 100, 4, { 33, 33, 34 }, 0 },
        { "min 80 beside weight 1", { flexible (1, 80), flexible (1) }, 100, 4, { 80, 20 }, 0 },
        { "50 left over, mode 5: centred", { fixed (20), fixed (30) }, 100, 5, { 20, 30 }, 25 },
        { "50 left over, mode 0: at the end", { fixed (20), fixed (30) }, 100, 0, { 20, 30 }, 50 },
        { "50 left over, mode 2: at the end", { fixed (20), fixed (30) }, 100, 2, { 20, 30 }, 50 },
        { "50 left over, mode 1: at the start", { fixed (20), fixed (30) }, 100, 1, { 20, 30 }, 0 },
        { "50 left over, mode 3: at the start", { fixed (20), fixed (30) }, 100, 3, { 20, 30 }, 0 },
        { "50 left over, mode 4: at the start", { fixed (20), fixed (30) }, 100, 4, { 20, 30 }, 0 },
        { "too little space: minimums, offset 0", { fixed (80), fixed (40), flexible (1, 10), flexible (1) }, 100, 5, { 80, 40, 10, 0 }, 0 },
        { "a minimum that eats the rest: early finish", { flexible (1, 90), flexible (1, 30), flexible (1) }, 100, 4, { 90, 30, 0 }, 0 },
        { "a maximum caught by the pass", { flexible (1, -1, 30), flexible (1) }, 100, 4, { 30, 70 }, 0 },
        { "a track reaching its maximum mid-spread ends", { flexible (1, -1, 26), flexible (3), flexible (1, -1, 1) }, 100, 4, { 26, 73, 1 }, 0 },
        { "mode 0: the last pixel goes before the tracks", { flexible (100), flexible (100), flexible (100) }, 100, 0, { 33, 33, 33 }, 1 },
        { "every track at its maximum: the rest stays", { flexible (1, -1, 10), flexible (1, -1, 20) }, 100, 5, { 10, 20 }, 35 },
        { "weight 0 acts as fixed 0", { flexible (0), flexible (1) }, 50, 4, { 0, 50 }, 0 },
        { "huge weights do not overflow", { flexible (2000000000), flexible (2000000000) }, 1000, 4, { 500, 500 }, 0 },
        { "no tracks", {}, 100, 5, {}, 50 },
    };

    for (auto c : cases)
    {
        SCOPED_TRACE (c.name);
        const int offset = ZuJuceGridComponent::distributeSpace (c.tracks, c.available, c.mode);
        EXPECT_EQ (computedOf (c.tracks), c.sizes);
        EXPECT_EQ (offset, c.offset);
    }

    std::vector<Track> hidden = { flexible (100), flexible (100) };
    hidden[0].hidden = true;
    ZuJuceGridComponent::distributeSpace (hidden, 100, 4);
    EXPECT_EQ (computedOf (hidden), (std::vector<int> { 0, 100 })) << "a hidden track gets nothing";
}

TEST (ZuJuceGridComponentTest, PlacementCodesPutAComponentInItsCell)
{
    struct Case
    {
        int code;
        juce::Rectangle<int> expected;
    };

    // A 20 x 10 component in a 100 x 50 cell at (7, 3).
    const juce::Rectangle<int> cell (7, 3, 100, 50);
    const std::vector<Case> cases = {
        { 1, { 7, 3, 20, 10 } },
        { 2, { 47, 3, 20, 10 } },
        { 3, { 87, 3, 20, 10 } },
        { 4, { 7, 23, 20, 10 } },
        { 5, { 47, 23, 20, 10 } },
        { 6, { 87, 23, 20, 10 } },
        { 7, { 7, 43, 20, 10 } },
        { 8, { 47, 43, 20, 10 } },
        { 9, { 87, 43, 20, 10 } },
        { 10, { 7, 3, 100, 50 } },
        { 11, { 7, 3, 100, 10 } },
        { 12, { 7, 23, 100, 10 } },
        { 13, { 7, 43, 100, 10 } },
        { 14, { 7, 3, 20, 50 } },
        { 15, { 47, 3, 20, 50 } },
        { 16, { 87, 3, 20, 50 } },
        { 0, { 0, 0, 0, 0 } },
        { 17, { 0, 0, 0, 0 } },
        { -3, { 0, 0, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.code);
        EXPECT_EQ (ZuJuceGridComponent::placeInCell (c.code, cell, 20, 10), c.expected);
    }

    // Odd sizes: the halves truncate.
    EXPECT_EQ (ZuJuceGridComponent::placeInCell (5, { 0, 0, 11, 11 }, 4, 4), juce::Rectangle<int> (3, 3, 4, 4));
}

TEST (ZuJuceGridComponentTest, PlacementIsInheritedCellColumnRowGrid)
{
    struct Case
    {
        const char* name;
        int cell, column, row, grid;
        int expected;
    };

    const std::vector<Case> cases = {
        { "the cell's own", 3, 5, 6, 7, 3 },
        { "the column's", 0, 5, 6, 7, 5 },
        { "the row's", 0, 0, 6, 7, 6 },
        { "the grid's", 0, 0, 0, 7, 7 },
        { "none at all", 0, 0, 0, 0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ZuJuceGridComponent grid;
        grid.setSize (100, 50);
        makeFixedGrid (grid, { 100 }, { 50 });
        grid.setCellPlacement (0, 0, c.cell);
        grid.setColumnPlacement (0, c.column);
        grid.setRowPlacement (0, c.row);
        grid.setDefaultPlacement (c.grid);
        EXPECT_EQ (grid.getCellPlacement (0, 0), c.expected);
        EXPECT_EQ (grid.getCellPlacement (1, 0), 0) << "out of range";

        juce::Component child;
        child.setBounds (1, 1, 20, 10);
        grid.setComponent (0, 0, &child);
        if (c.expected == 0)
        {
            EXPECT_EQ (child.getBounds(), juce::Rectangle<int>()) << "placement 0: empty bounds";
        }
        grid.setComponent (0, 0, nullptr);
    }

    ZuJuceGridComponent grid;
    EXPECT_EQ (grid.getBounds(), juce::Rectangle<int> (0, 0, 1, 1)) << "a new grid";
    EXPECT_FALSE (grid.setCellPlacement (0, 0, 5)) << "no cells yet";
}

TEST (ZuJuceGridComponentTest, LaysOutGapsHiddenTracksSpansAndCellEdges)
{
    ZuJuceGridComponent grid;
    grid.setSize (300, 50);
    makeFixedGrid (grid, { 50, 50, 50 }, { 50 });
    grid.setGaps (10, 0);

    EXPECT_EQ (grid.getCellBounds (0, 0), juce::Rectangle<int> (0, 0, 50, 50));
    EXPECT_EQ (grid.getCellBounds (1, 0), juce::Rectangle<int> (60, 0, 50, 50));
    EXPECT_EQ (grid.getCellBounds (2, 0), juce::Rectangle<int> (120, 0, 50, 50));
    EXPECT_EQ (grid.getCellBounds (3, 0), juce::Rectangle<int>()) << "out of range";

    struct Probe
    {
        juce::Point<int> point;
        bool found;
        int column;
    };
    for (const auto& p : std::vector<Probe> { { { 0, 0 }, true, 0 }, { { 49, 49 }, true, 0 }, { { 50, 0 }, false, -1 }, { { 59, 10 }, false, -1 }, { { 60, 10 }, true, 1 }, { { 169, 0 }, true, 2 }, { { 170, 0 }, false, -1 }, { { 10, 50 }, false, -1 } })
    {
        SCOPED_TRACE (p.point.toString());
        int column = -1, row = -1;
        EXPECT_EQ (grid.getCellAt (p.point, column, row), p.found);
        EXPECT_EQ (column, p.column);
    }

    // A span covers the next track and the gap between.
    grid.setCellSpan (0, 0, 2, 1);
    EXPECT_EQ (grid.getCellBounds (0, 0), juce::Rectangle<int> (0, 0, 110, 50));
    grid.setCellSpan (2, 0, 2, 1);
    EXPECT_EQ (grid.getCellBounds (2, 0).getWidth(), 50) << "a span past the table is ignored";
    grid.setCellSpan (1, 0, 0, 1);
    grid.resetAllSpans();
    EXPECT_EQ (grid.getCellBounds (0, 0), juce::Rectangle<int> (0, 0, 50, 50));

    // A hidden flexible column: width 0 and no gap before the next one.
    ZuJuceGridComponent hidden;
    hidden.setSize (300, 50);
    makeFixedGrid (hidden, { 50, 50, 50 }, { 50 });
    hidden.setColumnWidth (1, 100, false);
    hidden.setColumnHidden (1, true);
    hidden.setGaps (10, 0);
    EXPECT_EQ (hidden.getColumnWidth (1), 0);
    EXPECT_EQ (hidden.getCellBounds (1, 0), juce::Rectangle<int> (50, 0, 0, 50));
    EXPECT_EQ (hidden.getCellBounds (2, 0), juce::Rectangle<int> (60, 0, 50, 50));

    // Flexible rows share the height; a resize lays out again.
    ZuJuceGridComponent rows;
    rows.setNumColumns (1);
    rows.setNumRows (2);
    rows.setRowHeight (1, 300, false);
    rows.setAutoLayout (true);
    rows.setSize (10, 200);
    EXPECT_EQ (rows.getRowHeight (0), 50);
    EXPECT_EQ (rows.getRowHeight (1), 150);
    EXPECT_EQ (rows.getRowSize (1), 300);
    EXPECT_EQ (rows.getRowLimits (5), juce::Point<int> (-1, -1));
}

TEST (ZuJuceGridComponentTest, LayoutWaitsForUpdateWithoutAutoLayout)
{
    ZuJuceGridComponent grid;
    grid.setSize (100, 100);
    grid.setNumColumns (2);
    grid.setNumRows (1);
    EXPECT_TRUE (grid.isLayoutDirty());
    EXPECT_EQ (grid.getColumnWidth (0), -1);

    grid.updateLayout();
    EXPECT_FALSE (grid.isLayoutDirty());
    EXPECT_EQ (grid.getColumnWidth (0), 50);
    EXPECT_FALSE (grid.insertColumn (3));
    EXPECT_FALSE (grid.removeRow (1));
    EXPECT_FALSE (grid.setColumnWidth (2, 10, true));
}

TEST (ZuJuceGridComponentTest, OwnedComponentsGoWithTheirCellsAndMovesNeverDelete)
{
    bool goneA = false, goneB = false, goneC = false, goneBackground = false;

    {
        ZuJuceGridComponent grid;
        grid.setSize (100, 100);
        makeFixedGrid (grid, { 50, 50 }, { 50, 50 });
        grid.setOwnsComponents (true);

        auto* a = new Watched (goneA);
        grid.setComponent (0, 0, a);
        EXPECT_EQ (a->getParentComponent(), &grid);
        EXPECT_TRUE (a->isVisible());
        EXPECT_TRUE (grid.setComponent (0, 0, a)) << "the same component again";
        EXPECT_FALSE (goneA);

        grid.setCellBackground (1, 1, new Watched (goneBackground), true, true);
        EXPECT_TRUE (grid.removeRow (0));
        EXPECT_TRUE (goneA) << "an owned component goes with its row";
        EXPECT_FALSE (goneBackground);
        EXPECT_TRUE (grid.removeColumn (1));
        EXPECT_TRUE (goneBackground) << "an owned background goes with its column";

        // Replacing deletes the owned one.
        auto* b = new Watched (goneB);
        grid.setComponent (0, 0, b);
        grid.setComponent (0, 0, new Watched (goneC));
        EXPECT_TRUE (goneB);
        EXPECT_FALSE (goneC);
    }
    EXPECT_TRUE (goneC) << "the grid deletes what it owns when it goes";

    // A grid that does not own: the component is only taken off.
    bool goneD = false;
    auto d = std::make_unique<Watched> (goneD);
    {
        ZuJuceGridComponent grid;
        makeFixedGrid (grid, { 50 }, { 50 });
        grid.setComponent (0, 0, d.get());
        EXPECT_TRUE (grid.removeComponent (d.get()));
        EXPECT_EQ (d->getParentComponent(), nullptr);
        EXPECT_FALSE (grid.removeComponent (d.get()));
        grid.setComponent (0, 0, d.get());
    }
    EXPECT_FALSE (goneD);
    EXPECT_EQ (d->getParentComponent(), nullptr);

    // Moving between grids, even out of one that owns, deletes nothing.
    bool goneE = false;
    {
        ZuJuceGridComponent first, second;
        makeFixedGrid (first, { 50 }, { 50 });
        makeFixedGrid (second, { 50, 50 }, { 50 });
        first.setOwnsComponents (true);
        second.setOwnsComponents (true);

        auto* e = new Watched (goneE);
        first.setComponent (0, 0, e);
        second.setComponent (1, 0, e);
        EXPECT_FALSE (goneE);
        EXPECT_EQ (first.getComponent (0, 0), nullptr);
        EXPECT_EQ (second.getComponent (1, 0), e);
        EXPECT_EQ (e->getParentComponent(), &second);
        EXPECT_TRUE (first.ownsComponents()) << "ownership is back after the move";

        second.setComponent (0, 0, e);
        EXPECT_FALSE (goneE) << "within one grid too";
        int column = -1, row = -1;
        EXPECT_TRUE (second.findComponent (e, column, row));
        EXPECT_EQ (column, 0);
    }
    EXPECT_TRUE (goneE);

    // A component deleted behind the grid's back leaves an empty cell.
    {
        ZuJuceGridComponent grid;
        grid.setOwnsComponents (true);
        makeFixedGrid (grid, { 50 }, { 50 });
        grid.setComponent (0, 0, new juce::Component());
        delete grid.getComponent (0, 0);
        EXPECT_EQ (grid.getComponent (0, 0), nullptr);
        grid.updateLayout();
    }
}

TEST (ZuJuceGridComponentTest, AnimatedLayoutStepsThroughMessagesAndTellsListeners)
{
    struct Case
    {
        int speed;
        int firstX;
        int steps;
    };

    struct EndListener : ZuJuceGridComponent::Listener
    {
        void gridAnimationEnded (ZuJuceGridComponent& g, juce::Component* c) override
        {
            grid = &g;
            component = c;
            ++calls;
        }
        ZuJuceGridComponent* grid = nullptr;
        juce::Component* component = nullptr;
        int calls = 0;
    };

    for (const auto& c : std::vector<Case> { { 0, 5, 104 }, { 1, 20, 24 } })
    {
        SCOPED_TRACE (c.speed);
        ZuJuceGridComponent grid;
        grid.setSize (200, 50);
        makeFixedGrid (grid, { 100, 100 }, { 50 });
        grid.setDefaultPlacement (1);

        EndListener listener;
        grid.addGridListener (&listener);
        auto temporary = std::make_unique<EndListener>();
        grid.addGridListener (temporary.get());
        temporary.reset(); // a weak reference: never called

        juce::Component child;
        grid.setComponent (0, 0, &child);
        child.setBounds (0, 0, 20, 10);

        grid.setAnimateLayout (true, 2, c.speed);
        grid.setComponent (0, 0, nullptr);
        grid.setComponent (1, 0, &child);
        ASSERT_TRUE (grid.isAnimating());
        EXPECT_EQ (child.getBounds(), juce::Rectangle<int> (0, 0, 20, 10)) << "no jump";

        grid.updateAnimations();
        EXPECT_EQ (child.getX(), 0) << "bounds change only through the message loop";
        ASSERT_TRUE (zu::test::pumpMessagesUntil ([&] { return child.getX() != 0; }));
        EXPECT_EQ (child.getX(), c.firstX);

        int steps = 1;
        while (grid.isAnimating() && steps < 1000)
        {
            grid.updateAnimations();
            ++steps;
        }
        EXPECT_EQ (steps, c.steps);

        ASSERT_TRUE (zu::test::pumpMessagesUntil ([&] { return listener.calls > 0; }));
        EXPECT_EQ (child.getBounds(), juce::Rectangle<int> (100, 0, 20, 10));
        EXPECT_EQ (listener.grid, &grid);
        EXPECT_EQ (listener.component, &child);
        EXPECT_EQ (listener.calls, 1);
        grid.removeComponent (&child);
    }
}

TEST (ZuJuceGridComponentTest, AnimationAxesClipAndObjectsThatDoNotMove)
{
    ZuJuceGridComponent grid;
    grid.setSize (200, 100);
    makeFixedGrid (grid, { 100, 100 }, { 50, 50 });
    grid.setDefaultPlacement (1);

    juce::Component child;
    child.setBounds (0, 0, 20, 10);
    grid.setComponent (0, 0, &child);

    // Vertical only: x jumps to the target at the first step, y moves slowly.
    grid.setAnimateLayout (true, 1, 1);
    grid.setComponent (1, 1, &child);
    grid.updateAnimations();
    ASSERT_TRUE (zu::test::pumpMessagesUntil ([&] { return child.getY() != 0; }));
    EXPECT_EQ (child.getBounds(), juce::Rectangle<int> (100, 10, 20, 10));
    while (grid.isAnimating())
        grid.updateAnimations();
    pumpPendingMessages();
    EXPECT_EQ (child.getBounds(), juce::Rectangle<int> (100, 50, 20, 10));

    // A degenerate background beside an animating component: the component still arrives.
    juce::Component background;
    background.setBounds (0, 0, 0, 0);
    grid.setCellBackground (0, 0, &background, false, true);
    grid.setCellPlacement (0, 0, 1);
    grid.setComponent (0, 0, &child);
    ASSERT_TRUE (grid.isAnimating());
    for (int i = 0; i < 100 && grid.isAnimating(); ++i)
        grid.updateAnimations();
    pumpPendingMessages();
    EXPECT_FALSE (grid.isAnimating());
    EXPECT_EQ (child.getBounds(), juce::Rectangle<int> (0, 0, 20, 10));

    // A cell that does not animate jumps.
    grid.setCellAnimates (1, 0, false);
    grid.setComponent (1, 0, &child);
    EXPECT_EQ (child.getBounds(), juce::Rectangle<int> (100, 0, 20, 10));

    // Clip: placed bounds stay inside the parent (the grid).
    grid.setAnimateLayout (false);
    grid.setClipToParent (true);
    grid.setCellPlacement (1, 0, 3);
    child.setSize (150, 10);
    grid.setComponent (1, 0, nullptr);
    grid.setComponent (1, 0, &child);
    EXPECT_EQ (child.getBounds(), juce::Rectangle<int> (50, 0, 150, 10));
    child.setSize (300, 10);
    grid.setComponent (1, 0, nullptr);
    grid.setComponent (1, 0, &child);
    EXPECT_EQ (child.getBounds(), juce::Rectangle<int> (0, 0, 200, 10)) << "both edges clamped";
    grid.setCellBackground (0, 0, nullptr, false, true);
}

TEST (ZuJuceGridComponentTest, PaintsBackgroundsAndDebugOutlines)
{
    ZuJuceGridComponent grid;
    grid.setSize (120, 60);
    makeFixedGrid (grid, { 50, 50 }, { 25, 25 });
    grid.setGaps (10, 10);

    auto* gridBackground = new SoftwareFill (juce::Colours::white);
    grid.setBackgroundComponent (gridBackground, true, true);
    EXPECT_EQ (gridBackground->getBounds(), juce::Rectangle<int> (0, 0, 120, 60));
    grid.setCellBackground (1, 1, new SoftwareFill (juce::Colours::blue), true, true);
    grid.setCellBackground (0, 1, new SoftwareFill (juce::Colours::yellow), true, false);
    juce::Component child;
    child.setSize (5, 5);
    grid.setComponent (0, 0, &child);
    grid.setCellSpan (0, 1, 2, 1);
    grid.setCellSpan (0, 1, 1, 1);
    grid.setCellSpan (1, 0, 1, 2);
    grid.setDebugOutline (true);

    juce::Image picture (juce::Image::ARGB, 120, 60, true);
    {
        juce::Graphics g (picture);
        grid.paint (g);
    }

    EXPECT_EQ (picture.getPixelAt (55, 5).getARGB(), 0xFFFFFFFFu) << "the grid background in the gap";
    EXPECT_EQ (picture.getPixelAt (80, 50).getARGB(), 0xFF0000FFu) << "a visible cell background";
    EXPECT_EQ (picture.getPixelAt (20, 50).getARGB(), 0xFFFFFFFFu) << "a hidden one is not painted";
    EXPECT_EQ (picture.getPixelAt (0, 10).getARGB(), 0xFFFF0000u) << "a cell with a component: red";
    EXPECT_EQ (picture.getPixelAt (1, 10).getARGB(), 0xFFFFFFFFu) << "1 pixel wide";
    EXPECT_EQ (picture.getPixelAt (0, 40).getARGB(), 0xFF008000u) << "an empty cell: green";
    EXPECT_EQ (picture.getPixelAt (61, 30).getARGB(), 0xFF008000u) << "a spanning cell: 2 pixels";
    EXPECT_EQ (picture.getPixelAt (109, 59).getARGB(), 0xFF008000u) << "the span reaches the second row";
    grid.removeComponent (&child);
}
