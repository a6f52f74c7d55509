/*
 * Keeps a channel layout as a set of channel-type numbers, one bit per type, and converts it to
 * and from JUCE channel sets and VST3 speaker arrangements. Types up to lastNamedChannelType are
 * named speaker or ambisonic channels; a layout holding any higher type counts as discrete. The
 * named layout functions build fixed sets, and canonicalLayout picks one by channel count.
 * Descriptions and VST3 arrangements first look for a whole match in their tables, then map type
 * by type. The JUCE conversions fall back to discrete channels when a type has no counterpart.
 */
#include "core/layouts/ChannelLayout.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>

namespace
{
using Type = ChannelLayout::ChannelType;

// A layout is a set, so the order of the list does not matter and a repeated type counts once:
// layoutOf ({ Type::right, Type::left }) equals stereoLayout().
ChannelLayout layoutOf (std::initializer_list<int> types)
{
    ChannelLayout layout;

    for (auto type : types)
        layout.addChannelType (type);

    return layout;
}

ChannelLayout layoutOfRange (int firstType, int lastType)
{
    ChannelLayout layout;

    // Empty when lastType is below firstType.
    for (int type = firstType; type <= lastType; ++type)
        layout.addChannelType (type);

    return layout;
}

//==============================================================================
// VST3 speaker bits, by value (the speaker mask of a VST3 arrangement).
constexpr int vst3SpeakerMono = 19;
constexpr int vst3SpeakerACN0 = 20;
constexpr int vst3SpeakerACN4 = 38; // ACN 4 to 15 sit above the speakers, in bits 38 to 49

// bit must be 0 to 63; a shift of a 64-bit value by 64 or more is undefined.
constexpr juce::uint64 speakerBit (int bit) { return juce::uint64 { 1 } << bit; }

/** The VST3 speaker bit of each type 0 to 41; -1 where there is none. */
// clang-format off
constexpr std::array<int, ChannelLayout::lastNamedChannelType + 1> speakerBitOfType = {
    -1,
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, // L to Lfe2
    26, 27, // Lrs Rrs
    31, 32, // Wl Wr
    24, 25, // Tsl Tsr
    vst3SpeakerACN0, vst3SpeakerACN0 + 1, vst3SpeakerACN0 + 2, vst3SpeakerACN0 + 3,
    vst3SpeakerACN4, vst3SpeakerACN4 + 1, vst3SpeakerACN4 + 2, vst3SpeakerACN4 + 3,
    vst3SpeakerACN4 + 4, vst3SpeakerACN4 + 5, vst3SpeakerACN4 + 6, vst3SpeakerACN4 + 7,
    vst3SpeakerACN4 + 8, vst3SpeakerACN4 + 9, vst3SpeakerACN4 + 10, vst3SpeakerACN4 + 11
};
// clang-format on

struct ArrangementPair
{
    juce::uint64 arrangement;
    ChannelLayout layout;
};

/** The named layouts with a standard arrangement, in the order they are matched.
    The speakers of these arrangements do not all mean the type of their bit
    (in 7.1, Ls and Rs are the rear surrounds), so they are matched whole.

    7.0.2 and the two x.x.4 layouts use the standard arrangements, so that an
    arrangement a host offers comes back unchanged from the layout it stands for. */
const std::array<ArrangementPair, 22>& namedArrangements()
{
    // Built on first use and kept. The first entry whose arrangement or layout matches wins, so
    // the empty arrangement gives the disabled layout before any per-bit mapping is tried.
    static const std::array<ArrangementPair, 22> pairs { {
        { 0x0, disabledLayout() },
        { speakerBit (vst3SpeakerMono), monoLayout() },
        { 0x3, stereoLayout() },
        { 0x7, layoutLCR() },
        { 0x103, layoutLRS() },
        { 0x107, layoutLCRS() },
        { 0x37, layout50() },
        { 0x3F, layout51() },
        { 0x137, layout60() },
        { 0x13F, layout61() },
        { 0x633, layout60Music() },
        { 0x63B, layout61Music() },
        { 0x637, layout70() },
        { 0xF7, layout70SDDS() },
        { 0x63F, layout71() },
        { 0xFF, layout71SDDS() },
        { 0x3000637, layout702() },
        { 0x300063F, layout712() },
        { 0x2D637, layout704() },
        { 0x2D63F, layout714() },
        { 0xF00000, ambisonic1stOrderLayout() },
        { 0x33, quadraphonicLayout() },
    } };

    return pairs;
}

//==============================================================================
// Between this numbering and JUCE's: top-side and first-order ambisonic channels
// differ, discrete channels start at 128 there.
constexpr int juceTopSideLeft = juce::AudioChannelSet::topSideLeft;
constexpr int juceACN0 = juce::AudioChannelSet::ambisonicACN0;
constexpr int juceACN4 = juce::AudioChannelSet::ambisonicACN4;
constexpr int juceACN15 = juce::AudioChannelSet::ambisonicACN15;
constexpr int juceDiscrete0 = juce::AudioChannelSet::discreteChannel0;

/** JUCE's type for a type of this numbering, -1 when JUCE has none. */
int juceTypeOf (int type)
{
    // Types from unknown to wideRight share JUCE's numbers. Example: the ambisonic type with ACN 5
    // gives acn 5, which is not below 4, so it maps to juceACN4 + 1.
    if (type >= Type::unknown && type <= Type::wideRight)
        return type;

    if (type == Type::topSideLeft || type == Type::topSideRight)
        return juceTopSideLeft + (type - Type::topSideLeft);

    if (type >= Type::ambisonicACN0 && type <= Type::ambisonicACN15)
    {
        const int acn = type - Type::ambisonicACN0;
        return acn < 4 ? juceACN0 + acn : juceACN4 + (acn - 4);
    }

    if (type >= Type::discreteChannel0)
        return juceDiscrete0 + (type - Type::discreteChannel0);

    return -1;
}

/** This numbering's type for a JUCE type, -1 when there is none. */
int typeOfJuceType (int juceType)
{
    if (juceType >= Type::unknown && juceType <= Type::wideRight)
        return juceType;

    // Only JUCE's top side left and the number after it map back to the two top side types.
    if (juceType == juceTopSideLeft || juceType == juceTopSideLeft + 1)
        return Type::topSideLeft + (juceType - juceTopSideLeft);

    // JUCE's two ambisonic ranges join into one run here: JUCE's ACN 0 to 3 and ACN 4 to 15 become
    // ambisonicACN0 plus 0 to 15.
    if (juceType >= juceACN0 && juceType < juceACN0 + 4)
        return Type::ambisonicACN0 + (juceType - juceACN0);

    if (juceType >= juceACN4 && juceType <= juceACN15)
        return Type::ambisonicACN0 + 4 + (juceType - juceACN4);

    if (juceType >= juceDiscrete0)
        return Type::discreteChannel0 + (juceType - juceDiscrete0);

    return -1;
}

/** Maps every type of a set, ascending, through mapType; false when a type has
    no counterpart or the mapped types would come in another order. */
template <typename MapFunction>
bool mapTypesInOrder (const juce::Array<int>& types, MapFunction mapType, juce::Array<int>& mapped)
{
    // -1 lies below every valid type, so the first type passes unless its mapping gave -1.
    int previous = -1;

    for (auto type : types)
    {
        const int other = mapType (type);

        // One check covers both failures: -1 from mapType is never above previous, and a mapped
        // type not above the one before means the order changed. Example: mapped types 3 then 2
        // fail at the second.
        if (other <= previous)
            return false;

        mapped.add (other);
        previous = other;
    }

    return true;
}
} // namespace

