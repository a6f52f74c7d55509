// The routing parameter and the timecode frame-rate type of the processor base.
//
// The defaults depend on the host, which the base asks once per process from
// the name of the running program; so this file is built into three test
// programs whose names make them a plain host, Logic and Cubase
// (ZU_EXPECTED_HOST_TYPE says which), and each checks its own column.

#include "ZuTestProcessor.h"

#include <core/layouts/ChannelLayout.h>
#include <core/system/ZuHost.h>
#include <core/system/ZuRegistry.h>
#include <core/layouts/ZuRoutingLayouts.h>

#include <gtest/gtest.h>

namespace
{
constexpr juce::uint32 magic = ZuJuceDispatchHandler::requestMagic;

enum class HostKind
{
    other,
    logic,
    steinberg
};

HostKind runningHostKind()
{
    const int host = getHostType();
    if (host == 10)
        return HostKind::logic;
    if (host >= 25 && host <= 35)
        return HostKind::steinberg;
    return HostKind::other;
}

/** A processor as the given JUCE wrapper would create it, on a main bus of the
    given layout (none: the default stereo). */
std::unique_ptr<ZuTestProcessor> makeProcessor (juce::AudioProcessor::WrapperType type,
                                                const juce::AudioChannelSet& layout = {})
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    auto p = std::make_unique<ZuTestProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

    if (! layout.isDisabled())
    {
        EXPECT_TRUE (p->setBusesLayout ({ { layout }, { layout } }));
    }
    return p;
}

float choice (int index) { return (float) index / 1000.0f; }
int routingIndex (ZuJuceProcessorBase& p) { return zuChoiceIndex (p.getParameterRecord (p.getRoutingId()).value); }
int timecodeIndex (ZuJuceProcessorBase& p) { return zuChoiceIndex (p.getParameterRecord (p.getTimecodeFramerateId()).value); }

/** Each test starts without remembered layouts or a remembered frame rate. */
class ZuJuceProcessorBaseRoutingTest : public ::testing::Test
{
protected:
    void SetUp() override { forgetSettings(); }
    void TearDown() override { forgetSettings(); }

    static void forgetSettings()
    {
        for (auto name : { "RoutingDefault", "RoutingDefault_7_1", "RoutingDefault_7_1_2", "RoutingDefault_7_1_4", "TimecodeFramerateDefault" })
            deleteProductValue (zu::test::testProduct(), name);
    }
};

/** A layout index per wrapper type, with the ones that change in Logic or in
    a Steinberg host. */
struct Row
{
    int channels;
    int vst, vst3, vst3Steinberg, au, auLogic, aax, other;

    int expected (int wrapperNumber, HostKind host) const
    {
        switch (wrapperNumber)
        {
            case 1:
                return vst;
            case 2:
                return host == HostKind::steinberg ? vst3Steinberg : vst3;
            case 3:
                return host == HostKind::logic ? auLogic : au;
            case 6:
                return aax;
            default:
                return other;
        }
    }
};

const juce::AudioProcessor::WrapperType wrapperTypes[] = {
    juce::AudioProcessor::wrapperType_VST,
    juce::AudioProcessor::wrapperType_VST3,
    juce::AudioProcessor::wrapperType_AudioUnit,
    juce::AudioProcessor::wrapperType_AAX,
    juce::AudioProcessor::wrapperType_Undefined,
};

void checkRows (const Row* rows, size_t numRows, int (*answer) (ZuJuceProcessorBase&, int))
{
    const auto host = runningHostKind();
    for (auto type : wrapperTypes)
    {
        auto p = makeProcessor (type);
        SCOPED_TRACE (p->getWrapperTypeText());

        for (size_t i = 0; i < numRows; ++i)
        {
            SCOPED_TRACE (rows[i].channels);
            EXPECT_EQ (answer (*p, rows[i].channels), rows[i].expected (p->getWrapperTypeNumber(), host));
        }
    }
}
} // namespace

TEST (ZuJuceProcessorBaseRoutingHostTest, RunsInTheHostItsNameMakesIt)
{
    EXPECT_EQ (getHostType(), ZU_EXPECTED_HOST_TYPE);
}

