/*
 * Drives the menu through a ZuMenuRig by row text and checks the outcomes: the main page's layout
 * and colours, the reduced venue rows, closing on the editor's tick, the credits order, the
 * wrapper's technology line, and the update check against a loopback HTTP server that records each
 * request. Launches of URLs and files go to CapturedLaunches instead of the platform, so the tests
 * compare targets rather than opening anything. The environment variable that ScopedEnv sets
 * points the menu's web service at the test server for the rig's lifetime.
 */
#include "ZuLoopbackHttpServer.h"
#include "ZuMenuRig.h"
#include "ZuMenuTestSupport.h"
#include "ZuScopedEnv.h"
#include "ZuTestEnvironment.h"

#include <core/processor/ZuWrapperType.h>
#include <editor/menu/ZuMenuWebLinks.h>
#include <editor/menu/pages/ZuJuceMenuScreenCreditsAndOptions.h>
#include <editor/menu/pages/ZuJuceMenuScreenMainMenu.h>
#include <gui/fonts/ZuJuceOglFont.h>

#include <zu_platform/ZuLauncher.h>

#include <gtest/gtest.h>

using namespace zu::test;
using Rect = juce::Rectangle<int>;

namespace
{
/** Takes every launch for the test's lifetime. */
struct CapturedLaunches
{
    // Installs a capture that records each target and reports success, so the menu takes its
    // launch path. The lambda holds this, so the object must stay in place while the capture is
    // installed.
    CapturedLaunches()
    {
        zu::platform::setLaunchCapture ([this] (const std::string& target) {
            targets.add (target);
            return true;
        });
    }
    // Setting an empty capture on destruction keeps the lambda from outliving the recorded list.
    ~CapturedLaunches() { zu::platform::setLaunchCapture ({}); }

    juce::StringArray targets;
};

// The main page's row texts, top to bottom. The spaces around Close belong to its text, so every
// lookup of that row must include them.
const juce::StringArray mainRows { "Tovian Audio Brixel", "Version 1.3.1.0 64bit", zu::menu::rightsLine, "Credits and Options", "Open manual", "Check for updates", "Provide feedback", " Close " };

/** The rows of the credits paragraph joined back into the names, in order. */
juce::StringArray creditNames (ZuMenuRig& rig)
{
    auto rows = rig.rowTexts();
    // indexOf gives -1 when the row is absent, so first becomes 0 and last -1, the loop runs zero
    // times, and the result is an empty list.
    const int first = rows.indexOf ("Credits") + 1;
    const int last = rows.indexOf (zu::menu::webSiteLabel);
    juce::String text;
    // Rows are joined with spaces because a name can wrap across rows. Splitting on commas then
    // rejoins it. For example, the rows "Ann Lee, Bo" and "Kim, Cy" become "Ann Lee", "Bo Kim" and
    // "Cy".
    for (int i = first; i < last; ++i)
        text << rows[i] << " ";
    auto names = juce::StringArray::fromTokens (text, ",", "");
    names.trim();
    return names;
}
} // namespace

