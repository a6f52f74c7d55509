/*
 * A base processor that keeps every parameter value in plain records: normal ids in the current
 * program slot, persistent and transient ids in their own tables, and unknown ids in one dummy
 * record. Sets come in two ways. setParameter is the host's path. setParam is the guarded path,
 * which handles command ids, tracks nested sets and may add undo steps. Both end in
 * applyParameterValue, which clamps the value, stores it, writes persistent values to the product
 * store, runs the change hooks and may tell the host. The product declares its parameters and then
 * calls finishProductConstruction. The message-thread timer does start-up, restates refused host
 * values and runs the product's tick hooks. handleRequest answers numbered outside requests.
 */
#include "core/processor/ZuJuceProcessorBase.h"

#include "core/layouts/ChannelLayout.h"
#include "core/processor/ZuJuceHostParameter.h"
#include "core/processor/ZuJuceUndoableAction.h"
#include "core/hub/ZuHubClientLog.h"
#include "core/log/ZuLogFiles.h"
#include "core/system/ZuRegistry.h"
#include "core/processor/ZuWrapperType.h"

#include <zu_platform/ZuSystem.h>

#include <cmath>

namespace
{
void debugOutput (const juce::String& text)
{
    zu::platform::writeDebugOutput (text.toStdString());
}
} // namespace

//==============================================================================
ZuJuceProcessorBase::ZuJuceProcessorBase (const ZuProductInfo& product, const ZuClock& clock)
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input1", canonicalLayout (2).toAudioChannelSet(), true)
                                .withOutput ("Output1", canonicalLayout (2).toAudioChannelSet(), true)),
      m_product (product),
      m_clock (clock),
      m_profiler (clock)
{
    // Every slot and table starts with reset records before any parameter is declared, so ids that
    // are never declared read as value 0.
    for (auto& slot : m_programs)
        slot.reset();
    for (auto& slot : m_secondBank)
        slot.reset();
    m_transientTable.reset();
    m_persistentTable.reset();
    m_abAlternate.reset();
    m_loadedValues.reset();
    m_dummyRecord.reset();

    zu::adoptProcessProduct (m_product);
    zu::adoptHubClientLogSink (&writeHubClientLineToLog);
    getHostTypeOnce();
    m_wrapperTypeNumber = zu::wrapperTypeNumberFromJuce (wrapperType);
    m_wrapperTypeText = zu::wrapperTypeText (m_wrapperTypeNumber);

    disableNonMainBuses();

    // The delay is sized from the stereo main buses declared above, since no host layout is known
    // yet.
    m_latencyDelay.setNumChannels (getNumChannels());
    m_latencyDelay.setDelay (getLatencySamples());

    m_supportLogger = openSupportLog (m_product);
    openProcessLog (m_product, m_wrapperTypeNumber);

    const auto persistentVersion = readProductFloat (m_product, "PersistentParamMapVersion");
    // The flag is set only when the store holds a version and that version is not 1.0; a missing
    // entry leaves it false.
    m_persistentMapVersionSeen = persistentVersion.has_value() && *persistentVersion != 1.0f;
}

ZuJuceProcessorBase::~ZuJuceProcessorBase()
{
    // A host may destroy the processor before its editor: the editor's later
    // ticks must not touch it.
    if (auto* editor = m_editorLink.exchange (nullptr))
        editor->detachProcessor();

    // The timer is stopped first, so no tick runs while the logs are closing.
    stopTimer();
    closeProcessLog();
    m_supportLogger.reset();
}

