/*
 * Checks how ZuJuceColourGridFilter picks which palette columns and rows a grid of a given size
 * shows, and how it lays cells out in a pixel area and maps points back to cells. Tables of
 * requested sizes pin the column and row maps, including zero, negative and oversized requests.
 * Fixed 300 × 200 layouts check the offset, the cell sizes, the reserved strip and hits on each
 * edge of the grid. selectedCell turns a value of index over a thousand into the first grid cell
 * reaching that entry, and areas too small for cells must hit nothing.
 */
#include <gui/widgets/ZuJuceColourGridFilter.h>
#include <gui/widgets/ZuJuceColourPalette.h>

#include <gtest/gtest.h>

namespace
{
// Collects the palette column each grid column shows, so a whole map is compared in one EXPECT_EQ.
std::vector<int> columnMapOf (const ZuJuceColourGridFilter& grid)
{
    std::vector<int> map;
    for (int i = 0; i < grid.getColumns(); ++i)
        map.push_back (grid.getColumnMap (i));
    return map;
}

std::vector<int> rowMapOf (const ZuJuceColourGridFilter& grid)
{
    std::vector<int> map;
    for (int i = 0; i < grid.getRows(); ++i)
        map.push_back (grid.getRowMap (i));
    return map;
}
} // namespace

TEST (ZuJuceColourGridFilterTest, MapsSpreadThePaletteAndEndOnTheGreyColumn)
{
    struct Case
    {
        int columns, rows;
        std::vector<int> columnMap, rowMap;
    };
    // The first columns - 1 grid columns step by 36 / columns (12 columns: step 3, 0 to 30), and
    // the last is always palette column 35. Rows step by 17 / rows (3 rows: step 5, giving 0, 5,
    // 10) with no forced end row. A request below one gives a single cell, and a request above 17
    // rows gives 17.
    const Case cases[] = {
        { 12, 4, { 0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 35 }, { 0, 4, 8, 12 } },
        { 1, 1, { 35 }, { 0 } },
        { 2, 17, { 0, 35 }, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 } },
        { 5, 3, { 0, 7, 14, 21, 35 }, { 0, 5, 10 } },
        { 0, 0, { 35 }, { 0 } }, // limited to one cell, never a division by zero
        { -4, 40, { 35 }, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 } },
    };
    for (const auto& c : cases)
    {
        const ZuJuceColourGridFilter grid (c.columns, c.rows);
        EXPECT_EQ (columnMapOf (grid), c.columnMap) << c.columns << " columns";
        EXPECT_EQ (rowMapOf (grid), c.rowMap) << c.rows << " rows";
    }

    // The whole palette: cell (j, i) is palette index j + 36 i.
    const ZuJuceColourGridFilter full (36, 17);
    for (int row = 0; row < 17; ++row)
        for (int column = 0; column < 36; ++column)
            ASSERT_EQ (full.cellIndex (column, row), column + 36 * row);
    // Requests beyond the palette are limited to its 36 × 17.
    EXPECT_EQ (ZuJuceColourGridFilter (50, 30).getColumns(), 36);
    EXPECT_EQ (ZuJuceColourGridFilter (50, 30).getRows(), 17);
}

TEST (ZuJuceColourGridFilterTest, LayoutCentresWholeCellsAndHitsOnlyInsideTheGrid)
{
    ZuJuceColourGridFilter grid (36, 17);
    grid.layout (0, { 300, 200 });
    EXPECT_EQ (grid.getOffsetX(), 3) << "296 mod 36 = 8: (8 - 2) / 2";
    EXPECT_EQ (grid.getCellWidth(), 8) << "(300 - 10) / 36";
    EXPECT_EQ (grid.getCellHeight(), 11) << "(200 - 4) / 17";

    grid.layout (15, { 300, 200 });
    EXPECT_EQ (grid.getCellHeight(), 10) << "the reserved row below: (196 - 15) / 17";
    EXPECT_EQ (grid.getReservedHeight(), 15);

    // The grid spans x 5..292 and y 2..171.
    struct Hit
    {
        juce::Point<int> point;
        int index;
    };
    // Cells here are 8 × 10 from (5, 2). (13, 12) is one cell right and one down, giving 1 + 36,
    // and (61, 12) is column 7, row 1. Each point one pixel outside an edge gives -1.
    const Hit hits[] = {
        { { 5, 2 }, 0 },
        { { 4, 2 }, -1 }, // just left
        { { 5, 1 }, -1 }, // just above
        { { 12, 11 }, 0 },
        { { 13, 12 }, 1 + 36 },
        { { 291, 2 }, 35 },
        { { 293, 2 }, -1 }, // just right
        { { 291, 171 }, 35 + 16 * 36 },
        { { 291, 172 }, -1 }, // just below
        { { 5 + 7 * 8, 2 + 10 }, 7 + 36 },
        { { -10, -10 }, -1 }, // the pointer has left
    };
    for (const auto& h : hits)
        EXPECT_EQ (grid.cellIndexAt (h.point), h.index) << h.point.toString();

    // A spare width that fits in the margin keeps the offset of before.
    grid.layout (0, { 4 + 36 * 5 + 1, 100 });
    EXPECT_EQ (grid.getOffsetX(), 3);
}

