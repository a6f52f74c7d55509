/*
 * Tests readFolderEntries, deleteTree, copyTree, sameTree and moveEntry on real trees built in
 * temporary folders. The trees contain names whose bytes are not valid UTF-8, hidden dot files,
 * dangling links, and links that point inside or outside the tree. Together they check that names
 * are taken as bytes, that links are handled as links and not followed, and that nothing at a
 * target is replaced. The helpers create and read files with plain POSIX calls, so the checks do
 * not depend on the code under test.
 */
#include "ZuTestEnvironment.h"

#include <zu_platform/ZuFolderEntries.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zu::platform;

namespace
{
// "/" written overlong, twice: a name no UTF-8 decoder may accept.
const std::string overlongName = "\xC0\xAF\xC0\xAF.zup";

// The file gets one byte so it is not empty. A failed ASSERT here returns only from this helper,
// and the calling test carries on.
void makeFile (const std::string& path)
{
    const int fd = ::open (path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE (fd, 0) << path;
    ASSERT_EQ (::write (fd, "x", 1), 1);
    ::close (fd);
}

void makeFolder (const std::string& path)
{
    ASSERT_EQ (::mkdir (path.c_str(), 0755), 0) << path;
}

bool exists (const std::string& path)
{
    struct stat info = {};
    // lstat, not stat: a link counts as present even when its target is missing.
    return ::lstat (path.c_str(), &info) == 0;
}

// Sorting removes any dependence on directory order. std::string compares bytes as unsigned, so
// ".hidden" (0x2E) comes first, plain letters follow, and the names starting with 0xC0 come last.
// The two-byte name sorts before overlongName because it is a prefix of it.
std::vector<std::pair<std::string, bool>> sorted (const std::vector<FolderEntry>& entries)
{
    std::vector<std::pair<std::string, bool>> result;
    for (auto& e : entries)
        result.emplace_back (e.name, e.isFolder);
    std::sort (result.begin(), result.end());
    return result;
}
} // namespace

TEST (ZuFolderEntriesTest, NamesComeAsTheirBytesWithTheirKind)
{
    const auto folder = zu::test::makeTemporaryFolder ("entries");
    makeFile (folder + "/a.zup");
    makeFile (folder + "/" + overlongName);
    makeFile (folder + "/.hidden");
    makeFolder (folder + "/sub");
    makeFolder (folder + "/\xC0\xAF");
    ASSERT_EQ (::symlink ((folder + "/sub").c_str(), (folder + "/to-sub").c_str()), 0);
    ASSERT_EQ (::symlink ((folder + "/nowhere").c_str(), (folder + "/broken").c_str()), 0);

    // "broken" is not a folder because its target does not exist, while "to-sub" counts as a
    // folder because it points at one. "." and ".." do not appear, but hidden names do.
    const std::vector<std::pair<std::string, bool>> expected {
        { ".hidden", false },
        { "a.zup", false },
        { "broken", false },
        { "sub", true },
        { "to-sub", true },
        { "\xC0\xAF", true },
        { overlongName, false },
    };
    EXPECT_EQ (sorted (readFolderEntries (folder)), expected);

    // A missing path and a regular file both give an empty list, so they cannot be told apart from
    // an empty folder.
    EXPECT_TRUE (readFolderEntries (folder + "/missing").empty());
    EXPECT_TRUE (readFolderEntries (folder + "/a.zup").empty()) << "a file is no folder";
}

TEST (ZuFolderEntriesTest, DeleteTreeRemovesEveryNameAndFollowsNoLink)
{
    const auto root = zu::test::makeTemporaryFolder ("tree");
    const auto outside = root + "/outside";
    makeFolder (outside);
    makeFile (outside + "/keep.zup");

    const auto tree = root + "/tree";
    makeFolder (tree);
    makeFile (tree + "/" + overlongName);
    makeFolder (tree + "/\xC0\xAF\xC0\xAF");
    makeFile (tree + "/\xC0\xAF\xC0\xAF/" + overlongName);
    makeFolder (tree + "/\xC0\xAF\xC0\xAF/deeper");
    makeFile (tree + "/\xC0\xAF\xC0\xAF/deeper/.hidden");
    // A link out of the tree: deleteTree must remove the link itself and leave outside/keep.zup
    // alone.
    ASSERT_EQ (::symlink (outside.c_str(), (tree + "/link").c_str()), 0);

    EXPECT_TRUE (deleteTree (tree));
    EXPECT_FALSE (exists (tree));
    EXPECT_TRUE (exists (outside + "/keep.zup")) << "the link went, not what it pointed to";

    // A missing path counts as deleted. A plain file is deleted like a tree, and an empty path is
    // refused.
    EXPECT_TRUE (deleteTree (tree)) << "nothing left of a missing path";
    makeFile (root + "/file");
    EXPECT_TRUE (deleteTree (root + "/file"));
    EXPECT_FALSE (exists (root + "/file"));
    EXPECT_FALSE (deleteTree (""));
}

namespace
{
std::string readAll (const std::string& path)
{
    // If the open fails, the result is an empty string. Reads go in 256-byte chunks until read
    // returns 0 or -1.
    std::string text;
    const int fd = ::open (path.c_str(), O_RDONLY);
    char buffer[256];
    for (ssize_t got; fd >= 0 && (got = ::read (fd, buffer, sizeof (buffer))) > 0;)
        text.append (buffer, (size_t) got);
    if (fd >= 0)
        ::close (fd);
    return text;
}

void writeAll (const std::string& path, const std::string& text)
{
    // O_TRUNC replaces any old content. The single write must take the whole text.
    const int fd = ::open (path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE (fd, 0) << path;
    ASSERT_EQ (::write (fd, text.data(), text.size()), (ssize_t) text.size());
    ::close (fd);
}

/** A tree with every kind copyTree takes: odd names, hidden files, a
    sub-folder, links inside and out, an empty file and a large one. */
std::string makeSampleTree (const std::string& root)
{
    const auto tree = root + "/tree";
    makeFolder (tree);
    makeFolder (root + "/outside");
    writeAll (root + "/outside/keep.zup", "outside");
    writeAll (tree + "/a.zup", "alpha");
    writeAll (tree + "/" + overlongName, "overlong");
    writeAll (tree + "/.hidden", "");
    // 200003 bytes, so a change in the last byte lies far past any small comparison buffer.
    writeAll (tree + "/large.zup", std::string (200000, 'x') + "end");
    makeFolder (tree + "/\xC0\xAF sub");
    writeAll (tree + "/\xC0\xAF sub/b.zup", "beta");
    EXPECT_EQ (::symlink ((root + "/outside").c_str(), (tree + "/out-link").c_str()), 0);
    // A relative target that resolves inside the tree, unlike out-link's absolute path to outside.
    EXPECT_EQ (::symlink ("a.zup", (tree + "/in-link").c_str()), 0);
    return tree;
}
} // namespace

TEST (ZuFolderEntriesTest, CopyTreeCopiesEveryNameAndKindAndReplacesNothing)
{
    const auto root = zu::test::makeTemporaryFolder ("copy");
    const auto tree = makeSampleTree (root);

    ASSERT_EQ (copyTree (tree, root + "/copy"), PlaceResult::placed);
    EXPECT_TRUE (sameTree (tree, root + "/copy"));
    EXPECT_EQ (readAll (root + "/copy/\xC0\xAF sub/b.zup"), "beta");

    // readlink writes no terminator, so the buffer is zeroed and one byte is held back. The target
    // path must fit in 63 bytes for this comparison.
    char target[64] = {};
    ASSERT_GT (::readlink ((root + "/copy/out-link").c_str(), target, sizeof (target) - 1), 0);
    EXPECT_EQ (std::string (target), root + "/outside") << "a link is copied as a link";
    // outside still holds only keep.zup, so nothing was written through the copied link.
    EXPECT_EQ (sorted (readFolderEntries (root + "/outside")).size(), 1u) << "and never followed";

    // Something at the target stays as it was.
    writeAll (root + "/taken", "mine");
    // A file already at the target blocks the copy, whether the source is a folder or a single
    // file.
    EXPECT_EQ (copyTree (tree, root + "/taken"), PlaceResult::targetExists);
    EXPECT_EQ (readAll (root + "/taken"), "mine");
    EXPECT_EQ (copyTree (root + "/outside/keep.zup", root + "/taken"), PlaceResult::targetExists);
    EXPECT_EQ (readAll (root + "/taken"), "mine");

    // A single file copies on its own.
    ASSERT_EQ (copyTree (tree + "/a.zup", root + "/single.zup"), PlaceResult::placed);
    EXPECT_EQ (readAll (root + "/single.zup"), "alpha");

    // A pipe inside cannot be copied: the whole copy fails and leaves nothing.
    ASSERT_EQ (::mkfifo ((tree + "/\xC0\xAF sub/pipe").c_str(), 0644), 0);
    EXPECT_EQ (copyTree (tree, root + "/copy2"), PlaceResult::failed);
    EXPECT_FALSE (exists (root + "/copy2"));
    // A missing source is reported as failed, not as targetExists.
    EXPECT_EQ (copyTree (root + "/missing", root + "/copy3"), PlaceResult::failed);
    EXPECT_FALSE (exists (root + "/copy3"));
}

TEST (ZuFolderEntriesTest, SameTreeNoticesEveryDifference)
{
    const auto root = zu::test::makeTemporaryFolder ("same");
    const auto tree = makeSampleTree (root);

    struct Case
    {
        const char* name;
        std::function<void (const std::string&)> change;
    };
    // Each case changes exactly one thing in the copy. "End" against "end" differs only in the
    // last byte of large.zup.
    const std::vector<Case> cases {
        { "one byte of a large file", [] (const std::string& c) { writeAll (c + "/large.zup", std::string (200000, 'x') + "End"); } },
        { "a file gone", [] (const std::string& c) { ::unlink ((c + "/\xC0\xAF sub/b.zup").c_str()); } },
        { "a hidden file more", [] (const std::string& c) { writeAll (c + "/.more", ""); } },
        { "a link elsewhere", [] (const std::string& c) { ::unlink ((c + "/in-link").c_str()); ::symlink ("large.zup", (c + "/in-link").c_str()); } },
        { "a file for a link", [] (const std::string& c) { ::unlink ((c + "/in-link").c_str()); writeAll (c + "/in-link", "alpha"); } },
        { "a folder for a file", [] (const std::string& c) { ::unlink ((c + "/a.zup").c_str()); makeFolder (c + "/a.zup"); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto copy = root + "/copy";
        // The copy is rebuilt every round, so each change is compared alone against a fresh
        // identical copy. On the first round the copy is missing, which deleteTree accepts.
        ASSERT_TRUE (deleteTree (copy));
        ASSERT_EQ (copyTree (tree, copy), PlaceResult::placed);
        ASSERT_TRUE (sameTree (tree, copy));
        c.change (copy);
        // Both argument orders are checked, so an entry that only one side has is noticed either
        // way.
        EXPECT_FALSE (sameTree (tree, copy));
        EXPECT_FALSE (sameTree (copy, tree));
    }
    EXPECT_FALSE (sameTree (tree, root + "/missing"));
}

TEST (ZuFolderEntriesTest, MoveEntryNeverReplaces)
{
    const auto root = zu::test::makeTemporaryFolder ("move");
    writeAll (root + "/a.zup", "a");
    writeAll (root + "/b.zup", "b");
    makeFolder (root + "/folder");
    makeFolder (root + "/other");
    writeAll (root + "/other/x", "x");

    // Neither a file onto a file nor a folder onto a non-empty folder replaces anything, and both
    // sources stay where they were.
    EXPECT_EQ (moveEntry (root + "/a.zup", root + "/b.zup"), PlaceResult::targetExists);
    EXPECT_EQ (readAll (root + "/a.zup"), "a");
    EXPECT_EQ (readAll (root + "/b.zup"), "b");
    EXPECT_EQ (moveEntry (root + "/folder", root + "/other"), PlaceResult::targetExists);
    EXPECT_EQ (readAll (root + "/other/x"), "x");

    // A move may also rename, here into a name with a space inside another folder.
    EXPECT_EQ (moveEntry (root + "/a.zup", root + "/folder/a 1.zup"), PlaceResult::placed);
    EXPECT_FALSE (exists (root + "/a.zup"));
    EXPECT_EQ (readAll (root + "/folder/a 1.zup"), "a");
    // Renaming a folder carries its contents along.
    EXPECT_EQ (moveEntry (root + "/folder", root + "/renamed"), PlaceResult::placed);
    EXPECT_EQ (readAll (root + "/renamed/a 1.zup"), "a");
    EXPECT_EQ (moveEntry (root + "/missing", root + "/c"), PlaceResult::failed);
}
