/*
 * Checks a tab bar and a tabbed component: how tab lengths are shared, scaled, centred or offset;
 * which tab is current and how changes are reported; how a click swaps the shown content; which
 * content clearing deletes; how text sets tab lengths and what the hit area excludes; and what a
 * GL frame draws. Test subclasses give each tab a fixed best length, so the layouts do not depend
 * on platform font widths, and they log every currentTabChanged call. Each bar's bounds are set
 * after its layout settings.
 */
#include "ZuControlTestSupport.h"

#include <gui/widgets/ZuJuceTabbedComponent.h>

#include <gtest/gtest.h>

using namespace zu::test;
using Rect = juce::Rectangle<int>;

namespace
{
/** A tab whose best length is given (platform font widths vary). */
struct FixedLengthTab : ZuJuceTabBarButton
{
    FixedLengthTab (const juce::String& name, ZuJuceTabbedButtonBar& owner, int lengthToUse)
        : ZuJuceTabBarButton (name, owner), length (lengthToUse) {}
    // The depth argument is ignored, so the length is the same for any bar depth.
    int getBestTabLength (int) override { return length; }
    int length;
};

/** A bar of fixed-length tabs that logs currentTabChanged. */
struct TestBar : ZuJuceTabbedButtonBar
{
    // One tab is added per entry in lengthsToUse, all in the same colour, and the log is cleared
    // at the end so it shows only changes made after construction.
    explicit TestBar (std::vector<int> lengthsToUse, int orientation = tabsAtTop)
        : ZuJuceTabbedButtonBar (orientation), lengths (std::move (lengthsToUse))
    {
        for (size_t i = 0; i < lengths.size(); ++i)
            addTab ("Tab " + juce::String ((int) i), 0xFF336699);
        changes.clear();
    }

    // The length comes from lengths at getNumTabs(), the count before this tab is added, so
    // lengths needs an entry for every tab that will exist before addTab creates it.
    ZuJuceTabBarButton* createTabButton (const juce::String& name, int) override
    {
        return new FixedLengthTab (name, *this, lengths[(size_t) getNumTabs()]);
    }

    // Each change is logged as "<index> <name>"; selecting no tab gives "-1 " with an empty name.
    void currentTabChanged (int index, const juce::String& name) override { changes.push_back (std::to_string (index) + " " + name.toStdString()); }

    std::vector<int> lengths;
    std::vector<std::string> changes;
};

// Collects each tab button's bounds in index order, to compare whole layouts at once.
std::vector<Rect> tabBounds (ZuJuceTabbedButtonBar& bar)
{
    std::vector<Rect> bounds;
    for (int i = 0; i < bar.getNumTabs(); ++i)
        bounds.push_back (bar.getTabButton (i)->getBounds());
    return bounds;
}
} // namespace

