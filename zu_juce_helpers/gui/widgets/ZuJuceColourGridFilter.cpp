/*
 * Maps between palette indices, grid cells and pixels. The constructor picks which palette columns
 * and rows the grid shows. layout turns the owner's size into a cell size and a centring offset,
 * and every hit test and drawing call derives cell rectangles from those stored values. Until
 * layout has run the cell size is 0, so cellAt, the swatches and the outlines give nothing. Both
 * drawing paths draw the hover outline before the selection.
 */
#include "gui/widgets/ZuJuceColourGridFilter.h"

#include "gui/widgets/ZuJuceColourPalette.h"

#include <algorithm>

using namespace juce::gl;
using namespace ZuJuceColourPalette;

// Counts outside the palette are limited: 50 columns become 36, and 0 rows become 1.
ZuJuceColourGridFilter::ZuJuceColourGridFilter (int columns, int rows)
    : m_columns (juce::jlimit (1, numColumns, columns)),
      m_rows (juce::jlimit (1, numRows, rows))
{
    // Example: 6 columns step by 36 / 6 = 6 and show palette columns 0, 6, 12, 18 and 24, then
    // grey 35. With 1 column the loop is empty and only grey shows.
    for (int i = 0; i < m_columns - 1; ++i)
        m_columnMap[(size_t) i] = i * (numColumns / m_columns);
    m_columnMap[(size_t) m_columns - 1] = greyColumn;

    // Example: 4 rows step by 17 / 4 = 4 and show palette rows 0, 4, 8 and 12.
    for (int i = 0; i < m_rows; ++i)
        m_rowMap[(size_t) i] = i * (numRows / m_rows);
}

ZuJuceColourGridFilter::~ZuJuceColourGridFilter() = default;

void ZuJuceColourGridFilter::layout (int reservedHeight, juce::Point<int> size)
{
    m_reservedHeight.store (reservedHeight, std::memory_order_relaxed);

    // What is left over after whole swatches centres the grid.
    const int spare = (size.x - 2 * m_marginX) % numColumns;
    if (spare > m_marginX)
        m_offsetX.store ((spare - m_marginX) / 2, std::memory_order_relaxed);

    const int offsetX = getOffsetX();
    // Example, 6 × 4 grid: width (300 - 10) / 6 = 48; a height of 100 with 15 reserved gives (100
    // - 4 - 15) / 4 = 20.
    m_cellWidth.store ((size.x - 2 * (m_marginX + offsetX)) / m_columns, std::memory_order_relaxed);
    m_cellHeight.store ((size.y - 2 * m_marginY - reservedHeight) / m_rows, std::memory_order_relaxed);
}

int ZuJuceColourGridFilter::cellIndex (int column, int row) const noexcept
{
    // Example: in that grid, cell (1, 2) is 6 + 8 × 36 = 294.
    return getColumnMap (column) + getRowMap (row) * numColumns;
}

std::optional<juce::Point<int>> ZuJuceColourGridFilter::cellAt (juce::Point<int> point) const noexcept
{
    const int cellWidth = getCellWidth(), cellHeight = getCellHeight();
    if (cellWidth <= 0 || cellHeight <= 0)
        return std::nullopt;

    // Floor, not truncation: a point just left of or above the grid is outside.
    const int column = juce::roundToInt (std::floor ((double) (point.x - getOffsetX() - m_marginX) / cellWidth));
    // Example: with margin 2 and cell height 20, y = 1 gives floor (-0.05) = -1, which is outside,
    // where truncation would give row 0.
    const int row = juce::roundToInt (std::floor ((double) (point.y - m_marginY) / cellHeight));
    if (column < 0 || column >= m_columns || row < 0 || row >= m_rows)
        return std::nullopt;
    return juce::Point<int> { column, row };
}

int ZuJuceColourGridFilter::cellIndexAt (juce::Point<int> point) const
{
    const auto cell = cellAt (point);
    return cell ? cellIndex (cell->x, cell->y) : -1;
}

