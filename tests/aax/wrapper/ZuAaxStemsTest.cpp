/*
 * Checks the conversions between AAX stem values and ChannelLayout: each known stem to its layout
 * and back, unknown and empty inputs, choosing a stem by channel count alone, the supported-format
 * list, the channel order table, and host channel positions. Each stem value carries its channel
 * count in its low 16 bits, which the first test asserts for every case.
 */
#include "ZuAaxStems.h"

#include <gtest/gtest.h>

using namespace zu::aax;

namespace
{
struct StemCase
{
    int32_t stem;
    ChannelLayout (*make)();
    int channels;
};

// Formats with the same channel count differ only in the high bits, for example 0x30004 for LCRS
// and 0x40004 for quadraphonic.
const StemCase stemCases[] {
    { 0x1, monoLayout, 1 },
    { 0x10002, stereoLayout, 2 },
    { 0x20003, layoutLCR, 3 },
    { 0x30004, layoutLCRS, 4 },
    { 0x40004, quadraphonicLayout, 4 },
    { 0x50005, layout50, 5 },
    { 0x60006, layout51, 6 },
    { 0x70006, layout60, 6 },
    { 0x80007, layout61, 7 },
    { 0x90007, layout70SDDS, 7 },
    { 0xA0008, layout71SDDS, 8 },
    { 0xB0007, layout70, 7 },
    { 0xC0008, layout71, 8 },
    { 0xD000A, layout712, 10 },
    { 0xE0004, ambisonic1stOrderLayout, 4 },
    { 0x120009, ambisonic2ndOrderLayout, 9 },
    { 0x130010, ambisonic3rdOrderLayout, 16 },
    { 0x140009, layout702, 9 },
};
} // namespace

TEST (ZuAaxStemsTest, EveryFormatConvertsToItsLayoutAndBack)
{
    for (const auto& c : stemCases)
    {
        SCOPED_TRACE (c.stem);
        const auto layout = channelSetFromStem (c.stem);
        EXPECT_EQ (layout, c.make());
        EXPECT_EQ (layout.layoutSize(), c.channels);
        EXPECT_EQ (layout.layoutSize(), c.stem & 0xFFFF);
        // With false the exact layout is matched, so each case comes back as its own stem.
        EXPECT_EQ (stemFromChannelSet (layout, false), c.stem);
    }
}

TEST (ZuAaxStemsTest, UnknownFormatsAndTheEmptyLayout)
{
    EXPECT_EQ (channelSetFromStem (0), ChannelLayout());
    EXPECT_EQ (channelSetFromStem (stemNone), ChannelLayout());
    // 0x150002 has a valid-looking count but no known format, so it gives the empty layout.
    EXPECT_EQ (channelSetFromStem (0x150002), ChannelLayout());
    EXPECT_EQ (stemFromChannelSet (ChannelLayout(), false), stemNone);
    EXPECT_EQ (stemFromChannelSet (ChannelLayout(), true), stemNone);
    EXPECT_EQ (stemFromChannelSet (layout704(), false), stemAny);
    // 7.0.4 has no stem of its own and, at 11 channels, is also past the count table.
    EXPECT_EQ (stemFromChannelSet (layout704(), true), stemAny); // 11 channels
    EXPECT_EQ (stemFromChannelSet (discreteLayout (2), false), stemAny);
}

TEST (ZuAaxStemsTest, ByCountPicksOneFormatPerChannelCount)
{
    // One stem per count: 4 gives quadraphonic rather than LCRS, 7 gives 7.0, 9 gives 7.0.2, and
    // 11 or 12 give stemAny.
    const int32_t expected[] { stemNone, 0x1, 0x10002, 0x20003, 0x40004, 0x50005, 0x60006, 0xB0007, 0xC0008, 0x140009, 0xD000A, stemAny, stemAny };
    for (int count = 0; count < (int) std::size (expected); ++count)
        EXPECT_EQ (stemFromChannelSet (discreteLayout (count), true), expected[count]) << count << " channels";
    // Matching by count ignores which layout it is, so 7.0 SDDS maps to 7.0's stem.
    EXPECT_EQ (stemFromChannelSet (layout70SDDS(), true), 0xB0007);
}

TEST (ZuAaxStemsTest, SupportedListIsTheEighteenFormatsThenThreeEmpty)
{
    ASSERT_EQ (supportedStemFormats.size(), 21u);
    for (int i = 0; i < 18; ++i)
        EXPECT_NE (channelSetFromStem (supportedStemFormats[(size_t) i]), ChannelLayout()) << i;
    for (int i = 18; i < 21; ++i)
        EXPECT_EQ (supportedStemFormats[(size_t) i], 0);
}

TEST (ZuAaxStemsTest, ChannelOrderRowsHoldEachFormatsChannelsOnce)
{
    for (const auto& row : stemChannelOrder)
    {
        SCOPED_TRACE (row[0]);
        const auto layout = channelSetFromStem (row[0]);
        ChannelLayout fromRow;
        int count = 0;
        // Each row is a stem followed by up to 16 channel types ended by 0; the last row holds
        // stemNone.
        for (int j = 1; j < 17 && row[j] != 0; ++j, ++count)
            fromRow.addChannelType (row[j]);
        EXPECT_EQ (count, layout.layoutSize());
        EXPECT_EQ (fromRow, layout);
    }
    EXPECT_EQ (stemChannelOrder[numStemChannelOrderRows - 1][0], stemNone);
}

TEST (ZuAaxStemsTest, ChannelPositionFollowsTheHostOrder)
{
    // 5.1 in ascending type order is L R C Lfe Ls Rs; the host sends L C R Ls Rs Lfe.
    const int32_t positions51[] { 0, 2, 1, 5, 3, 4 };
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ (channelPositionInStem (k, layout51()), positions51[k]) << k;

    // Only the first eight host positions are searched: 7.1.2's Tsl and Tsr
    // (host positions 8 and 9) keep their own index.
    EXPECT_EQ (channelPositionInStem (8, layout712()), 8);
    EXPECT_EQ (channelPositionInStem (3, layout712()), 7); // Lfe
    // No row for the layout: the index itself.
    EXPECT_EQ (channelPositionInStem (3, layout704()), 3);
}