TEST (ZuJuceMenuPagesTest, TheMainPage)
{
    ZuMenuRig rig;
    rig.menu().setOpen (true);
    auto& background = rig.menu().getModalBackground();
    // The cover fills the 535 x 267 editor at alpha 0x80, which is half-transparent black.
    EXPECT_EQ (background.getCover().getBounds(), Rect (0, 0, 535, 267));
    EXPECT_EQ (background.getCover().getStateColour (0), 0x80000000u);
    // The 420-wide panel is centred: (535 - 420) / 2 = 57.5, which truncates to 57.
    EXPECT_EQ (background.getPanel().getBounds(), Rect (57, 0, 420, 267));
    EXPECT_EQ (background.getPanel().getStateColour (3), 0xf0404040u);
    EXPECT_TRUE (background.getCover().isVisible() && background.getPanel().isVisible());

    EXPECT_EQ (rig.rowTexts(), mainRows);

    auto* title = rig.findRow ("Tovian Audio Brixel");
    EXPECT_EQ (title->getBounds(), Rect (0, 15, 535, 19));
    EXPECT_EQ (title->getFont(), rig.editor->getGlRoot().getFont (ZuOglComponent::fontText18));
    EXPECT_EQ (title->getStateTextColour (0), 0xffffffffu);

    auto* version = rig.findRow ("Version 1.3.1.0 64bit");
    // The version row is 300 wide from x 117, so its centre is 117 + 150 = 267. The link rows are
    // centred on the same line below.
    EXPECT_EQ (version->getBounds(), Rect (117, 47, 300, 13));
    EXPECT_EQ (version->getStateTextColour (0), 0xffc8c8c8u);
    EXPECT_EQ (version->getStateColour (0), 0x00000000u);

    // Links: as wide as their text + 10, centred, 17 high, orange off and on.
    auto* font = rig.menu().getItemFont();
    // The first link's top: 47 + 16 + 16 + 19 = 98. Each link is 20 lower, so after four links y
    // is 178 and Close sits at 197.
    int y = 47 + 16 + 16 + 19;
    for (const char* text : { "Credits and Options", "Open manual", "Check for updates", "Provide feedback" })
    {
        SCOPED_TRACE (text);
        auto* link = rig.findRow (text);
        const int width = font->getTextWidth (text) + 10;
        EXPECT_EQ (link->getBounds(), Rect (117 + 150 - width / 2, y, width, 17));
        // State 0 is the link's resting fill, orange at alpha 0x64 (100). State 1 is the same
        // orange, opaque.
        EXPECT_EQ (link->getStateColour (0), 0x64ff8040u);
        EXPECT_EQ (link->getStateColour (1), 0xffff8040u);
        EXPECT_TRUE (link->isMomentary());
        y += 20;
    }
    EXPECT_EQ (rig.findRow (" Close ")->getY(), y + 19);

    // The rows stand in front of the backgrounds.
    auto& root = rig.editor->getGlRoot();
    // A higher child index paints later, so the title is drawn over the panel.
    EXPECT_GT (root.getIndexOfChildComponent (title), root.getIndexOfChildComponent (&background.getPanel()));
}

TEST (ZuJuceMenuPagesTest, TheVenueEditionOffersNoWebLinks)
{
    const ScopedVenueEdition venue;
    ZuMenuRig rig;
    rig.menu().setOpen (true);
    // In the venue edition, the manual, update and feedback rows are gone and the version line
    // gains a suffix.
    EXPECT_EQ (rig.rowTexts(), juce::StringArray ({ "Tovian Audio Brixel", "Version 1.3.1.0 64bit (VENUE)", zu::menu::rightsLine, "Credits and Options", " Close " }));

    ASSERT_TRUE (rig.clickRow ("Credits and Options"));
    EXPECT_EQ (rig.findRow (zu::menu::webSiteLabel), nullptr);
    EXPECT_NE (rig.findRow ("Back"), nullptr);
}

TEST (ZuJuceMenuPagesTest, CloseShutsTheMenuAtTheNextTick)
{
    ZuMenuRig rig;
    // Setting the show-menu parameter has no effect on its own. The editor's timerCallback is the
    // tick that opens the menu.
    rig.processor->setParam (rig.processor->getShowBaseMenuId(), 1.0f);
    rig.editor->timerCallback();
    ASSERT_TRUE (rig.menu().isOpen());

    ASSERT_TRUE (rig.clickRow (" Close "));
    // Clicking Close only writes 0 to the parameter. The menu itself closes when the next tick
    // reads it.
    EXPECT_EQ (rig.processor->getParameterRecord (rig.processor->getShowBaseMenuId()).value, 0.0f);
    EXPECT_TRUE (rig.menu().isOpen()) << "until the tick";

    rig.editor->timerCallback();
    EXPECT_FALSE (rig.menu().isOpen());
    // Once closed, the menu holds no rows.
    EXPECT_EQ (rig.menu().getItemCount(), 0);
}

