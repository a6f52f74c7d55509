/*
 * Tests the file-based preset browser that the preset trigger button opens on a 600 x 400 editor.
 * Each test starts from an empty user preset root and drives the browser with synthetic mouse
 * clicks at the rectangles the browser reports. It then checks the processor's gain and names, the
 * browser's dialog mode and status line, and the files under the home folder. The fixture's
 * helpers share one rig and one trigger, and tests reach the browser through open(), which opens
 * the popup and draws a frame first. Effects on disk are proven by comparing whole-home snapshots
 * taken before and after an action, so a refusal is shown to write nothing.
 */
#include "ZuControlTestSupport.h"
#include "ZuFolderSnapshot.h"
#include "ZuOglRecordingRig.h"
#include "ZuPresetNameCases.h"
#include "ZuUnreadableFile.h"
#include "../ZuQuietOpenGLWarning.h"

#include <core/presets/ZuPresetFolders.h>
#include <editor/presets/ZuJucePresetBrowserTriggerButton.h>
#include <editor/presets/ZuJucePresetFileBrowser.h>

#include <zu_platform/ZuLauncher.h>

#include <gtest/gtest.h>

using namespace zu::test;

namespace
{
// Each saved preset gets its own gain value, so reading this parameter back tells which preset
// file was actually loaded.
constexpr int gainId = 5; // "Gain" of the test processor

using Browser = ZuJucePresetFileBrowser;

/** The whole test home, byte for byte, but for the process log, which the
    refusals write to by design. */
zu::test::FolderTree homeSnapshot()
{
    // Every file under the home folder, keyed by path, so any write by the browser shows up as a
    // difference between two snapshots.
    auto tree = zu::test::snapshot (juce::File::getSpecialLocation (juce::File::userHomeDirectory));
    // erase returns the iterator after the removed entry, so both branches advance the loop
    // without touching an erased iterator.
    for (auto it = tree.begin(); it != tree.end();)
        it = juce::String (it->first).endsWith ("/ZuLog.log") ? tree.erase (it) : std::next (it);
    return tree;
}

/** A preset trigger on a 600 x 400 editor whose processor keeps presets as
    files, over an empty preset root. */
class ZuJucePresetFileBrowserTest : public ::testing::Test
{
protected:
    // Runs before every test: the root is emptied, the processor is switched to file presets, and
    // the trigger is placed on the editor, in that order.
    void SetUp() override
    {
        // The assertion stops the test at once if the old preset root cannot be removed, since
        // later checks on listed names and files would then be meaningless.
        ASSERT_TRUE (getUserPresetFolder (nullptr).deleteRecursively());
        // Without this the trigger builds the plain browser instead of the file browser, as the
        // first test shows with a second, unconfigured rig.
        rig.processor->setUsesPresetFiles (true);
        rig.add (trigger, { 10, 10, 20, 20 });
    }

    // The factory folder registry lives outside the fixture, so folders a test adds would
    // otherwise still be listed in the next test.
    void TearDown() override { getFactoryPresetFolders().clear(); }

    ZuTestProcessor& processor() { return *rig.processor; }

    /** Opens the popup (the panel at these bounds) and draws a frame. */
    Browser& open (juce::Rectangle<int> panel = { 20, 20, 560, 360 })
    {
        // The panel is sized before opening so the browser lays out at these bounds; the default
        // 560 width is what the name box centring check in the first test computes from.
        trigger.getPopupPanel().setBounds (panel);
        trigger.openPopup();
        rig.frame();
        // A failed cast means the trigger built another kind of browser; EXPECT is used because
        // gtest's ASSERT macros only work in functions returning void.
        auto* browser = dynamic_cast<Browser*> (trigger.getBrowser());
        EXPECT_NE (browser, nullptr);
        return *browser;
    }

    /** A click on the panel at a point of its own; clicks > 1 is the
        second (or later) click of a double click. */
    void clickAt (Browser& browser, juce::Point<int> point, int clicks = 1)
    {
        // A left-button event at the given point carrying the click count, so a count above 1
        // reaches the browser as a later press of a double click.
        const auto event = mouseEventAt (browser, point.toFloat(), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), false, std::nullopt, clicks);
        // Move, down, up: the order a real click delivers, so any hover state the browser keeps is
        // set before the press arrives.
        browser.mouseMove (event);
        browser.mouseDown (event);
        browser.mouseUp (event);
    }

    juce::Point<int> dialogButtonCentre (Browser& browser, const juce::String& text)
    {
        // Scans every dialog button slot for the first one whose text matches; the search stops at
        // maxDialogButtons.
        for (int i = 0; i < Browser::maxDialogButtons; ++i)
            if (browser.getDialogButtonText (i) == text)
                return browser.getDialogButtonRect (i).getCentre();
        // ADD_FAILURE rather than FAIL because this helper returns a value; the caller then gets
        // the point (0, 0).
        ADD_FAILURE() << "no dialog button " << text;
        return {};
    }

    void clickRect (Browser& browser, juce::Rectangle<int> area)
    {
        // An empty rectangle means the control has no area on the panel, and a click at its centre
        // would land on something else, so the test stops here.
        ASSERT_FALSE (area.isEmpty());
        clickAt (browser, area.getCentre());
    }

    /** A click on the "..." of a folder row (index) or a preset row (row >= 0). */
    void openItemMenu (Browser& browser, bool folder, int index)
    {
        // The folder flag picks which list the index refers to; the same index can name different
        // rows in the two lists.
        const auto row = folder ? browser.getFolderRowRect (index) : browser.getPresetRowRect (index);
        ASSERT_FALSE (row.isEmpty());
        // Three pixels inside the row's right edge, vertically centred, is where the row's "..."
        // is hit.
        clickAt (browser, { row.getRight() - 3, row.getCentreY() });
        // Every caller expects the item menu afterwards; a row without "..." fails here instead of
        // at a later button lookup.
        ASSERT_EQ (browser.getDialogMode(), Browser::itemMenu);
    }

    /** A click on the dialog button with this text. */
    void clickDialogButton (Browser& browser, const juce::String& text)
    {
        // Same slot search as dialogButtonCentre, but it clicks the button through clickRect,
        // which also rejects an empty button rectangle.
        for (int i = 0; i < Browser::maxDialogButtons; ++i)
            if (browser.getDialogButtonText (i) == text)
                return clickRect (browser, browser.getDialogButtonRect (i));
        // Reached only when no slot carries the text; FAIL ends the calling helper, which returns
        // void.
        FAIL() << "no dialog button " << text;
    }

