// zu_font_atlas: renders the bitmap-font sheets of both products and their
// glyph tables from DejaVu Sans (Debian's fonts-dejavu-core).
//
//     zu_font_atlas <source root> [<font folder>]
//
// Writes, over the committed files:
//   plugins/vorn_pivlo/resources/FONT_FontText{10,11,12,14,18}.png
//   plugins/brixel/resources/FONT_FontText{10,...,28,44}.png, FONT_BrixelBigLetters.png
//   zu_juce_helpers/gui/fonts/ZuJuceOglFontTables.cpp   (the framework's nine tables)
//   plugins/brixel/BrixelFontTables.cpp           (Brixel64's two)
//
// A sheet holds white glyphs whose alpha is their coverage (the text colour
// multiplies them). Every glyph's cell is one line high and as wide as its
// advance (widened where the ink reaches past the advance), with one clear
// pixel on every side, so that no ink lies outside any glyph's rectangle and
// linear filtering never picks up a neighbour. The pixel size of a sheet is
// the largest at which the accented capitals and the descenders of its
// fitting set share the line; rarer glyphs that still reach out of the line
// (stacked accents of Latin Extended-B) are drawn a little smaller instead of
// being cut.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

constexpr int firstGlyph = 10;
constexpr int lastGlyph = 2048;

struct Range
{
    int first, last;
};

// The code points every framework sheet holds (the line feed, ASCII without
// the grave accent, Latin-1, Latin Extended-A and -B, Cyrillic).
const std::vector<Range> frameworkRanges { { 10, 10 }, { 32, 95 }, { 97, 126 }, { 161, 254 }, { 256, 591 }, { 1024, 1279 } };

// The glyphs whose accents and descenders decide a sheet's pixel size.
const std::vector<Range> accentFitRanges { { 32, 95 }, { 97, 126 }, { 161, 383 }, { 1024, 1154 }, { 1162, 1279 } };

// The big letters: printable ASCII and the Latin-1 letters and signs the
// framework's sheets hold too.
const std::vector<Range> bigLetterRanges { { 10, 10 }, { 32, 126 }, { 161, 254 } };

// Cyrillic combining marks: they advance 0 and draw nothing.
bool isZeroWidthMark (int c) { return c >= 1155 && c <= 1161; }

// Code point 149 of the 18-pixel sheet is the bullet of Windows-1252.
int sourceCharacter (int c) { return c == 149 ? 0x2022 : c; }

struct TableFile
{
    std::string path; // relative to the source root
    std::string header; // what the generated file includes
    std::string nameSpace; // where its metrics objects live
};

const TableFile tableFiles[] = {
    { "zu_juce_helpers/gui/fonts/ZuJuceOglFontTables.cpp", "gui/fonts/ZuJuceOglFontTables.h", "zu::fonts" },
    { "plugins/brixel/BrixelFontTables.cpp", "BrixelFontTables.h", "BrixelFonts" },
};

struct Sheet
{
    std::string name; // "FontText14": file FONT_<name>.png
    std::string fontFile;
    int lineHeight;
    int width, height;
    std::vector<Range> ranges;
    std::vector<Range> fitRanges;
    std::vector<std::string> pngFolders; // relative to the source root
    const struct TableFile* tableFile;
    std::string metricsName; // the metrics object in the generated file
};

struct Rect
{
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct Glyph
{
    int codePoint;
    Rect rect;
};

struct Atlas
{
    std::vector<unsigned char> alpha;
    std::vector<Glyph> glyphs;
    double pixelSize = 0;
    int shrunk = 0;
    int usedHeight = 0;
};

[[noreturn]] void fail (const std::string& message)
{
    std::fprintf (stderr, "zu_font_atlas: %s\n", message.c_str());
    std::exit (1);
}

std::vector<int> expand (const std::vector<Range>& ranges)
{
    std::vector<int> codePoints;
    for (auto r : ranges)
        for (int c = r.first; c <= r.last; ++c)
            codePoints.push_back (c);
    return codePoints;
}

class Face
{
public:
    Face (FT_Library library, const std::string& path)
    {
        if (FT_New_Face (library, path.c_str(), 0, &m_face) != 0)
            fail ("cannot open " + path);
    }

    ~Face() { FT_Done_Face (m_face); }

