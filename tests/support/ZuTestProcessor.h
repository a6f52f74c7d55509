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

    /** As another product (the test plug-in's), whose command ids are this class's commandIds. */
    explicit ZuTestProcessor (const ZuProductInfo& product, const ZuClock& clock = ZuClock::getDefault());
    ~ZuTestProcessor() override;

    /** The command ids of every product it runs as (testProduct() and the
        test plug-in's), in the order of ZuProductInfo::CommandIds: the menu,
        undo, redo, A/B, A to B, next and previous preset, profiling and the
        support log, then the routing, timecode and map-version parameters and
        ResetToPreset, as its parameter table numbers them. */
    static constexpr ZuProductInfo::CommandIds commandIds { 9100, 9101, 9102, 9103, 9104, 9105, 9106, 9108, 9006, 0, 9000, 9001, 9002, 9003, 1, 9004, 2, 9005, 9109, 9007 };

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
