#include "core/presets/ZuPresetEntryActions.h"

#include "core/presets/ZuPresetFolders.h"
#include "core/system/ZuFolderListing.h"

#include <functional>

namespace
{
ZuPresetActionResult refuse (const juce::String& reason)
{
    juce::Logger::writeToLog ("ERROR: preset browser: " + reason);
    ZuPresetActionResult result;
    result.message = "Error: " + reason;
    return result;
}

ZuPresetActionResult done (const juce::String& folderName, const juce::String& name)
{
    ZuPresetActionResult result;
    result.done = true;
    result.folderName = folderName;
    result.name = name;
    return result;
}

/** The name on disk for a typed name: its escaped form, made to decode and
    escape back to itself ("x%2Fy" is stored as "x&2Fy", and "%2äF", which
    would escape to "%2F", as "&2F"), so the entry it names can be acted on
    under the name it lists as. Two rounds reach that point: the first leaves
    only characters that are kept. */
juce::String storedName (const juce::String& typed)
{
    auto stored = escapePresetName (typed);
    for (int round = 0; round < 2; ++round)
        stored = escapePresetName (unescapePresetName (stored));
    return stored;
}

/** Registered factory folders belong to the installation, under either form
    of their name (the preset record picks its root by the escaped one). */
bool isFactoryName (const juce::String& folderName)
{
    return isFactoryPresetFolder (folderName) || isFactoryPresetFolder (escapePresetName (folderName));
}

/** The entry inside a folder that lists under a name, or why there is none:
    the one entry that findPresetEntry reaches, which is the one listed. */
struct ListedEntry
{
    juce::File file;
    juce::String problem;
};

ListedEntry findListedEntry (const juce::File& folder, const juce::String& name, bool isFolder)
{
    if (! isUsablePresetName (name))
        return { {}, quotedPresetName (name) + " cannot be the name of a preset or folder" };

    const auto entry = findPresetEntry (folder, name, isFolder);
    if (isFolder ? entry.isDirectory() : entry.existsAsFile())
        return { entry, {} };

    if (isPresetNameTaken (folder, name, isFolder))
        return { {}, quotedPresetName (name) + " does not match its name on disk; rename it there" };

    return { {}, quotedPresetName (name) + " is no longer there" };
}

/** The listed folder a preset action works in: the user root for "", else
    the folder directly inside it that lists under the name. */
ListedEntry findListedFolder (ZuJuceProcessorBase* processor, const juce::String& folderName)
{
    if (isFactoryName (folderName))
        return { {}, "the factory folder " + quotedPresetName (folderName) + " cannot be changed" };

    const auto root = getUserPresetFolder (processor);
    if (folderName.isEmpty())
        return { root, {} };

    return findListedEntry (root, folderName, true);
}

/** A listed preset and the listed folder it is in. */
struct ListedPreset
{
    juce::File folder;
    juce::File file;
    juce::String problem;
};

ListedPreset findListedPreset (ZuJuceProcessorBase* processor, const juce::String& folderName, const juce::String& presetName)
{
    const auto folder = findListedFolder (processor, folderName);
    if (folder.problem.isNotEmpty())
        return { {}, {}, folder.problem };

    const auto preset = findListedEntry (folder.file, presetName, false);
    return { folder.file, preset.file, preset.problem };
}

/** Puts source at destination/"<base>" + extension, or the first free
    "<base> <i>" + extension; never over an existing entry. */
using PlaceFunction = std::function<zu::PlaceResult (const juce::File&, const juce::File&)>;

struct Placed
{
    juce::File file;
    juce::String problem;
};

Placed placeNumbered (const PlaceFunction& place, const juce::File& source, const juce::File& destination, const juce::String& base, const juce::String& extension, int firstNumber)
{
    const bool isFolder = extension.isEmpty();
    for (int i = firstNumber; i <= maxNumberedNames; ++i)
    {
        // Numbers only lengthen a name: past the limit no later one fits.
        const auto stem = i == 0 ? base : base + " " + juce::String (i);
        if (! fitsPresetNameLimit (stem))
            return { {}, getNewPresetNameProblem (unescapePresetName (stem), isFolder) };

        // A name that an entry already lists under is taken, whatever that
        // entry is called on disk ("Bässe" made by hand takes "B&C3&A4sse").
        if (isPresetNameTaken (destination, stem, isFolder))
            continue;

        const auto candidate = destination.getChildFile (stem + extension);
        const auto result = place (source, candidate);
        if (result == zu::PlaceResult::placed)
            return { candidate, {} };

        if (result == zu::PlaceResult::failed)
            return { {}, "the file system refused " + quotedPresetName (unescapePresetName (candidate.getFileName().dropLastCharacters (extension.length()))) };
    }

    const auto shown = unescapePresetName (base);
    return { {}, quotedPresetName (shown + " 1") + " to " + quotedPresetName (shown + " " + juce::String (maxNumberedNames)) + " all exist" };
}

juce::String displayNameOf (const juce::File& file, const juce::String& extension)
{
    return unescapePresetName (file.getFileName().dropLastCharacters (extension.length()));
}

zu::PlaceResult moveTo (const juce::File& from, const juce::File& to)
{
    return zu::moveEntry (from, to);
}

zu::PlaceResult copyTo (const juce::File& from, const juce::File& to)
{
    return zu::copyTree (from, to);
}
} // namespace

