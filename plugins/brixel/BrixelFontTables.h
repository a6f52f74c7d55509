#pragma once

#include <gui/fonts/ZuJuceOglFontMetrics.h>

/** Brixel64's own two bitmap fonts beside the framework's nine: the 44-pixel
    text font ("FONT_FontText44_png", line height 44) and the big letters
    ("FONT_BrixelBigLetters_png", line height 48, printable ASCII). Generated
    with their sheets by zu_font_atlas (tools/fonts) into BrixelFontTables.cpp. */
namespace BrixelFonts
{
extern const ZuJuceOglFontMetrics fontText44;
extern const ZuJuceOglFontMetrics bigLetters;
} // namespace BrixelFonts
