// Programs, the plug-in state blob, parameter-map versions, the default preset
// and the start-up of a new instance.

#include "core/processor/ZuJuceProcessorBase.h"

#include "core/processor/ZuJuceHostParameter.h"
#include "core/system/ZuRegistry.h"
#include "core/text/ZuSafeXml.h"

#include <array>
#include <cmath>
#include <mutex>
#include <optional>
#include <sstream>
#include <vector>

namespace
{
// "VC2!" read as a little-endian int32: JUCE's binary XML magic.
constexpr juce::uint32 stateMagic = 0x21324356;

// Magic and text length, then the text, then one zero byte.
constexpr int stateHeaderBytes = 8;
constexpr int stateFrameBytes = stateHeaderBytes + 1;

// 46 programs of 3000 parameters take about 7 MB of text; anything far beyond
// is not a state of ours.
constexpr juce::uint32 maxStateTextBytes = 64 * 1024 * 1024;

const char* const settingsTag = "MYPLUGINSETTINGS";
const char* const defaultPresetName = "Default";

// A registry default of this value counts as absent.
constexpr float absentRegistryDefault = -1.0e8f;

juce::String defaultValueName (ZuJuceProcessorBase& processor, int id)
{
    return "ZJDEFAULT " + processor.getParameterName (id);
}

void logError (const juce::String& text)
{
    juce::Logger::writeToLog ("ERROR: " + text);
}

/** A stored value, clamped to the parameter range; text that is no number
    keeps the fallback. JUCE's reader overflows an int on a long exponent, so
    an exponent beyond any float is settled here: the value is 0 or out of range. */
float parseStateValue (const juce::String& text, float fallback)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;

    bool nonZeroDigit = false;
    for (; p.isDigit() || *p == '.'; ++p)
        nonZeroDigit = nonZeroDigit || (*p >= '1' && *p <= '9');

    if (*p == 'e' || *p == 'E')
    {
        ++p;
        const bool negativeExponent = *p == '-';
        if (*p == '-' || *p == '+')
            ++p;
        while (*p == '0')
            ++p;

        int exponentDigits = 0;
        for (; p.isDigit(); ++p)
            ++exponentDigits;

        if (exponentDigits > 4)
            return (nonZeroDigit && ! negativeExponent && ! negative) ? 1.0f : 0.0f;
    }

    const double value = text.getDoubleValue();
    if (std::isnan (value))
        return fallback;

    return (float) juce::jlimit (0.0, 1.0, value);
}

/** A decimal integer as JUCE reads it (leading digits, 0 without any), but
    saturating instead of overflowing on long digit runs. */
int parseSmallInt (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    const bool negative = *p == '-';
    if (negative)
        ++p;

    int value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        value = juce::jmin (value * 10 + (int) (*p - '0'), 1000000);

    return negative ? -value : value;
}

/** The slot index of a "PRESET" + index element name (any case), or -1. */
int programIndexOfTag (const juce::String& tag)
{
    constexpr int prefixLength = 6; // "PRESET"
    if (tag.length() <= prefixLength || ! tag.substring (0, prefixLength).equalsIgnoreCase ("PRESET"))
        return -1;

    const auto digits = tag.substring (prefixLength);
    if (digits.length() > 2 || ! digits.containsOnly ("0123456789"))
        return -1;

    const int index = digits.getIntValue();
    return juce::String (index) == digits && index < ZuJuceProcessorBase::numProgramSlots ? index : -1;
}

const juce::XmlElement* findChildIgnoringCase (const juce::XmlElement& parent, const juce::String& tag)
{
    for (auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (tag))
            return child;

    return nullptr;
}

/** Finds the settings text in a state: the length field must leave room for
    the text and its zero byte inside the given bytes. */
bool locateStateText (const void* data, int sizeInBytes, juce::uint32& textLength, juce::String& problem)
{
    if (data == nullptr || sizeInBytes < stateFrameBytes)
    {
        problem = "a state of " + juce::String (juce::jmax (0, data != nullptr ? sizeInBytes : 0)) + " bytes is too short";
        return false;
    }

    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != stateMagic)
    {
        problem = "the state does not start with \"VC2!\"";
        return false;
    }

    textLength = juce::ByteOrder::littleEndianInt (bytes + 4);
    if (textLength > maxStateTextBytes || textLength > (juce::uint32) (sizeInBytes - stateFrameBytes))
    {
        problem = "its settings text of " + juce::String (textLength) + " bytes does not fit in the "
                  + juce::String (sizeInBytes) + " bytes given";
        return false;
    }

    if (bytes[stateHeaderBytes + textLength] != 0)
    {
        problem = "its settings text is not followed by a zero byte";
        return false;
    }

    return true;
}

