#include "ZuTestProcessor.h"

#include <core/processor/ZuJuceHostParameter.h>
#include <core/system/ZuRegistry.h>
#include <zu_platform/ZuSystem.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace
{
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();
const float nonFiniteValues[] = { notANumber, infinity, -infinity };

/** Collects what the processor writes to the debug output. */
struct DebugCapture
{
    DebugCapture()
    {
        previous = zu::platform::setDebugOutputCapture ([this] (const std::string& m) { lines.add (m); });
    }
    ~DebugCapture() { zu::platform::setDebugOutputCapture (std::move (previous)); }

    juce::StringArray lines;
    std::function<void (const std::string&)> previous;
};

/** What a host sees of its parameters: values and gestures. */
struct HostListener : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int index, float value) override { values.add ({ index, value }); }
    void parameterGestureChanged (int index, bool starting) override { gestures.add ((starting ? "+" : "-") + juce::String (index)); }

    juce::Array<std::pair<int, float>> values;
    juce::StringArray gestures;
};

class ZuJuceProcessorBaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (auto* p : processor.getParameters())
            p->addListener (&host);
    }

    void TearDown() override
    {
        for (auto* p : processor.getParameters())
            p->removeListener (&host);
    }

    ZuTestProcessor processor;
    HostListener host;
};
} // namespace

TEST_F (ZuJuceProcessorBaseTest, IdsOutsideEveryGroupShareTheDummyRecord)
{
    auto* dummy = &processor.getParameterRecord (9999);
    for (int id : { 10000, -5, 9000 + 10, 9100 + 11, 6, 3000 })
    {
        SCOPED_TRACE (id);
        EXPECT_EQ (&processor.getParameterRecord (id), dummy);
    }

    EXPECT_EQ (dummy->previous, -1.0f);
    EXPECT_EQ (dummy->changed, 1);
    EXPECT_NE (&processor.getParameterRecord (5), dummy);
    EXPECT_NE (&processor.getParameterRecord (9009), dummy);
    EXPECT_NE (&processor.getParameterRecord (9110), dummy);
}

TEST_F (ZuJuceProcessorBaseTest, DeclarationsSetDefaultsAndHostParameters)
{
    ASSERT_EQ (processor.getParameters().size(), 6);
    EXPECT_EQ (processor.getParameterRecord (5).value, 0.5f);
    EXPECT_EQ (processor.getParameterRecord (0).defaultValue, 0.099f);

    auto* gain = dynamic_cast<ZuJuceHostParameter*> (processor.getParameters()[5]);
    ASSERT_NE (gain, nullptr);
    EXPECT_EQ (gain->getParameterID(), "Gain");
    EXPECT_EQ (gain->getName (100), "Audio Gain");
    EXPECT_EQ (gain->getDefaultValue(), 0.5f);
    EXPECT_EQ (gain->getCurrentValueAsText(), "0.50");
    EXPECT_FALSE (processor.getParameters()[0]->isAutomatable());
    EXPECT_TRUE (processor.getParameters()[0]->isMetaParameter());

    // The default can move after construction (the start-up preset becomes it).
    processor.setParameterDefaultValue (5, 0.25f);
    EXPECT_EQ (gain->getDefaultValue(), 0.25f);
}

TEST_F (ZuJuceProcessorBaseTest, ChangesWithinEpsilonAreDroppedUnlessForced)
{
    const float start = processor.getParameterRecord (5).value;
    processor.changedIds.clear();

    processor.setParam (5, start + 0.000005f);
    EXPECT_EQ (processor.getParameterRecord (5).value, start);
    EXPECT_TRUE (processor.changedIds.isEmpty());
    EXPECT_FALSE (processor.canUndo());

    processor.setParam (5, start + 0.000005f, true);
    EXPECT_EQ (processor.getParameterRecord (5).value, start + 0.000005f);
    EXPECT_EQ (processor.changedIds, juce::Array<int> ({ 5 }));
    EXPECT_TRUE (processor.canUndo());
}