TEST (ZuJuceColourGridFilterTest, TheSelectionIsTheFirstCellReachingTheValuesEntry)
{
    const ZuJuceColourGridFilter full (36, 17);
    // Unlike indexForValue, which clamps every input, selectedCell gives no cell for values below
    // zero, above the table's range, or NaN; 1.0 still lands on the last cell.
    EXPECT_EQ (full.selectedCell (0.043f), std::optional<juce::Point<int>> ({ 7, 1 }));
    EXPECT_EQ (full.selectedCell (0.611f), std::optional<juce::Point<int>> ({ 35, 16 }));
    EXPECT_EQ (full.selectedCell (1.0f), std::optional<juce::Point<int>> ({ 35, 16 })) << "limited to the table";
    EXPECT_FALSE (full.selectedCell (-0.1f).has_value());
    EXPECT_FALSE (full.selectedCell (1.5f).has_value());
    EXPECT_FALSE (full.selectedCell (std::numeric_limits<float>::quiet_NaN()).has_value());

    // Twelve columns (0, 3 ... 30, 35), four rows (0, 4, 8, 12): palette
    // (7, 1) shows in the column of 9 and the row of 4; row 13 has none.
    const ZuJuceColourGridFilter coarse (12, 4);
    // Palette column 7 first shows in grid column 3, whose map entry is 9, and palette row 1 first
    // shows in grid row 1, whose map entry is 4.
    EXPECT_EQ (coarse.selectedCell (0.043f), std::optional<juce::Point<int>> ({ 3, 1 }));
    // 468 / 1000 is row 13 of the palette, past the last mapped row 12, so no grid row reaches it.
    EXPECT_FALSE (coarse.selectedCell ((float) (13 * 36) / 1000.0f).has_value());
}

TEST (ZuJuceColourGridFilterTest, TinyGridsHitNothing)
{
    // Each size is below 40 × 21, the smallest area that gives one-pixel cells; (39, 20) is one
    // pixel short in each direction.
    for (const auto size : { juce::Point<int> { 0, 0 }, juce::Point<int> { 3, 3 }, juce::Point<int> { 39, 20 }, juce::Point<int> { -20, -5 } })
    {
        ZuJuceColourGridFilter grid (36, 17);
        grid.layout (0, size);
        EXPECT_LE (grid.getCellWidth(), 0) << size.toString();
        EXPECT_EQ (grid.cellIndexAt ({ 2, 2 }), -1) << size.toString();
        EXPECT_FALSE (grid.cellAt ({ 3, 3 }).has_value());
    }

    // 4 + columns wide and 4 + rows high: one-pixel cells, all of them hit.
    ZuJuceColourGridFilter smallest (36, 17);
    smallest.layout (0, { 40, 21 });
    EXPECT_EQ (smallest.getCellWidth(), 1);
    EXPECT_EQ (smallest.getCellHeight(), 1);
    // (37, 18) is the last cell, 35 + 16 × 36 = 611.
    EXPECT_EQ (smallest.cellIndexAt ({ 2 + 35, 2 + 16 }), 611);
    EXPECT_TRUE (smallest.getSwatchBounds (0, 0).isEmpty()) << "no room for a swatch beside its gap";
}
