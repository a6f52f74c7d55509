/*
 * Checks ChannelLayout, a set of channel types kept in ascending type order, against expectation
 * tables. The tables cover the named creators' text and descriptions, the canonical layout for
 * each channel count, per-type names and abbreviations, and building layouts from bit masks with
 * bit n as type n. They also cover conversion to and from VST3 speaker arrangements and bridging
 * to and from juce::AudioChannelSet. The creators table is shared by the order, round-trip and
 * bridge tests, so a new creator added there is checked by all of them. countBits lets the VST3
 * tests require exactly one speaker bit per channel.
 */
#include <core/layouts/ChannelLayout.h>

#include <gtest/gtest.h>

// Lets failures show the channels rather than the bytes.
void PrintTo (const ChannelLayout& layout, std::ostream* os)
{
    *os << "{" << layout.speakerArrangementText() << "} (" << layout.layoutSize() << " channels)";
}

namespace
{
using Type = ChannelLayout::ChannelType;

// One row per creator function. speakers is the expected speakerArrangementText, which gives the
// abbreviations separated by spaces in channel order. description is the expected
// layoutDescription.
struct Creator
{
    const char* name;
    ChannelLayout (*make)();
    const char* speakers;
    const char* description;
};

// Creators are stored as plain function pointers, so a creator that takes a count needs this
// zero-argument wrapper.
ChannelLayout discrete3() { return discreteLayout (3); }

// Every creator with its channels in channel order and its display text.
const Creator creators[] = {
    { "disabled", disabledLayout, "", "Disabled" },
    { "mono", monoLayout, "C", "Mono" },
    { "stereo", stereoLayout, "L R", "Stereo" },
    { "LCR", layoutLCR, "L R C", "LCR" },
    { "LRS", layoutLRS, "L R Cs", "LRS" },
    { "LCRS", layoutLCRS, "L R C Cs", "LCRS" },
    { "quadraphonic", quadraphonicLayout, "L R Ls Rs", "Quadraphonic" },
    { "5.0", layout50, "L R C Ls Rs", "5.1 Surround" },
    { "pentagonal", pentagonalLayout, "L R C Lrs Rrs", "Pentagonal" },
    { "5.1", layout51, "L R C Lfe Ls Rs", "5.1 Surround (+Lfe)" },
    { "6.0", layout60, "L R C Ls Rs Cs", "6.1 Surround" },
    { "6.0 music", layout60Music, "L R Ls Rs Lss Rss", "6.1 (Music) Surround" },
    { "hexagonal", hexagonalLayout, "L R C Cs Lrs Rrs", "Hexagonal" },
    { "6.1", layout61, "L R C Lfe Ls Rs Cs", "6.1 Surround (+Lfe)" },
    { "6.1 music", layout61Music, "L R Lfe Ls Rs Lss Rss", "6.1 (Music) Surround (+Lfe)" },
    { "7.0", layout70, "L R C Lss Rss Lrs Rrs", "7.1 Surround" },
    { "7.0 SDDS", layout70SDDS, "L R C Ls Rs Lc Rc", "7.1 Surround SDDS" },
    { "7.1", layout71, "L R C Lfe Lss Rss Lrs Rrs", "7.1 Surround (+Lfe)" },
    { "7.1 SDDS", layout71SDDS, "L R C Lfe Ls Rs Lc Rc", "7.1 Surround SDDS (+Lfe)" },
    { "octagonal", octagonalLayout, "L R C Ls Rs Cs Wl Wr", "Octagonal" },
    { "7.0.2", layout702, "L R C Lss Rss Lrs Rrs Tsl Tsr", "7.0.2 Surround" },
    { "7.1.2", layout712, "L R C Lfe Lss Rss Lrs Rrs Tsl Tsr", "7.1.2 Surround (+Lfe)" },
    { "7.0.4", layout704, "L R C Lss Rss Tfl Tfr Trl Trr Lrs Rrs", "7.0.4 Surround" },
    { "7.1.4", layout714, "L R C Lfe Lss Rss Tfl Tfr Trl Trr Lrs Rrs", "7.1.4 Surround (+Lfe)" },
    { "ambisonic 1", ambisonic1stOrderLayout, "W X Y Z", "Ambisonic 1st Order" },
    { "ambisonic 2", ambisonic2ndOrderLayout, "W X Y Z", "Ambisonic 2nd Order" },
    { "ambisonic 3", ambisonic3rdOrderLayout, "W X Y Z", "Ambisonic 3rd Order" },
    { "discrete 3", discrete3, "1 2 3", "Discrete #3" },
};

// Each pass clears the lowest set bit (value & (value - 1)), so the loop runs once per set bit.
// For example, 0x37 takes five passes, matching the five channels of 5.0.
int countBits (juce::uint64 value)
{
    int count = 0;

    for (; value != 0; value &= value - 1)
        ++count;

    return count;
}
} // namespace

