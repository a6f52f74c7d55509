#include "core/presets/ZuJucePreset.h"

#include "core/processor/ZuJuceProcessorBase.h"
#include "core/presets/ZuPresetFolders.h"
#include "core/text/ZuSafeXml.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace
{
// The characters a file name on some system cannot hold, in escape order.
constexpr juce::juce_wchar escapedCharacters[] = { '/', '\\', '<', '>', '|', ':', '*', '?', '"', '(', ')' };

// What survives in a file name; everything else is dropped.
constexpr const char* keptCharacters = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ _-.,&+%!()";

constexpr const char* tagSeparators = " \t\r\n";

constexpr const char* upperHexDigits = "0123456789ABCDEF";

/** Shortest text with up to 20 significant digits, never padded, in any locale:
    0.5 -> "0.5", 1 -> "1", 0.1f -> "0.10000000149011611938". */
juce::String formatValue (double value)
{
    char buffer[64];
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), value, std::chars_format::general, 20);
    if (result.ec != std::errc())
        return "0";

    return juce::String (buffer, (size_t) (result.ptr - buffer));
}

/** A finite number, or nothing for text that is not entirely one. */
std::optional<double> parseValue (const juce::String& text)
{
    const auto s = text.trim().toStdString();
    const char* first = s.data();
    const char* const last = first + s.size();
    if (first != last && *first == '+')
        ++first;

    double value = 0.0;
    const auto result = std::from_chars (first, last, value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != last || ! std::isfinite (value))
        return std::nullopt;

    return value;
}

const juce::XmlElement* findChild (const juce::XmlElement& parent, const char* tag)
{
    for (auto* child : parent.getChildIterator())
        if (! child->isTextElement() && child->getTagName().equalsIgnoreCase (tag))
            return child;

    return nullptr;
}

const juce::XmlElement* firstElementChild (const juce::XmlElement& parent)
{
    for (auto* child : parent.getChildIterator())
        if (! child->isTextElement())
            return child;

    return nullptr;
}

/** Tags joined by spaces; a tag with white space inside is quoted so that it
    reads back whole. Quote characters cannot be kept, empty tags are no tags. */
juce::String joinTags (const juce::StringArray& tags)
{
    juce::StringArray parts;
    for (auto tag : tags)
    {
        tag = tag.removeCharacters ("\"");
        if (tag.isEmpty())
            continue;

        parts.add (tag.containsAnyOf (tagSeparators) ? tag.quoted() : tag);
    }
    return parts.joinIntoString (" ");
}

juce::StringArray splitTags (const juce::String& text)
{
    juce::StringArray tags;
    for (auto token : juce::StringArray::fromTokens (text, tagSeparators, "\""))
    {
        token = token.removeCharacters ("\"");
        if (token.isNotEmpty())
            tags.add (token);
    }
    return tags;
}

void logError (const juce::String& text)
{
    juce::Logger::writeToLog ("ERROR: " + text);
}
} // namespace

//==============================================================================
juce::String escapePresetName (const juce::String& name)
{
    // One pass: an escaped character becomes its code (made of kept characters),
    // any other character is kept or dropped. The result is plain ASCII.
    std::string result;
    for (auto c : name)
    {
        if (std::find (std::begin (escapedCharacters), std::end (escapedCharacters), c) != std::end (escapedCharacters))
            result += { '&', upperHexDigits[(c >> 4) & 15], upperHexDigits[c & 15] };
        else if (c > 0 && c < 128 && std::strchr (keptCharacters, (int) c) != nullptr)
            result += (char) c;
    }
    return juce::String (result);
}

juce::String unescapePresetName (const juce::String& escapedName)
{
    // Codes are "%" or "&" and two hex digits, so two of them can never
    // overlap: one pass decodes exactly what replacing code by code would.
    std::vector<juce::juce_wchar> result;
    for (auto p = escapedName.getCharPointer(); ! p.isEmpty();)
    {
        auto c = p.getAndAdvance();
        if ((c == '%' || c == '&') && ! p.isEmpty() && p[1] != 0)
        {
            const auto high = p[0];
            const auto low = p[1];
            const auto* match = std::find_if (std::begin (escapedCharacters), std::end (escapedCharacters), [high, low] (juce::juce_wchar e) {
                return high == (juce::juce_wchar) upperHexDigits[(e >> 4) & 15] && low == (juce::juce_wchar) upperHexDigits[e & 15];
            });
            if (match != std::end (escapedCharacters))
            {
                c = *match;
                p += 2;
            }
        }
        result.push_back (c);
    }
    result.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (result.data()));
}

