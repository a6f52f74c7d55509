#include "ZuMenuRig.h"

#include <editor/menu/ZuMenuWebLinks.h>
#include <editor/menu/pages/ZuJuceMenuScreenCreditsAndOptions.h>
#include <editor/menu/pages/ZuJuceMenuScreenMainMenu.h>
#include <gui/fonts/ZuJuceOglFont.h>
#include <gui/widgets/ZuJuceSelectorControl.h>

#include <gtest/gtest.h>

using namespace zu::test;
using Rect = juce::Rectangle<int>;

namespace
{
/** Collects log lines while it is the current logger. */
struct CapturingLogger : juce::Logger
{
    CapturingLogger() : previous (juce::Logger::getCurrentLogger()) { juce::Logger::setCurrentLogger (this); }
    ~CapturingLogger() override { juce::Logger::setCurrentLogger (previous); }
    void logMessage (const juce::String& message) override { lines.add (message); }

    juce::Logger* previous;
    juce::StringArray lines;
};
} // namespace

TEST (ZuJuceMenuTest, ThePoolNamesItsRowsAndOpeningTwiceBuildsOnePage)
{
    ZuMenuRig rig;
    auto& menu = rig.menu();
    EXPECT_EQ (menu.getEditor(), rig.editor.get());
    for (int i : { 0, 57, 99 })
    {
        EXPECT_EQ (menu.getItem (i).getName(), "Menu item " + juce::String (i));
        EXPECT_EQ (ZuJuceMenu::getItemIndex (&menu.getItem (i)), i);
    }
    EXPECT_EQ (ZuJuceMenu::getItemIndex (nullptr), -1);
    EXPECT_EQ (ZuJuceMenu::getItemIndex (rig.editor.get()), -1);

    menu.setOpen (true);
    auto* page = menu.getCurrentPage();
    const int rows = menu.getItemCount();
    ASSERT_NE (page, nullptr);
    EXPECT_NE (dynamic_cast<ZuJuceMenuScreenMainMenu*> (page), nullptr);

    menu.setOpen (true);
    EXPECT_EQ (menu.getCurrentPage(), page) << "the same page, not built again";
    EXPECT_EQ (menu.getItemCount(), rows);
}

TEST (ZuJuceMenuTest, ClosingDeletesEveryPageAndTargetAndGivesTheRowsBack)
{
    ZuMenuRig rig;
    auto& menu = rig.menu();
    menu.setOpen (true);
    rig.showFunctionPage ([] (ZuJuceMenu& m) {
        m.addLinkItem ("one", std::make_unique<FunctionPage> (&m, nullptr));
        m.addLinkItem ("two", std::make_unique<FunctionPage> (&m, nullptr));
        m.addToggleItem ("Show profiling", 9108, 2);
    });
    EXPECT_EQ (FunctionPage::liveCount(), 3) << "the page and its two targets";
    auto* toggle = rig.findRow ("Off");
    ASSERT_NE (toggle, nullptr);
    EXPECT_TRUE (rig.editor->getBoundControls().contains (toggle));

    menu.setOpen (false);
    EXPECT_EQ (FunctionPage::liveCount(), 0);
    EXPECT_EQ (menu.getCurrentPage(), nullptr);
    EXPECT_EQ (menu.getItemCount(), 0);
    EXPECT_FALSE (toggle->isVisible());
    EXPECT_EQ (toggle->getParameterId(), ZJ_NO_PARAM_ID);
    EXPECT_FALSE (rig.editor->getBoundControls().contains (toggle));
    EXPECT_FALSE (menu.getModalBackground().getCover().isVisible());
    EXPECT_FALSE (menu.getModalBackground().getPanel().isVisible());
}

TEST (ZuJuceMenuTest, AClickOnALinkShowsItsTargetAndRowsWithoutOneIgnoreClicks)
{
    ZuMenuRig rig;
    auto& menu = rig.menu();
    menu.setOpen (true);
    int builtTarget = 0;
    rig.showFunctionPage ([&] (ZuJuceMenu& m) {
        m.addTextItem ("plain", 13);
        m.addLinkItem ("go", std::make_unique<FunctionPage> (&m, [&] (ZuJuceMenu& inner) {
                           ++builtTarget;
                           inner.addTextItem ("arrived", 13);
                       }));
    });

    ASSERT_TRUE (rig.clickRow ("plain"));
    EXPECT_NE (rig.findRow ("go"), nullptr) << "still the same page";

    ASSERT_TRUE (rig.clickRow ("go"));
    EXPECT_EQ (builtTarget, 1);
    EXPECT_NE (rig.findRow ("arrived"), nullptr);
    EXPECT_EQ (FunctionPage::liveCount(), 1) << "the old page went, the target is current";
    rig.menu().setOpen (false);
}