// For each creator this checks the display text, that channelTypeAtIndex agrees with the type
// list, and that the types strictly ascend. Strict ascent also rules out duplicates.
TEST (ChannelLayoutTest, CreatorsHoldTheirChannelsInAscendingTypeOrder)
{
    for (auto& c : creators)
    {
        SCOPED_TRACE (c.name);
        const auto layout = c.make();
        EXPECT_EQ (layout.speakerArrangementText(), c.speakers);
        EXPECT_EQ (layout.layoutDescription(), c.description);

        const auto types = layout.layoutChannelTypes();
        EXPECT_EQ (types.size(), layout.layoutSize());

        for (int i = 0; i < types.size(); ++i)
        {
            EXPECT_EQ (layout.channelTypeAtIndex (i), types[i]);
            if (i > 0)
            {
                EXPECT_LT (types[i - 1], types[i]);
            }
        }

        // An index past the end, and an index of -1, both yield -1.
        EXPECT_EQ (layout.channelTypeAtIndex (types.size()), -1);
        EXPECT_EQ (layout.channelTypeAtIndex (-1), -1);
    }

    // The table lists only W X Y Z as text for these, so their sizes are checked here: (order +
    // 1)² gives 9 and 16.
    EXPECT_EQ (ambisonic2ndOrderLayout().layoutSize(), 9);
    EXPECT_EQ (ambisonic3rdOrderLayout().layoutSize(), 16);
    EXPECT_EQ (ChannelLayout(), disabledLayout());
    // Both layouts have seven channels, so equality must compare the types, not just the count.
    EXPECT_NE (layout70(), layout70SDDS());
}

TEST (ChannelLayoutTest, CanonicalLayoutsForZeroToThirteenChannels)
{
    // Indexed by channel count. Five channels give the 5.0 creator's description, nine give 7.0.2,
    // and thirteen fall back to discrete.
    const char* descriptions[] = {
        "Disabled",
        "Mono",
        "Stereo",
        "LCR",
        "Quadraphonic",
        "5.1 Surround",
        "5.1 Surround (+Lfe)",
        "7.1 Surround",
        "7.1 Surround (+Lfe)",
        "7.0.2 Surround",
        "7.1.2 Surround (+Lfe)",
        "7.0.4 Surround",
        "7.1.4 Surround (+Lfe)",
        "Discrete #13",
    };

    for (int n = 0; n <= 13; ++n)
    {
        SCOPED_TRACE (n);
        EXPECT_EQ (canonicalLayout (n).layoutDescription(), descriptions[n]);
        EXPECT_EQ (canonicalLayout (n).layoutSize(), n);
    }

    const auto nine = canonicalLayout (9).layoutChannelTypes();
    EXPECT_EQ (nine, (juce::Array<juce::int32> { Type::left, Type::right, Type::centre, Type::leftSurroundSide, Type::rightSurroundSide, Type::leftSurroundRear, Type::rightSurroundRear, Type::topSideLeft, Type::topSideRight }));
    EXPECT_TRUE (canonicalLayout (13).isDiscreteLayout());
    // A negative count gives the disabled layout.
    EXPECT_EQ (canonicalLayout (-3), disabledLayout());
}

