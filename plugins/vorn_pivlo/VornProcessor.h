#pragma once

#include <core/audio/CDelayFilter.h>
#include <core/processor/ZuJuceProcessorBase.h>
#include <core/observers/ZuJuceObserverLevelMeter.h>
#include <vorncom/VornCom.h>

#include <array>
#include <atomic>

/** Pivlo64's processor: a multichannel insert that meters up to twelve
    channels, hands every block to the hub library (so that a linked Brixel64
    can play it), delays its own output by 4096 samples and passes it on only
    while "Audio Thru" is on. The hub can replace the block by test signals.

    Per block (audio thread), in this order: the meters take the raw input, a
    running test signal replaces it, the hub gets the block (time-stamped at
    the block's sample position plus the latency, then plain), every channel
    below twelve goes through its delay line, and with Audio Thru off the
    whole buffer is silenced.

    The hub link is the vorncom::IVorn part: connected with twelve channels at
    construction, told the channel count, block size and sample rate at every
    prepare and each stop of the transport once, dropped at destruction.
    Every prepare (and reset()) silences the delay lines: nothing from before
    a restart comes out. Parameter 5
    ("Audio Gain") and the shared gain mirror each other; a linked Brixel64
    sets the shared gain through the hub. Without a hub (library missing,
    connection refused) the processor works on as a metered 4096-sample delay.

    Threads: construction, destruction, the timer, parameters and state on the
    message thread; processAudio on the audio thread; prepareAudio on the
    thread that prepares the processor. Hosts also set parameters, programs
    and states on threads of their own. The hub calls the IVorn operations
    from its own threads and writes the test state and the shared gain, which
    both sides touch only through IVorn's atomic accessors; the name handed to
    the hub is this instance's own, fixed at construction. The timer takes
    over only a shared gain that this processor did not publish itself.

    Create it through createPlugInInstance (which starts the 50 ms timer).
    Each instance holds twelve 65537-sample delay lines: keep it on the heap.
*/
class VornProcessor : public ZuJuceProcessorBase,
                      public virtual vorncom::IVorn
{
public:
    /** Channels that are metered, delayed and published; more pass untouched. */
    static constexpr int maxChannels = 12;

    /** The delay of the own output and the latency reported to the host. */
    static constexpr int latencySamples = 4096;

    /** Parameter ids: normal (host-visible) from 0, persistent (kept in the
        settings store) from 9000, commands (never saved) from 9100. */
    enum ParameterId
    {
        paramRouting = 0,
        paramTimecodeFramerate = 1,
        paramMapVersion = 2,
        paramBypass = 3,
        paramAudioThru = 4,
        paramGain = 5,

        paramRoutingDefault = 9000,
        paramRoutingDefault71 = 9001,
        paramRoutingDefault712 = 9002,
        paramRoutingDefault714 = 9003,
        paramTimecodeFramerateDefault = 9004,
        paramPersistentMapVersion = 9005,
        paramExportSupport = 9006,
        paramTimecodeSupport = 9007,
        paramAutomationOverride = 9008,
        paramDummyPersistent = 9009,

        paramShowBaseMenu = 9100,
        paramUndo = 9101,
        paramRedo = 9102,
        paramAB = 9103,
        paramAtoB = 9104,
        paramPresetNext = 9105,
        paramPresetPrev = 9106,
        paramShowProfiling = 9108,
        paramResetToPreset = 9109,
        paramDummyTransient = 9110
    };

    /** Test-signal states: the hub writes 100, 102, 104 and 105; the audio
        road moves 100 to 101, 102 to 103 and 105 to 0. */
    enum TestState
    {
        testStateNone = 0,
        testStateFadeOut = 100,
        testStateSilent = 101,
        testStateImpulse = 102,
        testStateAfterImpulse = 103,
        testStateMute = 104,
        testStateFadeIn = 105
    };

    /** The sample that state 102 writes at the start of each channel. */
    static constexpr float testImpulseLevel = 0.01f;

    VornProcessor();
    ~VornProcessor() override;

    //==============================================================================
    // juce::AudioProcessor
    const juce::String getName() const override { return "Tovian Pivlo"; }
    void releaseResources() override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }

    /** A new VornEditor (the base's createEditor marks every value for it and starts its timer). */
    juce::AudioProcessorEditor* createProductEditor() override;

    /** Silences the delay lines (the host restarts processing). */
    void reset() override;

    const juce::String getParameterName (int id) override;
    juce::String getParameterName (int id, int maximumStringLength) override;
    const juce::String getParameterText (int id) override;
    juce::String getParameterText (int id, int maximumStringLength) override;
    juce::String getParameterTextForValue (int id, float value) override;
    int getParameterNumSteps (int id) override;
    bool isParameterAutomatable (int id) const override;
    bool isMetaParameter (int id) const override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    // ZuJuceProcessorBase
    void createObservers() override;
    void releaseObservers() override;
    juce::String getParamIdString (int id) override;
    int getParamIndexFromIdString (const juce::String& idString) override;
    float getParamRangeStart (int) override { return 0.0f; }
    float getParamRangeEnd (int) override { return 1.0f; }
    float getParamRangeInterval (int) override { return 0.0f; }
    bool isExcludedFromPresets (int id) override;
    bool isShownInHints (int id) override;
    bool isUndoable (int id) override;
    bool isSwappedByAB (int) override { return true; }
    bool isHostAutomatable (int id) override;
    void onParameterChanged (int id) override;
    void writeExtraState (juce::XmlElement& xml) override;
    void readExtraState (const juce::XmlElement& xml) override;
    void processAudio (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void prepareAudio (double sampleRate, int maximumBlockSize) override;
    bool timerPreHook() override { return true; }
    void onTimer() override;

    //==============================================================================
    // Pivlo's own operations.

    /** Runs the current test state on the block and moves it on (audio thread). */
    virtual void testSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);

    /** Sets every delay line to this delay (limited to a line's capacity) and,
        when that changed anything, reports it to the host as the latency. */
    virtual void setLatency (int samples);

    //==============================================================================
    // vorncom::IVorn: what the hub asks of this instance (from any thread).

    /** "PIVLO " and the instance number: this instance's default name. The
        text belongs to the instance and never changes, so any thread may read it. */
    const char* getVornName() override { return m_vornName; }

    /** A connection linked to this one ended: any running test signal stops. */
    void resetTestState (int32_t id) override;

    int32_t getInterfaceMagic() override { return vorncom::publisherMagic; }
    int32_t getInterfaceVersion() override { return 2; }

    /** Only receivers link; a publisher is linked to. */
    void onLinkRequest (int32_t id, int32_t otherId) override { juce::ignoreUnused (id, otherId); }

    //==============================================================================
    /** 1 for the first processor of the process, then 2, 3 ... */
    int getInstanceNumber() const noexcept { return m_instanceNumber; }

    /** The level observer of channel i (0..11), for the meters; nullptr outside. */
    ZuJuceObserverLevelMeter* getMeter (int channel) const noexcept;

    /** True when the maker's setting "ISVENUEVERSION" is "1". */
    bool isVenueVersion() const noexcept { return m_isVenueVersion; }

    /** True once the current stop of the transport has been noted (and told
        to the hub, when there is one); false again once the transport plays. */
    bool isStopNotified() const noexcept { return m_stopNotified; }

private:
    /** The text of a parameter at a value (shared by the current-value and the host's questions). */
    juce::String textForValue (int id, float value);

    /** The timecode type a TimecodeFramerate value stands for, without repairing the parameter. */
    int timecodeTypeForValue (float value);

    /** Hands a gain of parameter 5 to the hub (any thread that sets parameters). */
    void publishGain (float gain);

    std::array<CDelayFilter<float>, maxChannels> m_delayLines;
    bool m_stopNotified = false;
    std::array<ZuJuceObserverLevelMeter::Ptr, maxChannels> m_meters;
    int m_instanceNumber = 0;
    char m_vornName[32] = {};

    // The gain this processor last handed to the hub; the timer takes a
    // shared gain that differs from it for the hub's own.
    std::atomic<float> m_publishedGain { 0.5f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornProcessor)
};
