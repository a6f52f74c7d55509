#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The channels of one audio bus: a set of channel types.

    The framework's own numbering extends the usual speaker positions with
    top-side speakers and the sixteen components of third-order ambisonics, and
    every layout has a display text of its own. A layout is a set, so it has no
    order of its own: channel i of a bus is the i-th present type counted in
    ascending numeric order. The default value is the empty (disabled) layout.

    JUCE's bus code works with juce::AudioChannelSet, which numbers top-side and
    ambisonic channels differently: toAudioChannelSet() and fromAudioChannelSet()
    are the one bridge between the two. Both keep the channel count and the
    channel order, so channel i of a JUCE bus is channel i of the bridged layout.

    Threads: a plain value type: copies are independent, and any thread may
    use its own copies. The free functions below build layouts and convert
    them; they keep no state. The text functions return juce::String (they
    allocate) and do not belong on the audio thread.
*/
class ChannelLayout
{
public:
    /** Channel type numbers. Types 26 to 41 are the ambisonic components in ACN
        order; types from discreteChannel0 up are discrete channels.
    */
    enum ChannelType : juce::int32
    {
        unknown = 0,
        left = 1,
        right = 2,
        centre = 3,
        LFE = 4,
        leftSurround = 5,
        rightSurround = 6,
        leftCentre = 7,
        rightCentre = 8,
        centreSurround = 9,
        leftSurroundSide = 10,
        rightSurroundSide = 11,
        topMiddle = 12,
        topFrontLeft = 13,
        topFrontCentre = 14,
        topFrontRight = 15,
        topRearLeft = 16,
        topRearCentre = 17,
        topRearRight = 18,
        LFE2 = 19,
        leftSurroundRear = 20,
        rightSurroundRear = 21,
        wideLeft = 22,
        wideRight = 23,
        topSideLeft = 24,
        topSideRight = 25,
        ambisonicW = 26,
        ambisonicX = 27,
        ambisonicY = 28,
        ambisonicZ = 29,
        ambisonicACN0 = 26,
        ambisonicACN15 = 41,
        discreteChannel0 = 64
    };

    /** Any type above this makes a layout discrete. */
    static constexpr int lastNamedChannelType = ambisonicACN15;

    //==============================================================================
    /** The empty (disabled) layout. */
    ChannelLayout() = default;

    /** Adds a channel type; a negative type is ignored. */
    void addChannelType (int type);

    /** The number of channels. */
    int layoutSize() const;

    /** The present types in ascending order (the channel order). */
    juce::Array<juce::int32> layoutChannelTypes() const;

    /** The type of channel index, or -1 when the layout has no such channel. */
    int channelTypeAtIndex (int index) const;

    /** True when any present type is above lastNamedChannelType. */
    bool isDiscreteLayout() const;

    /** The abbreviations of the channels joined by single spaces; types without
        an abbreviation are left out ("L R C Lfe Ls Rs"). */
    juce::String speakerArrangementText() const;

    /** The layout's display text: "Stereo", "5.1 Surround (+Lfe)", "Discrete #13",
        "Unknown" for a set of types that no named layout has. */
    juce::String layoutDescription() const;

    bool operator== (const ChannelLayout& other) const { return m_types == other.m_types; }
    bool operator!= (const ChannelLayout& other) const { return m_types != other.m_types; }

    //==============================================================================
    /** JUCE's channel set with the same channels in the same order.

        Where a type has no JUCE counterpart (types 42 to 63), or where JUCE's
        numbering would put the channels in another order, the result is that
        many discrete JUCE channels, so the count and order still hold.
    */
    juce::AudioChannelSet toAudioChannelSet() const;

    /** The layout of a JUCE channel set, with the same channels in the same order.

        JUCE channel types without a counterpart here (ambisonic orders above the
        third, bottom and proximity speakers), or an order that would differ, give
        discreteLayout (set.size()): the channel count always holds.
    */
    static ChannelLayout fromAudioChannelSet (const juce::AudioChannelSet& set);

private:
    juce::BigInteger m_types;
};

//==============================================================================
/** @name Layout creators; channel order is always ascending type. */
///@{
ChannelLayout disabledLayout();
ChannelLayout monoLayout();
ChannelLayout stereoLayout();
ChannelLayout layoutLCR();
ChannelLayout layoutLRS();
ChannelLayout layoutLCRS();
ChannelLayout quadraphonicLayout();
ChannelLayout layout50();
ChannelLayout pentagonalLayout();
ChannelLayout layout51();
ChannelLayout layout60();
ChannelLayout layout60Music();
ChannelLayout hexagonalLayout();
ChannelLayout layout61();
ChannelLayout layout61Music();
ChannelLayout layout70();
ChannelLayout layout70SDDS();
ChannelLayout layout71();
ChannelLayout layout71SDDS();
ChannelLayout octagonalLayout();
ChannelLayout layout702();
ChannelLayout layout712();
ChannelLayout layout704();
ChannelLayout layout714();
ChannelLayout ambisonic1stOrderLayout();
ChannelLayout ambisonic2ndOrderLayout();
ChannelLayout ambisonic3rdOrderLayout();

/** numChannels discrete channels (types 64 upward); empty for 0 or less. */
ChannelLayout discreteLayout (int numChannels);
///@}

/** The layout of types 0 to 63 whose bits are set in mask. */
ChannelLayout layoutFromMask (juce::uint64 mask);

/** The default layout for a channel count: 1 mono, 2 stereo, 3 LCR, 4 quadraphonic,
    5 5.0, 6 5.1, 7 7.0, 8 7.1, 9 7.0.2, 10 7.1.2, 11 7.0.4, 12 7.1.4, any other
    count that many discrete channels (0 gives the empty layout). */
ChannelLayout canonicalLayout (int numChannels);

/** "Left", "Top Front Centre", "Ambisonic W", "Discrete 3", "Unknown" ... */
juce::String channelTypeName (int type);

/** "L", "Tfc", "W", "3" ...; empty for types without one. */
juce::String channelTypeAbbreviation (int type);

//==============================================================================
/** @name VST3 speaker arrangements

    Arrangements are 64-bit speaker masks, one bit per VST3 speaker. The named
    layouts convert to the standard arrangements and back; any other layout
    converts speaker by speaker. A layout converted to an arrangement and back
    keeps its channel count wherever the arrangement can carry its channels
    (it cannot carry the unknown type, nor discrete channels beyond the first).
*/
///@{
/** The layout that a VST3 arrangement stands for. */
ChannelLayout vst3ArrangementToLayout (juce::uint64 arrangement);

/** The VST3 arrangement for a layout. */
juce::uint64 layoutToVst3Arrangement (const ChannelLayout& layout);

/** The channel type of one speaker (a single bit); 0 for speakers without one. */
int vst3SpeakerToChannelType (juce::uint64 speaker);

/** The speaker (a single bit) of a channel type; 0 for types without one. */
juce::uint64 channelTypeToVst3Speaker (int type);
///@}
