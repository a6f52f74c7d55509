#pragma once

#include "core/processor/ZuJuceParamValue.h"

#include <juce_core/juce_core.h>

#include <memory>

class ZuJuceProcessorBase;

//==============================================================================
/** The file-system form of a preset or folder name: eleven characters that a
    file name cannot hold, and every character outside a fixed portable set
    ("Café" as "Caf&C3&A9"), become "&" and two upper-case hex digits per
    UTF-8 byte; nothing is dropped. A code that is no Unicode character (a
    lone UTF-16 surrogate from a host) is written as the bytes a String holds
    it in, so it never vanishes into another name's form. An escaped name
    escapes to itself, and a name made only of the portable set maps to
    itself, as it always did.
    Any thread.
*/
juce::String escapePresetName (const juce::String& name);

/** Reverses escapePresetName: the codes it writes ("&2F", also the older
    "%2F", and whole UTF-8 sequences such as "&C3&A9") become their characters;
    any other "&" or "%" stays as it stands ("&41", "&2f", a lone "&C3").
    Any thread. */
juce::String unescapePresetName (const juce::String& escapedName);

/** True when a name can stand as a file or folder of its own: its escaped form
    is not empty and does not start with '.', so it can be neither the folder
    it lives in, nor its parent, nor a hidden file that no listing shows; and
    it holds only Unicode characters, so that it lists back as itself. */
bool isUsablePresetName (const juce::String& name);

/** The longest name on disk, in bytes, of a preset (".zup" not counted) or a
    preset folder. A file name holds 255 bytes, and while a preset is saved
    JUCE's hidden temporary file lies beside it, named
    ".<name>_temp<up to 8 hex digits>.zup": 18 bytes longer than the name. */
constexpr int maxPresetNameBytes = 255 - 18;

/** True when the name a new entry gets on disk (the escaped form) is at
    most maxPresetNameBytes long. */
bool fitsPresetNameLimit (const juce::String& name);

/** A name as a message shows it: quoted, and cut short, since it may be
    anything a user typed, a host sent or a file system held. */
juce::String quotedPresetName (const juce::String& name);

/** Why a new preset (isFolder: a new preset folder) cannot take a name, in
    words for a status line, or "" when it can: a name that cannot stand as
    an entry of its own (isUsablePresetName) or one that is too long
    (fitsPresetNameLimit). */
juce::String getNewPresetNameProblem (const juce::String& name, bool isFolder);

//==============================================================================
/** One preset in memory: the values of a processor's normal parameters, the
    product's own data and a list of tags, bound to a folder and a name that
    map to one ".zup" file under the preset roots.

    A record is bound (setPath), then either captured from its processor and
    written, or read from a parsed file and applied to its processor. Reading
    accepts only what it can trust: a document of the right root, values that
    are numbers (clamped to 0..1); a failed read changes nothing. Writing goes
    through a hidden temporary file that replaces the target in one step, so a
    failed save never leaves a half-written preset behind.

    The record holds two full parameter snapshots (about 100 kB): keep it on
    the heap or inside its owner, and lists of records only as long as one
    operation needs them.

    Threads: the message thread (the processor's preset operations, the
    preset browser); file operations never run on the audio thread.
    @see ZuPresetFolders.h for the roots, listings and navigation
*/
class ZuJucePreset
{
public:
    /** Unbound: no processor, empty folder and name. */
    ZuJucePreset();

    /** Bound to a processor (may be null), a folder and a preset name, both in
        display form (an escaped form works as well). */
    ZuJucePreset (ZuJuceProcessorBase* processor, const juce::String& folderName, const juce::String& presetName);

    ZuJucePreset (const ZuJucePreset&) = default;
    ZuJucePreset (ZuJucePreset&&) = default;
    ZuJucePreset& operator= (const ZuJucePreset&) = default;
    ZuJucePreset& operator= (ZuJucePreset&&) = default;
    ~ZuJucePreset() = default;

    //==============================================================================
    /** Rebinds the record: clears its four flags and forgets the file values of
        the previous file; the file version becomes the processor's map version. */
    void setPath (ZuJuceProcessorBase* processor, const juce::String& folderName, const juce::String& presetName);

    /** File version := the processor's getParamMapVersion(), or -1 without processor. */
    void queryFileVersion();

    ZuJuceProcessorBase* getProcessor() const noexcept { return m_processor; }

    /** The preset name as given (display or escaped form); also the values' name. */
    const juce::String& getName() const noexcept { return m_name; }
    void setName (const juce::String& name);
    juce::String getEscapedName() const { return escapePresetName (m_name); }
    juce::String getDisplayName() const { return unescapePresetName (m_name); }

    /** The folder name, always kept escaped ("" is the root itself). */
    const juce::String& getFolderName() const noexcept { return m_folder; }
    void setFolder (const juce::String& folderName);