//==============================================================================
ZuPresetActionResult deleteListedPreset (ZuJuceProcessorBase* processor, const juce::String& folderName, const juce::String& presetName)
{
    const auto listed = findListedPreset (processor, folderName, presetName);
    if (listed.problem.isNotEmpty())
        return refuse (listed.problem);

    if (! deletePresetFile (processor, folderName, presetName))
        return refuse ("could not delete the preset " + quotedPresetName (presetName));

    return done (folderName, {});
}

ZuPresetActionResult deleteListedFolder (ZuJuceProcessorBase* processor, const juce::String& folderName)
{
    if (folderName.isEmpty())
        return refuse ("the preset root cannot be deleted");

    const auto folder = findListedFolder (processor, folderName);
    if (folder.problem.isNotEmpty())
        return refuse (folder.problem);

    if (! deletePresetFolder (processor, folderName))
        return refuse ("could not delete the whole folder " + quotedPresetName (folderName));

    return done ({}, {});
}

ZuPresetActionResult renameListedPreset (ZuJuceProcessorBase* processor, const juce::String& folderName, const juce::String& presetName, const juce::String& newName)
{
    const auto listed = findListedPreset (processor, folderName, presetName);
    if (listed.problem.isNotEmpty())
        return refuse (listed.problem);

    const auto base = storedName (newName);
    if (! isUsablePresetName (newName))
        return refuse (getNewPresetNameProblem (newName, false));

    // The name it lists under already: the same entry, whatever its length.
    if (unescapePresetName (base) == presetName)
        return done (folderName, presetName);

    if (const auto problem = getNewPresetNameProblem (newName, false); problem.isNotEmpty())
        return refuse (problem);
    if (! isUsablePresetName (base))
        return refuse (quotedPresetName (newName) + " cannot be the name of a preset");

    const auto placed = placeNumbered (moveTo, listed.file, listed.folder, base, ZuJucePreset::fileExtension, 0);
    if (placed.problem.isNotEmpty())
        return refuse ("could not rename " + quotedPresetName (presetName) + ": " + placed.problem);

    return done (folderName, displayNameOf (placed.file, ZuJucePreset::fileExtension));
}