TEST (ChannelLayoutTest, TypeNamesAndAbbreviations)
{
    struct Case
    {
        int type;
        const char* name;
        const char* abbreviation;
    };
    // Types 24 and 25 have abbreviations but the name "Unknown". Types 30 to 63 have neither. From
    // 64 upward the name is "Discrete" plus type minus 63, so 64 gives 1 and 76 gives 13.
    const Case cases[] = {
        { 0, "Unknown", "" },
        { 1, "Left", "L" },
        { 4, "LFE", "Lfe" },
        { 12, "Top Middle", "Tm" },
        { 19, "LFE 2", "Lfe2" },
        { 20, "Left Surround Rear", "Lrs" },
        { 23, "Wide Right", "Wr" },
        { 24, "Unknown", "Tsl" },
        { 25, "Unknown", "Tsr" },
        { 26, "Ambisonic W", "W" },
        { 29, "Ambisonic Z", "Z" },
        { 30, "Unknown", "" },
        { 41, "Unknown", "" },
        { 42, "Unknown", "" },
        { 63, "Unknown", "" },
        { 64, "Discrete 1", "1" },
        { 76, "Discrete 13", "13" },
        { -5, "Unknown", "" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.type);
        EXPECT_EQ (channelTypeName (c.type), c.name);
        EXPECT_EQ (channelTypeAbbreviation (c.type), c.abbreviation);
    }
}

TEST (ChannelLayoutTest, SetsMasksAndDiscreteness)
{
    ChannelLayout layout;
    // The -1 type is ignored.
    layout.addChannelType (-1);
    EXPECT_EQ (layout.layoutSize(), 0);

    // Adding right before left, and left twice, still equals stereo, so the layout sorts its types
    // and keeps one of each.
    layout.addChannelType (Type::right);
    layout.addChannelType (Type::left);
    layout.addChannelType (Type::left);
    EXPECT_EQ (layout, stereoLayout());

    // 0xE sets bits 1, 2 and 3, which are L, R and C.
    EXPECT_EQ (layoutFromMask (0xE), layoutLCR());
    // Bit 63 becomes type 63, the highest type a mask can hold.
    EXPECT_EQ (layoutFromMask (juce::uint64 { 1 } << 63).channelTypeAtIndex (0), 63);

    // Type 41 is not discrete but type 42 is. One such channel makes the whole layout discrete:
    // 0x6 plus bit 42 is L, R and one more, described as Discrete #3.
    EXPECT_FALSE (layoutFromMask (juce::uint64 { 1 } << 41).isDiscreteLayout());
    EXPECT_TRUE (layoutFromMask (juce::uint64 { 1 } << 42).isDiscreteLayout());
    EXPECT_EQ (layoutFromMask (0x6 | (juce::uint64 { 1 } << 42)).layoutDescription(), "Discrete #3");

    // Bit 0 is the unknown type, which has no abbreviation, so the text shows only L.
    EXPECT_EQ (layoutFromMask (0x3).layoutDescription(), "Unknown"); // the unknown type and L
    EXPECT_EQ (layoutFromMask (0x3).speakerArrangementText(), "L");
}

