#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    The fixed colour palette of colour parameters: 36 columns by 17 rows. A
    colour parameter holds a palette index / 1000 (the choice encoding); index
    i is column i mod 36, row i / 36. Columns 0 to 34 run through the hues,
    column 35 is a grey ramp; row 0 is the palest tint, row 7 the pure hue,
    rows 8 to 16 darker shades. Colours are shown as stored (opaque).

    Threads: any; constant data and pure functions.
*/
namespace ZuJuceColourPalette
{
constexpr int numColumns = 36;
constexpr int numRows = 17;
constexpr int numColours = numColumns * numRows;
constexpr int greyColumn = numColumns - 1;
constexpr int pureHueRow = 7;

/** The stored 24-bit RGB entry (red in bits 16-23); column and row are
    limited to the table. */
juce::uint32 tableEntry (int column, int row) noexcept;

/** The palette index of a parameter value: trunc (value × 1000 + 0.5),
    limited to 0..611 (the table), 0 for NaN; automation can send anything. */
int indexForValue (float value) noexcept;
} // namespace ZuJuceColourPalette

/** The table entry at (column, row) with alpha 255. */
juce::Colour paletteColour (int column, int row) noexcept;

/** The colour of a palette index (limited to the table). */
juce::Colour paletteColourForIndex (int index) noexcept;

/** The colour a colour parameter's value selects (ZuJuceColourPalette::indexForValue). */
juce::Colour paletteColourForValue (float value) noexcept;

/** A hue along the pure-hue row: a := x × 35 limited to 0..34; the row-7
    colours of columns floor (a) and ceil (a) blended by a - floor (a). */
juce::Colour paletteHueAt (float x) noexcept;