TEST_F (ZuJuceProcessorBaseRoutingTest, DefaultsByChannelCountFormatAndHost)
{
    // VST3 hosts hand JUCE's wrapper 7.1 and 7.1.2 in their own order, and the
    // wrapper re-orders both for the processor (L R C Lfe Sl Sr Ls Rs ...): the
    // defaults name what the processor receives, "DTS2" and "LR 7.1.2", in every host.
    const Row rows[] = {
        // ch   VST VST3 VST3St  AU AULogic AAX other
        { 0, 54, 54, 54, 54, 54, 54, 54 },
        { 1, 54, 54, 54, 54, 54, 54, 54 },
        { 2, 52, 52, 52, 52, 52, 52, 52 },
        { 3, 37, 37, 37, 37, 37, 37, 37 },
        { 4, 39, 39, 39, 39, 39, 39, 39 },
        { 5, 41, 41, 41, 41, 41, 41, 41 },
        { 6, 1, 1, 1, 1, 2, 0, 1 },
        { 7, 46, 46, 46, 46, 46, 46, 46 },
        { 8, 9, 4, 4, 4, 10, 3, 3 },
        { 9, 48, 48, 48, 48, 48, 48, 48 },
        { 10, 16, 16, 16, 16, 20, 15, 16 },
        { 11, 25, 25, 27, 25, 26, 24, 25 },
        { 12, 25, 25, 27, 25, 26, 24, 25 },
        { 13, 100, 100, 100, 100, 100, 100, 100 },
        { -5, 100, 100, 100, 100, 100, 100, 100 },
    };
    checkRows (rows, std::size (rows), [] (ZuJuceProcessorBase& p, int channels) { return p.getDefaultRouting (channels); });
}

TEST_F (ZuJuceProcessorBaseRoutingTest, RememberedLayoutsWithNothingRemembered)
{
    // Differs from the defaults at 4 channels (3.1) and asks no host about
    // VST3 at 11 and 12 channels.
    const Row rows[] = {
        // ch   VST VST3 VST3St  AU AULogic AAX other
        { 0, 100, 100, 100, 100, 100, 100, 100 },
        { 1, 54, 54, 54, 54, 54, 54, 54 },
        { 2, 52, 52, 52, 52, 52, 52, 52 },
        { 3, 37, 37, 37, 37, 37, 37, 37 },
        { 4, 38, 38, 38, 38, 38, 38, 38 },
        { 5, 41, 41, 41, 41, 41, 41, 41 },
        { 6, 1, 1, 1, 1, 2, 0, 1 },
        { 7, 46, 46, 46, 46, 46, 46, 46 },
        { 8, 9, 4, 4, 4, 10, 3, 3 },
        { 9, 48, 48, 48, 48, 48, 48, 48 },
        { 10, 16, 16, 16, 16, 20, 15, 16 },
        { 11, 25, 25, 25, 25, 26, 24, 25 },
        { 12, 25, 25, 25, 25, 26, 24, 25 },
        { 13, 100, 100, 100, 100, 100, 100, 100 },
    };
    checkRows (rows, std::size (rows), [] (ZuJuceProcessorBase& p, int channels) { return p.getRememberedRouting (channels); });
}

TEST_F (ZuJuceProcessorBaseRoutingTest, RememberedLayoutsAreUsedWhereTheyFit)
{
    auto p = makeProcessor (juce::AudioProcessor::wrapperType_VST3);

    struct Case
    {
        int id; // the persistent parameter
        int remembered;
        int channels;
        int expected; // -1: the default for the channel count
    };
    const Case cases[] = {
        { 9000, 2, 6, 2 }, // "DTS"
        { 9000, 42, 6, 42 }, // "6.0"
        { 9000, 99, 6, -1 }, // Auto is no choice
        { 9000, 52, 6, -1 }, // stereo does not fit 6 channels
        { 9000, 2, 5, 41 }, // only 6 channels consult it
        { 9001, 5, 8, 5 }, // "Dolby1"
        { 9001, 16, 8, -1 },
        { 9002, 19, 10, 19 }, // "NM 7.1.2"
        { 9002, 100, 10, -1 },
        { 9002, 99, 10, -1 },
        { 9002, 4, 10, -1 },
        { 9003, 27, 12, 25 }, // written, never consulted
        { 9003, 27, 11, 25 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " = " + juce::String (c.remembered) + ", " + juce::String (c.channels) + " channels");
        p->setParam (c.id, choice (c.remembered));
        EXPECT_EQ (p->getRememberedRouting (c.channels), c.expected >= 0 ? c.expected : p->getDefaultRouting (c.channels));
        p->setParam (c.id, choice (100));
    }
}

