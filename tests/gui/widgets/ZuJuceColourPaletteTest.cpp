/*
 * Pins the palette table and the lookups built on it. The pure-hue row, the grey column and column
 * 0 must hold exact listed entries. Every hue column must run from lighter tints through the pure
 * hue to darker shades. Values, read as index over a thousand, must map to in-range indices even
 * for negative, infinite, huge and NaN input. Hues must blend between neighbouring columns of the
 * pure row.
 */
#include <gui/widgets/ZuJuceColourPalette.h>

#include <gtest/gtest.h>

#include <limits>

using namespace ZuJuceColourPalette;

namespace
{
// Splits the text on spaces and reads each token as a hex number, giving one entry per listed
// colour.
std::vector<juce::uint32> parseHex (const char* text)
{
    std::vector<juce::uint32> values;
    for (const auto& token : juce::StringArray::fromTokens (text, " ", ""))
        values.push_back ((juce::uint32) token.getHexValue32());
    return values;
}

// Drops alpha so that a colour compares with a table entry, which is given as RGB only.
juce::uint32 rgbOf (juce::Colour colour) { return colour.getARGB() & 0xFFFFFF; }
} // namespace

TEST (ZuJuceColourPaletteTest, TheListedEntriesAreExact)
{
    const auto pureHues = parseHex ("0000ff 004dff 0077ff 00a0ff 00c4ff 00e3ff 00f2f6 00f2f6 00ffb2 00ff8c 00ff79 00ff31 00ff00 17ff00 70ff00 a0ff00 c8ff00 ebff00 ffff00 ffdc00 ffb000 ff8400 ff5d00 ff3600 ff0000 ff006b ff0091 ff00aa ff00d0 ff00ff cc19ff 9500f9 7a00ff 6100ff 4700ff");
    const auto greys = parseHex ("fdfdfd d7d7d7 b2b2b2 999999 8a898a 7f807f 6e6f6f 565656 464646 363636 302f2f 282828 212021 1a1b1a 141414 0f0f10 030303");
    const auto blues = parseHex ("c2c7ff a5aaff 898bff 6768ff 4b4aff 2f2dff 1d1aff 0000ff 0000f2 0000d7 0000b3 0000ab 0000a0 00008e 00007d 001160 000042");
    // These counts keep the loops below within the parsed lists: 35 hue columns, and the 17 rows
    // of the grey column.
    ASSERT_EQ (pureHues.size(), 35u);
    ASSERT_EQ (greys.size(), 17u);

    for (int column = 0; column < 35; ++column)
        EXPECT_EQ (tableEntry (column, pureHueRow), pureHues[(size_t) column]) << "column " << column;
    for (int row = 0; row < numRows; ++row)
    {
        EXPECT_EQ (tableEntry (greyColumn, row), greys[(size_t) row]) << "grey row " << row;
        EXPECT_EQ (tableEntry (0, row), blues[(size_t) row]) << "blue row " << row;
    }

    // Shown as stored, opaque: the grey ramp stays grey and the shades dark.
    EXPECT_EQ (paletteColour (greyColumn, 16).getARGB(), 0xFF030303u);
    EXPECT_EQ (paletteColour (0, 16).getARGB(), 0xFF000042u);
    // Index 35 + 7 × 36 = 287 is column 35, row 7, so it must match the eighth listed grey.
    EXPECT_EQ (paletteColourForIndex (35 + 7 * 36).getARGB(), 0xFF565656u) << "index i is column i mod 36, row i / 36";
}