/** The settings tree of a state, or nullptr with the reason. */
std::unique_ptr<juce::XmlElement> parseStateBlob (const void* data, int sizeInBytes, juce::String& problem)
{
    juce::uint32 textLength = 0;
    if (! locateStateText (data, sizeInBytes, textLength, problem))
        return {};

    const auto* text = static_cast<const char*> (data) + stateHeaderBytes;
    if (textLength == 0)
    {
        problem = "its settings text is empty";
        return {};
    }

    // Outside text: JUCE's parser must not see what it mishandles.
    juce::String why;
    auto tree = parseUntrustedXml (text, textLength, textLength, &why);
    if (tree == nullptr)
    {
        problem = "its settings text " + why;
        return {};
    }

    if (! tree->getTagName().equalsIgnoreCase (settingsTag))
    {
        problem = "its settings tree is <" + tree->getTagName() + ">, not <" + settingsTag + ">";
        return {};
    }

    return tree;
}

/** The kept block of "LOADEDFROMPREV": JUCE's base-64 form, "size.characters".
    JUCE's decoder trusts the size, so it is checked against the characters. */
bool decodeKeptState (const juce::String& text, juce::MemoryBlock& block)
{
    const int dot = text.indexOfChar ('.');
    if (dot <= 0 || dot > 10)
        return false;

    const auto size = text.substring (0, dot);
    if (! size.containsOnly ("0123456789"))
        return false;

    const juce::int64 numBytes = size.getLargeIntValue();
    const juce::int64 numCharacters = text.length() - dot - 1;
    if (numBytes * 8 > numCharacters * 6 + 7)
        return false;

    return block.fromBase64Encoding (text);
}

//==============================================================================
struct NewerVersionWarning
{
    std::mutex lock;
    ZuJuceProcessorBase::NewerVersionWarningHandler handler;
    std::atomic<bool> shown { false };

    static NewerVersionWarning& get()
    {
        static NewerVersionWarning instance;
        return instance;
    }
};

/** The warning as a user sees it: a message box on the message thread, or a
    log line where there is no display to show it on. */
void showNewerVersionMessageBox (const juce::String& title, const juce::String& message)
{
    juce::MessageManager::callAsync ([title, message] {
        if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        {
            juce::Logger::writeToLog ("WARNING: " + message);
            return;
        }

        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, title, message);
    });
}
} // namespace

juce::String ZuJuceProcessorBase::formatStateValue (float value)
{
    std::ostringstream out;
    out.imbue (std::locale::classic());
    out.precision (20);
    out << (double) value;
    return out.str();
}

//==============================================================================
// Programs

void ZuJuceProcessorBase::setCurrentProgram (int index)
{
    // JUCE's VST3 wrapper hands on a program value that is no number, or
    // infinite, as a negative index: no program to select, and slot 0's values
    // must not overwrite the current program's. The host shows that value
    // until the timer has it told the current program again.
    if (index < 0)
    {
        m_refusedProgramPending = true;
        return;
    }

    // A program change is not an edit: its values are not undo steps. And no
    // guarded set runs beside it (the undo lock is held).
    {
        const ScopedUnrecordedChanges unrecorded (*this);
        if (index <= numProgramSlots - 1)
            m_currentProgram = index;
        applyParameterValues (getProgramSlot (index), false, true);
    }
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
// State

void ZuJuceProcessorBase::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::ScopedLock sl (m_stateLock);

    juce::MemoryBlock settings;
    juce::MemoryBlock productData;
    writeStateXml (settings);
    getSpecificData (productData);

    destData.append (settings.getData(), settings.getSize());
    destData.append (productData.getData(), productData.getSize());
}

void ZuJuceProcessorBase::setStateInformation (const void* data, int sizeInBytes)
{
    loadStateInformation (data, sizeInBytes);
}