    juce::StringArray dialogButtons (Browser& browser)
    {
        juce::StringArray texts;
        // Collection stops at the first slot with empty text, so the result lists the buttons in
        // slot order up to the first gap.
        for (int i = 0; i < Browser::maxDialogButtons && browser.getDialogButtonText (i).isNotEmpty(); ++i)
            texts.add (browser.getDialogButtonText (i));
        return texts;
    }

    // Sets the gain first so the captured preset carries it, then writes the file; the result is
    // writeFile's success flag, which callers assert on.
    bool savePreset (const juce::String& folder, const juce::String& name, float gain)
    {
        processor().setParam (gainId, gain, true);
        ZuJucePreset preset (&processor(), folder, name);
        preset.captureFromProcessor();
        return preset.writeFile();
    }

    /** The preset names as one text (readable in a failure). */
    juce::String presets (Browser& browser) { return browser.getPresetNames().joinIntoString (", "); }

    // Reads the stored value of the gain parameter, which after a load is the value that preset's
    // file held.
    float gain() { return processor().getParameterRecord (gainId).value; }

    // Save takes the preset name from the current program's name, so tests choose the name of the
    // next save through this call.
    void setProgramName (const juce::String& name) { processor().changeProgramName (processor().getCurrentProgram(), name); }

    // Members are built in this order and destroyed in reverse, so the trigger goes before the rig
    // it was added to.
    ZuQuietOpenGLWarning quiet;
    ZuOglRecordingRig rig { 600, 400 };
    ZuJucePresetBrowserTriggerButton trigger;
};
} // namespace

TEST_F (ZuJucePresetFileBrowserTest, TheTriggerMakesTheFileBrowserOnlyForAProcessorWithPresetFiles)
{
    // The processor uses preset files (set in SetUp), so the trigger must produce the file browser
    // type.
    auto& browser = open();
    EXPECT_EQ (browser.getTypeName(), "ZuJucePresetFileBrowser");
    EXPECT_EQ (browser.getName(), "ZuJucePresetFileBrowser");
    EXPECT_TRUE (browser.isVisible());

    // The name box is placed with a width, centred at the top, and shows the program's name.
    setProgramName ("Lead");
    // Closing and reopening lets the name box pick up the program name set just above.
    trigger.closePopup();
    trigger.openPopup();
    // With the default 560-wide panel the 150-wide box sits at x = (560 - 150) / 2 = 205, y = 8,
    // and is four pixels taller than a row.
    EXPECT_EQ (browser.getNameBox().getBounds(), juce::Rectangle<int> ((560 - 150) / 2, 8, 150, browser.getRowHeight() + 4));
    EXPECT_TRUE (browser.getNameBox().isVisible());
    EXPECT_EQ (browser.getNameBox().getText(), "Lead");

    // A second rig and trigger whose processor was never switched to preset files, so the trigger
    // falls back to the plain browser.
    ZuOglRecordingRig plainRig { 600, 400 };
    ZuJucePresetBrowserTriggerButton plainTrigger;
    plainRig.add (plainTrigger, { 10, 10, 20, 20 });
    plainTrigger.openPopup();
    ASSERT_NE (plainTrigger.getBrowser(), nullptr);
    EXPECT_EQ (plainTrigger.getBrowser()->getTypeName(), "ZuJucePresetBrowser");
    plainTrigger.closePopup();
}

TEST_F (ZuJucePresetFileBrowserTest, FolderPagesFollowTheNumberOfFolders)
{
    // Each case gives a folder count, the page count expected with 12 rows per page, and the
    // number of folder rows on the last page.
    struct Case
    {
        int folders, pages, onLastPage;
    };
    // 40 folders make pages of 12, 12, 12 and 4; 24 make two full pages; 12 fit on a single page.
    for (const auto c : { Case { 40, 4, 4 }, Case { 24, 2, 12 }, Case { 12, 1, 12 } })
    {
        SCOPED_TRACE (juce::String (c.folders) + " folders");
        // The root is emptied for each case so only that case's folders are listed.
        ASSERT_TRUE (getUserPresetFolder (nullptr).deleteRecursively());
        // Two-digit padding keeps the listed order equal to the creation index, so folder i is row
        // i.
        for (int i = 0; i < c.folders; ++i)
            ASSERT_TRUE (createPresetFolder (&processor(), "Folder " + juce::String (i).paddedLeft ('0', 2)));

        // Room for 12 folder rows: 13 rows between the margins, one for "+".
        auto& browser = open();
        const int rowHeight = browser.getRowHeight();
        trigger.closePopup();
        // The panel height is two margins plus 13 rows: one row goes to "+", leaving exactly 12
        // for folders, which the next line asserts.
        auto& sized = open ({ 20, 20, 560, 25 + 20 + 13 * rowHeight });
        ASSERT_EQ (sized.getFolderRowsPerPage(), 12);
        // Steps back to the first page in case the folder page was left elsewhere, so the page
        // count and the "Next" walk start from page 0.
        while (sized.getFolderPage() > 0)
            clickRect (sized, sized.getFolderPreviousRect());
        EXPECT_EQ (sized.getFolderPageCount(), c.pages);

        // "Next" to the last page, where "+" follows its last folder row.
        for (int page = 1; page < c.pages; ++page)
            clickRect (sized, sized.getFolderNextRect());
        EXPECT_EQ (sized.getFolderPage(), c.pages - 1);
        // On the last page "+" sits one row height below the last folder's row, not at a fixed
        // place on the panel.
        EXPECT_EQ (sized.getPlusRect().getY(), sized.getFolderRowRect (c.folders - 1).getY() + rowHeight);
        // The last folder index works out as (pages - 1) * 12 + onLastPage - 1; with 40 folders
        // that is 3 * 12 + 4 - 1 = 39, a row shown on this page.
        EXPECT_FALSE (sized.getFolderRowRect ((c.pages - 1) * 12 + c.onLastPage - 1).isEmpty());

        // A click on a folder of that page selects it and lists its presets.
        clickRect (sized, sized.getFolderRowRect (c.folders - 1));
        EXPECT_EQ (sized.getSelectedName(), "Folder " + juce::String (c.folders - 1).paddedLeft ('0', 2));

        // Only a case with more than one page has an earlier page to go back to.
        if (c.pages > 1)
        {
            clickRect (sized, sized.getFolderPreviousRect());
            EXPECT_EQ (sized.getFolderPage(), c.pages - 2);
        }
        trigger.closePopup();
    }
}

