#pragma once

#include "core/processor/ZuJuceParamValue.h"

#include <juce_data_structures/juce_data_structures.h>

class ZuJuceProcessorBase;

/** One parameter change. Successive changes of one parameter coalesce, so a
    drag becomes one undo step from the value before it to the last value.

    Made by the guarded set and performed through ZuJuceProcessorBase::performUndoable;
    the UndoManager owns it afterwards.

    Threads: made, performed, undone and redone under the processor's undo
    lock, on the thread of the set or the undo (message thread or a host's
    state thread, never the audio thread). */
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

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceUndoableAction)
};

//==============================================================================
/** An A/B switch (the current program and the alternate change places) or a
    copy of A into B. Carries both sets as they were when it was made, so undo
    and redo restore them whatever happened in between; what the step changes
    is applied directly, never recorded as further actions.

    Threads: as ZuJuceUndoableAction, under the processor's undo lock. */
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

    /** Two full snapshots: the undo history counts them at their real size
        (a unit is about 100 bytes, so JUCE's limit keeps the history near 3 MB). */
    int getSizeInUnits() override;

private:
    ZuJuceProcessorBase* m_processor;
    int m_kind;
    int m_commandId;
    float m_oldValue;
    float m_newValue;
    std::unique_ptr<ZuJuceParamSnapshot> m_a;
    std::unique_ptr<ZuJuceParamSnapshot> m_b;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceABUndoableAction)
};

//==============================================================================
/** A step to the next or previous program or preset file, and back.

    Without preset files it switches program slots; with them it loads preset
    files and remembers the folder and name it came from and went to. The values it loads are applied directly, never recorded as further
    actions: the step and its undo only change which program or preset is
    current, never the contents of another one. A step to the next or
    previous preset goes over presets that cannot be loaded; a step that
    loads no preset answers false, so the undo manager records nothing.

    Threads: as ZuJuceUndoableAction, under the processor's undo lock. */
class ZuJucePresetNavUndoableAction : public juce::UndoableAction
{
public:
    enum Direction
    {
        previous = 0,
        next = 1,
        storedTarget = 2
    };

    /** A step between program slots (and, with preset files, to the neighbouring
        preset in that direction). */
    ZuJucePresetNavUndoableAction (ZuJuceProcessorBase* processor, int targetProgram, int originProgram, int direction);

    /** A step to a chosen preset file (direction storedTarget) and back to the origin. */
    ZuJucePresetNavUndoableAction (ZuJuceProcessorBase* processor,
                                   const juce::String& targetFolder,
                                   const juce::String& targetName,
                                   const juce::String& originFolder,
                                   const juce::String& originName);

    bool perform() override;
    bool undo() override;

private:
    bool finish();

    ZuJuceProcessorBase* m_processor;
    int m_targetProgram;
    int m_originProgram;
    juce::String m_targetFolder, m_targetName, m_originFolder, m_originName;
    int m_direction;
    bool m_performed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJucePresetNavUndoableAction)
};