// Must run after the product has declared its parameters. It loads the default preset, makes the
// loaded values the host defaults, fills and names the user programs, seeds the A/B alternate from
// the current program, and then runs every change hook before onConstructed.
void ZuJuceProcessorBase::finishProductConstruction()
{
    // The user's stored defaults are the host's defaults. Now, while the
    // processor is constructed: JUCE's VST3 wrapper copies each default once,
    // when it lists the parameters, before the instance starts up.
    loadDefaultPreset();
    // getParameters() holds only normal parameters, because only initParameter adds to the host
    // list.
    for (int id = 0; id < getParameters().size(); ++id)
        setParameterDefaultValue (id, getParameterRecord (id).value);

    if (m_nameUserPrograms)
    {
        // Each slot from m_firstUserProgram onward gets the current values and a two-digit number;
        // the slot two past the first user slot becomes "User03".
        for (int slot = m_firstUserProgram; slot < numProgramSlots; ++slot)
        {
            auto& program = getProgramSlot (slot);
            snapshotParameterValues (program);
            program.name = "User" + juce::String (slot - m_firstUserProgram + 1).paddedLeft ('0', 2);
            program.flags = -1;
        }
        m_numUserPrograms = numProgramSlots - m_firstUserProgram;
    }

    copyProgramSlot (m_abAlternate, getProgramSlot (m_currentProgram));
    notifyAllParameters();
    onConstructed();
}

//==============================================================================
// Parameter model

juce::AudioProcessorEditor* ZuJuceProcessorBase::createEditor()
{
    // Every record is marked changed, so a newly made editor redraws all values, not only the ones
    // changed since the last editor cleared its flags.
    for (int id = 0; id < m_numNormalParameters; ++id)
        getParameterRecord (id).changed = 1;
    for (int i = 0; i < m_numPersistentParameters; ++i)
        getParameterRecord (ZJ_PERSISTENT_PARAM_BASE + i).changed = 1;
    for (int i = 0; i < m_numTransientParameters; ++i)
        getParameterRecord (ZJ_TRANSIENT_PARAM_BASE + i).changed = 1;
    m_guiRefresh = true;

    auto* editor = createProductEditor();
    // Only an editor that implements ZuJuceEditorLink gets its GUI timer started here; a null
    // editor goes back to the caller as null.
    if (auto* link = dynamic_cast<ZuJuceEditorLink*> (editor))
        link->startGuiTimer();
    return editor;
}

ZuJuceParamValue& ZuJuceProcessorBase::getParameterRecord (int id) noexcept
{
    // Normal ids index the current program slot, so changing m_currentProgram changes every normal
    // value at once.
    if (isNormalId (id))
        return getProgramSlot (m_currentProgram)[id];

    if (id >= ZJ_PERSISTENT_PARAM_BASE && id < ZJ_PERSISTENT_PARAM_BASE + m_numPersistentParameters)
        return m_persistentTable[id - ZJ_PERSISTENT_PARAM_BASE];

    if (id >= ZJ_TRANSIENT_PARAM_BASE && id < ZJ_TRANSIENT_PARAM_BASE + m_numTransientParameters)
        return m_transientTable[id - ZJ_TRANSIENT_PARAM_BASE];

    // ZJ_NO_PARAM_ID and any id past its group's count all share this record, so writes to them
    // touch no real parameter. For example, with 5 persistent ids, 9002 maps to table entry 2 and
    // 9007 maps here.
    return m_dummyRecord;
}

void ZuJuceProcessorBase::initParameter (const juce::String& name, int id, float defaultValue)
{
    // Normal parameters are declared in id order: the host index is the declaration order.
    jassert (id == getParameters().size());

    // Only the current program's record gets the default; the other slots keep 0 until values are
    // copied into them.
    auto& record = getParameterRecord (id);
    record.value = defaultValue;
    record.defaultValue = defaultValue;

    auto parameter = std::make_unique<ZuJuceHostParameter> (*this, id, getParamIdString (id), name);
    // addParameter takes ownership of the object. m_hostParameters keeps the pointer at the same
    // index as the host list, which getHostParameter relies on.
    m_hostParameters.add (parameter.get());
    addParameter (parameter.release());
}

void ZuJuceProcessorBase::initPersistentParameter (const juce::String& registryValueName, int id, float defaultValue)
{
    auto& record = getParameterRecord (id);
    record.defaultValue = defaultValue;
    // A value found in the product store replaces the default; if none is stored, the default is
    // used.
    record.value = readProductFloat (m_product, registryValueName).value_or (defaultValue);
}

