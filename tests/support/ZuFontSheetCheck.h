#pragma once

#include <gui/fonts/ZuJuceOglFontMetrics.h>
#include <juce_graphics/juce_graphics.h>

#include <string>
#include <vector>

namespace zu::test
{

/** Which code points a sheet holds: ranges of visible glyphs; the line feed
    and the Cyrillic combining marks 1155-1161 are always zero-width. */
struct ZuFontCoverage
{
    std::vector<std::pair<int, int>> ranges;

    bool contains (int codePoint) const;

    /** 10, 32-95, 97-126, 161-254, 256-591, 1024-1279 (and 149 when asked). */
    static ZuFontCoverage framework (bool withBullet = false);

    /** 10 and 32-126. */
    static ZuFontCoverage printableAscii();

    /** 10, 32-126 and 161-254. */
    static ZuFontCoverage asciiAndLatin1();
};

/**
    What must hold between a glyph table and its decoded sheet; each broken
    rule gives one line (the first few per rule), so a test expects none:
    - every glyph of the coverage has a rectangle one line high inside the
      sheet; visible ones are wider than 0 and ink something (space aside),
      zero-width ones (10, 1155-1161) are 0 wide; code points outside the
      coverage have empty rectangles;
    - rectangles do not overlap;
    - no ink outside the rectangles; the ink is white (alpha is the coverage).
*/
std::vector<std::string> checkFontSheet (const ZuJuceOglFontMetrics& metrics, const juce::Image& sheet, const ZuFontCoverage& coverage);

} // namespace zu::test