TEST_F (ZuJucePresetFileBrowserTest, SaveWritesTheProgramAndAsksBeforeOverwriting)
{
    auto& browser = open();
    // A fresh browser selects "User", so this save lands in User.
    ASSERT_EQ (browser.getSelectedName(), "User");

    setProgramName ("Lead");
    processor().setParam (gainId, 0.25f, true);
    // Save writes the current program under its own name into the selected folder and makes it the
    // processor's preset.
    clickRect (browser, browser.getSaveRect());
    ZuJucePreset lead (&processor(), "User", "Lead");
    ASSERT_TRUE (lead.fileExists());
    EXPECT_EQ (browser.getPresetNames(), juce::StringArray ("Lead"));
    EXPECT_EQ (processor().getPresetName(), "Lead");
    // The bytes as first written, so the cancelled overwrite below can be checked byte for byte.
    const auto written = lead.getFile().loadFileAsString();

    // An existing file: a question first; "No - cancel" keeps the file.
    processor().setParam (gainId, 0.75f, true);
    clickRect (browser, browser.getSaveRect());
    ASSERT_EQ (browser.getDialogMode(), Browser::confirmOverwrite);
    EXPECT_EQ (browser.getDialogMessage(), "Overwrite existing preset?");
    EXPECT_FALSE (browser.getNameBox().isVisible()) << "a dialog hides the name box";
    clickDialogButton (browser, "No - cancel");
    EXPECT_EQ (browser.getDialogMode(), Browser::noDialog);
    EXPECT_EQ (lead.getFile().loadFileAsString(), written);

    clickRect (browser, browser.getSaveRect());
    clickDialogButton (browser, "Yes");
    EXPECT_NE (lead.getFile().loadFileAsString(), written);
    // The new gain value appears in the file text, showing the current program was captured for
    // the overwrite.
    EXPECT_TRUE (lead.getFile().loadFileAsString().contains ("0.75"));

    // An empty program name saves nothing and says so in red until clicked.
    setProgramName ({});
    clickRect (browser, browser.getSaveRect());
    EXPECT_EQ (browser.getStatusCode(), Browser::emptyPresetName);
    EXPECT_EQ (browser.getStatusLine().getText(), "Error: empty preset name");
    EXPECT_EQ (browser.getStatusLine().getStateTextColour (0), Browser::statusRed);
    // Only the earlier "Lead" file exists in User.
    EXPECT_EQ (listPresetFiles (&processor(), "User"), juce::StringArray ("Lead"));
    // A click on the status line dismisses the pending message and clears its text.
    click (browser.getStatusLine());
    EXPECT_FALSE (browser.isStatusPending());
    EXPECT_EQ (browser.getStatusLine().getText(), "");
}

TEST_F (ZuJucePresetFileBrowserTest, TypingANameRenamesTheProgramAndLoadsNothing)
{
    ASSERT_TRUE (savePreset ("User", "Bass", 0.2f));
    processor().setParam (gainId, 0.7f, true);
    auto& browser = open();
    const auto bass = ZuJucePreset (&processor(), "User", "Bass").getFile().loadFileAsString();

    // Typing the name of an existing preset: the settings stay, the file too.
    browser.getNameBox().editFinished ("Bass");
    EXPECT_EQ (processor().getProgramName (processor().getCurrentProgram()), "Bass");
    EXPECT_FLOAT_EQ (gain(), 0.7f);
    EXPECT_EQ (ZuJucePreset (&processor(), "User", "Bass").getFile().loadFileAsString(), bass);

    // Only a pick loads, and the row of the loaded preset is marked.
    clickRect (browser, browser.getPresetRowRect (0));
    EXPECT_FLOAT_EQ (gain(), 0.2f);
    EXPECT_EQ (processor().getPresetName(), "Bass");
    // The processor keeps the folder name in escaped form, so it is unescaped before comparing.
    EXPECT_EQ (unescapePresetName (processor().getPresetFolderName()), "User");
}

TEST_F (ZuJucePresetFileBrowserTest, DialogsShowTheirTextsAndButtons)
{
    ASSERT_TRUE (savePreset ("User", "Bass", 0.2f));
    auto& browser = open();

    // One dialog per case: how to open it, the mode it must enter, its message, its buttons in
    // slot order, and whether it shows a text box.
    struct Case
    {
        const char* name;
        std::function<void()> openDialog;
        int mode;
        const char* message;
        juce::StringArray buttons;
        bool textBox;
    };
    const std::vector<Case> cases {
        { "new folder", [&] { clickRect (browser, browser.getPlusRect()); }, Browser::newFolder, "Please enter the new folder name", { "Ok", "Cancel" }, true },
        { "folder menu", [&] { openItemMenu (browser, true, 0); }, Browser::itemMenu, "What would you like to do?", { "Delete", "Rename", "Browse", "Cancel" }, false },
        { "preset menu", [&] { openItemMenu (browser, false, 0); }, Browser::itemMenu, "What would you like to do?", { "Delete", "Rename", "Move", "Copy", "Browse", "Cancel" }, false },
        { "delete", [&] { openItemMenu (browser, false, 0); clickDialogButton (browser, "Delete"); }, Browser::confirmDelete, "Are you sure you want to delete this?", { "Yes", "No - cancel" }, false },
        { "rename", [&] { openItemMenu (browser, false, 0); clickDialogButton (browser, "Rename"); }, Browser::renameItem, "Please enter the new name", { "Ok", "Cancel" }, true },
        { "move", [&] { openItemMenu (browser, false, 0); clickDialogButton (browser, "Move"); }, Browser::moveItem, "Please enter the name of the new folder", { "Ok", "Cancel" }, true },
    };

    // The cases run one after another on the same browser; each ends by cancelling, so the next
    // starts with no dialog open.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.openDialog();
        EXPECT_EQ (browser.getDialogMode(), c.mode);
        EXPECT_EQ (browser.getDialogMessage(), c.message);
        EXPECT_EQ (dialogButtons (browser), c.buttons);
        EXPECT_EQ (browser.getDialogTextBox().isVisible(), c.textBox);
        // Draws a frame with the dialog open, so painting happens in each dialog state.
        rig.frame();

        // The last button always cancels: nothing changed on disk.
        clickDialogButton (browser, c.buttons[c.buttons.size() - 1]);
        EXPECT_EQ (browser.getDialogMode(), Browser::noDialog);
        EXPECT_FALSE (browser.getDialogTextBox().isVisible());
        EXPECT_TRUE (browser.getNameBox().isVisible());
        // The preset list on disk is unchanged by every dialog cancelled above.
        EXPECT_EQ (listPresetFiles (&processor(), "User"), juce::StringArray ("Bass"));
    }

    // Rename starts from the target's name.
    openItemMenu (browser, false, 0);
    clickDialogButton (browser, "Rename");
    // The rename text box is filled with the current name of the preset the menu was opened on.
    EXPECT_EQ (browser.getDialogTextBox().getText(), "Bass");
    clickDialogButton (browser, "Cancel");

    // Closing the popup with a dialog open leaves no text box behind.
    clickRect (browser, browser.getPlusRect());
    trigger.closePopup();
    EXPECT_FALSE (browser.getDialogTextBox().isVisible());
}