void ZuJuceProcessorBase::initTransientParameter (const juce::String& name, int id, float defaultValue)
{
    juce::ignoreUnused (name);
    auto& record = getParameterRecord (id);
    record.value = defaultValue;
    record.defaultValue = defaultValue;
}

ZuJuceHostParameter* ZuJuceProcessorBase::getHostParameter (int id) const noexcept
{
    return juce::isPositiveAndBelow (id, m_hostParameters.size()) ? m_hostParameters.getUnchecked (id) : nullptr;
}

float ZuJuceProcessorBase::getParameter (int index)
{
    return juce::isPositiveAndBelow (index, getParameters().size()) ? getParameterRecord (index).value : 0.0f;
}

void ZuJuceProcessorBase::setParameter (int index, float newValue)
{
    // Host automation: stored as it comes, no undo step, nothing sent back.
    // A value that is no number or infinite has no place in 0..1: refused.
    if (! juce::isPositiveAndBelow (index, getParameters().size()) || ! std::isfinite (newValue))
        return;

    auto& record = getParameterRecord (index);
    record.hostSet = 1;
    // notifyHost is false: the host sent this value, so nothing is announced back to it.
    applyParameterValue (index, newValue, false);
    // hostSet is 1 only while the value is applied, so the change hooks called inside can tell a
    // host's value from other sets.
    record.hostSet = 0;
}

const juce::String ZuJuceProcessorBase::getParameterName (int id)
{
    if (auto* p = getHostParameter (id))
        return p->getDeclaredName();
    return {};
}

juce::String ZuJuceProcessorBase::getParameterName (int id, int maximumStringLength)
{
    return getParameterName (id).substring (0, maximumStringLength);
}

const juce::String ZuJuceProcessorBase::getParameterText (int id)
{
    return juce::String (getParameterRecord (id).value, 2);
}

juce::String ZuJuceProcessorBase::getParameterText (int id, int maximumStringLength)
{
    return getParameterText (id).substring (0, maximumStringLength);
}

juce::String ZuJuceProcessorBase::getParameterTextForValue (int id, float value)
{
    // For the value the record holds, the display text comes from getParameterText. Any other
    // value a host asks about is shown with two decimals.
    if (value == getParameterRecord (id).value)
        return getParameterText (id);
    return juce::String (value, 2);
}

int ZuJuceProcessorBase::getParameterNumSteps (int id)
{
    juce::ignoreUnused (id);
    return juce::AudioProcessor::getDefaultNumParameterSteps();
}

bool ZuJuceProcessorBase::isParameterAutomatable (int id) const
{
    juce::ignoreUnused (id);
    return true;
}

bool ZuJuceProcessorBase::isMetaParameter (int id) const
{
    juce::ignoreUnused (id);
    return false;
}

void ZuJuceProcessorBase::setParameterDefaultValue (int index, float value)
{
    if (isNormalId (index))
        getParameterRecord (index).defaultValue = value;
}

// The core of every set. It clamps the value to 0..1, writes a persistent value to the store when
// it changes, moves the old value into previous, flags a real change for the editor, runs the
// change hooks, and announces to the host only when asked and only for normal automatable ids.
void ZuJuceProcessorBase::applyParameterValue (int id, float value, bool notifyHost)
{
    const float clamped = juce::jlimit (0.0f, 1.0f, value);
    auto& record = getParameterRecord (id);

    const bool isPersistent = id >= ZJ_PERSISTENT_PARAM_BASE && id < ZJ_PERSISTENT_PARAM_BASE + m_numPersistentParameters;
    // This is compared before the record is written, so setting 0.3 twice writes to the store
    // once.
    if (isPersistent && record.value != clamped)
        writeProductFloat (m_product, getParamIdString (id), clamped);

    // previous is written on every call, so after a set that changes nothing it equals value.
    record.previous = record.value;
    record.value = clamped;

    if (record.value != record.previous)
    {
        record.changed = 1;
        if (isShownInHints (id))
            m_lastHintId = id;
        m_guiRefresh = true;
    }

    // The hooks run even when nothing changed, so routing memory and reset-to-preset follow every
    // set, including notifyParameter's.
    handleParameterChange (id);

    if (notifyHost && isNormalId (id) && isHostAutomatable (id))
        if (auto* p = getHostParameter (id))
            p->announceValue (clamped);
}

