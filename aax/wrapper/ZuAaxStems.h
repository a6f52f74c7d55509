#pragma once

#include "core/layouts/ChannelLayout.h"

#include <array>
#include <cstdint>

/** AAX stem formats (format index in the upper 16 bits, channel count in the
    lower) and their bridge to the framework's channel layouts: which formats
    the description offers, how a host orders each format's channels, and the
    conversions both ways.

    Threads: constant tables and pure functions; any thread.
*/
namespace zu::aax
{

inline constexpr int32_t stemNone = (int32_t) 0xFF9C0000u;
/** No stem format stands for the layout. */
inline constexpr int32_t stemAny = 0x7FFFFFFF;

inline constexpr int numSupportedStemFormats = 21;
/** The formats offered on each side, in description order; the three 0
    entries give the empty layout. */
extern const std::array<int32_t, numSupportedStemFormats> supportedStemFormats;

inline constexpr int numStemChannelOrderRows = 19;
/** Per row: a stem format, then the channel types in the host's order, 0 ended. */
extern const int32_t stemChannelOrder[numStemChannelOrderRows][17];

/** The layout a stem format stands for; any other value (0 too) gives the empty layout. */
ChannelLayout channelSetFromStem (int32_t stemFormat);

/** The stem format of a layout: by its channel count, or by exact layout.
    @returns stemAny when no format stands for it. */
int32_t stemFromChannelSet (const ChannelLayout& layout, bool byCount);

/** Where channel index (ascending type order) of layout comes in the host's
    order of its stem format; index itself where the table has no answer. */
int32_t channelPositionInStem (int index, const ChannelLayout& layout);

} // namespace zu::aax
