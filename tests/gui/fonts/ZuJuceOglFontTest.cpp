#include "ZuOglRecordingRig.h"

#include <gui/fonts/ZuJuceOglFont.h>

#include <gtest/gtest.h>

using namespace zu::test;
using Calls = std::vector<std::string>;

namespace
{
// A 14-pixel table with a few glyphs as they lie in a 480 x 1092 sheet.
constexpr ZuJuceOglFontMetrics::Entry entries[] = {
    { 10, { 0, 0, 0, 15 } },
    { 32, { 188, 173, 192, 188 } }, // space, 4
    { 46, { 100, 18, 103, 33 } }, // ".", 3
    { 48, { 10, 18, 18, 33 } }, // "0", 8
    { 65, { 210, 1, 219, 16 } }, // "A", 9
    { 87, { 444, 1, 458, 16 } }, // "W", 14
    { 97, { 0, 1, 8, 16 } }, // "a", 8
};
constexpr auto glyphs = ZuJuceOglFontMetrics::makeGlyphTable (entries);
constexpr ZuJuceOglFontMetrics metrics { glyphs };

struct FontRig : ZuOglRecordingRig
{
    FontRig()
    {
        font.setEditor (editor.get());
        font.setMetrics (&metrics);
        font.getTexture().setImage (juce::Image (juce::Image::ARGB, 480, 1092, true));
    }

    // The first vertex of the next text drawn, as "x, y".
    std::string firstVertex (juce::Rectangle<int> area, const juce::String& text, int justification, const juce::String& alignment = {})
    {
        gl.clear();
        font.drawText (area, text, justification, alignment);
        const auto vertices = gl.callsTo ("glVertex2f");
        return vertices.empty() ? "none" : vertices.front();
    }

    ZuJuceOglFont font;
};
} // namespace

TEST (ZuJuceOglFontTest, WidthsAddTheAdvancesOfTheTableAndIgnoreCodePointsOutsideIt)
{
    ZuJuceOglFont font;
    EXPECT_EQ (font.getTextWidth ("WW A"), 0) << "no metrics";
    font.setMetrics (&metrics);

    EXPECT_EQ (font.getTextWidth (""), 0);
    EXPECT_EQ (font.getTextWidth ("WW A"), 41);
    EXPECT_EQ (font.getTextWidth (juce::String::fromUTF8 ("A\xe2\x82\xac"
                                                          "A")),
               18)
        << "the euro sign lies above 2048";
    EXPECT_EQ (font.getTextWidth (juce::String::charToString (9) + "A"), 9) << "a tab lies below 10";
    EXPECT_EQ (font.getLineHeight(), 15);
}

TEST (ZuJuceOglFontTest, TextIsPlacedByJustificationAndCentredOnTheLineHeight)
{
    FontRig rig;
    struct Case
    {
        int justification;
        const char* vertex;
    };
    // Width 41 in 100 pixels; a line of 15 in 10 pixels starts 2 above (-5 / 2 truncated).
    for (auto c : { Case { 0, "glVertex2f(0, -2)" }, Case { 2, "glVertex2f(29, -2)" }, Case { 1, "glVertex2f(59, -2)" } })
    {
        SCOPED_TRACE (c.justification);
        EXPECT_EQ (rig.firstVertex ({ 0, 0, 100, 10 }, "WW A", c.justification), c.vertex);
    }

    EXPECT_EQ (rig.firstVertex ({ 10, 20, 100, 30 }, "WW A", 0), "glVertex2f(10, 27)");
    EXPECT_EQ (rig.firstVertex ({ 0, 0, 20, 15 }, "WW A", 2), "glVertex2f(-10, 0)") << "wider than the rectangle: not clipped";
    // Four zeros (32) decide the centring of a single digit.
    EXPECT_EQ (rig.firstVertex ({ 0, 0, 100, 15 }, "0", 2, "0000"), "glVertex2f(34, 0)");
    EXPECT_EQ (rig.firstVertex ({ 0, 0, 100, 15 }, "0", 2), "glVertex2f(46, 0)");
}