TEST (ZuJuceMenuPagesTest, CreditsAndOptions)
{
    ZuMenuRig rig;
    rig.menu().setOpen (true);
    ASSERT_TRUE (rig.clickRow ("Credits and Options"));

    auto rows = rig.rowTexts();
    EXPECT_EQ (rows[1], "Options");
    EXPECT_TRUE (rows.contains ("Show profiling") && rows.contains ("Export Support"));
    EXPECT_TRUE (rows.contains ("Credits"));
    EXPECT_TRUE (rows.contains (zu::menu::webSiteLabel));
    EXPECT_EQ (rows[rows.size() - 1], "Back");
    EXPECT_EQ (rig.findRow ("Credits")->getFont(), rig.editor->getGlRoot().getFont (ZuOglComponent::fontText14));

    // Without profiling options: two toggle rows one under the other, 350-wide
    // rows (the page is taller than the panel, so its rows move closer).
    auto* profiling = rig.findRow ("Show profiling");
    auto* support = rig.findRow ("Export Support");
    // 267 - 175 = 92 is the left edge of a 350-wide row centred on 267. The toggle row itself is
    // 170 wide and 13 high.
    EXPECT_EQ (profiling->getBounds(), Rect (267 - 175, profiling->getY(), 170, 13));
    EXPECT_EQ (support->getX(), profiling->getX());
    EXPECT_GE (support->getY(), profiling->getY() + 13);
    // The Back row must end above the panel's 267-pixel height.
    EXPECT_LT (rig.findRow ("Back")->getBottom(), 267) << "squeezed into the panel";

    // The credits: every contributor once, in the order of the seeded source.
    const auto names = creditNames (rig);
    auto expected = zu::menu::getContributors();
    // The expected order comes from shuffling the full contributor list with a fresh Random seeded
    // 1. The names on screen must match it name for name.
    juce::Random seeded (1);
    zu::menu::shuffleCredits (expected, seeded);
    EXPECT_EQ (names, expected);

    // Another opening, another order.
    juce::Random other (2);
    // The menu keeps the pointer, so other must stay alive while the page is reopened below.
    // Reopening reshuffles with this source.
    rig.menu().setRandomSource (&other);
    ASSERT_TRUE (rig.clickRow ("Back"));
    ASSERT_TRUE (rig.clickRow ("Credits and Options"));
    EXPECT_NE (creditNames (rig), names);
}

TEST (ZuJuceMenuPagesTest, TheTechnologyLineFollowsTheWrapper)
{
    struct Case
    {
        int wrapper;
        const char* line;
    };
    for (const auto& c : { Case { 1, "VST by Steinberg Media Technologies GmbH" }, Case { 2, "VST3 by Steinberg Media Technologies GmbH" }, Case { 3, "AU by Apple Computer Inc" }, Case { 6, "AAX technology by Avid" }, Case { 0, nullptr } })
    {
        SCOPED_TRACE (c.wrapper);
        // The wrapper type is static JUCE state read when the processor is constructed. It is
        // reset right after the rig is built, so later rigs in this loop and other tests start
        // undefined.
        juce::AudioProcessor::setTypeOfNextNewPlugin (zu::juceWrapperTypeFromNumber (c.wrapper));
        ZuMenuRig rig;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        ASSERT_EQ (rig.processor->getWrapperTypeNumber(), c.wrapper);

        rig.menu().setOpen (true);
        ASSERT_TRUE (rig.clickRow ("Credits and Options"));
        const auto rows = rig.rowTexts();
        int lines = 0;
        for (const auto& row : rows)
            lines += row.contains (" by ") ? 1 : 0;
        EXPECT_EQ (lines, c.line != nullptr ? 1 : 0);
        if (c.line != nullptr)
        {
            EXPECT_TRUE (rows.contains (c.line));
        }
    }
}