TEST_F (ZuJucePresetFileBrowserTest, DialogActionsChangeOnlyTheTargetAndShowRefusals)
{
    ASSERT_TRUE (savePreset ("User", "Bass", 0.2f));
    ASSERT_TRUE (savePreset ("User", "Bass 1", 0.3f));
    auto& browser = open();

    // Copy of "Bass" (listed after "Bass 1"): the first free number.
    ASSERT_EQ (presets (browser), "Bass 1, Bass");
    openItemMenu (browser, false, 1);
    // A copy takes the first free number after the name: "Bass 1" exists, so the copy becomes
    // "Bass 2".
    clickDialogButton (browser, "Copy");
    EXPECT_EQ (presets (browser), "Bass 1, Bass 2, Bass");

    // Rename onto an existing name: numbered, nothing replaced.
    openItemMenu (browser, false, 1);
    clickDialogButton (browser, "Rename");
    // Renaming "Bass 2" to the taken "Bass 1" yields "Bass 1 1" instead of replacing the existing
    // file.
    browser.getDialogTextBox().setText ("Bass 1");
    clickDialogButton (browser, "Ok");
    EXPECT_EQ (presets (browser), "Bass 1 1, Bass 1, Bass");

    // Move into a new folder.
    openItemMenu (browser, false, 0);
    clickDialogButton (browser, "Move");
    browser.getDialogTextBox().setText ("Moved");
    clickDialogButton (browser, "Ok");
    EXPECT_EQ (listPresetFiles (&processor(), "Moved"), juce::StringArray ("Bass 1 1"));

    // Delete asks, then deletes.
    openItemMenu (browser, false, 0);
    clickDialogButton (browser, "Delete");
    clickDialogButton (browser, "Yes");
    EXPECT_EQ (presets (browser), "Bass");

    // New folder, then a refused folder rename: the reason shows in red.
    clickRect (browser, browser.getPlusRect());
    browser.getDialogTextBox().setText ("Drums");
    clickDialogButton (browser, "Ok");
    // The folder list is sorted by name, so the new "Drums" comes first.
    ASSERT_EQ (browser.getFolderNames(), juce::StringArray ({ "Drums", "Moved", "User" }));
    openItemMenu (browser, true, 0);
    clickDialogButton (browser, "Rename");
    // This name is refused for a folder; the list stays the same and the reason appears in red.
    browser.getDialogTextBox().setText ("Installed");
    clickDialogButton (browser, "Ok");
    EXPECT_EQ (browser.getFolderNames(), juce::StringArray ({ "Drums", "Moved", "User" }));
    EXPECT_EQ (browser.getStatusCode(), Browser::actionRefused);
    EXPECT_EQ (browser.getStatusLine().getText(), "Error: a folder cannot be named \"Installed\"");
    EXPECT_EQ (browser.getStatusLine().getStateTextColour (0), Browser::statusRed);

    // Registered factory folders offer no "...".
    getFactoryPresetFolders().add ({ "Factory", true });
    browser.refreshLists();
    const auto factoryRow = browser.getFolderRowRect (0);
    // The spot where a user folder shows "..." only selects a factory folder and opens no menu.
    clickAt (browser, { factoryRow.getRight() - 3, factoryRow.getCentreY() });
    EXPECT_EQ (browser.getDialogMode(), Browser::noDialog);
    EXPECT_EQ (browser.getSelectedName(), "Factory");
}

TEST_F (ZuJucePresetFileBrowserTest, BrowseOpensTheFolderWithTheDesktopsApplication)
{
    std::vector<std::string> launched;
    // Captures launch targets instead of starting anything; returning true reports each launch as
    // done.
    zu::platform::setLaunchCapture ([&launched] (const std::string& target) {
        launched.push_back (target);
        return true;
    });
    // A scope guard: its deleter clears the capture when the test leaves by any path, including an
    // early ASSERT return.
    const std::unique_ptr<void, void (*) (void*)> restore (&launched, [] (void*) { zu::platform::setLaunchCapture ({}); });

    // Saving into "A/B" creates that folder, whose name holds a slash.
    ASSERT_TRUE (savePreset ("A/B", "Bass", 0.2f));
    ASSERT_TRUE (createPresetFolder (&processor(), "User"));
    auto& browser = open();
    // Folder names are listed in their readable, unescaped form.
    ASSERT_EQ (browser.getFolderNames(), juce::StringArray ({ "A/B", "User" }));

    // Folder row 1 is "User", whose Browse must launch that folder's path.
    openItemMenu (browser, true, 1);
    clickDialogButton (browser, "Browse");
    openItemMenu (browser, false, 0);
    clickDialogButton (browser, "Browse");

    const auto root = getUserPresetFolder (&processor());
    ASSERT_EQ (launched.size(), 2u);
    EXPECT_EQ (launched[0], root.getChildFile ("User").getFullPathName().toStdString());
    // On disk the "/" of "A/B" is escaped to "&2F", so the folder's path ends in "A&2FB".
    EXPECT_EQ (launched[1], root.getChildFile ("A&2FB").getFullPathName().toStdString()) << "a preset's Browse opens its folder";
    EXPECT_EQ (browser.getDialogMode(), Browser::noDialog);
}