// Reacts to a set of any id. A routing chosen while its control is held is stored as the default
// for the current channel count. A nonzero reset-to-preset value reapplies the last loaded values.
// The product's hook runs last in every case.
void ZuJuceProcessorBase::handleParameterChange (int id)
{
    const int routingId = getRoutingId();
    const int resetToPresetId = getResetToPresetId();

    if (id == routingId && getParameterRecord (id).gesture != 0)
    {
        // The user chose a routing: remember it for this channel count.
        const int channels = getNumChannels();
        // Up to 6 channels use getRoutingDefaultId; 8, 10 and 12 channels have their own ids; 7,
        // 9, 11 or more than 12 channels leave -1, and nothing is stored.
        int defaultId = -1;
        if (channels <= 6)
            defaultId = getRoutingDefaultId();
        else if (channels == 8)
            defaultId = getRoutingDefault71Id();
        else if (channels == 10)
            defaultId = getRoutingDefault712Id();
        else if (channels == 12)
            defaultId = getRoutingDefault714Id();

        if (defaultId >= 0)
            applyParameterValue (defaultId, getParameterRecord (id).value, false);
    }

    if (id == resetToPresetId && getParameterRecord (id).value != 0.0f)
        applyParameterValues (m_loadedValues, false, false);

    onParameterChanged (id);
}

void ZuJuceProcessorBase::setParam (int id, float value, bool force)
{
    // Hosts set states and programs on threads of their own while the timer
    // runs on the message thread: one set at a time, so that the re-entry
    // bookkeeping below sees only sets nested on this thread. The undo lock,
    // as most sets end in an undo step anyway.
    const juce::ScopedLock sl (m_undoLock);

    // The gesture opens before the command branches, so command ids also reach
    // beginParameterGesture, which returns at once for ids it does not track.
    beginParameterGesture (id);

    // Asked of this processor each time, never kept for the process: another
    // product in the same program may answer other ids.
    const int undoId = getUndoId();
    const int redoId = getRedoId();
    const int abId = getABId();
    const int aToBId = getAtoBId();
    const int presetNextId = getPresetNextId();
    const int presetPrevId = getPresetPrevId();

    // Command ids act only on exactly 1.0. Any other value, such as a control going back to 0,
    // returns with no change.
    if (id == undoId || id == redoId)
    {
        if (value == 1.0f)
        {
            if (id == undoId)
                undo();
            else
                redo();
            m_guiRefresh = true;
        }
        return;
    }

    if (id == abId)
    {
        toggleAB (value);
        return;
    }

    if (id == aToBId)
    {
        if (value == 1.0f)
            copyAToB (value);
        return;
    }

    if (id == presetNextId || id == presetPrevId)
    {
        if (value == 1.0f)
        {
            const int origin = m_currentProgram;
            const bool next = id == presetNextId;
            // Navigation wraps around: with 8 programs, previous from 0 goes to 7, and next from 7
            // goes to 0. The move is an undoable action carrying both the target and the program
            // it came from.
            int target = next ? origin + 1 : origin - 1;
            if (target < 0)
                target = getNumPrograms() - 1;
            if (target >= getNumPrograms())
                target = 0;

            performUndoable (new ZuJucePresetNavUndoableAction (this, target, origin, next ? 1 : 0));
        }
        return;
    }

    // m_setStack records the chain of nested sets on this thread for the error print below. Once
    // maxSetRecursion ids are stored, no more are kept and the recursion warning prints instead.
    if (m_setStackCount < maxSetRecursion)
        m_setStack[m_setStackCount++] = id;
    else
        reportRecursion();

    // A set made inside another set is reported unless the outer set's id is a meta parameter.
    if (m_setInProgress && ! m_outerIsMeta)
    {
        debugOutput ("ERROR: A parameter was changed by another parameter without the META flag set");
        for (int i = 0; i < m_setStackCount; ++i)
            debugOutput (juce::String (i) + ": " + getParameterName (m_setStack[i]));
    }

    // The outer state is saved here and restored below, so each nesting level sees only its own
    // outer set.
    const bool savedInProgress = m_setInProgress;
    const bool savedOuterIsMeta = m_outerIsMeta;
    m_setInProgress = true;
    m_outerIsMeta = isMetaParameter (id);

    // Compare after clamping: an out-of-range request that lands on the
    // current value is no change and no undo step. A request that is no
    // number clamps to nothing and changes nothing; a current value that is
    // none (or infinite) differs from every request, so it never blocks one.
    const float target = juce::jlimit (0.0f, 1.0f, value);
    const float current = getParameterRecord (id).value;
    const bool differs = ! std::isfinite (current) || target > current + m_changeEpsilon || target < current - m_changeEpsilon;
    if (! std::isnan (target) && (force || differs))
    {
        // The undo action carries both the current and the target value, so undoing it can restore
        // the old value.
        if (isUndoable (id))
            performUndoable (new ZuJuceUndoableAction (this, id, current, target, true));
        else
            applyParameterValue (id, target, true);
    }

    m_setInProgress = savedInProgress;
    m_outerIsMeta = savedOuterIsMeta;
    // Pops this set's id; the count never drops below 0.
    if (m_setStackCount > 0)
        --m_setStackCount;
}