TEST_F (ZuJuceProcessorBaseTest, OutOfRangeValuesClampAndRecordNoEmptyUndoStep)
{
    processor.setParam (4, 1.0f);
    processor.beginNewTransaction();
    const int stepsBefore = processor.getNumActionsInCurrentTransaction();

    // 1.7 clamps to 1.0, the value it already has: no change, no undo step.
    processor.setParam (4, 1.7f);
    EXPECT_EQ (processor.getParameterRecord (4).value, 1.0f);
    EXPECT_EQ (processor.getNumActionsInCurrentTransaction(), stepsBefore);

    processor.setParam (4, -3.0f);
    EXPECT_EQ (processor.getParameterRecord (4).value, 0.0f);
}

TEST_F (ZuJuceProcessorBaseTest, PersistentValuesAreClampedAndWrittenOnceToTheSettingsStore)
{
    deleteProductValue (zu::test::testProduct(), "DummyPersistent");

    processor.applyParameterValue (9009, 1.7f, false);
    EXPECT_EQ (processor.getParameterRecord (9009).value, 1.0f);

    juce::MemoryBlock stored;
    ASSERT_TRUE (readProductValueRaw (zu::test::testProduct(), "DummyPersistent", stored));
    ASSERT_EQ (stored.getSize(), 4u);
    float value = 0.0f;
    std::memcpy (&value, stored.getData(), 4);
    EXPECT_EQ (value, 1.0f);

    // The same value again writes nothing: a value removed behind its back stays removed.
    deleteProductValue (zu::test::testProduct(), "DummyPersistent");
    processor.applyParameterValue (9009, 1.0f, false);
    EXPECT_FALSE (readProductValueRaw (zu::test::testProduct(), "DummyPersistent", stored));

    // A new instance starts from the stored value.
    processor.applyParameterValue (9009, 0.25f, false);
    auto second = std::make_unique<ZuTestProcessor>();
    EXPECT_EQ (second->getParameterRecord (9009).value, 0.25f);
    deleteProductValue (zu::test::testProduct(), "DummyPersistent");
}

// A record may hold a value that is no number, or infinite, by a road of its
// own (a program slot, a damaged settings store): the guarded set takes every
// request onto it, as the editor's click on A (0) onto a Toggle A and B that
// holds NaN. Earlier, NaN compared as "no change" and blocked every set.
TEST_F (ZuJuceProcessorBaseTest, TheGuardedSetTakesEveryRequestOntoANonFiniteRecord)
{
    for (const float bad : nonFiniteValues)
    {
        SCOPED_TRACE (bad);

        // A normal, undoable parameter in the current program.
        processor.getProgramSlot (processor.getCurrentProgram()).records[4].value = bad;
        processor.changedIds.clear();
        processor.beginNewTransaction();
        processor.setParam (4, 0.0f);
        EXPECT_EQ (processor.getParameterRecord (4).value, 0.0f);
        EXPECT_EQ (processor.changedIds, juce::Array<int> ({ 4 }));
        EXPECT_TRUE (processor.canUndo()) << "an undo step, as for any change";

        // A command of the product's own (transient) record.
        processor.getParameterRecord (9110).value = bad;
        processor.setParam (9110, 1.0f);
        EXPECT_EQ (processor.getParameterRecord (9110).value, 1.0f);

        // A persistent value a new instance read from the settings store.
        ASSERT_TRUE (writeProductFloat (zu::test::testProduct(), "DummyPersistent", bad));
        auto fromSettings = std::make_unique<ZuTestProcessor>();
        ASSERT_FALSE (std::isfinite (fromSettings->getParameterRecord (9009).value));
        fromSettings->setParam (9009, 0.25f);
        EXPECT_EQ (fromSettings->getParameterRecord (9009).value, 0.25f);
        EXPECT_EQ (readProductFloat (zu::test::testProduct(), "DummyPersistent"), std::optional<float> (0.25f)) << "written back";
    }
    deleteProductValue (zu::test::testProduct(), "DummyPersistent");
}

