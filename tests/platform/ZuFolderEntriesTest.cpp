#include "ZuTestEnvironment.h"

#include <zu_platform/ZuFolderEntries.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zu::platform;

namespace
{
// "/" written overlong, twice: a name no UTF-8 decoder may accept.
const std::string overlongName = "\xC0\xAF\xC0\xAF.zup";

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
    return ::lstat (path.c_str(), &info) == 0;
}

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
    ASSERT_EQ (::symlink (outside.c_str(), (tree + "/link").c_str()), 0);

    EXPECT_TRUE (deleteTree (tree));
    EXPECT_FALSE (exists (tree));
    EXPECT_TRUE (exists (outside + "/keep.zup")) << "the link went, not what it pointed to";

    EXPECT_TRUE (deleteTree (tree)) << "nothing left of a missing path";
    makeFile (root + "/file");
    EXPECT_TRUE (deleteTree (root + "/file"));
    EXPECT_FALSE (exists (root + "/file"));
    EXPECT_FALSE (deleteTree (""));
}
