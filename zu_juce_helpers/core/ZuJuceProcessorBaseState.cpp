// Programs, the plug-in state blob, parameter-map versions and the default preset.

#include "core/ZuJuceProcessorBase.h"

#include "core/ZuProductServices.h"
#include "core/ZuRegistry.h"

namespace
{
constexpr const char* stateMagic = "VC2!";
constexpr const char* settingsTag = "MYPLUGINSETTINGS";
// Marks a stored default that loadDefaultPreset must skip.
constexpr float absentRegistryDefault = -1.0e8f;

std::optional<float> readFourByteFloat (const juce::String& valueName)
{
    juce::MemoryBlock data;
    // A value that is missing or not exactly four bytes counts as absent rather than being
    // misread.
    if (! readProductValueRaw (valueName, data) || data.getSize() != 4)
        return std::nullopt;

    float value = 0.0f;
    // memcpy copies the four stored bytes straight into a float, in the order they were stored.
    std::memcpy (&value, data.getData(), 4);
    return value;
}
} // namespace

//==============================================================================
// Programs

void ZuJuceProcessorBase::setCurrentProgram (int index)
{
    // The stored program index changes only within 0 .. numProgramSlots - 1.
    if (index <= numProgramSlots - 1 && index >= 0)
        m_currentProgram = index;

    applyParameterValues (getProgramSlot (index), false, true);
    m_guiRefresh = true;
}

const juce::String ZuJuceProcessorBase::getProgramName (int index)
{
    return getProgramSlot (index).name;
}

void ZuJuceProcessorBase::changeProgramName (int index, const juce::String& newName)
{
    getProgramSlot (index).name = newName;
    m_guiRefresh = true;
}

//==============================================================================
// State and default preset: the full behaviour arrives with the state work;
// until then these keep the processor usable in a host.

void ZuJuceProcessorBase::getStateInformation (juce::MemoryBlock& destData)
{
    // Holding m_stateLock keeps this from running alongside setStateInformation or setExtraState.
    const juce::ScopedLock sl (m_stateLock);
    juce::ignoreUnused (destData, stateMagic, settingsTag, absentRegistryDefault);
}

void ZuJuceProcessorBase::setStateInformation (const void* data, int sizeInBytes)
{
    const juce::ScopedLock sl (m_stateLock);
    juce::ignoreUnused (data, sizeInBytes);
}

void ZuJuceProcessorBase::setExtraState (const void* data, int sizeInBytes)
{
    // Null or empty data returns before the lock is taken, leaving the specific data as it was.
    if (data == nullptr || sizeInBytes == 0)
        return;

    const juce::ScopedLock sl (m_stateLock);
    setSpecificData (data, sizeInBytes);
}

void ZuJuceProcessorBase::processorLayoutsChanged() {}

bool ZuJuceProcessorBase::loadDefaultPreset()
{
    bool applied = false;
    for (int id = 0; id < getParameters().size(); ++id)
    {
        const auto value = readFourByteFloat ("ZJDEFAULT " + getParameterName (id));
        // Parameters are matched by name, not id. The sentinel value is skipped like a missing
        // one.
        if (value.has_value() && *value != absentRegistryDefault)
        {
            setParam (id, *value, false);
            applied = true;
        }
    }
    // True if at least one parameter received a stored default.
    return applied;
}

void ZuJuceProcessorBase::saveAsDefault()
{
    for (int id = 0; id < getParameters().size(); ++id)
        writeProductFloat ("ZJDEFAULT " + getParameterName (id), getParameterRecord (id).value);
}

void ZuJuceProcessorBase::checkParamMapVersionCompatibility() {}
void ZuJuceProcessorBase::checkPersistentParamMapVersion() {}
bool ZuJuceProcessorBase::hasOldRegistryDefaults() { return false; }
void ZuJuceProcessorBase::deleteOldRegistryDefaults() {}