// A request that is no number has nothing to clamp to: nothing changes, even forced.
TEST_F (ZuJuceProcessorBaseTest, AGuardedSetToNotANumberChangesNothing)
{
    processor.setParam (5, 0.3f);
    processor.changedIds.clear();
    host.values.clear();
    processor.beginNewTransaction();

    processor.setParam (5, notANumber);
    processor.setParam (5, notANumber, true);
    EXPECT_EQ (processor.getParameterRecord (5).value, 0.3f);
    EXPECT_TRUE (processor.changedIds.isEmpty());
    EXPECT_TRUE (host.values.isEmpty());
    EXPECT_EQ (processor.getNumActionsInCurrentTransaction(), 0);
}

TEST (ZuChoiceIndexTest, DecodesTheStoredIndex)
{
    const std::pair<float, int> cases[] = { { 0.0f, 0 }, { 0.099f, 99 }, { 0.0994f, 99 }, { 0.0996f, 100 }, { 0.006f, 6 }, { 1.0f, 1000 }, { 2.0f, 1000 } };
    for (auto [value, index] : cases)
    {
        SCOPED_TRACE (value);
        EXPECT_EQ (zuChoiceIndex (value), index);
    }
}

TEST_F (ZuJuceProcessorBaseTest, MovingRoutingRemembersItPerChannelCount)
{
    struct Case
    {
        int channels;
        int rememberedId; // -1: none
    };
    const Case cases[] = { { 2, 9000 }, { 6, 9000 }, { 7, -1 }, { 8, 9001 }, { 10, 9002 }, { 12, 9003 } };

    const char* remembered[] = { "RoutingDefault", "RoutingDefault_7_1", "RoutingDefault_7_1_2", "RoutingDefault_7_1_4" };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.channels);
        // The choices persist: each case starts from an empty store.
        for (auto name : remembered)
            deleteProductValue (zu::test::testProduct(), name);

        // Processors are big (96 program snapshots): hosts and tests keep them on the heap.
        auto p = std::make_unique<ZuTestProcessor>();
        const auto set = juce::AudioChannelSet::discreteChannels (c.channels);
        ASSERT_TRUE (p->setBusesLayout ({ { set }, { set } }));

        auto& routing = p->getParameterRecord (0);
        routing.gesture = 1;
        p->setParam (0, 0.016f);
        routing.gesture = 0;

        for (int id : { 9000, 9001, 9002, 9003 })
            EXPECT_EQ (p->getParameterRecord (id).value, id == c.rememberedId ? 0.016f : 0.1f) << id;
    }

    // Without the user's hand on the control nothing is remembered.
    for (auto name : remembered)
        deleteProductValue (zu::test::testProduct(), name);
    auto untouched = std::make_unique<ZuTestProcessor>();
    untouched->setParam (0, 0.052f);
    EXPECT_EQ (untouched->getParameterRecord (9000).value, 0.1f);

    for (auto name : remembered)
        deleteProductValue (zu::test::testProduct(), name);
}

TEST_F (ZuJuceProcessorBaseTest, UndoAndRedoCommandsActOnlyAtOne)
{
    processor.setParam (5, 0.8f);
    processor.beginNewTransaction();

    processor.setParam (9101, 0.5f);
    EXPECT_EQ (processor.getParameterRecord (5).value, 0.8f);

    processor.setParam (9101, 1.0f);
    EXPECT_EQ (processor.getParameterRecord (5).value, 0.5f);
    EXPECT_EQ (processor.getParameterRecord (9101).value, 0.0f) << "the command's own record is not written";

    processor.setParam (9102, 1.0f);
    EXPECT_EQ (processor.getParameterRecord (5).value, 0.8f);
}

