#pragma once

#include "gui/fonts/ZuJuceOglFontMetrics.h"

/** The metrics of the framework's nine bitmap fonts, one per sheet
    "FONT_FontText<size>_png" that the products embed. Generated with the
    sheets by zu_font_atlas (tools/fonts) into ZuJuceOglFontTables.cpp. */
namespace zu::fonts
{
extern const ZuJuceOglFontMetrics fontText10;
extern const ZuJuceOglFontMetrics fontText11;
extern const ZuJuceOglFontMetrics fontText12;
extern const ZuJuceOglFontMetrics fontText14;
extern const ZuJuceOglFontMetrics fontText18;
extern const ZuJuceOglFontMetrics fontText20;
extern const ZuJuceOglFontMetrics fontText22;
extern const ZuJuceOglFontMetrics fontText24;
extern const ZuJuceOglFontMetrics fontText28;
} // namespace zu::fonts
