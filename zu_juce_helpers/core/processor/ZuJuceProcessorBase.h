#pragma once

#include "core/audio/AudioBufferDelay.h"
#include "core/audio/CDelayFilter.h"
#include "core/system/ZuClock.h"
#include "core/processor/ZuJuceChannelUser.h"
#include "core/processor/ZuJuceDispatchHandler.h"
#include "core/processor/ZuJuceEditorLink.h"
#include "core/processor/ZuJuceParamValue.h"
#include "core/presets/ZuJucePreset.h"
#include "core/presets/ZuJucePresetBrowserTable.h"
#include "core/processor/ZuJuceProfiler.h"
#include "core/product/ZuProductInfo.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

class ZuJuceHostParameter;

/** Base of every product processor: owns what the audio side of a plug-in
    needs besides the product's own signal processing.

    - Parameters in three groups (normal, persistent, transient), their records
      and the guarded set routine `setParam`, host gestures and notifications.
    - Undo, redo and the A/B pair (the processor is its own UndoManager).
    - The 46 program slots, the plug-in state and the default preset.
    - The per-block frame around the product's `processAudio`: profiling,
      latency alignment, play head, offline passes, CPU-load histogram.
    - The process log, numbered requests of an outside dispatch component.

    A product derives from it, fills in the pure virtual operations (parameter
    tables, audio path), names its command ids in its ZuProductInfo and, in
    its constructor, sets the three parameter counts, declares its parameters
    in id order, creates its observers, loads its default preset, copies the
    current program into the A/B alternate, calls notifyAllParameters() and
    ends with onConstructed().
    The product's creation function starts the 50 ms timer.

    Threads: construction, destruction, the timer, state, programs, presets and
    requests run on the message thread; processBlock and processAudio on the
    host's audio thread. Parameter records are plain memory that the audio
    thread reads without locking. The guarded set never runs on the audio
    thread: the play head's frame rate reaches its parameter through the timer.
    Hosts call state and program changes on threads of their own, beside the
    message thread: the guarded set runs under the undo lock, one at a time. Lock order: state lock, then undo lock, then
    one gesture-list lock (the two gesture-list locks are never held together).
*/
class ZuJuceProcessorBase : public juce::AudioProcessor,
                            public juce::Timer,
                            public juce::UndoManager,
                            public ZuJuceChannelUser,
                            public CDelayFilter<float>,
                            public ZuJuceDispatchHandler::Listener
{
public:
    /** Processing modes. */
    enum ProcessingMode
    {
        processingRealtime = 100,
        processingOfflineAnalysis = 101,
        processingOfflineRender = 102
    };

    /** Offline states. */
    enum OfflineState
    {
        offlineAnalysisRunning = 0,
        offlineAnalysisEnded = 2,
        offlineRenderRunning = 3,
        offlineRenderEnded = 5,
        offlineNever = 6
    };

    static constexpr int numProgramSlots = 46;
    static constexpr int cpuHistogramBins = 201;
    static constexpr float defaultChangeEpsilon = 1.0e-5f;
    static constexpr int maxSetRecursion = 256;

    /** @param product the product this processor belongs to: its names,
                       settings key and resources (logs, settings, presets);
                       must outlive the processor. The first processor of a
                       process also makes it the process's product, and JUCE's
                       logger the hub client's log sink, unless the program
                       chose others before.
        @param clock   what the profiler and the CPU-load histogram measure with
                       (tests pass their own); must outlive the processor. */
    explicit ZuJuceProcessorBase (const ZuProductInfo& product, const ZuClock& clock = ZuClock::getDefault());
    ~ZuJuceProcessorBase() override;

    /** The product given at construction. */
    const ZuProductInfo& getProductInfo() const noexcept { return m_product; }

    // The delay line base has a reset() of its own; the processor's is JUCE's.
    using juce::AudioProcessor::reset;

    //==============================================================================
    // juce::AudioProcessor
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    bool hasEditor() const override { return true; }

    /** The steps every product's editor creation shares: every parameter
        record of the current program, the persistent and the transient ones
        marked changed and the GUI refresh raised (the new editor shows every
        value), the editor made by createProductEditor, its GUI timer started
        when it is a ZuJuceEditorLink. Message thread. */
    juce::AudioProcessorEditor* createEditor() override;

    /** The product's editor for this processor; null: none. */
    virtual juce::AudioProcessorEditor* createProductEditor() { return nullptr; }

    /** The open editor registers itself here while it lives (null when it
        goes); the destructor detaches a registered editor. Message thread. */
    void setEditorLink (ZuJuceEditorLink* editor) noexcept { m_editorLink.store (editor); }
    ZuJuceEditorLink* getEditorLink() const noexcept { return m_editorLink.load(); }

    // The per-id parameter questions. Ids of every group are accepted (not only
    // host indexes); JUCE 7's parameter objects forward to them.
    float getParameter (int index) override;
    void setParameter (int index, float newValue) override;
    const juce::String getParameterName (int id) override;
    juce::String getParameterName (int id, int maximumStringLength) override;
    const juce::String getParameterText (int id) override;
    juce::String getParameterText (int id, int maximumStringLength) override;
    int getParameterNumSteps (int id) override;
    bool isParameterAutomatable (int id) const override;
    bool isMetaParameter (int id) const override;

    int getNumPrograms() override { return m_numPrograms; }
    int getCurrentProgram() override { return m_currentProgram; }
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    /** setStateInformation that tells whether the state was taken. A state
        that is damaged, cut short or not ours is refused whole: nothing
        changes and the answer is false. */
    bool loadStateInformation (const void* data, int sizeInBytes);

    void numChannelsChanged() override {}
    void numBusesChanged() override {}
    void processorLayoutsChanged() override;

    //==============================================================================
    // What JUCE's AudioProcessor lacks and the framework needs: settable
    // defaults, product data on its own, and the offline (AudioSuite) hooks.
    void setParameterDefaultValue (int index, float value);
    virtual void setExtraState (const void* data, int sizeInBytes);
    virtual void setOfflineProcessing (bool isOffline);
    virtual void beginOfflineAnalysis();
    virtual void beginOfflineRender();
    virtual void processOfflineAnalysis (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    virtual void processOfflineRender (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    virtual void endOfflineAnalysis();
    virtual void endOfflineRender();

    //==============================================================================
    // The base's own virtual operations, in slot order.
    virtual int getNumChannels();
    virtual void createObservers() {}
    virtual void releaseObservers() {}
    virtual juce::int64 handleRequest (juce::uint32 magic, int code, void* data, float value);
    virtual void handleCustomRequest (void* data) { juce::ignoreUnused (data); }
    virtual void setFileDetails (std::unique_ptr<juce::XmlElement> xml);
    virtual bool handleTokenList (const juce::StringArray& tokens);
    virtual juce::String getParamIdString (int id) = 0;
    virtual int getParamIndexFromIdString (const juce::String& idString) = 0;
    virtual float getParamRangeStart (int id) = 0;
    virtual float getParamRangeEnd (int id) = 0;
    virtual float getParamRangeInterval (int id) = 0;
    virtual bool isExcludedFromPresets (int id) = 0;
    virtual bool isShownInHints (int id) = 0;
    virtual bool isUndoable (int id) = 0;
    virtual bool isSwappedByAB (int id) = 0;
    virtual bool isHostAutomatable (int id) = 0;
    virtual int getNumPersistentParameters() { return m_numPersistentParameters; }
    virtual int getNumTransientParameters() { return m_numTransientParameters; }
    virtual void toggleAB (float value);
    virtual void copyAToB (float value);
    virtual void onParameterChanged (int id) = 0;
    virtual void onBeforeSaveAsDefault() {}
    virtual void saveAsDefault();
    virtual void onAfterSaveAsDefault() {}
    virtual bool loadDefaultPreset();
    virtual void logParameter (int id);
    virtual int getParamMapVersion() { return 1; }
    virtual int getPersistentParamMapVersion() { return 1; }
    virtual void upgradeParamMap (int fromVersion) { juce::ignoreUnused (fromVersion); }
    virtual void upgradePersistentParamMap (int fromVersion) { juce::ignoreUnused (fromVersion); }
    virtual void applyParameterValues (const ZuJuceParamSnapshot& snapshot, bool skipExcluded, bool force);
    virtual juce::File adjustPresetFolder (const juce::File& folder) { return folder; }
    virtual bool loadFirstPreset();
    virtual bool loadPreset (const juce::String& folder, const juce::String& name);
    virtual bool readCurrentPresetFile();
    virtual bool applyCurrentPreset();
    virtual bool selectNextPreset();
    virtual bool selectPreviousPreset();
    virtual bool loadNextPreset();
    virtual bool loadPreviousPreset();
    virtual bool isPresetModified();
    virtual bool isComparedForModification (int id)
    {
        juce::ignoreUnused (id);
        return true;
    }
    virtual bool isParameterReported (int id)
    {
        juce::ignoreUnused (id);
        return true;
    }
    virtual bool onPresetXmlParsed (juce::XmlElement& xml)
    {
        juce::ignoreUnused (xml);
        return false;
    }
    virtual void getSpecificData (juce::MemoryBlock& block) { juce::ignoreUnused (block); }
    virtual void setSpecificData (const void* data, int sizeInBytes) { juce::ignoreUnused (data, sizeInBytes); }
    virtual void writeExtraState (juce::XmlElement& xml) { juce::ignoreUnused (xml); }
    virtual void readExtraState (const juce::XmlElement& xml) { juce::ignoreUnused (xml); }
    virtual void processAudio (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) = 0;
    virtual void prepareAudio (double sampleRate, int maximumBlockSize) { juce::ignoreUnused (sampleRate, maximumBlockSize); }
    virtual bool timerPreHook() { return true; }
    virtual void onTimer() {}
    // The ids of the parameters the framework acts on: the product's table
    // (ZuProductInfo::commandIds) unless a product class answers otherwise.
    virtual int getShowBaseMenuId() { return m_product.commandIds.showBaseMenu; }
    virtual int getUndoId() { return m_product.commandIds.undo; }
    virtual int getRedoId() { return m_product.commandIds.redo; }
    virtual int getABId() { return m_product.commandIds.ab; }
    virtual int getAtoBId() { return m_product.commandIds.aToB; }
    virtual int getPresetNextId() { return m_product.commandIds.presetNext; }
    virtual int getPresetPrevId() { return m_product.commandIds.presetPrev; }
    virtual int getShowProfilingId() { return m_product.commandIds.showProfiling; }
    virtual int getExportSupportId() { return m_product.commandIds.exportSupport; }
    virtual int getRoutingId() { return m_product.commandIds.routing; }
    virtual int getRoutingDefaultId() { return m_product.commandIds.routingDefault; }
    virtual int getRoutingDefault71Id() { return m_product.commandIds.routingDefault71; }
    virtual int getRoutingDefault712Id() { return m_product.commandIds.routingDefault712; }
    virtual int getRoutingDefault714Id() { return m_product.commandIds.routingDefault714; }
    virtual int getTimecodeFramerateId() { return m_product.commandIds.timecodeFramerate; }
    virtual int getTimecodeFramerateDefaultId() { return m_product.commandIds.timecodeFramerateDefault; }
    virtual int getParamMapVersionId() { return m_product.commandIds.paramMapVersion; }
    virtual int getPersistentParamMapVersionId() { return m_product.commandIds.persistentParamMapVersion; }
    virtual int getResetToPresetId() { return m_product.commandIds.resetToPreset; }
    virtual int getTimecodeSupportId() { return m_product.commandIds.timecodeSupport; }
    virtual int getReservedParamId() { return ZJ_NO_PARAM_ID; }
    virtual int updateRouting (int channels);
    virtual int resolveRouting (int channels);
    virtual int getDefaultRouting (int channels);
    virtual int getDefaultRoutingForCurrentChannels();
    virtual int getTimecodeFrameRateType();
    virtual void setTimecodeFrameRateType (int type);
    virtual void onConstructed() {}
    virtual void onOfflineProcessingChanged (bool isOffline) { juce::ignoreUnused (isOffline); }

    /** Text of a parameter at a given value (hosts ask for values other than the
        current one). The base answers the current text for the current value
        and the value with two decimals otherwise; products that can say more
        override it. */
    virtual juce::String getParameterTextForValue (int id, float value);

    //==============================================================================
    // ZuJuceDispatchHandler::Listener
    void showBaseMenu() override;
    void disablePlugin() override { m_pluginDisabled = true; }
    void enablePlugin() override { m_pluginDisabled = false; }
    void handleTokenText (const juce::String& text) override;
    void markRequested() override { m_requestFlag = true; }
    void callWithZero (ZuJuceDispatchHandler::IntCallback callback) override;
    void listParameters (ZuJuceDispatchHandler::TextCallback callback) override;
    void resizeEditorWindow (juce::Point<int> size, bool fullScreen) override;

    //==============================================================================
    // Parameter model.

    /** The record of an id; ids outside every group share one dummy record. */
    ZuJuceParamValue& getParameterRecord (int id) noexcept;

    void initParameter (const juce::String& name, int id, float defaultValue);
    void initPersistentParameter (const juce::String& registryValueName, int id, float defaultValue);
    void initTransientParameter (const juce::String& name, int id, float defaultValue);

    /** The guarded set: the one entry for the editor, commands, programs,
        presets, A/B and every internal change.
        Any thread but the audio thread: sets run one at a time, under the
        undo lock (a host's state thread and the message thread may both set). */
    void setParam (int id, float value, bool force = false);

    /** Stores a clamped value, writes persistent values to the settings store,
        runs the change dispatch; notifies the host for automatable normal ids
        when asked. @returns the product's onParameterChanged result. */
    void applyParameterValue (int id, float value, bool notifyHost);

    void handleParameterChange (int id);
    void beginParameterGesture (int id);
    void endParameterGesture (int id);
    void notifyAllParameters();
    void notifyParameter (int id);
    void clearChangedFlags();
    void snapshotParameterValues (ZuJuceParamSnapshot& snapshot);
    void copyProgramSlot (ZuJuceParamSnapshot& destination, const ZuJuceParamSnapshot& source) { destination.copyProgramFrom (source); }
    /** Sets the ids [firstId, endId) that presets include from an entry of
        the second bank, names the current program after it and keeps the
        values as loaded. A slot outside the bank is refused ("ERROR: " line).
        @returns whether the slot was recalled */
    bool recallProgramSlot (int slot, int firstId, int endId);
    void pushAutomatableValuesToHost();

    //==============================================================================
    // State, versions and the default preset.

    /** The settings tree in its binary form: "VC2!", the text length, the tree
        as one line of XML without declaration, a zero byte. Replaces block's contents. */
    void writeStateXml (juce::MemoryBlock& block);

    /** A value as the state keeps it: the float widened to double with up to
        20 significant digits (0.5 stays "0.5"), whatever the locale. */
    static juce::String formatStateValue (float value);

    /** Reads the binary form of a settings tree and applies it (programs,
        preset location, product attributes). Untrusted input: anything that is
        not a complete, well-formed settings tree inside the given bytes is
        refused with an "ERROR: " log line and changes nothing.
        @returns true when the tree was applied. */
    bool readStateXml (const void* data, int sizeInBytes);

    void checkParamMapVersionCompatibility();
    void checkPersistentParamMapVersion();
    bool hasOldRegistryDefaults();
    void deleteOldRegistryDefaults();
    bool saveDefaultPresetFile();
    bool loadDefaultPresetFile();
    bool loadFoundDefaultPreset();

    /** The current preset record's folder (in its kept, escaped form) and name. */
    juce::String getPresetFolderName() const;
    juce::String getPresetName() const;

    /** Points the current preset record at a folder (escaped form) and name,
        reading nothing (the file values of the last file are forgotten).
        Refused (false, nothing changed) for a folder or name that no preset
        file can have (see isUsablePresetName; "" is the root folder): such a
        name would stand for another preset's file. */
    bool setPresetLocation (const juce::String& folderName, const juce::String& name);

    /** Why the last preset that did not load failed, in words for a status
        line ("\"Lead\" cannot be loaded: its file is empty"); "" after a read
        that worked. A preset that does not load leaves the current preset as
        it was: its folder, name, file values and program name. */
    juce::String getPresetLoadProblem() const { return m_presetLoadProblem; }

    bool usesPresetFiles() const noexcept { return m_usePresetFiles; }

    //==============================================================================
    // Routing: the layout of a Routing index for a channel count (-1: the current count).
    int resolveRoutingIndex (int index, int channels);
    int getRememberedRouting (int channels);

    /** Performs an action on the UndoManager under the undo lock and takes
        ownership of it. While an undo, a redo or a ScopedUnrecordedChanges is
        running, the action is applied without being recorded: it is part of
        the step in progress (JUCE would refuse to record it). */
    bool performUndoable (juce::UndoableAction* action);

    /** The UndoManager calls the framework makes, each under the undo lock
        (another thread may be recording). They hide UndoManager's own, so
        every caller that goes through the processor takes the lock. */
    bool undo();
    bool redo();
    void beginNewTransaction();
    void beginNewTransaction (const juce::String& actionName);
    void clearUndoHistory();

    /** While alive, changes that would be recorded as undo actions are applied
        directly. Used by steps that restore whole programs or snapshots: the
        step is one action and the values it sets are not steps of their own.
        Holds the undo lock for its lifetime. */
    class ScopedUnrecordedChanges
    {
    public:
        explicit ScopedUnrecordedChanges (ZuJuceProcessorBase& processor);
        ~ScopedUnrecordedChanges();

    private:
        ZuJuceProcessorBase& m_processor;
        const juce::ScopedLock m_lock;

        JUCE_DECLARE_NON_COPYABLE (ScopedUnrecordedChanges)
    };

    /** Receives the once-per-process warning that a session was saved with a
        newer parameter map. The default posts an asynchronous message box to
        the message thread; tests install their own to see it headless.
        Installing a handler re-arms the once-per-process warning.
        @returns the previous handler. */
    using NewerVersionWarningHandler = std::function<void (const juce::String& title, const juce::String& message)>;
    static NewerVersionWarningHandler setNewerVersionWarningHandler (NewerVersionWarningHandler handler);

    /** Marks product state pending: the timer runs timerPreHook on the next
        tick (and on one more when a request was already pending).
        Any thread. @returns the new count. */
    int requestTimerPreHook() noexcept;
    int getTimerPreHookRequests() const noexcept { return m_timerPreHookRequests.load(); }

    void clearCpuHistogram();

    //==============================================================================
    // The debug line ring the info overlay shows while its flag is set
    // (render thread; nothing in the framework adds lines).
    static constexpr int debugLineCount = 20;
    int getDebugLineCount() const noexcept { return juce::jlimit (0, debugLineCount, m_debugLineCount); }
    int getDebugLineStart() const noexcept { return m_debugLineStart; }
    /** The line in ring slot index (taken modulo the ring's size). */
    const char* getDebugLineText (int index) const noexcept { return m_debugLines[(size_t) (((index % debugLineCount) + debugLineCount) % debugLineCount)]; }
    juce::int64 getDebugLineStamp (int index) const noexcept { return m_debugLineStamps[(size_t) (((index % debugLineCount) + debugLineCount) % debugLineCount)]; }
    bool isDebugLineRingShown() const noexcept { return m_showDebugLines.load (std::memory_order_relaxed); }
    void setDebugLineRingShown (bool shown) noexcept { m_showDebugLines.store (shown, std::memory_order_relaxed); }

    //==============================================================================
    // The per-block frame's play-head reading (audio thread; also the offline
    // hooks). A frame rate it reads is set by the next timer tick.
    void updatePlayHead (const juce::AudioBuffer<float>* buffer);
    void updateOfflinePosition (const juce::AudioBuffer<float>* buffer);

    /** The time as timecode text in the current frame-rate type, with the type's name. */
    juce::String getTimecodeText();

    ZuJuceProfiler& getProfiler() noexcept { return m_profiler; }

    /** The two lists the preset browsers read: the persistent presets and the
        product programs' values (one entry per product program). */
    ZuJucePresetBrowserTable& getPersistentPresetTable() noexcept { return m_persistentPresetTable; }
    ZuJucePresetBrowserTable& getProductPresetTable() noexcept { return m_productPresetTable; }

    /** Programs the product fills itself (in the second bank), shown before the slots. */
    int getProductProgramCount() const noexcept { return m_productProgramCount; }
    /** The first program slot the constructor names "User01" and the number of them. */
    int getFirstUserProgram() const noexcept { return m_firstUserProgram; }
    int getNumUserPrograms() const noexcept { return m_numUserPrograms; }

    /** An entry of the second program bank, or null outside its 46 entries. */
    ZuJuceParamSnapshot* getSecondBankEntry (int index) noexcept { return juce::isPositiveAndBelow (index, numProgramSlots) ? &m_secondBank[(size_t) index] : nullptr; }

    //==============================================================================
    // juce::Timer: every 50 ms on the message thread (started by the creation function).
    void timerCallback() override;

    //==============================================================================
    // Fields the products, the editor and the AAX adapter read.
    int getNumNormalParameters() const noexcept { return m_numNormalParameters; }
    int getWrapperTypeNumber() const noexcept { return m_wrapperTypeNumber; }
    const juce::String& getWrapperTypeText() const noexcept { return m_wrapperTypeText; }

    /** The venue edition (the product reads "ISVENUEVERSION" when it is built): the menu leaves out its web links. */
    bool isVenueVersion() const noexcept { return m_isVenueVersion; }
    int getProcessingMode() const noexcept { return m_processingMode.load(); }
    int getOfflineState() const noexcept { return m_offlineState; }
    bool isPluginDisabled() const noexcept { return m_pluginDisabled; }
    const juce::String& getHostFilePath() const noexcept { return m_hostFilePath; }
    bool isGuiRefreshNeeded() const noexcept { return m_guiRefresh.load(); }
    void setGuiRefreshNeeded (bool needed) noexcept { m_guiRefresh = needed; }
    int getLastHintId() const noexcept { return m_lastHintId; }
    void setLastHintId (int id) noexcept { m_lastHintId = id; }
    ZuJuceParamSnapshot& getProgramSlot (int index) noexcept { return m_programs[(size_t) (juce::isPositiveAndBelow (index, numProgramSlots) ? index : 0)]; }
    ZuJuceParamSnapshot& getAlternateProgram() noexcept { return m_abAlternate; }
    ZuJuceParamSnapshot& getLoadedValues() noexcept { return m_loadedValues; }
    const int* getCpuHistogram() const noexcept { return m_cpuHistogram; }
    juce::int64 getTimeInSamples() const noexcept { return m_timeInSamples; }
    double getTimeInSeconds() const noexcept { return m_timeInSeconds; }
    double getPredictedTime() const noexcept { return m_predictedTime; }
    bool isFrameRateKnown() const noexcept { return m_frameRateKnown; }
    bool hasPositionJumped() const noexcept { return m_positionJump; }
    const AudioBufferDelay& getLatencyDelay() const noexcept { return m_latencyDelay; }
    bool isHostPlaying() const noexcept { return m_hostPlaying; }

    /** True when the last block's play head answered a position with the
        transport stopped (false before any block, or without a play head).
        Written on the audio thread; any thread may read it. */
    bool isTransportStopped() const noexcept { return m_transportStopped; }

    /** True when the last block's sample position (getTimeInSamples) moved with
        the audio: the host played, or an offline pass counted the samples. False
        with the transport stopped or without a position: the position then
        stands where it last was. Audio thread (the products' processAudio). */
    bool isPositionMoving() const noexcept { return m_positionMoving; }
    int getCurrentBlockSize() const noexcept { return m_currentBlockSize; }
    juce::uint64 getProcessedSampleCount() const noexcept { return m_processedSamples; }
    float getChangeEpsilon() const noexcept { return m_changeEpsilon; }

protected:
    /** The end of every product constructor, after its parameters and observers:
        the default preset (the user's stored defaults become the parameters'
        defaults, before a host lists them), the user programs named
        "User01".."User46" with the current values, the A/B alternate a copy of
        the current program, every parameter announced, then onConstructed(). */
    void finishProductConstruction();

    //==============================================================================
    // Set by the product constructor.
    int m_numNormalParameters = 0;
    int m_numPersistentParameters = 0;
    int m_numTransientParameters = 0;
    bool m_usePresetFiles = false;
    bool m_nameUserPrograms = true;
    int m_firstUserProgram = 0;
    int m_numUserPrograms = 0;
    int m_productProgramCount = 0;
    bool m_isVenueVersion = false;

    // Guards get/setStateInformation and setExtraState.
    juce::CriticalSection m_stateLock;

private:
    /** A gesture list with its own lock. */
    struct GestureList
    {
        juce::Array<int> ids;
        juce::CriticalSection lock;
    };

    ZuJuceHostParameter* getHostParameter (int id) const noexcept;
    void runStartUp();

    /** Runs a load that moves the current preset record; when it loads
        nothing, the record is put back whole (file values too). */
    bool keepPresetUnlessLoaded (const std::function<bool()>& load);
    bool loadNeighbourPreset (bool forward);
    void applyStateTree (const juce::XmlElement& tree, const juce::MemoryBlock* previousState);
    void postNewerVersionWarning();
    bool isNormalId (int id) const noexcept { return id >= 0 && id < m_numNormalParameters; }
    void reportRecursion();
    static int vst3DeliveredRouting (int channels);
    static int getHostTypeOnce();

    void alignLatencyDelay();

    /** Sets the timecode type the play head last reported (timer, message thread). */
    void applyHostFrameRate();
    void copyMonoInputToStereo (juce::AudioBuffer<float>& buffer);

    //==============================================================================
    bool m_pluginDisabled = false;
    juce::String m_hostFilePath;
    std::atomic<int> m_processingMode { processingRealtime }; // set by requests and hooks, read by the audio thread
    bool m_requestFlag = false;
    bool m_answerFlag = false;
    bool m_queriedFlag = false;
    int m_lastHintId = ZJ_NO_PARAM_ID;
    bool m_mapVersionSeen = false;
    bool m_persistentMapVersionSeen = false;
    float m_changeEpsilon = defaultChangeEpsilon;
    GestureList m_autoGestures;
    GestureList m_userGestures;
    bool m_setInProgress = false;
    bool m_outerIsMeta = false;
    int m_setStack[maxSetRecursion] {};
    int m_setStackCount = 0;
    int m_numPrograms = numProgramSlots;
    int m_defaultProgramCount = 0;
    std::atomic<int> m_currentProgram { 0 }; // the audio thread reads the current program's records
    ZuJuceParamSnapshot m_programs[numProgramSlots];
    ZuJuceParamSnapshot m_secondBank[numProgramSlots];
    ZuJuceParamSnapshot m_transientTable;
    ZuJuceParamSnapshot m_persistentTable;
    ZuJuceParamSnapshot m_abAlternate;
    ZuJuceParamSnapshot m_loadedValues;
    ZuJuceParamValue m_dummyRecord;

    // The current preset file (name, folder, values as read). Bound here, so
    // the version it reports is the base's until a product rebinds it.
    ZuJucePreset m_preset { this, {}, {} };
    juce::String m_presetLoadProblem;

    std::atomic<bool> m_guiRefresh { true };
    bool m_previousStateSeen = false;
    bool m_stateLoaded = false;
    juce::MemoryBlock m_keptPreviousState;
    std::atomic<bool> m_hostPlaying { false };
    std::atomic<bool> m_transportStopped { false };
    AudioBufferDelay m_latencyDelay;
    bool m_request105Flag = true;
    int m_offlineState = offlineNever;
    juce::CriticalSection m_undoLock;
    int m_unrecordedDepth = 0; // changed and read under m_undoLock
    std::atomic<bool> m_startUpDone { false }; // written under m_stateLock, read by the timer without it
    std::atomic<int> m_timerPreHookRequests { 1 };
    std::atomic<bool> m_refusedProgramPending { false }; // a host's program value selected nothing: the timer tells it the current one
    double m_offlineOrigin = 0.0;
    double m_timeInSeconds = 0.0;
    double m_predictedTime = 0.0;
    juce::int64 m_timeInSamples = 0;
    bool m_positionMoving = false; // audio thread
    int m_blockLength = 0;
    juce::uint64 m_processedSamples = 0;
    bool m_frameRateKnown = false;
    bool m_positionJump = false;

    // The timecode type of the host's frame rate, posted by the audio thread
    // for the timer to set (-1: nothing new): the guarded set never runs there.
    std::atomic<int> m_hostFrameRateType { -1 };
    int m_wrapperTypeNumber = 0;
    juce::String m_wrapperTypeText;
    const ZuProductInfo& m_product;
    const ZuClock& m_clock;
    ZuJuceProfiler m_profiler;
    std::unique_ptr<juce::FileLogger> m_supportLogger;
    int m_currentBlockSize = 0;
    int m_cpuHistogram[cpuHistogramBins] {};
    bool m_offlineProcessing = false;

    // Lines the info overlay shows while the flag is set; nothing in the framework adds any.
    char m_debugLines[debugLineCount][257] {};
    juce::int64 m_debugLineStamps[debugLineCount] {};
    int m_debugLineCount = 0;
    int m_debugLineStart = 0;
    std::atomic<bool> m_showDebugLines { false };
    std::atomic<ZuJuceEditorLink*> m_editorLink { nullptr };

    // What the preset browsers read; nothing in the processor fills them.
    ZuJucePresetBrowserTable m_persistentPresetTable;
    ZuJucePresetBrowserTable m_productPresetTable;

    juce::Array<ZuJuceHostParameter*> m_hostParameters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceProcessorBase)
};
