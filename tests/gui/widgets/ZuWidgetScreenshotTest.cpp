// The entry widgets as drawn on a real context (Mesa under Xvfb), and the
// grid's software paint; every picture checked here is saved under
// <build>/screenshots.

#include "ZuControlTestSupport.h"
#include "ZuOglScreenshotFixture.h"

#include <gui/widgets/ZuJuceGridComponent.h>
#include <gui/widgets/ZuJuceReadout.h>
#include <gui/widgets/ZuJuceSelectorControl.h>
#include <gui/widgets/ZuJuceTabbedComponent.h>
#include <gui/widgets/ZuJuceTextEdit.h>

#include <gtest/gtest.h>

using namespace zu::test;

namespace
{
/** How many pixels of an area are brighter than a level (text ink). */
int countBright (const juce::Image& image, juce::Rectangle<int> area, float brightness = 0.6f)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getBrightness() > brightness)
                ++count;
    return count;
}

/** a drawn at alpha over b, as GL blends it (within a step per channel). */
::testing::AssertionResult isBlend (juce::Colour actual, juce::uint32 over, float alpha, juce::uint32 under)
{
    const auto expected = juce::Colour (under).interpolatedWith (juce::Colour (over).withAlpha (1.0f), alpha);
    if (std::abs (actual.getRed() - expected.getRed()) <= 2 && std::abs (actual.getGreen() - expected.getGreen()) <= 2 && std::abs (actual.getBlue() - expected.getBlue()) <= 2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.toDisplayString (false) << " is not " << expected.toDisplayString (false);
}

class WidgetScreenshotTest : public ZuOglScreenshotFixture
{
protected:
    WidgetScreenshotTest() : ZuOglScreenshotFixture (320, 200) {}
};
} // namespace

TEST_F (WidgetScreenshotTest, GridWithBackgroundsAndDebugOutlines)
{
    // Fixed 60, flexible 1 and 2, a hidden column; rows fixed 40 and flexible.
    ZuJuceGridComponent grid;
    grid.setNumColumns (4);
    grid.setNumRows (2);
    grid.setColumnWidth (0, 60, true);
    grid.setColumnWidth (1, 1, false);
    grid.setColumnWidth (2, 2, false);
    grid.setColumnHidden (3, true);
    grid.setRowHeight (0, 40, true);
    grid.setGaps (6, 6);
    grid.setBackgroundComponent (new SoftwareFill (juce::Colour (0xFF202020)), true, true);
    grid.setCellBackground (1, 1, new SoftwareFill (juce::Colour (0xFF3050A0)), true, true);

    SoftwareFill centred (juce::Colours::orange), filled (juce::Colours::teal), spanning (juce::Colours::purple);
    centred.setSize (20, 12);
    spanning.setSize (30, 30);
    grid.setComponent (0, 0, &centred);
    grid.setCellPlacement (0, 0, ZuJuceGridComponent::centre);
    grid.setComponent (2, 1, &filled);
    grid.setComponent (1, 0, &spanning);
    grid.setCellSpan (1, 0, 2, 1);
    grid.setCellPlacement (1, 0, ZuJuceGridComponent::bottomRight);
    grid.setDebugOutline (true);
    grid.setAutoLayout (true);
    grid.setSize (300, 160);

    const auto picture = grid.createComponentSnapshot (grid.getLocalBounds());
    saveScreenshot (picture, "widgets-grid-debug-outlines");

    // Columns: 60 at 0, then 228 shared 1 : 2 (76 and 152) after two gaps.
    EXPECT_EQ (grid.getCellBounds (1, 0), juce::Rectangle<int> (66, 0, 234, 40)) << "the span covers the gap";
    EXPECT_EQ (grid.getCellBounds (2, 1), juce::Rectangle<int> (148, 46, 152, 114));
    EXPECT_EQ (grid.getColumnWidth (3), 0) << "hidden";
    EXPECT_EQ (picture.getPixelAt (0, 20).getARGB(), 0xFFFF0000u) << "a cell with a component: red";
    EXPECT_EQ (picture.getPixelAt (0, 100).getARGB(), 0xFF008000u) << "an empty cell: green";
    EXPECT_EQ (picture.getPixelAt (67, 20).getARGB(), 0xFFFF0000u) << "the spanning cell's outline is 2 wide";
    EXPECT_EQ (picture.getPixelAt (63, 20).getARGB(), 0xFF202020u) << "the grid background in the gap";
    EXPECT_EQ (picture.getPixelAt (100, 100).getARGB(), 0xFF3050A0u) << "a cell background";
    EXPECT_EQ (picture.getPixelAt (30, 20), juce::Colours::orange) << "centred in its cell";
    EXPECT_EQ (picture.getPixelAt (290, 30), juce::Colours::purple) << "at the bottom right of the span";
    EXPECT_EQ (picture.getPixelAt (200, 100), juce::Colours::teal) << "filling its cell";
}

