// Pivlo's processor outside the audio road: its parameter table, texts and
// per-id answers, layouts, construction, instance names, the timer's transport
// and gain handling, state marking and latency reporting.

#include "VornTestSupport.h"

#include <ZuLatencyNoticeCounter.h>

#include <core/layouts/ChannelLayout.h>
#include <core/system/ZuRegistry.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using zu::test::VornTestPlayHead;

namespace
{
// Fixture for the member tests: gtest builds a new fixture for each TEST_F, so every test starts
// from a freshly constructed processor and nothing set in one test leaks into the next.
class VornProcessorTest : public ::testing::Test
{
protected:
    std::unique_ptr<VornProcessor> processor = std::make_unique<VornProcessor>();
};
} // namespace

//==============================================================================
TEST_F (VornProcessorTest, ANewProcessorIsAMutedInsertAtHalfGain)
{
    EXPECT_EQ (processor->getName(), "Tovian Pivlo");
    EXPECT_EQ (processor->getParameterRecord (VornProcessor::paramAudioThru).value, 0.0f);
    EXPECT_EQ (processor->getParameterRecord (VornProcessor::paramGain).value, 0.5f);
    EXPECT_EQ (processor->getSharedGain(), 0.5f);
    EXPECT_EQ (processor->getTestState(), 0);
    // The latency is already reported at construction, before any prepareToPlay;
    // TheHostHearsOfTheLatencyOnce relies on this when it expects no notice from preparing.
    EXPECT_EQ (processor->getLatencySamples(), 4096) << "hosts read the latency before they activate";
    EXPECT_EQ (processor->getParameterRecord (9100).value, 0.0f) << "the menu starts closed";
    EXPECT_TRUE (processor->hasEditor()) << "VornEditorTest opens it";
    EXPECT_EQ (processor->getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor->acceptsMidi());
    EXPECT_FALSE (processor->producesMidi());

    // Only ids 0 to 5 are host parameters; ten persistent ids match 9000 to 9009, and eleven
    // transient ids match the span 9100 to 9110, which includes 9107 even though ParameterTable
    // finds no id string for it.
    EXPECT_EQ (processor->getParameters().size(), 6);
    EXPECT_EQ (processor->getNumPersistentParameters(), 10);
    EXPECT_EQ (processor->getNumTransientParameters(), 11);
    EXPECT_FALSE (processor->usesPresetFiles());

    // Every channel below maxChannels must have its own meter, and each meter must know its own
    // index.
    for (int i = 0; i < VornProcessor::maxChannels; ++i)
    {
        SCOPED_TRACE (i);
        ASSERT_NE (processor->getMeter (i), nullptr);
        EXPECT_EQ (processor->getMeter (i)->getChannel(), i);
    }
    // Out-of-range indices on either side give null rather than a meter, so callers must check the
    // pointer.
    EXPECT_EQ (processor->getMeter (12), nullptr);
    EXPECT_EQ (processor->getMeter (-1), nullptr);
}

TEST_F (VornProcessorTest, TheProgramSlotsAreNumberedUserPrograms)
{
    // Every slot starts with the same defaults; only the name differs, built from the 1-based slot
    // number padded to two digits, e.g. slot 0 gives "User01" and slot 45 gives "User46".
    for (int slot = 0; slot < ZuJuceProcessorBase::numProgramSlots; ++slot)
    {
        SCOPED_TRACE (slot);
        auto& program = processor->getProgramSlot (slot);
        EXPECT_EQ (program.name, "User" + juce::String (slot + 1).paddedLeft ('0', 2));
        EXPECT_EQ (program.flags, -1);
        EXPECT_EQ (program[VornProcessor::paramGain].value, 0.5f);
    }
    EXPECT_EQ (processor->getProgramName (0), "User01");
    EXPECT_EQ (processor->getProgramName (45), "User46");
    // Before any program change, the alternate matches slot 0.
    EXPECT_EQ (processor->getAlternateProgram().name, "User01") << "the A/B alternate is a copy of the current slot";
}