//==============================================================================
void ChannelLayout::addChannelType (int type)
{
    // A negative type is ignored, so -1 from a lookup never becomes a channel; a type already
    // present stays once.
    if (type >= 0)
        m_types.setBit (type);
}

int ChannelLayout::layoutSize() const
{
    // Each type counts once, so this is the channel count.
    return m_types.countNumberOfSetBits();
}

juce::Array<juce::int32> ChannelLayout::layoutChannelTypes() const
{
    juce::Array<juce::int32> types;

    // Walks the set bits in ascending order, so the types come out sorted.
    for (int bit = m_types.findNextSetBit (0); bit >= 0; bit = m_types.findNextSetBit (bit + 1))
        types.add (bit);

    return types;
}

int ChannelLayout::channelTypeAtIndex (int index) const
{
    if (index < 0)
        return -1;

    // Counts index down over the set types in ascending order. Example: for layout51, types 1 to
    // 6, index 3 gives type 4 (LFE); an index past the last type gives -1.
    for (int bit = m_types.findNextSetBit (0); bit >= 0; bit = m_types.findNextSetBit (bit + 1))
        if (index-- == 0)
            return bit;

    return -1;
}

bool ChannelLayout::isDiscreteLayout() const
{
    // Any type above lastNamedChannelType makes the whole layout discrete, even when named types
    // are present too.
    return m_types.getHighestBit() > lastNamedChannelType;
}