bool isUsablePresetName (const juce::String& name)
{
    const auto escaped = escapePresetName (name);
    return escaped.isNotEmpty() && ! escaped.startsWithChar ('.');
}

//==============================================================================
ZuJucePreset::ZuJucePreset()
{
    m_values.reset();
    forgetFileValues();
}

ZuJucePreset::ZuJucePreset (ZuJuceProcessorBase* processor, const juce::String& folderName, const juce::String& presetName)
{
    m_values.reset();
    setPath (processor, folderName, presetName);
}

void ZuJucePreset::setPath (ZuJuceProcessorBase* processor, const juce::String& folderName, const juce::String& presetName)
{
    m_written = m_loaded = m_captured = m_applied = false;
    setFolder (folderName);
    setName (presetName);
    m_processor = processor;
    queryFileVersion();

    // What the previous file held says nothing about this one.
    forgetFileValues();
}

void ZuJucePreset::queryFileVersion()
{
    m_fileVersion = m_processor != nullptr ? m_processor->getParamMapVersion() : -1;
}

void ZuJucePreset::setName (const juce::String& name)
{
    m_name = name;
    m_values.name = name;
}

void ZuJucePreset::setFolder (const juce::String& folderName)
{
    m_folder = escapePresetName (folderName);
    m_folderRefused = folderName.isNotEmpty() && ! isUsablePresetName (folderName);
}

void ZuJucePreset::forgetFileValues()
{
    m_fileValues.reset();
    for (auto& record : m_fileValues.records)
        record.value = -1.0f;
}

//==============================================================================
juce::File ZuJucePreset::getRootFolder() const
{
    return isFactoryPresetFolder (m_folder) ? getFactoryPresetFolder (m_processor) : getUserPresetFolder (m_processor);
}

juce::File ZuJucePreset::getFolder() const
{
    if (m_folderRefused)
        return {};

    return getPresetSubfolder (getRootFolder(), m_folder);
}

juce::File ZuJucePreset::getFile() const
{
    const auto folder = getFolder();
    if (folder == juce::File() || ! isUsablePresetName (m_name))
        return {};

    return folder.getChildFile (getEscapedName() + fileExtension);
}

bool ZuJucePreset::fileExists() const
{
    const auto file = getFile();
    return file != juce::File() && file.exists();
}

std::unique_ptr<juce::XmlElement> ZuJucePreset::parseFile() const
{
    const auto file = getFile();
    if (file == juce::File() || ! file.existsAsFile())
        return {};

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return {};

    // One byte more than allowed tells a file that is too large.
    juce::MemoryBlock data;
    in.readIntoMemoryBlock (data, (ssize_t) (maxFileBytes + 1));
    auto xml = parseDocument (data.getData(), data.getSize());
    if (xml == nullptr)
        logError ("the preset file " + file.getFullPathName() + " is not a preset document that can be read");

    return xml;
}

std::unique_ptr<juce::XmlElement> ZuJucePreset::parseDocument (const void* data, size_t numBytes)
{
    return parseUntrustedXml (data, numBytes, maxFileBytes);
}

//==============================================================================
bool ZuJucePreset::captureFromProcessor()
{
    if (m_processor == nullptr)
        return false;

    m_processor->snapshotParameterValues (m_values);
    for (int id = 0; id < m_processor->getParameters().size(); ++id)
        m_values[id].defaultValue = m_processor->getParameterRecord (id).defaultValue;

    m_productData.reset();
    m_processor->getSpecificData (m_productData);
    m_captured = true;
    return true;
}

void ZuJucePreset::takeValuesFromProcessor()
{
    if (m_processor != nullptr)
        m_processor->snapshotParameterValues (m_values);
}