TEST_F (ZuJuceProcessorBaseTest, HostAutomationIsStoredWithoutUndoOrEcho)
{
    processor.changedIds.clear();
    processor.getParameters()[5]->setValue (0.3f);

    EXPECT_EQ (processor.getParameterRecord (5).value, 0.3f);
    EXPECT_EQ (processor.getParameterRecord (5).hostSet, 0) << "raised only while the value is applied";
    EXPECT_EQ (processor.changedIds, juce::Array<int> ({ 5 }));
    EXPECT_FALSE (processor.canUndo());
    EXPECT_TRUE (host.values.isEmpty()) << "nothing is announced back to the host";

    // A change of our own is announced.
    processor.setParam (5, 0.6f);
    ASSERT_EQ (host.values.size(), 1);
    EXPECT_EQ (host.values[0].first, 5);
    EXPECT_EQ (host.values[0].second, 0.6f);

    // Not for parameters the host does not automate.
    processor.setParam (0, 0.052f);
    EXPECT_EQ (host.values.size(), 1);
}

// A host value that is no number, or infinite, changes nothing, whether it
// comes through the parameter object (JUCE 7's road) or the per-index
// setParameter: the host reads the kept value back, and hears it again at the
// next timer tick (JUCE's VST3 wrapper drops what is told inside its own set).
TEST_F (ZuJuceProcessorBaseTest, NonFiniteHostValuesAreRefusedAndTheKeptValueAnnouncedAgain)
{
    auto& parameters = processor.getParameters();
    parameters[5]->setValue (0.3f);
    parameters[4]->setValue (1.0f);
    processor.timerCallback(); // the start-up tick
    processor.changedIds.clear();
    host.values.clear();

    std::vector<float> kept;
    for (int index = 0; index < parameters.size(); ++index)
        kept.push_back (processor.getParameterRecord (index).value);

    for (const float bad : nonFiniteValues)
        for (int index = 0; index < parameters.size(); ++index)
        {
            SCOPED_TRACE (juce::String (bad) + " to " + parameters[index]->getName (100));
            parameters[index]->setValue (bad);
            processor.setParameter (index, bad);
            EXPECT_EQ (processor.getParameterRecord (index).value, kept[(size_t) index]);
            EXPECT_EQ (parameters[index]->getValue(), kept[(size_t) index]) << "what the host reads back";
        }

    EXPECT_TRUE (processor.changedIds.isEmpty()) << "nothing reaches the product";
    EXPECT_FALSE (processor.canUndo());
    EXPECT_TRUE (host.values.isEmpty()) << "nothing told inside the host's set";

    // Each parameter's kept value once, every parameter the host moved
    // (automatable or not), then nothing more.
    processor.timerCallback();
    ASSERT_EQ (host.values.size(), parameters.size());
    for (int index = 0; index < parameters.size(); ++index)
        EXPECT_EQ (host.values[index], std::make_pair (index, kept[(size_t) index]));
    processor.timerCallback();
    EXPECT_EQ (host.values.size(), parameters.size());

    // A finite value after a refused one: taken, and nothing to tell.
    host.values.clear();
    parameters[5]->setValue (notANumber);
    parameters[5]->setValue (0.7f);
    processor.timerCallback();
    EXPECT_EQ (processor.getParameterRecord (5).value, 0.7f);
    EXPECT_EQ (processor.changedIds, juce::Array<int> ({ 5 }));
    EXPECT_TRUE (host.values.isEmpty());
}