void ZuJuceProcessorBase::reportRecursion()
{
    debugOutput ("ERROR: check for recursion. Your callstack is likely going infinitely recur through setParam. "
                 "Check that you have proper recursion checks or change your code to avoid this!");
}

// Opens host change gestures. An id whose control is held, or that is already in the user list,
// has one user gesture. While any user gesture is open, other ids set during it each get one
// automatic gesture. Only normal ids that the host can automate and that are not reserved are
// tracked.
void ZuJuceProcessorBase::beginParameterGesture (int id)
{
    if (id == getReservedParamId() || ! isNormalId (id))
        return;

    auto* parameter = getHostParameter (id);
    if (parameter == nullptr || ! isHostAutomatable (id))
        return;

    bool inUserList = false;
    {
        const juce::ScopedLock sl (m_userGestures.lock);
        inUserList = m_userGestures.ids.contains (id);
        // The check and the add happen under one lock, so two threads cannot both open a user
        // gesture for the same id.
        if (getParameterRecord (id).gesture != 0 || inUserList)
        {
            if (! inUserList)
            {
                m_userGestures.ids.add (id);
                parameter->beginChangeGesture();
            }
            return;
        }
    }

    bool userGestureOpen = false;
    {
        const juce::ScopedLock sl (m_userGestures.lock);
        userGestureOpen = ! m_userGestures.ids.isEmpty();
    }

    // With no user gesture open, a set opens no gesture, and the host sees a plain value change.
    if (userGestureOpen)
    {
        const juce::ScopedLock sl (m_autoGestures.lock);
        if (! m_autoGestures.ids.contains (id))
        {
            m_autoGestures.ids.add (id);
            parameter->beginChangeGesture();
        }
    }
}

// Closes an id's user gesture. When the last user gesture closes, every automatic gesture opened
// during it closes too.
void ZuJuceProcessorBase::endParameterGesture (int id)
{
    if (! isNormalId (id) || ! isHostAutomatable (id))
        return;

    auto* parameter = getHostParameter (id);
    if (parameter == nullptr)
        return;

    bool userListEmpty = false;
    {
        const juce::ScopedLock sl (m_userGestures.lock);
        if (m_userGestures.ids.contains (id))
        {
            parameter->endChangeGesture();
            m_userGestures.ids.removeAllInstancesOf (id);
        }
        userListEmpty = m_userGestures.ids.isEmpty();
    }

    if (! userListEmpty)
        return;

    juce::Array<int> autoIds;
    {
        const juce::ScopedLock sl (m_autoGestures.lock);
        // The automatic list is swapped out under its lock and ended outside it, so the host's
        // callbacks run with no lock held and the list starts empty again.
        autoIds.swapWith (m_autoGestures.ids);
    }

    for (int autoId : autoIds)
        if (auto* p = getHostParameter (autoId))
            p->endChangeGesture();
}