//==============================================================================
TEST_F (VornProcessorTest, ParameterTable)
{
    struct Row
    {
        int id;
        const char* idString;
        const char* name;
        float defaultValue;
    };

    // The first six rows must stay in host index order, because the host loop below reads
    // rows[index]; the last four ids have no entry and give empty strings.
    const Row rows[] = {
        { 0, "Routing", "Channel Routing", 0.099f },
        { 1, "TimecodeFramerate", "Timecode Frame Rate", 0.006f },
        { 2, "ParamMapVersion", "Mapped Param Version", 0.001f },
        { 3, "Bypass", "Bypass", 0.0f },
        { 4, "AudioThru", "Audio Thru", 0.0f },
        { 5, "Gain", "Audio Gain", 0.5f },
        { 9000, "RoutingDefault", "Default Channel Routing", 0.1f },
        { 9001, "RoutingDefault_7_1", "Default Channel Routing 7.1", 0.1f },
        { 9002, "RoutingDefault_7_1_2", "Default Channel Routing 7.1.2", 0.1f },
        { 9003, "RoutingDefault_7_1_4", "Default Channel Routing 7.1.4", 0.1f },
        { 9004, "TimecodeFramerateDefault", "Default Timecode Frame Rate", 0.006f },
        { 9005, "PersistentParamMapVersion", "Mapped Persistent Param Version", 0.001f },
        { 9006, "ExportSupport", "Export Support", 0.0f },
        { 9007, "TimecodeSupport", "Timecode Support", 0.0f },
        { 9008, "AutomationOverride", "override automation", 0.0f },
        { 9009, "DummyPersistent", "place-holder dummy param", 0.0f },
        { 9100, "ShowBaseMenu", "Show Menu", 0.0f },
        { 9101, "Undo", "Undo", 0.0f },
        { 9102, "Redo", "Redo", 0.0f },
        { 9103, "AB", "A/B", 0.0f },
        { 9104, "AtoB", "A to B", 0.0f },
        { 9105, "PresetNext", "Next Preset", 0.0f },
        { 9106, "PresetPrev", "Previous Preset", 0.0f },
        { 9108, "ShowProfiling", "Profiling", 0.0f },
        { 9109, "ResetToPreset", "Reset To Preset", 0.0f },
        { 9110, "DummyTransient", "place-holder dummy param", 0.0f },
        { 9107, "", "", 0.0f },
        { 6, "", "", 0.0f },
        { 9010, "", "", 0.0f },
        { -1, "", "", 0.0f },
    };

    for (auto& r : rows)
    {
        SCOPED_TRACE (r.id);
        EXPECT_EQ (processor->getParamIdString (r.id), r.idString);
        EXPECT_EQ (processor->getParameterName (r.id), r.name);
        // The second argument caps the length, e.g. "Channel Routing" with 5 gives "Chann"; a cap
        // longer than the name leaves it whole.
        EXPECT_EQ (processor->getParameterName (r.id, 5), juce::String (r.name).substring (0, 5));
        // Defaults are only checked for ids that have an id string.
        if (*r.idString != 0)
        {
            EXPECT_EQ (processor->getParameterRecord (r.id).defaultValue, r.defaultValue);
        }
    }

    // What a host sees of the six normal parameters.
    auto& hostParameters = processor->getParameters();
    for (int index = 0; index < hostParameters.size(); ++index)
    {
        SCOPED_TRACE (index);
        auto* p = hostParameters[index];
        auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (p);
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->getParameterID(), rows[index].idString);
        EXPECT_EQ (p->getName (100), rows[index].name);
        EXPECT_EQ (p->getDefaultValue(), rows[index].defaultValue);
        // 0x7fffffff steps is the largest int, so the host treats every parameter as continuous.
        EXPECT_EQ (p->getNumSteps(), 0x7fffffff);
        // Indices 0 to 2 (Routing, TimecodeFramerate, ParamMapVersion) are meta and hidden from
        // automation; 3 to 5 are the other way round.
        EXPECT_EQ (p->isAutomatable(), index > 2);
        EXPECT_EQ (p->isMetaParameter(), index <= 2);
    }
}