// JUCE's VST3 wrapper hands on a program value that is no number, or
// infinite, as a negative index (INT_MIN on x86): it selects nothing and
// changes no value, and the next timer tick has the host told the current
// program (the wrapper compares it with the value the host sent).
TEST_F (ZuJuceProcessorBaseTest, ANegativeProgramIndexChangesNothing)
{
    struct ProgramListener : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override { programChanges += details.programChanged ? 1 : 0; }
        int programChanges = 0;
    } listener;

    processor.getProgramSlot (3)[5].value = 0.3f;
    processor.setCurrentProgram (3);
    processor.timerCallback(); // the start-up tick
    processor.addListener (&listener);
    processor.changedIds.clear();

    for (const int index : { -1, std::numeric_limits<int>::min() })
    {
        SCOPED_TRACE (index);
        processor.setCurrentProgram (index);
        EXPECT_EQ (processor.getCurrentProgram(), 3);
        EXPECT_EQ (processor.getParameterRecord (5).value, 0.3f) << "slot 0's values stay out of the current program";
    }
    EXPECT_TRUE (processor.changedIds.isEmpty());
    EXPECT_EQ (listener.programChanges, 0);

    processor.timerCallback();
    EXPECT_EQ (listener.programChanges, 1);
    processor.timerCallback();
    EXPECT_EQ (listener.programChanges, 1) << "once per refusal";
    processor.removeListener (&listener);
}

TEST_F (ZuJuceProcessorBaseTest, ChangesDuringAUserGestureGetTheirOwnHostGestures)
{
    auto& held = processor.getParameterRecord (4);
    held.gesture = 1;
    processor.setParam (4, 1.0f);
    processor.setParam (5, 0.7f);
    processor.setParam (5, 0.8f);
    processor.setParam (0, 0.052f); // not automatable: no gesture
    EXPECT_EQ (host.gestures, juce::StringArray ({ "+4", "+5" }));

    held.gesture = 0;
    processor.endParameterGesture (4);
    EXPECT_EQ (host.gestures, juce::StringArray ({ "+4", "+5", "-4", "-5" }));

    // Without a user gesture, plain changes open none.
    host.gestures.clear();
    processor.setParam (5, 0.1f);
    EXPECT_TRUE (host.gestures.isEmpty());
}

TEST_F (ZuJuceProcessorBaseTest, RunawayRecursionAndNonMetaChainsAreReported)
{
    DebugCapture debug;
    int depth = 0;
    processor.onChanged = [&] (int id) {
        if (id == 5 && ++depth < 300)
            processor.setParam (5, processor.getParameterRecord (5).value > 0.5f ? 0.0f : 1.0f);
    };

    processor.setParam (5, 1.0f);
    processor.onChanged = nullptr;

    EXPECT_TRUE (debug.lines.contains ("ERROR: check for recursion. Your callstack is likely going infinitely recur through setParam. "
                                       "Check that you have proper recursion checks or change your code to avoid this!"));
    EXPECT_TRUE (debug.lines.contains ("ERROR: A parameter was changed by another parameter without the META flag set"));
    EXPECT_TRUE (debug.lines.contains ("0: Audio Gain"));
    EXPECT_GE (depth, 256) << "the sets go ahead all the same";

    // A meta parameter may change others silently.
    debug.lines.clear();
    processor.onChanged = [&] (int id) {
        if (id == 0)
            processor.setParam (4, 1.0f);
    };
    processor.setParam (0, 0.052f);
    processor.onChanged = nullptr;
    EXPECT_TRUE (debug.lines.isEmpty()) << debug.lines.joinIntoString ("\n");
}

