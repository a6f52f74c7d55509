#include "ZuPresetTestSupport.h"
#include "ZuTestProduct.h"

#include <core/system/ZuRegistry.h>

#include <cstdio>
#include <sys/stat.h>

using zu::test::PresetTest;

namespace
{
/** A product that keeps its presets somewhere else. */
struct MovedPresetsProcessor : ZuTestProcessor
{
    juce::File adjustPresetFolder (const juce::File& folder) override { return folder.getChildFile ("Moved"); }
};
} // namespace

class ZuPresetFoldersTest : public PresetTest
{
protected:
    /** Empty preset files at the given names (escaped as the folder code would). */
    void makePresets (const juce::String& folder, const juce::StringArray& names)
    {
        const auto dir = folder.isEmpty() ? userRoot() : userRoot().getChildFile (escapePresetName (folder));
        for (auto& name : names)
            writeText (dir.getChildFile (escapePresetName (name) + ".zup"), "<TovianAudioPreset/>");
    }
};

TEST_F (ZuPresetFoldersTest, RootsFollowTheApplicationDataFolderInstallFolderAndHook)
{
    EXPECT_EQ (getUserPresetFolder (nullptr), userRoot());
    EXPECT_EQ (getFactoryPresetFolder (nullptr), userRoot()) << "no install folder recorded";

    ASSERT_TRUE (writeProductString (zu::test::testProduct(), "Install Folder", "/opt/tovian/Pivlo"));
    EXPECT_EQ (getFactoryPresetFolder (nullptr), juce::File ("/opt/tovian/Pivlo/Presets"));

    ASSERT_TRUE (writeProductString (zu::test::testProduct(), "Install Folder", "relative/folder"));
    EXPECT_EQ (getFactoryPresetFolder (nullptr), userRoot()) << "a relative install folder is no install folder";

    auto moved = std::make_unique<MovedPresetsProcessor>();
    EXPECT_EQ (getUserPresetFolder (moved.get()), userRoot().getChildFile ("Moved"));
    EXPECT_EQ (getFactoryPresetFolder (moved.get()), userRoot().getChildFile ("Moved"));

    ZuJucePreset preset (moved.get(), "A/B", "Init");
    EXPECT_EQ (preset.getFile(), userRoot().getChildFile ("Moved/A&2FB/Init.zup"));
}

TEST_F (ZuPresetFoldersTest, FirstListingCreatesUserFolder)
{
    EXPECT_TRUE (listPresetFolders (processor.get()).isEmpty());
    EXPECT_TRUE (userRoot().getChildFile ("User").isDirectory());

    // The fallback lists the folders again and finds "User" without presets.
    userRoot().getChildFile ("User").deleteRecursively();
    auto fallback = makeFallbackPreset (processor.get());
    EXPECT_EQ (fallback.getFolderName(), "");
    EXPECT_EQ (fallback.getName(), "");
    EXPECT_FALSE (fallback.fileExists());

    EXPECT_EQ (listPresetFolders (processor.get()), juce::StringArray ("User"));
}

TEST_F (ZuPresetFoldersTest, FoldersAreDecodedSortedAndRegisteredOnesLead)
{
    for (auto name : { "b", "A", "C/D", "Zed" })
        ASSERT_TRUE (createPresetFolder (processor.get(), name));
    ASSERT_TRUE (userRoot().getChildFile (".hidden").createDirectory().wasOk());
    writeText (userRoot().getChildFile ("NotAFolder.zup"), "");

    EXPECT_TRUE (userRoot().getChildFile ("C&2FD").isDirectory());
    EXPECT_EQ (listPresetFolders (processor.get()), juce::StringArray ({ "A", "b", "C/D", "Zed" }));

    getFactoryPresetFolders().add ({ "Zed", true });
    getFactoryPresetFolders().add ({ "Factory", false });
    EXPECT_EQ (listPresetFolders (processor.get()), juce::StringArray ({ "Zed", "Factory", "A", "b", "C/D" }));

    // Registered folders are never changed through the user functions.
    makePresets ("Zed", { "Kept" });
    const auto before = listTree (userRoot());
    EXPECT_FALSE (createPresetFolder (processor.get(), "Factory"));
    EXPECT_FALSE (deletePresetFolder (processor.get(), "Zed"));
    EXPECT_FALSE (deletePresetFile (processor.get(), "Zed", "Kept"));
    EXPECT_EQ (listTree (userRoot()), before);
    EXPECT_FALSE (log.hasError());
}

