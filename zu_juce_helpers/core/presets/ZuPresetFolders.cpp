/*
 * Finds the user and factory preset roots, lists the folders and preset files in them under their
 * display (unescaped) names, picks presets by position, and creates or deletes user folders and
 * presets. The listing and the lookup keep one rule: an entry stored under the escaped form of its
 * name always lists and is reached, and an entry named by hand lists only when no other entry
 * lists under the same name, so the entry findPresetEntry returns is the one shown. The registry
 * of factory folder names is one static list shared across the process; resolvePresetFolder checks
 * it to choose the factory or the user root, and listPresetFolders puts its names first. Deletes
 * and creates refuse registered factory names.
 */
#include "core/presets/ZuPresetFolders.h"

#include "core/system/ZuFolderListing.h"
#include "core/system/ZuInstallPaths.h"

#include "core/processor/ZuJuceProcessorBase.h"
#include "core/product/ZuProductInfo.h"
#include "core/system/ZuRegistry.h"

#include <zu_platform/ZuSpecialFolders.h>

#include <algorithm>

namespace
{
// The processor's adjustPresetFolder hook applies only when there is a processor; with null the
// folder comes back unchanged.
juce::File adjusted (ZuJuceProcessorBase* processor, const juce::File& folder)
{
    return processor != nullptr ? processor->adjustPresetFolder (folder) : folder;
}

/** The processor's product; the process's without a processor. */
const ZuProductInfo& productOf (ZuJuceProcessorBase* processor)
{
    return processor != nullptr ? processor->getProductInfo() : zu::getProcessProduct();
}

/** Application data / "Tovian Audio" / "Presets" / product key. */
juce::File presetsInApplicationData (const ZuProductInfo& product)
{
    return juce::File (juce::String (zu::platform::applicationDataFolder()))
        .getChildFile ("Tovian Audio")
        .getChildFile ("Presets")
        .getChildFile (product.key);
}

/** The folder of a preset folder name: under the factory root when the name
    is registered, else under the user root. */
juce::File resolvePresetFolder (ZuJuceProcessorBase* processor, const juce::String& folderName)
{
    // The registry is checked with the escaped name, but getPresetSubfolder gets the display name,
    // since findPresetEntry escapes it itself.
    const auto escaped = escapePresetName (folderName);
    const auto root = isFactoryPresetFolder (escaped) ? getFactoryPresetFolder (processor) : getUserPresetFolder (processor);
    return getPresetSubfolder (root, folderName);
}

/** The file name of a preset file without ".zup"; a name whose only dot
    is its first character is its own stem. */
juce::String presetStem (const juce::File& file)
{
    // lastIndexOfChar gives -1 for no dot and 0 for a leading dot, and both keep the whole name;
    // "Bass.v2.zup" gives "Bass.v2".
    const auto name = file.getFileName();
    const int dot = name.lastIndexOfChar ('.');
    return dot > 0 ? name.substring (0, dot) : name;
}

void logError (const juce::String& text)
{
    juce::Logger::writeToLog ("ERROR: " + text);
}

/** What a listing looks at in a folder: its visible folders or ".zup" files. */
juce::Array<juce::File> findEntries (const juce::File& folder, bool isFolder)
{
    if (isFolder)
        return zu::findChildFiles (folder, juce::File::findDirectories | juce::File::ignoreHiddenFiles, "*");

    juce::Array<juce::File> files;
    // A file named exactly the extension has itself as its stem and is dropped, so no preset lists
    // under that name.
    for (const auto& file : zu::findChildFiles (folder, juce::File::findFiles | juce::File::ignoreHiddenFiles, "*.zup"))
        if (presetStem (file) != ZuJucePreset::fileExtension) // a file named just ".zup"
            files.add (file);
    return files;
}

/** The name an entry lists under. */
juce::String listedNameOf (const juce::File& entry, bool isFolder)
{
    // Folders list by their full file name and presets by their stem, both unescaped.
    return unescapePresetName (isFolder ? entry.getFileName() : presetStem (entry));
}

/** The name on disk of the entry that lists under a name, if it is there. */
juce::String entryFileName (const juce::String& name, bool isFolder)
{
    return escapePresetName (name) + (isFolder ? "" : ZuJucePreset::fileExtension);
}

bool isEntryOfKind (const juce::File& file, bool isFolder)
{
    return isFolder ? file.isDirectory() : file.existsAsFile();
}

juce::String unusableNameReason()
{
    return "a folder or preset name must not be empty nor start with '.'";
}

/** The preset at a position relative to the named one, wrapping round; the
    folder's first when the name is absent; the fallback for an empty folder. */
ZuJucePreset choosePreset (ZuJuceProcessorBase* processor, const juce::String& folderName, const juce::String& presetName, int step)
{
    // Wrapping example with 3 names: index 0 and step -1 give (0 - 1 + 3) % 3 = 2, and index 2 and
    // step 1 give 0. Adding count keeps the sum from going negative for steps down to -count. An
    // absent name (index -1) picks 0.
    const auto names = listPresetFiles (processor, folderName);
    const int count = names.size();
    if (count == 0)
        return makeFallbackPreset (processor);

    const int index = findPresetIndex (names, presetName);
    const int chosen = index < 0 ? 0 : (index + step + count) % count;
    return ZuJucePreset (processor, folderName, names[chosen]);
}
} // namespace