// Hosts change programs and states on threads of their own while the
// plug-in's timer sets parameters on the message thread (run under the tsan
// preset too): neither is taken for a set nested in the other.
TEST_F (ZuJuceProcessorBaseTest, GuardedSetsOnTwoThreadsAreNotTakenForNestedOnes)
{
    DebugCapture debug;
    processor.getProgramSlot (1).records[5].value = 0.25f;

    // The host goes on until the timer's sets have run beside its own: a host
    // thread that finishes before the other one starts proves nothing.
    std::atomic<int> sets { 0 };
    std::atomic<bool> hostDone { false };
    std::thread host ([&] {
        for (int i = 0; i < 2000 || sets.load() < 2000; ++i)
            processor.setCurrentProgram (i % 2);
        processor.setCurrentProgram (1);
        hostDone = true;
    });

    while (! hostDone)
        processor.setParam (3, (float) (sets.fetch_add (1) % 2));
    host.join();

    EXPECT_FALSE (debug.lines.contains ("ERROR: A parameter was changed by another parameter without the META flag set"))
        << debug.lines.size() << " lines, the first: " << debug.lines[0];
    EXPECT_EQ (processor.getCurrentProgram(), 1);
    EXPECT_EQ (processor.getParameterRecord (5).value, 0.25f);
}

// A program, a state or an undo step tells the host of the values that
// differ from what it has, not of every value it touches.
TEST_F (ZuJuceProcessorBaseTest, TheHostHearsOnlyOfValuesItDoesNotHave)
{
    processor.copyProgramSlot (processor.getProgramSlot (1), processor.getProgramSlot (0));
    processor.getProgramSlot (1).records[4].value = 1.0f;

    processor.setCurrentProgram (1);
    ASSERT_EQ (host.values.size(), 1) << "program 1 differs in Audio Thru alone";
    EXPECT_EQ (host.values[0], std::make_pair (4, 1.0f));

    // The host's own value is not announced back when a change lands on it.
    host.values.clear();
    processor.getParameters()[5]->setValue (0.3f);
    processor.getProgramSlot (0).records[5].value = 0.3f;
    processor.setCurrentProgram (0);
    ASSERT_EQ (host.values.size(), 1);
    EXPECT_EQ (host.values[0], std::make_pair (4, 0.0f));

    // Every change of its own, including a forced one that differs.
    host.values.clear();
    processor.setParam (5, 0.6f);
    processor.setParam (5, 0.6f, true);
    processor.undo();
    ASSERT_EQ (host.values.size(), 2);
    EXPECT_EQ (host.values[0], std::make_pair (5, 0.6f));
    EXPECT_EQ (host.values[1], std::make_pair (5, 0.3f));
}

TEST_F (ZuJuceProcessorBaseTest, NumberedRequests)
{
    using ZuJuceDispatchHandler::requestMagic;

    juce::String text;
    EXPECT_EQ (processor.handleRequest (requestMagic, 105, &text, 0.0f), 0);
    EXPECT_EQ (text, "False");

    EXPECT_EQ (processor.handleRequest (requestMagic, 215, nullptr, 0.0f), 0);
    EXPECT_EQ (processor.handleRequest (requestMagic, 214, nullptr, 0.5f), 1);
    EXPECT_EQ (processor.handleRequest (requestMagic, 214, nullptr, 0.0f), 0);

    EXPECT_EQ (processor.handleRequest (requestMagic, 202, nullptr, 0.0f), 0);
    EXPECT_EQ (processor.handleRequest (requestMagic, 203, nullptr, 0.0f), 0);
    EXPECT_EQ (processor.getParameterRecord (9100).value, 1.0f);
    EXPECT_EQ (processor.handleRequest (requestMagic, 202, nullptr, 0.0f), 1);

    EXPECT_EQ (processor.handleRequest (requestMagic, 217, nullptr, 0.0f), 0);
    EXPECT_TRUE (processor.isPluginDisabled());
    processor.handleRequest (requestMagic, 218, nullptr, 0.0f);
    EXPECT_FALSE (processor.isPluginDisabled());

    // No editor: no size, and no crash.
    EXPECT_EQ (processor.handleRequest (requestMagic, 212, nullptr, 0.0f), 0);
    EXPECT_EQ (processor.handleRequest (requestMagic, 213, nullptr, 0.0f), 0);
    const int size[] = { 300, 200 };
    EXPECT_EQ (processor.handleRequest (requestMagic, 211, (void*) size, 2.0f), 0);

    juce::XmlElement details ("filedetails");
    details.setAttribute ("FULLPATHNAME", "/projects/song.proj");
    processor.handleRequest (requestMagic, 204, &details, 0.0f);
    EXPECT_EQ (processor.getHostFilePath(), "/projects/song.proj");
    juce::XmlElement other ("OTHER");
    other.setAttribute ("FULLPATHNAME", "/elsewhere");
    processor.handleRequest (requestMagic, 204, &other, 0.0f);
    EXPECT_EQ (processor.getHostFilePath(), "/projects/song.proj");

    juce::String tokens ("a,\"b,c\",d");
    EXPECT_EQ (processor.handleRequest (requestMagic, 219, &tokens, 0.0f), 1);
    EXPECT_EQ (processor.handleRequest (requestMagic, 999, nullptr, 0.0f), 0);

    processor.handleRequest (requestMagic, 103, nullptr, 0.0f);
    EXPECT_EQ (processor.getProcessingMode(), 103);
    EXPECT_EQ (processor.getOfflineState(), ZuJuceProcessorBase::offlineAnalysisEnded);
}