ZuPresetActionResult moveListedPreset (ZuJuceProcessorBase* processor, const juce::String& folderName, const juce::String& presetName, const juce::String& targetFolderName)
{
    const auto listed = findListedPreset (processor, folderName, presetName);
    if (listed.problem.isNotEmpty())
        return refuse (listed.problem);

    // The root is no folder a name can reach: "", "." and ".." all refuse here.
    const auto targetFolder = storedName (targetFolderName);
    if (! isUsablePresetName (targetFolderName) || ! isUsablePresetName (targetFolder))
        return refuse (quotedPresetName (targetFolderName) + " cannot be the name of a folder");

    const auto shownFolder = unescapePresetName (targetFolder);
    if (isFactoryName (targetFolderName) || isFactoryName (shownFolder))
        return refuse ("the factory folder " + quotedPresetName (targetFolderName) + " cannot be changed");

    const auto destination = findPresetEntry (getUserPresetFolder (processor), shownFolder, true);
    if (destination == listed.folder)
        return done (folderName, presetName);

    if (! destination.isDirectory())
    {
        if (! fitsPresetNameLimit (shownFolder))
            return refuse (getNewPresetNameProblem (targetFolderName, true));
        if (! createPresetFolder (processor, shownFolder))
            return refuse ("could not make the folder " + quotedPresetName (targetFolderName));
    }

    const auto placed = placeNumbered (moveTo, listed.file, destination, escapePresetName (presetName), ZuJucePreset::fileExtension, 0);
    if (placed.problem.isNotEmpty())
        return refuse ("could not move " + quotedPresetName (presetName) + ": " + placed.problem);

    return done (shownFolder, displayNameOf (placed.file, ZuJucePreset::fileExtension));
}

ZuPresetActionResult copyListedPreset (ZuJuceProcessorBase* processor, const juce::String& folderName, const juce::String& presetName)
{
    const auto listed = findListedPreset (processor, folderName, presetName);
    if (listed.problem.isNotEmpty())
        return refuse (listed.problem);

    const auto placed = placeNumbered (copyTo, listed.file, listed.folder, escapePresetName (presetName), ZuJucePreset::fileExtension, 1);
    if (placed.problem.isNotEmpty())
        return refuse ("could not copy " + quotedPresetName (presetName) + ": " + placed.problem);

    return done (folderName, displayNameOf (placed.file, ZuJucePreset::fileExtension));
}

ZuPresetActionResult renameListedFolder (ZuJuceProcessorBase* processor, const juce::String& folderName, const juce::String& newName)
{
    if (folderName.isEmpty())
        return refuse ("the preset root cannot be renamed");

    const auto folder = findListedFolder (processor, folderName);
    if (folder.problem.isNotEmpty())
        return refuse (folder.problem);

    if (newName == reservedPresetFolderName || unescapePresetName (storedName (newName)) == reservedPresetFolderName)
        return refuse ("a folder cannot be named " + quotedPresetName (reservedPresetFolderName));

    const auto base = storedName (newName);
    if (! isUsablePresetName (newName))
        return refuse (getNewPresetNameProblem (newName, true));

    // The name it lists under already: the same folder, whatever its length.
    if (unescapePresetName (base) == folderName)
        return done (folderName, {});

    if (const auto problem = getNewPresetNameProblem (newName, true); problem.isNotEmpty())
        return refuse (problem);
    if (! isUsablePresetName (base))
        return refuse (quotedPresetName (newName) + " cannot be the name of a folder");

    if (isFactoryName (newName) || isFactoryName (unescapePresetName (base)))
        return refuse (quotedPresetName (newName) + " is the name of a factory folder");

    const auto root = getUserPresetFolder (processor);
    const auto placed = placeNumbered (copyTo, folder.file, root, base, {}, 0);
    if (placed.problem.isNotEmpty())
        return refuse ("could not rename " + quotedPresetName (folderName) + ": " + placed.problem);

    // The original goes only when the copy holds all of it.
    if (! zu::sameTree (folder.file, placed.file))
    {
        zu::deleteRecursively (placed.file);
        return refuse ("could not rename " + quotedPresetName (folderName) + ": its copy came out different");
    }

    const auto newFolderName = displayNameOf (placed.file, {});
    if (! zu::deleteRecursively (folder.file))
    {
        auto result = refuse ("renamed " + quotedPresetName (folderName) + " to " + quotedPresetName (newFolderName) + " by a copy, but could not delete the old folder");
        result.folderName = newFolderName;
        return result;
    }

    return done (newFolderName, {});
}
