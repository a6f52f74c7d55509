/*
 * Holds the stem formats the description offers, each format's channel order as a host expects it,
 * and the conversions between stem formats and channel layouts. channelSetFromStem and the exact
 * mode of stemFromChannelSet both search stemLayouts. A format missing there therefore converts to
 * the empty layout one way and to stemAny the other. channelPositionInStem runs the exact
 * conversion, then looks up that format's row in stemChannelOrder.
 */
#include "ZuAaxStems.h"

namespace zu::aax
{

// Eighteen formats, then three zeros; channelSetFromStem turns 0 into the empty layout, so those
// entries offer a side with no channels.
const std::array<int32_t, numSupportedStemFormats> supportedStemFormats {
    0x1,
    0x10002,
    0x20003,
    0x30004,
    0x40004,
    0x50005,
    0x60006,
    0x70006,
    0x80007,
    0x90007,
    0xA0008,
    0xB0007,
    0xC0008,
    0x140009,
    0xD000A,
    0xE0004,
    0x120009,
    0x130010,
    0,
    0,
    0
};

namespace
{
// These numbers are compared with layout.channelTypeAtIndex, so they must equal the values that
// function reports.
enum : int32_t
{
    L = 1,
    R = 2,
    C = 3,
    Lfe = 4,
    Ls = 5,
    Rs = 6,
    Lc = 7,
    Rc = 8,
    Cs = 9,
    Lss = 10,
    Rss = 11,
    Lrs = 20,
    Rrs = 21,
    Tsl = 24,
    Tsr = 25,
    A0 = 26
};
} // namespace

// Unlisted elements are zero-initialised, and that zero ends each row; the last row, stemNone with
// no channels, is what the empty layout's stem matches.
const int32_t stemChannelOrder[numStemChannelOrderRows][17] {
    { 0x1, C },
    { 0x10002, L, R },
    { 0x20003, L, C, R },
    { 0x30004, L, C, R, Cs },
    { 0x40004, L, R, Ls, Rs },
    { 0x50005, L, C, R, Ls, Rs },
    { 0x60006, L, C, R, Ls, Rs, Lfe },
    { 0x70006, L, C, R, Ls, Cs, Rs },
    { 0x80007, L, C, R, Ls, Cs, Rs, Lfe },
    { 0x90007, L, Lc, C, Rc, R, Ls, Rs },
    { 0xB0007, L, C, R, Lss, Rss, Lrs, Rrs },
    { 0xA0008, L, Lc, C, Rc, R, Ls, Rs, Lfe },
    { 0xC0008, L, C, R, Lss, Rss, Lrs, Rrs, Lfe },
    { 0x140009, L, C, R, Lss, Rss, Lrs, Rrs, Tsl, Tsr },
    { 0xD000A, L, C, R, Lss, Rss, Lrs, Rrs, Lfe, Tsl, Tsr },
    { 0xE0004, A0, A0 + 1, A0 + 2, A0 + 3 },
    { 0x120009, A0, A0 + 1, A0 + 2, A0 + 3, A0 + 4, A0 + 5, A0 + 6, A0 + 7, A0 + 8 },
    { 0x130010, A0, A0 + 1, A0 + 2, A0 + 3, A0 + 4, A0 + 5, A0 + 6, A0 + 7, A0 + 8, A0 + 9, A0 + 10, A0 + 11, A0 + 12, A0 + 13, A0 + 14, A0 + 15 },
    { stemNone },
};

namespace
{
// Each layout is built anew by make on every comparison, not stored.
struct StemLayout
{
    int32_t stem;
    ChannelLayout (*make)();
};

// In the order the exact conversion compares them.
const StemLayout stemLayouts[] {
    { 0x1, monoLayout },
    { 0x10002, stereoLayout },
    { 0x20003, layoutLCR },
    { 0x30004, layoutLCRS },
    { 0x40004, quadraphonicLayout },
    { 0x50005, layout50 },
    { 0x60006, layout51 },
    { 0x70006, layout60 },
    { 0x80007, layout61 },
    { 0xB0007, layout70 },
    { 0xC0008, layout71 },
    { 0x90007, layout70SDDS },
    { 0xA0008, layout71SDDS },
    { 0x140009, layout702 },
    { 0xD000A, layout712 },
    { 0xE0004, ambisonic1stOrderLayout },
    { 0x120009, ambisonic2ndOrderLayout },
    { 0x130010, ambisonic3rdOrderLayout },
};
} // namespace

ChannelLayout channelSetFromStem (int32_t stemFormat)
{
    // Linear search, first match wins; 0, stemNone and any unlisted value fall through to the
    // empty layout.
    for (const auto& entry : stemLayouts)
        if (entry.stem == stemFormat)
            return entry.make();
    return {};
}

int32_t stemFromChannelSet (const ChannelLayout& layout, bool byCount)
{
    if (byCount)
    {
        // Indexed by channel count: 4 gives 0x40004, 7 gives 0xB0007, 8 gives 0xC0008, and 11 or
        // more give stemAny.
        static constexpr int32_t byChannels[] { stemNone, 0x1, 0x10002, 0x20003, 0x40004, 0x50005, 0x60006, 0xB0007, 0xC0008, 0x140009, 0xD000A };
        const int count = layout.layoutSize();
        return count >= 0 && count < (int) std::size (byChannels) ? byChannels[count] : stemAny;
    }

    // Checked first so the empty layout maps to stemNone rather than stemAny.
    if (layout == ChannelLayout())
        return stemNone;
    for (const auto& entry : stemLayouts)
        if (layout == entry.make())
            return entry.stem;
    return stemAny;
}

int32_t channelPositionInStem (int index, const ChannelLayout& layout)
{
    const int32_t stem = stemFromChannelSet (layout, false);
    for (const auto& row : stemChannelOrder)
    {
        if (row[0] != stem)
            continue;
        // Example: in a 5.1 layout (0x60006) whose channel at index is Lfe, the row L, C, R, Ls,
        // Rs, Lfe gives position 5.
        const int32_t type = layout.channelTypeAtIndex (index);
        // Only the first eight positions are looked at.
        for (int j = 0; j < 8 && row[1 + j] != 0; ++j)
            if (row[1 + j] == type)
                return j;
        // The row matched but the type was not among its first eight positions, so the index is
        // kept.
        return index;
    }
    // No row carries the stem (stemAny included), so the position is the index itself.
    return index;
}

} // namespace zu::aax
