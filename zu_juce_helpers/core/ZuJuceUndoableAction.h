#pragma once

#include "core/ZuJuceParamValue.h"

#include <juce_data_structures/juce_data_structures.h>

class ZuJuceProcessorBase;

/** One parameter change. Successive changes of one parameter coalesce, so a
    drag becomes one undo step from the value before it to the last value. */
class ZuJuceUndoableAction : public juce::UndoableAction
{
public:
    ZuJuceUndoableAction (ZuJuceProcessorBase* processor, int id, float oldValue, float newValue, bool notifyHost);

    bool perform() override;
    bool undo() override;
    juce::UndoableAction* createCoalescedAction (juce::UndoableAction* nextAction) override;

    int getParameterId() const noexcept { return m_id; }
    float getOldValue() const noexcept { return m_oldValue; }
    float getNewValue() const noexcept { return m_newValue; }

private:
    ZuJuceProcessorBase* m_processor;
    int m_id;
    float m_oldValue;
    float m_newValue;
    bool m_notifyHost;

    JUCE_DECLARE_NON_COPYABLE (ZuJuceUndoableAction)
};

//==============================================================================
/** An A/B switch (the current program and the alternate change places) or a
    copy of A into B. Carries both sets as they were when it was made. */
class ZuJuceABUndoableAction : public juce::UndoableAction
{
public:
    enum Kind
    {
        swapAB = 0,
        copyAToB = 1
    };

    ZuJuceABUndoableAction (ZuJuceProcessorBase* processor,
                            int kind,
                            int commandId,
                            float oldValue,
                            float newValue,
                            const ZuJuceParamSnapshot& a,
                            const ZuJuceParamSnapshot& b);

    bool perform() override;
    bool undo() override;

    /** Two full snapshots: the undo history must count them at their real size. */
    int getSizeInUnits() override;

private:
    ZuJuceProcessorBase* m_processor;
    int m_kind;
    int m_commandId;
    float m_oldValue;
    float m_newValue;
    std::unique_ptr<ZuJuceParamSnapshot> m_a;
    std::unique_ptr<ZuJuceParamSnapshot> m_b;

    JUCE_DECLARE_NON_COPYABLE (ZuJuceABUndoableAction)
};

//==============================================================================
/** A step to the next or previous program or preset file, and back. */
class ZuJucePresetNavUndoableAction : public juce::UndoableAction
{
public:
    enum Direction
    {
        previous = 0,
        next = 1,
        storedTarget = 2
    };

    ZuJucePresetNavUndoableAction (ZuJuceProcessorBase* processor, int targetProgram, int originProgram, int direction);

    bool perform() override;
    bool undo() override;

private:
    bool finish();

    ZuJuceProcessorBase* m_processor;
    int m_targetProgram;
    int m_originProgram;
    juce::String m_targetFolder, m_targetName, m_originFolder, m_originName;
    int m_direction;

    JUCE_DECLARE_NON_COPYABLE (ZuJucePresetNavUndoableAction)
};