TEST (ZuJuceMenuTest, ActionPagesChainAndOnlyTheLastStays)
{
    ZuMenuRig rig;
    auto& menu = rig.menu();
    menu.setOpen (true);
    std::vector<int> built;
    rig.showFunctionPage ([&] (ZuJuceMenu& m) {
        built.push_back (1);
        m.setNextPage (std::make_unique<FunctionPage> (&m, [&] (ZuJuceMenu& m2) {
            built.push_back (2);
            m2.addTextItem ("second", 13);
        }));
    });
    EXPECT_EQ (built, (std::vector<int> { 1, 2 }));
    EXPECT_EQ (FunctionPage::liveCount(), 1);
    EXPECT_EQ (rig.rowTexts(), juce::StringArray ({ "Tovian Audio Brixel", "second" }));

    // A deferred page comes with the menu's timer.
    menu.showPageLater (std::make_unique<FunctionPage> (&menu, [] (ZuJuceMenu& m) { m.addTextItem ("later", 13); }));
    EXPECT_EQ (rig.findRow ("later"), nullptr);
    EXPECT_TRUE (ZuOglHarness::pumpUntil ([&] { return rig.findRow ("later") != nullptr; }));
    menu.setOpen (false);
}

TEST (ZuJuceMenuTest, WrappedTextBreaksBetweenWordsAndAtLineBreaks)
{
    ZuMenuRig rig;
    rig.menu().setOpen (true);
    auto* font = rig.menu().getItemFont();
    ASSERT_NE (font, nullptr);

    // The limit: min (editor 535, panel 420) - 40 = 380 pixels.
    const juce::String longWord = juce::String::repeatedString ("W", 60);
    ASSERT_GT (font->getTextWidth (longWord), 380);
    juce::String filler;
    while (font->getTextWidth (filler + " fill") <= 380)
        filler << " fill";
    filler = filler.trim();

    struct Case
    {
        const char* name;
        juce::String text;
        juce::StringArray rows;
    };
    const std::vector<Case> cases = {
        { "fits: one row", "two words", { "two words" } },
        { "a too-long word stands alone", "a " + longWord + " b", { "a", longWord, "b" } },
        { "words join while they fit", filler + " tail", { filler, "tail" } },
        { "two line breaks: an empty row between", "a\n\nb", { "a", "", "b" } },
        { "a quoted phrase is one word, quotes shown", filler + " \"keep these together\"", { filler, "\"keep these together\"" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        rig.showFunctionPage ([&] (ZuJuceMenu& m) { m.addWrappedText (c.text); });
        auto rows = rig.rowTexts();
        rows.remove (0); // the title
        EXPECT_EQ (rows, c.rows);
        for (int i = 1; i < rig.menu().getItemCount(); ++i)
            EXPECT_EQ (rig.menu().getItem (i).getHeight(), 13);
    }
}

TEST (ZuJuceMenuTest, MarkupRowsTakeTheirColours)
{
    ZuMenuRig rig;
    rig.menu().setOpen (true);
    rig.showFunctionPage ([] (ZuJuceMenu& m) {
        m.addMarkupText ("<textline color=255,0,0,>A</textline><textline>B</textline>"
                         "<TEXTLINE color=300, 17,256,>C</TEXTLINE>\n  \n");
    });
    EXPECT_EQ (rig.rowTexts(), juce::StringArray ({ "Tovian Audio Brixel", "A", "B", "C" })) << "no row for the trailing line break";
    EXPECT_EQ (rig.findRow ("A")->getStateTextColour (0), 0xffff0000u);
    EXPECT_EQ (rig.findRow ("B")->getStateTextColour (3), ZuJuceMenu::textColour);
    EXPECT_EQ (rig.findRow ("C")->getStateTextColour (1), 0xff2c1100u) << "300 reads 44, 256 reads 0";
}

TEST (ZuJuceMenuTest, RowsStartBelowTheTitleAndATallPageIsSqueezedIntoThePanel)
{
    ZuMenuRig rig (535, 550);
    rig.menu().setOpen (true);
    EXPECT_EQ (rig.menu().getModalBackground().getPanelBounds(), Rect (57, 0, 420, 550));

    rig.showFunctionPage ([] (ZuJuceMenu& m) {
        m.addTextItem ("first", 13);
        m.addSpace (300 - m.getRowCursor());
        m.addTextItem ("at 300", 13);
        m.addSpace (600 - m.getRowCursor());
    });
    EXPECT_EQ (rig.findRow ("first")->getY(), (int) (47 * 545.0f / 600.0f)) << "0 + 15 + 32 before the squeeze";
    EXPECT_EQ (rig.findRow ("at 300")->getY(), 272);
    EXPECT_EQ (rig.findRow ("at 300")->getHeight(), 13) << "heights stay";
}

TEST (ZuJuceMenuTest, ToggleRowsInTheirThreeLayouts)
{
    ZuMenuRig rig;
    rig.menu().setOpen (true);
    int y0 = 0, y2 = 0;
    rig.showFunctionPage ([&] (ZuJuceMenu& m) {
        y0 = m.getRowCursor() + 10;
        m.addToggleItem ("Show profiling", 9108, 0);
        m.addToggleItem ("Export Support", 9006, 1);
        y2 = m.getRowCursor();
        m.addToggleItem ("Third", 9108, 2);
    });
    auto& menu = rig.menu();
    ASSERT_EQ (menu.getItemCount(), 7);
    auto& label0 = menu.getItem (1);
    auto& toggle0 = menu.getItem (2);
    auto& label1 = menu.getItem (3);
    auto& toggle1 = menu.getItem (4);
    auto& label2 = menu.getItem (5);
    auto& toggle2 = menu.getItem (6);

    // Centre 267, row width 300.
    EXPECT_EQ (label0.getBounds(), Rect (82, y0, 145, 13));
    EXPECT_EQ (label0.getJustification(), 1);
    EXPECT_EQ (toggle0.getBounds(), Rect (232, y0, 30, 13));
    const int textWidth = menu.getItemFont()->getTextWidth ("Export Support");
    EXPECT_EQ (label1.getBounds(), Rect (272, y0, textWidth, 13)) << "on the row of the first";
    EXPECT_EQ (toggle1.getBounds(), Rect (267 + textWidth + 5, y0, 30, 13));
    EXPECT_EQ (y2, y0 + 16) << "layout 1 moves the cursor no further";
    EXPECT_EQ (label2.getBounds(), Rect (117, y2, 145, 13));
    EXPECT_EQ (toggle2.getBounds(), Rect (267, y2, 30, 13));

    EXPECT_EQ (toggle0.getStateText (0), "Off");
    EXPECT_EQ (toggle0.getStateText (1), "On");
    EXPECT_EQ (toggle0.getStateColour (0), 0xff323232u);
    EXPECT_EQ (toggle0.getStateColour (1), 0xff505050u);
    EXPECT_FALSE (toggle0.isMomentary());
    EXPECT_EQ (toggle1.getParameterId(), 9006);

    // The toggle sets its parameter through the editor, and keeps its state.
    click (toggle1);
    EXPECT_EQ (rig.processor->getParameterRecord (9006).value, 1.0f);
    EXPECT_EQ (toggle1.getValue(), 1.0f);
}

TEST (ZuJuceMenuTest, RowsFollowANarrowEditorUntilTheNextPageShow)
{
    ZuMenuRig narrow (200, 267);
    narrow.menu().setOpen (true);
    EXPECT_EQ (narrow.findRow ("Version 1.3.1.0 64bit")->getBounds(), Rect (0, 47, 200, 13));
    EXPECT_EQ (ZuJuceMenu::getMenuRowWidth(), 200) << "kept for the rest of the page";

    ZuMenuRig wide;
    wide.menu().setOpen (true);
    EXPECT_EQ (wide.findRow ("Version 1.3.1.0 64bit")->getBounds(), Rect (117, 47, 300, 13)) << "each page show starts at 300";
}

TEST (ZuJuceMenuTest, AResizeBringsTheMainPageBack)
{
    ZuMenuRig rig;
    rig.menu().setOpen (true);
    ASSERT_TRUE (rig.clickRow ("Credits and Options"));
    ASSERT_NE (dynamic_cast<ZuJuceMenuScreenCreditsAndOptions*> (rig.menu().getCurrentPage()), nullptr);

    rig.editor->setSize (600, 300);
    EXPECT_NE (dynamic_cast<ZuJuceMenuScreenMainMenu*> (rig.menu().getCurrentPage()), nullptr);
    EXPECT_TRUE (rig.menu().isOpen());
    EXPECT_EQ (rig.menu().getModalBackground().getCover().getBounds(), Rect (0, 0, 600, 300));
    EXPECT_EQ (rig.menu().getModalBackground().getPanelBounds(), Rect (90, 0, 420, 300));
    EXPECT_TRUE (rig.menu().getModalBackground().getPanel().isVisible());
}

TEST (ZuJuceMenuTest, ASelectorChangeFollowsNoLink)
{
    ZuMenuRig rig;
    rig.menu().setOpen (true);
    ZuJuceSelectorControl* selector = nullptr;
    bool followed = false;
    rig.showFunctionPage ([&] (ZuJuceMenu& m) {
        selector = m.addSelectorItem ("Host Supports Timecode", 9009, { "Detect", "Off", "On" });
        m.addLinkItem ("next row", std::make_unique<FunctionPage> (&m, [&] (ZuJuceMenu&) { followed = true; }));
    });
    ASSERT_NE (selector, nullptr);
    EXPECT_EQ (rig.menu().getNumExtraComponents(), 1);
    EXPECT_EQ (selector->getBounds().withWidth (30), Rect (267, 47, 30, 13)) << "just right of the centre";
    EXPECT_EQ (selector->getBackgroundColour(), 0xff323232u);
    EXPECT_EQ (ZuJuceMenu::getItemIndex (selector), -1);

    selector->setValue (0.002f, true);
    EXPECT_FALSE (followed);
    EXPECT_NE (rig.findRow ("next row"), nullptr);
    EXPECT_EQ (rig.processor->getParameterRecord (9009).value, 0.002f) << "the selector still sets its parameter";
}

TEST (ZuJuceMenuTest, ASelectorRowShowsEveryChoiceWhole)
{
    ZuMenuRig rig;
    rig.menu().setOpen (true);
    struct Case
    {
        const char* name;
        juce::StringArray choices;
        bool atLeast; // only as wide as 30 pixels
    };
    const Case cases[] = {
        { "the timecode choices", { "Detect", "Off", "On" }, false },
        { "short choices keep 30 pixels", { "A", "B" }, true },
        { "a longer choice", { "Off", "Time-stamped" }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ZuJuceSelectorControl* selector = nullptr;
        rig.showFunctionPage ([&] (ZuJuceMenu& m) { selector = m.addSelectorItem ("Label", 9009, c.choices); });
        ASSERT_NE (selector, nullptr);
        EXPECT_EQ (selector->getX(), 267);
        EXPECT_GE (selector->getWidth(), 30);
        if (c.atLeast)
        {
            EXPECT_EQ (selector->getWidth(), 30);
        }
        EXPECT_LE (selector->getRight(), rig.editor->getWidth());

        for (int i = 0; i < c.choices.size(); ++i)
        {
            selector->setValue ((float) i / 1000.0f, false);
            EXPECT_EQ (selector->getShownText (false), c.choices[i]);
            EXPECT_EQ (selector->getShownText (true), c.choices[i]) << "beside the arrow, under the pointer";
        }
    }
}

TEST (ZuJuceMenuTest, AHundredAndFirstRowIsRefusedWithAnError)
{
    ZuMenuRig rig;
    rig.menu().setOpen (true);
    CapturingLogger log;
    ZuJuceButton* extra = reinterpret_cast<ZuJuceButton*> (1);
    rig.showFunctionPage ([&] (ZuJuceMenu& m) {
        while (m.getItemCount() < ZuJuceMenu::numItems)
            m.addTextItem ("row", 1);
        extra = m.addTextItem ("one too many", 1);
    });
    EXPECT_EQ (extra, nullptr);
    EXPECT_EQ (rig.menu().getItemCount(), 100);
    EXPECT_TRUE (log.lines.size() == 1 && log.lines[0].startsWith ("ERROR: ")) << log.lines.joinIntoString ("|");
}

TEST (ZuJuceMenuTest, TheEditorMayGoWithASubPageOpen)
{
    auto rig = std::make_unique<ZuMenuRig>();
    rig->menu().setOpen (true);
    ASSERT_TRUE (rig->clickRow ("Credits and Options"));
    rig->editor->getGlRoot().renderFrame();
    rig.reset();
    EXPECT_EQ (FunctionPage::liveCount(), 0);
}

TEST (ZuJuceMenuTest, PagesChangeWhileFramesRun)
{
    ZuMenuRig rig;
    std::atomic<bool> stop { false };
    std::thread frames ([&] {
        ZuOglRecorder gl (16);
        gl.setStoring (false);
        gl.setCurrentContext (&rig.editor->getGlRoot().getContext());
        ZuOglFunctions::ScopedBinding binding (gl);
        while (! stop)
            rig.editor->getGlRoot().renderFrame();
    });
    for (int i = 0; i < 20; ++i)
    {
        rig.menu().setOpen (true);
        rig.clickRow ("Credits and Options");
        rig.clickRow ("Back");
        rig.editor->setSize (535 + (i % 2), 267);
        rig.menu().setOpen (false);
    }
    stop = true;
    frames.join();
    EXPECT_FALSE (rig.menu().isOpen());
}