bool ZuJuceProcessorBase::loadStateInformation (const void* data, int sizeInBytes)
{
    const juce::ScopedLock sl (m_stateLock);

    // Everything is checked before anything is applied: a state the host
    // hands over may be damaged, cut short or not ours at all.
    juce::uint32 textLength = 0;
    juce::String problem;
    if (! locateStateText (data, sizeInBytes, textLength, problem))
    {
        logError ("ZuJuceProcessorBase::setStateInformation: " + problem + "; the state is ignored");
        return false;
    }

    const int productDataStart = stateFrameBytes + (int) textLength;
    if (! readStateXml (data, productDataStart))
        return false;

    if (productDataStart < sizeInBytes)
        setSpecificData (static_cast<const char*> (data) + productDataStart, sizeInBytes - productDataStart);

    checkParamMapVersionCompatibility();
    return true;
}

void ZuJuceProcessorBase::setExtraState (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;

    const juce::ScopedLock sl (m_stateLock);
    setSpecificData (data, sizeInBytes);
}

void ZuJuceProcessorBase::writeStateXml (juce::MemoryBlock& block)
{
    juce::XmlElement tree (settingsTag);
    tree.setAttribute ("CURRENTPRESET", m_currentProgram.load());
    writeExtraState (tree);

    if (m_previousStateSeen)
        tree.setAttribute ("LOADEDFROMPREV", m_keptPreviousState.toBase64Encoding());

    if (m_usePresetFiles)
    {
        auto* presetData = tree.createNewChildElement ("PRESETDATA");
        presetData->setAttribute ("FOLDERNAME", getPresetFolderName());
        presetData->setAttribute ("FILENAME", getPresetName());
    }

    const int numParameters = getParameters().size();
    for (int i = 0; i < numProgramSlots; ++i)
    {
        const auto& slot = m_programs[(size_t) i];
        auto* element = tree.createNewChildElement ("PRESET" + juce::String (i));

        for (int id = 0; id < numParameters; ++id)
            element->setAttribute (getParamIdString (id), formatStateValue (slot[id].value));

        element->setAttribute ("PRESETNAME", slot.name);
    }

    // By hand rather than with copyXmlToBinary: JUCE 7 adds an XML declaration
    // that this format does not have.
    block.reset();
    {
        juce::MemoryOutputStream out (block, false);
        out.writeInt ((int) stateMagic);
        out.writeInt (0);
        tree.writeTo (out, juce::XmlElement::TextFormat().singleLine().withoutHeader());
        out.writeByte (0);
    }

    const auto textLength = juce::ByteOrder::swapIfBigEndian ((juce::uint32) (block.getSize() - stateFrameBytes));
    block.copyFrom (&textLength, 4, sizeof (textLength));
}

bool ZuJuceProcessorBase::readStateXml (const void* data, int sizeInBytes)
{
    juce::String problem;
    auto tree = parseStateBlob (data, sizeInBytes, problem);
    if (tree == nullptr)
    {
        logError ("ZuJuceProcessorBase::readStateXml: " + problem + "; nothing was changed");
        return false;
    }

    juce::MemoryBlock previousState;
    bool hasPreviousState = false;
    if (tree->hasAttribute ("LOADEDFROMPREV"))
    {
        hasPreviousState = decodeKeptState (tree->getStringAttribute ("LOADEDFROMPREV"), previousState);
        if (! hasPreviousState)
            juce::Logger::writeToLog ("WARNING: ZuJuceProcessorBase::readStateXml: LOADEDFROMPREV is not a base-64 block; it is dropped");
    }

    applyStateTree (*tree, hasPreviousState ? &previousState : nullptr);
    return true;
}

