#pragma once

#include <juce_core/juce_core.h>

#include <array>

/** Routing layouts: the order in which the channels of a multichannel bus carry
    their speakers, so that each channel can be shown and processed as the
    speaker it really is.

    Layouts 0 to 54 each have a name, a channel count and an order row that
    names the speaker of every channel position (up to 17). 99 stands for the
    automatic choice and 100 for no choice. Speakers are numbered 0 L, 1 R, 2 C,
    3 LFE, 4 and 5 left and right surround, 6 and 7 left and right rear surround,
    8 and 9 left and right top (front or side), 10 and 11 left and right top rear,
    12 centre surround, 13 and 14 left and right centre, 15 and 16 left and right
    side, 17 to 32 the ambisonic components in ACN order; -1 is no speaker.

    Threads: every table is a compiled-in constant or is built once,
    thread-safely, on first use, so any thread may call these functions; the
    ones that return juce::String allocate and do not belong on the audio
    thread.
*/

constexpr int numRoutingLayouts = 55;
constexpr int routingMaxPositions = 17;
constexpr int routingLayoutAuto = 99;
constexpr int routingLayoutUnset = 100;

/** Speaker index of a routing position; -1 for none. */
enum RoutingSpeaker : juce::int32
{
    routingSpeakerNone = -1,
    routingSpeakerL = 0,
    routingSpeakerR = 1,
    routingSpeakerC = 2,
    routingSpeakerLFE = 3,
    routingSpeakerLeftSurround = 4,
    routingSpeakerRightSurround = 5,
    routingSpeakerLeftRearSurround = 6,
    routingSpeakerRightRearSurround = 7,
    routingSpeakerLeftTop = 8,
    routingSpeakerRightTop = 9,
    routingSpeakerLeftTopRear = 10,
    routingSpeakerRightTopRear = 11,
    routingSpeakerCentreSurround = 12,
    routingSpeakerLeftCentre = 13,
    routingSpeakerRightCentre = 14,
    routingSpeakerLeftSide = 15,
    routingSpeakerRightSide = 16,
    routingSpeakerAmbisonicFirst = 17,
    routingSpeakerAmbisonicLast = 32
};

/** One row per routing layout, one entry per channel position (or, for the
    inverse table, per speaker 0 to 16). */
using RoutingLayoutTable = std::array<std::array<juce::int32, routingMaxPositions>, numRoutingLayouts>;

/** The speaker of each channel position of each layout; -1 past the layout's channels. */
extern const RoutingLayoutTable ROUTING_CHANNEL_ORDER;

/** The inverse of ROUTING_CHANNEL_ORDER: entry [layout][speaker] is the first
    position that carries the speaker (0 to 16), -1 when none does. Ambisonic
    speakers have no entries. Built on the first call, once. */
const RoutingLayoutTable& buildInverseChannelOrders();

/** The position that carries a speaker in a layout, -1 when none does or when
    layout or speaker is outside the inverse table. */
int routingChannelPosition (int layout, int speaker);

//==============================================================================
/** The layout's name ("Film", "PT 7.1.2" ...; empty for the unused rows), "Auto"
    for 99, "Unset" for 100, "<unknown>" for any other number. */
juce::String routingLayoutName (int layout);

/** The layout's channel count; 0 outside 0 to 54. */
int routingLayoutChannelCount (int layout);

/** The label of a channel position in a layout ("Lsr", "Tfl", "W" ...). Outside
    the table (for 99 and 100, say) the position is taken as the speaker index. */
juce::String routingChannelLabel (int layout, int position);

/** The label of a speaker as a layout names it; "X" for an index outside 0 to 32. */
juce::String speakerLabel (int speaker, int layout);

/** The speaker's direction in radians, 0 in front, negative to the left.
    2 pi marks a speaker without a direction: LFE, any ambisonic layout's
    speakers and any index outside 0 to 16. */
float speakerAzimuth (int speaker, int layout);
