/*
 * A GoogleTest suite for BrixelProcessor that drives it only through its public calls. It covers
 * the parameter tables and their texts, per-id flags, bus layouts, programs, the registry-backed
 * venue flag, extra XML state, the blind-test voting and shuffle logic, and the audio path. Most
 * state changes go through setParam, which the fixture's pulse and vote helpers wrap as a press of
 * 1 followed by a release of 0. Several tests depend on call order: some changes take effect at
 * once, while the parameter value or trim is written only at the next timerCallback.
 */
#include "BrixelProcessor.h"
#include "BrixelTestSupport.h"

#include <ZuAllocationCounter.h>
#include <core/system/ZuRegistry.h>
#include <core/layouts/ZuRoutingLayouts.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
class BrixelProcessorTest : public ::testing::Test
{
protected:
    // Processors are large: always on the heap.
    std::unique_ptr<BrixelProcessor> processor = std::make_unique<BrixelProcessor>();

    // Reads the processor's stored parameter record, not the host parameter object.
    float value (int id) { return processor->getParameterRecord (id).value; }

    // A press followed by a release; VotesCountForWhatPlays shows that the vote is counted on the
    // release to 0, not on the press.
    void pulse (int id)
    {
        processor->setParam (id, 1.0f);
        processor->setParam (id, 0.0f);
    }

    void vote() { pulse (BrixelParam::choose); }
};
} // namespace

//==============================================================================
TEST_F (BrixelProcessorTest, IdentityAndFixedAnswers)
{
    EXPECT_EQ (processor->getName(), "Tovian Brixel");
    EXPECT_EQ (processor->getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (processor->hasEditor()); // the editor itself: BrixelEditorTest
    EXPECT_EQ (processor->getParamMapVersion(), 1);
    EXPECT_EQ (processor->getPersistentParamMapVersion(), 1);
    EXPECT_FALSE (processor->usesPresetFiles());

    EXPECT_EQ (processor->getNumNormalParameters(), 4);
    EXPECT_EQ (processor->getNumPersistentParameters(), 10);
    EXPECT_EQ (processor->getNumTransientParameters(), 18);
    // Only the four normal parameters are host-facing objects, and index 3 among them is the A/B
    // toggle.
    ASSERT_EQ (processor->getParameters().size(), 4);
    EXPECT_EQ (processor->getParameters()[3]->getName (100), "Toggle A and B");

    // The 4096 reported here is also the delay that WithoutALinkTheOutputIsTheDelayedInput
    // measures on the samples.
    EXPECT_EQ (processor->getLatencySamples(), 4096) << "hosts read the latency before they activate";
    processor->prepareToPlay (48000.0, 512);
    EXPECT_EQ (processor->getLatencySamples(), 4096);
}

TEST_F (BrixelProcessorTest, ParameterTable)
{
    int rows = 0;

    // Each table row must match the processor's lookups, and its current value must start at its
    // default.
    auto check = [&] (const BrixelParameterInfo& p) {
        SCOPED_TRACE (p.idString);
        ++rows;
        EXPECT_EQ (processor->getParamIdString (p.id), p.idString);
        EXPECT_EQ (processor->getParameterName (p.id), p.name);
        EXPECT_EQ (processor->getParameterRecord (p.id).defaultValue, p.defaultValue);
        EXPECT_EQ (value (p.id), p.defaultValue);
    };
    for (auto& p : brixelNormalParameters)
        check (p);
    for (auto& p : brixelPersistentParameters)
        check (p);
    for (auto& p : brixelTransientParameters)
        check (p);
    EXPECT_EQ (rows, 31);

    // Spot checks against the table as written.
    EXPECT_EQ (processor->getParamIdString (9009), "UseTimestampedVornAudioOverride");
    EXPECT_EQ (processor->getParameterName (9009), "Use timestamped audio");
    EXPECT_EQ (processor->getParameterName (9117), "place-holder dummy param");
    EXPECT_EQ (processor->getParameterRecord (9116).defaultValue, 0.5f);

    // Ids in the gaps (4 right after the normal ids, 9010, 9107, 9118) and invalid ids give empty
    // strings rather than failing.
    for (int id : { 4, 9010, 9107, 9118, -1, ZJ_NO_PARAM_ID })
    {
        SCOPED_TRACE (id);
        EXPECT_EQ (processor->getParamIdString (id), "");
        EXPECT_EQ (processor->getParameterName (id), "");
    }
}

TEST_F (BrixelProcessorTest, IdLookupCoversSavedParametersOnly)
{
    struct Case
    {
        const char* text;
        int id;
    };
    // Only exact id strings of normal and persistent parameters resolve; transient names, a
    // different case, a trailing space and the empty string all give -1.
    for (auto c : { Case { "Routing", 0 }, Case { "ToggleAB", 3 }, Case { "RoutingDefault", 9000 }, Case { "UseTimestampedVornAudioOverride", 9009 }, Case { "ToggleXY", -1 }, Case { "PivloGain", -1 }, Case { "toggleab", -1 }, Case { "ToggleAB ", -1 }, Case { "", -1 } })
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (processor->getParamIndexFromIdString (c.text), c.id);
    }
}