TEST_F (ZuPresetFoldersTest, PresetFilesListInCaseInsensitiveOrder)
{
    makePresets ("Bank", { "B", "a", "A1", "A-b", "A/B" });
    const auto bank = userRoot().getChildFile ("Bank");
    writeText (bank.getChildFile (".zup"), "");
    writeText (bank.getChildFile (".hidden.zup"), "");
    writeText (bank.getChildFile ("notes.txt"), "");
    ASSERT_TRUE (bank.getChildFile ("Folder.zup").createDirectory().wasOk());

    EXPECT_EQ (listPresetFiles (processor.get(), "Bank"), juce::StringArray ({ "A/B", "A-b", "a", "A1", "B" }));
    EXPECT_TRUE (listPresetFiles (processor.get(), "Missing").isEmpty());

    int index = 0;
    auto presets = listPresetsInFolder (processor.get(), "Bank", "A/B", index);
    ASSERT_EQ (presets.size(), 5u);
    EXPECT_EQ (index, 0);
    EXPECT_EQ (presets[0].getFile(), bank.getChildFile ("A&2FB.zup"));
    EXPECT_EQ (presets[4].getName(), "B");

    listPresetsInFolder (processor.get(), "Bank", "b", index);
    EXPECT_EQ (index, -1) << "names match case-sensitively";
}

TEST_F (ZuPresetFoldersTest, ANameThatIsNotUtf8IsSkippedWithAnErrorAndCorruptsNothing)
{
    // A downloaded preset pack with a file named in overlong forms of "/"
    // (C0 AF, repeated), which JUCE's own listing turns into a heap overflow;
    // and a folder of the same kind beside "Bank".
    std::string overlong;
    for (int i = 0; i < 40; ++i)
        overlong += "\xC0\xAF";

    makePresets ("Bank", { "Good", "Other" });
    const auto bank = userRoot().getChildFile ("Bank");
    const auto badFile = bank.getFullPathName().toStdString() + "/" + overlong + ".zup";
    std::FILE* file = std::fopen (badFile.c_str(), "w");
    ASSERT_NE (file, nullptr);
    std::fclose (file);
    const auto badFolder = userRoot().getFullPathName().toStdString() + "/" + overlong;
    ASSERT_EQ (::mkdir (badFolder.c_str(), 0755), 0);

    EXPECT_EQ (listPresetFiles (processor.get(), "Bank"), juce::StringArray ({ "Good", "Other" }));
    EXPECT_EQ (listPresetFolders (processor.get()), juce::StringArray ("Bank"));
    EXPECT_EQ (getNextPreset (processor.get(), "Bank", "Good").getName(), "Other");

    ASSERT_EQ (log.lines.size(), 3) << log.lines.joinIntoString ("\n");
    EXPECT_TRUE (log.lines[0].startsWith ("ERROR: ") && log.lines[0].contains (bank.getFullPathName()));
    EXPECT_TRUE (log.lines[1].startsWith ("ERROR: ") && log.lines[1].contains (userRoot().getFullPathName()));

    // Deleting the folder takes the bad name with it.
    EXPECT_TRUE (deletePresetFolder (processor.get(), "Bank"));
    EXPECT_FALSE (bank.exists());
}

TEST_F (ZuPresetFoldersTest, DefaultIsMatchedCaseSensitively)
{
    makePresets ({}, { "Alpha", "default" });
    int index = 0;
    auto fallback = findDefaultPreset (processor.get(), index);
    EXPECT_EQ (index, -1);
    EXPECT_EQ (fallback.getName(), "") << "no folder holds presets: the empty fallback";

    makePresets ({}, { "Default", "Zed" });
    userRoot().getChildFile ("default.zup").deleteFile();
    auto found = findDefaultPreset (processor.get(), index);
    EXPECT_EQ (index, 1);
    EXPECT_EQ (found.getName(), "Default");
    EXPECT_EQ (found.getFile(), userRoot().getChildFile ("Default.zup"));
}

