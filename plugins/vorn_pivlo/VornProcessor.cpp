#include "VornProcessor.h"
#include "VornEditor.h"
#include "VornProductInfo.h"

#include <core/layouts/ChannelLayout.h>
#include <core/system/ZuHost.h>
#include <core/hub/ZuJuceVornUser.h>
#include <core/system/ZuRegistry.h>
#include <core/layouts/ZuRoutingLayouts.h>
#include <core/text/ZuTimecode.h>
#include <core/processor/ZuWrapperType.h>

#include <cmath>
#include <cstdio>

namespace
{
/** How a parameter's value reads as text. */
enum class TextKind
{
    routing, ///< the layout the current channel count resolves to
    timecodeFrameRate, ///< the name of the current timecode type
    mapVersion,
    persistentMapVersion,
    onOff,
    twoDecimals,
    routingDefault, ///< the layout the value names
    timecodeSupport
};

struct ParameterEntry
{
    int id;
    const char* idString;
    const char* name;
    float defaultValue;
    TextKind text;
};

const ParameterEntry normalParameters[] = {
    { VornProcessor::paramRouting, "Routing", "Channel Routing", 0.099f, TextKind::routing },
    { VornProcessor::paramTimecodeFramerate, "TimecodeFramerate", "Timecode Frame Rate", 0.006f, TextKind::timecodeFrameRate },
    { VornProcessor::paramMapVersion, "ParamMapVersion", "Mapped Param Version", 0.001f, TextKind::mapVersion },
    { VornProcessor::paramBypass, "Bypass", "Bypass", 0.0f, TextKind::onOff },
    { VornProcessor::paramAudioThru, "AudioThru", "Audio Thru", 0.0f, TextKind::onOff },
    { VornProcessor::paramGain, "Gain", "Audio Gain", 0.5f, TextKind::twoDecimals },
};

const ParameterEntry persistentParameters[] = {
    { VornProcessor::paramRoutingDefault, "RoutingDefault", "Default Channel Routing", 0.1f, TextKind::routingDefault },
    { VornProcessor::paramRoutingDefault71, "RoutingDefault_7_1", "Default Channel Routing 7.1", 0.1f, TextKind::routingDefault },
    { VornProcessor::paramRoutingDefault712, "RoutingDefault_7_1_2", "Default Channel Routing 7.1.2", 0.1f, TextKind::routingDefault },
    { VornProcessor::paramRoutingDefault714, "RoutingDefault_7_1_4", "Default Channel Routing 7.1.4", 0.1f, TextKind::routingDefault },
    { VornProcessor::paramTimecodeFramerateDefault, "TimecodeFramerateDefault", "Default Timecode Frame Rate", 0.006f, TextKind::timecodeFrameRate },
    { VornProcessor::paramPersistentMapVersion, "PersistentParamMapVersion", "Mapped Persistent Param Version", 0.001f, TextKind::persistentMapVersion },
    { VornProcessor::paramExportSupport, "ExportSupport", "Export Support", 0.0f, TextKind::onOff },
    { VornProcessor::paramTimecodeSupport, "TimecodeSupport", "Timecode Support", 0.0f, TextKind::timecodeSupport },
    { VornProcessor::paramAutomationOverride, "AutomationOverride", "override automation", 0.0f, TextKind::onOff },
    { VornProcessor::paramDummyPersistent, "DummyPersistent", "place-holder dummy param", 0.0f, TextKind::twoDecimals },
};

const ParameterEntry transientParameters[] = {
    { VornProcessor::paramShowBaseMenu, "ShowBaseMenu", "Show Menu", 0.0f, TextKind::onOff },
    { VornProcessor::paramUndo, "Undo", "Undo", 0.0f, TextKind::onOff },
    { VornProcessor::paramRedo, "Redo", "Redo", 0.0f, TextKind::onOff },
    { VornProcessor::paramAB, "AB", "A/B", 0.0f, TextKind::onOff },
    { VornProcessor::paramAtoB, "AtoB", "A to B", 0.0f, TextKind::onOff },
    { VornProcessor::paramPresetNext, "PresetNext", "Next Preset", 0.0f, TextKind::twoDecimals },
    { VornProcessor::paramPresetPrev, "PresetPrev", "Previous Preset", 0.0f, TextKind::twoDecimals },
    { VornProcessor::paramShowProfiling, "ShowProfiling", "Profiling", 0.0f, TextKind::onOff },
    { VornProcessor::paramResetToPreset, "ResetToPreset", "Reset To Preset", 0.0f, TextKind::onOff },
    { VornProcessor::paramDummyTransient, "DummyTransient", "place-holder dummy param", 0.0f, TextKind::twoDecimals },
};

const ParameterEntry* findParameter (int id)
{
    for (auto& e : normalParameters)
        if (e.id == id)
            return &e;
    for (auto& e : persistentParameters)
        if (e.id == id)
            return &e;
    for (auto& e : transientParameters)
        if (e.id == id)
            return &e;
    return nullptr;
}

bool isBetween (int id, int first, int last) { return id >= first && id <= last; }

/** Processors made in this process so far: the source of the instance numbers. */
std::atomic<int> instanceCounter { 0 };

/** Asked once per process: the host does not change under a running plug-in. */
bool isRunningInProTools()
{
    static const bool proTools = isHostProTools();
    return proTools;
}

int mainBusChannels (const juce::AudioProcessor::BusesLayout& layouts, bool isInput)
{
    const auto& buses = isInput ? layouts.inputBuses : layouts.outputBuses;
    return buses.isEmpty() ? 0 : ChannelLayout::fromAudioChannelSet (buses.getReference (0)).layoutSize();
}
} // namespace