// Runs the change hooks and a GUI refresh for every id of all three groups without changing any
// value, so products can rebuild state derived from the current values.
void ZuJuceProcessorBase::notifyAllParameters()
{
    for (int id = 0; id < getParameters().size(); ++id)
        notifyParameter (id);
    for (int i = 0; i < getNumPersistentParameters(); ++i)
        notifyParameter (ZJ_PERSISTENT_PARAM_BASE + i);
    for (int i = 0; i < getNumTransientParameters(); ++i)
        notifyParameter (ZJ_TRANSIENT_PARAM_BASE + i);
}

void ZuJuceProcessorBase::notifyParameter (int id)
{
    handleParameterChange (id);
    m_guiRefresh = true;
}

void ZuJuceProcessorBase::clearChangedFlags()
{
    for (int id = 0; id < getParameters().size(); ++id)
        getParameterRecord (id).changed = 0;
    for (int i = 0; i < getNumPersistentParameters(); ++i)
        getParameterRecord (ZJ_PERSISTENT_PARAM_BASE + i).changed = 0;
    for (int i = 0; i < getNumTransientParameters(); ++i)
        getParameterRecord (ZJ_TRANSIENT_PARAM_BASE + i).changed = 0;
}

void ZuJuceProcessorBase::snapshotParameterValues (ZuJuceParamSnapshot& snapshot)
{
    // Only normal values are copied; the snapshot's defaults, flags and name stay as they were.
    for (int id = 0; id < getParameters().size(); ++id)
        snapshot[id].value = getParameterRecord (id).value;
}

void ZuJuceProcessorBase::applyParameterValues (const ZuJuceParamSnapshot& snapshot, bool skipExcluded, bool force)
{
    const int abId = getABId();

    for (int id = 0; id < getParameters().size(); ++id)
    {
        // A/B is skipped, so applying values never flips the A/B toggle.
        if (id == abId || id == getReservedParamId() || (skipExcluded && isExcludedFromPresets (id)))
            continue;

        // Each value goes through setParam, so undoable ids add undo steps and automatable ids are
        // announced to the host.
        setParam (id, snapshot[id].value, force);
    }

    // Afterwards m_loadedValues holds the values that took effect, which is what reset-to-preset
    // restores.
    snapshotParameterValues (m_loadedValues);
}

bool ZuJuceProcessorBase::recallProgramSlot (int slot, int firstId, int endId)
{
    // Reading entry 0 in place of a missing one would recall the wrong program.
    auto* entry = getSecondBankEntry (slot);
    if (entry == nullptr)
    {
        juce::Logger::writeToLog ("ERROR: ZuJuceProcessorBase::recallProgramSlot: no program " + juce::String (slot) + " in the second bank");
        return false;
    }

    // Each recall starts a new transaction before its sets.
    beginNewTransaction ({});
    auto& source = *entry;

    // The range is clipped to the declared parameters: firstId -5 and endId 5000 with 40
    // parameters cover ids 0 to 39.
    for (int id = juce::jmax (firstId, 0); id < juce::jmin (endId, getParameters().size()); ++id)
        if (! isExcludedFromPresets (id))
            setParam (id, source[id].value, false);

    getProgramSlot (m_currentProgram).name = source.name;
    snapshotParameterValues (m_loadedValues);
    return true;
}

void ZuJuceProcessorBase::pushAutomatableValuesToHost()
{
    // announceValue skips values the host already knows, so only differing values reach it.
    for (int id = 0; id < getParameters().size(); ++id)
        if (isHostAutomatable (id))
            if (auto* p = getHostParameter (id))
                p->announceValue (getParameterRecord (id).value);
}

void ZuJuceProcessorBase::logParameter (int id)
{
    juce::Logger::writeToLog (juce::String (id) + ". " + getParamIdString (id) + "\t=\t" + getParameterText (id));
}

//==============================================================================
// Timer, requests, dispatch listener

