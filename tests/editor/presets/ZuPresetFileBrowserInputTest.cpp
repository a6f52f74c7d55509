// The preset file browser in the gallery's window under Xvfb, clicked with
// real input (XTest) as a user clicks: double clicks reach it as JUCE counts
// them. The pictures checked are saved under <build>/screenshots.

#include "ZuFolderSnapshot.h"
#include "ZuGalleryEditor.h"
#include "ZuGalleryFileBrowserPage.h"
#include "ZuPictureProbes.h"
#include "ZuXInput.h"

#include <core/presets/ZuPresetFolders.h>

#include <gtest/gtest.h>

using namespace zu::test;

namespace
{
using Browser = ZuJucePresetFileBrowser;

/** Counts the presses that reach the browser or a child of it, and how JUCE
    counted their clicks. */
struct PressCounter : juce::MouseListener
{
    void mouseDown (const juce::MouseEvent& event) override { clicks.add (event.getNumberOfClicks()); }
    juce::Array<int> clicks;
};

class ZuPresetFileBrowserInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (ZuOglHarness::hasDisplay()) << "needs an X display: run under xvfb-run -a";
        ASSERT_TRUE (input.isAvailable()) << "needs the XTest extension";
        ASSERT_TRUE (getUserPresetFolder (nullptr).deleteRecursively());

        window = std::make_unique<ZuGalleryWindow> (640, 420);
        window->getProcessor().setUsesPresetFiles (true);
        for (auto name : { "Bass", "Lead", "Pad" })
            ASSERT_TRUE (savePreset ("User", name));

        page = &window->getGallery().addPage (std::make_unique<ZuGalleryFileBrowserPage>());
        ASSERT_TRUE (window->getGallery().showPage (ZuGalleryFileBrowserPage::pageName));
        ASSERT_TRUE (window->startRendering());
        browser = page->getBrowser();
        ASSERT_NE (browser, nullptr);
        ASSERT_TRUE (window->waitForFrames (2));
        ASSERT_EQ (browser->getSelectedName(), "User");
        browser->addMouseListener (&presses, true);
    }

    void TearDown() override
    {
        if (browser != nullptr)
            browser->removeMouseListener (&presses);
        if (page != nullptr)
            page->getTrigger().closePopup();
        window.reset();
    }

    bool savePreset (const juce::String& folder, const juce::String& name)
    {
        auto preset = std::make_unique<ZuJucePreset> (&window->getProcessor(), folder, name);
        preset->captureFromProcessor();
        return preset->writeFile();
    }

    juce::File fileOf (const juce::String& name) { return std::make_unique<ZuJucePreset> (&window->getProcessor(), "User", name)->getFile(); }

    /** Real clicks at a point of the browser, one after another as fast as
        the server takes them; waits until the browser has had every press. */
    void clickBrowser (juce::Point<int> local, int times = 1)
    {
        const int expected = presses.clicks.size() + times;
        for (int i = 0; i < times; ++i)
            input.click (browser->localPointToGlobal (local));
        ASSERT_TRUE (ZuOglHarness::pumpUntil ([&] { return presses.clicks.size() >= expected; }));
    }

    juce::Rectangle<int> dialogButton (const juce::String& text)
    {
        for (int i = 0; i < Browser::maxDialogButtons; ++i)
            if (browser->getDialogButtonText (i) == text)
                return browser->getDialogButtonRect (i);
        ADD_FAILURE() << "no dialog button " << text;
        return {};
    }

    /** A real click on the "..." of a preset row: its item menu opens. */
    void openItemMenu (const juce::String& name)
    {
        const auto row = browser->getPresetRowRect (browser->getPresetNames().indexOf (name));
        ASSERT_FALSE (row.isEmpty()) << name;
        clickBrowser ({ row.getRight() - 3, row.getCentreY() });
        ASSERT_EQ (browser->getDialogMode(), Browser::itemMenu);
    }

    juce::File home() const { return getUserPresetFolder (nullptr).getParentDirectory().getParentDirectory(); }

    /** How many pixels of the status line, in a captured picture, are red. */
    int redPixelsOnStatusLine (const juce::Image& picture)
    {
        const auto line = window->getEditor().getLocalArea (browser, browser->getStatusLine().getBounds());
        int red = 0;
        for (int y = line.getY(); y < line.getBottom(); ++y)
            for (int x = line.getX(); x < line.getRight(); ++x)
                if (const auto c = picture.getPixelAt (x, y); c.getRed() > 180 && c.getGreen() < 80 && c.getBlue() < 80)
                    ++red;
        return red;
    }

    ZuXInput input;
    std::unique_ptr<ZuGalleryWindow> window;
    ZuGalleryFileBrowserPage* page = nullptr;
    Browser* browser = nullptr;
    PressCounter presses;
};
} // namespace

