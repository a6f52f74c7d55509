// Undo, redo and the A/B pair: every UndoManager call under the undo lock.

#include "core/processor/ZuJuceProcessorBase.h"

#include "core/processor/ZuJuceUndoableAction.h"

bool ZuJuceProcessorBase::performUndoable (juce::UndoableAction* action)
{
    std::unique_ptr<juce::UndoableAction> owned (action);
    if (owned == nullptr)
        return false;

    const juce::ScopedLock sl (m_undoLock);

    // A change made while an undo, a redo or a whole-program step runs belongs
    // to that step: recording it would undo it twice, or into the wrong program.
    if (isPerformingUndoRedo() || m_unrecordedDepth > 0)
        return owned->perform();

    return perform (owned.release());
}

bool ZuJuceProcessorBase::undo()
{
    const juce::ScopedLock sl (m_undoLock);
    return juce::UndoManager::undo();
}

bool ZuJuceProcessorBase::redo()
{
    const juce::ScopedLock sl (m_undoLock);
    return juce::UndoManager::redo();
}

void ZuJuceProcessorBase::beginNewTransaction()
{
    const juce::ScopedLock sl (m_undoLock);
    juce::UndoManager::beginNewTransaction();
}

void ZuJuceProcessorBase::beginNewTransaction (const juce::String& actionName)
{
    const juce::ScopedLock sl (m_undoLock);
    juce::UndoManager::beginNewTransaction (actionName);
}

void ZuJuceProcessorBase::clearUndoHistory()
{
    const juce::ScopedLock sl (m_undoLock);
    juce::UndoManager::clearUndoHistory();
}

ZuJuceProcessorBase::ScopedUnrecordedChanges::ScopedUnrecordedChanges (ZuJuceProcessorBase& processor)
    : m_processor (processor),
      m_lock (processor.m_undoLock)
{
    ++m_processor.m_unrecordedDepth;
}

ZuJuceProcessorBase::ScopedUnrecordedChanges::~ScopedUnrecordedChanges()
{
    --m_processor.m_unrecordedDepth;
}

//==============================================================================
// A/B

namespace
{
/** Each A/B action carries two full snapshots. JUCE's unit limit drops whole
    transactions only, so a transaction may hold at most one of them. */
void startTransactionForSnapshotAction (ZuJuceProcessorBase& processor)
{
    juce::Array<const juce::UndoableAction*> actions;
    processor.getActionsInCurrentTransaction (actions);

    for (auto* action : actions)
    {
        if (dynamic_cast<const ZuJuceABUndoableAction*> (action) != nullptr)
        {
            processor.beginNewTransaction();
            return;
        }
    }
}
} // namespace

void ZuJuceProcessorBase::toggleAB (float value)
{
    const int abId = getABId();

    const juce::ScopedLock sl (m_undoLock);
    startTransactionForSnapshotAction (*this);
    performUndoable (new ZuJuceABUndoableAction (this, ZuJuceABUndoableAction::swapAB, abId, getParameterRecord (abId).value, value, getProgramSlot (m_currentProgram), m_abAlternate));
}

void ZuJuceProcessorBase::copyAToB (float value)
{
    const int aToBId = getAtoBId();

    const juce::ScopedLock sl (m_undoLock);
    startTransactionForSnapshotAction (*this);
    performUndoable (new ZuJuceABUndoableAction (this, ZuJuceABUndoableAction::copyAToB, aToBId, getParameterRecord (aToBId).value, value, getProgramSlot (m_currentProgram), m_abAlternate));
}
