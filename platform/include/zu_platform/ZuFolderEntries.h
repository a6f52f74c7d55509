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

/** What putting an entry at a new path came to. */
enum class PlaceResult
{
    placed, ///< the entry is at the new path
    targetExists, ///< something was already there; nothing changed
    failed ///< nothing changed (a failed copy leaves nothing at the target)
};

/** Moves a file, link or folder to a new path in one step (a rename on one
    file system), never replacing what is there, even when the target appears
    at the same moment. */
PlaceResult moveEntry (const std::string& from, const std::string& to);

/** Copies a folder with everything in it, or a single file or link, to a
    new path that must not exist: folders, regular files (bytes and
    permissions) and links (as links, never followed), whatever their names.
    Anything else (pipes, devices) or a tree deeper than maxTreeDepth fails.
    A failed copy removes what it made. */
PlaceResult copyTree (const std::string& from, const std::string& to);

/** True when both paths hold the same tree: the same names of the same kinds,
    files with the same bytes, links with the same targets. Links are compared,
    never followed; a tree deeper than maxTreeDepth is not the same. */
bool sameTree (const std::string& a, const std::string& b);

/** How deep copyTree and sameTree go below their folder. */
constexpr int maxTreeDepth = 64;

} // namespace zu::platform
