/*
 * Tests the copy, rename, move and delete actions on listed presets and preset folders under the
 * user root. Each action is called with the names the listing shows. Each test then compares
 * snapshots of the whole config home, taken before and after the action, so any stray change
 * anywhere is caught. makePreset writes files whose bytes differ, so a snapshot shows which file
 * went where. pathOf and folderPathOf find an entry as a listing does, and expectRefused checks
 * every refusal the same way. The cases cover numbered names on collision, escaped names, the name
 * length limit, hand-made names on disk, and a seeded random run.
 */
#include "ZuFolderSnapshot.h"
#include "ZuPresetNameCases.h"
#include "ZuPresetTestSupport.h"

#include <core/presets/ZuPresetEntryActions.h>
#include <core/system/ZuFolderListing.h>

#include <fstream>
#include <functional>
#include <random>

using zu::test::PresetTest;

namespace
{
using Tree = zu::test::FolderTree;
using zu::test::snapshot;
using zu::test::under;
using zu::test::without;

/** Test texts hold UTF-8 ("Bässe"); JUCE reads a plain char* as ASCII. */
juce::String utf8 (const char* text)
{
    // Used for every literal holding non-ASCII bytes, so comparisons with listed names see the
    // same characters.
    return juce::String::fromUTF8 (text);
}

// Gives the path of a preset from the user root in its escaped stored form, with the folder
// escaped too; an empty folder puts the file straight in the root. For example ("User", "a/b")
// gives "User/a&2Fb.zup", the form the copy test expects on disk.
std::string fileOf (const juce::String& folder, const juce::String& name)
{
    const auto file = escapePresetName (name) + ".zup";
    return (folder.isEmpty() ? file : escapePresetName (folder) + "/" + file).toStdString();
}
} // namespace

// Fixture adding helpers that build, find and read presets, and a shared check for refused
// actions, on top of PresetTest's processor, user root, config home and captured log.
class ZuPresetEntryActionsTest : public PresetTest
{
protected:
    /** A preset file whose bytes tell it from every other. */
    void makePreset (const juce::String& folder, const juce::String& name, const juce::String& text = {})
    {
        // An empty folder name writes straight into the user root rather than into a subfolder.
        const auto dir = folder.isEmpty() ? userRoot() : userRoot().getChildFile (escapePresetName (folder));
        // The default text holds the folder and name, so no two files made here have the same
        // bytes unless a test passes the same text.
        writeText (dir.getChildFile (escapePresetName (name) + ".zup"), text.isNotEmpty() ? text : "<TovianAudioPreset id=\"" + folder + "/" + name + "\"/>");
    }

    /** Where a listed preset or folder is, relative to the test home. */
    std::string pathOf (const juce::String& folder, const juce::String& name)
    {
        // Resolves through ZuJucePreset, so hand-made names map to the file a listing would reach,
        // and the result has the same form as a snapshot key.
        return std::make_unique<ZuJucePreset> (processor.get(), folder, name)->getFile().getRelativePathFrom (configHome()).toStdString();
    }

    // The folder counterpart of pathOf, resolved with getPresetSubfolder, giving a snapshot key
    // for the folder itself.
    std::string folderPathOf (const juce::String& folder) { return getPresetSubfolder (userRoot(), folder).getRelativePathFrom (configHome()).toStdString(); }

    juce::String textOf (const juce::String& folder, const juce::String& name) const
    {
        // Goes through fileOf, so it reaches only files stored in the escaped form, never one made
        // by hand under a raw name.
        return userRoot().getChildFile (juce::String (fileOf (folder, name))).loadFileAsString();
    }

    /** Checks a refusal: nothing done, a message for the status line, an
        "ERROR: " log line, and the whole test home as it was. */
    void expectRefused (const ZuPresetActionResult& result, const Tree& before)
    {
        EXPECT_FALSE (result.done);
        EXPECT_TRUE (result.message.startsWith ("Error: ")) << result.message;
        EXPECT_TRUE (log.hasError());
        // The snapshot covers the whole config home, so a refusal must also leave everything
        // outside the user root alone.
        EXPECT_EQ (snapshot (configHome()), before);
        // Clearing the log stops this refusal's error line from showing up in a later hasError
        // check in the same test.
        log.lines.clear();
    }
};

// Copy numbers its result beside the source, skips numbers already taken, and never overwrites.
TEST_F (ZuPresetEntryActionsTest, CopyTakesTheFirstFreeNumberBesideTheSource)
{
    makePreset ("User", "Bass");
    makePreset ("User", "Bass 1", "<TovianAudioPreset other=\"1\"/>");

    auto result = copyListedPreset (processor.get(), "User", "Bass");
    ASSERT_TRUE (result.done) << result.message;
    // "Bass 1" already exists, so the first free number is 2.
    EXPECT_EQ (result.name, "Bass 2");
    EXPECT_EQ (result.folderName, "User");
    EXPECT_EQ (textOf ("User", "Bass 2"), textOf ("User", "Bass"));
    EXPECT_EQ (textOf ("User", "Bass 1"), "<TovianAudioPreset other=\"1\"/>") << "the existing copy is kept";
    // The bare source name lists after its numbered copies here.
    EXPECT_EQ (listPresetFiles (processor.get(), "User"), juce::StringArray ({ "Bass 1", "Bass 2", "Bass" }));

    // "a/b" is stored escaped; its copy keeps the escape and lists as "a/b 1".
    makePreset ("User", "a/b");
    EXPECT_TRUE (userRoot().getChildFile ("User/a&2Fb.zup").existsAsFile());
    result = copyListedPreset (processor.get(), "User", "a/b");
    ASSERT_TRUE (result.done) << result.message;
    EXPECT_EQ (result.name, "a/b 1");
    EXPECT_TRUE (userRoot().getChildFile ("User/a&2Fb 1.zup").existsAsFile());

    // With every number taken, nothing is copied.
    for (int i = 3; i <= 99; ++i)
        makePreset ("User", "Bass " + juce::String (i));
    // "Bass 1" and "Bass 2" already exist and 3 through 99 were just made, so no number the test
    // expects to be tried is free. The two arguments may be evaluated in either order; the check
    // still holds because a refusal leaves the tree unchanged, and done is checked on its own.
    expectRefused (copyListedPreset (processor.get(), "User", "Bass"), snapshot (configHome()));
}

