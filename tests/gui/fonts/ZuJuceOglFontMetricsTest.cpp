#include <gui/fonts/ZuJuceOglFontTables.h>
#include <gui/opengl/ZuOglComponent.h>

#include <gtest/gtest.h>

namespace
{
constexpr ZuJuceOglFontMetrics::Entry entries[] = {
    { 10, { 5, 7, 5, 22 } },
    { 65, { 210, 1, 219, 16 } },
    { 2048, { 0, 40, 3, 55 } },
    { 2049, { 0, 0, 99, 15 } }, // outside the range: ignored
    { 9, { 0, 0, 99, 15 } },
};
constexpr auto glyphs = ZuJuceOglFontMetrics::makeGlyphTable (entries);
constexpr ZuJuceOglFontMetrics metrics { glyphs };

// Made at compile time: nothing to build when the library loads.
static_assert (metrics.getLineHeight() == 15);
static_assert (metrics.getWidth ('A') == 9);
} // namespace

TEST (ZuJuceOglFontMetricsTest, WidthsAndLineHeightComeFromTheRectangles)
{
    EXPECT_EQ (metrics.getLineHeight(), 15) << "the height of the first glyph, the line feed";
    EXPECT_EQ (metrics.getWidth ('A'), 9);
    EXPECT_EQ (metrics.getWidth (2048), 3);
    EXPECT_EQ (metrics.getWidth (10), 0);
    EXPECT_EQ (metrics.getWidth ('B'), 0) << "not listed";

    for (juce::juce_wchar outside : { 0, 9, 2049, 70000 })
    {
        SCOPED_TRACE ((int) outside);
        EXPECT_EQ (metrics.getWidth (outside), 0);
        const auto r = metrics.getGlyph (outside);
        EXPECT_EQ (r.left + r.top + r.right + r.bottom, 0);
    }
    EXPECT_EQ (metrics.getGlyph ('A').right, 219);
}

TEST (ZuJuceOglFontMetricsTest, TheNineTablesHaveLinesOneAboveTheirSizeAndTheCommonCharacters)
{
    for (int slot = 0; slot < ZuOglComponent::numFonts; ++slot)
    {
        const int size = ZuOglComponent::getFontPixelSize (slot);
        SCOPED_TRACE (size);
        const auto& m = ZuOglComponent::getFontMetrics (slot);
        EXPECT_EQ (m.getLineHeight(), size + 1);
        for (int c : { 32, 65, 87, 97, 48, 0xE9, 0x416 })
            EXPECT_GT (m.getWidth ((juce::juce_wchar) c), 0) << c;
        EXPECT_GT (m.getWidth ('W'), m.getWidth ('i'));
        EXPECT_EQ (m.getWidth ('`'), 0) << "the grave accent is not in the sheets";
        EXPECT_EQ (m.getWidth (1155), 0) << "combining marks advance nothing";
    }
    EXPECT_GT (zu::fonts::fontText18.getWidth (149), 0) << "the 18-pixel sheet's bullet";
    EXPECT_EQ (zu::fonts::fontText14.getWidth (149), 0);
}
