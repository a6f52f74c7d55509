/*
 * Three undo steps for the processor: a single parameter change, an A/B swap or copy, and a step
 * between programs or preset files. Each perform and undo works through ZuJuceProcessorBase. The
 * A/B and navigation steps hold ScopedUnrecordedChanges, so the values they apply do not become
 * new undo actions. Each of them ends by asking for a GUI refresh.
 */
#include "core/processor/ZuJuceUndoableAction.h"

#include "core/processor/ZuJuceProcessorBase.h"

ZuJuceUndoableAction::ZuJuceUndoableAction (ZuJuceProcessorBase* processor, int id, float oldValue, float newValue, bool notifyHost)
    : m_processor (processor),
      m_id (id),
      m_oldValue (oldValue),
      m_newValue (newValue),
      m_notifyHost (notifyHost)
{
}

bool ZuJuceUndoableAction::perform()
{
    // Returning false makes JUCE's UndoManager discard the action instead of recording it.
    if (m_processor == nullptr)
        return false;

    m_processor->applyParameterValue (m_id, m_newValue, m_notifyHost);
    return true;
}

bool ZuJuceUndoableAction::undo()
{
    if (m_processor == nullptr)
        return false;

    m_processor->applyParameterValue (m_id, m_oldValue, m_notifyHost);
    return true;
}

juce::UndoableAction* ZuJuceUndoableAction::createCoalescedAction (juce::UndoableAction* nextAction)
{
    // JUCE offers whatever action comes next in the transaction.
    auto* next = dynamic_cast<ZuJuceUndoableAction*> (nextAction);
    // Example: a drag that records 0.2→0.5 and then 0.5→0.7 merges into one action, 0.2→0.7. An
    // action of another class, or one for another parameter, is not merged.
    if (next == nullptr || next->m_id != m_id || next->m_newValue == m_newValue)
        return nullptr;

    // The caller takes ownership of the returned action.
    return new ZuJuceUndoableAction (m_processor, m_id, m_oldValue, next->m_newValue, m_notifyHost);
}

//==============================================================================
ZuJuceABUndoableAction::ZuJuceABUndoableAction (ZuJuceProcessorBase* processor,
                                                int kind,
                                                int commandId,
                                                float oldValue,
                                                float newValue,
                                                const ZuJuceParamSnapshot& a,
                                                const ZuJuceParamSnapshot& b)
    : m_processor (processor),
      m_kind (kind),
      m_commandId (commandId),
      m_oldValue (oldValue),
      m_newValue (newValue),
      m_a (std::make_unique<ZuJuceParamSnapshot>()),
      m_b (std::make_unique<ZuJuceParamSnapshot>())
{
    m_a->copyProgramFrom (a);
    m_b->copyProgramFrom (b);
}

int ZuJuceABUndoableAction::getSizeInUnits()
{
    // JUCE counts 10 units for a small action (a few dozen bytes with its
    // bookkeeping); this one holds two snapshots of 3000 records each.
    constexpr int bytesPerUnit = 100;
    // Integer division rounds down, and the two sizeof terms count the snapshot objects that m_a
    // and m_b point to.
    return (int) ((sizeof (*this) + 2 * sizeof (ZuJuceParamSnapshot)) / bytesPerUnit);
}

bool ZuJuceABUndoableAction::perform()
{
    if (m_processor == nullptr || (m_kind != swapAB && m_kind != copyAToB))
        return false;

    // Without this guard, each applyParameterValue below could be recorded as a further undo
    // action inside this one.
    const ZuJuceProcessorBase::ScopedUnrecordedChanges unrecorded (*m_processor);
    auto& alternate = m_processor->getAlternateProgram();

    if (m_kind == copyAToB)
    {
        // A copy only rewrites the alternate program; the current program is left untouched.
        alternate.copyProgramFrom (*m_a);
    }
    else
    {
        m_processor->applyParameterValue (m_commandId, m_newValue, true);

        // The parameters are exchanged only when the A/B command value actually changes. Each
        // swapped parameter then takes B's value in the current program, and the alternate program
        // takes A's value.
        if (m_newValue != m_oldValue)
        {
            for (int id = 0; id < m_processor->getParameters().size(); ++id)
            {
                if (! m_processor->isSwappedByAB (id))
                    continue;

                m_processor->applyParameterValue (id, (*m_b)[id].value, true);
                alternate[id].value = (*m_a)[id].value;
            }
        }
    }

    m_processor->setGuiRefreshNeeded (true);
    return true;
}