int ZuJuceProcessorBase::requestTimerPreHook() noexcept
{
    // Pending requests are counted as 0, 1 or 2: a first request makes 1, and any further one
    // makes 2. A request that arrives while the hook runs is therefore remembered once. The loop
    // retries until the update lands, and the new count is returned.
    int expected = m_timerPreHookRequests.load();
    while (! m_timerPreHookRequests.compare_exchange_weak (expected, expected == 0 ? 1 : 2))
    {
    }
    return expected == 0 ? 1 : 2;
}

void ZuJuceProcessorBase::timerCallback()
{
    // JUCE 7 reports only real layout changes, so a host that keeps the default
    // layout never calls processorLayoutsChanged: the first tick (or the
    // prepareToPlay that runs this callback) starts the instance instead.
    if (! m_startUpDone)
        runStartUp();

    // Values a host sent and the parameters refused: the host shows them
    // until it hears the kept values again, which it does from this thread.
    for (auto* parameter : m_hostParameters)
        parameter->announceRefusedValue();

    // JUCE's VST3 wrapper compares its program value with the current program
    // and tells the host when they differ.
    if (m_refusedProgramPending.exchange (false))
        updateHostDisplay (ChangeDetails().withProgramChanged (true));

    // Stopped also when a product hook throws.
    const ZuJuceProfilerItem::ScopedMeasurement measurement (m_profiler.getItem (ZuJuceProfiler::timerCallbackItem));

    applyHostFrameRate();

    if (m_timerPreHookRequests.load() != 0 && timerPreHook())
    {
        // After a hook that succeeds, the count drops by one: 2 becomes 1, for one more run on a
        // later tick, and 1 becomes 0. A hook that returns false leaves the count, so it is tried
        // again on the next tick.
        int expected = m_timerPreHookRequests.load();
        while (! m_timerPreHookRequests.compare_exchange_weak (expected, expected == 2 ? 1 : 0))
        {
        }
    }

    onTimer();
}

void ZuJuceProcessorBase::applyHostFrameRate()
{
    // exchange(-1) takes a pending frame-rate type at most once; -1 means none is pending. The set
    // happens only when the type differs from the current one.
    const int type = m_hostFrameRateType.exchange (-1, std::memory_order_relaxed);
    if (type >= 0 && type != getTimecodeFrameRateType())
        setTimecodeFrameRateType (type);
}

juce::int64 ZuJuceProcessorBase::handleRequest (juce::uint32 magic, int code, void* data, float value)
{
    // A request without the magic number does nothing and returns 0, as unknown codes do.
    if (magic != ZuJuceDispatchHandler::requestMagic)
        return 0;

    switch (code)
    {
        // Codes 101 to 104 record themselves as the processing mode before starting or ending the
        // offline work.
        case 101:
            m_processingMode = 101;
            beginOfflineAnalysis();
            return 0;
        case 102:
            m_processingMode = 102;
            beginOfflineRender();
            return 0;
        case 103:
            m_processingMode = 103;
            endOfflineAnalysis();
            return 0;
        case 104:
            m_processingMode = 104;
            endOfflineRender();
            return 0;
        case 105:
            // data must point at a juce::String; a null pointer leaves nothing written.
            if (auto* text = static_cast<juce::String*> (data))
                *text = m_request105Flag ? "False" : "True";
            return 0;
        case 201:
            handleCustomRequest (data);
            return 0;
        case 202:
            return getParameterRecord (getShowBaseMenuId()).value != 0.0f ? 1 : 0;
        case 203:
            setParam (getShowBaseMenuId(), 1.0f, false);
            return 0;
        case 204:
            // The element is copied, so the caller keeps ownership of its own.
            if (auto* xml = static_cast<const juce::XmlElement*> (data))
                setFileDetails (std::make_unique<juce::XmlElement> (*xml));
            return 0;
        case 206:
            return updateRouting (-1);
        case 211:
            // data is read as two ints, width then height; a value above 1 asks for full screen.
            if (auto* size = static_cast<const int*> (data))
                resizeEditorWindow ({ size[0], size[1] }, value > 1.0f);
            return 0;
        case 212:
        case 213:
            // Without an editor there is no size to give.
            if (auto* editor = getActiveEditor())
                return code == 212 ? editor->getWidth() : editor->getHeight();
            return 0;
        case 214:
            m_answerFlag = value > 0.0f;
            return m_answerFlag ? 1 : 0;
        case 215:
            return m_queriedFlag ? 1 : 0;
        case 216:
            m_requestFlag = true;
            return 0;
        case 217:
            disablePlugin();
            return 0;
        case 218:
            enablePlugin();
            return 0;
        case 219:
            if (auto* text = static_cast<const juce::String*> (data))
            {
                juce::StringArray tokens;
                tokens.addTokens (*text, ",", "\"");
                return handleTokenList (tokens) ? 1 : 0;
            }
            return 0;
        default:
            return 0;
    }
}

