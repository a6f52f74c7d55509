#pragma once

#include <juce_core/juce_core.h>

#include <array>

/** One glyph's place in a font sheet, in sheet pixels; right and bottom exclusive. */
struct ZuJuceOglGlyphRect
{
    juce::int32 left = 0, top = 0, right = 0, bottom = 0;
};

/**
    The compiled-in table of one bitmap font: where each glyph lies in its
    sheet, for every code point from 10 (the line feed) to 2048, with the
    advance widths (right - left) and the line height (the height of the
    first glyph, which every glyph of a sheet shares).

    Records are constant and made at compile time from the generated glyph
    lists (tools/fonts; ZuJuceOglFontTables.h for the framework's nine); a
    product may add records of its own the same way:
    @code
    constexpr ZuJuceOglFontMetrics::Entry myEntries[] = { { 10, { 1, 1, 1, 16 } }, { 65, { 2, 1, 11, 16 } } };
    constexpr auto myGlyphs = ZuJuceOglFontMetrics::makeGlyphTable (myEntries);
    constexpr ZuJuceOglFontMetrics myMetrics { myGlyphs };
    @endcode

    Threads: any; the records never change.
*/
class ZuJuceOglFontMetrics
{
public:
    static constexpr int firstGlyph = 10;
    static constexpr int lastGlyph = 2048;
    static constexpr int numGlyphs = lastGlyph - firstGlyph + 1;

    using GlyphTable = std::array<ZuJuceOglGlyphRect, (size_t) numGlyphs>;

    /** One line of a generated glyph list. */
    struct Entry
    {
        int codePoint;
        ZuJuceOglGlyphRect rect;
    };

    /** The dense table of a glyph list: listed code points get their
        rectangles, all others empty ones. Entries outside 10..2048 are
        ignored. */
    template <size_t numEntries>
    static constexpr GlyphTable makeGlyphTable (const Entry (&entries)[numEntries])
    {
        GlyphTable table {};
        for (size_t i = 0; i < numEntries; ++i)
            if (entries[i].codePoint >= firstGlyph && entries[i].codePoint <= lastGlyph)
                table[(size_t) (entries[i].codePoint - firstGlyph)] = entries[i].rect;
        return table;
    }

    /** Takes the table (which must outlive the record) and computes the
        widths and the line height. */
    constexpr explicit ZuJuceOglFontMetrics (const GlyphTable& table)
        : m_table (&table),
          m_lineHeight (table[0].bottom - table[0].top)
    {
        for (int c = firstGlyph; c <= lastGlyph; ++c)
            m_widths[(size_t) c] = table[(size_t) (c - firstGlyph)].right - table[(size_t) (c - firstGlyph)].left;
    }

    /** The glyph's rectangle; an empty one outside 10..2048. */
    constexpr ZuJuceOglGlyphRect getGlyph (juce::juce_wchar codePoint) const noexcept
    {
        return isInRange (codePoint) ? (*m_table)[(size_t) (codePoint - firstGlyph)] : ZuJuceOglGlyphRect {};
    }

    /** The advance of a code point; 0 outside 10..2048. */
    constexpr int getWidth (juce::juce_wchar codePoint) const noexcept
    {
        return isInRange (codePoint) ? m_widths[(size_t) codePoint] : 0;
    }

    constexpr int getLineHeight() const noexcept { return m_lineHeight; }

    constexpr const GlyphTable& getGlyphTable() const noexcept { return *m_table; }

private:
    static constexpr bool isInRange (juce::juce_wchar c) noexcept { return (int) c >= firstGlyph && (int) c <= lastGlyph; }

    const GlyphTable* m_table;
    int m_lineHeight;
    std::array<int, (size_t) lastGlyph + 1> m_widths {};
};