//==============================================================================
TEST (ChannelLayoutTest, Vst3ArrangementsOfTheNamedLayoutsBothWays)
{
    struct Case
    {
        const char* name;
        juce::uint64 arrangement;
        ChannelLayout layout;
    };
    // Each arrangement bit is one VST3 speaker. The expected values cover both directions, and
    // countBits ties the number of bits to the channel count.
    const Case cases[] = {
        { "disabled", 0x0, disabledLayout() },
        { "mono", 0x80000, monoLayout() },
        { "stereo", 0x3, stereoLayout() },
        { "LCR", 0x7, layoutLCR() },
        { "LRS", 0x103, layoutLRS() },
        { "LCRS", 0x107, layoutLCRS() },
        { "5.0", 0x37, layout50() },
        { "5.1", 0x3F, layout51() },
        { "6.0", 0x137, layout60() },
        { "6.1", 0x13F, layout61() },
        { "6.0 music", 0x633, layout60Music() },
        { "6.1 music", 0x63B, layout61Music() },
        { "7.0", 0x637, layout70() },
        { "7.0 SDDS", 0xF7, layout70SDDS() },
        { "7.1", 0x63F, layout71() },
        { "7.1 SDDS", 0xFF, layout71SDDS() },
        { "7.0.2", 0x3000637, layout702() },
        { "7.1.2", 0x300063F, layout712() },
        { "7.0.4", 0x2D637, layout704() },
        { "7.1.4", 0x2D63F, layout714() },
        { "ambisonic 1", 0xF00000, ambisonic1stOrderLayout() },
        { "ambisonic 2", 0x7C000F00000, ambisonic2ndOrderLayout() },
        { "ambisonic 3", 0x3FFC000F00000, ambisonic3rdOrderLayout() },
        { "quadraphonic", 0x33, quadraphonicLayout() },
        { "pentagonal", 0xC000007, pentagonalLayout() },
        { "hexagonal", 0xC000107, hexagonalLayout() },
        { "octagonal", 0x180000137, octagonalLayout() },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (layoutToVst3Arrangement (c.layout), c.arrangement);
        EXPECT_EQ (vst3ArrangementToLayout (c.arrangement), c.layout);
        EXPECT_EQ (countBits (c.arrangement), c.layout.layoutSize());
    }
}

TEST (ChannelLayoutTest, Vst3ArrangementsOutsideTheNamedOnes)
{
    // The x.x.4 layouts with their rear surrounds on the rear-centre speakers.
    EXPECT_EQ (vst3ArrangementToLayout (0xC02D607), layout704());
    // 0xC02D60F differs from the 7.1.4 arrangement 0x2D63F in that bits 4 and 5 are replaced by
    // bits 26 and 27, which read back as types 20 and 21.
    EXPECT_EQ (vst3ArrangementToLayout (0xC02D60F), layout714());

    // Centre and mono speaker are both the centre channel.
    EXPECT_EQ (vst3ArrangementToLayout (0x80004), monoLayout());

    // Speaker by speaker: L R C plus the top front centre.
    EXPECT_EQ (vst3ArrangementToLayout (0x2007).speakerArrangementText(), "L R C Tfc");
    // Mask 0x400E holds types 1, 2, 3 and 14. Type 14 goes out on speaker bit 13, giving 0x2007.
    EXPECT_EQ (layoutToVst3Arrangement (layoutFromMask (0x400E)), 0x2007u);

    // Bottom speakers have no channel type.
    EXPECT_EQ (vst3ArrangementToLayout (0x70000003).layoutSize(), 2);

    // A single discrete channel goes out as the mono speaker.
    EXPECT_EQ (layoutToVst3Arrangement (discreteLayout (1)), 0x80000u);
}

