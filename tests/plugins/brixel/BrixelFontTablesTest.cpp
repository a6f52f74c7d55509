/*
 * Checks Brixel's font metrics tables against the PNG sheets embedded in its binary data. Each
 * sheet is decoded from its named resource and passed, with its table and a coverage set, to
 * checkFontSheet. The shared sizes 10 to 28 are checked alongside Brixel's own 44-pixel text font
 * and big letters. Further tests compare glyph widths between the big letters and the 28-pixel
 * font, and count opaque sheet pixels inside each glyph rectangle the editor draws.
 */
#include "BrixelFontTables.h"

#include <BrixelBinaryData.h>
#include <ZuFontSheetCheck.h>
#include <gui/fonts/ZuJuceOglFontTables.h>

#include <gtest/gtest.h>

namespace
{
juce::Image decode (const char* name)
{
    int size = 0;
    auto* data = BrixelBinaryData::getNamedResource (name, size);
    // A missing resource gives an invalid image rather than a null dereference, so the checks that
    // follow fail instead of crashing.
    return data != nullptr ? juce::ImageFileFormat::loadFrom (data, (size_t) size) : juce::Image();
}

std::string firstProblems (const std::vector<std::string>& problems)
{
    std::string text;
    // Only the first eight problems are printed, so a badly broken sheet does not flood the
    // failure output.
    for (size_t i = 0; i < problems.size() && i < 8; ++i)
        text += problems[i] + "\n";
    return text;
}
} // namespace

TEST (BrixelFontTablesTest, EveryTableAgreesWithItsSheet)
{
    using zu::test::ZuFontCoverage;
    struct Case
    {
        const char* sheet;
        const ZuJuceOglFontMetrics& metrics;
        int lineHeight;
        ZuFontCoverage coverage;
    };
    // For the shared sizes the expected line height is the size plus one: 10 gives 11 and 28 gives
    // 29. Brixel's two fonts expect exactly 44 and 48.
    const Case cases[] = {
        { "FONT_FontText10_png", zu::fonts::fontText10, 11, ZuFontCoverage::framework() },
        { "FONT_FontText11_png", zu::fonts::fontText11, 12, ZuFontCoverage::framework() },
        { "FONT_FontText12_png", zu::fonts::fontText12, 13, ZuFontCoverage::framework() },
        { "FONT_FontText14_png", zu::fonts::fontText14, 15, ZuFontCoverage::framework() },
        { "FONT_FontText18_png", zu::fonts::fontText18, 19, ZuFontCoverage::framework (true) },
        { "FONT_FontText20_png", zu::fonts::fontText20, 21, ZuFontCoverage::framework() },
        { "FONT_FontText22_png", zu::fonts::fontText22, 23, ZuFontCoverage::framework() },
        { "FONT_FontText24_png", zu::fonts::fontText24, 25, ZuFontCoverage::framework() },
        { "FONT_FontText28_png", zu::fonts::fontText28, 29, ZuFontCoverage::framework() },
        { "FONT_FontText44_png", BrixelFonts::fontText44, 44, ZuFontCoverage::framework() },
        { "FONT_BrixelBigLetters_png", BrixelFonts::bigLetters, 48, ZuFontCoverage::asciiAndLatin1() },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.sheet);
        EXPECT_EQ (c.metrics.getLineHeight(), c.lineHeight);
        const auto problems = zu::test::checkFontSheet (c.metrics, decode (c.sheet), c.coverage);
        EXPECT_TRUE (problems.empty()) << firstProblems (problems);
    }
}

TEST (BrixelFontTablesTest, TheBigLettersAreLargerThanTheTextFont)
{
    // The big letters are compared with fontText28, the largest shared size in the table above.
    for (juce::juce_wchar c : { 'A', 'B', 'X', 'Y', '%' })
        EXPECT_GT (BrixelFonts::bigLetters.getWidth (c), zu::fonts::fontText28.getWidth (c)) << (char) c;
    EXPECT_GT (BrixelFonts::bigLetters.getWidth (0xE9), 0) << "Latin-1 too";
    // 0x100 is the first code point past Latin-1, so a zero width there shows the table ends at
    // 0xFF.
    EXPECT_EQ (BrixelFonts::bigLetters.getWidth (0x100), 0) << "nothing past Latin-1";
}

TEST (BrixelFontTablesTest, GlyphsTheEditorWritesHaveWidthAndInk)
{
    // The captions (A, B, X, Y), the percentages and the trim's dB text.
    const juce::String written ("ABXY0123456789%-");
    struct Case
    {
        const char* sheet;
        const ZuJuceOglFontMetrics& metrics;
    };
    const Case cases[] = { { "FONT_FontText44_png", BrixelFonts::fontText44 }, { "FONT_BrixelBigLetters_png", BrixelFonts::bigLetters } };

    for (auto& c : cases)
    {
        const auto sheet = decode (c.sheet);
        ASSERT_TRUE (sheet.isValid()) << c.sheet;
        for (auto ch : written)
        {
            SCOPED_TRACE (juce::String (c.sheet) + " '" + juce::String::charToString (ch) + "'");
            const auto glyph = c.metrics.getGlyph (ch);
            EXPECT_GT (glyph.right - glyph.left, 0);
            // The advance width that getWidth reports must equal the glyph rectangle's width, so
            // spacing and sheet agree.
            EXPECT_EQ (c.metrics.getWidth (ch), glyph.right - glyph.left);

            int inked = 0;
            for (int y = glyph.top; y < glyph.bottom; ++y)
                for (int x = glyph.left; x < glyph.right; ++x)
                    inked += sheet.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;
            EXPECT_GT (inked, 20);
        }
    }
}