TEST_F (ZuPresetFoldersTest, NextPreviousAndCurrentWrapWithinTheirFolder)
{
    makePresets ("Bank", { "One", "Three", "Two" });
    makePresets ("Solo", { "Only" });
    makePresets ({}, { "Root1", "Root2" });
    ASSERT_TRUE (createPresetFolder (processor.get(), "Empty"));

    using Chooser = ZuJucePreset (*) (ZuJuceProcessorBase*, const juce::String&, const juce::String&);
    struct Case
    {
        const char* label;
        Chooser choose;
        const char* folder;
        const char* name;
        const char* expectedFolder;
        const char* expectedName;
    };
    const Case cases[] = {
        { "next", getNextPreset, "Bank", "One", "Bank", "Three" },
        { "next wraps", getNextPreset, "Bank", "Two", "Bank", "One" },
        { "previous wraps", getPreviousPreset, "Bank", "One", "Bank", "Two" },
        { "previous", getPreviousPreset, "Bank", "Three", "Bank", "One" },
        { "current", getCurrentPreset, "Bank", "Three", "Bank", "Three" },
        { "next of absent", getNextPreset, "Bank", "Nope", "Bank", "One" },
        { "previous of absent", getPreviousPreset, "Bank", "Nope", "Bank", "One" },
        { "current of absent", getCurrentPreset, "Bank", "", "Bank", "One" },
        { "one preset, next", getNextPreset, "Solo", "Only", "Solo", "Only" },
        { "one preset, previous", getPreviousPreset, "Solo", "Only", "Solo", "Only" },
        { "root folder", getNextPreset, "", "Root2", "", "Root1" },
        { "empty folder: first folder's first preset", getNextPreset, "Empty", "x", "Bank", "One" },
        { "unusable folder name", getNextPreset, "..", "Root1", "Bank", "One" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto chosen = c.choose (processor.get(), c.folder, c.name);
        EXPECT_EQ (chosen.getFolderName(), c.expectedFolder);
        EXPECT_EQ (chosen.getName(), c.expectedName);
        EXPECT_TRUE (chosen.fileExists());
        EXPECT_EQ (chosen.getProcessor(), processor.get());
    }
}

TEST_F (ZuPresetFoldersTest, CreateAndDeleteStayInsideTheUserRoot)
{
    ASSERT_TRUE (createPresetFolder (processor.get(), "A/B")) << "the missing user root is created too";
    ASSERT_TRUE (createPresetFolder (processor.get(), "A/B")) << "an existing folder counts as created";
    makePresets ("A/B", { "One", "Two" });
    EXPECT_EQ (listPresetFolders (processor.get()), juce::StringArray ("A/B"));

    EXPECT_TRUE (deletePresetFile (processor.get(), "A/B", "One"));
    EXPECT_EQ (listPresetFiles (processor.get(), "A/B"), juce::StringArray ("Two"));

    makePresets ({}, { "Root" });
    EXPECT_TRUE (deletePresetFile (processor.get(), {}, "Root"));

    EXPECT_TRUE (deletePresetFolder (processor.get(), "A/B"));
    EXPECT_FALSE (userRoot().getChildFile ("A&2FB").exists());
    EXPECT_TRUE (userRoot().isDirectory());
    EXPECT_FALSE (log.hasError());
}

TEST_F (ZuPresetFoldersTest, UnusableNamesFailWithAnErrorAndTouchNothing)
{
    makePresets ({}, { "Keep" });
    writeText (userRoot().getParentDirectory().getChildFile ("Sibling.zup"), "x");
    const auto before = listTree (configHome());

    for (auto name : { "", ".", "..", "\xc3\xa9\xc3\xa9", "#", ".git" })
    {
        const auto folder = juce::String::fromUTF8 (name);
        SCOPED_TRACE (name);

        EXPECT_EQ (getPresetSubfolder (userRoot(), folder), folder.isEmpty() ? userRoot() : juce::File());

        if (folder.isNotEmpty())
        {
            log.lines.clear();
            EXPECT_FALSE (createPresetFolder (processor.get(), folder));
            EXPECT_TRUE (log.hasError());
            EXPECT_TRUE (listPresetFiles (processor.get(), folder).isEmpty());
        }

        log.lines.clear();
        EXPECT_FALSE (deletePresetFolder (processor.get(), folder));
        EXPECT_TRUE (log.hasError());

        log.lines.clear();
        EXPECT_FALSE (deletePresetFile (processor.get(), {}, folder));
        EXPECT_TRUE (log.hasError());
    }

    EXPECT_EQ (listTree (configHome()), before);
}