TEST_F (WidgetScreenshotTest, TextFieldsPlainDimmedAndElided)
{
    ZuJuceTextEdit plain ("plain"), dimmed ("dimmed"), elided ("elided");
    const WindowClosesFirst closeWindowFirst { harness };
    plain.setText ("Tovian Pivlo");
    dimmed.setText ("Dimmed");
    dimmed.setDimmed (true);
    elided.setText ("A name far too long for this field");
    for (auto* f : { &plain, &dimmed, &elided })
        f->setBorder (true);
    harness->addChild (plain, { 20, 20, 140, 22 });
    harness->addChild (dimmed, { 20, 60, 140, 22 });
    harness->addChild (elided, { 20, 100, 100, 22 });

    const auto shot = settleAndCapture ("widgets-text-fields");
    ASSERT_TRUE (shot.isValid());
    EXPECT_EQ (shot.getPixelAt (22, 38).getARGB(), 0xFF323232u) << "the field's background";
    EXPECT_EQ (shot.getPixelAt (20, 20).getARGB(), 0xFF808080u) << "its border, faded to grey";
    EXPECT_GT (countBright (shot, { 22, 22, 136, 18 }, 0.8f), 20) << "white text";
    EXPECT_EQ (countBright (shot, { 22, 62, 136, 18 }, 0.7f), 0) << "dimmed text at half alpha stays darker";
    EXPECT_GT (countBright (shot, { 22, 62, 136, 18 }, 0.3f), 10);
    EXPECT_EQ (elided.getDisplayText().getLastCharacters (3), juce::String ("..."));
    EXPECT_EQ (countBright (shot, { 121, 100, 40, 22 }), 0) << "nothing past the narrow field";
}

TEST_F (WidgetScreenshotTest, SelectorsClosedHoveredAndWithTheListOpen)
{
    const juce::StringArray items { "Stereo", "5.1", "7.1.4", "Ambisonics" };
    ZuJuceSelectorControl closed, open;
    const WindowClosesFirst closeWindowFirst { harness };
    for (auto* s : { &closed, &open })
    {
        s->setItems (items, 0);
        s->setBackgroundColour (0xFF323232);
        s->setBorder (true);
    }
    closed.setValue (0.003f, false);
    open.setValue (0.001f, false);
    open.setItemDisabled (3, true);
    harness->addChild (closed, { 20, 20, 120, 20 });
    harness->addChild (open, { 180, 20, 120, 20 });
    closed.mouseEnter (mouseEventAt (closed, {}));

    open.openPopup();
    auto& popup = open.getPopup();
    const int rowHeight = popup.getRowHeight();
    popup.mouseMove (mouseEventAt (popup, { 5.0f, 2.0f * (float) rowHeight + 1.0f }));

    const auto shot = settleAndCapture ("widgets-selector-open-list");
    ASSERT_TRUE (shot.isValid());

    // The list below the control: row 1 selected, row 2 hovered, row 3 disabled.
    const auto list = popup.getBounds();
    EXPECT_EQ (list, juce::Rectangle<int> (180, 40, 120, 4 * rowHeight));
    const int right = list.getRight() - 2;
    EXPECT_EQ (shot.getPixelAt (right, list.getY() + rowHeight + rowHeight / 2).getARGB(), 0xFF545454u) << "the selected row";
    EXPECT_EQ (shot.getPixelAt (right, list.getY() + 2 * rowHeight + rowHeight / 2).getARGB(), 0xFF727272u) << "the hovered row";
    const auto dimmedBackdrop = juce::Colour (backdropColour).interpolatedWith (juce::Colours::black, 100.0f / 255.0f).getARGB();
    EXPECT_TRUE (isBlend (shot.getPixelAt (right, list.getY() + 2), 0xFF404040, 0xF0 / 255.0f, dimmedBackdrop)) << "the list's background";
    EXPECT_TRUE (isBlend (shot.getPixelAt (5, 190), 0xFF000000, 100.0f / 255.0f, backdropColour)) << "the editor dimmed";
    EXPECT_GT (countBright (shot, list.withHeight (rowHeight), 0.8f), 5) << "an enabled row's white text";
    EXPECT_EQ (countBright (shot, list.withTrimmedTop (3 * rowHeight), 0.8f), 0) << "the disabled row's text darkened";
    EXPECT_GT (countBright (shot, list.withTrimmedTop (3 * rowHeight), 0.3f), 5);

    // The closed, hovered selector draws its arrow in the text colour at the
    // right (white, dimmed by the open list's background like everything).
    const auto arrowArea = juce::Rectangle<int> (20 + 120 - 20, 22, 18, 16);
    EXPECT_GT (countBright (shot, arrowArea, 0.5f), 20);
}