//==============================================================================
VornProcessor::VornProcessor()
    : ZuJuceProcessorBase (getVornProductInfo())
{
    m_usePresetFiles = false;
    // Ids 9100 to 9110: 9107 has no parameter of its own.
    m_numNormalParameters = 6;
    m_numPersistentParameters = 10;
    m_numTransientParameters = 11;

    for (auto& e : normalParameters)
        initParameter (e.name, e.id, e.defaultValue);
    for (auto& e : persistentParameters)
        initPersistentParameter (e.idString, e.id, e.defaultValue);
    for (auto& e : transientParameters)
        initTransientParameter (e.idString, e.id, e.defaultValue);

    m_isVenueVersion = readCompanySettingString ("ISVENUEVERSION") == "1";

    // Hosts read the latency before they activate a plug-in; a change told
    // later only reaches them from the wrapper's own thread.
    setLatency (latencySamples);

    createObservers();

    finishProductConstruction();
}

VornProcessor::~VornProcessor()
{
    stopTimer();

    // First: once dropConnection returns, the hub never calls into this instance again.
    if (auto* hub = getHub())
        hub->dropConnection (getUniqueId());
}

//==============================================================================
// Observers, delay lines and the instance's name

void VornProcessor::createObservers()
{
    for (int i = 0; i < maxChannels; ++i)
    {
        m_meters[(size_t) i] = new ZuJuceObserverLevelMeter();
        m_meters[(size_t) i]->setChannel (i);
        m_delayLines[(size_t) i].setDelay (0);
    }

    // The name exists before the hub asks for it, which it does while connecting.
    m_instanceNumber = ++instanceCounter;
    std::snprintf (m_vornName, sizeof (m_vornName), "PIVLO %d", m_instanceNumber);
    m_stopNotified = false;

    connect (maxChannels);
}

void VornProcessor::releaseObservers()
{
    if (auto* hub = getHub())
        hub->dropConnection (getUniqueId());
}

void VornProcessor::resetTestState (int32_t id)
{
    juce::ignoreUnused (id);
    setTestState (testStateNone);
}

juce::AudioProcessorEditor* VornProcessor::createProductEditor()
{
    return new VornEditor (*this);
}

ZuJuceObserverLevelMeter* VornProcessor::getMeter (int channel) const noexcept
{
    return juce::isPositiveAndBelow (channel, maxChannels) ? m_meters[(size_t) channel].get() : nullptr;
}

void VornProcessor::reset()
{
    for (auto& line : m_delayLines)
        line.reset();
}

void VornProcessor::setLatency (int samples)
{
    bool changed = false;
    for (auto& line : m_delayLines)
    {
        if (line.getDelay() != samples)
        {
            line.setDelay (samples);
            changed = true;
        }
    }

    // setLatencySamples tells the host that the processor's details changed.
    if (changed && getLatencySamples() != samples)
        setLatencySamples (samples);
}

//==============================================================================
// The audio road