TEST_F (ZuJucePresetFileBrowserTest, SetCurrentAsDefaultSitsUnderPlusAndWritesTheDefaultPreset)
{
    // The set-default control only appears when this setting is on before the popup opens.
    trigger.getSettings().showSetDefault = true;
    ASSERT_TRUE (createPresetFolder (&processor(), "User"));
    auto& browser = open();
    // The control sits exactly one row below "+".
    EXPECT_EQ (browser.getSetDefaultRect(), browser.getPlusRect().translated (0, browser.getRowHeight()));

    processor().setParam (gainId, 0.4f, true);
    clickRect (browser, browser.getSetDefaultRect());
    // The default preset has an empty folder name and the name "Default".
    ZuJucePreset defaultPreset (&processor(), {}, "Default");
    EXPECT_TRUE (defaultPreset.fileExists());
    EXPECT_EQ (processor().getPresetName(), "Default");
    EXPECT_EQ (browser.getStatusCode(), Browser::defaultChanged);
    // The status code records the change while the status line stays empty, and the popup stays
    // open.
    EXPECT_EQ (browser.getStatusLine().getText(), "") << "the restart notice is for Pro Tools only";
    EXPECT_TRUE (trigger.isPopupOpen());
}

TEST_F (ZuJucePresetFileBrowserTest, APickLoadsOnlyTheFileListedAndADisabledFolderStaysUnselected)
{
    // "Bsse" is what "Bässe" was once stored as; a "Bässe.zup" made by hand
    // beside it is a preset of its own.
    ASSERT_TRUE (savePreset ("User", "Bsse", 0.1f));
    // A file whose name differs from the one "Bsse" is stored under; the test treats it as a
    // separate preset.
    const auto handMade = getUserPresetFolder (nullptr).getChildFile ("User").getChildFile (juce::String::fromUTF8 ("B\xc3\xa4sse.zup"));
    ASSERT_TRUE (savePreset ("User", "Other", 0.3f));
    // Moving the "Other" file onto that name gives it gain 0.3 and leaves no "Other" file behind.
    ASSERT_TRUE (ZuJucePreset (&processor(), "User", "Other").getFile().moveFileTo (handMade));
    processor().setParam (gainId, 0.6f, true);
    auto& browser = open();
    ASSERT_EQ (presets (browser), juce::String::fromUTF8 ("Bsse, B\xc3\xa4sse"));

    // Row 1 is the hand-made file, so its pick must load 0.3, not the 0.1 of "Bsse".
    clickRect (browser, browser.getPresetRowRect (1));
    EXPECT_FLOAT_EQ (gain(), 0.3f);
    EXPECT_FALSE (browser.isStatusPending());
    EXPECT_TRUE (browser.isCurrentPresetRow (1));
    clickRect (browser, browser.getPresetRowRect (0));
    EXPECT_FLOAT_EQ (gain(), 0.1f);
    EXPECT_TRUE (browser.isCurrentPresetRow (0));
    EXPECT_FALSE (browser.isCurrentPresetRow (1));

    // A registered factory folder with its flag false is listed but cannot be selected: the click
    // leaves "User" selected.
    getFactoryPresetFolders().add ({ "Locked", false });
    browser.refreshLists();
    ASSERT_EQ (browser.getFolderNames(), juce::StringArray ({ "Locked", "User" }));
    clickRect (browser, browser.getFolderRowRect (0));
    EXPECT_EQ (browser.getSelectedName(), "User");

    // An enabled factory folder can be selected but not saved into.
    getFactoryPresetFolders().add ({ "Factory", true });
    browser.refreshLists();
    clickRect (browser, browser.getFolderRowRect (1));
    ASSERT_EQ (browser.getSelectedName(), "Factory");
    setProgramName ("Mine");
    // Saving into an enabled factory folder is refused, and no file is written there.
    clickRect (browser, browser.getSaveRect());
    EXPECT_EQ (browser.getStatusCode(), Browser::actionRefused);
    EXPECT_FALSE (ZuJucePreset (&processor(), "Factory", "Mine").fileExists());
}

TEST_F (ZuJucePresetFileBrowserTest, OddNamesSaveMarkAndAskAboutOnlyTheirOwnFile)
{
    ASSERT_TRUE (createPresetFolder (&processor(), "User"));
    auto& browser = open();
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    // Names with non-ASCII characters, a slash, and pairs that differ only by accent or by case,
    // each of which must map to its own file.
    const juce::StringArray names { juce::String::fromUTF8 ("Caf\xc3\xa9"), "Cafe", juce::String::fromUTF8 ("B\xc3\xa4sse"), "Bsse", juce::String::fromUTF8 ("\xe9\x9f\xb3\xe8\x89\xb2"), juce::String::fromUTF8 ("\xf0\x9f\x8e\xb9 Keys"), juce::String::fromUTF8 ("\xd0\x91\xd0\xb0\xd1\x81"), "###", "a/b", "Mixed Case", "mixed case" };

    for (int i = 0; i < names.size(); ++i)
    {
        const auto& name = names[i];
        SCOPED_TRACE (name.toStdString());

        // Save writes one new file, the one the name lists under, and marks it.
        setProgramName (name);
        // Gain i + 1 hundredths gives every saved preset a distinct value.
        processor().setParam (gainId, (float) (i + 1) / 100.0f, true);
        auto before = homeSnapshot();
        clickRect (browser, browser.getSaveRect());
        // No overwrite question here shows that no file already saved under another name was taken
        // to be this name's file.
        ASSERT_EQ (browser.getDialogMode(), Browser::noDialog) << "no other preset is taken for this one";
        EXPECT_FALSE (browser.isStatusPending()) << browser.getStatusLine().getText();
        // Exactly one file is added or changed across the home folder, and it is the file the
        // preset object maps this name to.
        const auto added = zu::test::addedOrChanged (before, homeSnapshot());
        ASSERT_EQ (added.size(), 1u);
        const auto file = ZuJucePreset (&processor(), "User", name).getFile();
        EXPECT_EQ (added.begin()->first, file.getRelativePathFrom (home).toStdString());

        // Only the row of the name just saved is marked as current; every other row is checked to
        // be unmarked.
        const int row = browser.getPresetNames().indexOf (name);
        ASSERT_GE (row, 0) << presets (browser);
        EXPECT_TRUE (browser.isCurrentPresetRow (row));
        for (int other = 0; other < browser.getPresetNames().size(); ++other)
            EXPECT_EQ (browser.isCurrentPresetRow (other), other == row) << browser.getPresetNames()[other];

        // Saved again: asked first; "No - cancel" leaves every byte.
        processor().setParam (gainId, 0.99f, true);
        before = homeSnapshot();
        clickRect (browser, browser.getSaveRect());
        ASSERT_EQ (browser.getDialogMode(), Browser::confirmOverwrite);
        clickDialogButton (browser, "No - cancel");
        EXPECT_EQ (homeSnapshot(), before);
    }
    // Every name in the list ended up as a preset of its own, with none merged into another.
    EXPECT_EQ (browser.getPresetNames().size(), names.size());

    // "Yes" replaces exactly the named one.
    setProgramName (juce::String::fromUTF8 ("B\xc3\xa4sse"));
    const auto before = homeSnapshot();
    clickRect (browser, browser.getSaveRect());
    clickDialogButton (browser, "Yes");
    const auto changed = zu::test::addedOrChanged (before, homeSnapshot());
    ASSERT_EQ (changed.size(), 1u);
    EXPECT_EQ (changed.begin()->first, ZuJucePreset (&processor(), "User", names[2]).getFile().getRelativePathFrom (home).toStdString());
    // The "Bsse" file keeps its old bytes while its neighbour is overwritten.
    EXPECT_EQ (homeSnapshot().at (ZuJucePreset (&processor(), "User", "Bsse").getFile().getRelativePathFrom (home).toStdString()),
               before.at (ZuJucePreset (&processor(), "User", "Bsse").getFile().getRelativePathFrom (home).toStdString()));
}