TEST (ChannelLayoutTest, Vst3SpeakersOfEachType)
{
    struct Case
    {
        int type;
        int bit;
    };
    // Types 1 to 19 sit on bit type minus 1 (1 to 0, 19 to 18). From 20 on, the mapping is a fixed
    // table: 20 goes to 26, 24 to 24, 26 to 20, and 41 to 49.
    const Case cases[] = {
        { 1, 0 },
        { 3, 2 },
        { 19, 18 },
        { 20, 26 },
        { 21, 27 },
        { 22, 31 },
        { 23, 32 },
        { 24, 24 },
        { 25, 25 },
        { 26, 20 },
        { 29, 23 },
        { 30, 38 },
        { 41, 49 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.type);
        EXPECT_EQ (channelTypeToVst3Speaker (c.type), juce::uint64 { 1 } << c.bit);
        EXPECT_EQ (vst3SpeakerToChannelType (juce::uint64 { 1 } << c.bit), c.type);
    }

    // The mono speaker reads as centre. Only the first discrete channel has a speaker; other
    // discrete types, unknown and type 42 map to 0. Bit 28 is a speaker with no type.
    EXPECT_EQ (vst3SpeakerToChannelType (0x80000), Type::centre);
    EXPECT_EQ (channelTypeToVst3Speaker (Type::discreteChannel0), 0x80000u);
    EXPECT_EQ (channelTypeToVst3Speaker (Type::discreteChannel0 + 1), 0u);
    EXPECT_EQ (channelTypeToVst3Speaker (Type::unknown), 0u);
    EXPECT_EQ (channelTypeToVst3Speaker (42), 0u);
    EXPECT_EQ (vst3SpeakerToChannelType (juce::uint64 { 1 } << 28), Type::unknown);
    EXPECT_EQ (vst3SpeakerToChannelType (0x3), Type::unknown) << "two speakers are not one speaker";
}

TEST (ChannelLayoutTest, ArrangementRoundTripKeepsTheChannelCount)
{
    // Any set of the named types (1 to 41) goes out and comes back with as many
    // channels, though a set that matches a named arrangement comes back as that layout.
    juce::Random random (20240611);

    for (int i = 0; i < 2000; ++i)
    {
        // Keeps bits 0 to 41, then clears bit 0, so only types 1 to 41 are used.
        const auto mask = (((juce::uint64) random.nextInt64()) & ((juce::uint64 { 1 } << 42) - 1)) & ~juce::uint64 { 1 };
        const auto layout = layoutFromMask (mask);
        const auto arrangement = layoutToVst3Arrangement (layout);

        SCOPED_TRACE (juce::String::toHexString ((juce::int64) mask).toStdString());
        EXPECT_EQ (countBits (arrangement), layout.layoutSize());
        EXPECT_EQ (vst3ArrangementToLayout (arrangement).layoutSize(), layout.layoutSize());
    }

    // Discrete creators are skipped because only their first channel has a speaker, so they cannot
    // come back unchanged.
    for (auto& c : creators)
    {
        SCOPED_TRACE (c.name);
        const auto layout = c.make();
        if (! layout.isDiscreteLayout())
        {
            EXPECT_EQ (vst3ArrangementToLayout (layoutToVst3Arrangement (layout)), layout);
        }
    }
}

//==============================================================================
TEST (ChannelLayoutTest, BridgeToJuceKeepsEveryCreatorsChannelsAndOrder)
{
    for (auto& c : creators)
    {
        SCOPED_TRACE (c.name);
        const auto layout = c.make();
        // Every creator, including disabled and discrete 3, must survive conversion to a JUCE set
        // and back.
        const auto set = layout.toAudioChannelSet();

        ASSERT_EQ (set.size(), layout.layoutSize());
        EXPECT_EQ (set.isDiscreteLayout(), layout.isDiscreteLayout() || layout.layoutSize() == 0) << "JUCE calls the empty set discrete";
        EXPECT_EQ (ChannelLayout::fromAudioChannelSet (set), layout);

        // Channel by channel, the same speaker: compare through the abbreviations
        // both sides share for these types.
        for (int i = 0; i < set.size(); ++i)
            if (layout.channelTypeAtIndex (i) < Type::ambisonicACN0 || layout.isDiscreteLayout())
            {
                // Ambisonic channels are excluded from this comparison. All the others, and every
                // discrete channel, are compared by their shared abbreviation.
                EXPECT_EQ (juce::AudioChannelSet::getAbbreviatedChannelTypeName (set.getTypeOfChannel (i)), channelTypeAbbreviation (layout.channelTypeAtIndex (i)))
                    << "channel " << i;
            }
    }
}