TEST (ZuJuceOglFontTest, EachCodePointIsOneQuadFromItsGlyphRectangle)
{
    FontRig rig;
    rig.font.drawText ({ 0, 0, 100, 15 }, juce::String ("A") + juce::String::charToString (3000) + "a", 0, {});

    const auto calls = rig.gl.getCalls();
    const Calls quads (std::find (calls.begin(), calls.end(), "glBegin(GL_QUADS)"), calls.end());
    EXPECT_EQ (quads,
               (Calls {
                   "glBegin(GL_QUADS)",
                   "glTexCoord2f(0.4375, 0.000915751)",
                   "glVertex2f(0, 0)",
                   "glTexCoord2f(0.4375, 0.014652)",
                   "glVertex2f(0, 15)",
                   "glTexCoord2f(0.45625, 0.014652)",
                   "glVertex2f(9, 15)",
                   "glTexCoord2f(0.45625, 0.000915751)",
                   "glVertex2f(9, 0)",
                   // outside the table: an empty quad that advances 0
                   "glTexCoord2f(0, 0)",
                   "glVertex2f(9, 0)",
                   "glTexCoord2f(0, 0)",
                   "glVertex2f(9, 15)",
                   "glTexCoord2f(0, 0)",
                   "glVertex2f(9, 15)",
                   "glTexCoord2f(0, 0)",
                   "glVertex2f(9, 0)",
                   "glTexCoord2f(0, 0.000915751)",
                   "glVertex2f(9, 0)",
                   "glTexCoord2f(0, 0.014652)",
                   "glVertex2f(9, 15)",
                   "glTexCoord2f(0.0166667, 0.014652)",
                   "glVertex2f(17, 15)",
                   "glTexCoord2f(0.0166667, 0.000915751)",
                   "glVertex2f(17, 0)",
                   "glEnd()",
               }));
    EXPECT_EQ (rig.root().getWantedState().texture, 0) << "the state wanted before the text is back";
}

TEST (ZuJuceOglFontTest, ColoursComeFromTheCallerOrFromTheMarkupPerCharacter)
{
    FontRig rig;
    rig.font.drawTextInColour ({ 0, 0, 100, 15 }, "A", 0xFF00FF00, 0);
    EXPECT_EQ (rig.gl.callsTo ("glColor4ub").back(), "glColor4ub(0, 255, 0, 255)");

    ZuJuceOglTextMarkup markup;
    markup.normalColour = 0xFF0000FF;
    markup.highlightColour = 0xFFFF0000;
    markup.highlightBits = { false, true, false };
    rig.gl.clear();
    rig.font.drawMarkedText ({ 0, 0, 100, 15 }, "aAa", 0, {}, markup);
    EXPECT_EQ (rig.gl.callsTo ("glColor4ub"), (Calls { "glColor4ub(0, 0, 255, 255)", "glColor4ub(255, 0, 0, 255)", "glColor4ub(0, 0, 255, 255)" }));
}

TEST (ZuJuceOglFontTest, NothingIsDrawnWithoutMetricsOrRoot)
{
    FontRig rig;
    ZuJuceOglFont loose;
    loose.setMetrics (&metrics);
    loose.drawText ({ 0, 0, 10, 10 }, "A", 0, {});
    rig.font.setMetrics (nullptr);
    rig.font.drawText ({ 0, 0, 10, 10 }, "A", 0, {});
    EXPECT_EQ (rig.gl.size(), 0u);
}

TEST (ZuJuceOglFontTest, FitTextKeepsTheLongestPrefixThatFitsWithAnEllipsis)
{
    ZuJuceOglFont font;
    font.setMetrics (&metrics);
    struct Case
    {
        const char* text;
        int maximum;
        const char* expected;
    };
    const Case cases[] = {
        { "WWWW", 56, "WWWW" }, // fits as it is
        { "", 0, "" },
        { "WWWW", 40, "WW..." }, // 37
        { "WWWW", 36, "W..." }, // 23
        { "WWWW", 9, "..." },
        { "WWWW", 8, "" }, // narrower than "..."
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.text) + " in " + std::to_string (c.maximum));
        EXPECT_EQ (font.fitText (c.text, c.maximum), c.expected);
    }
}