TEST_F (VornProcessorTest, ValueTexts)
{
    struct Case
    {
        int id;
        float value;
        const char* text;
    };

    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    // Timecode values step by 0.001 per type, e.g. 0.012 is type 12, "60 fps"; 0.5 is past every
    // type and falls back to the same text as the default 0.006. Bypass treats NaN as On, and gain
    // and unknown ids such as 42 print two decimals with rounding, so 0.126 becomes "0.13".
    const Case cases[] = {
        { 0, 0.099f, "Stereo" }, // Auto resolves for two channels
        { 0, 0.1f, "Stereo" }, // Unset: the remembered layout of two channels
        { 0, 0.025f, "Stereo" }, // a 12-channel layout does not fit two channels
        { 1, 0.006f, "30 fps" },
        { 1, 0.0f, "23.976 fps" },
        { 1, 0.003f, "29.97 fps DF" },
        { 1, 0.012f, "60 fps" },
        { 1, 0.013f, "" }, // types 13 to 17 have no name
        { 1, 0.5f, "30 fps" }, // out of range: the default type
        { 2, 0.001f, "1" },
        { 2, 0.7f, "1" },
        { 3, 0.0f, "Off" },
        { 3, 1.0f, "On" },
        { 3, notANumber, "On" },
        { 4, 0.0f, "Off" },
        { 4, 0.3f, "On" },
        { 5, 0.5f, "0.50" },
        { 5, 0.7f, "0.70" },
        { 5, 0.126f, "0.13" },
        { 9000, 0.1f, "Unset" },
        { 9000, 0.052f, "Stereo" },
        { 9001, 0.004f, "DTS2" },
        { 9003, 0.099f, "Auto" },
        { 9002, 0.2f, "<unknown>" },
        { 9005, 0.001f, "1" },
        { 9006, 1.0f, "On" },
        { 9007, 0.0f, "Detect" },
        { 9007, 0.001f, "Off" },
        { 9007, 0.002f, "On" },
        { 9007, 0.003f, "" },
        { 9007, 1.0f, "" },
        { 9008, 0.0f, "Off" },
        { 9009, 0.25f, "0.25" },
        { 9100, 1.0f, "On" },
        { 9105, 1.0f, "1.00" },
        { 9110, 0.5f, "0.50" },
        { 42, 0.5f, "0.50" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " at " + juce::String (c.value));
        EXPECT_EQ (processor->getParameterTextForValue (c.id, c.value), c.text);
        // Storing the value in the record lets getParameterText, which takes no value, be checked
        // against the same expected text; id 42 is stored the same way.
        processor->getParameterRecord (c.id).value = c.value;
        EXPECT_EQ (processor->getParameterText (c.id), c.text);
        EXPECT_EQ (processor->getParameterText (c.id, 2), juce::String (c.text).substring (0, 2));
        // Only ids 0 to 5 double as host indices, so only they are asked through the host's
        // parameter object.
        if (juce::isPositiveAndBelow (c.id, processor->getParameters().size()))
        {
            EXPECT_EQ (processor->getParameters()[c.id]->getText (c.value, 100), c.text) << "the host's text of a value";
        }
    }
}

TEST_F (VornProcessorTest, DefaultTimecodeRateShowsTheRateInUse)
{
    // The rate in use becomes type 3; the default's own stored 0.006 would read "30 fps", yet its
    // text follows parameter 1.
    processor->setParam (1, 0.003f);
    processor->getParameterRecord (9004).value = 0.006f;
    EXPECT_EQ (processor->getParameterText (9004), "29.97 fps DF");
}

TEST_F (VornProcessorTest, RoutingTextFollowsTheChannelCount)
{
    juce::AudioProcessor::BusesLayout layout;
    // Twelve channels on both sides changes which routing layouts fit.
    layout.inputBuses.add (canonicalLayout (12).toAudioChannelSet());
    layout.outputBuses.add (canonicalLayout (12).toAudioChannelSet());
    ASSERT_TRUE (processor->setBusesLayout (layout));

    // At two channels 0.025 read "Stereo" because a 12-channel layout did not fit; now it fits and
    // shows its own name.
    EXPECT_EQ (processor->getParameterTextForValue (0, 0.025f), "LR 7.1.4");
    EXPECT_EQ (processor->getParameterTextForValue (0, 0.052f), "LR 7.1.4") << "Stereo does not fit: the 12-channel default";
}

