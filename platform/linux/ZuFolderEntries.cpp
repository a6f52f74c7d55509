/*
 * Lists, deletes, moves, copies and compares folder trees by raw byte names with POSIX calls. The
 * recursive helpers work relative to folder descriptors (fstatat, openat, unlinkat, mkdirat), so
 * paths never grow with depth and links are examined rather than followed. copyEntryAt and
 * sameEntryAt walk the sorted name lists of readNames and refuse folders deeper than maxTreeDepth.
 * A copy that fails midway is removed by the same deleteTreeAt that deleteTree uses. moveEntry
 * uses renameat2 with RENAME_NOREPLACE and falls back to link-then-unlink or check-then-rename
 * where the file system lacks it.
 */
#include "zu_platform/ZuFolderEntries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace zu::platform
{
namespace
{
struct FolderCloser
{
    // closedir also closes the descriptor underneath, including one handed over to fdopendir.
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
    // An entry that is already gone counts as deleted; any other stat failure leaves it in place
    // and answers false.
    if (::fstatat (parent, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;

    // Files, links and every other non-folder are unlinked as they are; the stat did not follow
    // links, so a link to a folder is removed, not its target.
    if (! S_ISDIR (info.st_mode))
        return ::unlinkat (parent, name, 0) == 0 || errno == ENOENT;

    // emptied stays true only while every child was removed; failures do not stop the loop, so as
    // much as possible goes.
    bool emptied = true;
    // If a link replaced the folder since the stat, O_NOFOLLOW makes the open fail instead of
    // descending into the link's target.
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
    // The folder itself is removed last; rmdir fails while anything is left in it, which also
    // gives false.
    return ::unlinkat (parent, name, AT_REMOVEDIR) == 0 && emptied;
}

/** A descriptor closed when it goes. */
class OpenFile
{
public:
    explicit OpenFile (int fd) : m_fd (fd) {}
    ~OpenFile()
    {
        if (m_fd >= 0)
            ::close (m_fd);
    }
    OpenFile (const OpenFile&) = delete;
    OpenFile& operator= (const OpenFile&) = delete;

    int get() const noexcept { return m_fd; }
    bool isOpen() const noexcept { return m_fd >= 0; }

    /** Closes now: a write that fails late shows up here. */
    bool close()
    {
        // The descriptor is forgotten before closing, so the destructor never closes the number
        // again, even when close failed.
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close (fd) == 0;
    }

private:
    int m_fd;
};

/** A folder inside another, opened without following a link. */
int openFolderAt (int parent, const char* name)
{
    return ::openat (parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

/** The names of an open folder (not "." and ".."), sorted; nothing when it
    cannot be read. Takes a descriptor of its own, so the caller's stays usable. */
std::optional<std::vector<std::string>> readNames (int folderFd)
{
    // Opening "." gives a second descriptor to the same folder; fdopendir then owns that one, and
    // closedir leaves the caller's open.
    const int own = ::openat (folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (own < 0)
        return std::nullopt;

    OpenFolder folder (::fdopendir (own));
    if (folder == nullptr)
    {
        ::close (own);
        return std::nullopt;
    }

    std::vector<std::string> names;
    // readdir returns null both at the end and on an error; only errno set during the loop tells
    // them apart.
    errno = 0;
    while (auto* entry = ::readdir (folder.get()))
        if (! isDotOrDotDot (entry->d_name))
            names.emplace_back (entry->d_name);

    if (errno != 0)
        return std::nullopt;

    // Sorted, so two folders with the same names compare equal whatever order the system lists
    // them in.
    std::sort (names.begin(), names.end());
    return names;
}

bool writeAll (int fd, const char* data, size_t size)
{
    // write may take fewer bytes than asked; the loop resumes after what went out and retries
    // after EINTR.
    while (size > 0)
    {
        const auto written = ::write (fd, data, size);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= (size_t) written;
    }
    return true;
}

/** Reads until the buffer is full or the file ends; -1 on an error. */
ssize_t readFull (int fd, char* data, size_t size)
{
    size_t done = 0;
    while (done < size)
    {
        const auto got = ::read (fd, data + done, size - done);
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            return -1;
        }
        // Zero is the end of the file: the count gathered so far is returned, possibly less than
        // size.
        if (got == 0)
            break;
        done += (size_t) got;
    }
    return (ssize_t) done;
}

/** A link's target; nothing when it cannot be read whole. */
std::optional<std::string> readLinkAt (int parent, const char* name)
{
    char target[PATH_MAX + 1];
    // The buffer is one byte longer than PATH_MAX: a result filling it whole may be cut short, so
    // it is refused rather than copied wrong.
    const auto length = ::readlinkat (parent, name, target, sizeof (target));
    if (length < 0 || (size_t) length >= sizeof (target))
        return std::nullopt;
    return std::string (target, (size_t) length);
}

// Non-blocking opens: a pipe that slipped in between the kind check and the
// open must not hang the message thread.
constexpr int readFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

PlaceResult copyFileAt (int fromParent, const char* fromName, int toParent, const char* toName)
{
    OpenFile in (::openat (fromParent, fromName, readFlags));
    struct stat info = {};
    // The kind is checked on the opened descriptor, so it describes the file actually read, not
    // whatever the name points at later.
    if (! in.isOpen() || ::fstat (in.get(), &info) != 0 || ! S_ISREG (info.st_mode))
        return PlaceResult::failed;

    // O_EXCL: a file that appears at the target meanwhile is never replaced.
    OpenFile out (::openat (toParent, toName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, (info.st_mode & 0777) | 0600));
    if (! out.isOpen())
        return errno == EEXIST ? PlaceResult::targetExists : PlaceResult::failed;

    bool complete = true;
    char buffer[65536];
    for (;;)
    {
        const auto got = readFull (in.get(), buffer, sizeof (buffer));
        if (got < 0 || ! writeAll (out.get(), buffer, (size_t) got))
        {
            complete = false;
            break;
        }
        // The loop ends on the zero-byte read after the file's last chunk was written.
        if (got == 0)
            break;
    }

    // close is checked because a deferred write error can surface there; on any failure the
    // partial file is unlinked.
    complete = out.close() && complete;
    if (! complete)
        ::unlinkat (toParent, toName, 0);

    return complete ? PlaceResult::placed : PlaceResult::failed;
}

PlaceResult copyEntryAt (int fromParent, const char* fromName, int toParent, const char* toName, int depth)
{
    struct stat info = {};
    if (::fstatat (fromParent, fromName, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return PlaceResult::failed;

    if (S_ISREG (info.st_mode))
        return copyFileAt (fromParent, fromName, toParent, toName);

    if (S_ISLNK (info.st_mode))
    {
        const auto target = readLinkAt (fromParent, fromName);
        if (! target.has_value())
            return PlaceResult::failed;
        // The link is made with the same target text, never resolved; anything already at toName
        // gives EEXIST.
        if (::symlinkat (target->c_str(), toParent, toName) == 0)
            return PlaceResult::placed;
        return errno == EEXIST ? PlaceResult::targetExists : PlaceResult::failed;
    }

    // Only folders count against the depth: with depth starting at 0, a folder at depth 65 fails
    // the whole copy.
    if (! S_ISDIR (info.st_mode) || depth > maxTreeDepth)
        return PlaceResult::failed;

    // Owner rwx is added so the copy can be filled even when the source folder is read-only;
    // EEXIST means nothing was made.
    if (::mkdirat (toParent, toName, (info.st_mode & 0777) | 0700) != 0)
        return errno == EEXIST ? PlaceResult::targetExists : PlaceResult::failed;

    // From here on the target is ours: a failure removes it again.
    const auto copyContents = [&] {
        OpenFile from (openFolderAt (fromParent, fromName));
        OpenFile to (openFolderAt (toParent, toName));
        if (! from.isOpen() || ! to.isOpen())
            return false;

        const auto names = readNames (from.get());
        if (! names.has_value())
            return false;

        for (const auto& name : *names)
            if (copyEntryAt (from.get(), name.c_str(), to.get(), name.c_str(), depth + 1) != PlaceResult::placed)
                return false;

        return true;
    };

    if (copyContents())
        return PlaceResult::placed;

    // Removes the partly filled target with everything copied into it, so the caller sees nothing
    // made.
    deleteTreeAt (toParent, toName);
    return PlaceResult::failed;
}

bool sameFileAt (int aParent, const char* aName, int bParent, const char* bName)
{
    OpenFile a (::openat (aParent, aName, readFlags));
    OpenFile b (::openat (bParent, bName, readFlags));
    if (! a.isOpen() || ! b.isOpen())
        return false;

    char bufferA[32768];
    char bufferB[32768];
    for (;;)
    {
        const auto gotA = readFull (a.get(), bufferA, sizeof (bufferA));
        const auto gotB = readFull (b.get(), bufferB, sizeof (bufferB));
        // Both sides read whole chunks, so equal files give equal counts at every step; a short
        // read on one side shows a length difference.
        if (gotA < 0 || gotA != gotB || std::memcmp (bufferA, bufferB, (size_t) gotA) != 0)
            return false;
        if (gotA == 0)
            return true;
    }
}

bool sameEntryAt (int aParent, const char* aName, int bParent, const char* bName, int depth)
{
    struct stat a = {};
    struct stat b = {};
    // Only the S_IFMT bits are compared: permissions, owners and times do not count.
    if (::fstatat (aParent, aName, &a, AT_SYMLINK_NOFOLLOW) != 0 || ::fstatat (bParent, bName, &b, AT_SYMLINK_NOFOLLOW) != 0
        || (a.st_mode & S_IFMT) != (b.st_mode & S_IFMT))
        return false;

    if (S_ISREG (a.st_mode))
        return a.st_size == b.st_size && sameFileAt (aParent, aName, bParent, bName);

    if (S_ISLNK (a.st_mode))
    {
        const auto targetA = readLinkAt (aParent, aName);
        // A link whose target cannot be read is never the same as anything, even another
        // unreadable link.
        return targetA.has_value() && targetA == readLinkAt (bParent, bName);
    }

    if (! S_ISDIR (a.st_mode) || depth > maxTreeDepth)
        return false;

    OpenFile folderA (openFolderAt (aParent, aName));
    OpenFile folderB (openFolderAt (bParent, bName));
    if (! folderA.isOpen() || ! folderB.isOpen())
        return false;

    const auto namesA = readNames (folderA.get());
    const auto namesB = readNames (folderB.get());
    // The sorted name lists are compared whole, so a name on one side only fails before any
    // recursion.
    if (! namesA.has_value() || namesA != namesB)
        return false;

    for (const auto& name : *namesA)
        if (! sameEntryAt (folderA.get(), name.c_str(), folderB.get(), name.c_str(), depth + 1))
            return false;

    return true;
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
        // Flags 0 follow links, so a link to a folder lists as a folder and a broken link, whose
        // stat fails, as a file.
        const bool isFolder = ::fstatat (::dirfd (open.get()), entry->d_name, &info, 0) == 0 && S_ISDIR (info.st_mode);
        entries.push_back ({ entry->d_name, isFolder });
    }
    return entries;
}

bool deleteTree (const std::string& path)
{
    return ! path.empty() && deleteTreeAt (AT_FDCWD, path.c_str());
}

PlaceResult moveEntry (const std::string& from, const std::string& to)
{
    if (from.empty() || to.empty())
        return PlaceResult::failed;

    // RENAME_NOREPLACE fails with EEXIST instead of replacing whatever is at the target.
    if (::renameat2 (AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return PlaceResult::placed;

    if (errno == EEXIST)
        return PlaceResult::targetExists;

    // A file system that cannot refuse to replace: a file is linked (which
    // never replaces) and then unlinked; a folder is checked, then renamed.
    if (errno != EINVAL && errno != ENOSYS)
        return PlaceResult::failed;

    struct stat info = {};
    // lstat, so a link is moved as a link and judged by its own kind.
    if (::lstat (from.c_str(), &info) != 0)
        return PlaceResult::failed;

    if (! S_ISDIR (info.st_mode))
    {
        // link fails with EEXIST when anything is at the target; other failures, such as crossing
        // file systems, give failed.
        if (::link (from.c_str(), to.c_str()) != 0)
            return errno == EEXIST ? PlaceResult::targetExists : PlaceResult::failed;

        // When the source name cannot be removed, the new name is unlinked again so the entry
        // stays only at from.
        if (::unlink (from.c_str()) == 0)
            return PlaceResult::placed;

        ::unlink (to.c_str());
        return PlaceResult::failed;
    }

    // A folder is refused when anything, even a broken link, is at the target, since rename could
    // replace an empty folder there.
    if (::lstat (to.c_str(), &info) == 0)
        return PlaceResult::targetExists;

    return ::rename (from.c_str(), to.c_str()) == 0 ? PlaceResult::placed : PlaceResult::failed;
}

PlaceResult copyTree (const std::string& from, const std::string& to)
{
    if (from.empty() || to.empty())
        return PlaceResult::failed;

    return copyEntryAt (AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0);
}

bool sameTree (const std::string& a, const std::string& b)
{
    return ! a.empty() && ! b.empty() && sameEntryAt (AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), 0);
}

} // namespace zu::platform
