#pragma once

#include "ZuTestProduct.h"

#include <core/processor/ZuJuceProcessorBase.h>

#include <functional>

/** The smallest product on the processor base, with the first plug-in's
    parameter table (6 normal, 10 persistent, 11 transient ids) and per-id
    answers, for framework tests. Records what reaches the product's slots. */
class ZuTestProcessor : public ZuJuceProcessorBase
{
public:
    /** As the test product (zu::test::testProduct()).
        @param clock what the profiler and the CPU-load histogram measure with; must outlive the processor. */
    explicit ZuTestProcessor (const ZuClock& clock = ZuClock::getDefault())
        : ZuTestProcessor (zu::test::testProduct(), clock)
    {
    }

    /** As another product (the test plug-in's). */
    explicit ZuTestProcessor (const ZuProductInfo& product, const ZuClock& clock = ZuClock::getDefault());
    ~ZuTestProcessor() override;

    /** Keeps its presets as files, as a product that sets the flag in its constructor. */
    void setUsesPresetFiles (bool shouldUse) noexcept { m_usePresetFiles = shouldUse; }

    //==============================================================================
    const juce::String getName() const override { return "ZuTestProcessor"; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    const juce::String getParameterName (int id) override;
    juce::String getParameterName (int id, int maximumStringLength) override { return getParameterName (id).substring (0, maximumStringLength); }
    const juce::String getParameterText (int id) override;
    juce::String getParameterText (int id, int maximumStringLength) override { return getParameterText (id).substring (0, maximumStringLength); }
    bool isMetaParameter (int id) const override;
    bool isParameterAutomatable (int id) const override;

    juce::String getParamIdString (int id) override;
    int getParamIndexFromIdString (const juce::String& idString) override;
    float getParamRangeStart (int) override { return 0.0f; }
    float getParamRangeEnd (int) override { return 1.0f; }
    float getParamRangeInterval (int) override { return 0.0f; }
    bool isExcludedFromPresets (int id) override { return id >= 0 && id <= 2; }
    bool isShownInHints (int id) override;
    bool isUndoable (int id) override;
    bool isSwappedByAB (int) override { return true; }
    bool isHostAutomatable (int id) override { return ! (id >= 0 && id <= 2); }
    void onParameterChanged (int id) override;
    void processAudio (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    bool timerPreHook() override;
    void onTimer() override { ++onTimerCalls; }

    int getShowBaseMenuId() override { return 9100; }
    int getUndoId() override { return 9101; }
    int getRedoId() override { return 9102; }
    int getABId() override { return 9103; }
    int getAtoBId() override { return 9104; }
    int getPresetNextId() override { return 9105; }
    int getPresetPrevId() override { return 9106; }
    int getShowProfilingId() override { return 9108; }
    int getExportSupportId() override { return 9006; }
    int getRoutingId() override { return 0; }
    int getRoutingDefaultId() override { return 9000; }
    int getRoutingDefault71Id() override { return 9001; }
    int getRoutingDefault712Id() override { return 9002; }
    int getRoutingDefault714Id() override { return 9003; }
    int getTimecodeFramerateId() override { return 1; }
    int getTimecodeFramerateDefaultId() override { return 9004; }
    int getParamMapVersionId() override { return 2; }
    int getPersistentParamMapVersionId() override { return 9005; }
    int getResetToPresetId() override { return 9109; }
    int getTimecodeSupportId() override { return 9007; }

    //==============================================================================
    // What the tests look at and steer.
    juce::Array<int> changedIds; ///< every onParameterChanged, in order
    std::function<void (int)> onChanged; ///< runs inside onParameterChanged
    std::function<void (juce::AudioBuffer<float>&)> onProcess;
    bool preHookAnswer = true;
    int preHookCalls = 0;
    int onTimerCalls = 0;
    int processCalls = 0;

    using ZuJuceProcessorBase::m_stateLock;

    // Program counts a product sets in its constructor (the preset browsers list them).
    using ZuJuceProcessorBase::m_numUserPrograms;
    using ZuJuceProcessorBase::m_productProgramCount;
};
