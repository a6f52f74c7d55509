#pragma once

#include <juce_core/juce_core.h>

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

} // namespace zu
