#pragma once

#include <juce_core/juce_core.h>

#include <zu_platform/ZuFolderEntries.h>

/** Folder listing for the framework and the products, in place of JUCE's.

    JUCE's listing (File::findChildFiles, and File::deleteRecursively, which
    lists) makes each name a String from CharPointer_UTF8, which writes past
    its buffer when the name holds overlong UTF-8 forms; and a file name is
    any bytes. These read the names with the system's own listing, check each
    with isStrictUtf8, skip a name that fails with one "ERROR: " line naming
    the folder, and hand JUCE only the names it can hold.

    Threads: any (they log through JUCE's logger and touch the disk, so not
    the audio thread).
*/
namespace zu
{

/** What JUCE's folder.findChildFiles (whatToLookFor, false, wildcard) finds
    (whatToLookFor: juce::File::findFiles, findDirectories, ignoreHiddenFiles,
    as there), in the system's order; names that are not strict UTF-8 are left
    out, each with an "ERROR: " line. A missing folder has no children. */
juce::Array<juce::File> findChildFiles (const juce::File& folder, int whatToLookFor, const juce::String& wildcard);

/** What JUCE's file.deleteRecursively() does (links are deleted, never
    followed), for every name inside, UTF-8 or not. @returns true when
    nothing of it is left. */
bool deleteRecursively (const juce::File& file);

/** What putting an entry at a new path came to: placed, targetExists
    (nothing changed) or failed (nothing changed). */
using PlaceResult = zu::platform::PlaceResult;

/** Moves a file or folder to a new path in one step, never replacing what
    is there (JUCE's moveFileTo deletes the target first). */
PlaceResult moveEntry (const juce::File& from, const juce::File& to);

/** Copies a folder with everything in it, or a file, to a path that must not
    exist, whatever the names inside; links are copied as links. A failed copy
    leaves nothing at the target. */
PlaceResult copyTree (const juce::File& from, const juce::File& to);

/** True when both hold the same names, kinds, bytes and link targets. */
bool sameTree (const juce::File& a, const juce::File& b);

} // namespace zu