void VornProcessor::processAudio (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int numChannels = juce::jmin (buffer.getNumChannels(), maxChannels);
    const int numSamples = buffer.getNumSamples();

    for (int i = 0; i < numChannels; ++i)
        m_meters[(size_t) i]->process (buffer);

    const int state = getTestState();
    if (state >= testStateFadeOut && state <= testStateFadeIn)
        testSignal (buffer, midi);

    // The hub gets the block as the test signal left it, before the delay. It
    // reads as many channel pointers as the connection carries (up to twelve,
    // whatever this buffer has): the ones past the buffer are null, i.e. silence.
    if (auto* hub = getHub())
    {
        const float* channels[maxChannels] = {};
        for (int i = 0; i < numChannels; ++i)
            channels[i] = buffer.getReadPointer (i);

        const auto id = getUniqueId();
        hub->pushAudioTimestamped (id, channels, numSamples, getTimeInSamples() + getLatencySamples());
        hub->pushAudio (id, channels, numSamples);
    }

    for (int i = 0; i < numChannels; ++i)
        m_delayLines[(size_t) i].processBlock (buffer.getWritePointer (i), numSamples);

    // Exactly 0 is off; clear() zeroes every channel unless the buffer already is clear.
    if (getParameterRecord (paramAudioThru).value == 0.0f)
        buffer.clear();
}

void VornProcessor::testSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ignoreUnused (midi);

    const int state = getTestState();
    const int numSamples = buffer.getNumSamples();
    int next = state;

    switch (state)
    {
        case testStateFadeOut:
            buffer.applyGainRamp (0, numSamples, 1.0f, 0.0f);
            next = testStateSilent;
            break;

        case testStateImpulse:
            buffer.clear();
            if (numSamples > 0)
                for (int i = 0; i < juce::jmin (buffer.getNumChannels(), maxChannels); ++i)
                    buffer.setSample (i, 0, testImpulseLevel);
            next = testStateAfterImpulse;
            break;

        case testStateSilent:
        case testStateAfterImpulse:
        case testStateMute:
            buffer.clear();
            break;

        case testStateFadeIn:
            buffer.applyGainRamp (0, numSamples, 0.0f, 1.0f);
            next = testStateNone;
            break;

        default:
            return;
    }

    // Only from the state acted on: a state the hub wrote meanwhile wins.
    if (next != state)
        replaceTestState (state, next);
}

//==============================================================================
// Preparing, the timer and parameter changes

void VornProcessor::prepareAudio (double sampleRate, int maximumBlockSize)
{
    if (auto* hub = getHub())
    {
        // A hub without the version entry carries at most 8 channels.
        int32_t major = 0, minor = 0;
        const bool currentHub = checkManagerVersion (this, &major, &minor);

        int channels = getMainBusNumInputChannels();
        if (! currentHub)
            channels = juce::jmin (channels, (int) vorncom::oldManagerMaxChannels);

        hub->setChannelCount (getUniqueId(), channels);
        hub->setBlockSize (getUniqueId(), maximumBlockSize);

        // A linked Brixel64 compares it with its own (a hub that reports rates).
        tellSampleRate (this, sampleRate);
    }

    setGuiRefreshNeeded (true);
    setLatency (latencySamples);

    // Nothing from before a restart comes out, also for a host that prepares
    // again without stopping the processing first (which calls reset()).
    reset();
}

void VornProcessor::onTimer()
{
    // What the audio thread last saw of the transport; the play head itself
    // belongs to the audio thread.
    if (! isTransportStopped())
    {
        m_stopNotified = false;
    }
    else if (! m_stopNotified)
    {
        if (auto* hub = getHub())
            hub->transportStopped (getUniqueId());
        m_stopNotified = true;
    }

    // A gain the hub wrote (a linked Brixel64's trim) becomes a change of
    // parameter 5, as if the user had made it (undo step, host notification).
    // Only that: a shared gain that differs from the parameter because a
    // change of the parameter on another thread has not reached it yet is
    // not taken back. A change published meanwhile wins; a non-number
    // changes nothing.
    float published = m_publishedGain.load();
    const float shared = getSharedGain();
    if (! std::isnan (shared) && shared != published && m_publishedGain.compare_exchange_strong (published, shared))
        setParam (paramGain, shared, false);
}

void VornProcessor::onParameterChanged (int id)
{
    const auto& record = getParameterRecord (id);

    // Every value the gain record takes, also one that a program or a state
    // brings back unchanged: the record then reads another program's value.
    if (id == paramGain)
        publishGain (record.value);

    if (record.value == record.previous)
        return;

    if (id != paramGain && id != paramShowBaseMenu)
        requestTimerPreHook();
}

void VornProcessor::publishGain (float gain)
{
    // The shared gain first: the timer reads them the other way round, so it
    // never sees this gain published and the shared one still old.
    setSharedGain (gain);
    m_publishedGain = gain;
}

//==============================================================================
// Extra state: the link to the hub

void VornProcessor::writeExtraState (juce::XmlElement& xml)
{
    ZuJuceVornUser::writeLinkInfo (&xml, this);
}

