// Compares the layouts' VST3 arrangements with what JUCE's VST3 wrapper does
// with the bridged channel sets, so that the differences the README lists stay true.

#include <core/layouts/ChannelLayout.h>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_processors/format_types/juce_VST3Headers.h>
#include <juce_audio_processors/utilities/juce_FlagCache.h> // juce_VST3Common.h uses it without including it
#include <juce_audio_processors/format_types/juce_VST3Common.h>

#include <gtest/gtest.h>

namespace
{
juce::uint64 juceArrangementOf (const ChannelLayout& layout)
{
    return (juce::uint64) juce::getVst3SpeakerArrangement (layout.toAudioChannelSet());
}

ChannelLayout juceLayoutOf (juce::uint64 arrangement)
{
    return ChannelLayout::fromAudioChannelSet (juce::getChannelSetForSpeakerArrangement ((Steinberg::Vst::SpeakerArrangement) arrangement));
}

/** For each host (VST3) channel, the processor channel that JUCE's wrapper hands it to. */
std::vector<int> juceChannelOfEachHostChannel (const ChannelLayout& layout)
{
    juce::ChannelMapping mapping (layout.toAudioChannelSet());
    std::vector<int> channels;

    for (size_t i = 0; i < mapping.size(); ++i)
        channels.push_back (mapping.getJuceChannelForVst3Channel ((int) i));

    return channels;
}
} // namespace

TEST (ChannelLayoutJuceVst3Test, NamedLayoutsHaveJucesArrangements)
{
    struct Case
    {
        const char* name;
        ChannelLayout layout;
    };
    const Case cases[] = {
        { "mono", monoLayout() },
        { "stereo", stereoLayout() },
        { "LCR", layoutLCR() },
        { "LRS", layoutLRS() },
        { "LCRS", layoutLCRS() },
        { "quadraphonic", quadraphonicLayout() },
        { "5.0", layout50() },
        { "pentagonal", pentagonalLayout() },
        { "5.1", layout51() },
        { "6.0", layout60() },
        { "6.0 music", layout60Music() },
        { "hexagonal", hexagonalLayout() },
        { "6.1", layout61() },
        { "6.1 music", layout61Music() },
        { "7.0", layout70() },
        { "7.0 SDDS", layout70SDDS() },
        { "7.1", layout71() },
        { "7.1 SDDS", layout71SDDS() },
        { "7.0.2", layout702() },
        { "7.1.2", layout712() },
        { "7.0.4", layout704() },
        { "7.1.4", layout714() },
        { "ambisonic 1", ambisonic1stOrderLayout() },
        { "ambisonic 2", ambisonic2ndOrderLayout() },
        { "ambisonic 3", ambisonic3rdOrderLayout() },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto arrangement = layoutToVst3Arrangement (c.layout);
        EXPECT_EQ (juceArrangementOf (c.layout), arrangement);
        EXPECT_EQ (juceLayoutOf (arrangement), c.layout);
    }
}

TEST (ChannelLayoutJuceVst3Test, WhereJucesWrapperDiffers)
{
    // Wide speakers: JUCE has no VST3 speaker for them and puts them above the
    // ambisonic bits, where they read back as other channels.
    EXPECT_EQ (layoutToVst3Arrangement (octagonalLayout()), 0x180000137u);
    EXPECT_EQ (juceArrangementOf (octagonalLayout()), 0x6000000000137u);
    EXPECT_NE (juceLayoutOf (0x6000000000137u), octagonalLayout());

    // Discrete channels: the mono speaker for the first, then bottom and
    // proximity speakers for the rest.
    EXPECT_EQ (layoutToVst3Arrangement (discreteLayout (3)), 0x80000u);
    EXPECT_EQ (juceArrangementOf (discreteLayout (3)), 0x30080000u);
    EXPECT_EQ (juceChannelOfEachHostChannel (discreteLayout (3)), (std::vector<int> { -1, -1, -1 })) << "JUCE cannot route them";

    // Centre and mono speaker together: one channel here, two in JUCE.
    EXPECT_EQ (vst3ArrangementToLayout (0x80004).layoutSize(), 1);
    EXPECT_EQ (juceLayoutOf (0x80004).layoutSize(), 2);
}

TEST (ChannelLayoutJuceVst3Test, JucesWrapperHandsChannelsOnInAscendingTypeOrder)
{
    // Host channels come in speaker-bit order; the processor sees them in
    // ascending channel-type order.
    EXPECT_EQ (juceChannelOfEachHostChannel (layout51()), (std::vector<int> { 0, 1, 2, 3, 4, 5 }));
    EXPECT_EQ (juceChannelOfEachHostChannel (layout71()), (std::vector<int> { 0, 1, 2, 3, 6, 7, 4, 5 }));
    EXPECT_EQ (juceChannelOfEachHostChannel (layout712()), (std::vector<int> { 0, 1, 2, 3, 6, 7, 4, 5, 8, 9 }));
    EXPECT_EQ (juceChannelOfEachHostChannel (layout714()), (std::vector<int> { 0, 1, 2, 3, 10, 11, 4, 5, 6, 7, 8, 9 }));
}