std::optional<juce::Point<int>> ZuJuceColourGridFilter::selectedCell (float value) const noexcept
{
    // NaN fails both comparisons and is refused as well.
    if (! (value >= 0.0f && value <= 1.0f))
        return std::nullopt;

    const int index = indexForValue (value);
    // Example: 0.3 gives index 300, which is palette column 12, row 8.
    const int paletteColumn = index % numColumns, paletteRow = index / numColumns;

    const auto* columnEnd = m_columnMap.data() + m_columns;
    const auto* rowEnd = m_rowMap.data() + m_rows;
    // The maps are ascending, so this finds the grid column whose entry is at or after the
    // palette's. In the 6 × 4 grid, palette column 13 goes to grid column 3 (entry 18), while
    // palette row 16 passes the last row entry 12 and selects nothing.
    const auto* column = std::find_if (m_columnMap.data(), columnEnd, [=] (int c) { return c >= paletteColumn; });
    const auto* row = std::find_if (m_rowMap.data(), rowEnd, [=] (int r) { return r >= paletteRow; });
    if (column == columnEnd || row == rowEnd)
        return std::nullopt;
    return juce::Point<int> { (int) (column - m_columnMap.data()), (int) (row - m_rowMap.data()) };
}

juce::Rectangle<int> ZuJuceColourGridFilter::getCellBounds (int column, int row) const noexcept
{
    const int cellWidth = getCellWidth(), cellHeight = getCellHeight();
    // Example: cell (0, 0) of the 6 × 4 grid starts at x 2 + 3 = 5, y 2, and is 48 × 20.
    return { column * cellWidth + getOffsetX() + m_marginX, row * cellHeight + m_marginY, cellWidth, cellHeight };
}

juce::Rectangle<int> ZuJuceColourGridFilter::getSwatchBounds (int column, int row) const noexcept
{
    const auto cell = getCellBounds (column, row);
    // That cell's swatch is (7, 4, 46, 18); a cell 2 pixels wide or narrower has an empty swatch.
    return { cell.getX() + 2, cell.getY() + 2, juce::jmax (0, cell.getWidth() - 2), juce::jmax (0, cell.getHeight() - 2) };
}

std::array<juce::Rectangle<int>, 2> ZuJuceColourGridFilter::getMarkRects (juce::Rectangle<int> cell) noexcept
{
    return { juce::Rectangle<int> (cell.getX() + 1, cell.getY() + 1, cell.getWidth(), cell.getHeight()),
             juce::Rectangle<int> (cell.getX(), cell.getY(), cell.getWidth() + 2, cell.getHeight() + 2) };
}

void ZuJuceColourGridFilter::draw (int mouseX, int mouseY, float value)
{
    // The fills are flat colours, so texturing is switched off.
    setCapability (GL_TEXTURE_2D, false);
    for (int row = 0; row < m_rows; ++row)
        for (int column = 0; column < m_columns; ++column)
            if (const auto swatch = getSwatchBounds (column, row); ! swatch.isEmpty())
                fillRect (swatch, paletteColourForIndex (cellIndex (column, row)).getARGB());

    if (getCellWidth() <= 0 || getCellHeight() <= 0)
        return; // too small for cells: nothing to mark

    const auto outline = [this] (juce::Point<int> cell, juce::uint32 colour) {
        setColour (colour);
        for (const auto& rect : getMarkRects (getCellBounds (cell.x, cell.y)))
            drawRect (rect);
    };
    // Hover first, selection second: on the same cell the white outline lies on top.
    if (const auto hovered = cellAt ({ mouseX, mouseY }))
        outline (*hovered, hoverColour);
    if (const auto selected = selectedCell (value))
        outline (*selected, selectionColour);
}

void ZuJuceColourGridFilter::drawSoftware (juce::Graphics& g, int mouseX, int mouseY, float value)
{
    for (int row = 0; row < m_rows; ++row)
        for (int column = 0; column < m_columns; ++column)
        {
            g.setColour (paletteColourForIndex (cellIndex (column, row)));
            g.fillRect (getSwatchBounds (column, row));
        }

    if (getCellWidth() <= 0 || getCellHeight() <= 0)
        return;

    const auto outline = [&] (juce::Point<int> cell, juce::uint32 colour) {
        g.setColour (juce::Colour (colour));
        for (const auto& rect : getMarkRects (getCellBounds (cell.x, cell.y)))
            g.drawRect (rect, 1);
    };
    if (const auto hovered = cellAt ({ mouseX, mouseY }))
        outline (*hovered, hoverColour);
    if (const auto selected = selectedCell (value))
        outline (*selected, selectionColour);
}