void VornProcessor::readExtraState (const juce::XmlElement& xml)
{
    ZuJuceVornUser::readLinkInfo (&xml, this);
}

//==============================================================================
// Parameter table and per-id answers

const juce::String VornProcessor::getParameterName (int id)
{
    auto* e = findParameter (id);
    return e != nullptr ? e->name : "";
}

juce::String VornProcessor::getParameterName (int id, int maximumStringLength)
{
    return getParameterName (id).substring (0, maximumStringLength);
}

const juce::String VornProcessor::getParameterText (int id)
{
    return textForValue (id, getParameterRecord (id).value);
}

juce::String VornProcessor::getParameterText (int id, int maximumStringLength)
{
    return getParameterText (id).substring (0, maximumStringLength);
}

juce::String VornProcessor::getParameterTextForValue (int id, float value)
{
    return textForValue (id, value);
}

int VornProcessor::timecodeTypeForValue (float value)
{
    // An out-of-range type stands for the default type, as the timecode reader takes it.
    const int type = zuChoiceIndex (value);
    if (type < zuNumTimecodeTypes)
        return type;

    const int fallback = zuChoiceIndex (getParameterRecord (getTimecodeFramerateDefaultId()).value);
    return fallback < zuNumTimecodeTypes ? fallback : 6;
}

juce::String VornProcessor::textForValue (int id, float value)
{
    auto* e = findParameter (id);
    const auto kind = e != nullptr ? e->text : TextKind::twoDecimals;

    switch (kind)
    {
        case TextKind::routing:
            return routingLayoutName (resolveRoutingIndex (zuChoiceIndex (value), -1));

        case TextKind::timecodeFrameRate:
            // Both the parameter and its default show the type in use.
            return getTimecodeFrameRateName (timecodeTypeForValue (id == paramTimecodeFramerate ? value : getParameterRecord (paramTimecodeFramerate).value));

        case TextKind::mapVersion:
            return juce::String (getParamMapVersion());

        case TextKind::persistentMapVersion:
            return juce::String (getPersistentParamMapVersion());

        case TextKind::onOff:
            return value != 0.0f ? "On" : "Off"; // a non-number is not 0: "On"

        case TextKind::routingDefault:
            return routingLayoutName (zuChoiceIndex (value));

        case TextKind::timecodeSupport:
        {
            const int index = zuChoiceIndex (value);
            return juce::isPositiveAndBelow (index, TIMECODE_SUPPORT_CHOICES.size()) ? TIMECODE_SUPPORT_CHOICES[index] : juce::String();
        }

        case TextKind::twoDecimals:
        default:
            return juce::String (value, 2);
    }
}

int VornProcessor::getParameterNumSteps (int id)
{
    juce::ignoreUnused (id);
    return 0x7fffffff;
}

bool VornProcessor::isParameterAutomatable (int id) const
{
    if (id == ZJ_NO_PARAM_ID)
        return isRunningInProTools();
    return ! isBetween (id, 0, 2);
}

bool VornProcessor::isMetaParameter (int id) const
{
    return isBetween (id, 0, 2);
}

juce::String VornProcessor::getParamIdString (int id)
{
    auto* e = findParameter (id);
    return e != nullptr ? e->idString : "";
}

int VornProcessor::getParamIndexFromIdString (const juce::String& idString)
{
    // Normal and persistent ids only: commands are never saved, so never looked up.
    for (auto& e : normalParameters)
        if (idString == e.idString)
            return e.id;
    for (auto& e : persistentParameters)
        if (idString == e.idString)
            return e.id;
    return -1;
}

bool VornProcessor::isExcludedFromPresets (int id)
{
    return isBetween (id, 0, 2);
}

bool VornProcessor::isShownInHints (int id)
{
    return ! (isBetween (id, 0, 2) || isBetween (id, 9000, 9007));
}

bool VornProcessor::isUndoable (int id)
{
    return ! (isBetween (id, 0, 2) || isBetween (id, 9000, 9008) || isBetween (id, 9100, 9108));
}

bool VornProcessor::isHostAutomatable (int id)
{
    return ! isBetween (id, 0, 2);
}

bool VornProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const int ins = mainBusChannels (layouts, true);
    const int outs = mainBusChannels (layouts, false);

    const int wrapper = getWrapperTypeNumber();
    if ((wrapper == zu::wrapperTypeAU || wrapper == zu::wrapperTypeAUv3) && isHostAbleton())
        return ins == 2 || outs == 2;

    return ins == outs && ins <= maxChannels;
}