//==============================================================================
juce::Array<FactoryPresetFolder>& getFactoryPresetFolders()
{
    // A function-local static: one list for every processor in the process. Nothing here clears
    // it.
    static juce::Array<FactoryPresetFolder> folders;
    return folders;
}

// Exact comparison: callers pass either the escaped form or the form they hold, so some check
// both.
bool isFactoryPresetFolder (const juce::String& folderName)
{
    for (const auto& folder : getFactoryPresetFolders())
        if (folder.name == folderName)
            return true;

    return false;
}

//==============================================================================
juce::File getUserPresetFolder (ZuJuceProcessorBase* processor)
{
    return adjusted (processor, presetsInApplicationData (productOf (processor)));
}

juce::File getFactoryPresetFolder (ZuJuceProcessorBase* processor)
{
    const auto path = getInstallSubfolder (productOf (processor), "Presets");

    // No install folder recorded (or one that is not an absolute path here):
    // the user root's place, without the hook.
    if (path == juce::String::charToString (zu::platform::pathSeparator) + "Presets" || ! juce::File::isAbsolutePath (path))
        return adjusted (processor, presetsInApplicationData (productOf (processor)));

    return adjusted (processor, juce::File (path));
}

juce::File getPresetSubfolder (const juce::File& root, const juce::String& folderName)
{
    if (folderName.isEmpty())
        return root;

    // This may be a path with nothing there (the name's own path), so callers check that it
    // exists.
    return findPresetEntry (root, folderName, true);
}

//==============================================================================
juce::Array<ListedPresetEntry> listPresetEntries (const juce::File& folder, bool isFolder)
{
    // All names are worked out first so the duplicate count below can see every entry.
    const auto found = findEntries (folder, isFolder);
    juce::StringArray names;
    for (const auto& entry : found)
        names.add (listedNameOf (entry, isFolder));

    juce::Array<ListedPresetEntry> listed;
    for (int i = 0; i < found.size(); ++i)
    {
        const auto& entry = found.getReference (i);
        const auto& name = names[i];
        // Stored under the escaped form of its listed name: it always lists, even beside hand-made
        // entries with the same listed name.
        if (entry.getFileName() == entryFileName (name, isFolder))
        {
            listed.add ({ name, entry });
            continue;
        }

        // Made by hand: it lists when no other entry lists under its name.
        if (std::count (names.begin(), names.end(), name) == 1)
        {
            listed.add ({ name, entry });
            continue;
        }

        // Beside the entry under its own name it is simply not reached; when
        // all are made by hand, say so once.
        const auto own = entryFileName (name, isFolder);
        const bool hasOwn = std::any_of (found.begin(), found.end(), [&own] (const juce::File& f) { return f.getFileName() == own; });
        // indexOf equals i only at the first entry with this name, so the warning is written once
        // per name and only when no entry has its own name on disk.
        if (! hasOwn && names.indexOf (name) == i)
            juce::Logger::writeToLog ("WARNING: " + folder.getFullPathName() + " holds more than one entry that lists as " + name.quoted()
                                      + ", none under its own name on disk; none of them is shown");
    }
    return listed;
}