TEST (ZuJuceMenuPagesTest, TheUpdateCheckAsksTheServiceAndShowsWhatItFound)
{
    struct Case
    {
        const char* name;
        const char* answer;
        const char* firstLine;
    };
    const char* newer = "A newer version of this plug-in is available.";
    const char* same = "You have the latest release version of this plug-in installed.";
    const char* error = "There was an error contacting the version server. Please make sure";
    const char* older = "You have a pre-release or beta version of this plug-in installed. If";
    // The service replies with comma-separated name and version pairs, and the product's entry may
    // sit among others. An empty reply, an HTML page, a blank before the name, or a name with no
    // version each lead to the error page. The same case shows that a three-field version equals
    // the running four-field one.
    const std::vector<Case> cases = {
        { "newer", "VERSION_Vorn,1.0.3.0,VERSION_Brixel,1.3.10.0", newer },
        { "same", "VERSION_Brixel,1.3.1", same },
        { "older", "VERSION_Brixel,1.2.99.0,VERSION_Vorn,9.0", older },
        { "empty", "", error },
        { "garbage", "<html><body>Bad Gateway</body></html>", error },
        { "blank before the name", " VERSION_Brixel,9.9.9.9", error },
        { "the entry last", "VERSION_Vorn,1.0,VERSION_Brixel", error },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The server is declared before the ScopedEnv and the rig, so it outlives both for the
        // whole case.
        ZuLoopbackHttpServer server (c.answer);
        const ScopedEnv service ("ZU_WEB_SERVICE_URL", server.getAddress().c_str());
        ZuMenuRig rig;
        rig.menu().setOpen (true);
        ASSERT_TRUE (rig.clickRow ("Check for updates"));

        const auto rows = rig.rowTexts();
        ASSERT_GE (rows.size(), 2);
        EXPECT_TRUE (rows[1].startsWith (c.firstLine)) << rows[1];

        // Each click on the update row sends exactly one request. Its query fields must arrive in
        // this order with these values.
        ASSERT_EQ (server.getRequests().size(), 1u);
        const auto fields = decodedQuery (server.getRequests()[0]);
        EXPECT_EQ (fieldNames (fields), juce::StringArray ({ "id", "version", "hotlink", "format", "procdepth" }));
        EXPECT_EQ (fields[0].second, "Brixel");
        EXPECT_EQ (fields[1].second, "1.3.1.0");
        EXPECT_EQ (fields[2].second, "GET_VERSIONS");
        EXPECT_EQ (fields[3].second, "WIN_" + rig.processor->getWrapperTypeText());
        EXPECT_EQ (fields[4].second, "3264");
    }
}

TEST (ZuJuceMenuPagesTest, TheUpdateCheckGivesUpOnAMissingOrSilentServer)
{
    // A single capture spans both blocks, so the final check covers the closed port and the silent
    // server alike.
    CapturedLaunches launches;
    {
        // The test environment's service: a closed loopback port.
        ZuMenuRig rig;
        rig.menu().setOpen (true);
        ASSERT_TRUE (rig.clickRow ("Check for updates"));
        EXPECT_TRUE (rig.rowTexts()[1].startsWith ("There was an error contacting"));

        // Retry asks again; Back leads home.
        ASSERT_TRUE (rig.clickRow ("Retry"));
        EXPECT_TRUE (rig.rowTexts()[1].startsWith ("There was an error contacting"));
        ASSERT_TRUE (rig.clickRow ("Back"));
        EXPECT_EQ (rig.rowTexts(), mainRows);
    }

    // This server accepts the connection but never answers, so only the menu's own timeout can end
    // the wait.
    ZuLoopbackHttpServer silent ("", true);
    const ScopedEnv service ("ZU_WEB_SERVICE_URL", silent.getAddress().c_str());
    ZuMenuRig rig;
    rig.menu().setWebTimeoutMs (400);
    rig.menu().setOpen (true);
    const auto start = juce::Time::getMillisecondCounterHiRes();
    ASSERT_TRUE (rig.clickRow ("Check for updates"));
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;
    EXPECT_TRUE (rig.rowTexts()[1].startsWith ("There was an error contacting"));
    // The lower bound of 350 allows timer slack below the 400 ms timeout. The upper bound shows
    // that the menu's timeout took effect.
    EXPECT_GE (elapsed, 350.0);
    EXPECT_LT (elapsed, 2500.0) << "within the timeout, not JUCE's 30 s";
    EXPECT_TRUE (launches.targets.isEmpty()) << "a check opens no browser";
}