TEST_F (BrixelProcessorTest, ValueTexts)
{
    struct Case
    {
        int id;
        float value;
        const char* text;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Id 9116 maps 0 to 1 linearly onto -10 to +10 dB: 0.75 gives 5.0dB, 0.2 gives -6.0dB and
    // 0.49999 rounds to 0.0dB. The toggle reads On for anything other than exactly 0, NaN
    // included. Id 9007 steps in thousandths (Detect, Off, On, then empty), and framerate id 1
    // indexes names in thousandths too. Ids 2 and 9005 show the map version 1 whatever value is
    // passed.
    const Case cases[] = {
        { 9116, 0.0f, "-10.0dB" },
        { 9116, 0.5f, "0.0dB" },
        { 9116, 0.49999f, "0.0dB" },
        { 9116, 1.0f, "10.0dB" },
        { 9116, 0.75f, "5.0dB" },
        { 9116, 0.2f, "-6.0dB" },
        { 3, 0.0f, "Off" },
        { 3, 0.001f, "On" },
        { 3, 1.0f, "On" },
        { 3, nan, "On" },
        { 9110, 0.0f, "Off" },
        { 9006, 1.0f, "On" },
        { 9008, 0.0f, "Off" },
        { 9007, 0.0f, "Detect" },
        { 9007, 0.001f, "Off" },
        { 9007, 0.002f, "On" },
        { 9007, 0.003f, "" },
        { 2, 0.7f, "1" },
        { 9005, 0.3f, "1" },
        { 9009, 0.5f, "0.50" },
        { 9105, 0.25f, "0.25" },
        { 9117, 1.0f, "1.00" },
        { 1, 0.006f, "30 fps" },
        { 1, 0.003f, "29.97 fps DF" },
        { 1, 0.0f, "23.976 fps" },
        { 1, 0.013f, "" }, // 100 fps has no name in this list
        { 4, 0.5f, "0.50" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " at " + juce::String (c.value));
        EXPECT_EQ (processor->getParameterTextForValue (c.id, c.value), c.text);
    }

    // Routing values decode in thousandths to a layout index: 0.052 gives layout 52 and 0.099
    // gives 99.
    EXPECT_EQ (processor->getParameterTextForValue (9000, 0.052f), routingLayoutName (52));
    EXPECT_EQ (processor->getParameterTextForValue (9003, 0.099f), routingLayoutName (99));

    // Routing shows the layout resolved for the current (stereo) bus: Auto resolves to stereo.
    EXPECT_EQ (processor->getParameterText (0), routingLayoutName (processor->resolveRouting (-1)));
    EXPECT_EQ (processor->getParameterText (0), routingLayoutName (52));

    // The default-rate parameter shows the current type, whatever its own value.
    processor->setParam (1, 0.008f);
    EXPECT_EQ (processor->getParameterText (9004), "50 fps");
    EXPECT_EQ (processor->getParameterText (1), "50 fps");

    // Hosts ask the parameter objects for other values than the current one.
    auto* toggle = processor->getParameters()[3];
    // Asking the parameter object for an explicit value follows the same rule as the table: any
    // nonzero value is On.
    EXPECT_EQ (toggle->getText (0.001f, 100), "On");
    EXPECT_EQ (toggle->getText (0.0f, 100), "Off");
    processor->setParam (9116, 1.0f);
    EXPECT_EQ (processor->getParameterText (9116), "10.0dB");
}

TEST_F (BrixelProcessorTest, PerIdAnswers)
{
    struct Case
    {
        int id;
        bool excluded, hint, undoable, hostAutomatable, meta, automatable;
    };
    // The rows are id, excluded, hint, undoable, host-automatable, meta and automatable. The
    // unknown id 4321 gets the same answers as most known ids.
    const Case cases[] = {
        { 0, true, false, false, false, true, false },
        { 2, true, false, false, false, true, false },
        { 3, false, true, true, true, false, true },
        { 9000, false, false, false, true, false, true },
        { 9007, false, false, false, true, false, true },
        { 9008, false, true, false, true, false, true },
        { 9009, false, true, true, true, false, true },
        { 9100, false, true, false, true, false, true },
        { 9108, false, true, false, true, false, true },
        { 9109, false, true, true, true, false, true },
        { 9110, false, true, true, true, true, true },
        { 9116, false, true, true, true, false, true },
        { 9117, false, true, true, true, false, true },
        { 4321, false, true, true, true, false, true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        EXPECT_EQ (processor->isExcludedFromPresets (c.id), c.excluded);
        EXPECT_EQ (processor->isShownInHints (c.id), c.hint);
        EXPECT_EQ (processor->isUndoable (c.id), c.undoable);
        EXPECT_EQ (processor->isHostAutomatable (c.id), c.hostAutomatable);
        EXPECT_EQ (processor->isMetaParameter (c.id), c.meta);
        EXPECT_EQ (processor->isParameterAutomatable (c.id), c.automatable);
        // Every listed id is swapped by A/B and reports INT_MAX steps.
        EXPECT_TRUE (processor->isSwappedByAB (c.id));
        EXPECT_EQ (processor->getParameterNumSteps (c.id), 0x7fffffff);
    }

    // The test program is no Pro Tools.
    EXPECT_FALSE (processor->isParameterAutomatable (ZJ_NO_PARAM_ID));

    const int commandIds[] = { processor->getShowBaseMenuId(), processor->getUndoId(), processor->getRedoId(), processor->getABId(), processor->getAtoBId(), processor->getPresetNextId(), processor->getPresetPrevId(), processor->getShowProfilingId(), processor->getExportSupportId(), processor->getRoutingId(), processor->getRoutingDefaultId(), processor->getRoutingDefault71Id(), processor->getRoutingDefault712Id(), processor->getRoutingDefault714Id(), processor->getTimecodeFramerateId(), processor->getTimecodeFramerateDefaultId(), processor->getParamMapVersionId(), processor->getPersistentParamMapVersionId(), processor->getResetToPresetId(), processor->getTimecodeSupportId() };
    // The command ids are parameter ids: for example, routing is 0, the framerate is 1 and the map
    // version is 2.
    const int expected[] = { 9100, 9101, 9102, 9103, 9104, 9105, 9106, 9108, 9006, 0, 9000, 9001, 9002, 9003, 1, 9004, 2, 9005, 9109, 9007 };
    EXPECT_TRUE (std::equal (std::begin (commandIds), std::end (commandIds), std::begin (expected)));
}

TEST_F (BrixelProcessorTest, BusLayouts)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        const char* name;
        juce::Array<Set> ins, outs;
        bool accepted;
    };
    // Only equal mono or stereo pairs, or no buses at all, are accepted; mixed, surround,
    // input-less and disabled layouts are refused.
    const Case cases[] = {
        { "mono", { Set::mono() }, { Set::mono() }, true },
        { "stereo", { Set::stereo() }, { Set::stereo() }, true },
        { "mono in, stereo out", { Set::mono() }, { Set::stereo() }, false },
        { "stereo in, mono out", { Set::stereo() }, { Set::mono() }, false },
        { "5.1", { Set::create5point1() }, { Set::create5point1() }, false },
        { "no buses at all", {}, {}, true },
        { "no input bus, stereo out", {}, { Set::stereo() }, false },
        { "disabled buses", { Set::disabled() }, { Set::disabled() }, false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses = c.ins;
        layout.outputBuses = c.outs;
        EXPECT_EQ (processor->isBusesLayoutSupported (layout), c.accepted);
    }
}

TEST_F (BrixelProcessorTest, UserProgramsAndTheAlternate)
{
    // Program names are one-based with two digits, so index 45 is User46. Slot 7's first value
    // 0.099 is routing layout 99, and the alternate's 0.006 is the 30 fps rate.
    EXPECT_EQ (processor->getProgramName (0), "User01");
    EXPECT_EQ (processor->getProgramName (45), "User46");
    EXPECT_EQ (processor->getProgramSlot (7).flags, -1);
    EXPECT_EQ (processor->getProgramSlot (7)[0].value, 0.099f);
    EXPECT_EQ (processor->getAlternateProgram()[1].value, 0.006f);
}

TEST_F (BrixelProcessorTest, VenueFlagFromTheMakersSetting)
{
    EXPECT_FALSE (processor->isVenueVersion());

    // The flag is read at construction, so each case makes a new processor; only the exact text
    // "1" turns it on.
    for (auto text : { "1", "true", "" })
    {
        SCOPED_TRACE (text);
        ASSERT_TRUE (writeRegistryString (getCompanyRegistryKey(), "ISVENUEVERSION", text));
        auto venue = std::make_unique<BrixelProcessor>();
        EXPECT_EQ (venue->isVenueVersion(), juce::String (text) == "1");
    }
    deleteRegistryValue (getCompanyRegistryKey(), "ISVENUEVERSION");
}

//==============================================================================
TEST_F (BrixelProcessorTest, ExtraStateKeepsTheNameOfA)
{
    juce::XmlElement saved ("STATE");
    processor->writeExtraState (saved);
    // The attribute is written even while the name is empty.
    EXPECT_TRUE (saved.hasAttribute ("A_SELECT_NAME"));
    EXPECT_EQ (saved.getStringAttribute ("A_SELECT_NAME"), "");

    processor->setAName ("Desk mix");
    processor->writeExtraState (saved);
    EXPECT_EQ (saved.getStringAttribute ("A_SELECT_NAME"), "Desk mix");

    auto restored = std::make_unique<BrixelProcessor>();
    restored->readExtraState (saved);
    EXPECT_EQ (restored->getAName(), "Desk mix");
    // Reading a non-empty name raises the changed flag, which is cleared here so the loop below
    // can show it stays down.
    EXPECT_TRUE (restored->hasANameChanged());
    restored->clearANameChanged();

    // Without the attribute, or with an empty one, the name and the flag stay.
    for (auto* attribute : { (const char*) nullptr, "" })
    {
        juce::XmlElement other ("STATE");
        if (attribute != nullptr)
            other.setAttribute ("A_SELECT_NAME", attribute);
        restored->readExtraState (other);
        EXPECT_EQ (restored->getAName(), "Desk mix");
        EXPECT_FALSE (restored->hasANameChanged());
    }
}

TEST_F (BrixelProcessorTest, RestoringStopsTheShuffle)
{
    vote();
    ASSERT_TRUE (processor->isShuffleActive());
    // Any state read stops the shuffle, even an element with no attributes.
    processor->readExtraState (juce::XmlElement ("STATE"));
    EXPECT_FALSE (processor->isShuffleActive());
}

//==============================================================================
TEST_F (BrixelProcessorTest, VotesCountForWhatPlays)
{
    EXPECT_EQ (processor->getTotalVotes(), 0) << "construction presses nothing";
    EXPECT_FALSE (processor->isShuffleActive());

    struct Case
    {
        float toggleAB;
        bool forB;
    };
    int a = 0, b = 0;
    // Any nonzero toggle value counts as B. The release after each press adds exactly one vote to
    // the side that plays, and every vote leaves the shuffle running.
    for (auto c : { Case { 0.0f, false }, Case { 0.001f, true }, Case { 1.0f, true }, Case { 0.0f, false } })
    {
        SCOPED_TRACE (c.toggleAB);
        processor->setParam (BrixelParam::toggleAB, c.toggleAB);
        processor->setParam (BrixelParam::choose, 1.0f);
        EXPECT_EQ (processor->getTotalVotes(), a + b) << "the press alone is no vote";
        processor->setParam (BrixelParam::choose, 0.0f);
        (c.forB ? b : a) += 1;
        EXPECT_EQ (processor->getVotesA(), a);
        EXPECT_EQ (processor->getVotesB(), b);
        EXPECT_EQ (processor->getTotalVotes(), a + b);
        EXPECT_TRUE (processor->isShuffleActive());
    }
}

TEST_F (BrixelProcessorTest, EveryChangeOfEndTestClearsTheVotes)
{
    vote();
    vote();
    ASSERT_TRUE (processor->isShuffleActive());
    // Both edges of endTest clear the counts: setting it to 1 and setting it back to 0.
    processor->setParam (BrixelParam::endTest, 1.0f);
    EXPECT_EQ (processor->getTotalVotes(), 0);
    EXPECT_FALSE (processor->isShuffleActive()) << "no draw after the test ended";

    vote();
    processor->setParam (BrixelParam::endTest, 0.0f);
    EXPECT_EQ (processor->getTotalVotes(), 0);
    EXPECT_EQ (processor->getVotesA() + processor->getVotesB(), 0);

    // Twice in a row: still 0, never below.
    pulse (BrixelParam::endTest);
    pulse (BrixelParam::endTest);
    EXPECT_EQ (processor->getTotalVotes(), 0);
    EXPECT_EQ (processor->getVotesA(), 0);
    EXPECT_EQ (processor->getVotesB(), 0);
}

TEST_F (BrixelProcessorTest, XYSwapsWhatPlaysOnEveryChange)
{
    // Each change of XY flips A/B and stores exactly 0 or 1. Going 0 to 0.001 turns A into B
    // (1.0), going back flips to A, and with B at 0.001 another change gives 0.0.
    processor->setParam (BrixelParam::toggleXY, 0.001f);
    EXPECT_EQ (value (BrixelParam::toggleAB), 1.0f);
    EXPECT_TRUE (processor->isBSelected());

    processor->setParam (BrixelParam::toggleXY, 0.0f);
    EXPECT_EQ (value (BrixelParam::toggleAB), 0.0f);

    processor->setParam (BrixelParam::toggleAB, 0.001f);
    processor->setParam (BrixelParam::toggleXY, 0.001f);
    EXPECT_EQ (value (BrixelParam::toggleAB), 0.0f);
    EXPECT_FALSE (processor->isBSelected());
}

TEST_F (BrixelProcessorTest, TestStartAndResumeDrawTheAssignment)
{
    for (int round = 0; round < 4; ++round)
    {
        SCOPED_TRACE (round);
        // Seeds 1000 to 1003; a BrixelRandom with the same seed predicts the processor's draws,
        // the first at test and the second at resume.
        const std::uint64_t seed = 1000 + (std::uint64_t) round;
        processor->setBlindTestSeed (seed);
        BrixelRandom reference (seed);
        const bool first = reference.nextBool();
        const bool second = reference.nextBool();

        // Starting on the opposite side makes the first draw visible as a change.
        processor->setParam (BrixelParam::toggleAB, first ? 0.0f : 1.0f); // the other side
        pulse (BrixelParam::test);
        EXPECT_EQ (processor->isBSelected(), first) << "what plays changes at once";
        processor->timerCallback();
        EXPECT_EQ (value (BrixelParam::toggleAB), first ? 1.0f : 0.0f) << "the parameter follows at the next tick";

        pulse (BrixelParam::resume);
        processor->timerCallback();
        EXPECT_EQ (value (BrixelParam::toggleAB), second ? 1.0f : 0.0f);
        EXPECT_EQ (processor->isBSelected(), second);
    }
}

TEST_F (BrixelProcessorTest, ShuffleReassignsThroughTheParameterOffTheAudioThread)
{
    // The fixed seed makes the draw reproducible, and 0.001 selects B.
    processor->setBlindTestSeed (99);
    processor->prepareToPlay (48000.0, 512);
    processor->setParam (BrixelParam::toggleAB, 0.001f);

    vote();
    ASSERT_TRUE (processor->isShuffleActive());

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    int blocks = 0;
    // The loop runs until a draw is posted, with a cap of 20 blocks so a missing draw fails the
    // assert instead of hanging.
    while (processor->getAudioRoad().getPendingDraw() == -1 && blocks < 20)
    {
        buffer.clear();
        processor->processBlock (buffer, midi);
        ++blocks;
    }
    // Four blocks are 2048 samples, short of 2400; the fifth brings the total to 2560.
    ASSERT_EQ (blocks, 5) << "2400 samples down: the fifth block reaches silence";

    // The audio thread only posted the draw: the parameter is untouched until the timer.
    const bool drawnB = processor->getAudioRoad().getPendingDraw() == 1;
    EXPECT_EQ (value (BrixelParam::toggleAB), 0.001f);
    EXPECT_EQ (processor->isBSelected(), drawnB);

    processor->timerCallback();
    EXPECT_EQ (value (BrixelParam::toggleAB), drawnB ? 1.0f : 0.0f);
    // The timer consumes the posted draw and resets it to -1.
    EXPECT_EQ (processor->getAudioRoad().getPendingDraw(), -1);
    EXPECT_EQ (processor->isBSelected(), drawnB);

    // Another five blocks (2560 samples) finish the shuffle.
    for (int i = 0; i < 5; ++i)
        processor->processBlock (buffer, midi);
    EXPECT_FALSE (processor->isShuffleActive());
}

//==============================================================================
TEST_F (BrixelProcessorTest, TrimFollowsPivloGainAtTheNextTick)
{
    struct Case
    {
        float gain;
        float trim;
    };
    // Gain maps to -10 to +10 dB as in the value texts: 0 gives 10^(-10/20) = 0.3162, 0.25 gives
    // -5 dB = 0.5623, and 1 gives 3.1623.
    for (auto c : { Case { 0.0f, 0.316227764f }, Case { 0.5f, 1.0f }, Case { 1.0f, 3.1622777f }, Case { 0.25f, 0.562341332f } })
    {
        SCOPED_TRACE (c.gain);
        const float before = processor->getTrimGain();
        processor->setParam (BrixelParam::pivloGain, c.gain);
        EXPECT_EQ (processor->getTrimGain(), before) << "not before the timer";
        processor->timerCallback();
        EXPECT_EQ (processor->getTrimGain(), c.trim);
    }

    // NaN gives unity trim.
    EXPECT_EQ (BrixelProcessor::trimGainForValue (std::numeric_limits<float>::quiet_NaN()), 1.0f);
}

TEST_F (BrixelProcessorTest, PullModeFromTheSettingAndTheHost)
{
    struct Case
    {
        float setting;
        bool stamped;
    };
    // The test program is no known host (type 0): Detect means time-stamped.
    for (auto c : { Case { 0.0f, true }, Case { 0.001f, false }, Case { 0.002f, true }, Case { 1.0f, true }, Case { 0.0004f, true } })
    {
        SCOPED_TRACE (c.setting);
        processor->setParam (BrixelParam::useTimestampedAudio, c.setting);
        EXPECT_EQ (processor->usesTimestampedPull(), c.stamped);
    }

    // The setting is persistent: a new instance starts from it.
    processor->setParam (BrixelParam::useTimestampedAudio, 0.001f);
    auto next = std::make_unique<BrixelProcessor>();
    EXPECT_EQ (next->getParameterRecord (BrixelParam::useTimestampedAudio).value, 0.001f);
    EXPECT_FALSE (next->usesTimestampedPull());
    // Setting it back to Detect keeps the persistent value from carrying into later instances.
    processor->setParam (BrixelParam::useTimestampedAudio, 0.0f);

    // Host types 1 to 5, 7, 9, 18 and 25 to 40 use the plain pull; every other type from 0 to 45
    // uses the time-stamped pull.
    for (int type = 0; type <= 45; ++type)
    {
        const bool plain = (type >= 1 && type <= 5) || type == 7 || type == 9 || type == 18 || (type >= 25 && type <= 40);
        EXPECT_EQ (BrixelProcessor::hostWantsTimestampedPull (type), ! plain) << type;
    }
}

//==============================================================================
TEST_F (BrixelProcessorTest, WithoutALinkTheOutputIsTheDelayedInput)
{
    processor->prepareToPlay (48000.0, 512);
    processor->setParam (BrixelParam::toggleAB, 1.0f);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    // Sample n (1-based) is fed as +n on the left and -n on the right. Output equals the input
    // 4096 samples earlier, and the first 4096 samples (eight blocks) are zero; in block 9 at i =
    // 0, the source is 4608 - 4096 = 512, giving 513.
    for (int blockIndex = 0; blockIndex < 12; ++blockIndex)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (c, i, (float) (blockIndex * 512 + i + 1) * (c == 0 ? 1.0f : -1.0f));
        processor->processBlock (buffer, midi);

        // A stride of 73 samples spreads the checks over different positions in each block.
        for (int i = 0; i < 512; i += 73)
        {
            const int source = blockIndex * 512 + i - 4096;
            const float expected = source < 0 ? 0.0f : (float) (source + 1);
            ASSERT_EQ (buffer.getSample (0, i), expected) << blockIndex << " " << i;
            ASSERT_EQ (buffer.getSample (1, i), -expected) << blockIndex << " " << i;
        }
    }
}