juce::String ChannelLayout::speakerArrangementText() const
{
    juce::StringArray abbreviations;

    for (auto type : layoutChannelTypes())
    {
        auto abbreviation = channelTypeAbbreviation (type);

        // Types without an abbreviation are left out, such as unknown (empty) and the ambisonic
        // types from ACN 4 up, which lie past the abbreviation table.
        if (abbreviation.isNotEmpty())
            abbreviations.add (abbreviation);
    }

    return abbreviations.joinIntoString (" ");
}

juce::String ChannelLayout::layoutDescription() const
{
    // Discrete layouts are named by their channel count before the table is searched: three
    // discrete channels give "Discrete #3".
    if (isDiscreteLayout())
        return "Discrete #" + juce::String (layoutSize());

    struct Described
    {
        ChannelLayout layout;
        const char* text;
    };

    // Five- to seven-channel layouts without LFE keep the traditional ".1" names.
    static const std::array<Described, 27> described { {
        { disabledLayout(), "Disabled" },
        { monoLayout(), "Mono" },
        { stereoLayout(), "Stereo" },
        { layoutLCR(), "LCR" },
        { layoutLRS(), "LRS" },
        { layoutLCRS(), "LCRS" },
        { layout50(), "5.1 Surround" },
        { layout51(), "5.1 Surround (+Lfe)" },
        { layout60(), "6.1 Surround" },
        { layout61(), "6.1 Surround (+Lfe)" },
        { layout60Music(), "6.1 (Music) Surround" },
        { layout61Music(), "6.1 (Music) Surround (+Lfe)" },
        { layout70(), "7.1 Surround" },
        { layout71(), "7.1 Surround (+Lfe)" },
        { layout70SDDS(), "7.1 Surround SDDS" },
        { layout71SDDS(), "7.1 Surround SDDS (+Lfe)" },
        { layout702(), "7.0.2 Surround" },
        { layout712(), "7.1.2 Surround (+Lfe)" },
        { layout704(), "7.0.4 Surround" },
        { layout714(), "7.1.4 Surround (+Lfe)" },
        { quadraphonicLayout(), "Quadraphonic" },
        { pentagonalLayout(), "Pentagonal" },
        { hexagonalLayout(), "Hexagonal" },
        { octagonalLayout(), "Octagonal" },
        { ambisonic1stOrderLayout(), "Ambisonic 1st Order" },
        { ambisonic2ndOrderLayout(), "Ambisonic 2nd Order" },
        { ambisonic3rdOrderLayout(), "Ambisonic 3rd Order" },
    } };

    // Whole-layout equality: a layout that adds or lacks one type compared with an entry does not
    // match it.
    for (auto& entry : described)
        if (entry.layout == *this)
            return entry.text;

    // A named-type layout with no entry, such as a single ambisonic channel, reads as Unknown.
    return "Unknown";
}

juce::AudioChannelSet ChannelLayout::toAudioChannelSet() const
{
    juce::Array<int> juceTypes;

    // When a type has no JUCE counterpart, the channel set keeps only the count, as discrete
    // channels.
    if (! mapTypesInOrder (layoutChannelTypes(), juceTypeOf, juceTypes))
        return juce::AudioChannelSet::discreteChannels (layoutSize());

    juce::AudioChannelSet set;

    // Added in ascending order, the order that mapTypesInOrder checked.
    for (auto juceType : juceTypes)
        set.addChannel (static_cast<juce::AudioChannelSet::ChannelType> (juceType));

    return set;
}