bool ZuJucePreset::writeFile()
{
    if (! m_captured || m_processor == nullptr)
        return m_written;

    m_written = false;
    auto& processor = *m_processor;

    const auto file = getFile();
    if (file == juce::File())
    {
        logError ("cannot save the preset \"" + getDisplayName() + "\" in the folder \"" + unescapePresetName (m_folder)
                  + "\": a preset or folder name needs characters that a file name can keep and must not start with '.'");
        return false;
    }

    juce::XmlElement root (rootTag);
    root.setAttribute ("RegistryPath", processor.getProductInfo().key);
    root.setAttribute ("Version", processor.getProductInfo().version);
    root.setAttribute ("FileVersion", processor.getParamMapVersion());

    auto* parameters = root.createNewChildElement ("Parameters");
    for (int id = 0; id < processor.getParameters().size(); ++id)
    {
        const auto idText = processor.getParamIdString (id);
        if (! juce::XmlElement::isValidXmlName (idText))
        {
            m_fileValues[id].value = -1.0f;
            continue;
        }

        const float value = m_values[id].value;
        parameters->setAttribute (idText, formatValue ((double) value));
        m_fileValues[id].value = value;
    }

    auto* specificData = root.createNewChildElement ("SpecificData");
    if (! m_productData.isEmpty())
        if (auto productXml = juce::XmlDocument::parse (m_productData.toString()))
            specificData->addChildElement (productXml.release());

    root.createNewChildElement ("Tags")->addTextElement (joinTags (m_tags));

    const auto folder = file.getParentDirectory();
    if (const auto created = folder.createDirectory(); created.failed())
    {
        logError ("cannot create the preset folder " + folder.getFullPathName() + ": " + created.getErrorMessage());
        return false;
    }

    // A hidden file beside the target replaces it in one step: a failed save
    // leaves the previous file as it was.
    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);
    bool complete = false;
    {
        juce::FileOutputStream out (temporary.getFile());
        if (out.openedOk())
        {
            complete = out.writeText (root.toString(), false, false, nullptr);
            out.flush();
            complete = complete && out.getStatus().wasOk();
        }
    }

    m_written = complete && temporary.overwriteTargetFileWithTemporary();
    if (! m_written)
    {
        logError ("cannot write the preset file " + file.getFullPathName());
        return false;
    }

    processor.changeProgramName (processor.getCurrentProgram(), getDisplayName());
    return true;
}

bool ZuJucePreset::readFile (const juce::XmlElement* root)
{
    m_loaded = false;
    if (m_processor == nullptr || root == nullptr || ! root->getTagName().equalsIgnoreCase (rootTag))
        return false;

    auto& processor = *m_processor;

    // A document without "Parameters" is read like one whose attributes are
    // all missing: every parameter takes its default.
    const auto* parameters = findChild (*root, "Parameters");
    for (int id = 0; id < processor.getParameters().size(); ++id)
    {
        const float defaultValue = processor.getParameterRecord (id).defaultValue;
        std::optional<double> value;
        if (parameters != nullptr)
        {
            const auto idText = processor.getParamIdString (id);
            if (idText.isNotEmpty() && parameters->hasAttribute (idText))
                value = parseValue (parameters->getStringAttribute (idText));
        }

        // Not a number: refused like a missing attribute. Out of range: clamped.
        const float fileValue = value.has_value() ? (float) juce::jlimit (0.0, 1.0, *value) : -1.0f;
        m_values[id].value = value.has_value() ? fileValue : defaultValue;
        m_values[id].defaultValue = defaultValue;
        m_fileValues[id].value = fileValue;
    }
    m_values.name = m_name;

    m_fileVersion = root->getIntAttribute ("FileVersion", 0);

    // The product data and tags are the file's own: another file's never stay behind.
    m_productData.reset();
    if (const auto* specificData = findChild (*root, "SpecificData"))
        if (const auto* productXml = firstElementChild (*specificData))
        {
            const auto text = productXml->toString (juce::XmlElement::TextFormat().withoutHeader());
            m_productData.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
        }

    m_tags.clear();
    if (const auto* tags = findChild (*root, "Tags"))
        m_tags = splitTags (tags->getAllSubText());

    m_loaded = true;
    return true;
}

bool ZuJucePreset::applyToProcessor()
{
    m_applied = false;
    if (! m_loaded || m_processor == nullptr)
        return false;

    auto& processor = *m_processor;
    processor.applyParameterValues (m_values, true, false);
    processor.snapshotParameterValues (processor.getProgramSlot (juce::jmin (processor.getCurrentProgram(), ZuJuceProcessorBase::numProgramSlots - 1)));
    processor.setSpecificData (m_productData.getData(), (int) m_productData.getSize());
    processor.pushAutomatableValuesToHost();
    processor.changeProgramName (processor.getCurrentProgram(), getDisplayName());

    m_applied = true;
    return true;
}