TEST_F (WidgetScreenshotTest, ReadoutWithTitleValueAndSubValues)
{
    ZuJuceReadout readout ("readout");
    const WindowClosesFirst closeWindowFirst { harness };
    readout.setTitle ("Output");
    readout.setValueText ("-12.5 dB");
    readout.setSubValueText (0, "L -13.0");
    readout.setSubValueText (1, "R -12.5");
    readout.setSubValueVisible (0, true);
    readout.setSubValueVisible (1, true);
    readout.setValueColours (0xFFFFFFFF, 0xFF40E0FF);
    harness->addChild (readout, { 20, 20, 200, 90 });

    const auto shot = settleAndCapture ("widgets-readout");
    ASSERT_TRUE (shot.isValid());
    EXPECT_EQ (shot.getPixelAt (22, 22).getARGB(), 0xFF262626u) << "the plain background";
    EXPECT_EQ (shot.getPixelAt (20, 60).getARGB(), 0xFF808080u) << "the outline";
    EXPECT_GT (countBright (shot, { 23, 23, 194, 27 }, 0.35f), 10) << "the title, grey";

    int cyan = 0;
    for (int y = 53; y < 107; ++y)
        for (int x = 23; x < 217; ++x)
            if (shot.getPixelAt (x, y).getBlue() > 200 && shot.getPixelAt (x, y).getRed() < 120)
                ++cyan;
    EXPECT_GT (cyan, 20) << "the value in its state-0 colour";
}

TEST_F (WidgetScreenshotTest, TabsWithTheCurrentContentAreaInItsColour)
{
    ZuJuceTabbedComponent tabs;
    tabs.setColour (juce::TabbedComponent::backgroundColourId, juce::Colour (0xFF181818));
    tabs.setColour (juce::TabbedComponent::outlineColourId, juce::Colour (0xFFC0C0C0));
    FillChild content (0xFF30A050);
    const WindowClosesFirst closeWindowFirst { harness };
    tabs.addTab ("Meters", 0xFF4070C0, nullptr, false);
    tabs.addTab ("Routing", 0xFFC07040, &content, false);
    tabs.addTab ("About", 0xFF70C040, nullptr, false);
    tabs.getTabbedButtonBar().setLineColour (0xFFFFFFFF);
    tabs.setIndent (4);
    harness->addChild (tabs, { 10, 10, 300, 180 });
    tabs.setCurrentTabIndex (1);

    const auto shot = settleAndCapture ("widgets-tabs");
    ASSERT_TRUE (shot.isValid());

    const auto& bar = tabs.getTabbedButtonBar();
    const auto current = bar.getTabButton (1)->getBoundsInParent() + juce::Point<int> (10, 10);
    const auto other = bar.getTabButton (0)->getBoundsInParent() + juce::Point<int> (10, 10);
    EXPECT_EQ (shot.getPixelAt (current.getX() + 3, current.getY() + 3).getARGB(), 0xFFC07040u) << "the current tab in its colour";
    EXPECT_EQ (shot.getPixelAt (other.getX() + 3, other.getY() + 3).getARGB(), juce::Colour (0xFF4070C0).withMultipliedBrightness (0.75f).getARGB()) << "the others darker";
    EXPECT_GT (current.getWidth() * current.getHeight() - countBright (shot, current, 0.15f), 10) << "the tab's black text";

    EXPECT_EQ (shot.getPixelAt (10 + 2, 10 + 35).getARGB(), 0xFFC07040u) << "the content area in the current tab's colour";
    EXPECT_EQ (shot.getPixelAt (10 + 150, 10 + 100).getARGB(), 0xFF30A050u) << "the content shown";
    EXPECT_EQ (shot.getPixelAt (10, 10 + 100).getARGB(), 0xFFC0C0C0u) << "the outline";
    EXPECT_EQ (shot.getPixelAt (10 + 150, 10 + 30).getARGB(), 0xFFFFFFFFu) << "the line's row below the tabs";
}