ChannelLayout ChannelLayout::fromAudioChannelSet (const juce::AudioChannelSet& set)
{
    juce::Array<int> juceTypes;

    // Copied into ints so that mapTypesInOrder takes the same array type as in toAudioChannelSet.
    for (auto juceType : set.getChannelTypes())
        juceTypes.add (juceType);

    juce::Array<int> types;

    // A JUCE type without a counterpart here, or a mapping that changes the order, keeps only the
    // size, as discrete channels.
    if (! mapTypesInOrder (juceTypes, typeOfJuceType, types))
        return discreteLayout (set.size());

    ChannelLayout layout;

    for (auto type : types)
        layout.addChannelType (type);

    return layout;
}

//==============================================================================
ChannelLayout disabledLayout() { return {}; }
// Mono is a single centre channel, type 3, not a type of its own.
ChannelLayout monoLayout() { return layoutOf ({ Type::centre }); }
ChannelLayout stereoLayout() { return layoutOf ({ Type::left, Type::right }); }
ChannelLayout layoutLCR() { return layoutOf ({ Type::left, Type::right, Type::centre }); }
ChannelLayout layoutLRS() { return layoutOf ({ Type::left, Type::right, Type::centreSurround }); }
ChannelLayout layoutLCRS() { return layoutOf ({ Type::left, Type::right, Type::centre, Type::centreSurround }); }
ChannelLayout quadraphonicLayout() { return layoutOf ({ Type::left, Type::right, Type::leftSurround, Type::rightSurround }); }
ChannelLayout layout50() { return layoutOf ({ Type::left, Type::right, Type::centre, Type::leftSurround, Type::rightSurround }); }
ChannelLayout pentagonalLayout() { return layoutOf ({ Type::left, Type::right, Type::centre, Type::leftSurroundRear, Type::rightSurroundRear }); }
ChannelLayout layout51() { return layoutOf ({ Type::left, Type::right, Type::centre, Type::LFE, Type::leftSurround, Type::rightSurround }); }
ChannelLayout layout60() { return layoutOf ({ Type::left, Type::right, Type::centre, Type::leftSurround, Type::rightSurround, Type::centreSurround }); }
ChannelLayout layout60Music() { return layoutOf ({ Type::left, Type::right, Type::leftSurround, Type::rightSurround, Type::leftSurroundSide, Type::rightSurroundSide }); }
ChannelLayout hexagonalLayout() { return layoutOf ({ Type::left, Type::right, Type::centre, Type::centreSurround, Type::leftSurroundRear, Type::rightSurroundRear }); }
ChannelLayout layout61() { return layoutOf ({ Type::left, Type::right, Type::centre, Type::LFE, Type::leftSurround, Type::rightSurround, Type::centreSurround }); }
ChannelLayout layout61Music() { return layoutOf ({ Type::left, Type::right, Type::LFE, Type::leftSurround, Type::rightSurround, Type::leftSurroundSide, Type::rightSurroundSide }); }
ChannelLayout layout70() { return layoutOf ({ Type::left, Type::right, Type::centre, Type::leftSurroundSide, Type::rightSurroundSide, Type::leftSurroundRear, Type::rightSurroundRear }); }
ChannelLayout layout70SDDS() { return layoutOf ({ Type::left, Type::right, Type::centre, Type::leftSurround, Type::rightSurround, Type::leftCentre, Type::rightCentre }); }
ChannelLayout layout71() { return layoutOf ({ Type::left, Type::right, Type::centre, Type::LFE, Type::leftSurroundSide, Type::rightSurroundSide, Type::leftSurroundRear, Type::rightSurroundRear }); }
ChannelLayout layout71SDDS() { return layoutOf ({ Type::left, Type::right, Type::centre, Type::LFE, Type::leftSurround, Type::rightSurround, Type::leftCentre, Type::rightCentre }); }
ChannelLayout octagonalLayout() { return layoutOf ({ Type::left, Type::right, Type::centre, Type::leftSurround, Type::rightSurround, Type::centreSurround, Type::wideLeft, Type::wideRight }); }