TEST (ChannelLayoutTest, BridgeMatchesJucesOwnLayouts)
{
    using X = juce::AudioChannelSet;
    struct Case
    {
        const char* name;
        ChannelLayout layout;
        X set;
    };
    // Each pair must match in both directions, not just after a round trip through this code.
    const Case cases[] = {
        { "mono", monoLayout(), X::mono() },
        { "5.1", layout51(), X::create5point1() },
        { "7.1", layout71(), X::create7point1() },
        { "7.0.2", layout702(), X::create7point0point2() },
        { "7.1.2", layout712(), X::create7point1point2() },
        { "7.0.4", layout704(), X::create7point0point4() },
        { "7.1.4", layout714(), X::create7point1point4() },
        { "octagonal", octagonalLayout(), X::octagonal() },
        { "ambisonic 1", ambisonic1stOrderLayout(), X::ambisonic (1) },
        { "ambisonic 2", ambisonic2ndOrderLayout(), X::ambisonic (2) },
        { "ambisonic 3", ambisonic3rdOrderLayout(), X::ambisonic (3) },
        { "discrete 5", discreteLayout (5), X::discreteChannels (5) },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (c.layout.toAudioChannelSet(), c.set);
        EXPECT_EQ (ChannelLayout::fromAudioChannelSet (c.set), c.layout);
    }

    // JUCE's ACN 1 is its Y: the components keep their ACN numbers.
    EXPECT_EQ (ChannelLayout::fromAudioChannelSet (X::ambisonic (1)).channelTypeAtIndex (1), Type::ambisonicACN0 + 1);
}

TEST (ChannelLayoutTest, BridgeFallsBackToDiscreteChannelsOfTheSameCount)
{
    using X = juce::AudioChannelSet;

    // Fourth-order ambisonics and bottom speakers have no type here.
    EXPECT_EQ (ChannelLayout::fromAudioChannelSet (X::ambisonic (4)), discreteLayout (25));
    // A bottom speaker has no type here, so the whole set falls back to three discrete channels
    // rather than dropping that channel.
    X withBottom = X::stereo();
    withBottom.addChannel (X::bottomFrontLeft);
    EXPECT_EQ (ChannelLayout::fromAudioChannelSet (withBottom), discreteLayout (3));

    // Types 42 to 63 have no JUCE type.
    EXPECT_EQ (layoutFromMask (0x6 | (juce::uint64 { 1 } << 50)).toAudioChannelSet(), X::discreteChannels (3));

    // Top side before W here, after it in JUCE: the order would change.
    ChannelLayout topSideAndW;
    topSideAndW.addChannelType (Type::topSideLeft);
    topSideAndW.addChannelType (Type::ambisonicW);
    // Keeping this order would need top side before W, which JUCE would reorder. Both directions
    // therefore fall back to discrete channels of the same count.
    EXPECT_EQ (topSideAndW.toAudioChannelSet(), X::discreteChannels (2));

    X wAndTopSide;
    wAndTopSide.addChannel (X::ambisonicACN0);
    wAndTopSide.addChannel (X::topSideLeft);
    EXPECT_EQ (ChannelLayout::fromAudioChannelSet (wAndTopSide), discreteLayout (2));

    // Named and discrete channels together keep their types.
    X mixed = X::stereo();
    // discreteChannel0 + 2 is the third discrete channel, which appears as "3" in the text.
    mixed.addChannel (static_cast<X::ChannelType> (X::discreteChannel0 + 2));
    const auto fromMixed = ChannelLayout::fromAudioChannelSet (mixed);
    EXPECT_EQ (fromMixed.speakerArrangementText(), "L R 3");
    // A set that mixes named and discrete channels converts back to the identical JUCE set.
    EXPECT_EQ (fromMixed.toAudioChannelSet(), mixed);
}
