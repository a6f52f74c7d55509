/*
 * Maps the numbered routing layouts to the speaker carried at each channel position and back. It
 * also gives every layout, channel and speaker a display name, a channel count and an azimuth.
 * ROUTING_CHANNEL_ORDER is the source table: the row is the layout, the column is the channel
 * position, and the entry is a speaker number, with -1 where the position carries none.
 * layoutInfos holds each row's name and channel count in the same row order.
 * buildInverseChannelOrders derives the speaker-to-position table once, and routingChannelPosition
 * reads it. Labels and azimuths are computed from the speaker number, and a few listed layouts
 * pick other labels or angles.
 */
#include "core/layouts/ZuRoutingLayouts.h"

// clang-format off
const RoutingLayoutTable ROUTING_CHANNEL_ORDER { {
    { {  0,  2,  1,  4,  5,  3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 0 Film
    { {  0,  1,  2,  3,  4,  5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 1 ITU
    { {  0,  1,  4,  5,  2,  3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 2 DTS
    { {  0,  2,  1, 15, 16,  6,  7,  3, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 3 DTS1
    { {  0,  1,  2,  3,  4,  5,  6,  7, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 4 DTS2
    { {  0,  2,  1,  4,  5,  6,  7,  3, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 5 Dolby1
    { {  0,  1,  2,  3,  4,  5,  6,  7, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 6 Dolby2
    { {  0, 13,  2, 14,  1,  4,  5,  3, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 7 SDDS1
    { {  0,  1,  2,  3,  4,  5, 13, 14, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 8 SDDS2
    { {  0,  1,  2,  3,  6,  7,  4,  5, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 9 NM
    { {  0,  1,  6,  7,  4,  5,  2,  3, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 10 LPX 7.1
    { { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 11 
    { { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 12 
    { {  0,  2,  1, 15, 16,  8,  9,  3, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 13 PT 5.1.2
    { {  0,  1,  2,  3,  4,  5,  8,  9, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 14 LR 5.1.2
    { {  0,  2,  1, 15, 16,  6,  7,  3,  8,  9, -1, -1, -1, -1, -1, -1, -1 } }, // 15 PT 7.1.2
    { {  0,  1,  2,  3,  4,  5,  6,  7,  8,  9, -1, -1, -1, -1, -1, -1, -1 } }, // 16 LR 7.1.2
    { {  0,  2,  1, 15, 16,  3,  8,  9, 10, 11, -1, -1, -1, -1, -1, -1, -1 } }, // 17 PT 5.1.4
    { {  0,  1,  2,  3,  4,  5,  8,  9, 10, 11, -1, -1, -1, -1, -1, -1, -1 } }, // 18 LR 5.1.4
    { {  0,  1,  2,  3,  6,  7,  4,  5,  8,  9, -1, -1, -1, -1, -1, -1, -1 } }, // 19 NM 7.1.2
    { {  0,  1,  6,  7,  4,  5,  2,  3,  8,  9, -1, -1, -1, -1, -1, -1, -1 } }, // 20 LPX 7.1.2
    { { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 21 
    { { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 22 
    { {  0,  1,  2,  3,  4,  5, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 23 6.1
    { {  0,  2,  1, 15, 16,  6,  7,  3,  8,  9, 10, 11, -1, -1, -1, -1, -1 } }, // 24 PT 7.1.4
    { {  0,  1,  2,  3,  4,  5,  6,  7,  8,  9, 10, 11, -1, -1, -1, -1, -1 } }, // 25 LR 7.1.4
    { {  0,  1,  6,  7,  4,  5,  2,  3,  8,  9, 10, 11, -1, -1, -1, -1, -1 } }, // 26 LPX 7.1.4
    { {  0,  1,  2,  3,  6,  7,  4,  5,  8,  9, 10, 11, -1, -1, -1, -1, -1 } }, // 27 NM 7.1.4
    { { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 28 
    { { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 29 
    { { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 30 
    { { 17, 18, 19, 20, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 31 1st Ambi
    { { 17, 18, 19, 20, 21, 22, 23, 24, 25, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 32 2nd Ambi
    { { 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, -1 } }, // 33 3rd Ambi
    { { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 34 
    { { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 35 
    { { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 36 
    { {  0,  2,  1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 37 LCR
    { {  0,  2,  1,  3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 38 3.1
    { {  0,  1,  4,  5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 39 4.0
    { {  0,  1,  4,  5,  3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 40 4.1
    { {  0,  1,  2,  4,  5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 41 5.0
    { {  0,  2,  1,  4, 12,  5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 42 6.0
    { {  0,  1,  4,  5,  6,  7, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 43 6.0 Music
    { {  0,  2,  1,  4, 12,  5,  3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 44 6.1
    { {  0,  1,  4,  5,  6,  7,  3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 45 6.1 Music
    { {  0,  2,  1, 15, 16,  6,  7, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 46 7.0
    { {  0,  1,  3,  8,  9, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 47 2.1.2
    { {  0,  2,  1,  4,  5,  6,  7,  8,  9, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 48 7.0.2
    { {  0,  2,  1, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 49 LCRS
    { {  0,  2,  1,  4,  5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 50 5.0 Film
    { {  0, 13,  2, 14,  1,  4,  5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 51 7.0 SDDS
    { {  0,  1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 52 Stereo
    { {  0,  1,  2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 53 LRC
    { {  2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 } }, // 54 Mono
} };
// clang-format on

namespace
{
// Name and channel count of one routing layout, indexed by the same layout number as the rows of
// ROUTING_CHANNEL_ORDER.
struct LayoutInfo
{
    // Display text returned by routingLayoutName; empty for the unused rows.
    const char* name;
    // Given by hand rather than counted from the speaker row, so it has to be kept in step with
    // ROUTING_CHANNEL_ORDER; row 23 lists 7 speakers and says 7.
    int numChannels;
};

// The unused rows keep a channel count but name no speakers.
constexpr std::array<LayoutInfo, numRoutingLayouts> layoutInfos { {
    { "Film", 6 }, // 0
    { "ITU", 6 }, // 1
    { "DTS", 6 }, // 2
    { "DTS1", 8 }, // 3
    { "DTS2", 8 }, // 4
    { "Dolby1", 8 }, // 5
    { "Dolby2", 8 }, // 6
    { "SDDS1", 8 }, // 7
    { "SDDS2", 8 }, // 8
    { "NM", 8 }, // 9
    { "LPX 7.1", 8 }, // 10
    { "", 8 }, // 11
    { "", 8 }, // 12
    { "PT 5.1.2", 8 }, // 13
    { "LR 5.1.2", 8 }, // 14
    { "PT 7.1.2", 10 }, // 15
    { "LR 7.1.2", 10 }, // 16
    { "PT 5.1.4", 10 }, // 17
    { "LR 5.1.4", 10 }, // 18
    { "NM 7.1.2", 10 }, // 19
    { "LPX 7.1.2", 10 }, // 20
    { "", 10 }, // 21
    { "", 10 }, // 22
    { "6.1", 7 }, // 23
    { "PT 7.1.4", 12 }, // 24
    { "LR 7.1.4", 12 }, // 25
    { "LPX 7.1.4", 12 }, // 26
    { "NM 7.1.4", 12 }, // 27
    { "", 12 }, // 28
    { "", 12 }, // 29
    { "", 12 }, // 30
    { "1st Ambi", 4 }, // 31
    { "2nd Ambi", 9 }, // 32
    { "3rd Ambi", 16 }, // 33
    { "", 0 }, // 34
    { "", 0 }, // 35
    { "", 0 }, // 36
    { "LCR", 3 }, // 37
    { "3.1", 4 }, // 38
    { "4.0", 4 }, // 39
    { "4.1", 5 }, // 40
    { "5.0", 5 }, // 41
    { "6.0", 6 }, // 42
    { "6.0 Music", 6 }, // 43
    { "6.1", 7 }, // 44
    { "6.1 Music", 7 }, // 45
    { "7.0", 7 }, // 46
    { "2.1.2", 5 }, // 47
    { "7.0.2", 9 }, // 48
    { "LCRS", 4 }, // 49
    { "5.0 Film", 5 }, // 50
    { "7.0 SDDS", 7 }, // 51
    { "Stereo", 2 }, // 52
    { "LRC", 3 }, // 53
    { "Mono", 1 }, // 54
} };

// Valid table rows are 0 to numRoutingLayouts - 1; every lookup of layoutInfos,
// ROUTING_CHANNEL_ORDER or the inverse table below is guarded by this test.
bool isRoutingLayout (int layout) { return layout >= 0 && layout < numRoutingLayouts; }

// Linear scan of a short literal list; an empty list gives false.
bool isOneOf (int layout, std::initializer_list<int> layouts)
{
    for (auto l : layouts)
        if (l == layout)
            return true;

    return false;
}

// Azimuth for speakers without a direction. 2π lies outside the -π to π span that the degree table
// can produce (at most 180 degrees), so callers can tell it apart from any real angle.
constexpr float noDirection = juce::MathConstants<float>::twoPi;
} // namespace

//==============================================================================
const RoutingLayoutTable& buildInverseChannelOrders()
{
    // Built on the first call only. C++11 runs a local static's initialisation once even with
    // concurrent callers, and every later call returns the same table.
    static const RoutingLayoutTable inverse = [] {
        RoutingLayoutTable table;

        // Starting every entry at routingSpeakerNone leaves speakers that a layout does not carry,
        // and whole unused rows, without a position.
        for (auto& row : table)
            row.fill (routingSpeakerNone);

        // For layout 0 (Film) the row 0, 2, 1, 4, 5, 3 becomes: speaker 0 at position 0, speaker 2
        // at 1, speaker 1 at 2, speaker 4 at 3, speaker 5 at 4 and speaker 3 at 5.
        for (size_t layout = 0; layout < table.size(); ++layout)
        {
            // Backwards, so that the first position that carries a speaker wins.
            for (int position = routingMaxPositions - 1; position >= 0; --position)
            {
                // The speaker that this channel position of this layout carries, from the forward
                // table.
                const int speaker = ROUTING_CHANNEL_ORDER[layout][(size_t) position];

                // Negative entries and speaker numbers at or above routingMaxPositions get no
                // inverse entry, which also keeps the write inside the row.
                if (speaker >= 0 && speaker < routingMaxPositions)
                    table[layout][(size_t) speaker] = position;
            }
        }

        return table;
    }();

    return inverse;
}

// Position of a speaker within a layout. It is -1 for an out-of-range layout or speaker, and
// routingSpeakerNone for a speaker the layout does not carry. In layout 13 (PT 5.1.2), speaker 3
// sits in column 7, so the result is 7.
int routingChannelPosition (int layout, int speaker)
{
    if (! isRoutingLayout (layout) || speaker < 0 || speaker >= routingMaxPositions)
        return -1;

    return buildInverseChannelOrders()[(size_t) layout][(size_t) speaker];
}

//==============================================================================
juce::String routingLayoutName (int layout)
{
    // Table rows give their stored name.
    if (isRoutingLayout (layout))
        return layoutInfos[(size_t) layout].name;

    // Sentinel layout numbers get fixed names; any other number outside the table is reported as
    // unknown.
    if (layout == routingLayoutAuto)
        return "Auto";

    if (layout == routingLayoutUnset)
        return "Unset";

    return "<unknown>";
}

int routingLayoutChannelCount (int layout)
{
    // Any layout outside the table, sentinels included, reports no channels.
    return isRoutingLayout (layout) ? layoutInfos[(size_t) layout].numChannels : 0;
}

// Label of the channel at a position. Inside the table, the position is first mapped to its
// speaker; for a layout or position outside the table, the position itself is taken as the speaker
// number.
juce::String routingChannelLabel (int layout, int position)
{
    const bool inTable = isRoutingLayout (layout) && position >= 0 && position < routingMaxPositions;
    // For layout 0, position 1 maps to speaker 2; for a layout outside the table, position 1 is
    // labelled as speaker 1.
    const int speaker = inTable ? ROUTING_CHANNEL_ORDER[(size_t) layout][(size_t) position] : position;

    // Positions past the end of a layout's speakers, and every position of an unused row, give an
    // empty label.
    if (speaker == routingSpeakerNone)
        return {};

    return speakerLabel (speaker, layout);
}

// Short label of a speaker. The label is chosen by speaker number first and by layout only where
// that layout's naming differs; speakers outside every known case give "X".
juce::String speakerLabel (int speaker, int layout)
{
    // Labels in speaker order starting at routingSpeakerAmbisonicFirst; the range test further
    // down picks the entry.
    static constexpr const char* ambisonicLabels[] = { "W", "Y", "Z", "X", "V", "T", "R", "S", "U", "Q", "O", "M", "K", "L", "N", "P" };

    // The layouts whose names for the surround and height speakers differ
    // from the usual ones: Nuendo (9, 19, 27), Logic (10, 20, 26) and the
    // x.x.4 orders that call the top speakers front and rear.
    const bool nuendo = isOneOf (layout, { 9, 19, 27 });
    const bool logic = isOneOf (layout, { 10, 20, 26 });
    // Tested before the per-layout cases of the top pair, so layout 27, which is also a Nuendo
    // layout, gets Tfl and Tfr rather than Tsl and Tsr.
    const bool frontTop = isOneOf (layout, { 17, 18, 24, 25, 27 });

    switch (speaker)
    {
        case routingSpeakerL:
            return "L";
        case routingSpeakerR:
            return "R";
        case routingSpeakerC:
            return "C";
        case routingSpeakerLFE:
            return "LFE";
        case routingSpeakerLeftSurround:
            // Layouts 9, 19 and 27 give Sl, layouts 10, 20 and 26 give Lm, and all others give Ls.
            return nuendo ? "Sl" : (logic ? "Lm" : "Ls");
        case routingSpeakerRightSurround:
            return nuendo ? "Sr" : (logic ? "Rm" : "Rs");
        case routingSpeakerLeftRearSurround:
            // Layouts 5 and 6 are tested first and take Lb. Nuendo and Logic layouts reuse Ls for
            // this pair because their surround pair above is already named Sl or Lm.
            return isOneOf (layout, { 5, 6 }) ? "Lb" : (nuendo || logic ? "Ls" : "Lsr");
        case routingSpeakerRightRearSurround:
            return isOneOf (layout, { 5, 6 }) ? "Rb" : (nuendo || logic ? "Rs" : "Rsr");
        case routingSpeakerLeftTop:
            // Precedence: the frontTop list, then layouts 19, 20 and 26, then Lts. Layout 26 is
            // not in frontTop, so its first top pair is labelled Lt, while speakerAzimuth still
            // places that pair at ±45 degrees.
            return frontTop ? "Tfl" : (layout == 19 ? "Tsl" : (layout == 20 ? "Ltm" : (layout == 26 ? "Lt" : "Lts")));
        case routingSpeakerRightTop:
            return frontTop ? "Tfr" : (layout == 19 ? "Tsr" : (layout == 20 ? "Rtm" : (layout == 26 ? "Rt" : "Rts")));
        case routingSpeakerLeftTopRear:
            // Only the Logic layouts rename the rear top pair.
            return logic ? "Lts" : "Trl";
        case routingSpeakerRightTopRear:
            return logic ? "Rts" : "Trr";
        case routingSpeakerCentreSurround:
            return "S";
        case routingSpeakerLeftCentre:
            return "Lc";
        case routingSpeakerRightCentre:
            return "Rc";
        case routingSpeakerLeftSide:
            return "Lss";
        case routingSpeakerRightSide:
            return "Rss";
        default:
            break;
    }

    // Ambisonic speakers are matched by range rather than by case, and their offset from the first
    // ambisonic speaker indexes ambisonicLabels.
    if (speaker >= routingSpeakerAmbisonicFirst && speaker <= routingSpeakerAmbisonicLast)
        return ambisonicLabels[speaker - routingSpeakerAmbisonicFirst];

    return "X";
}

// Azimuth of a speaker in radians. It is read from a per-speaker degree table that some layouts
// adjust, then converted; LFE, the ambisonic layouts and out-of-range speakers give noDirection.
float speakerAzimuth (int speaker, int layout)
{
    if (speaker == routingSpeakerLFE)
        return noDirection;

    if (layout >= 31 && layout <= 33) // ambisonic layouts place no speakers
        return noDirection;

    // Guards the index into the degree table below.
    if (speaker < 0 || speaker >= routingMaxPositions)
        return noDirection;

    // Degrees by speaker index, for a 5.1-style placement of the surrounds.
    std::array<float, routingMaxPositions> degrees { -30.0f, 30.0f, 0.0f, 0.0f, -120.0f, 120.0f, -145.0f, 145.0f, -90.0f, 90.0f, -135.0f, 135.0f, 180.0f, -15.0f, 15.0f, -100.0f, 100.0f };

    // Layouts with rear surrounds move the surrounds to the sides...
    if (isOneOf (layout, { 3, 4, 5, 6, 9, 10, 15, 16, 19, 20, 24, 25, 26, 27, 43, 45, 48 }))
    {
        // The overrides change only this call's local copy, so every layout outside the list still
        // sees the default angles.
        degrees[routingSpeakerLeftSurround] = -100.0f;
        degrees[routingSpeakerRightSurround] = 100.0f;
    }

    // ...and the x.x.4 layouts have their first top pair in front.
    if (isOneOf (layout, { 17, 18, 24, 25, 26, 27 }))
    {
        // A layout in both lists, such as 24, gets both overrides: surrounds at ±100 and the first
        // top pair at ±45 degrees.
        degrees[routingSpeakerLeftTop] = -45.0f;
        degrees[routingSpeakerRightTop] = 45.0f;
    }

    // 0.017453292 is π/180; with the default table, index 8 (-90 degrees) gives about -1.571
    // radians.
    return degrees[(size_t) speaker] * 0.017453292f;
}