TEST (ZuJuceMenuPagesTest, DownloadsAndTheWebSiteOpenTheirHotlinks)
{
    CapturedLaunches launches;
    // Version 2.0 is newer than the running build, so the page offers the downloads row.
    ZuLoopbackHttpServer server ("VERSION_Brixel,2.0");
    const ScopedEnv service ("ZU_WEB_SERVICE_URL", server.getAddress().c_str());
    ZuMenuRig rig;
    rig.menu().setOpen (true);
    ASSERT_TRUE (rig.clickRow ("Check for updates"));
    ASSERT_TRUE (rig.clickRow ("Visit 'My Downloads'"));
    EXPECT_EQ (rig.rowTexts(), mainRows);

    ASSERT_TRUE (rig.clickRow ("Credits and Options"));
    ASSERT_TRUE (rig.clickRow (zu::menu::webSiteLabel));
    EXPECT_EQ (rig.rowTexts(), mainRows);

    // Targets are recorded in click order: first the downloads link, then the web site.
    ASSERT_EQ (launches.targets.size(), 2);
    EXPECT_EQ (launches.targets[0], rig.menu().buildHotlinkUrl ("DOWNLOAD_CR"));
    EXPECT_EQ (launches.targets[1], rig.menu().buildHotlinkUrl ("BACK_BUTTON_NORMAL"));
    EXPECT_TRUE (launches.targets[0].startsWith (juce::String (server.getAddress()) + "hotlink.php?id=Brixel&"));
}

TEST (ZuJuceMenuPagesTest, TheManualOpensFromTheInstallFolderOrTheErrorPageSaysWhere)
{
    CapturedLaunches launches;
    ZuMenuRig rig;
    auto& product = rig.processor->getProductInfo();
    const juce::File folder (makeTemporaryFolder ("Install Folder"));
    // The install folder is stored in the product's information, where the menu looks for the
    // manual. It is deleted at the end of the test.
    ASSERT_TRUE (writeProductString (product, "Install Folder", folder.getFullPathName()));

    // No manual there yet: the error page, with the path on a row of its own.
    rig.menu().setOpen (true);
    ASSERT_TRUE (rig.clickRow ("Open manual"));
    const auto manual = folder.getChildFile ("Brixel Manual.pdf").getFullPathName();
    auto rows = rig.rowTexts();
    EXPECT_TRUE (rows[1].startsWith ("I'm sorry, I wasn't able to find the manual at"));
    // The rows are joined before searching because the path has a row of its own and may wrap.
    EXPECT_TRUE (rows.joinIntoString (" ").contains (manual)) << rows.joinIntoString ("|");
    EXPECT_TRUE (rows.joinIntoString (" ").contains (zu::menu::supportAddress));
    EXPECT_TRUE (launches.targets.isEmpty());
    ASSERT_TRUE (rig.clickRow ("Ok"));
    EXPECT_EQ (rig.rowTexts(), mainRows);

    // With the manual in place: the launcher gets its path, the main page returns.
    ASSERT_TRUE (folder.getChildFile ("Brixel Manual.pdf").replaceWithText ("%PDF-1.4"));
    ASSERT_TRUE (rig.clickRow ("Open manual"));
    EXPECT_EQ (launches.targets, juce::StringArray (manual));
    EXPECT_EQ (rig.rowTexts(), mainRows);

    // A launcher that cannot start: the error page again.
    zu::platform::setLaunchCapture ([] (const std::string&) { return false; });
    ASSERT_TRUE (rig.clickRow ("Open manual"));
    EXPECT_TRUE (rig.rowTexts()[1].startsWith ("I'm sorry"));

    deleteProductValue (product, "Install Folder");
}