TEST_F (ZuJuceProcessorBaseTest, ARequestWithAnotherMagicDoesNothing)
{
    for (juce::uint32 magic : { 0u, 0x5A1C0E3Au, 0xFFFFFFFFu })
    {
        SCOPED_TRACE (magic);
        EXPECT_EQ (processor.handleRequest (magic, 203, nullptr, 0.0f), 0);
        EXPECT_EQ (processor.handleRequest (magic, 214, nullptr, 1.0f), 0);
        EXPECT_EQ (processor.handleRequest (magic, 101, nullptr, 0.0f), 0);
    }
    EXPECT_EQ (processor.getParameterRecord (9100).value, 0.0f);
    EXPECT_EQ (processor.getProcessingMode(), 100);
    EXPECT_EQ (processor.handleRequest (ZuJuceDispatchHandler::requestMagic, 215, nullptr, 0.0f), 0);
}

TEST_F (ZuJuceProcessorBaseTest, TimerRunsThePreHookWhilePending)
{
    // A new processor has one request pending.
    EXPECT_EQ (processor.getTimerPreHookRequests(), 1);
    processor.timerCallback();
    EXPECT_EQ (processor.preHookCalls, 1);
    EXPECT_EQ (processor.getTimerPreHookRequests(), 0);
    processor.timerCallback();
    EXPECT_EQ (processor.preHookCalls, 1) << "nothing pending, no hook";
    EXPECT_EQ (processor.onTimerCalls, 2);

    // A request while one is pending makes the hook run on one more tick.
    EXPECT_EQ (processor.requestTimerPreHook(), 1);
    EXPECT_EQ (processor.requestTimerPreHook(), 2);
    EXPECT_EQ (processor.requestTimerPreHook(), 2);
    processor.timerCallback();
    processor.timerCallback();
    processor.timerCallback();
    EXPECT_EQ (processor.preHookCalls, 3);

    // A hook that answers false keeps the request.
    processor.preHookAnswer = false;
    processor.requestTimerPreHook();
    processor.timerCallback();
    processor.timerCallback();
    EXPECT_EQ (processor.getTimerPreHookRequests(), 1);
    EXPECT_EQ (processor.preHookCalls, 5);
}

