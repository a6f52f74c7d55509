#pragma once

#include "core/presets/ZuJucePreset.h"

#include <vector>

/** Where preset files live and how they are listed and chosen.

    Two roots, each holding preset folders one level deep, the root itself
    standing for the folder with the empty name:
    - the user root: application data / "Tovian Audio" / "Presets" / product key;
    - the factory root: the install folder's "Presets", for the folder names a
      product registers in getFactoryPresetFolders() (neither product does).
    Both pass through the processor's adjustPresetFolder hook when a processor
    is given. Names are in display form and stored on disk escaped
    (escapePresetName); a listed name always reaches the entry listed under
    it, also one whose name on disk was made by hand (listPresetEntries); a
    non-empty name that escapes to nothing usable never resolves to a root or
    its parent.

    Nothing is cached: every call reads the disk again.

    Threads: the processor's preset operations and the preset browser call
    these on the message thread (a host's state thread may run the processor's
    start-up preset); none is meant for the audio thread. The factory folder
    list is not locked: a product fills it before it makes a processor.
*/

/** An entry of the process-wide list of factory folder names. */
struct FactoryPresetFolder
{
    juce::String name; ///< display form; belongs to the factory root
    bool enabled = true; ///< the preset browser may select it
};

/** The process-wide registry of factory folders, in registration order,
    for filling. Empty unless a product registers folders. */
juce::Array<FactoryPresetFolder>& getFactoryPresetFolders();

/** True when the folder name equals a registered factory folder (case-sensitive). */
bool isFactoryPresetFolder (const juce::String& folderName);

//==============================================================================
/** The user root; processor may be null (then no hook, and the process's product). */
juce::File getUserPresetFolder (ZuJuceProcessorBase* processor);

/** The factory root: the install folder's "Presets", or the user root's place
    when no (absolute) install folder is recorded; processor may be null
    (then no hook, and the process's product). */
juce::File getFactoryPresetFolder (ZuJuceProcessorBase* processor);

/** A folder under a root: the root itself for the empty name, the folder
    that lists under the name otherwise (findPresetEntry), and an empty
    juce::File for a name that cannot be a folder of its own (see
    isUsablePresetName). Callers must not take children of an empty File
    (JUCE would resolve them from "/"). */
juce::File getPresetSubfolder (const juce::File& root, const juce::String& folderName);

//==============================================================================
/** An entry of a listing: the name it lists under and its place on disk. */
struct ListedPresetEntry
{
    juce::String name; ///< display form
    juce::File file; ///< the folder, or the ".zup" file
};

/** What a listing of a folder shows: its folders (isFolder) or its ".zup"
    files, hidden ones left out, each under its decoded name. A name on disk
    that is not the escaped form of the name it lists under (one made by hand,
    "Bässe" rather than "B&C3&A4sse", or an old "x%2Fy") lists as well, unless
    another entry lists under the same name: then the escaped one alone lists,
    and of two that are both made by hand, neither. So each listed name
    names exactly one entry, the one findPresetEntry finds. In the system's
    order. */
juce::Array<ListedPresetEntry> listPresetEntries (const juce::File& folder, bool isFolder);

/** The entry of a folder that lists under a name (display or escaped form):
    the folder (isFolder) or ".zup" file named the name's escaped form when it
    is there, else the only one whose name on disk decodes to the name, else
    the escaped name's place, where nothing of that kind is yet. An empty
    juce::File for an empty folder or a name that is not usable. */
juce::File findPresetEntry (const juce::File& folder, const juce::String& name, bool isFolder);

/** Whether a new entry by this name would meet one that is there: something
    (of any kind) at the escaped name's place, or an entry of the kind whose
    name on disk decodes to the name. */
bool isPresetNameTaken (const juce::File& folder, const juce::String& name, bool isFolder);

//==============================================================================
/** The folder names of the user root, decoded and sorted case-insensitively,
    with the registered factory folders first in registry order. When the user
    root holds no folder, "User" is created and the list returned stays empty. */
juce::StringArray listPresetFolders (ZuJuceProcessorBase* processor);

/** The preset names of one folder in display order (full path, case-insensitive). */
juce::StringArray listPresetFiles (ZuJuceProcessorBase* processor, const juce::String& folderName);

/** Position of a preset name in a listing, comparing escaped forms
    (case-sensitive); the last match wins; -1 when absent, and for a name
    that no preset file can have (isUsablePresetName). */
int findPresetIndex (const juce::StringArray& presetNames, const juce::String& presetName);

/** One bound record per preset of the folder, and the index of the named one
    (-1 when absent). Each record is about 100 kB: use the list and drop it. */
std::vector<ZuJucePreset> listPresetsInFolder (ZuJuceProcessorBase* processor, const juce::String& folderName, const juce::String& presetName, int& index);

/** The preset "Default" of the root folder (index = its position), or the
    fallback with index -1. */
ZuJucePreset findDefaultPreset (ZuJuceProcessorBase* processor, int& index);

/** The preset after / before / at the named one in its folder, wrapping round;
    the folder's first when the name is absent; the fallback for an empty folder. */
ZuJucePreset getNextPreset (ZuJuceProcessorBase* processor, const juce::String& folderName, const juce::String& presetName);
ZuJucePreset getPreviousPreset (ZuJuceProcessorBase* processor, const juce::String& folderName, const juce::String& presetName);
ZuJucePreset getCurrentPreset (ZuJuceProcessorBase* processor, const juce::String& folderName, const juce::String& presetName);

/** The first preset of the first folder, or a record with empty folder and
    name (whose file does not exist) when there is none. */
ZuJucePreset makeFallbackPreset (ZuJuceProcessorBase* processor);

//==============================================================================
/** Creates a user folder (and the user root when missing). False for a
    registered factory folder and, with an "ERROR: " log line, for a name that
    cannot be a folder of its own or whose escaped form is longer than
    maxPresetNameBytes. True when the folder exists afterwards. */
bool createPresetFolder (ZuJuceProcessorBase* processor, const juce::String& folderName);

/** Deletes the user folder listed under the name, with everything in it.
    False for a registered factory folder and, with an "ERROR: " log line, for
    the empty name, a name that cannot be a folder of its own (never the root
    or its parent) or a folder that is not there. */
bool deletePresetFolder (ZuJuceProcessorBase* processor, const juce::String& folderName);

/** Deletes the preset file listed under the name in a user folder ("" is
    the user root). False for a registered factory folder and, with an
    "ERROR: " log line, for a folder or preset name that cannot be used or a
    preset that is not there. */
bool deletePresetFile (ZuJuceProcessorBase* processor, const juce::String& folderName, const juce::String& presetName);
