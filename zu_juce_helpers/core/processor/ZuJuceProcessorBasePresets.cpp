// The current preset file: navigation, the "Default" preset file, modification.

#include "core/processor/ZuJuceProcessorBase.h"

#include "core/presets/ZuPresetFolders.h"

namespace
{
// A parameter counts as changed from its preset beyond this difference.
constexpr float presetModifiedTolerance = 1.0e-6f;
} // namespace

juce::String ZuJuceProcessorBase::getPresetFolderName() const { return m_preset.getFolderName(); }
juce::String ZuJuceProcessorBase::getPresetName() const { return m_preset.getName(); }

bool ZuJuceProcessorBase::setPresetLocation (const juce::String& folderName, const juce::String& name)
{
    if ((folderName.isNotEmpty() && ! isUsablePresetName (folderName)) || ! isUsablePresetName (name))
        return false;

    // What another file held says nothing about this one.
    m_preset.setPath (this, folderName, name);
    return true;
}

bool ZuJuceProcessorBase::readCurrentPresetFile()
{
    juce::String problem;
    auto xml = m_preset.parseFile (&problem);
    if (xml != nullptr)
        onPresetXmlParsed (*xml);

    if (m_preset.readFile (xml.get(), &problem))
    {
        m_presetLoadProblem = {};
        return true;
    }

    // A record that names no preset (a new instance with no preset file) has
    // nothing to report.
    if (m_preset.getName().isEmpty() && m_preset.getFolderName().isEmpty())
        return false;

    const auto file = m_preset.getFile();
    const auto folder = unescapePresetName (m_preset.getFolderName());
    m_presetLoadProblem = quotedPresetName (m_preset.getDisplayName()) + " cannot be loaded: " + problem;
    juce::Logger::writeToLog ("ERROR: the preset " + m_presetLoadProblem
                              + (file != juce::File() ? "; its file: " + file.getFullPathName() : "; its folder: " + quotedPresetName (folder)));
    return false;
}

bool ZuJuceProcessorBase::applyCurrentPreset()
{
    // A record that could not be read refuses to apply itself: a missing or
    // broken file leaves the parameters as they are.
    const bool read = readCurrentPresetFile();
    m_preset.applyToProcessor();
    return read;
}

bool ZuJuceProcessorBase::keepPresetUnlessLoaded (const std::function<bool()>& load)
{
    // On the heap: a record carries two full snapshots.
    auto kept = std::make_unique<ZuJucePreset> (m_preset);
    if (load())
        return true;

    m_preset = std::move (*kept);
    return false;
}

bool ZuJuceProcessorBase::loadFirstPreset()
{
    return keepPresetUnlessLoaded ([this] {
        m_preset = getCurrentPreset (this, {}, {});
        return applyCurrentPreset();
    });
}

bool ZuJuceProcessorBase::loadPreset (const juce::String& folder, const juce::String& name)
{
    const bool ok = keepPresetUnlessLoaded ([&] {
        m_preset.setPath (this, folder, name);
        return applyCurrentPreset();
    });

    // A preset of another parameter map: the product moves the applied values
    // to its own map, and the record keeps what the processor now holds.
    if (ok && m_preset.getFileVersion() != getParamMapVersion())
    {
        upgradeParamMap (m_preset.getFileVersion());
        m_preset.takeValuesFromProcessor();
        m_preset.queryFileVersion();
    }
    return ok;
}

bool ZuJuceProcessorBase::selectNextPreset()
{
    m_preset = getNextPreset (this, m_preset.getFolderName(), m_preset.getName());
    return m_preset.fileExists();
}

bool ZuJuceProcessorBase::selectPreviousPreset()
{
    m_preset = getPreviousPreset (this, m_preset.getFolderName(), m_preset.getName());
    return m_preset.fileExists();
}

bool ZuJuceProcessorBase::loadNextPreset()
{
    return loadNeighbourPreset (true);
}

bool ZuJuceProcessorBase::loadPreviousPreset()
{
    return loadNeighbourPreset (false);
}

bool ZuJuceProcessorBase::loadNeighbourPreset (bool forward)
{
    // Presets that cannot be loaded are stepped over, once round the folder
    // at most; when none loads, the current preset stays.
    const int count = juce::jmax (1, listPresetFiles (this, m_preset.getFolderName()).size());
    return keepPresetUnlessLoaded ([this, forward, count] {
        for (int i = 0; i < count; ++i)
        {
            if (forward)
                selectNextPreset();
            else
                selectPreviousPreset();

            if (applyCurrentPreset())
                return true;
        }
        return false;
    });
}

bool ZuJuceProcessorBase::isPresetModified()
{
    const auto& fileValues = m_preset.getFileValues();
    for (int id = 0; id < getParameters().size(); ++id)
    {
        const float fileValue = fileValues[id].value;
        if (fileValue > -1.0f && ! isExcludedFromPresets (id) && isComparedForModification (id)
            && std::abs (fileValue - getParameterRecord (id).value) > presetModifiedTolerance)
            return true;
    }
    return false;
}

bool ZuJuceProcessorBase::saveDefaultPresetFile()
{
    // On the heap: a record carries two full snapshots.
    auto preset = std::make_unique<ZuJucePreset> (this, juce::String(), "Default");
    preset->captureFromProcessor();
    return preset->writeFile();
}

bool ZuJuceProcessorBase::loadDefaultPresetFile()
{
    if (findPresetIndex (listPresetFiles (this, {}), "Default") < 0)
        return loadFirstPreset();

    return loadFoundDefaultPreset();
}

bool ZuJuceProcessorBase::loadFoundDefaultPreset()
{
    return keepPresetUnlessLoaded ([this] {
        int index = -1;
        m_preset = findDefaultPreset (this, index);
        return index >= 0 && applyCurrentPreset();
    });
}