juce::File findPresetEntry (const juce::File& folder, const juce::String& name, bool isFolder)
{
    // The empty File and unusable names reach nothing.
    if (folder == juce::File() || ! isUsablePresetName (name))
        return {};

    // The name as it lists: "x%2Fy" and "x/y" name the same entry.
    const auto listedName = unescapePresetName (escapePresetName (name));
    // The own name is tried first, matching the listing, where an own-named entry beats any
    // hand-made one.
    const auto own = folder.getChildFile (entryFileName (listedName, isFolder));
    if (isEntryOfKind (own, isFolder))
        return own;

    juce::File match;
    for (const auto& entry : findEntries (folder, isFolder))
        if (listedNameOf (entry, isFolder) == listedName)
        {
            // Returning own, which is not an entry of this kind here, tells callers nothing is
            // there.
            if (match != juce::File())
                return own; // two made by hand: neither lists
            match = entry;
        }

    // With no match the own path comes back, which is where a new entry under this name would go;
    // createPresetFolder creates the directory there.
    return match != juce::File() ? match : own;
}

bool isPresetNameTaken (const juce::File& folder, const juce::String& name, bool isFolder)
{
    // Unlike findPresetEntry, there is no usable-name check. Anything at the own path counts as
    // taken, whether a file or a folder, and two hand-made matches also count as taken.
    const auto listedName = unescapePresetName (escapePresetName (name));
    if (folder.getChildFile (entryFileName (listedName, isFolder)).exists())
        return true;

    for (const auto& entry : findEntries (folder, isFolder))
        if (listedNameOf (entry, isFolder) == listedName)
            return true;

    return false;
}

//==============================================================================
juce::StringArray listPresetFolders (ZuJuceProcessorBase* processor)
{
    juce::StringArray names;
    for (const auto& folder : listPresetEntries (getUserPresetFolder (processor), true))
        names.add (folder.name);

    // A first start: give the user a folder to save into; it lists next time.
    if (names.isEmpty())
        createPresetFolder (processor, "User");

    // Case-insensitive sort.
    names.sort (true);

    const auto& registry = getFactoryPresetFolders();
    // Each registered name is moved or added to position i, in registration order, whether or not
    // the user root holds it. Registry [F1, F2] with names [a, F2, b] gives [F1, a, F2, b], then
    // [F1, F2, a, b].
    for (int i = 0; i < registry.size(); ++i)
    {
        names.removeString (registry.getReference (i).name);
        names.insert (i, registry.getReference (i).name);
    }
    return names;
}

juce::StringArray listPresetFiles (ZuJuceProcessorBase* processor, const juce::String& folderName)
{
    const auto folder = resolvePresetFolder (processor, folderName);
    // The empty File comes only from an unusable folder name or an empty root.
    if (folder == juce::File())
        return {};

    auto files = listPresetEntries (folder, false);
    // Sorted by the path on disk, so an escaped or hand-made name sorts by its spelling on disk,
    // not by its display form. The stable sort keeps entries that compare equal in listing order.
    std::stable_sort (files.begin(), files.end(), [] (const ListedPresetEntry& a, const ListedPresetEntry& b) {
        return a.file.getFullPathName().compareIgnoreCase (b.file.getFullPathName()) < 0;
    });

    juce::StringArray names;
    for (const auto& file : files)
        names.add (file.name);
    return names;
}

int findPresetIndex (const juce::StringArray& presetNames, const juce::String& presetName)
{
    // A name no file can have ("A" + a lone surrogate) escapes to the form of
    // another name ("A&ED&A0&80"): it is none of them.
    if (! isUsablePresetName (presetName))
        return -1;

    const auto wanted = escapePresetName (presetName);
    // Names are compared in escaped form. When several match, the last wins, and -1 means absent.
    int index = -1;
    for (int i = 0; i < presetNames.size(); ++i)
        if (escapePresetName (presetNames[i]) == wanted)
            index = i;

    return index;
}

std::vector<ZuJucePreset> listPresetsInFolder (ZuJuceProcessorBase* processor, const juce::String& folderName, const juce::String& presetName, int& index)
{
    const auto names = listPresetFiles (processor, folderName);
    // index is -1 when presetName is absent; every preset is still built.
    index = findPresetIndex (names, presetName);

    std::vector<ZuJucePreset> presets;
    presets.reserve ((size_t) names.size());
    for (const auto& name : names)
        presets.emplace_back (processor, folderName, name);

    return presets;
}

