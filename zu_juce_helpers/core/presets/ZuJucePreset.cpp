#include "core/presets/ZuJucePreset.h"

#include "core/processor/ZuJuceProcessorBase.h"
#include "core/presets/ZuPresetFolders.h"
#include "core/text/ZuSafeXml.h"
#include "core/text/ZuUtf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace
{
// The characters a file name on some system cannot hold, in escape order.
constexpr juce::juce_wchar escapedCharacters[] = { '/', '\\', '<', '>', '|', ':', '*', '?', '"', '(', ')' };

// What a file name holds as it is; every other character is written as codes.
constexpr const char* keptCharacters = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ _-.,&+%!()";

bool isEscapedCharacter (juce::juce_wchar c)
{
    return std::find (std::begin (escapedCharacters), std::end (escapedCharacters), c) != std::end (escapedCharacters);
}

/** Whether escapePresetName writes the character as codes: one of the eleven,
    or any character that a file name does not keep as it is. */
bool isWrittenAsCodes (juce::juce_wchar c)
{
    return isEscapedCharacter (c) || ! (c > 0 && c < 128 && std::strchr (keptCharacters, (int) c) != nullptr);
}

/** The bytes a String holds a character in: its UTF-8, and for a code that
    is no Unicode character (a lone surrogate) the same pattern, ED A0 80 for
    U+D800. Those bytes never read back as a character (unescapePresetName
    decodes only well-formed UTF-8), and no character's UTF-8 equals them. */
std::string utf8Bytes (juce::juce_wchar c)
{
    if (c == 0)
        return {};

    char bytes[8] = {};
    juce::CharPointer_UTF8 (bytes).write (c);
    return std::string (bytes, juce::CharPointer_UTF8::getBytesRequiredFor (c));
}

/** True for a Unicode scalar value other than NUL: no surrogate, nothing
    past U+10FFFF. A String read from malformed UTF-8 (an overlong C0 80)
    holds a NUL, which no file name can have and escaping would drop,
    leaving another name's form. */
bool isUnicodeCharacter (juce::juce_wchar c)
{
    return c > 0 && c <= 0x10FFFF && ! (c >= 0xD800 && c <= 0xDFFF);
}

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

/** Puts the written temporary file in the target's place. rename() replaces
    a file in one step and never a folder, where JUCE's replaceFileIn would
    delete an empty folder of the target's name. Five attempts, 100 ms apart,
    as JUCE makes them. */
bool moveOverTarget (const juce::File& temporary, const juce::File& target)
{
    constexpr int attempts = 5;
    constexpr int pauseMs = 100;
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        if (attempt > 0)
            juce::Thread::sleep (pauseMs);

        if (std::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0)
            return true;
    }
    return false;
}
} // namespace

//==============================================================================
juce::String escapePresetName (const juce::String& name)
{
    // One pass: a character is kept or written as codes, which are made of
    // kept characters. The result is plain ASCII and escapes to itself.
    std::string result;
    for (auto c : name)
    {
        if (! isWrittenAsCodes (c))
        {
            result += (char) c;
            continue;
        }

        for (const auto byte : utf8Bytes (c))
        {
            const auto b = (unsigned char) byte;
            result += { '&', upperHexDigits[b >> 4], upperHexDigits[b & 15] };
        }
    }
    return juce::String (result);
}

namespace
{
/** The byte that two upper-case hex digits stand for, or -1. */
int hexByte (juce::juce_wchar high, juce::juce_wchar low)
{
    const auto digit = [] (juce::juce_wchar c) {
        if (c >= '0' && c <= '9')
            return (int) (c - '0');
        if (c >= 'A' && c <= 'F')
            return (int) (c - 'A' + 10);
        return -1;
    };
    const int h = digit (high), l = digit (low);
    return h < 0 || l < 0 ? -1 : h * 16 + l;
}

/** The byte of the code ("&" or "%" and two hex digits) at a position, or -1. */
int codeAt (const std::vector<juce::juce_wchar>& text, size_t i, juce::juce_wchar mark)
{
    return i + 2 < text.size() && text[i] == mark ? hexByte (text[i + 1], text[i + 2]) : -1;
}

/** How many bytes a UTF-8 sequence has that starts with this byte; 0 when it
    cannot start one. */
size_t sequenceLength (int lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}
} // namespace