ChannelLayout layout702()
{
    return layoutOf ({ Type::left, Type::right, Type::centre, Type::leftSurroundSide, Type::rightSurroundSide, Type::leftSurroundRear, Type::rightSurroundRear, Type::topSideLeft, Type::topSideRight });
}

ChannelLayout layout712()
{
    return layoutOf ({ Type::left, Type::right, Type::centre, Type::LFE, Type::leftSurroundSide, Type::rightSurroundSide, Type::leftSurroundRear, Type::rightSurroundRear, Type::topSideLeft, Type::topSideRight });
}

ChannelLayout layout704()
{
    return layoutOf ({ Type::left, Type::right, Type::centre, Type::leftSurroundSide, Type::rightSurroundSide, Type::topFrontLeft, Type::topFrontRight, Type::topRearLeft, Type::topRearRight, Type::leftSurroundRear, Type::rightSurroundRear });
}

ChannelLayout layout714()
{
    return layoutOf ({ Type::left, Type::right, Type::centre, Type::LFE, Type::leftSurroundSide, Type::rightSurroundSide, Type::topFrontLeft, Type::topFrontRight, Type::topRearLeft, Type::topRearRight, Type::leftSurroundRear, Type::rightSurroundRear });
}

// ACN 0 to 3 is four channels, 0 to 8 nine and 0 to 15 sixteen: the full sets of first to third
// order.
ChannelLayout ambisonic1stOrderLayout() { return layoutOfRange (Type::ambisonicACN0, Type::ambisonicACN0 + 3); }
ChannelLayout ambisonic2ndOrderLayout() { return layoutOfRange (Type::ambisonicACN0, Type::ambisonicACN0 + 8); }
ChannelLayout ambisonic3rdOrderLayout() { return layoutOfRange (Type::ambisonicACN0, Type::ambisonicACN15); }

ChannelLayout discreteLayout (int numChannels)
{
    // Keeps the last type number inside int.
    numChannels = std::min (numChannels, std::numeric_limits<int>::max() - Type::discreteChannel0);
    // Example: 2 gives discreteChannel0 and discreteChannel0 + 1; 0 or a negative count gives an
    // empty layout, since lastType falls below firstType.
    return layoutOfRange (Type::discreteChannel0, Type::discreteChannel0 + numChannels - 1);
}

ChannelLayout layoutFromMask (juce::uint64 mask)
{
    ChannelLayout layout;

    // Mask bit n becomes type n directly, without the VST3 speaker table: a mask with bits 1 and 2
    // set gives types 1 and 2, which is stereoLayout().
    for (int type = 0; type < 64; ++type)
        if ((mask & speakerBit (type)) != 0)
            layout.addChannelType (type);

    return layout;
}

ChannelLayout canonicalLayout (int numChannels)
{
    // Counts from 13 up go to discreteLayout, and so do 0 and negative counts, which give an empty
    // layout.
    switch (numChannels)
    {
        case 1:
            return monoLayout();
        case 2:
            return stereoLayout();
        case 3:
            return layoutLCR();
        case 4:
            return quadraphonicLayout();
        case 5:
            return layout50();
        case 6:
            return layout51();
        case 7:
            return layout70();
        case 8:
            return layout71();
        case 9:
            return layout702();
        case 10:
            return layout712();
        case 11:
            return layout704();
        case 12:
            return layout714();
        default:
            return discreteLayout (numChannels);
    }
}

