#include "ZuTestProcessor.h"
#include "ZuThreadWait.h"

#include <core/processor/ZuJuceUndoableAction.h>

#include <gtest/gtest.h>

#include <thread>

namespace
{
// The test product's ids.
constexpr int gainId = 5;
constexpr int audioThruId = 4;
constexpr int undoId = 9101;
constexpr int redoId = 9102;
constexpr int abId = 9103;
constexpr int aToBId = 9104;
constexpr int presetNextId = 9105;
constexpr int presetPrevId = 9106;
constexpr int resetToPresetId = 9109;

/** The values of every record of a snapshot. */
std::vector<float> valuesOf (const ZuJuceParamSnapshot& snapshot)
{
    std::vector<float> values;
    for (auto& record : snapshot.records)
        values.push_back (record.value);
    return values;
}

struct HostValues : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int index, float value) override { values.add ({ index, value }); }
    void parameterGestureChanged (int, bool) override {}

    juce::Array<std::pair<int, float>> values;
};

class ZuJuceUndoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The instance as a host gets it: started, with an empty history.
        p->timerCallback();
        for (auto* parameter : p->getParameters())
            parameter->addListener (&host);
    }

    void TearDown() override
    {
        for (auto* parameter : p->getParameters())
            parameter->removeListener (&host);
    }

    float value (int id) { return p->getParameterRecord (id).value; }
    void press (int commandId) { p->setParam (commandId, 1.0f); }

    std::unique_ptr<ZuTestProcessor> p = std::make_unique<ZuTestProcessor>();
    HostValues host;
};
} // namespace

TEST_F (ZuJuceUndoTest, SuccessiveChangesOfOneParameterBecomeOneStep)
{
    p->setParam (gainId, 0.2f);
    p->beginNewTransaction();

    p->setParam (gainId, 0.3f);
    p->setParam (gainId, 0.4f);
    EXPECT_EQ (p->getNumActionsInCurrentTransaction(), 1);

    press (undoId);
    EXPECT_EQ (value (gainId), 0.2f);
    press (redoId);
    EXPECT_EQ (value (gainId), 0.4f);

    // The same value again (forced) is a step of its own.
    p->beginNewTransaction();
    p->setParam (gainId, 0.3f);
    p->setParam (gainId, 0.3f, true);
    EXPECT_EQ (p->getNumActionsInCurrentTransaction(), 2);

    // Changes of different parameters stay apart.
    p->beginNewTransaction();
    p->setParam (gainId, 0.6f);
    p->setParam (audioThruId, 1.0f);
    p->setParam (gainId, 0.7f);
    EXPECT_EQ (p->getNumActionsInCurrentTransaction(), 3);
    press (undoId);
    EXPECT_EQ (value (gainId), 0.3f);
    EXPECT_EQ (value (audioThruId), 0.0f);
}

TEST_F (ZuJuceUndoTest, MixedActionsInOneTransactionUndoAndRedoInOrder)
{
    p->beginNewTransaction();
    p->setParam (gainId, 0.3f); // A: gain 0.3; B (the alternate) keeps 0.5
    press (abId); // not merged into the change before it
    EXPECT_EQ (value (gainId), 0.5f);
    p->setParam (gainId, 0.7f); // not merged into the switch before it
    p->setParam (audioThruId, 1.0f);
    press (presetNextId);
    EXPECT_EQ (p->getCurrentProgram(), 1);
    EXPECT_EQ (p->getNumActionsInCurrentTransaction(), 5);

    press (undoId);
    EXPECT_EQ (p->getCurrentProgram(), 0);
    EXPECT_EQ (value (gainId), 0.5f);
    EXPECT_EQ (value (audioThruId), 0.0f);
    EXPECT_EQ (value (abId), 0.0f);
    EXPECT_EQ (p->getAlternateProgram()[gainId].value, 0.5f);
    EXPECT_FALSE (p->canUndo());

    press (redoId);
    EXPECT_EQ (p->getCurrentProgram(), 1);
    EXPECT_EQ (p->getProgramSlot (0)[gainId].value, 0.7f);
    EXPECT_EQ (p->getProgramSlot (0)[audioThruId].value, 1.0f);
    EXPECT_EQ (p->getAlternateProgram()[gainId].value, 0.3f);
    EXPECT_EQ (value (abId), 1.0f);
}