TEST (ZuJuceColourPaletteTest, EveryHueColumnRunsFromTintThroughThePureHueToShades)
{
    // The lowest channel rises as a colour gets whiter, and the highest falls as it gets darker;
    // the two lambdas measure tint and shade.
    const auto lowest = [] (juce::Colour c) { return juce::jmin (c.getRed(), c.getGreen(), c.getBlue()); };
    const auto highest = [] (juce::Colour c) { return juce::jmax (c.getRed(), c.getGreen(), c.getBlue()); };
    for (int column = 0; column < greyColumn; ++column)
    {
        // Tints: whiter (a higher lowest channel) the higher up; shades: darker the lower down.
        for (int row = 0; row < pureHueRow; ++row)
            EXPECT_GT (lowest (paletteColour (column, row)), lowest (paletteColour (column, row + 1))) << column << "/" << row;
        for (int row = pureHueRow + 1; row < numRows; ++row)
            EXPECT_LT (highest (paletteColour (column, row)), highest (paletteColour (column, row - 1))) << column << "/" << row;
        EXPECT_EQ (highest (paletteColour (column, numRows - 1)) < 0x50, true) << "column " << column << " ends dark";
    }
    // The grey column must darken at every row, all the way down.
    for (int row = 1; row < numRows; ++row)
        EXPECT_LT (highest (paletteColour (greyColumn, row)), highest (paletteColour (greyColumn, row - 1)));
}

TEST (ZuJuceColourPaletteTest, ValuesMapToIndicesInsideTheTable)
{
    struct Case
    {
        float value;
        int index;
    };
    // A value times 1000 is rounded to the nearest index (0.0436 gives 43.6, then 44) and limited
    // to 0 to 611. NaN gives 0, and 0.647 lands in grey rows past the table, so it is clamped to
    // 611.
    const Case cases[] = {
        { 0.0f, 0 },
        { 0.043f, 43 }, // column 7, row 1
        { 0.0434f, 43 },
        { 0.0436f, 44 },
        { 0.611f, 611 },
        { 0.647f, 611 }, // the grey column's rows past the table
        { 1.0f, 611 },
        { 1.0e30f, 611 },
        { std::numeric_limits<float>::infinity(), 611 },
        { -0.0004f, 0 },
        { -1.0f, 0 },
        { -std::numeric_limits<float>::infinity(), 0 },
        { std::numeric_limits<float>::quiet_NaN(), 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (indexForValue (c.value), c.index) << "value " << c.value;

    EXPECT_EQ (indexForValue (0.043f) % numColumns, 7);
    EXPECT_EQ (indexForValue (0.043f) / numColumns, 1);

    // Every automation value, as the host may send it, reads a table entry
    // (AddressSanitizer watches the reads).
    for (int step = -2000; step <= 4000; ++step)
    {
        const float value = (float) step * 0.0005f;
        const auto colour = paletteColourForValue (value);
        EXPECT_EQ (colour.getAlpha(), 255);
        const int index = indexForValue (value);
        ASSERT_GE (index, 0);
        ASSERT_LT (index, numColours);
        ASSERT_EQ (rgbOf (colour), tableEntry (index % numColumns, index / numColumns));
    }
}

TEST (ZuJuceColourPaletteTest, HuesBlendAlongThePureRow)
{
    // paletteHueAt reads 0 to 1 across the 35 hue columns (position × 35), limited to columns 0 to
    // 34, so 24 / 35 is exactly column 24 and NaN falls to column 0.
    EXPECT_EQ (rgbOf (paletteHueAt (0.0f)), 0x0000FFu);
    EXPECT_EQ (rgbOf (paletteHueAt (-3.0f)), 0x0000FFu);
    EXPECT_EQ (rgbOf (paletteHueAt (1.0f)), 0x4700FFu) << "limited to column 34, never the grey";
    EXPECT_EQ (rgbOf (paletteHueAt (std::numeric_limits<float>::quiet_NaN())), 0x0000FFu);
    EXPECT_EQ (rgbOf (paletteHueAt (24.0f / 35.0f)), 0xFF0000u) << "a whole column: its pure hue";

    // Half-way between yellow (18) and ffdc00 (19).
    const auto between = paletteHueAt (18.5f / 35.0f);
    EXPECT_EQ (between.getRed(), 255);
    EXPECT_NEAR (between.getGreen(), (0xFF + 0xDC) / 2, 1);
    EXPECT_EQ (between.getBlue(), 0);
}