TEST_F (ZuJuceProcessorBaseRoutingTest, UpdateRoutingKeepsAutoAndFittingLayoutsAndReplacesOthers)
{
    // Auto on 6 channels: the default, and Routing stays Auto.
    auto surround = makeProcessor (juce::AudioProcessor::wrapperType_VST3, juce::AudioChannelSet::create5point1());
    EXPECT_EQ (routingIndex (*surround), routingLayoutAuto);
    EXPECT_EQ (surround->updateRouting (-1), surround->getDefaultRouting (6));
    EXPECT_EQ (routingIndex (*surround), routingLayoutAuto);

    // Stereo on 6 channels with "DTS" remembered: DTS is written.
    surround->setParam (surround->getRoutingDefaultId(), choice (2));
    surround->setParam (surround->getRoutingId(), choice (52));
    EXPECT_EQ (surround->updateRouting (-1), 2);
    EXPECT_EQ (routingIndex (*surround), 2);

    // A layout that fits stays, whatever the default.
    surround->setParam (surround->getRoutingId(), choice (0));
    EXPECT_EQ (surround->updateRouting (-1), 0);
    EXPECT_EQ (routingIndex (*surround), 0);

    // 4 channels: a misfit resolves to 3.1, while the default is 4.0.
    auto quad = makeProcessor (juce::AudioProcessor::wrapperType_VST3, juce::AudioChannelSet::quadraphonic());
    quad->setParam (quad->getRoutingId(), choice (52));
    EXPECT_EQ (quad->resolveRouting (-1), 38);
    EXPECT_EQ (routingIndex (*quad), 52) << "resolving writes nothing";
    EXPECT_EQ (quad->getDefaultRouting (4), 39);
    EXPECT_EQ (quad->handleRequest (magic, 206, nullptr, 0.0f), 38);
    EXPECT_EQ (routingIndex (*quad), 38);

    // An explicit count, and counts without a layout: Unset.
    EXPECT_EQ (quad->updateRouting (13), routingLayoutUnset);
    EXPECT_EQ (routingIndex (*quad), routingLayoutUnset);
    EXPECT_EQ (quad->updateRouting (-1), 38);
}

TEST_F (ZuJuceProcessorBaseRoutingTest, RoutingFollowsTheBusLayout)
{
    auto p = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    p->setParam (p->getRoutingId(), choice (52));

    struct Case
    {
        const char* name;
        juce::AudioChannelSet set;
        int expected;
    };
    const Case cases[] = {
        { "7.1.2", layout712().toAudioChannelSet(), 16 },
        { "5.1", juce::AudioChannelSet::create5point1(), 1 },
        { "7.1", layout71().toAudioChannelSet(), 4 },
        { "mono", juce::AudioChannelSet::mono(), 54 },
        { "7.1.4", layout714().toAudioChannelSet(), 25 },
        { "stereo", juce::AudioChannelSet::stereo(), 52 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (p->setBusesLayout ({ { c.set }, { c.set } }));
        EXPECT_EQ (p->updateRouting (-1), c.expected);
        EXPECT_EQ (routingIndex (*p), c.expected);
    }
}

TEST_F (ZuJuceProcessorBaseRoutingTest, ProToolsEightChannelsFollowTheSddsBus)
{
    auto sdds = makeProcessor (juce::AudioProcessor::wrapperType_AAX, layout71SDDS().toAudioChannelSet());
    EXPECT_EQ (sdds->getDefaultRouting (8), 7);

    auto cinema = makeProcessor (juce::AudioProcessor::wrapperType_AAX, layout71().toAudioChannelSet());
    EXPECT_EQ (cinema->getDefaultRouting (8), 3);
}

TEST_F (ZuJuceProcessorBaseRoutingTest, TimecodeTypeRepairsItselfFromItsDefault)
{
    struct Case
    {
        int stored, remembered, expected;
    };
    const Case cases[] = {
        { 40, 3, 3 },
        { 40, 25, 6 },
        { 18, 17, 17 },
        { 1000, 18, 6 },
        { 17, 3, 17 }, // in range: kept
        { 0, 3, 0 },
    };

    auto p = makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.stored) + " with default " + juce::String (c.remembered));
        p->setParam (p->getTimecodeFramerateDefaultId(), choice (c.remembered));
        p->setParam (p->getTimecodeFramerateId(), choice (c.stored));

        EXPECT_EQ (p->getTimecodeFrameRateType(), c.expected);
        EXPECT_EQ (timecodeIndex (*p), c.expected) << "the parameter is repaired too";
    }

    p->setTimecodeFrameRateType (5);
    EXPECT_EQ (p->getParameterRecord (p->getTimecodeFramerateId()).value, choice (5));
    p->setTimecodeFrameRateType (2000);
    EXPECT_EQ (timecodeIndex (*p), 1000);
    EXPECT_EQ (p->getTimecodeFrameRateType(), 3) << "repaired from the default";
}