TEST (ZuJuceTabbedComponentTest, TabsShareTheLongestLengthScaledCentredOrFromTheStartOffset)
{
    struct Case
    {
        const char* name;
        std::vector<int> lengths;
        int width;
        double minimumScale;
        int justification;
        int startOffset;
        std::vector<Rect> bounds;
        Rect line;
    };

    // Worked numbers: the longest length 60 times three tabs is 180. In width 300, centring starts
    // at (300 - 180) / 2 = 60. Width 120 scales by 120/180, giving 40 each. Width 60 would need
    // 1/3, below the minimum 0.5, so 30 each overruns. In every case the line is 3 x 60 - 2 = 178
    // wide, starting at the offset + 1. For single tabs, 45 x 0.5 and 47 x 0.5 show that halves
    // round to the even neighbour.
    const std::vector<Case> cases = {
        { "fit, centred", { 40, 60, 50 }, 300, 0.7, 0, 0, { { 60, 0, 60, 30 }, { 120, 0, 60, 30 }, { 180, 0, 60, 30 } }, { 1, 0, 178, 30 } },
        { "shrunk to fit", { 40, 60, 50 }, 120, 0.5, 0, 0, { { 0, 0, 40, 30 }, { 40, 0, 40, 30 }, { 80, 0, 40, 30 } }, { 1, 0, 178, 30 } },
        { "never below the minimum scale", { 40, 60, 50 }, 60, 0.5, 0, 0, { { 0, 0, 30, 30 }, { 30, 0, 30, 30 }, { 60, 0, 30, 30 } }, { 1, 0, 178, 30 } },
        { "from the start offset", { 40, 60, 50 }, 300, 0.7, 1, 7, { { 7, 0, 60, 30 }, { 67, 0, 60, 30 }, { 127, 0, 60, 30 } }, { 8, 0, 178, 30 } },
        { "centred: the line still starts at the offset + 1", { 40, 60, 50 }, 300, 0.7, 0, 7, { { 60, 0, 60, 30 }, { 120, 0, 60, 30 }, { 180, 0, 60, 30 } }, { 8, 0, 178, 30 } },
        { "another justification: from 0", { 40, 60, 50 }, 300, 0.7, 3, 7, { { 0, 0, 60, 30 }, { 60, 0, 60, 30 }, { 120, 0, 60, 30 } }, { 8, 0, 178, 30 } },
        { "22.5 rounds to 22", { 45 }, 10, 0.5, 0, 0, { { 0, 0, 22, 30 } }, { 1, 0, 43, 30 } },
        { "23.5 rounds to 24", { 47 }, 10, 0.5, 0, 0, { { 0, 0, 24, 30 } }, { 1, 0, 45, 30 } },
    };

    // Each case gets a fresh bar, and the scale, justification and offset are set before
    // setBounds, whose layout is what gets checked.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TestBar bar (c.lengths);
        bar.setMinimumTabScaleFactor (c.minimumScale);
        bar.setJustification (c.justification);
        bar.setStartOffset (c.startOffset);
        bar.setBounds (0, 0, c.width, 30);
        EXPECT_EQ (tabBounds (bar), c.bounds);
        EXPECT_EQ (bar.getLineRect(), c.line);
    }

    // Vertical bars run down; a fixed total and a fixed tab length replace the computed ones.
    TestBar vertical ({ 40, 60 }, ZuJuceTabbedButtonBar::tabsAtLeft);
    // Down a height of 200, two tabs of 60 total 120 and are centred from (200 - 120) / 2 = 40.
    vertical.setBounds (0, 0, 25, 200);
    EXPECT_EQ (tabBounds (vertical), (std::vector<Rect> { { 0, 40, 25, 60 }, { 0, 100, 25, 60 } }));
    // A fixed total of 100 is centred at (200 - 100) / 2 = 50, and the line spans 100 - 2 = 98,
    // measured along the tabs as in the horizontal cases.
    vertical.setFixedTotalLength (true, 100);
    EXPECT_EQ (vertical.getTabButton (0)->getY(), 50);
    EXPECT_EQ (vertical.getLineRect(), Rect (1, 0, 98, 25));
    // Dropping the best length makes each tab the fixed 30, so the second starts at 50 + 30 = 80.
    vertical.setUseBestLength (false);
    vertical.setFixedTabLength (30);
    EXPECT_EQ (vertical.getTabButton (1)->getBounds(), Rect (0, 80, 25, 30));
}