void ZuJuceProcessorBase::setFileDetails (std::unique_ptr<juce::XmlElement> xml)
{
    // Only an element tagged FILEDETAILS, in any case, sets the path; a missing FULLPATHNAME
    // attribute gives an empty path.
    if (xml != nullptr && xml->getTagName().equalsIgnoreCase ("FILEDETAILS"))
        m_hostFilePath = xml->getStringAttribute ("FULLPATHNAME");
}

bool ZuJuceProcessorBase::handleTokenList (const juce::StringArray& tokens)
{
    // The base ignores the tokens and answers true.
    juce::ignoreUnused (tokens);
    return true;
}

void ZuJuceProcessorBase::showBaseMenu()
{
    setParam (getShowBaseMenuId(), 1.0f, false);
}

void ZuJuceProcessorBase::handleTokenText (const juce::String& text)
{
    juce::StringArray tokens;
    // Commas split the text, and double quotes keep a quoted comma inside one token, so a,"b,c"
    // gives two tokens.
    tokens.addTokens (text, ",", "\"");
    handleTokenList (tokens);
}

void ZuJuceProcessorBase::callWithZero (ZuJuceDispatchHandler::IntCallback callback)
{
    if (callback)
        callback (0);
}

void ZuJuceProcessorBase::listParameters (ZuJuceDispatchHandler::TextCallback callback)
{
    // Normal parameters come first, then persistent ones; transient ids are not listed.
    juce::String text ("ParameterID | Parameter Name: Display Value \n  Normal Parameters \n");

    auto addLine = [this, &text] (int id) {
        text << getParamIdString (id) << " | " << getParameterName (id) << ": " << getParameterText (id) << "\n";
    };

    for (int id = 0; id < getParameters().size(); ++id)
        addLine (id);

    text << "Persistent Parameters: \n";
    for (int i = 0; i < getNumPersistentParameters(); ++i)
        addLine (ZJ_PERSISTENT_PARAM_BASE + i);

    if (callback)
        callback (text, text.length());
}

void ZuJuceProcessorBase::resizeEditorWindow (juce::Point<int> size, bool fullScreen)
{
    auto* editor = getActiveEditor();
    if (editor == nullptr)
        return;

    // An editor on the desktop has its own peer, and an editor inside a host window uses its
    // parent's. With neither, nothing is resized. Otherwise the window is placed at 0,0 with the
    // given size.
    auto* peer = editor->isOnDesktop() ? editor->getPeer() : (editor->getParentComponent() != nullptr ? editor->getParentComponent()->getPeer() : nullptr);
    if (peer != nullptr)
        peer->setBounds ({ 0, 0, size.x, size.y }, fullScreen);
}

int ZuJuceProcessorBase::getNumChannels()
{
    // The wider side decides: mono in and stereo out gives 2.
    return juce::jmax (getTotalNumInputChannels(), getTotalNumOutputChannels());
}

void ZuJuceProcessorBase::setOfflineProcessing (bool isOffline)
{
    // A repeated state returns early, so the hook runs only on a real switch.
    if (m_offlineProcessing == isOffline)
        return;

    m_offlineProcessing = isOffline;
    onOfflineProcessingChanged (isOffline);
}

void ZuJuceProcessorBase::clearCpuHistogram()
{
    // Every bucket goes back to 0.
    std::fill (std::begin (m_cpuHistogram), std::end (m_cpuHistogram), 0);
}
