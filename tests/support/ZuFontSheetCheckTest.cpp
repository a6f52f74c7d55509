#include "ZuFontSheetCheck.h"

#include <gtest/gtest.h>

using zu::test::checkFontSheet;
using zu::test::ZuFontCoverage;

namespace
{
// A sheet of two glyphs, "A" at x 1-4 and "B" at x 6-9, line height 6.
constexpr ZuJuceOglFontMetrics::Entry entries[] = { { 10, { 1, 1, 1, 7 } }, { 65, { 1, 1, 5, 7 } }, { 66, { 6, 1, 10, 7 } } };
constexpr auto glyphs = ZuJuceOglFontMetrics::makeGlyphTable (entries);
constexpr ZuJuceOglFontMetrics metrics { glyphs };

constexpr ZuJuceOglFontMetrics::Entry overlappingEntries[] = { { 10, { 1, 1, 1, 7 } }, { 65, { 1, 1, 7, 7 } }, { 66, { 6, 1, 10, 7 } } };
constexpr auto overlappingGlyphs = ZuJuceOglFontMetrics::makeGlyphTable (overlappingEntries);
constexpr ZuJuceOglFontMetrics overlapping { overlappingGlyphs };

constexpr ZuJuceOglFontMetrics::Entry tallEntries[] = { { 10, { 1, 1, 1, 7 } }, { 65, { 1, 1, 5, 8 } }, { 66, { 6, 1, 10, 7 } } };
constexpr auto tallGlyphs = ZuJuceOglFontMetrics::makeGlyphTable (tallEntries);
constexpr ZuJuceOglFontMetrics tall { tallGlyphs };

const ZuFontCoverage ab { { { 10, 10 }, { 65, 66 } } };

juce::Image goodSheet()
{
    juce::Image sheet (juce::Image::ARGB, 12, 9, true);
    sheet.setPixelAt (2, 3, juce::Colour (0x80FFFFFF));
    sheet.setPixelAt (7, 4, juce::Colours::white);
    return sheet;
}

bool mentions (const std::vector<std::string>& problems, const std::string& rule)
{
    for (auto& p : problems)
        if (p.rfind (rule, 0) == 0)
            return true;
    return false;
}
} // namespace

TEST (ZuFontSheetCheckTest, AGoodSheetPassesAndEachBrokenRuleIsNamed)
{
    EXPECT_TRUE (checkFontSheet (metrics, goodSheet(), ab).empty());

    struct Case
    {
        const char* rule;
        std::function<std::vector<std::string>()> check;
    };
    const Case cases[] = {
        { "ink outside every rectangle", [] { auto s = goodSheet(); s.setPixelAt (11, 8, juce::Colours::white); return checkFontSheet (metrics, s, ab); } },
        { "ink that is not white", [] { auto s = goodSheet(); s.setPixelAt (3, 3, juce::Colours::red); return checkFontSheet (metrics, s, ab); } },
        { "a visible glyph inks nothing", [] { auto s = goodSheet(); s.setPixelAt (7, 4, juce::Colours::transparentBlack); return checkFontSheet (metrics, s, ab); } },
        { "rectangles overlap", [] { return checkFontSheet (overlapping, goodSheet(), ab); } },
        { "a glyph is not one line high", [] { return checkFontSheet (tall, goodSheet(), ab); } },
        { "a visible glyph has no width", [] { return checkFontSheet (metrics, goodSheet(), { { { 10, 10 }, { 65, 67 } } }); } },
        { "a code point outside the sheet's set has a rectangle", [] { return checkFontSheet (metrics, goodSheet(), { { { 10, 10 }, { 65, 65 } } }); } },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.rule);
        EXPECT_TRUE (mentions (c.check(), c.rule));
    }
}
