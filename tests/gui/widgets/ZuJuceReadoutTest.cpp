/*
 * Tests how the readout lays out its parts for each orientation, where the edit field sits over
 * the value part, the colour and alpha setters, the part names, the order in which mouse listeners
 * are called, and that every part gets the editor and draws its glyphs. Layouts are checked as
 * exact bounds on a 100 x 90 readout with margin 3. Text drawing is measured by counting
 * glTexCoord2f calls before and after the strings are cleared.
 */
#include "ZuControlTestSupport.h"

#include <gui/fonts/ZuJuceOglFont.h>
#include <gui/widgets/ZuJuceReadoutEdit.h>

#include <gtest/gtest.h>

using namespace zu::test;
using Rect = juce::Rectangle<int>;

TEST (ZuJuceReadoutTest, LaysOutTitleValueAndSubValuesByMarginAndOrientation)
{
    // Each case holds the expected title and value bounds. The sub-value, background and border
    // bounds are the same in every case.
    struct Case
    {
        const char* name;
        int orientation;
        const char* title;
        bool subValues;
        Rect title_;
        Rect value;
    };

    // 100 x 90, margin 3: top 54, bottom 27.
    const std::vector<Case> cases = {
        { "orientation 0: title above", 0, "Level", false, { 3, 3, 94, 27 }, { 3, 33, 94, 54 } },
        { "orientation 1: value above", 1, "Level", false, { 3, 60, 94, 27 }, { 3, 3, 94, 54 } },
        { "empty title, no sub-values: the value fills", 0, "", false, { 0, 0, 0, 0 }, { 3, 3, 94, 84 } },
        { "empty title but a sub-value: split", 0, "", true, { 3, 3, 94, 27 }, { 3, 33, 94, 54 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ZuJuceReadout readout ("readout");
        readout.setOrientation (c.orientation);
        readout.setTitle (c.title);
        // In the empty-title cases, this flag decides the layout: with it the readout keeps the
        // split, without it the value fills the whole 84-pixel inner height.
        readout.setSubValueVisible (0, c.subValues);
        readout.setBounds (0, 0, 100, 90);

        EXPECT_EQ (readout.getTitlePart().getBounds(), c.title_);
        EXPECT_EQ (readout.getValuePart().getBounds(), c.value);
        // The bottom band splits into two halves, 47 wide each, starting at x 3 and x 53.
        EXPECT_EQ (readout.getSubValuePart (0).getBounds(), Rect (3, 60, 47, 27));
        EXPECT_EQ (readout.getSubValuePart (1).getBounds(), Rect (53, 60, 47, 27));
        EXPECT_EQ (readout.getBackgroundPart().getBounds(), Rect (0, 0, 100, 90));
        EXPECT_EQ (readout.getBorderPart().getBounds(), Rect (0, 0, 100, 90));
    }

    // Any other orientation leaves title and value where they were.
    ZuJuceReadout readout ("readout");
    readout.setTitle ("Level");
    readout.setBounds (0, 0, 100, 90);
    readout.setOrientation (7);
    // After the resize to 200 x 60 the title still has its 100 x 90 bounds. Sub-value 1 moves to x
    // 103, in a bottom band 17 high.
    readout.setSize (200, 60);
    EXPECT_EQ (readout.getTitlePart().getBounds(), Rect (3, 3, 94, 27));
    EXPECT_EQ (readout.getSubValuePart (1).getBounds(), Rect (103, 40, 97, 17)) << "the sub-values follow";
    EXPECT_EQ (readout.getMargin(), 3);
}

TEST (ZuJuceReadoutTest, TheEditSitsInsetOverTheValue)
{
    ZuJuceReadoutEdit readout ("edit");
    readout.setTitle ("Gain");
    readout.setBounds (0, 0, 100, 90);
    // The edit is the value part's bounds moved 3 right and 2 down, and made 6 narrower and 1
    // shorter: value (3, 33, 94, 54) gives (6, 35, 88, 53).
    EXPECT_EQ (readout.getTextEdit().getBounds(), Rect (6, 35, 88, 53));

    readout.setTitle ({});
    EXPECT_EQ (readout.getTextEdit().getBounds(), Rect (6, 5, 88, 83)) << "the text edit follows the value";
    // A larger margin shrinks the value part, and the edit moves with it by the same offsets.
    readout.setMargin (5);
    EXPECT_EQ (readout.getTextEdit().getBounds(), Rect (8, 7, 84, 79));
    EXPECT_EQ (readout.getTextEdit().getParentComponent(), &readout);
}

// The first argument of each colour pair is state 1 and the second is state 0. The text edit
// follows colour A.
TEST (ZuJuceReadoutTest, ColourSettersNamesAndListeners)
{
    ZuJuceReadoutEdit readout ("R");
    readout.setValueColours (0xFF112233, 0xFF445566);
    EXPECT_EQ (readout.getValuePart().getStateTextColour (0), 0xFF445566u);
    EXPECT_EQ (readout.getValuePart().getStateTextColour (1), 0xFF112233u);
    EXPECT_EQ (readout.getTextEdit().getTextColour(), 0xFF112233u);
    EXPECT_EQ (readout.getValueColourA(), 0xFF112233u);
    EXPECT_EQ (readout.getValueColourB(), 0xFF445566u);

    readout.setSubValueColours (1, 0xFF000001, 0xFF000002);
    EXPECT_EQ (readout.getSubValuePart (1).getStateTextColour (0), 0xFF000002u);
    EXPECT_EQ (readout.getSubValuePart (1).getStateTextColour (1), 0xFF000001u);
    const auto leftBefore = readout.getSubValuePart (0).getStateTextColour (0);
    // Only sub-value indices 0 and 1 exist, so index 2 changes neither part.
    readout.setSubValueColours (2, 0xFF000003, 0xFF000004);
    EXPECT_EQ (readout.getSubValuePart (0).getStateTextColour (0), leftBefore) << "index 2: nothing";
    EXPECT_EQ (readout.getSubValuePart (1).getStateTextColour (0), 0xFF000002u);

    readout.setValueAlphas (0.8f, 0.3f);
    EXPECT_EQ (readout.getValuePart().getNormalAlpha(), 0.8f);
    EXPECT_EQ (readout.getValuePart().getDimmedAlpha(), 0.3f);

    EXPECT_EQ (readout.getTypeName(), juce::String ("ZuJuceReadout"));
    EXPECT_EQ (ZuJuceReadout ("x").getTypeName(), juce::String ("ZuJuceReadout"));
    // Each part is named after the readout, followed by a colon and the part's suffix.
    EXPECT_EQ (readout.getBorderPart().getName(), juce::String ("R:Border"));
    EXPECT_EQ (readout.getTitlePart().getName(), juce::String ("R:Title"));
    EXPECT_EQ (readout.getBackgroundPart().getName(), juce::String ("R:Background"));
    EXPECT_EQ (readout.getValuePart().getName(), juce::String ("R:Value"));
    EXPECT_EQ (readout.getSubValuePart (0).getName(), juce::String ("R:SubLValue"));
    EXPECT_EQ (readout.getSubValuePart (1).getName(), juce::String ("R:SubRValue"));

    struct Log : ZuJuceReadout::ReadoutListener
    {
        Log (std::string n, std::vector<std::string>& l) : name (std::move (n)), lines (l) {}
        // Each listener logs its own name, so the log shows the order in which the listeners are
        // called.
        void readoutMouseEntered (ZuJuceReadout* r, const juce::MouseEvent&) override { lines.push_back (name + " entered " + r->getName().toStdString()); }
        void readoutMouseExited (ZuJuceReadout* r, const juce::MouseEvent&) override { lines.push_back (name + " exited " + r->getName().toStdString()); }
        std::string name;
        std::vector<std::string>& lines;
    };
    std::vector<std::string> lines;
    Log first ("first", lines), second ("second", lines);
    readout.addReadoutListener (&first);
    readout.addReadoutListener (&second);
    readout.mouseEnter (mouseEventAt (readout, {}));
    readout.mouseExit (mouseEventAt (readout, {}));
    // On both enter and exit, the listener added last is called first.
    EXPECT_EQ (lines, (std::vector<std::string> { "second entered R", "first entered R", "second exited R", "first exited R" }));
}

// Adds the readout to a rig, checks that all seven parts, the text edit included, got the rig's
// editor, then counts the glyph quads drawn.
TEST (ZuJuceReadoutTest, EveryPartGetsTheEditorAndDrawsItsText)
{
    ZuOglRecordingRig rig (200, 100);
    ZuJuceReadoutEdit readout ("R");
    readout.setTitle ("Gain");
    readout.setValueText ("-6.0");
    readout.setSubValueText (0, "L");
    readout.setSubValueVisible (0, true);
    rig.add (readout, { 10, 5, 100, 90 });

    // The C-style casts let one initializer list hold parts of different types through their
    // common ZuOglComponentUser base.
    for (auto* part : { (ZuOglComponentUser*) &readout.getBackgroundPart(), (ZuOglComponentUser*) &readout.getBorderPart(), (ZuOglComponentUser*) &readout.getTitlePart(), (ZuOglComponentUser*) &readout.getValuePart(), (ZuOglComponentUser*) &readout.getSubValuePart (0), (ZuOglComponentUser*) &readout.getSubValuePart (1), (ZuOglComponentUser*) &readout.getTextEdit() })
        EXPECT_EQ (part->getEditor(), rig.editor.get());

    // The value part takes the root's 20 text font and the title part takes the 12 one.
    EXPECT_EQ (readout.getValuePart().getFont(), rig.root().getFont (ZuOglComponent::fontText20));
    EXPECT_EQ (readout.getTitlePart().getFont(), rig.root().getFont (ZuOglComponent::fontText12));

    rig.gl.clear();
    rig.frame();
    const int withTexts = rig.gl.count ("glTexCoord2f");
    readout.setTitle ({});
    readout.setValueText ({});
    readout.setSubValueText (0, {});
    rig.gl.clear();
    rig.frame();
    // "Gain", "-6.0" and "L" have 4 + 4 + 1 = 9 glyphs, with four texture coordinates per quad, so
    // clearing them removes 36 calls.
    EXPECT_EQ (withTexts - rig.gl.count ("glTexCoord2f"), 4 * 9) << "one quad for each glyph of \"Gain\", \"-6.0\" and \"L\"";
    // Sub-value 1 was never made visible, so it stays hidden after being added to the rig.
    EXPECT_FALSE (readout.getSubValuePart (1).isVisible());
}