TEST_F (BrixelProcessorTest, ARestartPlaysNothingFromBeforeIt)
{
    // By reset() (a host that stops processing), by prepareToPlay alone (a host
    // that prepares again without stopping), and by both (JUCE's VST3 wrapper).
    enum class Restart
    {
        reset,
        prepare,
        both
    };
    for (auto restart : { Restart::reset, Restart::prepare, Restart::both })
    {
        SCOPED_TRACE ((int) restart);
        // Ten blocks (5120 samples) fill the 4096-sample delay, so 0.5 is already coming out
        // before the restart.
        processor->prepareToPlay (48000.0, 512);

        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        for (int blockIndex = 0; blockIndex < 10; ++blockIndex)
        {
            brixel::test::fill (buffer, 0.5f);
            processor->processBlock (buffer, midi);
        }
        ASSERT_EQ (buffer.getSample (0, 0), 0.5f);

        if (restart != Restart::prepare)
            processor->reset();
        if (restart != Restart::reset)
            processor->prepareToPlay (48000.0, 512);

        // After the restart, eight blocks (4096 samples) are silent and the ninth is fully 0.25,
        // so nothing from the 0.5 stream survives.
        for (int blockIndex = 0; blockIndex < 8; ++blockIndex)
        {
            brixel::test::fill (buffer, 0.25f);
            processor->processBlock (buffer, midi);
            ASSERT_EQ (buffer.getMagnitude (0, 0, 512), 0.0f) << blockIndex;
            ASSERT_EQ (buffer.getMagnitude (1, 0, 512), 0.0f) << blockIndex;
        }
        brixel::test::fill (buffer, 0.25f);
        processor->processBlock (buffer, midi);
        EXPECT_EQ (buffer.findMinMax (0, 0, 512), juce::Range<float> (0.25f, 0.25f));
    }
}

TEST_F (BrixelProcessorTest, BlocksAllocateNothingAfterPrepare)
{
    processor->prepareToPlay (44100.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    buffer.clear();
    // One block runs before the counter starts, so work done on the first block after prepare is
    // not counted.
    processor->processBlock (buffer, midi);

    const zu::test::ZuAllocationCounter counter;
    for (int i = 0; i < 50; ++i)
    {
        // The toggle changes at blocks 10 and 20, so switching between A and B happens inside the
        // counted blocks.
        if (i == 10)
            processor->getParameters()[3]->setValue (1.0f); // host automation, on this thread
        if (i == 20)
            processor->getParameters()[3]->setValue (0.0f);
        processor->processBlock (buffer, midi);
    }
    EXPECT_EQ (counter.getAllocations(), 0);
}