TEST_F (ZuJucePresetFileBrowserTest, ASaveThatWritesNothingSaysWhyInRed)
{
    ASSERT_TRUE (createPresetFolder (&processor(), "User"));
    auto& browser = open();

    // A folder where the file of "Dir" would go, and a preset "A" that a name
    // with a lone surrogate (from a host) once landed on.
    ASSERT_TRUE (getUserPresetFolder (nullptr).getChildFile ("User/Dir.zup").createDirectory().wasOk());
    // The preset "A" sits where the name with a lone surrogate must not land.
    ASSERT_TRUE (savePreset ("User", "A", 0.2f));
    // The folder and preset were made behind the browser's back, so its lists are read again.
    browser.refreshLists();

    // Each program name must be refused with exactly this red status text.
    const struct
    {
        juce::String programName;
        juce::String status;
    } cases[] = {
        { ".hidden", "Error: \".hidden\" cannot be the name of a preset" },
        { "..", "Error: \"..\" cannot be the name of a preset" },
        { juce::String::repeatedString ("long ", 60), "Error: \"" + juce::String::repeatedString ("long ", 8) + "...\" is too long for the name of a preset" },
        { {}, "Error: empty preset name" },
        { "Dir", "Error: the folder \"Dir.zup\" is in the way of the preset \"Dir\"" },
        { zu::test::withLoneSurrogate ("A"), juce::String::fromUTF8 ("Error: \"A\xef\xbf\xbd\" cannot be the name of a preset") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.programName.toStdString());
        // Dismisses the previous case's status first, so the pending status checked below is the
        // new one.
        click (browser.getStatusLine());
        ASSERT_FALSE (browser.isStatusPending());

        setProgramName (c.programName);
        const auto before = homeSnapshot();
        clickRect (browser, browser.getSaveRect());
        // The refusal writes nothing anywhere under the home folder.
        EXPECT_EQ (homeSnapshot(), before);
        EXPECT_EQ (browser.getDialogMode(), Browser::noDialog);
        EXPECT_TRUE (browser.isStatusPending());
        EXPECT_EQ (browser.getStatusLine().getText(), c.status);
        EXPECT_EQ (browser.getStatusLine().getStateTextColour (0), Browser::statusRed);
        EXPECT_TRUE (browser.getStatusLine().isVisible());
    }
}

TEST_F (ZuJucePresetFileBrowserTest, APresetThatCannotBeLoadedIsRefusedInRedAndNeverMarked)
{
    ASSERT_TRUE (savePreset ("User", "Good", 0.21f));
    ASSERT_TRUE (savePreset ("User", "Locked", 0.5f));
    const auto folder = getUserPresetFolder (nullptr).getChildFile ("User");
    // A file with text that is not a preset document, and an empty file, listed as presets.
    ASSERT_TRUE (folder.getChildFile ("Broken.zup").replaceWithText ("garbage <<<"));
    ASSERT_TRUE (folder.getChildFile ("Empty.zup").replaceWithText (""));
    auto& browser = open();
    ASSERT_EQ (presets (browser), "Broken, Empty, Good, Locked");
    // "Good" is loaded first; each refused pick below must leave it loaded and marked.
    clickRect (browser, browser.getPresetRowRect (2));
    ASSERT_FLOAT_EQ (gain(), 0.21f);
    ASSERT_TRUE (browser.isCurrentPresetRow (2));

    // For each row, whether its file is made unreadable during the click and the start of the
    // status text expected.
    const struct
    {
        int row;
        bool unreadable;
        const char* status;
    } cases[] = {
        { 3, true, "Error: \"Locked\" cannot be loaded: its file cannot be read" },
        { 0, false, "Error: \"Broken\" cannot be loaded: its file is not a preset document" },
        { 1, false, "Error: \"Empty\" cannot be loaded: its file is empty" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.status);
        click (browser.getStatusLine());
        ASSERT_FALSE (browser.isStatusPending());
        const auto before = homeSnapshot();
        {
            // The guard lives only in this block, so it is destroyed right after the click and
            // before the snapshot comparison.
            std::unique_ptr<ScopedUnreadableFile> unreadable;
            if (c.unreadable)
            {
                unreadable = std::make_unique<ScopedUnreadableFile> (folder.getChildFile ("Locked.zup"));
                ASSERT_TRUE (unreadable->isUnreadable()) << "the test cannot make the file unreadable";
            }
            clickRect (browser, browser.getPresetRowRect (c.row));
        }

        // A refused pick leaves the gain, preset name and program name of "Good" untouched.
        EXPECT_FLOAT_EQ (gain(), 0.21f);
        EXPECT_EQ (processor().getPresetName(), "Good");
        EXPECT_EQ (processor().getProgramName (processor().getCurrentProgram()), "Good");
        EXPECT_TRUE (browser.isCurrentPresetRow (2));
        EXPECT_FALSE (browser.isCurrentPresetRow (c.row));
        EXPECT_TRUE (browser.isStatusPending());
        // Compared by prefix, since the message may carry further detail after this text.
        EXPECT_TRUE (browser.getStatusLine().getText().startsWith (c.status)) << browser.getStatusLine().getText();
        EXPECT_EQ (browser.getStatusLine().getStateTextColour (0), Browser::statusRed);
        EXPECT_EQ (homeSnapshot(), before);
    }
}

