#include "zu_platform/ZuFolderEntries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace zu::platform
{
namespace
{
struct FolderCloser
{
    void operator() (DIR* folder) const { ::closedir (folder); }
};

using OpenFolder = std::unique_ptr<DIR, FolderCloser>;

bool isDotOrDotDot (const char* name)
{
    return std::strcmp (name, ".") == 0 || std::strcmp (name, "..") == 0;
}

/** Deletes name inside the folder descriptor parent; fd-relative, so that no
    path grows with the depth and no name is ever decoded. */
bool deleteTreeAt (int parent, const char* name)
{
    struct stat info = {};
    if (::fstatat (parent, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;

    if (! S_ISDIR (info.st_mode))
        return ::unlinkat (parent, name, 0) == 0 || errno == ENOENT;

    bool emptied = true;
    const int fd = ::openat (parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;

    // fdopendir owns fd from here on.
    OpenFolder folder (::fdopendir (fd));
    if (folder == nullptr)
    {
        ::close (fd);
        return false;
    }

    while (auto* entry = ::readdir (folder.get()))
        if (! isDotOrDotDot (entry->d_name))
            emptied = deleteTreeAt (::dirfd (folder.get()), entry->d_name) && emptied;

    folder.reset();
    return ::unlinkat (parent, name, AT_REMOVEDIR) == 0 && emptied;
}
} // namespace

std::vector<FolderEntry> readFolderEntries (const std::string& folder)
{
    std::vector<FolderEntry> entries;
    OpenFolder open (::opendir (folder.c_str()));
    if (open == nullptr)
        return entries;

    while (auto* entry = ::readdir (open.get()))
    {
        if (isDotOrDotDot (entry->d_name))
            continue;

        // Followed, as a folder behind a link lists as a folder.
        struct stat info = {};
        const bool isFolder = ::fstatat (::dirfd (open.get()), entry->d_name, &info, 0) == 0 && S_ISDIR (info.st_mode);
        entries.push_back ({ entry->d_name, isFolder });
    }
    return entries;
}

bool deleteTree (const std::string& path)
{
    return ! path.empty() && deleteTreeAt (AT_FDCWD, path.c_str());
}

} // namespace zu::platform