void ZuJuceProcessorBase::applyStateTree (const juce::XmlElement& tree, const juce::MemoryBlock* previousState)
{
    // The values change as guarded sets change them: not beside one on another thread.
    const juce::ScopedLock sl (m_undoLock);

    m_mapVersionSeen = false;

    if (m_usePresetFiles)
    {
        if (auto* presetData = findChildIgnoringCase (tree, "PRESETDATA"))
        {
            const auto folder = presetData->getStringAttribute ("FOLDERNAME");
            const auto file = presetData->getStringAttribute ("FILENAME");

            if ((folder.isNotEmpty() && file.isNotEmpty()) || file == defaultPresetName)
            {
                // A name no file can have would stand for another preset's file.
                if (setPresetLocation (folder, file))
                {
                    readCurrentPresetFile();
                    changeProgramName (m_currentProgram, file);
                    updateHostDisplay();
                }
                else
                {
                    logError ("ZuJuceProcessorBase::readStateXml: the state names the preset " + quotedPresetName (file) + " in the folder "
                              + quotedPresetName (folder) + ", a name no preset file can have; no preset is selected");
                }
            }
        }
    }

    std::array<const juce::XmlElement*, numProgramSlots> slotElements {};
    for (auto* child : tree.getChildIterator())
    {
        const int index = programIndexOfTag (child->getTagName());
        if (index >= 0 && slotElements[(size_t) index] == nullptr)
            slotElements[(size_t) index] = child;
    }

    const int numParameters = getParameters().size();

    // Missing values fall back to the declared defaults, which the current
    // program's records carry.
    std::vector<float> defaults ((size_t) numParameters);
    for (int id = 0; id < numParameters; ++id)
        defaults[(size_t) id] = getParameterRecord (id).defaultValue;

    for (int i = 0; i < numProgramSlots; ++i)
    {
        auto* element = slotElements[(size_t) i];
        if (element == nullptr)
            continue;

        auto& slot = m_programs[(size_t) i];
        slot.name = element->getStringAttribute ("PRESETNAME");

        for (int id = 0; id < numParameters; ++id)
        {
            const auto idString = getParamIdString (id);
            const float fallback = defaults[(size_t) id];
            const float value = element->hasAttribute (idString) ? parseStateValue (element->getStringAttribute (idString), fallback) : fallback;

            auto& record = slot[id];
            record.previous = record.value;
            record.value = value;
            if (record.value != record.previous)
            {
                record.changed = 1;
                m_lastHintId = id;
                m_guiRefresh = true;
            }

            if (i == m_currentProgram)
            {
                onParameterChanged (id);
                if (isHostAutomatable (id))
                    if (auto* parameter = getHostParameter (id))
                        parameter->announceValue (value);
            }
        }

        // The last program read decides.
        m_mapVersionSeen = element->hasAttribute ("ParamMapVersion");
    }

    // A restored state always runs in program 0.
    const int savedProgram = parseSmallInt (tree.getStringAttribute ("CURRENTPRESET"));
    if (savedProgram >= 1 && savedProgram < numProgramSlots)
    {
        auto& first = m_programs[0];
        const auto& saved = m_programs[(size_t) savedProgram];
        first.name = saved.name;
        for (int id = 0; id < ZJ_MAX_PARAMS; ++id)
        {
            first[id].value = saved[id].value;
            first[id].previous = saved[id].value;
        }
    }
    setCurrentProgram (0);

    readExtraState (tree);

    if (previousState != nullptr)
    {
        // replaceAll, not assignment: JUCE's copy hands memcpy a null pointer for an empty block.
        m_keptPreviousState.replaceAll (previousState->getData(), previousState->getSize());
        m_previousStateSeen = true;
    }

    m_stateLoaded = true;
}

//==============================================================================
// Parameter-map versions

void ZuJuceProcessorBase::checkParamMapVersionCompatibility()
{
    checkPersistentParamMapVersion();

    const int versionId = getParamMapVersionId();

    // A state without the version is a state of the first map.
    if (! m_mapVersionSeen)
    {
        setParam (versionId, 0.001f, false);
        m_mapVersionSeen = true;
    }

    const int loaded = zuChoiceIndex (getParameterRecord (versionId).value);
    const int code = getParamMapVersion();
    if (loaded == code)
        return;

    juce::Logger::writeToLog ("ZuJuceEditorBase::checkParamMapVersionCompatibility: nLoadingInVersion=" + juce::String (loaded)
                              + ", nCodeVersion=" + juce::String (code));

    if (loaded < code)
    {
        for (int version = loaded; version < code; ++version)
            upgradeParamMap (version);

        setParam (versionId, (float) juce::jmin (code, 1000) / 1000.0f, false);
    }
    else
    {
        // A newer map is kept as loaded; the user is told once per process.
        postNewerVersionWarning();
    }
}

void ZuJuceProcessorBase::checkPersistentParamMapVersion()
{
    const int versionId = getPersistentParamMapVersionId();

    if (! m_persistentMapVersionSeen)
    {
        setParam (versionId, 0.001f, false);
        m_persistentMapVersionSeen = true;
    }

    const int loaded = zuChoiceIndex (getParameterRecord (versionId).value);
    const int code = getPersistentParamMapVersion();
    if (loaded >= code)
        return;

    for (int version = loaded; version < code; ++version)
        upgradePersistentParamMap (version);

    setParam (versionId, (float) juce::jmin (code, 1000) / 1000.0f, false);
}