//==============================================================================
juce::String channelTypeName (int type)
{
    static constexpr const char* names[] = {
        "Unknown",
        "Left",
        "Right",
        "Centre",
        "LFE",
        "Left Surround",
        "Right Surround",
        "Left Centre",
        "Right Centre",
        "Centre Surround",
        "Left Surround Side",
        "Right Surround Side",
        "Top Middle",
        "Top Front Left",
        "Top Front Centre",
        "Top Front Right",
        "Top Rear Left",
        "Top Rear Centre",
        "Top Rear Right",
        "LFE 2",
        "Left Surround Rear",
        "Right Surround Rear",
        "Wide Left",
        "Wide Right",
        "Unknown", // top side left
        "Unknown", // top side right
        "Ambisonic W",
        "Ambisonic X",
        "Ambisonic Y",
        "Ambisonic Z",
    };

    // Discrete types are checked first and numbered from 1: discreteChannel0 + 2 gives "Discrete
    // 3". The table covers types 0 to 29, so the ambisonic types from ACN 4 up get "Unknown".
    if (type >= Type::discreteChannel0)
        return "Discrete " + juce::String (type - Type::discreteChannel0 + 1);

    if (type >= 0 && type < (int) std::size (names))
        return names[type];

    return "Unknown";
}

juce::String channelTypeAbbreviation (int type)
{
    static constexpr const char* abbreviations[] = {
        "", "L", "R", "C", "Lfe", "Ls", "Rs", "Lc", "Rc", "Cs", "Lss", "Rss", "Tm", "Tfl", "Tfc", "Tfr", "Trl", "Trc", "Trr", "Lfe2", "Lrs", "Rrs", "Wl", "Wr", "Tsl", "Tsr", "W", "X", "Y", "Z"
    };

    // Discrete types abbreviate to their number counted from 1, such as "3" for discreteChannel0 +
    // 2.
    if (type >= Type::discreteChannel0)
        return juce::String (type - Type::discreteChannel0 + 1);

    if (type >= 0 && type < (int) std::size (abbreviations))
        return abbreviations[type];

    return {};
}

//==============================================================================
ChannelLayout vst3ArrangementToLayout (juce::uint64 arrangement)
{
    // Example: an arrangement equal to layout71's entry returns layout71() at once; only
    // arrangements absent from the table are read bit by bit.
    for (auto& pair : namedArrangements())
        if (pair.arrangement == arrangement)
            return pair.layout;

    ChannelLayout layout;

    for (int bit = 0; bit < 64; ++bit)
    {
        if ((arrangement & speakerBit (bit)) == 0)
            continue;

        // Every speaker below bit 28 has a type; those above without one
        // (the bottom speakers and the like) have no channel here.
        const int type = vst3SpeakerToChannelType (speakerBit (bit));

        if (type != Type::unknown)
            layout.addChannelType (type);
    }

    return layout;
}

juce::uint64 layoutToVst3Arrangement (const ChannelLayout& layout)
{
    for (auto& pair : namedArrangements())
        if (pair.layout == layout)
            return pair.arrangement;

    // Types without a VST3 speaker add nothing, so they drop out of the arrangement.
    juce::uint64 arrangement = 0;

    for (auto type : layout.layoutChannelTypes())
        arrangement |= channelTypeToVst3Speaker (type);

    return arrangement;
}

int vst3SpeakerToChannelType (juce::uint64 speaker)
{
    // Checked before the table, which has no type for the mono bit, so that bit reads back as
    // centre.
    if (speaker == speakerBit (vst3SpeakerMono))
        return Type::centre;

    // Matches only a single-bit value: a speaker with two bits set gives unknown.
    for (int type = 0; type < (int) speakerBitOfType.size(); ++type)
        if (speakerBitOfType[(size_t) type] >= 0 && speaker == speakerBit (speakerBitOfType[(size_t) type]))
            return type;

    return Type::unknown;
}

juce::uint64 channelTypeToVst3Speaker (int type)
{
    // Only the first discrete type stands for the mono speaker; later discrete types lie past the
    // table and give 0.
    if (type == Type::discreteChannel0)
        return speakerBit (vst3SpeakerMono);

    // Example: type 20 maps to bit 26 and type 1 to bit 0; type 0, whose entry is -1, gives 0.
    if (type >= 0 && type < (int) speakerBitOfType.size() && speakerBitOfType[(size_t) type] >= 0)
        return speakerBit (speakerBitOfType[(size_t) type]);

    return 0;
}
