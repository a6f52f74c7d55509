#pragma once

#include <string>
#include <vector>

/** A folder's entries as the file system holds them: names are raw bytes
    (anything but '/' and zero, not necessarily UTF-8), read with the system's
    own listing (opendir / readdir), so that nothing decodes them on the way.
    Windows would answer UTF-16 names; this is what a POSIX system answers.

    Threads: any; nothing is shared between calls.
*/
namespace zu::platform
{

struct FolderEntry
{
    std::string name; ///< the raw bytes of the name
    bool isFolder = false; ///< a folder, or a link to one
};

/** The entries of a folder but "." and "..", in the system's order; a missing
    or unreadable folder gives none. An entry whose kind cannot be read (a
    broken link) counts as a file. */
std::vector<FolderEntry> readFolderEntries (const std::string& folder);

/** Deletes a file, or a folder with everything in it, whatever the names in
    it; links are deleted, never followed.
    @returns true when nothing of it is left. */
bool deleteTree (const std::string& path);

} // namespace zu::platform