    void setPixelSize (double pixels)
    {
        // 26.6 fixed point at 72 dpi: points are pixels.
        if (FT_Set_Char_Size (m_face, 0, (FT_F26Dot6) (pixels * 64.0 + 0.5), 72, 72) != 0)
            fail ("cannot set the size");
    }

    // Renders with light hinting (vertical only), which keeps the shapes of
    // DejaVu and snaps stems and the baseline to whole pixels.
    FT_GlyphSlot render (int codePoint)
    {
        const auto index = FT_Get_Char_Index (m_face, (FT_ULong) sourceCharacter (codePoint));
        if (index == 0 && codePoint != 10)
            fail ("the font has no glyph for " + std::to_string (codePoint));
        if (FT_Load_Glyph (m_face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
            fail ("cannot render " + std::to_string (codePoint));
        if (m_face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
            fail ("unexpected bitmap mode");
        return m_face->glyph;
    }

private:
    FT_Face m_face = nullptr;
};

bool hasInk (FT_GlyphSlot slot) { return slot->bitmap.rows > 0 && slot->bitmap.width > 0; }

// Highest and lowest ink row of the set relative to the baseline (top
// exclusive of nothing: rows [bottom, top) above the baseline are inked).
std::pair<int, int> inkExtent (Face& face, const std::vector<int>& codePoints)
{
    int top = 0, bottom = 0;
    for (int c : codePoints)
    {
        if (c == 10 || isZeroWidthMark (c))
            continue;
        auto* slot = face.render (c);
        if (! hasInk (slot))
            continue;
        top = std::max (top, slot->bitmap_top);
        bottom = std::min (bottom, slot->bitmap_top - (int) slot->bitmap.rows);
    }
    return { top, bottom };
}

Atlas renderSheet (FT_Library library, const Sheet& sheet, const std::string& fontFolder)
{
    Face face (library, fontFolder + "/" + sheet.fontFile);
    const auto fitSet = expand (sheet.fitRanges);

    // The largest size, in quarter pixels, whose fitting set shares one line.
    double pixelSize = 0;
    int ascent = 0, descent = 0;
    for (int quarters = sheet.lineHeight * 4; quarters >= 16; --quarters)
    {
        face.setPixelSize (quarters / 4.0);
        auto [top, bottom] = inkExtent (face, fitSet);
        if (top - bottom <= sheet.lineHeight)
        {
            pixelSize = quarters / 4.0;
            ascent = top;
            descent = -bottom;
            break;
        }
    }
    if (pixelSize == 0)
        fail (sheet.name + ": no size fits the line");

    // Baseline row inside a cell: the spare rows split above and below.
    const int baseline = (sheet.lineHeight - ascent - descent) / 2 + ascent;

    Atlas atlas;
    atlas.pixelSize = pixelSize;
    atlas.alpha.assign ((size_t) sheet.width * (size_t) sheet.height, 0);

    int x = 1, y = 1;
    for (int c : expand (sheet.ranges))
    {
        if (c == 10 || isZeroWidthMark (c))
        {
            // No ink, no advance: a rectangle of width 0 that still spans the line.
            atlas.glyphs.push_back ({ c, { x, y, x, y + sheet.lineHeight } });
            continue;
        }

        // Draw a glyph that reaches out of the line smaller until it fits.
        double size = pixelSize;
        face.setPixelSize (size);
        auto* slot = face.render (c);
        while (hasInk (slot) && (slot->bitmap_top > baseline || (int) slot->bitmap.rows - slot->bitmap_top > sheet.lineHeight - baseline))
        {
            size -= 0.25;
            if (size < 4)
                fail (sheet.name + ": glyph " + std::to_string (c) + " does not fit");
            face.setPixelSize (size);
            slot = face.render (c);
        }
        if (size != pixelSize)
            ++atlas.shrunk;

        const int advance = (int) ((slot->advance.x + 32) >> 6);
        const int inkLeft = hasInk (slot) ? slot->bitmap_left : 0;
        const int inkRight = hasInk (slot) ? slot->bitmap_left + (int) slot->bitmap.width : 0;
        const int cellLeft = std::min (0, inkLeft); // pen position relative to the cell
        const int cellWidth = std::max (advance, inkRight) - cellLeft;

        if (x + cellWidth + 1 > sheet.width)
        {
            x = 1;
            y += sheet.lineHeight + 1;
        }
        if (y + sheet.lineHeight + 1 > sheet.height)
            fail (sheet.name + ": the glyphs do not fit a " + std::to_string (sheet.width) + " x " + std::to_string (sheet.height) + " sheet");

        const int penX = x - cellLeft;
        for (int row = 0; row < (int) slot->bitmap.rows; ++row)
        {
            const int atlasY = y + baseline - slot->bitmap_top + row;
            for (int column = 0; column < (int) slot->bitmap.width; ++column)
            {
                const int atlasX = penX + slot->bitmap_left + column;
                const auto value = slot->bitmap.buffer[row * slot->bitmap.pitch + column];
                auto& pixel = atlas.alpha[(size_t) atlasY * (size_t) sheet.width + (size_t) atlasX];
                pixel = std::max (pixel, value);
            }
        }

        atlas.glyphs.push_back ({ c, { x, y, x + cellWidth, y + sheet.lineHeight } });
        x += cellWidth + 1;
    }
    atlas.usedHeight = y + sheet.lineHeight + 1;
    return atlas;
}

void writePng (const std::string& path, const Sheet& sheet, const Atlas& atlas)
{
    FILE* file = std::fopen (path.c_str(), "wb");
    if (file == nullptr)
        fail ("cannot write " + path);

    auto* png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    auto* info = png_create_info_struct (png);
    if (png == nullptr || info == nullptr || setjmp (png_jmpbuf (png)))
        fail ("libpng failed on " + path);

    png_init_io (png, file);
    png_set_compression_level (png, 9);
    png_set_IHDR (png, info, (png_uint_32) sheet.width, (png_uint_32) sheet.height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info (png, info);

    std::vector<unsigned char> row ((size_t) sheet.width * 4);
    for (int y = 0; y < sheet.height; ++y)
    {
        for (int x = 0; x < sheet.width; ++x)
        {
            auto* p = &row[(size_t) x * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = atlas.alpha[(size_t) y * (size_t) sheet.width + (size_t) x];
        }
        png_write_row (png, row.data());
    }

    png_write_end (png, info);
    png_destroy_write_struct (&png, &info);
    std::fclose (file);
}

std::string identifier (const std::string& metricsName) { return metricsName + "Entries"; }

void writeTables (const std::string& path, const std::string& header, const std::string& nameSpace, const std::vector<std::pair<const Sheet*, const Atlas*>>& sheets)
{
    std::ostringstream out;
    out << "// Generated by zu_font_atlas (tools/fonts) from DejaVu Sans: do not edit.\n"
           "// Glyph rectangles {left, top, right, bottom} in sheet pixels, right and\n"
           "// bottom exclusive; code points that are not listed have empty rectangles.\n\n"
        << "#include \"" << header << "\"\n\n"
        << "namespace\n{\n"
        << "// clang-format off\n";

    for (auto [sheet, atlas] : sheets)
    {
        out << "\n// FONT_" << sheet->name << "_png: " << sheet->width << " x " << sheet->height << ", line height "
            << sheet->lineHeight << ", drawn at " << atlas->pixelSize << " pixels per em.\n"
            << "constexpr ZuJuceOglFontMetrics::Entry " << identifier (sheet->metricsName) << "[] = {\n";
        int column = 0;
        for (auto& g : atlas->glyphs)
        {
            if (column == 0)
                out << "   ";
            out << " { " << g.codePoint << ", { " << g.rect.left << ", " << g.rect.top << ", " << g.rect.right << ", " << g.rect.bottom << " } },";
            if (++column == 4)
            {
                out << "\n";
                column = 0;
            }
        }
        if (column != 0)
            out << "\n";
        out << "};\n"
            << "constexpr auto " << sheet->metricsName << "Glyphs = ZuJuceOglFontMetrics::makeGlyphTable (" << identifier (sheet->metricsName) << ");\n";
    }

    out << "// clang-format on\n} // namespace\n\n"
        << "namespace " << nameSpace << "\n{\n";
    for (auto [sheet, atlas] : sheets)
        out << "constexpr ZuJuceOglFontMetrics " << sheet->metricsName << " { " << sheet->metricsName << "Glyphs };\n";
    out << "} // namespace " << nameSpace << "\n";

    std::ofstream file (path, std::ios::binary);
    file << out.str();
    if (! file)
        fail ("cannot write " + path);
}

std::vector<Sheet> allSheets()
{
    const std::string pivlo = "plugins/vorn_pivlo/resources";
    const std::string brixel = "plugins/brixel/resources";
    const auto* frameworkTables = &tableFiles[0];
    const auto* brixelTables = &tableFiles[1];

    auto with149 = frameworkRanges;
    with149.insert (with149.begin() + 3, { 149, 149 });

    // Sheet sizes are those the products' resource tables list.
    return {
        { "FontText10", "DejaVuSans.ttf", 11, 512, 180, frameworkRanges, accentFitRanges, { pivlo, brixel }, frameworkTables, "fontText10" },
        { "FontText11", "DejaVuSans.ttf", 12, 480, 728, frameworkRanges, accentFitRanges, { pivlo, brixel }, frameworkTables, "fontText11" },
        { "FontText12", "DejaVuSans.ttf", 13, 480, 844, frameworkRanges, accentFitRanges, { pivlo, brixel }, frameworkTables, "fontText12" },
        { "FontText14", "DejaVuSans.ttf", 15, 480, 1092, frameworkRanges, accentFitRanges, { pivlo, brixel }, frameworkTables, "fontText14" },
        { "FontText18", "DejaVuSans.ttf", 19, 480, 892, with149, accentFitRanges, { pivlo, brixel }, frameworkTables, "fontText18" },
        { "FontText20", "DejaVuSans.ttf", 21, 1024, 264, frameworkRanges, accentFitRanges, { brixel }, frameworkTables, "fontText20" },
        { "FontText22", "DejaVuSans.ttf", 23, 1024, 312, frameworkRanges, accentFitRanges, { brixel }, frameworkTables, "fontText22" },
        { "FontText24", "DejaVuSans.ttf", 25, 1024, 368, frameworkRanges, accentFitRanges, { brixel }, frameworkTables, "fontText24" },
        { "FontText28", "DejaVuSans.ttf", 29, 1024, 484, frameworkRanges, accentFitRanges, { brixel }, frameworkTables, "fontText28" },
        { "FontText44", "DejaVuSans.ttf", 44, 1024, 1024, frameworkRanges, accentFitRanges, { brixel }, brixelTables, "fontText44" },
        // The A, B, X and Y captions and the percentages in bold, as large as ASCII allows in the line.
        { "BrixelBigLetters", "DejaVuSans-Bold.ttf", 48, 1024, 1024, bigLetterRanges, { { 32, 126 } }, { brixel }, brixelTables, "bigLetters" },
    };
}

} // namespace

int main (int argc, char** argv)
{
    if (argc < 2 || argc > 3)
    {
        std::fprintf (stderr, "usage: zu_font_atlas <source root> [<font folder>]\n");
        return 2;
    }
    const std::string root = argv[1];
    const std::string fontFolder = argc > 2 ? argv[2] : "/usr/share/fonts/truetype/dejavu";

    FT_Library library = nullptr;
    if (FT_Init_FreeType (&library) != 0)
        fail ("cannot start FreeType");

    const auto sheets = allSheets();
    std::vector<Atlas> atlases;
    atlases.reserve (sheets.size());

    for (auto& sheet : sheets)
    {
        atlases.push_back (renderSheet (library, sheet, fontFolder));
        auto& atlas = atlases.back();
        for (auto& folder : sheet.pngFolders)
            writePng (root + "/" + folder + "/FONT_" + sheet.name + ".png", sheet, atlas);
        std::printf ("FONT_%s: %zu glyphs at %.2f px per em, %d drawn smaller, rows used %d of %d\n",
                     sheet.name.c_str(),
                     atlas.glyphs.size(),
                     atlas.pixelSize,
                     atlas.shrunk,
                     atlas.usedHeight,
                     sheet.height);
    }

    for (auto& tables : tableFiles)
    {
        std::vector<std::pair<const Sheet*, const Atlas*>> inFile;
        for (size_t i = 0; i < sheets.size(); ++i)
            if (sheets[i].tableFile == &tables)
                inFile.emplace_back (&sheets[i], &atlases[i]);
        writeTables (root + "/" + tables.path, tables.header, tables.nameSpace, inFile);
    }

    FT_Done_FreeType (library);
    return 0;
}