TEST (ZuJuceTabbedComponentTest, TheCurrentTabHasValueOneAndAnIndexOutsideSelectsNone)
{
    TestBar bar ({ 40, 60, 50 });
    bar.setBounds (0, 0, 300, 30);
    EXPECT_EQ (bar.getCurrentTabIndex(), 0) << "the first tab added is current";

    bar.setCurrentTabIndex (2);
    EXPECT_EQ (bar.getCurrentTabName(), juce::String ("Tab 2"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (bar.getTabButton (i)->getValue(), i == 2 ? 1.0f : 0.0f);
    // The current tab's button is brought to the front as the bar's last child.
    EXPECT_EQ (bar.getChildren().getLast(), bar.getTabButton (2)) << "the current tab in front";

    // An index past the last tab selects no tab, which reads back as -1 and is logged with an
    // empty name.
    bar.setCurrentTabIndex (5);
    EXPECT_EQ (bar.getCurrentTabIndex(), -1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (bar.getTabButton (i)->getValue(), 0.0f);
    EXPECT_EQ (bar.changes, (std::vector<std::string> { "2 Tab 2", "-1 " }));
    // Selecting none again when none is current is not reported.
    bar.setCurrentTabIndex (-1);
    EXPECT_EQ (bar.changes.size(), 2u) << "unchanged: nothing";

    EXPECT_EQ (bar.getTabBackgroundColour (1), 0xFF336699u);
    // An index outside the tabs, above or below, gives opaque white instead of a tab's colour.
    EXPECT_EQ (bar.getTabBackgroundColour (3), 0xFFFFFFFFu) << "outside: opaque white";
    EXPECT_EQ (bar.getTabBackgroundColour (-1), 0xFFFFFFFFu);
    EXPECT_EQ (bar.getTabButton (3), nullptr);
    EXPECT_EQ (bar.indexOfTabButton (bar.getTabButton (1)), 1);
    EXPECT_EQ (bar.indexOfTabButton (nullptr), -1);
    EXPECT_EQ (bar.getTabButton (1)->getIndex(), 1);

    // Inserting keeps the current tab current.
    bar.setCurrentTabIndex (1);
    // The extra length is needed because createTabButton reads lengths[3] for the fourth tab, even
    // though it is inserted at index 0.
    bar.lengths.push_back (20);
    bar.addTab ("First", 0xFF000000, 0);
    // Inserting at 0 shifts the current tab from index 1 to 2, and it stays the same tab, "Tab 1".
    EXPECT_EQ (bar.getCurrentTabIndex(), 2);
    EXPECT_EQ (bar.getCurrentTabName(), juce::String ("Tab 1"));
    bar.addTab ({}, 0xFF000000);
    // Adding a tab with an empty name is refused, so the count stays 4.
    EXPECT_EQ (bar.getNumTabs(), 4) << "a tab needs a name";

    bar.clearTabs();
    EXPECT_EQ (bar.getNumTabs(), 0);
    EXPECT_EQ (bar.getCurrentTabIndex(), -1);
}

TEST (ZuJuceTabbedComponentTest, ATabClickShowsItsContent)
{
    ZuJuceTabbedComponent tabs;
    juce::Component first, second;
    tabs.addTab ("One", 0xFF204060, &first, false);
    tabs.addTab ("Two", 0xFF604020, &second, false);
    tabs.setBounds (0, 0, 300, 200);

    EXPECT_EQ (tabs.getCurrentTabIndex(), 0);
    EXPECT_EQ (first.getParentComponent(), &tabs);
    EXPECT_TRUE (first.isVisible());
    // The bar takes 30 pixels at the top, and a 1-pixel outline on the left, right and bottom
    // leaves 300 - 2 = 298 by 200 - 30 - 1 = 169.
    EXPECT_EQ (first.getBounds(), Rect (1, 30, 298, 169)) << "the outline on three sides, the bar on top";
    EXPECT_EQ (tabs.getTabbedButtonBar().getBounds(), Rect (0, 0, 300, 30));

    auto* tab = tabs.getTabbedButtonBar().getTabButton (1);
    ASSERT_NE (tab, nullptr);
    // The button's component name is its type name, not the tab's text.
    EXPECT_EQ (tab->getName(), juce::String ("ZuJuceTabBarButton"));
    EXPECT_EQ (tab->getTypeName(), juce::String ("ZuJuceTabBarButton"));
    const auto centre = tab->getLocalBounds().getCentre();
    EXPECT_TRUE (tab->hitTest (centre.x, centre.y));
    // A press at the centre of the hit area selects the tab, which swaps the content.
    tab->mouseDown (mouseEventAt (*tab, centre.toFloat()));

    EXPECT_EQ (tabs.getCurrentTabIndex(), 1);
    EXPECT_EQ (tabs.getCurrentContentComponent(), &second);
    EXPECT_EQ (second.getParentComponent(), &tabs);
    EXPECT_TRUE (second.isVisible());
    // The content of the previous tab is removed from the tabbed component and hidden.
    EXPECT_EQ (first.getParentComponent(), nullptr);
    EXPECT_FALSE (first.isVisible());

    // A tab that does not select on click leaves the content alone.
    tabs.getTabbedButtonBar().getTabButton (0)->setSelectsOnClick (false);
    // This press on tab 0 is ignored because select-on-click is off.
    tabs.getTabbedButtonBar().getTabButton (0)->mouseDown (mouseEventAt (*tabs.getTabbedButtonBar().getTabButton (0), {}));
    EXPECT_EQ (tabs.getCurrentTabIndex(), 1);

    // Other sides, with an indent of 1 inside the outline.
    struct Side
    {
        int orientation;
        Rect bar, content;
    };
    // With an indent of 1, the content sits 2 pixels in, the outline plus the indent, on the sides
    // away from the bar, and 1 pixel from the bar. For example, with the bar at the left, 0 to 30,
    // the content starts at x 31.
    tabs.setIndent (1);
    for (const auto& s : std::vector<Side> { { 1, { 0, 170, 300, 30 }, { 2, 2, 296, 167 } }, { 2, { 0, 0, 30, 200 }, { 31, 2, 267, 196 } }, { 3, { 270, 0, 30, 200 }, { 2, 2, 267, 196 } } })
    {
        SCOPED_TRACE (s.orientation);
        tabs.setOrientation (s.orientation);
        EXPECT_EQ (tabs.getTabbedButtonBar().getBounds(), s.bar);
        EXPECT_EQ (second.getBounds(), s.content);
    }
}

TEST (ZuJuceTabbedComponentTest, ClearingDeletesOnlyTheContentItWasGiven)
{
    // The owned component is allocated here, and the SafePointer shows whether the tabbed
    // component has deleted it.
    auto* owned = new juce::Component();
    juce::Component kept;
    const juce::Component::SafePointer<juce::Component> watch (owned);
    {
        ZuJuceTabbedComponent tabs;
        tabs.addTab ("Owned", 0xFF000000, owned, true);
        tabs.addTab ("Kept", 0xFF000000, &kept, false);
        // A tab may have no content, and selecting it shows none.
        tabs.addTab ("Empty", 0xFF000000, nullptr, false);
        EXPECT_EQ (tabs.getTabContentComponent (2), nullptr);
        tabs.setCurrentTabIndex (2);
        EXPECT_EQ (tabs.getCurrentContentComponent(), nullptr);

        tabs.clearTabs();
        // Clearing deleted the component that was given as owned.
        EXPECT_EQ (watch.getComponent(), nullptr);
        EXPECT_EQ (tabs.getNumTabs(), 0);
        EXPECT_EQ (tabs.getTabContentComponent (0), nullptr);

        // The component goes out of scope holding this owned content, and the check after the
        // block is only that the kept component has been detached.
        tabs.addTab ("Owned again", 0xFF000000, new juce::Component(), true);
    }
    EXPECT_EQ (kept.getParentComponent(), nullptr) << "kept, and left by the tabbed component";
}

TEST (ZuJuceTabbedComponentTest, TabLengthsFollowTheTextAndTheActiveAreaSkipsTheContentSide)
{
    ZuJuceTabbedButtonBar bar;
    bar.addTab ("A", 0xFF000000);
    bar.addTab ("A much longer tab name", 0xFF000000);
    auto* shortTab = bar.getTabButton (0);
    auto* longTab = bar.getTabButton (1);
    // The tab with the longer text wants more than 20 pixels beyond the tab with the short text.
    EXPECT_GT (longTab->getBestTabLength (30), shortTab->getBestTabLength (30) + 20);
    EXPECT_GT (shortTab->getBestTabLength (30), 20);
    EXPECT_GT (shortTab->getBestTabLength (60), shortTab->getBestTabLength (20)) << "a deeper bar, a larger font";

    ZuJuceTabbedButtonBar empty;
    empty.addTab (" ", 0xFF000000);
    // A name of one space trims to empty, and the tab falls back to a best length of exactly 20.
    EXPECT_EQ (empty.getTabButton (0)->getBestTabLength (30), 20) << "the trimmed text is empty";

    // Tabs at the top: the space round the tab everywhere but at the bottom.
    bar.setBounds (0, 0, 400, 30);
    // The inset comes from the look and feel, so the expected areas are built from it instead of
    // fixed numbers.
    const int space = shortTab->getLookAndFeel().getTabButtonSpaceAroundImage();
    // With tabs at the top, the active area is trimmed on the left, right and top, but not at the
    // bottom, which faces the content.
    EXPECT_EQ (shortTab->getActiveArea(), shortTab->getLocalBounds().withTrimmedLeft (space).withTrimmedRight (space).withTrimmedTop (space));
    EXPECT_FALSE (shortTab->hitTest (space - 1, 10));
    EXPECT_TRUE (shortTab->hitTest (space, 10));
    // The hit test accepts y 0 even though the active area is trimmed at the top.
    EXPECT_TRUE (shortTab->hitTest (space, 0)) << "horizontal bars take the whole height";
    shortTab->setOverlapPixels (3);
    // With 3 pixels of overlap, a point 2 pixels past the inset no longer hits.
    EXPECT_FALSE (shortTab->hitTest (space + 2, 10));

    bar.setOrientation (ZuJuceTabbedButtonBar::tabsAtLeft);
    bar.setBounds (0, 0, 30, 400);
    // With tabs at the left, the active area is trimmed on the left, top and bottom, but not on
    // the right, which faces the content.
    EXPECT_EQ (shortTab->getActiveArea(), shortTab->getLocalBounds().withTrimmedLeft (space).withTrimmedTop (space).withTrimmedBottom (space));
}

TEST (ZuJuceTabbedComponentTest, DrawsTabsInTheirFontAndTheLineUnderThem)
{
    ZuOglRecordingRig rig (300, 120);
    ZuJuceTabbedComponent tabs;
    juce::Component content;
    tabs.addTab ("One", 0xFF204060, &content, false);
    tabs.addTab ("Two", 0xFF604020, nullptr, false);
    tabs.getTabbedButtonBar().setLineColour (0xFF10E020);
    // Adding the tabs to the rig gives their buttons the rig's editor and the root's fonts, which
    // are checked next.
    rig.add (tabs, { 0, 0, 300, 120 });

    auto* tab = tabs.getTabbedButtonBar().getTabButton (1);
    EXPECT_EQ (tab->getEditor(), rig.editor.get());
    EXPECT_EQ (tab->getFont(), rig.root().getFont (ZuOglComponent::fontText12));
    EXPECT_EQ (tab->getStateTextColour (0), 0xFF000000u);
    // States 0 and 3 both give black text.
    EXPECT_EQ (tab->getStateTextColour (3), 0xFF000000u);

    // The recorded calls are cleared first, so only this frame's calls are searched.
    rig.gl.clear();
    rig.frame();
    const auto line = tabs.getTabbedButtonBar().getLineRect();
    // The search starts at the call that sets the line colour, and the first glRecti after it must
    // be the line.
    const auto calls = callsFrom (rig.gl.getCalls(), colourCall (0xFF10E020));
    const auto firstFill = std::find_if (calls.begin(), calls.end(), [] (const std::string& c) { return c.rfind ("glRecti", 0) == 0; });
    ASSERT_NE (firstFill, calls.end());
    // With a bar depth of 30, the line runs from y 28 to 31, across the line rectangle's x range.
    EXPECT_EQ (*firstFill, "glRecti(" + std::to_string (line.getX()) + ", 28, " + std::to_string (line.getRight()) + ", 31)") << "from depth - 2 to depth + 1, in the line colour";
    // The content area is filled in the current tab's colour, that of the first tab.
    EXPECT_TRUE (hasCall (rig.gl.getCalls(), colourCall (0xFF204060))) << "the content area in the current tab's colour";
}
