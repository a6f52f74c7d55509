#pragma once

#include "gui/fonts/ZuJuceOglFontUser.h"

#include <array>

/**
    The swatch grid of the colour picker: columns × rows cells, each showing
    one palette colour (ZuJuceColourPalette), with a grey hover outline and a
    white outline round the cell of the current value. Not a component: its
    owner lays it out for its size and draws it inside its own paint.

    Grid column i shows palette column i × (36 / columns), the last grid
    column the grey column 35 (a single column: only the grey one); grid row
    i shows palette row i × (17 / rows). Counts are limited to 1..36 and
    1..17; a grid laid out too small for a cell of its own hits nothing and
    outlines nothing.

    Threads: construction on the message thread. layout and draw on the
    render thread inside the owner's frame, drawSoftware on the message
    thread; cellIndexAt and the hit test on the message thread while frames
    lay it out again, so the layout fields are relaxed atomics.
*/
class ZuJuceColourGridFilter : public virtual ZuJuceOglFontUser
{
public:
    ZuJuceColourGridFilter (int columns, int rows);
    ~ZuJuceColourGridFilter() override;

    /** Keeps reservedHeight free below the grid and fits the cells into size. */
    void layout (int reservedHeight, juce::Point<int> size);

    /** OpenGL: the cells, the hover outline at the mouse position and the selection of value. */
    void draw (int mouseX, int mouseY, float value);

    /** The same rectangles with juce::Graphics. */
    void drawSoftware (juce::Graphics& g, int mouseX, int mouseY, float value);

    /** The palette index of the cell under a point, or -1 outside the grid. */
    int cellIndexAt (juce::Point<int> point) const;

    /** Palette index of the cell: column map[column] + row map[row] × 36. */
    int cellIndex (int column, int row) const noexcept;

    /** The grid cell (column, row) that shows a value's palette entry: the
        first column and row whose map entries reach the entry's; nothing for
        a value outside 0..1 or an entry past the maps. */
    std::optional<juce::Point<int>> selectedCell (float value) const noexcept;

    /** The grid cell under a point, if any. */
    std::optional<juce::Point<int>> cellAt (juce::Point<int> point) const noexcept;

    /** A cell's rectangle, its 2-pixel gap (left, top) included. */
    juce::Rectangle<int> getCellBounds (int column, int row) const noexcept;

    /** The coloured part of a cell: its rectangle less the gap. */
    juce::Rectangle<int> getSwatchBounds (int column, int row) const noexcept;

    int getColumns() const noexcept { return m_columns; }
    int getRows() const noexcept { return m_rows; }
    int getColumnMap (int column) const noexcept { return m_columnMap[(size_t) juce::jlimit (0, m_columns - 1, column)]; }
    int getRowMap (int row) const noexcept { return m_rowMap[(size_t) juce::jlimit (0, m_rows - 1, row)]; }
    int getCellWidth() const noexcept { return m_cellWidth.load (std::memory_order_relaxed); }
    int getCellHeight() const noexcept { return m_cellHeight.load (std::memory_order_relaxed); }
    int getOffsetX() const noexcept { return m_offsetX.load (std::memory_order_relaxed); }
    int getMarginX() const noexcept { return m_marginX; }
    int getMarginY() const noexcept { return m_marginY; }
    int getReservedHeight() const noexcept { return m_reservedHeight.load (std::memory_order_relaxed); }

    static constexpr juce::uint32 hoverColour = 0xFF808080;
    static constexpr juce::uint32 selectionColour = 0xFFFFFFFF;

private:
    /** The two outlines that mark a cell: one inset by a pixel, one round it. */
    static std::array<juce::Rectangle<int>, 2> getMarkRects (juce::Rectangle<int> cell) noexcept;

    const int m_columns, m_rows;
    std::array<int, 36> m_columnMap {};
    std::array<int, 17> m_rowMap {};
    std::atomic<int> m_cellWidth { 0 }, m_cellHeight { 0 };
    const int m_marginX = 2, m_marginY = 2;
    std::atomic<int> m_offsetX { 0 }, m_reservedHeight { 0 };

    JUCE_DECLARE_NON_COPYABLE (ZuJuceColourGridFilter)
};