ZuJucePreset findDefaultPreset (ZuJuceProcessorBase* processor, int& index)
{
    const auto names = listPresetFiles (processor, {});
    // "Default" is looked up only in the folder the empty name resolves to, not in subfolders.
    index = findPresetIndex (names, "Default");
    if (index < 0)
        return makeFallbackPreset (processor);

    return ZuJucePreset (processor, {}, names[index]);
}

ZuJucePreset getNextPreset (ZuJuceProcessorBase* processor, const juce::String& folderName, const juce::String& presetName)
{
    return choosePreset (processor, folderName, presetName, 1);
}

ZuJucePreset getPreviousPreset (ZuJuceProcessorBase* processor, const juce::String& folderName, const juce::String& presetName)
{
    return choosePreset (processor, folderName, presetName, -1);
}

ZuJucePreset getCurrentPreset (ZuJuceProcessorBase* processor, const juce::String& folderName, const juce::String& presetName)
{
    return choosePreset (processor, folderName, presetName, 0);
}

ZuJucePreset makeFallbackPreset (ZuJuceProcessorBase* processor)
{
    // Uses the first folder (a factory one when any is registered) and its first preset, else a
    // preset with empty names. listPresetFolders may create "User" on the way.
    const auto folders = listPresetFolders (processor);
    if (! folders.isEmpty())
    {
        const auto files = listPresetFiles (processor, folders[0]);
        if (! files.isEmpty())
            return ZuJucePreset (processor, folders[0], files[0]);
    }
    return ZuJucePreset (processor, {}, {});
}

//==============================================================================
bool createPresetFolder (ZuJuceProcessorBase* processor, const juce::String& folderName)
{
    // Factory names are refused without a log line.
    if (isFactoryPresetFolder (folderName))
        return false;

    if (! isUsablePresetName (folderName))
    {
        logError ("cannot create the preset folder \"" + folderName + "\": " + unusableNameReason());
        return false;
    }

    const auto folder = findPresetEntry (getUserPresetFolder (processor), folderName, true);
    // The length limit applies only to a folder not already there, so an existing over-long folder
    // still succeeds.
    if (! folder.isDirectory() && ! fitsPresetNameLimit (folderName))
    {
        logError ("cannot create the preset folder " + quotedPresetName (folderName) + ": " + getNewPresetNameProblem (folderName, true));
        return false;
    }

    // JUCE's createDirectory returns ok for a directory already there, so an existing listed
    // folder counts as created.
    const auto result = folder.createDirectory();
    if (result.failed())
        logError ("cannot create the preset folder " + folder.getFullPathName() + ": " + result.getErrorMessage());

    return result.wasOk();
}

bool deletePresetFolder (ZuJuceProcessorBase* processor, const juce::String& folderName)
{
    // Factory names are refused without a log line.
    if (isFactoryPresetFolder (folderName))
        return false;

    // The empty name would be the user root itself.
    if (! isUsablePresetName (folderName))
    {
        logError ("cannot delete the preset folder \"" + folderName + "\": " + unusableNameReason());
        return false;
    }

    const auto folder = findPresetEntry (getUserPresetFolder (processor), folderName, true);
    if (! folder.isDirectory())
    {
        logError ("cannot delete the preset folder \"" + folderName + "\": it is not there");
        return false;
    }

    return zu::deleteRecursively (folder);
}

bool deletePresetFile (ZuJuceProcessorBase* processor, const juce::String& folderName, const juce::String& presetName)
{
    if (isFactoryPresetFolder (folderName))
        return false;

    // The empty folder name gives the user root. The empty File comes only from an unusable folder
    // name, which the log below reports with the same reason as an unusable preset name.
    const auto folder = getPresetSubfolder (getUserPresetFolder (processor), folderName);
    if (folder == juce::File() || ! isUsablePresetName (presetName))
    {
        logError ("cannot delete the preset \"" + presetName + "\" in the folder \"" + folderName + "\": " + unusableNameReason());
        return false;
    }

    const auto file = findPresetEntry (folder, presetName, false);
    if (! file.existsAsFile())
    {
        logError ("cannot delete the preset \"" + presetName + "\" in the folder \"" + folderName + "\": it is not there");
        return false;
    }

    return file.deleteFile();
}
