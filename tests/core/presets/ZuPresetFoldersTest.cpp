#include "ZuFolderSnapshot.h"
#include "ZuPresetTestSupport.h"
#include "ZuTestProduct.h"

#include <core/system/ZuRegistry.h>

#include <cstdio>
#include <functional>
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

    for (auto name : { "", ".", "..", ".git", "...x" })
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

TEST_F (ZuPresetFoldersTest, RawCallsAnswerFalseForWhatIsNotThereAndTouchNothing)
{
    // Names that the earlier mapping shortened to an existing entry.
    makePresets ("root", { "A", "B" });
    const auto before = zu::test::snapshot (configHome());

    const struct
    {
        const char* name;
        std::function<bool()> call;
    } cases[] = {
        { "a folder that lost its ~", [this] { return deletePresetFolder (processor.get(), "~root"); } },
        { "a folder that is not there", [this] { return deletePresetFolder (processor.get(), "Gone"); } },
        { "a preset that lost its ~", [this] { return deletePresetFile (processor.get(), "root", "A~"); } },
        { "a preset that is not there", [this] { return deletePresetFile (processor.get(), "root", "Gone"); } },
        { "a preset in a folder that lost its ~", [this] { return deletePresetFile (processor.get(), "~root", "A"); } },
        { "a preset that is a folder", [this] { return deletePresetFile (processor.get(), {}, "root"); } },
    };
    ASSERT_TRUE (userRoot().getChildFile ("root.zup").createDirectory().wasOk());
    const auto withFolder = zu::test::snapshot (configHome());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        log.lines.clear();
        EXPECT_FALSE (c.call());
        EXPECT_TRUE (log.hasError());
        EXPECT_EQ (zu::test::snapshot (configHome()), withFolder);
    }

    ASSERT_TRUE (userRoot().getChildFile ("root.zup").deleteFile());
    EXPECT_EQ (zu::test::snapshot (configHome()), before);
    EXPECT_TRUE (deletePresetFile (processor.get(), "root", "A"));
    EXPECT_TRUE (deletePresetFolder (processor.get(), "root"));
    EXPECT_FALSE (userRoot().getChildFile ("root").exists());
}

TEST_F (ZuPresetFoldersTest, OldStyleAndHandMadeNamesListAndLoadAsThemselves)
{
    const auto document = [] (float gain) { return "<TovianAudioPreset><Parameters Gain=\"" + juce::String (gain) + "\"/></TovianAudioPreset>"; };
    const auto gain = [this] { return processor->getParameterRecord (5).value; };
    const auto bassesName = juce::String::fromUTF8 ("B\xc3\xa4sse");

    // What the earlier mapping made of "Bässe" and "Café #1".
    writeText (userRoot().getChildFile ("User/Bsse.zup"), document (0.1f));
    writeText (userRoot().getChildFile ("User/Caf 1.zup"), document (0.2f));
    EXPECT_EQ (listPresetFiles (processor.get(), "User"), juce::StringArray ({ "Bsse", "Caf 1" }));
    ASSERT_TRUE (processor->loadPreset ("User", "Bsse"));
    EXPECT_FLOAT_EQ (gain(), 0.1f);
    ASSERT_TRUE (processor->loadPreset ("User", "Caf 1"));
    EXPECT_FLOAT_EQ (gain(), 0.2f);

    // "Bässe" saved now is a preset of its own beside "Bsse".
    const auto old = zu::test::snapshot (userRoot().getChildFile ("User"));
    ASSERT_TRUE (savePreset ("User", bassesName, 0.3f));
    EXPECT_TRUE (userRoot().getChildFile ("User/B&C3&A4sse.zup").existsAsFile());
    EXPECT_EQ (zu::test::without (zu::test::snapshot (userRoot().getChildFile ("User")), "B&C3&A4sse.zup"), old);
    EXPECT_EQ (listPresetFiles (processor.get(), "User"), juce::StringArray (bassesName, "Bsse", "Caf 1"));
    ASSERT_TRUE (processor->loadPreset ("User", "Bsse"));
    EXPECT_FLOAT_EQ (gain(), 0.1f);
    ASSERT_TRUE (processor->loadPreset ("User", bassesName));
    EXPECT_FLOAT_EQ (gain(), 0.3f);

    // A folder "Bässe" made by hand beside "Bsse": it lists its own presets,
    // and a save into it lands in it.
    writeText (userRoot().getChildFile ("Bsse/Other.zup"), document (0.4f));
    writeText (userRoot().getChildFile (bassesName + "/Mine.zup"), document (0.5f));
    EXPECT_EQ (listPresetFolders (processor.get()), juce::StringArray ("Bsse", bassesName, "User"));
    EXPECT_EQ (listPresetFiles (processor.get(), bassesName), juce::StringArray ("Mine"));
    ASSERT_TRUE (savePreset (bassesName, "Saved", 0.6f));
    EXPECT_TRUE (userRoot().getChildFile (bassesName + "/Saved.zup").existsAsFile());
    EXPECT_FALSE (userRoot().getChildFile ("B&C3&A4sse").exists());
    EXPECT_EQ (listPresetFiles (processor.get(), "Bsse"), juce::StringArray ("Other"));
    ASSERT_TRUE (processor->loadPreset (bassesName, "Mine"));
    EXPECT_FLOAT_EQ (gain(), 0.5f);

    // Beside the folder under its own name on disk, the hand-made one is not
    // reached: one name, one folder.
    ASSERT_TRUE (userRoot().getChildFile ("B&C3&A4sse").createDirectory().wasOk());
    EXPECT_EQ (listPresetFolders (processor.get()), juce::StringArray ("Bsse", bassesName, "User"));
    EXPECT_TRUE (listPresetFiles (processor.get(), bassesName).isEmpty());
}