    //==============================================================================
    /** The factory root for a registered factory folder name, else the user root. */
    juce::File getRootFolder() const;

    /** The folder of this record: the root for the empty folder name, else the
        folder that lists under the folder name (findPresetEntry); an empty
        juce::File when the folder name cannot be a folder of its own. */
    juce::File getFolder() const;

    /** The preset's ".zup" file: the one in the folder that lists under the
        name (findPresetEntry); an empty juce::File when the folder or the name
        cannot be used (see isUsablePresetName). */
    juce::File getFile() const;

    /** True when a preset file (not a folder) is at getFile(). */
    bool fileExists() const;

    /** Why writeFile would write nothing, in words for a status line, or ""
        when nothing stands in its way: a folder or preset name that cannot
        be used, a name too long for the file and the temporary file beside
        it (the name on disk: the escaped name for a new file), or something
        other than a preset file, such as a folder, where the file goes. */
    juce::String getWriteProblem() const;

    /** Whether the file's name on disk (the escaped name for a new file, an
        existing file's own name) is at most maxPresetNameBytes long. */
    bool fitsNameLimit() const;

    /** Parses the record's file (bounded, see parseDocument). Null when there
        is no document to read: a name that no file can have, no file, a
        folder in its place, a file that cannot be read, an empty or too large
        one, or text that is no document; problem (when given) then says why,
        in words that follow the preset's name ("its file is empty"). Logs
        nothing: the caller knows what the read was for. */
    std::unique_ptr<juce::XmlElement> parseFile (juce::String* problem = nullptr) const;

    /** Parses untrusted preset text of at most maxFileBytes with the guards
        of parseUntrustedXml (ZuSafeXml.h), which says in problem (when
        given) why it refused the text. Logs nothing. */
    static std::unique_ptr<juce::XmlElement> parseDocument (const void* data, size_t numBytes, juce::String* problem = nullptr);

    //==============================================================================
    /** Copies the processor's normal parameter values and product data into
        the record. @returns the captured flag (false without processor). */
    bool captureFromProcessor();

    /** Writes a captured record to its file through a temporary file, creating
        the folder when missing. On success the processor's current program
        takes the preset's name. Does nothing unless captured; writes nothing,
        with an "ERROR: " log line, while getWriteProblem() names a problem.
        Never replaces a folder.
        @returns the written flag */
    bool writeFile();

    /** Takes the values, file version, product data and tags from a parsed
        document. Refuses (changing nothing but the loaded flag) a missing
        processor, a missing document or another root tag; for another root
        tag, problem (when given) says so as parseFile does.
        @returns the loaded flag */
    bool readFile (const juce::XmlElement* root, juce::String* problem = nullptr);

    /** Applies a loaded record: values (presets skip excluded parameters),
        product data, host notification, program name.
        @returns the applied flag */
    bool applyToProcessor();

    /** The record's values := the processor's current normal values. */
    void takeValuesFromProcessor();

    //==============================================================================
    bool isWritten() const noexcept { return m_written; }
    bool isLoaded() const noexcept { return m_loaded; }
    bool isCaptured() const noexcept { return m_captured; }
    bool isApplied() const noexcept { return m_applied; }
    int getFileVersion() const noexcept { return m_fileVersion; }

    /** Values (and defaults) of the normal parameters; its name is the preset name. */
    const ZuJuceParamSnapshot& getParamSnapshot() const noexcept { return m_values; }

    /** Each parameter's value as last read from or written to the file; -1 where
        the file did not hold the parameter (or was never read). */
    const ZuJuceParamSnapshot& getFileValues() const noexcept { return m_fileValues; }

    /** The product's data: UTF-8 XML text without a header, or empty. */
    const juce::MemoryBlock& getProductData() const noexcept { return m_productData; }

    const juce::StringArray& getTags() const noexcept { return m_tags; }
    void setTags (const juce::StringArray& tags) { m_tags = tags; }

    //==============================================================================
    /** Root tag of every preset document. */
    static constexpr const char* rootTag = "TovianAudioPreset";
    static constexpr const char* fileExtension = ".zup";

    /** Larger files are not presets this framework wrote: refused unread. */
    static constexpr size_t maxFileBytes = 4 * 1024 * 1024;

private:
    void forgetFileValues();

    ZuJuceProcessorBase* m_processor = nullptr;
    juce::String m_name;
    juce::String m_folder;
    bool m_folderRefused = false; // a non-empty folder name that escapes to nothing usable
    bool m_written = false;
    bool m_loaded = false;
    bool m_captured = false;
    bool m_applied = false;
    int m_fileVersion = -1;
    ZuJuceParamSnapshot m_values;
    ZuJuceParamSnapshot m_fileValues;
    juce::MemoryBlock m_productData;
    juce::StringArray m_tags;

    JUCE_LEAK_DETECTOR (ZuJucePreset)
};