// Rename and move both number a clashing name inside the destination folder and keep the entry
// already there.
TEST_F (ZuPresetEntryActionsTest, RenameAndMoveNumberTheNameInTheDestinationAndNeverReplace)
{
    makePreset ("User", "Lead");
    makePreset ("User", "Pad");
    makePreset ("Keep", "Lead");
    makePreset ("Keep", "Lead 1");
    const auto lead = textOf ("User", "Lead");
    const auto pad = textOf ("User", "Pad");
    const auto keptLead = textOf ("Keep", "Lead");

    // Onto a name in its own folder: the new name, numbered there.
    auto result = renameListedPreset (processor.get(), "User", "Pad", "Lead");
    // "Lead" is taken in User, so the renamed "Pad" becomes "Lead 1" while "Lead" keeps its bytes.
    ASSERT_TRUE (result.done) << result.message;
    EXPECT_EQ (result.name, "Lead 1");
    EXPECT_EQ (textOf ("User", "Lead"), lead);
    EXPECT_EQ (textOf ("User", "Lead 1"), pad);

    // Into a folder that holds the name: numbered in that folder, not in the old one.
    result = moveListedPreset (processor.get(), "User", "Lead", "Keep");
    // Keep already holds "Lead" and "Lead 1", so the moved preset becomes "Lead 2". Numbers free
    // in User do not matter.
    ASSERT_TRUE (result.done) << result.message;
    EXPECT_EQ (result.folderName, "Keep");
    EXPECT_EQ (result.name, "Lead 2");
    EXPECT_EQ (textOf ("Keep", "Lead"), keptLead);
    EXPECT_EQ (textOf ("Keep", "Lead 2"), lead);
    // Only the renamed "Pad", now "Lead 1", is left in User.
    EXPECT_EQ (listPresetFiles (processor.get(), "User"), juce::StringArray ("Lead 1"));

    // A plain rename, a move that makes its folder, and a name that needs escaping.
    result = renameListedPreset (processor.get(), "User", "Lead 1", "Pad: soft?");
    ASSERT_TRUE (result.done) << result.message;
    EXPECT_EQ (result.name, "Pad: soft?");
    // The move creates the destination folder. The slash in "New/Folder" is escaped into a single
    // folder name rather than nesting two folders.
    result = moveListedPreset (processor.get(), "User", "Pad: soft?", "New/Folder");
    ASSERT_TRUE (result.done) << result.message;
    EXPECT_EQ (textOf ("New/Folder", "Pad: soft?"), pad);
    EXPECT_TRUE (userRoot().getChildFile ("New&2FFolder/Pad&3A soft&3F.zup").existsAsFile());

    // A typed name is stored so that it lists back under a name that works.
    result = renameListedPreset (processor.get(), "Keep", "Lead 1", "x%2Fy");
    // The result reports the name the entry lists under, which differs here from the typed text.
    ASSERT_TRUE (result.done) << result.message;
    EXPECT_EQ (result.name, "x/y");
    EXPECT_TRUE (userRoot().getChildFile ("Keep/x&2Fy.zup").existsAsFile());
    EXPECT_TRUE (listPresetFiles (processor.get(), "Keep").contains ("x/y"));
    // Renamed back, so Keep again holds "Lead", "Lead 1" and "Lead 2" for the checks below.
    EXPECT_TRUE (renameListedPreset (processor.get(), "Keep", "x/y", "Lead 1").done);

    // The same name, or the same folder, changes nothing.
    const auto before = snapshot (configHome());
    // Renaming to the same name, or moving into the same folder, counts as done and must leave the
    // snapshot equal.
    EXPECT_TRUE (renameListedPreset (processor.get(), "Keep", "Lead", "Lead").done);
    EXPECT_TRUE (moveListedPreset (processor.get(), "Keep", "Lead", "Keep").done);
    EXPECT_EQ (snapshot (configHome()), before);

    // Every number taken in the destination: nothing moves.
    for (int i = 3; i <= 99; ++i)
        makePreset ("Keep", "Lead " + juce::String (i));
    // A fresh "Lead" in User gives the move a source, while Keep now holds "Lead", "Lead 1", "Lead
    // 2" and 3 through 99.
    makePreset ("User", "Lead");
    expectRefused (moveListedPreset (processor.get(), "User", "Lead", "Keep"), snapshot (configHome()));
    // The rename stays in Keep, where every numbered "Lead" is taken, so it is refused as well.
    expectRefused (renameListedPreset (processor.get(), "Keep", "Lead 5", "Lead"), snapshot (configHome()));
}