ZuJuceProcessorBase::NewerVersionWarningHandler ZuJuceProcessorBase::setNewerVersionWarningHandler (NewerVersionWarningHandler handler)
{
    auto& warning = NewerVersionWarning::get();
    const std::lock_guard<std::mutex> lock (warning.lock);
    std::swap (warning.handler, handler);
    warning.shown = false;
    return handler;
}

void ZuJuceProcessorBase::postNewerVersionWarning()
{
    auto& warning = NewerVersionWarning::get();
    if (warning.shown.exchange (true))
        return;

    const juce::String message = "This session was saved with a newer version of " + m_product.name
                                 + " than the one you have installed. "
                                 + "You may lose session data if saving out with this plugin. "
                                 + "Please update to the latest version.";

    NewerVersionWarningHandler handler;
    {
        const std::lock_guard<std::mutex> lock (warning.lock);
        handler = warning.handler;
    }

    if (handler)
        handler ("WARNING", message);
    else
        showNewerVersionMessageBox ("WARNING", message);
}

//==============================================================================
// Start-up and the default preset

void ZuJuceProcessorBase::processorLayoutsChanged()
{
    runStartUp();
}

void ZuJuceProcessorBase::runStartUp()
{
    // A layout the product sets while it declares its parameters is part of
    // its construction, not the start of the instance.
    if (getParameters().isEmpty())
        return;

    bool announce = false;
    {
        // A host may restore a state on another thread meanwhile.
        const juce::ScopedLock sl (m_stateLock);
        const bool firstRun = ! m_startUpDone;
        m_startUpDone = true;

        if (firstRun && ! m_stateLoaded)
        {
            // The stored defaults became the defaults at construction (what a
            // host changed since is no default); the default preset file,
            // read only now, becomes them here. A VST3 host keeps the ones it
            // listed at construction.
            if (m_usePresetFiles)
            {
                loadDefaultPresetFile();
                for (int id = 0; id < getParameters().size(); ++id)
                    setParameterDefaultValue (id, getParameterRecord (id).value);
            }

            clearUndoHistory();
        }
        else
        {
            // Later layout changes keep what the user has: they only tell the
            // host the preset name again.
            if (m_usePresetFiles)
            {
                readCurrentPresetFile();
                changeProgramName (m_currentProgram, getPresetName());
            }
            announce = true;
        }
    }

    if (announce)
        updateHostDisplay();
}

bool ZuJuceProcessorBase::loadDefaultPreset()
{
    bool applied = false;
    for (int id = 0; id < getParameters().size(); ++id)
    {
        const auto value = readProductFloat (m_product, defaultValueName (*this, id));
        if (value.has_value() && *value != absentRegistryDefault)
        {
            setParam (id, *value, false);
            applied = true;
        }
    }

    if (m_usePresetFiles)
    {
        const auto file = readProductString (m_product, "ZJDEFAULT_PRESET_FILE");
        const auto folder = readProductString (m_product, "ZJDEFAULT_PRESET_FOLDER");
        if (file.isNotEmpty() && setPresetLocation (folder, file))
        {
            changeProgramName (m_currentProgram, file);
            updateHostDisplay();
        }
        else if (file.isNotEmpty())
        {
            logError ("ZuJuceProcessorBase::loadDefaultPreset: the stored default preset " + quotedPresetName (file) + " in the folder "
                      + quotedPresetName (folder) + ", a name no preset file can have; it is not selected");
        }
        m_defaultProgramCount = 1;
    }

    return applied;
}

void ZuJuceProcessorBase::saveAsDefault()
{
    for (int id = 0; id < getParameters().size(); ++id)
        writeProductFloat (m_product, defaultValueName (*this, id), getParameterRecord (id).value);

    if (m_usePresetFiles)
    {
        writeProductString (m_product, "ZJDEFAULT_PRESET_FOLDER", getPresetFolderName());
        writeProductString (m_product, "ZJDEFAULT_PRESET_FILE", getPresetName());
    }
}

bool ZuJuceProcessorBase::hasOldRegistryDefaults()
{
    for (int id = 0; id < getParameters().size(); ++id)
    {
        const auto value = readProductFloat (m_product, defaultValueName (*this, id));
        if (value.has_value() && *value != absentRegistryDefault)
            return true;
    }
    return false;
}

void ZuJuceProcessorBase::deleteOldRegistryDefaults()
{
    for (int id = 0; id < getParameters().size(); ++id)
        deleteProductValue (m_product, defaultValueName (*this, id));
}