TEST_F (ZuJuceUndoTest, ABSwitchSwapsTheSetsAndUndoRedoFollow)
{
    p->setParam (gainId, 0.8f);
    p->setParam (audioThruId, 1.0f);
    p->beginNewTransaction();
    host.values.clear();

    press (abId);
    EXPECT_EQ (value (gainId), 0.5f);
    EXPECT_EQ (value (audioThruId), 0.0f);
    EXPECT_EQ (p->getAlternateProgram()[gainId].value, 0.8f);
    EXPECT_EQ (p->getAlternateProgram()[audioThruId].value, 1.0f);
    EXPECT_TRUE (host.values.contains ({ gainId, 0.5f }));

    press (undoId);
    EXPECT_EQ (value (gainId), 0.8f);
    EXPECT_EQ (value (audioThruId), 1.0f);
    EXPECT_EQ (value (abId), 0.0f);
    EXPECT_EQ (p->getAlternateProgram()[gainId].value, 0.5f);

    press (redoId);
    EXPECT_EQ (value (gainId), 0.5f);
    EXPECT_EQ (p->getAlternateProgram()[gainId].value, 0.8f);
    EXPECT_EQ (value (abId), 1.0f);

    // The switch at the value it already has is a step that swaps nothing;
    // its undo still puts back every value and the alternate as they were.
    p->beginNewTransaction();
    p->setParam (abId, 1.0f);
    EXPECT_EQ (p->getNumActionsInCurrentTransaction(), 1);
    EXPECT_EQ (value (gainId), 0.5f);
    p->setParam (gainId, 0.1f);
    p->getAlternateProgram()[gainId].value = 0.9f;
    press (undoId);
    EXPECT_EQ (value (gainId), 0.5f);
    EXPECT_EQ (p->getAlternateProgram()[gainId].value, 0.8f);
}

TEST_F (ZuJuceUndoTest, CopyAToBAndItsUndo)
{
    p->setParam (gainId, 0.8f);
    p->changeProgramName (0, "Mine");
    p->beginNewTransaction();

    p->setParam (aToBId, 0.5f);
    EXPECT_EQ (p->getAlternateProgram()[gainId].value, 0.5f) << "only a press copies";

    press (aToBId);
    EXPECT_EQ (p->getAlternateProgram()[gainId].value, 0.8f);
    EXPECT_EQ (p->getAlternateProgram().name, "Mine");
    EXPECT_EQ (value (gainId), 0.8f) << "A is not touched";

    press (undoId);
    EXPECT_EQ (p->getAlternateProgram()[gainId].value, 0.5f);
    EXPECT_EQ (p->getAlternateProgram().name, "");
    EXPECT_EQ (value (gainId), 0.8f);

    press (redoId);
    EXPECT_EQ (p->getAlternateProgram()[gainId].value, 0.8f);
}

TEST_F (ZuJuceUndoTest, ProgramStepsWrapAround)
{
    struct Case
    {
        int from;
        int command;
        int to;
    };
    const Case cases[] = {
        { 0, presetPrevId, 45 },
        { 0, presetNextId, 1 },
        { 45, presetNextId, 0 },
        { 45, presetPrevId, 44 },
        { 20, presetNextId, 21 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.from) + (c.command == presetNextId ? " next" : " previous"));
        p->setCurrentProgram (c.from);
        p->beginNewTransaction();

        p->setParam (c.command, 0.5f);
        EXPECT_EQ (p->getCurrentProgram(), c.from) << "only a press steps";

        press (c.command);
        EXPECT_EQ (p->getCurrentProgram(), c.to);
        press (undoId);
        EXPECT_EQ (p->getCurrentProgram(), c.from);
    }
}

TEST_F (ZuJuceUndoTest, ProgramStepAndItsUndoLeaveEveryProgramAsItWas)
{
    // The user's own program 0, and a different program 1.
    p->setParam (gainId, 0.8f);
    p->setParam (audioThruId, 1.0f);
    p->getProgramSlot (1)[gainId].value = 0.25f;
    p->getProgramSlot (1)[3].value = 1.0f;
    p->beginNewTransaction();

    const auto origin = valuesOf (p->getProgramSlot (0));
    const auto target = valuesOf (p->getProgramSlot (1));
    host.values.clear();

    press (presetNextId);
    EXPECT_EQ (p->getCurrentProgram(), 1);
    EXPECT_EQ (value (gainId), 0.25f);
    EXPECT_EQ (p->getNumActionsInCurrentTransaction(), 1) << "the values it applies are no steps of their own";
    EXPECT_TRUE (host.values.contains ({ gainId, 0.25f }));
    EXPECT_EQ (p->getParameterRecord (audioThruId).changed, 1) << "every control refreshes";

    press (undoId);
    EXPECT_EQ (p->getCurrentProgram(), 0);
    EXPECT_EQ (valuesOf (p->getProgramSlot (0)), origin);
    EXPECT_EQ (valuesOf (p->getProgramSlot (1)), target);

    press (redoId);
    EXPECT_EQ (p->getCurrentProgram(), 1);
    EXPECT_EQ (valuesOf (p->getProgramSlot (0)), origin);
    EXPECT_EQ (valuesOf (p->getProgramSlot (1)), target);

    // The user's edits before the step are still there to undo.
    press (undoId);
    press (undoId);
    EXPECT_EQ (p->getCurrentProgram(), 0);
    EXPECT_EQ (value (gainId), 0.5f);
    EXPECT_EQ (value (audioThruId), 0.0f);
}