TEST_F (ZuJucePresetFileBrowserTest, ANameThatCannotBeAFileMarksNoPreset)
{
    // "A&ED&A0&80" typed as it stands: also the escaped form of "A" + U+D800.
    ASSERT_TRUE (savePreset ("User", "A&ED&A0&80", 0.1f));
    ASSERT_TRUE (savePreset ("User", "B", 0.2f));
    // "A" followed by a lone surrogate, which cannot name a file.
    const auto surrogate = withLoneSurrogate ("A");

    // Two ways to give the processor that name: loading it directly, or restoring saved state that
    // carries it.
    const struct
    {
        const char* road;
        std::function<void()> name;
    } roads[] = {
        { "loaded", [&] { processor().loadPreset ("User", surrogate); } },
        { "restored", [&] {
             // Builds the state document by hand with the surrogate as its file name;
             // copyXmlToBinary wraps it in the binary form that setStateInformation reads.
             juce::XmlElement tree ("MYPLUGINSETTINGS");
             auto* presetData = tree.createNewChildElement ("PRESETDATA");
             presetData->setAttribute ("FOLDERNAME", "User");
             presetData->setAttribute ("FILENAME", surrogate);
             juce::MemoryBlock state;
             juce::AudioProcessor::copyXmlToBinary (tree, state);
             processor().setStateInformation (state.getData(), (int) state.getSize());
         } },
    };

    for (const auto& r : roads)
    {
        SCOPED_TRACE (r.road);
        // Each road starts from "B" loaded, so a wrong mark would move away from row 1.
        ASSERT_TRUE (processor().loadPreset ("User", "B"));
        r.name();

        auto& browser = open();
        ASSERT_EQ (presets (browser), "A&ED&A0&80, B");
        // The escaped-looking preset must not be marked even though its stored name matches the
        // escaped form of the surrogate name.
        EXPECT_FALSE (browser.isCurrentPresetRow (0));
        EXPECT_TRUE (browser.isCurrentPresetRow (1));
        trigger.closePopup();
    }
}

TEST_F (ZuJucePresetFileBrowserTest, APressOfTheClickThatOpenedOrClosedADialogIsNotTaken)
{
    // Enough presets that rows lie under the dialog buttons once they go.
    ASSERT_TRUE (savePreset ("User", "Bass", 0.2f));
    // 120 more presets, all at gain 0.5, so preset rows extend under where the dialog buttons
    // were.
    for (int i = 0; i < 120; ++i)
        ASSERT_TRUE (savePreset ("User", "P" + juce::String (i).paddedLeft ('0', 3), 0.5f));
    processor().setParam (gainId, 0.7f, true);
    auto& browser = open();
    const auto file = ZuJucePreset (&processor(), "User", "Bass").getFile();
    ASSERT_EQ (browser.getPresetNames()[0], "Bass");

    // A double click on "...": its second press falls on "Delete" of the menu it opened.
    const auto row = browser.getPresetRowRect (0);
    clickAt (browser, { row.getRight() - 3, row.getCentreY() });
    ASSERT_EQ (browser.getDialogMode(), Browser::itemMenu);
    // A press with click count 2 on "Delete" is ignored; the menu stays open.
    clickAt (browser, dialogButtonCentre (browser, "Delete"), 2);
    EXPECT_EQ (browser.getDialogMode(), Browser::itemMenu);

    // A double click on "Delete": its second press falls on "Yes".
    clickAt (browser, dialogButtonCentre (browser, "Delete"));
    ASSERT_EQ (browser.getDialogMode(), Browser::confirmDelete);
    const auto yes = dialogButtonCentre (browser, "Yes");
    // The second and third presses of a multiple click on "Yes" are both ignored, so the file
    // survives.
    clickAt (browser, yes, 2);
    clickAt (browser, yes, 3);
    EXPECT_EQ (browser.getDialogMode(), Browser::confirmDelete) << "the dialog stays open";
    EXPECT_TRUE (file.existsAsFile());

    // A click of its own answers it.
    clickAt (browser, yes);
    EXPECT_FALSE (file.existsAsFile());
    EXPECT_EQ (browser.getDialogMode(), Browser::noDialog);

    // A double click on "Cancel": its second press falls on a preset row that
    // the closing dialog uncovers; it loads nothing and closes nothing.
    openItemMenu (browser, false, 0);
    const auto cancel = dialogButtonCentre (browser, "Cancel");
    clickAt (browser, cancel);
    ASSERT_EQ (browser.getDialogMode(), Browser::noDialog);
    // Finds the preset row now drawn where "Cancel" was.
    int under = -1;
    for (int r = 0; r < browser.getPresetNames().size(); ++r)
        if (browser.getPresetRowRect (r).contains (cancel))
            under = r;
    ASSERT_GE (under, 0) << "a row lies where Cancel was";
    // This press continues the click that closed the dialog, so it must not load the row under it
    // or close the popup.
    clickAt (browser, cancel, 2);
    EXPECT_FLOAT_EQ (gain(), 0.7f);
    EXPECT_TRUE (trigger.isPopupOpen());

    // A click of its own there loads that row.
    clickAt (browser, cancel);
    // A fresh single click loads the row; every remaining preset holds gain 0.5.
    EXPECT_FLOAT_EQ (gain(), 0.5f);
    EXPECT_EQ (processor().getPresetName(), browser.getPresetNames()[under]);
}

