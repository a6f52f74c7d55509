#include "../presets/ZuPresetTestSupport.h"

#include <core/system/ZuFolderListing.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using zu::test::PresetTest;

namespace
{
// "/" written overlong, repeated: JUCE's String writes past its buffer on it.
std::string overlong (int repeats)
{
    std::string name;
    for (int i = 0; i < repeats; ++i)
        name += "\xC0\xAF";
    return name;
}

/** Creates a file or folder by raw name (JUCE cannot hold these names). */
void makeRaw (const juce::File& folder, const std::string& name, bool isFolder)
{
    const auto path = folder.getFullPathName().toStdString() + "/" + name;
    if (isFolder)
    {
        ASSERT_EQ (::mkdir (path.c_str(), 0755), 0);
        return;
    }
    const int fd = ::open (path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE (fd, 0);
    ::close (fd);
}

juce::StringArray namesOf (const juce::Array<juce::File>& files, const juce::File& folder)
{
    juce::StringArray names;
    for (auto& f : files)
    {
        EXPECT_EQ (f.getParentDirectory(), folder);
        names.add (f.getFileName());
    }
    names.sort (false);
    return names;
}
} // namespace

class ZuFolderListingTest : public PresetTest
{
protected:
    void SetUp() override
    {
        PresetTest::SetUp();
        folder = configHome().getChildFile ("listed");
        ASSERT_TRUE (folder.createDirectory().wasOk());
        for (auto* name : { "a.zup", "B.ZUP", "notes.txt", ".hidden.zup" })
            writeText (folder.getChildFile (name), "x");
        makeRaw (folder, "~home.zup", false); // getChildFile would take it as a path from the home folder
        for (auto* name : { "sub", ".git", "folder.zup" })
            ASSERT_TRUE (folder.getChildFile (name).createDirectory().wasOk());
        makeRaw (folder, overlong (40) + ".zup", false);
        makeRaw (folder, overlong (3), true);
    }

    juce::File folder;
};

TEST_F (ZuFolderListingTest, ListsWhatJuceWouldFindAndSkipsNamesItCannotHold)
{
    using F = juce::File;
    struct Case
    {
        const char* name;
        int whatToLookFor;
        const char* wildcard;
        juce::StringArray expected;
        int errors; // the bad names of the kinds looked for
    };
    const Case cases[] = {
        { "files", F::findFiles, "*", { ".hidden.zup", "B.ZUP", "a.zup", "notes.txt", "~home.zup" }, 1 },
        { "visible files", F::findFiles | F::ignoreHiddenFiles, "*", { "B.ZUP", "a.zup", "notes.txt", "~home.zup" }, 1 },
        { "presets (case-sensitive)", F::findFiles | F::ignoreHiddenFiles, "*.zup", { "a.zup", "~home.zup" }, 1 },
        { "folders", F::findDirectories, "*", { ".git", "folder.zup", "sub" }, 1 },
        { "visible folders", F::findDirectories | F::ignoreHiddenFiles, "*", { "folder.zup", "sub" }, 1 },
        { "both", F::findFilesAndDirectories | F::ignoreHiddenFiles, "*", { "B.ZUP", "a.zup", "folder.zup", "notes.txt", "sub", "~home.zup" }, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        log.lines.clear();
        EXPECT_EQ (namesOf (zu::findChildFiles (folder, c.whatToLookFor, c.wildcard), folder), c.expected);

        // One line per bad name, naming the folder and showing the bytes safely.
        ASSERT_EQ (log.lines.size(), c.errors) << log.lines.joinIntoString ("\n");
        for (auto& line : log.lines)
        {
            EXPECT_TRUE (line.startsWith ("ERROR: ")) << line;
            EXPECT_TRUE (line.contains (folder.getFullPathName())) << line;
            EXPECT_TRUE (line.contains ("\\xC0\\xAF\\xC0\\xAF")) << line;
        }
    }

    // "~home.zup" stays a child of the folder, not a path from the home folder.
    EXPECT_EQ (zu::findChildFiles (folder, F::findFiles, "~*").getFirst().getFullPathName(), folder.getFullPathName() + "/~home.zup");
    EXPECT_TRUE (zu::findChildFiles (folder.getChildFile ("missing"), F::findFiles, "*").isEmpty());
    EXPECT_TRUE (zu::findChildFiles (F(), F::findFiles, "*").isEmpty());
}

TEST_F (ZuFolderListingTest, DeletesAFolderWhateverNamesItHolds)
{
    makeRaw (folder.getChildFile ("sub"), overlong (8), false);

    EXPECT_TRUE (zu::deleteRecursively (folder));
    EXPECT_FALSE (folder.exists());
    EXPECT_TRUE (zu::deleteRecursively (folder)) << "nothing left of a missing folder";
    EXPECT_FALSE (zu::deleteRecursively (juce::File()));
    EXPECT_FALSE (log.hasError());
}
