#include "ZuFontSheetCheck.h"

namespace zu::test
{

bool ZuFontCoverage::contains (int codePoint) const
{
    for (auto [first, last] : ranges)
        if (codePoint >= first && codePoint <= last)
            return true;
    return false;
}

ZuFontCoverage ZuFontCoverage::framework (bool withBullet)
{
    ZuFontCoverage coverage { { { 10, 10 }, { 32, 95 }, { 97, 126 }, { 161, 254 }, { 256, 591 }, { 1024, 1279 } } };
    if (withBullet)
        coverage.ranges.push_back ({ 149, 149 });
    return coverage;
}

ZuFontCoverage ZuFontCoverage::printableAscii()
{
    return { { { 10, 10 }, { 32, 126 } } };
}

ZuFontCoverage ZuFontCoverage::asciiAndLatin1()
{
    return { { { 10, 10 }, { 32, 126 }, { 161, 254 } } };
}

std::vector<std::string> checkFontSheet (const ZuJuceOglFontMetrics& metrics, const juce::Image& sheet, const ZuFontCoverage& coverage)
{
    std::vector<std::string> problems;
    std::map<std::string, int> perRule;
    auto report = [&] (const std::string& rule, const std::string& detail) {
        if (++perRule[rule] <= 5)
            problems.push_back (rule + ": " + detail);
    };

    if (! sheet.isValid())
        return { "the sheet does not decode" };

    const int lineHeight = metrics.getLineHeight();
    const int w = sheet.getWidth(), h = sheet.getHeight();

    // Which glyph owns each sheet pixel (-1 none).
    std::vector<int> owner ((size_t) w * (size_t) h, -1);

    for (int c = ZuJuceOglFontMetrics::firstGlyph; c <= ZuJuceOglFontMetrics::lastGlyph; ++c)
    {
        const auto r = metrics.getGlyph ((juce::juce_wchar) c);
        const auto name = std::to_string (c);

        if (! coverage.contains (c))
        {
            if (r.left != 0 || r.top != 0 || r.right != 0 || r.bottom != 0)
                report ("a code point outside the sheet's set has a rectangle", name);
            continue;
        }

        if (r.bottom - r.top != lineHeight || lineHeight <= 0)
            report ("a glyph is not one line high", name);
        if (r.left < 0 || r.top < 0 || r.right > w || r.bottom > h || r.left > r.right)
        {
            report ("a rectangle lies outside the sheet", name);
            continue;
        }

        const bool zeroWidth = c == 10 || (c >= 1155 && c <= 1161);
        if (zeroWidth != (r.right == r.left))
            report (zeroWidth ? "a mark or the line feed advances" : "a visible glyph has no width", name);
        if (metrics.getWidth ((juce::juce_wchar) c) != r.right - r.left)
            report ("a width differs from its rectangle", name);

        bool inked = false;
        for (int y = r.top; y < r.bottom; ++y)
        {
            for (int x = r.left; x < r.right; ++x)
            {
                auto& o = owner[(size_t) y * (size_t) w + (size_t) x];
                if (o >= 0)
                    report ("rectangles overlap", std::to_string (o) + " and " + name);
                o = c;
                inked = inked || sheet.getPixelAt (x, y).getAlpha() > 0;
            }
        }
        if (! zeroWidth && ! inked && ! juce::CharacterFunctions::isWhitespace ((juce::juce_wchar) c) && c != 160 && c != 173)
            report ("a visible glyph inks nothing", name);
    }

    // JUCE keeps ARGB premultiplied, rounding (255 a + 127) >> 8: white at any
    // coverage has equal colour bytes, the alpha or one below it.
    if (sheet.getFormat() != juce::Image::ARGB)
        return { "the sheet has no alpha channel" };

    const juce::Image::BitmapData pixels (sheet, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            const auto* pixel = reinterpret_cast<const juce::PixelARGB*> (pixels.getPixelPointer (x, y));
            if (pixel->getAlpha() == 0)
                continue;
            if (owner[(size_t) y * (size_t) w + (size_t) x] < 0)
                report ("ink outside every rectangle", std::to_string (x) + ", " + std::to_string (y));
            const int level = pixel->getRed();
            if (pixel->getGreen() != level || pixel->getBlue() != level || pixel->getAlpha() - level > 1 || level > pixel->getAlpha())
                report ("ink that is not white", std::to_string (x) + ", " + std::to_string (y));
        }
    }
    return problems;
}

} // namespace zu::test