TEST_F (ZuJuceProcessorBaseTest, RecallingASecondBankEntrySetsItsPresetIdsAndRefusesEntriesOutsideTheBank)
{
    struct LogCapture : juce::Logger
    {
        LogCapture() { juce::Logger::setCurrentLogger (this); }
        ~LogCapture() override { juce::Logger::setCurrentLogger (nullptr); }
        void logMessage (const juce::String& message) override { lines.add (message); }
        juce::StringArray lines;
    };

    auto* entry = processor.getSecondBankEntry (3);
    ASSERT_NE (entry, nullptr);
    entry->name = "Warm";
    (*entry)[1].value = 0.5f; // excluded from presets: never recalled
    (*entry)[4].value = 1.0f;
    (*entry)[5].value = 0.8f;
    const float timecodeBefore = processor.getParameterRecord (1).value;

    EXPECT_TRUE (processor.recallProgramSlot (3, 0, 3000));
    EXPECT_EQ (processor.getParameterRecord (4).value, 1.0f);
    EXPECT_EQ (processor.getParameterRecord (5).value, 0.8f);
    EXPECT_EQ (processor.getParameterRecord (1).value, timecodeBefore);
    EXPECT_EQ (processor.getProgramName (processor.getCurrentProgram()), "Warm");

    // Only the ids of the range.
    (*entry)[4].value = 0.0f;
    (*entry)[5].value = 0.3f;
    EXPECT_TRUE (processor.recallProgramSlot (3, 5, 6));
    EXPECT_EQ (processor.getParameterRecord (4).value, 1.0f);
    EXPECT_EQ (processor.getParameterRecord (5).value, 0.3f);

    // Entry 0 is not read in place of a missing one.
    processor.getSecondBankEntry (0)->name = "First";
    (*processor.getSecondBankEntry (0))[5].value = 0.9f;
    for (const int slot : { -1, ZuJuceProcessorBase::numProgramSlots, 1000 })
    {
        SCOPED_TRACE (slot);
        LogCapture log;
        EXPECT_EQ (processor.getSecondBankEntry (slot), nullptr);
        EXPECT_FALSE (processor.recallProgramSlot (slot, 0, 3000));
        EXPECT_EQ (processor.getParameterRecord (5).value, 0.3f);
        EXPECT_EQ (processor.getProgramName (processor.getCurrentProgram()), "Warm");
        ASSERT_EQ (log.lines.size(), 1);
        EXPECT_TRUE (log.lines[0].startsWith ("ERROR: ")) << log.lines[0];
    }
}

TEST_F (ZuJuceProcessorBaseTest, ListParameters)
{
    juce::String listed;
    int length = -1;
    processor.listParameters ([&] (const juce::String& text, int n) {
        listed = text;
        length = n;
    });

    EXPECT_TRUE (listed.startsWith ("ParameterID | Parameter Name: Display Value \n  Normal Parameters \n"
                                    "Routing | Channel Routing: 0.10\n"));
    EXPECT_TRUE (listed.contains ("Bypass | Bypass: Off\nAudioThru | Audio Thru: Off\nGain | Audio Gain: 0.50\nPersistent Parameters: \n"));
    EXPECT_TRUE (listed.endsWith ("DummyPersistent | place-holder dummy param: 0.00\n"));
    EXPECT_EQ (length, listed.length());
    EXPECT_FALSE (listed.contains ("ShowBaseMenu")) << "commands are not listed";
}

TEST (ZuJuceProcessorBaseWrapperTest, WrapperTypeComesFromTheCreatingWrapper)
{
    struct Case
    {
        juce::AudioProcessor::WrapperType type;
        int number;
        const char* text;
    };
    const Case cases[] = {
        { juce::AudioProcessor::wrapperType_VST3, 2, "VST3" },
        { juce::AudioProcessor::wrapperType_AAX, 6, "AAX" },
        { juce::AudioProcessor::wrapperType_AudioUnitv3, 4, "UNDEFINED_PLUGIN_TYPE" },
        { juce::AudioProcessor::wrapperType_Undefined, 0, "UNDEFINED_PLUGIN_TYPE" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        juce::AudioProcessor::setTypeOfNextNewPlugin (c.type);
        auto p = std::make_unique<ZuTestProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        EXPECT_EQ (p->getWrapperTypeNumber(), c.number);
        EXPECT_EQ (p->getWrapperTypeText(), c.text);
    }
}
