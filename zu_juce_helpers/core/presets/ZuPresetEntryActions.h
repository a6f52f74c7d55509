#pragma once

#include "core/presets/ZuJucePreset.h"

/** What the preset browser's item menu does to a listed preset or folder of
    the user root: delete, rename, move and copy.

    Every action acts on the entry listed under the given name and nothing
    else: the one findPresetEntry reaches (ZuPresetFolders.h), also when its
    name on disk was made by hand ("Bässe" rather than "B&C3&A4sse"). A name
    that reaches no entry, or that would be the root or its parent ("", ".",
    ".."), is refused; the entry is always directly inside its folder, inside
    the user root. Registered factory folders and their presets are never
    changed. A typed name is stored so that it lists back as a name the
    actions accept ("x%2Fy" is stored as "x&2Fy", which lists as "x/y").

    Nothing is ever replaced: a rename, move or copy onto a name that an
    entry lists under takes the first free "<name> <i>" (i = 1 to
    maxNumberedNames) in the destination, and does nothing when all are
    taken. No entry gets a name whose escaped form is longer than
    maxPresetNameBytes (a number added included), nor a name holding a code
    that is no character. A folder rename copies
    the folder, checks the copy against the original and only then deletes
    the original.

    A refusal or failure changes nothing on disk (but for a folder rename whose
    old folder could not be deleted after a good copy: both are left), writes
    an "ERROR: " log line and answers a one-line message for a status line.

    Threads: the message thread (the preset browser); they touch the disk.
    @see ZuPresetFolders.h for the roots and listings
*/

/** The outcome of an action on a listed preset or folder. */
struct ZuPresetActionResult
{
    bool done = false; ///< the disk is as asked (or needed no change)
    juce::String folderName; ///< display name of the folder the entry is in afterwards
    juce::String name; ///< display name of the entry afterwards (a copy's own name)
    juce::String message; ///< why not: one line beginning "Error: " ("" when done)
};

/** The highest number a numbered free name may take. */
constexpr int maxNumberedNames = 99;

/** A folder may never take this name (it stands for the installed presets). */
constexpr const char* reservedPresetFolderName = "Installed";

/** Deletes the preset listed under presetName in a folder ("" is the user root). */
ZuPresetActionResult deleteListedPreset (ZuJuceProcessorBase* processor, const juce::String& folderName, const juce::String& presetName);

/** Deletes the folder listed under folderName, with everything in it. */
ZuPresetActionResult deleteListedFolder (ZuJuceProcessorBase* processor, const juce::String& folderName);

/** Gives a listed preset a new name in its folder. */
ZuPresetActionResult renameListedPreset (ZuJuceProcessorBase* processor, const juce::String& folderName, const juce::String& presetName, const juce::String& newName);

/** Moves a listed preset into the user folder named targetFolderName
    (display form), creating that folder when missing. */
ZuPresetActionResult moveListedPreset (ZuJuceProcessorBase* processor, const juce::String& folderName, const juce::String& presetName, const juce::String& targetFolderName);

/** Copies a listed preset beside itself as "<name> <i>", the first free i
    from 1. */
ZuPresetActionResult copyListedPreset (ZuJuceProcessorBase* processor, const juce::String& folderName, const juce::String& presetName);

/** Gives a listed folder a new name: copy, check, then delete the original.
    Refuses reservedPresetFolderName and registered factory names. */
ZuPresetActionResult renameListedFolder (ZuJuceProcessorBase* processor, const juce::String& folderName, const juce::String& newName);