juce::String unescapePresetName (const juce::String& escapedName)
{
    // Only what escapePresetName writes is decoded: the eleven characters
    // (also after "%"), other ASCII characters it does not keep, and the
    // codes of one whole, well-formed UTF-8 sequence. Anything else reads as
    // it stands ("&41" stays "&41", "&C3" alone stays "&C3"), so every name
    // that escapes to itself without such codes reads back unchanged.
    std::vector<juce::juce_wchar> text;
    for (auto c : escapedName)
        text.push_back (c);

    std::vector<juce::juce_wchar> result;
    for (size_t i = 0; i < text.size();)
    {
        const int percentCode = codeAt (text, i, '%');
        if (percentCode >= 0 && isEscapedCharacter ((juce::juce_wchar) percentCode))
        {
            result.push_back ((juce::juce_wchar) percentCode);
            i += 3;
            continue;
        }

        const int code = codeAt (text, i, '&');
        if (code > 0 && code < 128 && isWrittenAsCodes ((juce::juce_wchar) code))
        {
            result.push_back ((juce::juce_wchar) code);
            i += 3;
            continue;
        }

        if (const auto length = sequenceLength (code); length > 0)
        {
            char bytes[4] = { (char) code };
            size_t count = 1;
            for (; count < length; ++count)
            {
                const int next = codeAt (text, i + 3 * count, '&');
                if (next < 0x80 || next > 0xBF)
                    break;
                bytes[count] = (char) next;
            }

            if (count == length && zu::isStrictUtf8 (bytes, length))
            {
                result.push_back (juce::CharPointer_UTF8 (bytes).getAndAdvance());
                i += 3 * length;
                continue;
            }
        }

        result.push_back (text[i++]);
    }
    result.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (result.data()));
}

bool isUsablePresetName (const juce::String& name)
{
    // A code that is no character cannot be written as given: its escaped
    // form would list as other text.
    for (auto c : name)
        if (! isUnicodeCharacter (c))
            return false;

    const auto escaped = escapePresetName (name);
    return escaped.isNotEmpty() && ! escaped.startsWithChar ('.');
}

bool fitsPresetNameLimit (const juce::String& name)
{
    // The escaped form is plain ASCII: a character is a byte.
    return escapePresetName (name).getNumBytesAsUTF8() <= (size_t) maxPresetNameBytes;
}

juce::String quotedPresetName (const juce::String& name)
{
    constexpr int longest = 40;

    // A code that is no character shows as the replacement character.
    juce::String shown;
    for (auto c : name.substring (0, longest))
        shown += juce::String::charToString (isUnicodeCharacter (c) ? c : (juce::juce_wchar) 0xFFFD);

    return (name.length() > longest ? shown + "..." : shown).quoted();
}

juce::String getNewPresetNameProblem (const juce::String& name, bool isFolder)
{
    const juce::String kind = isFolder ? "folder" : "preset";
    if (! isUsablePresetName (name))
        return quotedPresetName (name) + " cannot be the name of a " + kind;

    if (! fitsPresetNameLimit (name))
        return quotedPresetName (name) + " is too long for the name of a " + kind;

    return {};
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

    return findPresetEntry (folder, m_name, false);
}

bool ZuJucePreset::fileExists() const
{
    const auto file = getFile();
    return file != juce::File() && file.existsAsFile();
}

bool ZuJucePreset::fitsNameLimit() const
{
    // A file made by hand has its own name on disk ("Bässe.zup" rather than
    // "B&C3&A4sse.zup"); that is the name the temporary file is made from.
    const auto file = getFile();
    if (! file.existsAsFile())
        return fitsPresetNameLimit (m_name);

    return file.getFileNameWithoutExtension().getNumBytesAsUTF8() <= (size_t) maxPresetNameBytes;
}