TEST_F (ZuPresetEntryActionsTest, RenamingAnEntryToItsOwnListedNameIsDoneWithNoChange)
{
    // Entries made before names were held to the limit, or by hand, keep
    // their names: renamed to the name they list under, nothing happens.
    const auto longName = juce::String::repeatedString ("x", maxPresetNameBytes + 13);
    const auto accented = juce::String::repeatedString (utf8 ("\xc3\xa9"), 100); // 200 bytes on disk, 600 escaped
    // Both names must be over the limit, or the cases below would not test entries that break it.
    ASSERT_FALSE (fitsPresetNameLimit (longName));
    ASSERT_FALSE (fitsPresetNameLimit (accented));

    struct Case
    {
        const char* label;
        juce::String name;
        bool isFolder;
        juce::String onDisk; // from the user root
    };
    // Each kind of over-limit or hand-made name is tried once as a preset and once as a folder,
    // with a short name for comparison.
    const Case cases[] = {
        { "preset, too long a name", longName, false, "User/" + longName + ".zup" },
        { "preset made by hand", accented, false, "User/" + accented + ".zup" },
        { "preset, a short name", "Lead", false, "User/Lead.zup" },
        { "folder, too long a name", longName, true, longName + "/Inside.zup" },
        { "folder made by hand", accented, true, accented + "/Inside.zup" },
        { "folder, a short name", "Drums", true, "Drums/Inside.zup" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // The path is written raw rather than escaped, so the entry sits on disk the way one made
        // by hand would. For the folder cases the file inside creates the folder.
        writeText (userRoot().getChildFile (c.onDisk), "<TovianAudioPreset/>");
        // The log is cleared before the snapshot, so hasError below reflects only the rename to
        // the entry's own name.
        log.lines.clear();
        const auto before = snapshot (configHome());

        // Folder cases rename the folder to itself; preset cases rename within User.
        const auto result = c.isFolder ? renameListedFolder (processor.get(), c.name, c.name) : renameListedPreset (processor.get(), "User", c.name, c.name);
        EXPECT_TRUE (result.done) << result.message;
        // A no-op rename must give an empty message, so nothing shows on the status line.
        EXPECT_EQ (result.message, "");
        EXPECT_EQ (c.isFolder ? result.folderName : result.name, c.name);
        EXPECT_FALSE (log.hasError());
        EXPECT_EQ (snapshot (configHome()), before);

        // Any other name is new on disk, and held to the limit.
        const auto longer = c.name + "y";
        // Adding "y" makes the name longer still. A refusal is expected only when that longer name
        // breaks the limit: "Leady" and "Drumsy" fit, so those cases stop here.
        if (! fitsPresetNameLimit (longer))
            expectRefused (c.isFolder ? renameListedFolder (processor.get(), c.name, longer) : renameListedPreset (processor.get(), "User", c.name, longer), before);
    }
}

// A folder rename must carry over everything in the folder, including hidden files, nested folders
// and a file whose raw name juce::String cannot represent.
TEST_F (ZuPresetEntryActionsTest, FolderRenameCopiesEverythingChecksThenDeletes)
{
    makePreset ("Drums", "Kick");
    makePreset ("Drums", "Snare");
    writeText (userRoot().getChildFile ("Drums/.notes"), "hidden");
    writeText (userRoot().getChildFile ("Drums/Old/Deeper.zup"), "deeper");
    // The name is built as a std::string from raw bytes and written with std::ofstream, so its
    // bytes reach the disk without passing through juce::String.
    const auto raw = userRoot().getChildFile ("Drums").getFullPathName().toStdString() + "/\xC0\xAF.zup";
    std::ofstream (raw) << "a name JUCE cannot hold";
    makePreset ("Bass", "Sub");
    // The Drums subtree as it was before the rename, used to build what Beats must contain.
    const auto drums = under (snapshot (userRoot()), "Drums");

    auto result = renameListedFolder (processor.get(), "Drums", "Beats");
    ASSERT_TRUE (result.done) << result.message;
    EXPECT_EQ (result.folderName, "Beats");
    EXPECT_FALSE (userRoot().getChildFile ("Drums").exists());

    // Each key is re-rooted by replacing its leading "Drums" (5 characters) with "Beats". For
    // example "Drums/Kick.zup" becomes "Beats/Kick.zup".
    Tree expected;
    for (const auto& [key, value] : drums)
        expected["Beats" + key.substr (5)] = value;
    EXPECT_EQ (under (snapshot (userRoot()), "Beats"), expected) << "every name, hidden and raw ones too";

    // Onto an existing folder: numbered, the existing one untouched.
    const auto bass = under (snapshot (userRoot()), "Bass");
    // "Bass" exists, so the renamed folder becomes "Bass 1" and the existing Bass subtree stays
    // byte for byte.
    result = renameListedFolder (processor.get(), "Beats", "Bass");
    ASSERT_TRUE (result.done) << result.message;
    EXPECT_EQ (result.folderName, "Bass 1");
    EXPECT_EQ (under (snapshot (userRoot()), "Bass"), bass);
    EXPECT_EQ (listPresetFolders (processor.get()), juce::StringArray ({ "Bass", "Bass 1" }));

    // "Installed" and registered factory names are never taken.
    getFactoryPresetFolders().add ({ "Factory", true });
    // The snapshot is taken after "Factory" is registered, so both refusals are checked against
    // the same tree.
    const auto before = snapshot (configHome());
    expectRefused (renameListedFolder (processor.get(), "Bass", "Installed"), before);
    expectRefused (renameListedFolder (processor.get(), "Bass", "Factory"), before);
    // A lowercase "installed" is accepted, so the reserved-name check is case-sensitive.
    EXPECT_TRUE (renameListedFolder (processor.get(), "Bass", "installed").done) << "the name is matched exactly";
}

TEST_F (ZuPresetEntryActionsTest, DeleteRemovesOnlyTheListedEntry)
{
    makePreset ("User", "A");
    makePreset ("User", "B");
    makePreset ("Other", "A");
    const auto before = snapshot (configHome());
    // The user root as seen from the config home, plus a slash, so literal subpaths can be joined
    // into snapshot keys.
    const auto root = userRoot().getRelativePathFrom (configHome()).toStdString() + "/";

    ASSERT_TRUE (deleteListedPreset (processor.get(), "User", "A").done);
    // Only User/A.zup goes. The other "A" in Other and "B" in User stay.
    EXPECT_EQ (snapshot (configHome()), without (before, root + "User/A.zup"));

    ASSERT_TRUE (deleteListedFolder (processor.get(), "Other").done);
    // The folder key passed to without drops the folder and everything under it, which is what
    // deleting a folder must do.
    EXPECT_EQ (snapshot (configHome()), without (without (before, root + "User/A.zup"), root + "Other"));
}

// Entries whose on-disk names are not the escaped form of their listed names must still be reached
// by their own names. Names that reach nothing, or more than one entry, must be refused.
TEST_F (ZuPresetEntryActionsTest, HandMadeNamesActOnThemselvesAndNamesThatReachNothingAreRefused)
{
    // Made by hand: names on disk that are not the escaped form of the name
    // they list under, beside the entries whose dropped letters they once
    // shared ("Bässe" was stored as "Bsse").
    makePreset ("Bsse", "Keep");
    // An empty folder name puts this preset straight in the user root.
    makePreset ("", "Root preset");
    makePreset ("User", "Bsse");
    makePreset ("User", "Target");
    for (auto name : { utf8 ("Bässe"), utf8 ("äöü"), utf8 ("A%2FB") })
    {
        // Both the folder and the preset file use the raw name, not its escaped form, as hand-made
        // entries would.
        writeText (userRoot().getChildFile (name).getChildFile ("Own.zup"), name);
        writeText (userRoot().getChildFile ("User").getChildFile (name + ".zup"), name);
    }

    // Two made by hand that list under one name: neither can be reached.
    writeText (userRoot().getChildFile ("(x)/In.zup"), "(x)");
    // "(x)" and "%28x%29" are both written raw. Per the comment above, they list under one name,
    // so that name must reach neither.
    writeText (userRoot().getChildFile ("%28x%29/In.zup"), "%28x%29");
    writeText (userRoot().getChildFile ("User/(y).zup"), "(y)");
    writeText (userRoot().getChildFile ("User/%28y%29.zup"), "%28y%29");
    // This file sits one level above the user root, as the target of the "a preset in .." case,
    // which must not be able to delete it.
    ASSERT_TRUE (configHome().getChildFile ("Tovian Audio/outside.zup").replaceWithText ("outside"));
    getFactoryPresetFolders().add ({ "Factory", true });

    // Each lists under its name, with its own presets.
    EXPECT_EQ (listPresetFolders (processor.get()), juce::StringArray ("Factory", "A/B", "Bsse", utf8 ("Bässe"), "User", utf8 ("äöü")));
    EXPECT_EQ (listPresetFiles (processor.get(), utf8 ("Bässe")), juce::StringArray ("Own"));
    EXPECT_EQ (listPresetFiles (processor.get(), "Bsse"), juce::StringArray ("Keep"));
    auto listed = listPresetFiles (processor.get(), "User");
    // The preset listing is sorted case-sensitively here, so the check does not depend on listing
    // order.
    listed.sort (false);
    EXPECT_EQ (listed, juce::StringArray ("A/B", "Bsse", utf8 ("Bässe"), "Target", utf8 ("äöü")));

    // Each lambda copies this pointer, so the table outlives nothing it needs.
    auto* p = processor.get();
    // Every action in this table must be refused with the whole config home unchanged: names that
    // reach two entries or none, dot names, the root itself, factory folders, and hidden target
    // names.
    const struct
    {
        const char* name;
        std::function<ZuPresetActionResult()> action;
    } refused[] = {
        { "a folder two hand-made ones list as", [p] { return deleteListedFolder (p, "(x)"); } },
        { "rename it", [p] { return renameListedFolder (p, "(x)", "Other"); } },
        { "a preset two hand-made ones list as", [p] { return deleteListedPreset (p, "User", "(y)"); } },
        { "copy it", [p] { return copyListedPreset (p, "User", "(y)"); } },
        { "delete ..", [p] { return deleteListedFolder (p, ".."); } },
        { "delete .", [p] { return deleteListedFolder (p, "."); } },
        { "delete the root", [p] { return deleteListedFolder (p, ""); } },
        { "rename the root", [p] { return renameListedFolder (p, "", "Root"); } },
        { "rename ..", [p] { return renameListedFolder (p, "..", "Up"); } },
        { "a preset in ..", [p] { return deleteListedPreset (p, "..", "outside"); } },
        { "a preset named ..", [p] { return deleteListedPreset (p, "User", ".."); } },
        { "move into ..", [p] { return moveListedPreset (p, "User", "Target", ".."); } },
        { "move into .", [p] { return moveListedPreset (p, "User", "Target", "."); } },
        { "move into the root", [p] { return moveListedPreset (p, "User", "Target", ""); } },
        { "move into a factory folder", [p] { return moveListedPreset (p, "User", "Target", "Factory"); } },
        { "delete in a factory folder", [p] { return deleteListedPreset (p, "Factory", "Target"); } },
        { "rename to ..", [p] { return renameListedPreset (p, "User", "Target", ".."); } },
        { "rename to a hidden name", [p] { return renameListedPreset (p, "User", "Target", ".hidden"); } },
        { "rename a folder to a hidden name", [p] { return renameListedFolder (p, "Bsse", ".hidden"); } },
        { "a preset that is gone", [p] { return deleteListedPreset (p, "User", "Gone"); } },
        { "a preset that was only ever dropped letters", [p] { return deleteListedPreset (p, "User", "Bsse~"); } },
        { "a folder that is gone", [p] { return renameListedFolder (p, "Gone", "Back"); } },
        { "a folder whose name lost a character before", [p] { return deleteListedFolder (p, "~Bsse"); } },
    };

    for (const auto& c : refused)
    {
        SCOPED_TRACE (c.name);
        // A fresh snapshot per case, though a refusal should leave it unchanged anyway.
        const auto before = snapshot (configHome());
        expectRefused (c.action(), before);
    }

    // The hand-made entries act on themselves, and only on themselves.
    const auto root = userRoot().getRelativePathFrom (configHome()).toStdString() + "/";
    auto before = snapshot (configHome());
    auto result = deleteListedPreset (p, utf8 ("Bässe"), "Own");
    ASSERT_TRUE (result.done) << result.message;
    // The key holds the raw UTF-8 folder name, so the delete reached the hand-made folder and not
    // its escaped twin.
    EXPECT_EQ (snapshot (configHome()), without (before, root + "B\xc3\xa4sse/Own.zup"));

    before = snapshot (configHome());
    result = copyListedPreset (p, "User", utf8 ("Bässe"));
    ASSERT_TRUE (result.done) << result.message;
    EXPECT_EQ (result.name, utf8 ("Bässe 1"));
    auto expected = before;
    // The copy is written under the escaped name, while the hand-made source stays as it was.
    expected[root + "User/B&C3&A4sse 1.zup"] = before.at (root + "User/B\xc3\xa4sse.zup");
    EXPECT_EQ (snapshot (configHome()), expected);

    before = snapshot (configHome());
    result = renameListedPreset (p, "User", "A/B", "Neu");
    ASSERT_TRUE (result.done) << result.message;
    // The hand-made "A%2FB.zup", which lists as "A/B", is the file that gets renamed.
    expected = without (before, root + "User/A%2FB.zup");
    expected[root + "User/Neu.zup"] = before.at (root + "User/A%2FB.zup");
    EXPECT_EQ (snapshot (configHome()), expected);

    before = snapshot (configHome());
    result = moveListedPreset (p, "User", utf8 ("äöü"), utf8 ("Bässe"));
    ASSERT_TRUE (result.done) << result.message;
    EXPECT_EQ (result.folderName, utf8 ("Bässe"));
    expected = without (before, root + "User/\xc3\xa4\xc3\xb6\xc3\xbc.zup");
    // The file lands in the raw-named folder, but under its own escaped name.
    expected[root + "B\xc3\xa4sse/&C3&A4&C3&B6&C3&BC.zup"] = before.at (root + "User/\xc3\xa4\xc3\xb6\xc3\xbc.zup");
    EXPECT_EQ (snapshot (configHome()), expected) << "into the hand-made folder listed as the name";

    before = snapshot (configHome());
    ASSERT_TRUE (deleteListedFolder (p, "A/B").done);
    // Deleting "A/B" removes the raw "A%2FB" folder and nothing else.
    EXPECT_EQ (snapshot (configHome()), without (before, root + "A%2FB"));

    before = snapshot (configHome());
    ASSERT_TRUE (deleteListedFolder (p, "Bsse").done);
    // Deleting "Bsse" must not touch the raw "Bässe" folder beside it.
    EXPECT_EQ (snapshot (configHome()), without (before, root + "Bsse")) << "the hand-made \"Bässe\" beside it stays";
}

// Every action that can create an entry must accept a name up to maxPresetNameBytes and refuse
// anything longer with the "too long" message and no change.
TEST_F (ZuPresetEntryActionsTest, EveryRoadThatMakesANameHoldsItToTheLimit)
{
    // Each road sets up what it needs, then makes an entry under a name whose
    // escaped form is the given size, and says where that entry lies (from
    // the user root).
    struct Made
    {
        // The outcome, in the same shape the entry actions return, so expectRefused applies to
        // every road.
        ZuPresetActionResult result;
        // Where the created entry should be, relative to the user root.
        juce::String entry;
    };
    // Saving via ZuJucePreset returns only a bool, so the result and its "Error: " message are
    // built here from getWriteProblem.
    const auto write = [this] (const juce::String& name) {
        auto preset = std::make_unique<ZuJucePreset> (processor.get(), "User", name);
        preset->captureFromProcessor();
        Made made { {}, "User/" + escapePresetName (name) + ".zup" };
        made.result.done = preset->writeFile();
        if (! made.result.done)
            made.result.message = "Error: " + preset->getWriteProblem();
        return made;
    };
    // The copy of "<source>" is "<source> 1": two bytes longer, so a source
    // of the name cut by two bytes (the names end in "x").
    const auto copySource = [] (const juce::String& name) { return name.dropLastCharacters (2); };
    const auto none = [] (const juce::String&) {};
    // Puts a file of the target name in User first, so the save writes over an existing entry.
    const auto makeByHand = [this] (const juce::String& name) { makePreset ("User", name); };
    // Makes the preset that the copy road will copy.
    const auto makeCopySource = [&] (const juce::String& name) { makePreset ("User", copySource (name)); };

    struct Road
    {
        const char* name;
        std::function<void (const juce::String&)> setUp;
        std::function<Made (const juce::String&)> make;
    };
    const Road roads[] = {
        { "save", none, write },
        { "save over one made by hand", makeByHand, write },
        { "new folder", none, [&] (const juce::String& name) {
             // A new folder's entry is its escaped name directly under the user root.
             Made made { {}, escapePresetName (name) };
             made.result.done = createPresetFolder (processor.get(), name);
             if (! made.result.done)
                 made.result.message = "Error: " + getNewPresetNameProblem (name, true);
             return made;
         } },
        { "rename", none, [&] (const juce::String& name) { return Made { renameListedPreset (processor.get(), "User", "Source", name), "User/" + escapePresetName (name) + ".zup" }; } },
        { "copy", makeCopySource, [&] (const juce::String& name) { return Made { copyListedPreset (processor.get(), "User", copySource (name)), "User/" + escapePresetName (copySource (name) + " 1") + ".zup" }; } },
        { "move into a new folder", none, [&] (const juce::String& name) { return Made { moveListedPreset (processor.get(), "User", "Source", name), escapePresetName (name) + "/Source.zup" }; } },
        { "move a preset of the name", makeByHand, [&] (const juce::String& name) { return Made { moveListedPreset (processor.get(), "User", name, "Other"), "Other/" + escapePresetName (name) + ".zup" }; } },
        { "folder rename", none, [&] (const juce::String& name) { return Made { renameListedFolder (processor.get(), "Folder", name), escapePresetName (name) + "/Inside.zup" }; } },
    };

    for (const auto& road : roads)
        for (const auto& unit : zu::test::presetNameUnits)
            for (const int bytes : zu::test::presetNameSizes)
            {
                SCOPED_TRACE (std::string (road.name) + ", " + unit.label + ", " + std::to_string (bytes) + " bytes");
                // The unit fills bytes - 1 and the trailing "x" adds the last byte, so the escaped
                // size is the given byte count.
                const auto name = zu::test::presetNameOfBytes (unit, bytes - 1) + "x";
                // The whole tree above the user root is wiped each round, so every road and size
                // starts from the same three presets.
                ASSERT_TRUE (zu::deleteRecursively (configHome().getChildFile ("Tovian Audio")));
                makePreset ("User", "Source");
                makePreset ("Folder", "Inside");
                makePreset ("Other", "Kept");
                road.setUp (name);
                // The log is cleared after setup, so only the road's own call can add an error.
                log.lines.clear();

                const auto before = snapshot (configHome());
                const auto made = road.make (name);
                // Within the limit, the road must succeed, create its entry, and log nothing.
                if (bytes <= maxPresetNameBytes)
                {
                    EXPECT_TRUE (made.result.done) << made.result.message;
                    EXPECT_TRUE (userRoot().getChildFile (made.entry).exists()) << made.entry;
                    EXPECT_FALSE (log.hasError());
                    continue;
                }

                // Past the limit, the road must be refused for the length specifically, with
                // nothing changed on disk.
                EXPECT_TRUE (made.result.message.contains ("is too long for the name of a")) << made.result.message;
                expectRefused (made.result, before);
            }
}

// A seeded random run of all six actions on listed and arbitrary names. It checks that nothing
// outside the user root ever changes, that a refusal changes nothing, and that each success
// changes exactly what its kind allows.
TEST_F (ZuPresetEntryActionsTest, RandomActionsLoseNothingButWhatIsDeletedAndStayInsideTheRoot)
{
    // Names most likely to break path handling: dot names, the empty name, escapes, reserved
    // words, and a 320-character name.
    const juce::StringArray pieces { "Bass", "Lead", "a/b", "..", ".", "", utf8 ("Bässe"), "Bsse", utf8 ("äöü"), " ", "Lead 1", "x&2Fy", "x%2Fy", "Installed", ".hidden", "A:B?", "*", "(x)", "Pad 99", juce::String::repeatedString ("long", 80) };
    const juce::StringArray firstNames { "Init", "Bass", "Lead", "a/b", "Pad 99", "x%2Fy", "A:B?", utf8 ("Bässe"), "Bsse" };
    // Separators, characters reserved on common filesystems, escape characters, dots, spaces,
    // non-ASCII characters and a tab, picked one by one into random names.
    const juce::String oddCharacters = juce::CharPointer_UTF8 ("/\\:*?\"<>|()&%. _-,+!aZ9\xc3\xa4\xe2\x82\xac\t");
    const auto relativeRoot = userRoot().getRelativePathFrom (configHome()).toStdString();

    // Counts successes per action kind, so the end of the test can show that every kind really
    // ran.
    int doneByKind[6] = {};
    // Fixed seeds make a failing step replay the same way.
    for (const unsigned seed : { 1u, 2u, 3u })
    {
        SCOPED_TRACE ("seed " + std::to_string (seed));
        std::mt19937 random (seed);
        // True for percent of the 100 equally likely remainders. For example, chance (85) is true
        // when random() % 100 falls in 0–84.
        const auto chance = [&random] (int percent) { return (int) (random() % 100) < percent; };
        // An empty array gives an empty name instead of indexing into nothing.
        const auto pick = [&random] (const juce::StringArray& from) { return from.isEmpty() ? juce::String() : from[(int) (random() % (unsigned) from.size())]; };
        // Half the time a known awkward piece, otherwise 1 to 8 random characters.
        const auto arbitraryName = [&] {
            if (chance (50))
                return pick (pieces);
            juce::String name;
            for (int i = 0, n = 1 + (int) (random() % 8); i < n; ++i)
                name += oddCharacters[(int) (random() % (unsigned) oddCharacters.length())];
            return name;
        };

        ASSERT_TRUE (zu::deleteRecursively (configHome().getChildFile ("Tovian Audio")));
        // File::create makes an empty file and its missing parent folders.
        ASSERT_TRUE (configHome().getChildFile ("Tovian Audio/Presets/Other_1/keep.zup").create().wasOk());
        int serial = 0;
        for (auto folder : { "User", "Bass", "a/b", "Bsse", "Pads" })
            for (int i = 0; i < 4; ++i)
                makePreset (folder, pick (firstNames), "preset " + juce::String (++serial));
        // A raw "Bässe" folder sits beside the escaped "Bsse", so actions must tell them apart.
        ASSERT_TRUE (userRoot().getChildFile (utf8 ("Bässe")).createDirectory().wasOk());
        ASSERT_TRUE (userRoot().getChildFile (utf8 ("Bässe/Own.zup")).replaceWithText ("preset " + juce::String (++serial)));

        for (int step = 0; step < 200; ++step)
        {
            const auto folders = listPresetFolders (processor.get());
            // Usually a listed folder; otherwise a name that may reach nothing or be refused.
            const auto folder = chance (85) ? pick (folders) : arbitraryName();
            // Picks from that folder's listing. For an arbitrary folder the listing may be empty,
            // giving an empty preset name.
            const auto preset = chance (85) ? pick (listPresetFiles (processor.get(), folder)) : arbitraryName();
            const auto text = arbitraryName();
            // 0 deletes a preset, 1 deletes a folder, 2 renames, 3 moves, 4 copies, 5 renames a
            // folder.
            const int kind = (int) (random() % 6);

            // Where the named entries are on disk, found as a listing finds them.
            const auto source = pathOf (folder, preset);
            // Both paths are resolved before the action, because afterwards the entries they name
            // may be gone.
            const auto from = folderPathOf (folder);

            const auto before = snapshot (configHome());
            ZuPresetActionResult result;
            switch (kind)
            {
                case 0:
                    result = deleteListedPreset (processor.get(), folder, preset);
                    break;
                case 1:
                    result = deleteListedFolder (processor.get(), folder);
                    break;
                case 2:
                    result = renameListedPreset (processor.get(), folder, preset, text);
                    break;
                case 3:
                    // The destination is either a listed folder or arbitrary text, which may
                    // create a new folder.
                    result = moveListedPreset (processor.get(), folder, preset, chance (50) ? pick (folders) : text);
                    break;
                case 4:
                    result = copyListedPreset (processor.get(), folder, preset);
                    break;
                default:
                    result = renameListedFolder (processor.get(), folder, text);
                    break;
            }
            const auto after = snapshot (configHome());
            // Each step's inputs and message go into the failure output, so a broken step can be
            // found without rerunning.
            const auto trace = "step " + std::to_string (step) + ", action " + std::to_string (kind) + ", folder \"" + folder.toStdString()
                               + "\", preset \"" + preset.toStdString() + "\", text \"" + text.toStdString() + "\": " + result.message.toStdString();
            SCOPED_TRACE (trace);

            // Outside the user root nothing ever changes.
            EXPECT_EQ (without (after, relativeRoot), without (before, relativeRoot));

            // A refused action must leave the config home exactly as it was.
            if (! result.done)
            {
                ASSERT_EQ (after, before);
                continue;
            }
            ++doneByKind[kind];

            // What changed: entries gone and entries new.
            Tree gone, added;
            // A key counts as gone if it is missing afterwards or its bytes changed; added is the
            // mirror image. A changed file shows up in both.
            for (const auto& [key, value] : before)
                if (after.count (key) == 0 || after.at (key) != value)
                    gone[key] = value;
            for (const auto& [key, value] : after)
                if (before.count (key) == 0 || before.at (key) != value)
                    added[key] = value;

            switch (kind)
            {
                case 0:
                    // Deleting a preset removes exactly the resolved source file.
                    EXPECT_EQ (after, without (before, source));
                    EXPECT_EQ (gone.size(), 1u);
                    break;
                case 1:
                    // Deleting a folder removes the folder key and its whole subtree.
                    EXPECT_EQ (after, without (before, from));
                    break;
                case 4:
                    // A copy removes nothing and adds one file with the source's bytes, at the
                    // path the reported name resolves to.
                    ASSERT_TRUE (gone.empty());
                    ASSERT_EQ (added.size(), 1u);
                    EXPECT_EQ (added.begin()->second, before.at (source));
                    EXPECT_EQ (added.begin()->first, pathOf (result.folderName, result.name));
                    break;
                case 2:
                case 3:
                {
                    // Renaming to the same name, or moving into the same folder, is done with
                    // nothing changed.
                    if (gone.empty() && added.empty())
                        break; // the same name or folder
                    ASSERT_EQ (gone.size(), 1u);
                    EXPECT_EQ (gone.begin()->first, source);
                    // Drops the "<folder>" entries a move may create, leaving only the file
                    // itself.
                    Tree movedPreset;
                    for (const auto& [key, value] : added)
                        if (value != "<folder>")
                            movedPreset[key] = value;
                    ASSERT_EQ (movedPreset.size(), 1u) << "at most a new folder besides";
                    EXPECT_EQ (movedPreset.begin()->first, pathOf (result.folderName, result.name));
                    EXPECT_EQ (movedPreset.begin()->second, gone.begin()->second);
                    break;
                }
                default:
                {
                    // A folder rename re-roots every key under the old folder path at the new one.
                    // For example ".../Drums/Kick.zup" becomes ".../Beats/Kick.zup"; if both paths
                    // are equal, nothing must change.
                    const auto to = folderPathOf (result.folderName);
                    if (from == to)
                    {
                        EXPECT_EQ (after, before);
                        break;
                    }
                    Tree expected = without (before, from);
                    for (const auto& [key, value] : under (before, from))
                        expected[to + key.substr (from.size())] = value;
                    EXPECT_EQ (after, expected);
                    break;
                }
            }
        }
    }

    // The run is only worth something when every kind of action got done.
    for (int kind = 0; kind < 6; ++kind)
        EXPECT_GT (doneByKind[kind], 0) << "action " << kind;
}

// Names that differ only by accent, case, script or a dropped letter must each save, list, read
// back and be acted on as their own entry.
TEST_F (ZuPresetEntryActionsTest, OddNamesSaveListAndActOnExactlyTheirOwnEntry)
{
    // Accents, CJK, emoji, Cyrillic, characters that were dropped, an escaped
    // character, case, and names that differ only by an accent or by a letter
    // the old mapping dropped.
    const juce::StringArray names { utf8 ("Café"), "Cafe", utf8 ("Bässe"), "Basse", "Bsse", utf8 ("音色"), utf8 ("\xf0\x9f\x8e\xb9 Keys"), utf8 ("Бас"), "###", "a/b", "Mixed Case", "mixed case" };
    // Creates the User folder first, so each save below adds only its preset file.
    ASSERT_TRUE (createPresetFolder (processor.get(), "User"));

    // Each save adds exactly one file, which lists and reads back as its own.
    for (int i = 0; i < names.size(); ++i)
    {
        SCOPED_TRACE (names[i].toStdString());
        const auto before = snapshot (configHome());
        // Each name saves a different value, so reading it back shows which file was reached.
        ASSERT_TRUE (savePreset ("User", names[i], (float) (i + 1) / 100.0f));
        const auto added = zu::test::addedOrChanged (before, snapshot (configHome()));
        ASSERT_EQ (added.size(), 1u);
        // The one new file must be at the path the name resolves to.
        EXPECT_EQ (added.begin()->first, pathOf ("User", names[i]));
    }

    auto listed = listPresetFiles (processor.get(), "User");
    auto sortedNames = names;
    listed.sort (false);
    sortedNames.sort (false);
    // Sorted the same way on both sides, so only the set of names is compared.
    EXPECT_EQ (listed, sortedNames);

    for (int i = 0; i < names.size(); ++i)
    {
        SCOPED_TRACE (names[i].toStdString());
        auto preset = std::make_unique<ZuJucePreset> (processor.get(), "User", names[i]);
        ASSERT_TRUE (preset->fileExists()) << "the overwrite question asks for this one";
        ASSERT_TRUE (preset->readFile (preset->parseFile().get()));
        // The value saved for this name must come back, proving no two names share a file.
        EXPECT_FLOAT_EQ (preset->getParamSnapshot()[5].value, (float) (i + 1) / 100.0f) << "its own values, no other's";
        EXPECT_EQ (preset->getDisplayName(), names[i]);
    }
    // A different accent, or different case, names a different preset that was never saved.
    EXPECT_FALSE (std::make_unique<ZuJucePreset> (processor.get(), "User", utf8 ("Cafè"))->fileExists()) << "another accent is another preset";
    EXPECT_FALSE (std::make_unique<ZuJucePreset> (processor.get(), "User", "MIXED CASE")->fileExists());

    // Copy, rename, move into a folder of the name, delete: one entry each.
    for (const auto& name : names)
    {
        SCOPED_TRACE (name.toStdString());
        auto before = snapshot (configHome());
        auto result = copyListedPreset (processor.get(), "User", name);
        ASSERT_TRUE (result.done) << result.message;
        // Each name has exactly one copy in User, so the copy is always numbered 1.
        EXPECT_EQ (result.name, name + " 1");
        auto expected = before;
        expected[pathOf ("User", name + " 1")] = before.at (pathOf ("User", name));
        EXPECT_EQ (snapshot (configHome()), expected);

        before = snapshot (configHome());
        result = renameListedPreset (processor.get(), "User", name + " 1", name + " copy");
        ASSERT_TRUE (result.done) << result.message;
        EXPECT_EQ (result.name, name + " copy");
        expected = without (before, pathOf ("User", name + " 1"));
        expected[pathOf ("User", name + " copy")] = before.at (pathOf ("User", name + " 1"));
        EXPECT_EQ (snapshot (configHome()), expected);

        before = snapshot (configHome());
        // The destination folder is named after the preset and does not exist yet, so the move
        // creates it; that is the "<folder>" entry expected below.
        result = moveListedPreset (processor.get(), "User", name + " copy", name);
        ASSERT_TRUE (result.done) << result.message;
        EXPECT_EQ (result.folderName, name);
        EXPECT_EQ (listPresetFiles (processor.get(), name), juce::StringArray (name + " copy"));
        expected = without (before, pathOf ("User", name + " copy"));
        expected[folderPathOf (name)] = "<folder>";
        expected[pathOf (name, name + " copy")] = before.at (pathOf ("User", name + " copy"));
        EXPECT_EQ (snapshot (configHome()), expected);

        before = snapshot (configHome());
        ASSERT_TRUE (deleteListedPreset (processor.get(), name, name + " copy").done);
        EXPECT_EQ (snapshot (configHome()), without (before, pathOf (name, name + " copy")));
    }
    // Each of the 12 names left its own folder, and User remains, so 13 are listed.
    EXPECT_EQ (listPresetFolders (processor.get()).size(), names.size() + 1) << "a folder for each, and User";

    // Folders differing only by an accent or case: each deletes alone.
    for (const auto& name : names)
    {
        SCOPED_TRACE (name.toStdString());
        const auto before = snapshot (configHome());
        // Deleting a folder removes only that folder, even when others differ from it only by
        // accent or case.
        ASSERT_TRUE (deleteListedFolder (processor.get(), name).done);
        EXPECT_EQ (snapshot (configHome()), without (before, folderPathOf (name)));
    }
    EXPECT_EQ (listPresetFolders (processor.get()), juce::StringArray ("User"));

    // Names that cannot be a file of their own change nothing at all.
    for (const auto& bad : { juce::String (".hidden"), juce::String (".."), juce::String ("."), juce::String() })
    {
        SCOPED_TRACE (bad.toStdString());
        const auto before = snapshot (configHome());
        EXPECT_FALSE (savePreset ("User", bad, 0.5f));
        // The empty name is swapped for ".x" in the folder slot, so the call still names a hidden
        // folder that must be refused.
        EXPECT_FALSE (savePreset (bad.isEmpty() ? juce::String (".x") : bad, "Fine", 0.5f));
        EXPECT_FALSE (createPresetFolder (processor.get(), bad));
        EXPECT_FALSE (renameListedPreset (processor.get(), "User", utf8 ("Café"), bad).done);
        EXPECT_FALSE (moveListedPreset (processor.get(), "User", utf8 ("Café"), bad).done);
        EXPECT_FALSE (renameListedFolder (processor.get(), "User", bad).done);
        EXPECT_FALSE (deleteListedFolder (processor.get(), bad).done);
        // None of the refused calls may leave anything on disk.
        EXPECT_EQ (snapshot (configHome()), before);
    }
    // The file stays in the escaped form the mapping writes, as the listing and lookups above
    // expect.
    EXPECT_TRUE (userRoot().getChildFile ("User/Caf&C3&A9.zup").existsAsFile()) << "as the mapping writes it";
    EXPECT_TRUE (userRoot().getChildFile ("User/&23&23&23.zup").existsAsFile());
}