TEST_F (ZuJuceUndoTest, ResetToPresetIsUndoneAndRedone)
{
    p->setCurrentProgram (0); // the values loaded last: gain 0.5, audio thru off
    p->setParam (gainId, 0.9f);
    p->setParam (audioThruId, 1.0f);
    p->beginNewTransaction();

    press (resetToPresetId);
    EXPECT_EQ (value (gainId), 0.5f);
    EXPECT_EQ (value (audioThruId), 0.0f);

    press (undoId);
    EXPECT_EQ (value (gainId), 0.9f);
    EXPECT_EQ (value (audioThruId), 1.0f);
    EXPECT_EQ (value (resetToPresetId), 0.0f);

    press (redoId);
    EXPECT_EQ (value (gainId), 0.5f);
    EXPECT_EQ (value (audioThruId), 0.0f);
}

TEST_F (ZuJuceUndoTest, ProgramChangesAreNotUndoSteps)
{
    p->getProgramSlot (3)[gainId].value = 0.3f;
    p->beginNewTransaction();

    p->setCurrentProgram (3);
    EXPECT_EQ (value (gainId), 0.3f);
    EXPECT_FALSE (p->canUndo());

    // An index past the slots keeps the program and applies slot 0 to it.
    p->setCurrentProgram (50);
    EXPECT_EQ (p->getCurrentProgram(), 3);
    EXPECT_EQ (value (gainId), 0.5f);
    EXPECT_FALSE (p->canUndo());
}

TEST_F (ZuJuceUndoTest, UndoHistoryStaysBoundedWithABSnapshots)
{
    ZuJuceABUndoableAction action (p.get(), ZuJuceABUndoableAction::swapAB, abId, 0.0f, 1.0f, p->getProgramSlot (0), p->getAlternateProgram());
    EXPECT_GE (action.getSizeInUnits(), (int) (2 * sizeof (ZuJuceParamSnapshot) / 100));

    for (bool ownTransactions : { true, false })
    {
        SCOPED_TRACE (ownTransactions ? "each switch in its own transaction" : "no transactions begun");
        p->clearUndoHistory();

        for (int i = 0; i < 300; ++i)
        {
            if (ownTransactions)
                p->beginNewTransaction();
            p->setParam (gainId, i % 2 == 0 ? 0.3f : 0.6f);
            press (abId);
            p->setParam (abId, 0.0f);
        }

        // JUCE keeps 30,000 units (and never fewer than 30 transactions).
        EXPECT_LE (p->getNumberOfUnitsTakenUpByStoredCommands(), 30000 + 2 * action.getSizeInUnits());
        EXPECT_LE (p->getUndoDescriptions().size(), 40);
        EXPECT_TRUE (p->canUndo());
    }
}

TEST_F (ZuJuceUndoTest, UndoAndRedoWaitForTheUndoLock)
{
    /** An action that stays inside perform until released. */
    struct BlockingAction : juce::UndoableAction
    {
        BlockingAction (juce::WaitableEvent& e, juce::WaitableEvent& r) : entered (e), release (r) {}
        bool perform() override
        {
            entered.signal();
            release.wait (zu::test::defaultWaitMs);
            return true;
        }
        bool undo() override { return true; }

        juce::WaitableEvent& entered;
        juce::WaitableEvent& release;
    };

    struct Case
    {
        const char* name;
        std::function<void (ZuTestProcessor&)> call;
    };
    const Case cases[] = {
        { "Undo command", [] (ZuTestProcessor& q) { q.setParam (undoId, 1.0f); } },
        { "Redo command", [] (ZuTestProcessor& q) { q.setParam (redoId, 1.0f); } },
        { "undo()", [] (ZuTestProcessor& q) { q.undo(); } },
        { "clearUndoHistory()", [] (ZuTestProcessor& q) { q.clearUndoHistory(); } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::WaitableEvent entered, release;
        std::thread recorder ([&] { p->performUndoable (new BlockingAction (entered, release)); });
        ASSERT_TRUE (entered.wait (zu::test::defaultWaitMs));

        std::atomic<bool> done { false };
        std::atomic<pid_t> callerId { 0 };
        std::thread caller ([&] {
            callerId = zu::test::currentThreadId();
            c.call (*p);
            done = true;
        });

        // Until the caller is seen blocked (on the undo lock) or is done.
        EXPECT_TRUE (zu::test::waitUntil ([&] { return done || (callerId != 0 && zu::test::isBlockedOnFutex (callerId)); }));
        EXPECT_FALSE (done) << "ran while an action was being recorded";

        release.signal();
        recorder.join();
        caller.join();
        EXPECT_TRUE (done);
    }
}
