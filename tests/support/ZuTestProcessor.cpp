#include "ZuTestProcessor.h"

namespace
{
struct Entry
{
    int id;
    const char* idString;
    const char* name;
    float defaultValue;
};

const Entry normalTable[] = {
    { 0, "Routing", "Channel Routing", 0.099f },
    { 1, "TimecodeFramerate", "Timecode Frame Rate", 0.006f },
    { 2, "ParamMapVersion", "Mapped Param Version", 0.001f },
    { 3, "Bypass", "Bypass", 0.0f },
    { 4, "AudioThru", "Audio Thru", 0.0f },
    { 5, "Gain", "Audio Gain", 0.5f },
};

const Entry persistentTable[] = {
    { 9000, "RoutingDefault", "Default Channel Routing", 0.1f },
    { 9001, "RoutingDefault_7_1", "Default Channel Routing 7.1", 0.1f },
    { 9002, "RoutingDefault_7_1_2", "Default Channel Routing 7.1.2", 0.1f },
    { 9003, "RoutingDefault_7_1_4", "Default Channel Routing 7.1.4", 0.1f },
    { 9004, "TimecodeFramerateDefault", "Default Timecode Frame Rate", 0.006f },
    { 9005, "PersistentParamMapVersion", "Mapped Persistent Param Version", 0.001f },
    { 9006, "ExportSupport", "Export Support", 0.0f },
    { 9007, "TimecodeSupport", "Timecode Support", 0.0f },
    { 9008, "AutomationOverride", "override automation", 0.0f },
    { 9009, "DummyPersistent", "place-holder dummy param", 0.0f },
};

const Entry transientTable[] = {
    { 9100, "ShowBaseMenu", "Show Menu", 0.0f },
    { 9101, "Undo", "Undo", 0.0f },
    { 9102, "Redo", "Redo", 0.0f },
    { 9103, "AB", "A/B", 0.0f },
    { 9104, "AtoB", "A to B", 0.0f },
    { 9105, "PresetNext", "Next Preset", 0.0f },
    { 9106, "PresetPrev", "Previous Preset", 0.0f },
    { 9108, "ShowProfiling", "Profiling", 0.0f },
    { 9109, "ResetToPreset", "Reset To Preset", 0.0f },
    { 9110, "DummyTransient", "place-holder dummy param", 0.0f },
};

const Entry* findEntry (int id)
{
    for (auto& e : normalTable)
        if (e.id == id)
            return &e;
    for (auto& e : persistentTable)
        if (e.id == id)
            return &e;
    for (auto& e : transientTable)
        if (e.id == id)
            return &e;
    return nullptr;
}
} // namespace

ZuTestProcessor::ZuTestProcessor (const ZuProductInfo& product, const ZuClock& clock)
    : ZuJuceProcessorBase (product, clock)
{
    m_numNormalParameters = 6;
    m_numPersistentParameters = 10;
    m_numTransientParameters = 11;

    for (auto& e : normalTable)
        initParameter (e.name, e.id, e.defaultValue);
    for (auto& e : persistentTable)
        initPersistentParameter (e.idString, e.id, e.defaultValue);
    for (auto& e : transientTable)
        initTransientParameter (e.idString, e.id, e.defaultValue);

    copyProgramSlot (getAlternateProgram(), getProgramSlot (getCurrentProgram()));
    notifyAllParameters();
    changedIds.clear();
    onConstructed();
}

ZuTestProcessor::~ZuTestProcessor() = default;

bool ZuTestProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const int ins = layouts.getMainInputChannels();
    return ins == layouts.getMainOutputChannels() && ins <= 12;
}

const juce::String ZuTestProcessor::getParameterName (int id)
{
    auto* e = findEntry (id);
    return e != nullptr ? e->name : "";
}

const juce::String ZuTestProcessor::getParameterText (int id)
{
    const float v = getParameterRecord (id).value;
    if (id == 3 || id == 4 || id == 9006 || id == 9008 || (id >= 9100 && id <= 9104) || id == 9108 || id == 9109)
        return v != 0.0f ? "On" : "Off";
    return juce::String (v, 2);
}

bool ZuTestProcessor::isMetaParameter (int id) const
{
    return id >= 0 && id <= 2;
}

bool ZuTestProcessor::isParameterAutomatable (int id) const
{
    return ! (id >= 0 && id <= 2);
}

juce::String ZuTestProcessor::getParamIdString (int id)
{
    auto* e = findEntry (id);
    return e != nullptr ? e->idString : "";
}

int ZuTestProcessor::getParamIndexFromIdString (const juce::String& idString)
{
    for (auto& e : normalTable)
        if (idString == e.idString)
            return e.id;
    for (auto& e : persistentTable)
        if (idString == e.idString)
            return e.id;
    return -1;
}

bool ZuTestProcessor::isShownInHints (int id)
{
    return ! ((id >= 0 && id <= 2) || (id >= 9000 && id <= 9007));
}

bool ZuTestProcessor::isUndoable (int id)
{
    return ! ((id >= 0 && id <= 2) || (id >= 9000 && id <= 9008) || (id >= 9100 && id <= 9108));
}

void ZuTestProcessor::onParameterChanged (int id)
{
    changedIds.add (id);
    if (onChanged)
        onChanged (id);
}

void ZuTestProcessor::processAudio (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    ++processCalls;
    if (onProcess)
        onProcess (buffer);
}

bool ZuTestProcessor::timerPreHook()
{
    ++preHookCalls;
    return preHookAnswer;
}