juce::String ZuJucePreset::getWriteProblem() const
{
    if (! isUsablePresetName (m_name))
        return getNewPresetNameProblem (m_name, false);

    const auto folderName = unescapePresetName (m_folder);
    const auto folder = getFolder();
    if (folder == juce::File())
        return "the folder " + quotedPresetName (folderName) + " cannot hold presets";

    // A folder that is there keeps its name, whatever its length.
    if (m_folder.isNotEmpty() && ! folder.isDirectory() && ! fitsPresetNameLimit (folderName))
        return getNewPresetNameProblem (folderName, true);

    if (! fitsNameLimit())
        return getNewPresetNameProblem (m_name, false);

    const auto file = getFile();
    if (file.exists() && ! file.existsAsFile())
        return "the folder " + quotedPresetName (file.getFileName()) + " is in the way of the preset " + quotedPresetName (m_name);

    return {};
}

std::unique_ptr<juce::XmlElement> ZuJucePreset::parseFile (juce::String* problem) const
{
    const auto refuse = [problem] (const juce::String& why) -> std::unique_ptr<juce::XmlElement> {
        if (problem != nullptr)
            *problem = why;
        return {};
    };

    if (! isUsablePresetName (m_name))
        return refuse ("no preset file can have that name");
    if (getFolder() == juce::File())
        return refuse ("no preset folder can have the name " + quotedPresetName (unescapePresetName (m_folder)));

    const auto file = getFile();
    if (file.isDirectory())
        return refuse ("a folder is in the place of its file");
    if (! file.existsAsFile())
        return refuse ("its file is not there");

    juce::FileInputStream in (file);
    if (in.failedToOpen())
        return refuse ("its file cannot be read (" + in.getStatus().getErrorMessage() + ")");

    // One byte more than allowed tells a file that is too large.
    juce::MemoryBlock data;
    in.readIntoMemoryBlock (data, (ssize_t) (maxFileBytes + 1));
    if (in.getStatus().failed())
        return refuse ("its file cannot be read (" + in.getStatus().getErrorMessage() + ")");
    if (data.isEmpty())
        return refuse ("its file is empty");
    if (data.getSize() > maxFileBytes)
        return refuse ("its file is too large to be a preset (more than " + juce::String ((int) (maxFileBytes / (1024 * 1024))) + " MB)");

    juce::String textProblem;
    auto xml = parseDocument (data.getData(), data.getSize(), &textProblem);
    if (xml == nullptr)
        return refuse ("its file is not a preset document (its text " + textProblem + ")");

    return xml;
}

std::unique_ptr<juce::XmlElement> ZuJucePreset::parseDocument (const void* data, size_t numBytes, juce::String* problem)
{
    return parseUntrustedXml (data, numBytes, maxFileBytes, problem);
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

    if (const auto problem = getWriteProblem(); problem.isNotEmpty())
    {
        logError ("cannot save the preset " + quotedPresetName (m_name) + " in the folder " + quotedPresetName (unescapePresetName (m_folder)) + ": " + problem);
        return false;
    }
    const auto file = getFile();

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

    m_written = complete && moveOverTarget (temporary.getFile(), file);
    if (! m_written)
    {
        logError ("cannot write the preset file " + file.getFullPathName());
        return false;
    }

    processor.changeProgramName (processor.getCurrentProgram(), getDisplayName());
    return true;
}

bool ZuJucePreset::readFile (const juce::XmlElement* root, juce::String* problem)
{
    m_loaded = false;
    if (m_processor == nullptr || root == nullptr)
        return false;

    if (! root->getTagName().equalsIgnoreCase (rootTag))
    {
        if (problem != nullptr)
            *problem = "its file is not a preset document (its root element is <" + root->getTagName().substring (0, 40) + ">)";
        return false;
    }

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