TEST_F (VornProcessorTest, IdLookups)
{
    struct Case
    {
        const char* text;
        int id;
    };
    // Only the exact, case-sensitive id string of a persistent or normal parameter resolves;
    // transient ids and the empty string give -1.
    const Case cases[] = {
        { "Routing", 0 },
        { "AudioThru", 4 },
        { "Gain", 5 },
        { "RoutingDefault", 9000 },
        { "DummyPersistent", 9009 },
        { "audiothru", -1 }, // case-sensitive
        { "AudioThru ", -1 }, // whole string
        { "ShowBaseMenu", -1 }, // commands are never looked up
        { "DummyTransient", -1 },
        { "", -1 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (processor->getParamIndexFromIdString (c.text), c.id);
    }
}

TEST_F (VornProcessorTest, PerIdAnswers)
{
    struct Case
    {
        int id;
        bool excluded, hinted, undoable, automatable, meta;
    };
    // Ids 0 to 2 are the only meta ids and are kept out of presets, hints, undo and automation.
    // 9000 and 9007 are automatable but neither hinted nor undoable, and 9008, 9100 and 9108 are
    // hinted but not undoable. The unknown id 7777 gets the same answers as gain.
    const Case cases[] = {
        { 0, true, false, false, false, true },
        { 1, true, false, false, false, true },
        { 2, true, false, false, false, true },
        { 3, false, true, true, true, false },
        { 4, false, true, true, true, false },
        { 5, false, true, true, true, false },
        { 9000, false, false, false, true, false },
        { 9007, false, false, false, true, false },
        { 9008, false, true, false, true, false },
        { 9009, false, true, true, true, false },
        { 9100, false, true, false, true, false },
        { 9108, false, true, false, true, false },
        { 9109, false, true, true, true, false },
        { 9110, false, true, true, true, false },
        { 7777, false, true, true, true, false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        EXPECT_EQ (processor->isExcludedFromPresets (c.id), c.excluded);
        EXPECT_EQ (processor->isShownInHints (c.id), c.hinted);
        EXPECT_EQ (processor->isUndoable (c.id), c.undoable);
        EXPECT_EQ (processor->isHostAutomatable (c.id), c.automatable);
        // For every listed id, both automation queries must agree.
        EXPECT_EQ (processor->isParameterAutomatable (c.id), c.automatable);
        EXPECT_EQ (processor->isMetaParameter (c.id), c.meta);
        // Every listed id, including the unknown one, shares the 0 to 1 continuous range and is
        // swapped by A/B.
        EXPECT_TRUE (processor->isSwappedByAB (c.id));
        EXPECT_EQ (processor->getParamRangeStart (c.id), 0.0f);
        EXPECT_EQ (processor->getParamRangeEnd (c.id), 1.0f);
        EXPECT_EQ (processor->getParamRangeInterval (c.id), 0.0f);
        EXPECT_EQ (processor->getParameterNumSteps (c.id), 0x7fffffff);
    }

    // The reserved id of unbound controls is automatable only inside Pro Tools.
    EXPECT_FALSE (processor->isParameterAutomatable (ZJ_NO_PARAM_ID));
    EXPECT_EQ (processor->getParamMapVersion(), 1);
    EXPECT_EQ (processor->getPersistentParamMapVersion(), 1);
}

TEST_F (VornProcessorTest, CommandIds)
{
    auto& p = *processor;
    // Each getter must name the id that the table in ParameterTable gives for that feature.
    const std::pair<int, int> cases[] = {
        { p.getShowBaseMenuId(), 9100 },
        { p.getUndoId(), 9101 },
        { p.getRedoId(), 9102 },
        { p.getABId(), 9103 },
        { p.getAtoBId(), 9104 },
        { p.getPresetNextId(), 9105 },
        { p.getPresetPrevId(), 9106 },
        { p.getShowProfilingId(), 9108 },
        { p.getExportSupportId(), 9006 },
        { p.getRoutingId(), 0 },
        { p.getRoutingDefaultId(), 9000 },
        { p.getRoutingDefault71Id(), 9001 },
        { p.getRoutingDefault712Id(), 9002 },
        { p.getRoutingDefault714Id(), 9003 },
        { p.getTimecodeFramerateId(), 1 },
        { p.getTimecodeFramerateDefaultId(), 9004 },
        { p.getParamMapVersionId(), 2 },
        { p.getPersistentParamMapVersionId(), 9005 },
        { p.getResetToPresetId(), 9109 },
        { p.getTimecodeSupportId(), 9007 },
    };
    for (auto& [answer, expected] : cases)
        EXPECT_EQ (answer, expected);
}

//==============================================================================
TEST_F (VornProcessorTest, BusLayouts)
{
    struct Case
    {
        int ins, outs;
        bool accepted;
    };
    // Equal input and output counts from 0 to 12 are accepted; more than 12 channels, or any
    // mismatch between the two sides, is refused.
    const Case cases[] = {
        { 1, 1, true },
        { 2, 2, true },
        { 6, 6, true },
        { 8, 8, true },
        { 12, 12, true },
        { 0, 0, true },
        { 13, 13, false },
        { 16, 16, false },
        { 2, 6, false },
        { 1, 2, false },
        { 2, 0, false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.ins) + "/" + juce::String (c.outs));
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (canonicalLayout (c.ins).toAudioChannelSet());
        layout.outputBuses.add (canonicalLayout (c.outs).toAudioChannelSet());
        EXPECT_EQ (processor->checkBusesLayoutSupported (layout), c.accepted);
    }

    // Without any bus at all: 0/0.
    EXPECT_TRUE (processor->isBusesLayoutSupported (juce::AudioProcessor::BusesLayout()));
}

//==============================================================================
TEST (VornProcessorNamingTest, EachInstanceKeepsItsOwnNumberedName)
{
    // Plain TEST rather than the fixture, so the instance numbers it compares come only from the
    // processors it builds itself.
    auto first = std::make_unique<VornProcessor>();
    const char* firstName = first->getVornName();
    const std::string firstText = firstName;

    auto second = std::make_unique<VornProcessor>();
    // Instance numbers rise by one with each construction.
    EXPECT_EQ (second->getInstanceNumber(), first->getInstanceNumber() + 1);
    EXPECT_EQ (juce::String (second->getVornName()), "PIVLO " + juce::String (second->getInstanceNumber()));
    EXPECT_EQ (juce::String (firstName), "PIVLO " + juce::String (first->getInstanceNumber()));

    // Another instance asking for its name changes nothing of the first's:
    // the hub may read the first name from its own thread at any time.
    for (int i = 0; i < 3; ++i)
        juce::ignoreUnused (second->getVornName());
    // Each instance has its own name buffer, so asking one instance for its name cannot overwrite
    // another's.
    EXPECT_NE (static_cast<const void*> (first->getVornName()), static_cast<const void*> (second->getVornName()));
    // The pointer stays the same across calls, so a copy taken earlier keeps pointing at the live
    // name.
    EXPECT_EQ (first->getVornName(), firstName);
    EXPECT_EQ (std::string (firstName), firstText);

    // The name outlives the construction of later instances, too.
    second.reset();
    auto third = std::make_unique<VornProcessor>();
    EXPECT_EQ (std::string (first->getVornName()), firstText);
    // Destroying the second instance frees no number: the third still gets first plus two.
    EXPECT_EQ (third->getInstanceNumber(), first->getInstanceNumber() + 2) << "numbers are never reused";
}

TEST (VornProcessorVenueTest, TheVenueFlagIsTheMakersSettingOne)
{
    // Only the exact text "1" turns the flag on; a trailing space, "yes", "0" and the empty string
    // all read as false.
    const std::pair<const char*, bool> cases[] = { { "1", true }, { "0", false }, { "1 ", false }, { "yes", false }, { "", false } };

    for (auto& [text, expected] : cases)
    {
        SCOPED_TRACE (text);
        ASSERT_TRUE (writeRegistryString (getCompanyRegistryKey(), "ISVENUEVERSION", text));
        // A new processor is built after each write, so each case sees the value just written.
        EXPECT_EQ (std::make_unique<VornProcessor>()->isVenueVersion(), expected);
    }

    // With the value removed the flag is off as well, and later tests find no leftover value.
    deleteRegistryValue (getCompanyRegistryKey(), "ISVENUEVERSION");
    EXPECT_FALSE (std::make_unique<VornProcessor>()->isVenueVersion());
}

//==============================================================================
TEST_F (VornProcessorTest, ChangesOtherThanGainAndMenuMarkTheStatePending)
{
    // Let the changes of the construction settle.
    processor->timerCallback();
    processor->timerCallback();
    ASSERT_EQ (processor->getTimerPreHookRequests(), 0);

    processor->setParam (VornProcessor::paramGain, 0.8f);
    EXPECT_EQ (processor->getTimerPreHookRequests(), 0) << "gain";
    processor->setParam (9100, 1.0f);
    EXPECT_EQ (processor->getTimerPreHookRequests(), 0) << "menu";
    // The third argument forces the set, but an unchanged value still requests nothing.
    processor->setParam (VornProcessor::paramAudioThru, 0.0f, true);
    EXPECT_EQ (processor->getTimerPreHookRequests(), 0) << "a forced set to the same value";

    // Each real change of any other parameter adds one request: AudioThru brings it to 1, and the
    // persistent dummy 9009 to 2.
    processor->setParam (VornProcessor::paramAudioThru, 1.0f);
    EXPECT_EQ (processor->getTimerPreHookRequests(), 1);
    processor->setParam (9009, 0.3f);
    EXPECT_EQ (processor->getTimerPreHookRequests(), 2);
}

TEST_F (VornProcessorTest, GainChangesReachTheSharedGain)
{
    processor->setParam (VornProcessor::paramGain, 0.3f);
    EXPECT_FLOAT_EQ (processor->getSharedGain(), 0.3f);

    // Undo goes through the same path as setParam, so the hub's copy returns to 0.5 as well.
    processor->undo();
    EXPECT_FLOAT_EQ (processor->getSharedGain(), 0.5f);
}

TEST_F (VornProcessorTest, TheHubsGainBecomesOneUndoableChangeOfTheGainParameter)
{
    // One tick first, so that canUndo starts false and any later undo step comes from the hub's
    // change.
    processor->timerCallback();
    ASSERT_FALSE (processor->canUndo());

    // The hub's value is taken only on the next timer tick, which turns it into a single action in
    // the current transaction.
    processor->setSharedGain (0.7f);
    processor->timerCallback();

    EXPECT_FLOAT_EQ (processor->getParameterRecord (VornProcessor::paramGain).value, 0.7f);
    EXPECT_FLOAT_EQ (processor->getSharedGain(), 0.7f);
    EXPECT_EQ (processor->getNumActionsInCurrentTransaction(), 1);

    // Nothing further at the next ticks.
    processor->timerCallback();
    processor->timerCallback();
    EXPECT_EQ (processor->getNumActionsInCurrentTransaction(), 1);

    ASSERT_TRUE (processor->undo());
    EXPECT_FLOAT_EQ (processor->getParameterRecord (VornProcessor::paramGain).value, 0.5f);
    EXPECT_FLOAT_EQ (processor->getSharedGain(), 0.5f);
    EXPECT_FALSE (processor->canUndo());

    // A non-number from outside changes nothing.
    processor->setSharedGain (std::numeric_limits<float>::quiet_NaN());
    processor->timerCallback();
    EXPECT_FLOAT_EQ (processor->getParameterRecord (VornProcessor::paramGain).value, 0.5f);
    EXPECT_FALSE (processor->canUndo());
}

// The host's change of the gain arrives on a thread of its own: the record
// first, the hub's copy a moment later. A timer tick in between must not take
// the hub's old copy for a change of the hub's own.
TEST_F (VornProcessorTest, AHostGainOnItsWayToTheHubIsNotTakenBack)
{
    processor->timerCallback();
    auto& gain = processor->getParameterRecord (VornProcessor::paramGain);

    // This copies the order setParameter uses: previous first, then the new value, with the hub
    // not yet told.
    gain.previous = gain.value; // what setParameter stores first
    gain.value = 0.8f;
    // At this tick the hub still holds 0.5; the processor must not read that as the hub's change
    // and put 0.5 back into the record.
    processor->timerCallback();
    EXPECT_EQ (gain.value, 0.8f);
    EXPECT_FALSE (processor->canUndo()) << "no change of the processor's own";

    // Only after this does the hub get 0.8, and no undo step is made because the change came from
    // the host.
    processor->handleParameterChange (VornProcessor::paramGain); // and then tells the product
    processor->timerCallback();
    EXPECT_EQ (gain.value, 0.8f);
    EXPECT_EQ (processor->getSharedGain(), 0.8f);
    EXPECT_FALSE (processor->canUndo());
}

// A program brings its own gain: the hub gets it, and the timer does not
// bring back the gain of the program before.
TEST_F (VornProcessorTest, AProgramsGainReachesTheHubAndStays)
{
    processor->setParam (VornProcessor::paramGain, 0.8f);
    ASSERT_EQ (processor->getSharedGain(), 0.8f);

    // The program change pushes its gain to the hub at once, so the ticks that follow find no
    // difference to copy back.
    processor->setCurrentProgram (1); // still the start values: gain 0.5
    EXPECT_EQ (processor->getSharedGain(), 0.5f);
    processor->timerCallback();
    processor->timerCallback();
    EXPECT_EQ (processor->getParameterRecord (VornProcessor::paramGain).value, 0.5f);

    // Slot 0 kept the 0.8 set before the switch, and returning to it sends 0.8 to the hub.
    processor->setCurrentProgram (0);
    processor->timerCallback();
    EXPECT_EQ (processor->getParameterRecord (VornProcessor::paramGain).value, 0.8f);
    EXPECT_EQ (processor->getSharedGain(), 0.8f);
}

TEST_F (VornProcessorTest, TheHostHearsOfTheLatencyOnce)
{
    // The counter listener tallies the latency-change notices sent to listeners.
    zu::test::LatencyNoticeCounter listener;
    processor->addListener (&listener);

    // Reported since construction: preparing tells the host nothing new.
    processor->prepareToPlay (48000.0, 512);
    EXPECT_EQ (processor->getLatencySamples(), 4096);
    EXPECT_EQ (listener.latencyChanges, 0);
    // Preparing must still ask for a GUI refresh, even though no latency notice goes out.
    EXPECT_TRUE (processor->isGuiRefreshNeeded());

    processor->setLatency (2048);
    // Setting the same value twice gives one notice, not two.
    processor->setLatency (2048);
    EXPECT_EQ (processor->getLatencySamples(), 2048);
    EXPECT_EQ (listener.latencyChanges, 1);

    // Longer than a line holds: the lines stop at their capacity, the host hears the whole.
    processor->setLatency (100000);
    EXPECT_EQ (processor->getLatencySamples(), 100000);
    EXPECT_EQ (listener.latencyChanges, 2);
    processor->setLatency (100000);
    EXPECT_EQ (listener.latencyChanges, 2);

    processor->removeListener (&listener);
}

TEST_F (VornProcessorTest, StopIsNotedOncePerStopFromWhatTheAudioThreadSaw)
{
    // The fake play head counts how often it is asked, which lets the lambda below catch any read
    // made from the timer.
    VornTestPlayHead playHead;
    processor->setPlayHead (&playHead);
    processor->prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> block (2, 64);

    // Each round runs one block, so the audio thread records the transport, and then one tick that
    // must act only on that record.
    auto runBlockAndTick = [&] {
        block.clear();
        processor->processBlock (block, zu::test::noMidi());

        // The play head belongs to the audio thread: the timer only reads what it recorded.
        const int asked = playHead.calls;
        processor->timerCallback();
        EXPECT_EQ (playHead.calls, asked) << "the timer asked the play head";
    };

    // Staying stopped over two rounds keeps the stop noted without clearing it; playing clears it,
    // and a new stop notes it again.
    playHead.playing = false;
    runBlockAndTick();
    EXPECT_TRUE (processor->isStopNotified());
    runBlockAndTick();
    EXPECT_TRUE (processor->isStopNotified());

    playHead.playing = true;
    runBlockAndTick();
    EXPECT_FALSE (processor->isStopNotified());

    playHead.playing = false;
    runBlockAndTick();
    EXPECT_TRUE (processor->isStopNotified());

    // Without a position there is no stop to report.
    playHead.hasPosition = false;
    runBlockAndTick();
    EXPECT_FALSE (processor->isStopNotified());

    // The play head is a local, so it is unhooked before it goes out of scope.
    processor->setPlayHead (nullptr);
}