TEST_F (ZuPresetFileBrowserInputTest, ADoubleClickOnDeleteLeavesTheQuestionOpenAndASingleClickThenYesDeletes)
{
    // "Delete" of the item menu sits where the question's "Yes" is drawn.
    openItemMenu ("Bass");
    const auto deleteButton = dialogButton ("Delete");
    clickBrowser (deleteButton.getCentre(), 2);
    ASSERT_EQ (presses.clicks.getLast(), 2) << "JUCE took the two clicks as a double click";
    ASSERT_EQ (browser->getDialogMode(), Browser::confirmDelete);
    EXPECT_EQ (dialogButton ("Yes"), deleteButton);
    EXPECT_TRUE (fileOf ("Bass").existsAsFile()) << "the question stays open, the preset on disk";

    // A click of its own on "Yes" (away from the double click's spot) deletes.
    clickBrowser (dialogButton ("Yes").getCentre().translated (25, 0));
    ASSERT_EQ (presses.clicks.getLast(), 1);
    EXPECT_FALSE (fileOf ("Bass").existsAsFile());
    EXPECT_EQ (browser->getDialogMode(), Browser::noDialog);
    EXPECT_EQ (browser->getPresetNames(), juce::StringArray ({ "Lead", "Pad" }));

    // Single clicks all the way: "...", "Delete", then "Yes".
    openItemMenu ("Lead");
    clickBrowser (dialogButton ("Delete").getCentre().translated (-25, 0));
    ASSERT_EQ (browser->getDialogMode(), Browser::confirmDelete);
    EXPECT_TRUE (fileOf ("Lead").existsAsFile());
    clickBrowser (dialogButton ("Yes").getCentre().translated (25, 0));
    EXPECT_FALSE (fileOf ("Lead").existsAsFile());
    EXPECT_TRUE (fileOf ("Pad").existsAsFile());
}

TEST_F (ZuPresetFileBrowserInputTest, ASaveThatWritesNothingShowsWhyOnTheStatusLine)
{
    auto& processor = window->getProcessor();
    processor.changeProgramName (processor.getCurrentProgram(), ".hidden");
    const auto before = snapshot (home());

    clickBrowser (browser->getSaveRect().getCentre());
    ASSERT_TRUE (browser->isStatusPending());
    EXPECT_EQ (browser->getStatusLine().getText(), "Error: \".hidden\" cannot be the name of a preset");
    EXPECT_EQ (snapshot (home()), before) << "nothing written";

    const auto picture = window->settleAndCapture ("preset-file-browser-save-refused");
    ASSERT_TRUE (picture.isValid());
    EXPECT_GT (redPixelsOnStatusLine (picture), 40) << "the reason in red on the status line";

    // A click on the status line clears it.
    clickBrowser (browser->getStatusLine().getBounds().getCentre());
    EXPECT_FALSE (browser->isStatusPending());
}

TEST_F (ZuPresetFileBrowserInputTest, APresetThatCannotBeLoadedShowsWhyAndKeepsTheMark)
{
    ASSERT_TRUE (fileOf ("Lead").replaceWithText ("garbage <<<"));
    const auto row = [this] (const juce::String& name) { return browser->getPresetRowRect (browser->getPresetNames().indexOf (name)); };

    clickBrowser (row ("Bass").getCentre());
    ASSERT_EQ (window->getProcessor().getPresetName(), "Bass");
    ASSERT_FALSE (browser->isStatusPending());

    // Well away from the first click (a double click closes the popup), and
    // from the row's "..." on its right.
    // The process log takes the reason; nothing else changes.
    const auto before = without (snapshot (home()), "ZuLog.log");
    clickBrowser (row ("Lead").getCentre().translated (-20, 0));
    ASSERT_EQ (presses.clicks.getLast(), 1);
    ASSERT_TRUE (browser->isStatusPending());
    EXPECT_TRUE (browser->getStatusLine().getText().startsWith ("Error: \"Lead\" cannot be loaded: its file is not a preset document")) << browser->getStatusLine().getText();
    EXPECT_EQ (window->getProcessor().getPresetName(), "Bass");
    EXPECT_TRUE (browser->isCurrentPresetRow (browser->getPresetNames().indexOf ("Bass")));
    EXPECT_FALSE (browser->isCurrentPresetRow (browser->getPresetNames().indexOf ("Lead")));
    EXPECT_EQ (without (snapshot (home()), "ZuLog.log"), before) << "nothing written";

    // The mouse off the rows, so that no hover highlight covers them.
    window->moveTo (window->getEditor().getLocalPoint (browser, juce::Point<int> (browser->getWidth() - 8, browser->getHeight() / 2)));
    const auto picture = window->settleAndCapture ("preset-file-browser-load-refused");
    ASSERT_TRUE (picture.isValid());
    EXPECT_GT (redPixelsOnStatusLine (picture), 40) << "the reason in red on the status line";

    // The mark (the darkened highlight) stays on "Bass"; "Lead" is drawn plain.
    const auto pixel = [&] (juce::Point<int> local) {
        const auto p = window->getEditor().getLocalPoint (browser, local);
        return picture.getPixelAt (p.x, p.y);
    };
    const auto panel = pixel ({ browser->getWidth() - 8, browser->getHeight() / 2 });
    const auto marked = blendOver (juce::Colour (browser->getHighlightColour()).darker (0.4f).getARGB(), panel);
    EXPECT_TRUE (isNear (pixel (row ("Bass").getTopRight().translated (-5, 1)), marked.getARGB(), 3));
    EXPECT_TRUE (isNear (pixel (row ("Lead").getTopRight().translated (-5, 1)), panel.getARGB(), 3));
}