bool ZuJuceABUndoableAction::undo()
{
    if (m_processor == nullptr || (m_kind != swapAB && m_kind != copyAToB))
        return false;

    const ZuJuceProcessorBase::ScopedUnrecordedChanges unrecorded (*m_processor);
    auto& alternate = m_processor->getAlternateProgram();

    if (m_kind == copyAToB)
    {
        alternate.copyProgramFrom (*m_b);
    }
    else
    {
        // Undo restores the current program from A and the alternate from B, including parameters
        // that isSwappedByAB excludes.
        m_processor->applyParameterValue (m_commandId, m_oldValue, false);

        // Every parameter, swapped or not: undo puts back the set as it was.
        for (int id = 0; id < m_processor->getParameters().size(); ++id)
        {
            m_processor->applyParameterValue (id, (*m_a)[id].value, true);
            alternate[id].value = (*m_b)[id].value;
        }
    }

    m_processor->setGuiRefreshNeeded (true);
    return true;
}

//==============================================================================
ZuJucePresetNavUndoableAction::ZuJucePresetNavUndoableAction (ZuJuceProcessorBase* processor, int targetProgram, int originProgram, int direction)
    : m_processor (processor),
      m_targetProgram (targetProgram),
      m_originProgram (originProgram),
      m_direction (direction)
{
}

ZuJucePresetNavUndoableAction::ZuJucePresetNavUndoableAction (ZuJuceProcessorBase* processor,
                                                              const juce::String& targetFolder,
                                                              const juce::String& targetName,
                                                              const juce::String& originFolder,
                                                              const juce::String& originName)
    : m_processor (processor),
      m_targetProgram (0),
      m_originProgram (0),
      m_targetFolder (targetFolder),
      m_targetName (targetName),
      m_originFolder (originFolder),
      m_originName (originName),
      m_direction (storedTarget)
{
}

bool ZuJucePresetNavUndoableAction::perform()
{
    // An unknown direction is refused, so JUCE does not record the step.
    if (m_processor == nullptr || m_direction < previous || m_direction > storedTarget)
        return false;

    const ZuJuceProcessorBase::ScopedUnrecordedChanges unrecorded (*m_processor);

    bool loaded = true;
    // Without preset files, the direction does not matter: the step always goes to the stored
    // slot.
    if (! m_processor->usesPresetFiles())
    {
        m_processor->setCurrentProgram (m_targetProgram);
    }
    else if (m_direction == storedTarget)
    {
        loaded = m_processor->loadPreset (m_targetFolder, m_targetName);
    }
    else
    {
        // The step goes over presets that cannot be loaded.
        m_originFolder = m_processor->getPresetFolderName();
        // The origin is captured at each perform, so a redo starts from wherever the processor is
        // at that moment.
        m_originName = m_processor->getPresetName();
        loaded = m_direction == next ? m_processor->loadNextPreset() : m_processor->loadPreviousPreset();
        m_targetFolder = m_processor->getPresetFolderName();
        // The target is read back after the step because skipped presets mean it is only known
        // once loading has finished.
        m_targetName = m_processor->getPresetName();
    }

    // A step that loaded nothing changed nothing: no undo step. Once it is
    // one, a redo that fails keeps it (JUCE drops the whole history otherwise).
    const bool performedBefore = m_performed;
    m_performed = true;
    if (! loaded)
        return performedBefore;

    return finish();
}

bool ZuJucePresetNavUndoableAction::undo()
{
    if (m_processor == nullptr || m_direction < previous || m_direction > storedTarget)
        return false;

    const ZuJuceProcessorBase::ScopedUnrecordedChanges unrecorded (*m_processor);

    if (m_processor->usesPresetFiles())
        m_processor->loadPreset (m_originFolder, m_originName);
    else
        m_processor->setCurrentProgram (m_originProgram);

    // The return value of loadPreset is not checked, so undo always reports success.
    return finish();
}

bool ZuJucePresetNavUndoableAction::finish()
{
    // Every control shows the program it now looks at.
    if (! m_processor->usesPresetFiles())
        for (int id = 0; id < m_processor->getParameters().size(); ++id)
            m_processor->getParameterRecord (id).changed = 1;

    // Parameters that the host automates learn the new values even though no parameter change was
    // recorded.
    m_processor->pushAutomatableValuesToHost();
    m_processor->setGuiRefreshNeeded (true);
    return true;
}