TEST_F (ZuJucePresetFileBrowserTest, EveryRoadThatMakesANameHoldsItToTheLimit)
{
    auto& browser = open();
    const auto root = getUserPresetFolder (nullptr);

    // The copy of "<source>" is "<source> 1": two bytes longer, so a source
    // of the name cut by two bytes (the names end in "x").
    const auto copySource = [] (const juce::String& name) { return name.dropLastCharacters (2); };
    // Writes a minimal preset file straight to its escaped path in the given folder.
    const auto handMade = [&] (const juce::String& folder, const juce::String& name) {
        // Written in place: at the file system's limit JUCE's temporary file has no room.
        juce::FileOutputStream out (root.getChildFile (folder).getChildFile (escapePresetName (name) + ".zup"));
        ASSERT_TRUE (out.openedOk());
        // The text is written as 8-bit with no byte-order mark and no line-feed conversion.
        ASSERT_TRUE (out.writeText ("<TovianAudioPreset/>", false, false, nullptr));
    };
    // Clicks the row of the named folder and asserts it became the selection.
    const auto selectFolder = [&] (const juce::String& folder) {
        const int index = browser.getFolderNames().indexOf (folder);
        ASSERT_GE (index, 0) << folder;
        clickRect (browser, browser.getFolderRowRect (index));
        ASSERT_EQ (browser.getSelectedName(), folder);
    };
    // Opens the "..." menu of the named folder or preset, found by its listed name.
    const auto itemMenu = [&] (bool folder, const juce::String& name) {
        const int index = (folder ? browser.getFolderNames() : browser.getPresetNames()).indexOf (name);
        ASSERT_GE (index, 0) << name;
        openItemMenu (browser, folder, index);
    };
    // Types into the open dialog's text box and confirms with "Ok".
    const auto typeInDialog = [&] (const juce::String& text) {
        browser.getDialogTextBox().setText (text);
        clickDialogButton (browser, "Ok");
    };

    // Each road sets up what it needs, makes an entry (or the program's name)
    // under the name, and says what it made: a path from the preset root,
    // or "" for typing, which makes only the program's name.
    struct Road
    {
        const char* name;
        std::function<void (const juce::String&)> setUp;
        std::function<juce::String (const juce::String&)> make;
    };
    // Roads that need nothing beyond the common per-iteration setup.
    const auto none = [] (const juce::String&) {};
    const auto makeByHand = [&] (const juce::String& name) { handMade ("User", name); };
    const auto makeCopySource = [&] (const juce::String& name) { handMade ("User", copySource (name)); };
    const Road roads[] = {
        { "typing", none, [&] (const juce::String& name) {
             browser.getNameBox().editFinished (name);
             return juce::String();
         } },
        { "save new", none, [&] (const juce::String& name) {
             setProgramName (name);
             clickRect (browser, browser.getSaveRect());
             return "User/" + escapePresetName (name) + ".zup";
         } },
        { "save over one made by hand", makeByHand, [&] (const juce::String& name) {
             setProgramName (name);
             clickRect (browser, browser.getSaveRect());
             if (browser.getDialogMode() == Browser::confirmOverwrite)
                 clickDialogButton (browser, "Yes");
             return "User/" + escapePresetName (name) + ".zup";
         } },
        { "rename", none, [&] (const juce::String& name) {
             itemMenu (false, "Source");
             clickDialogButton (browser, "Rename");
             typeInDialog (name);
             return "User/" + escapePresetName (name) + ".zup";
         } },
        { "copy", makeCopySource, [&] (const juce::String& name) {
             itemMenu (false, copySource (name));
             clickDialogButton (browser, "Copy");
             // The copy of the shortened source is "<source> 1", the name this road holds to the
             // limit.
             return "User/" + escapePresetName (copySource (name) + " 1") + ".zup";
         } },
        { "move", none, [&] (const juce::String& name) {
             itemMenu (false, "Source");
             clickDialogButton (browser, "Move");
             typeInDialog (name);
             // Moving "Source" into a folder of the tested name puts the file inside that new
             // folder.
             return escapePresetName (name) + "/Source.zup";
         } },
        { "new folder", none, [&] (const juce::String& name) {
             clickRect (browser, browser.getPlusRect());
             typeInDialog (name);
             return escapePresetName (name);
         } },
        { "folder rename", none, [&] (const juce::String& name) {
             itemMenu (true, "Folder");
             clickDialogButton (browser, "Rename");
             typeInDialog (name);
             // Renaming "Folder" carries its "Inside" preset along to the new folder name.
             return escapePresetName (name) + "/Inside.zup";
         } },
    };

    // Every road is tried with every name unit and every size from the shared test tables.
    for (const auto& road : roads)
        for (const auto& unit : zu::test::presetNameUnits)
            for (const int bytes : zu::test::presetNameSizes)
            {
                SCOPED_TRACE (std::string (road.name) + ", " + unit.label + ", " + std::to_string (bytes) + " bytes");
                // Every tested name ends in "x"; its other units come from the size table for this
                // case.
                const auto name = zu::test::presetNameOfBytes (unit, bytes - 1) + "x";
                // Each case starts from a fresh root holding only "Source" in User and "Inside" in
                // Folder, with the program named "Before".
                ASSERT_TRUE (root.deleteRecursively());
                ASSERT_TRUE (savePreset ("User", "Source", 0.2f));
                ASSERT_TRUE (savePreset ("Folder", "Inside", 0.3f));
                setProgramName ("Before");
                road.setUp (name);
                browser.refreshLists();
                selectFolder ("User");
                // Clears any status left by the previous case, so the checks below see only this
                // road's result.
                click (browser.getStatusLine());

                const auto before = homeSnapshot();
                const auto made = road.make (name);
                EXPECT_EQ (browser.getDialogMode(), Browser::noDialog);
                // Names within the limit must succeed with no status shown and the made entry
                // present.
                if (bytes <= maxPresetNameBytes)
                {
                    EXPECT_FALSE (browser.isStatusPending()) << browser.getStatusLine().getText();
                    if (made.isEmpty())
                    {
                        EXPECT_EQ (processor().getProgramName (processor().getCurrentProgram()), name);
                    }
                    else
                    {
                        EXPECT_TRUE (root.getChildFile (made).exists()) << made;
                    }
                    continue;
                }

                // Past the limit: nothing under home changes, and the refusal reports the name as
                // too long in red.
                EXPECT_EQ (homeSnapshot(), before);
                EXPECT_EQ (browser.getStatusCode(), Browser::actionRefused);
                EXPECT_TRUE (browser.getStatusLine().getText().startsWith ("Error: ")) << browser.getStatusLine().getText();
                EXPECT_TRUE (browser.getStatusLine().getText().contains ("is too long for the name of a")) << browser.getStatusLine().getText();
                EXPECT_EQ (browser.getStatusLine().getStateTextColour (0), Browser::statusRed);
                // For typing, the program and the name box both keep the name they had before.
                if (made.isEmpty())
                {
                    EXPECT_EQ (processor().getProgramName (processor().getCurrentProgram()), "Before") << "the program keeps its name";
                    EXPECT_EQ (browser.getNameBox().getText(), "Before");
                }
            }
}
