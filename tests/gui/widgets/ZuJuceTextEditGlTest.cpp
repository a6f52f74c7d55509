// The text field as frames draw it (through the recording GL table).

#include "ZuControlTestSupport.h"

#include <gui/fonts/ZuJuceOglFont.h>
#include <gui/widgets/ZuJuceTextEdit.h>

#include <gtest/gtest.h>

using namespace zu::test;

TEST (ZuJuceTextEditGlTest, TheDisplayTextIsElidedToTheWidthAndFollowsTextFontAndSize)
{
    ZuOglRecordingRig rig (300, 100);
    ZuJuceTextEdit field ("field");
    rig.add (field, { 10, 10, 200, 20 });
    auto* font = rig.root().getDefaultFont();
    // Adding the field to the rig gives it the root's default font.
    ASSERT_EQ (field.getFont(), font) << "the root's font, chosen on the message thread";

    const juce::String longText ("A name far too long for a narrow field");
    field.setText (longText);
    // The shown text is whatever the font fits into the width of 200.
    EXPECT_EQ (field.getDisplayText(), font->fitText (longText, 200));

    // Resizing to 60 refits the text: it ends in an ellipsis and fits within 60, while getText
    // still returns all of it.
    field.setSize (60, 20);
    const auto fitted = field.getDisplayText();
    EXPECT_TRUE (fitted.endsWith ("...")) << fitted;
    EXPECT_LE (font->getTextWidth (fitted), 60);
    EXPECT_EQ (field.getText(), longText) << "the text itself is whole";

    auto* bigFont = rig.root().getFont (ZuOglComponent::fontText28);
    {
        // The font is swapped under the render lock, and fontChanged is then called separately to
        // refit the text with the new font at width 60.
        const ZuOglComponentUser::ScopedRenderLock lock (field);
        field.setFont (bigFont);
    }
    field.fontChanged();
    EXPECT_EQ (field.getDisplayText(), bigFont->fitText (longText, 60));

    field.setText ("ok");
    // A short text fits whole and is shown without change.
    EXPECT_EQ (field.getDisplayText(), juce::String ("ok"));
}

TEST (ZuJuceTextEditGlTest, FillsTheBackgroundAndDrawsTheTextAtTheDrawAlpha)
{
    ZuOglRecordingRig rig (300, 100);
    ZuJuceTextEdit field ("field");
    field.setTextColour (0xFFFFC000);
    field.setText ("abc");
    rig.add (field, { 10, 10, 100, 20 });

    rig.gl.clear();
    rig.frame();
    auto calls = rig.gl.getCalls();
    // The background colour is drawn, and the field's rectangle is filled in local coordinates, 0
    // to 100 by 0 to 20, not at its position of 10, 10.
    EXPECT_TRUE (hasCall (calls, colourCall (0xFF323232)));
    EXPECT_TRUE (hasCall (calls, "glRecti(0, 0, 100, 20)"));
    EXPECT_TRUE (hasCall (calls, colourCall (0xFFFFC000))) << "the text colour";
    // Each glyph's textured quad takes four texture coordinates, so "abc" gives 12.
    EXPECT_EQ (rig.gl.count ("glTexCoord2f"), 3 * 4) << "three glyphs";

    field.setDimmed (true);
    rig.gl.clear();
    rig.frame();
    calls = rig.gl.getCalls();
    // Dimming keeps the text colour but halves its alpha.
    EXPECT_TRUE (hasCall (calls, colourCall (juce::Colour (0xFFFFC000).withAlpha (0.5f).getARGB()))) << "dimmed: half alpha";

    field.setSize (0, 20);
    rig.gl.clear();
    rig.frame();
    // At width 0 the background is not filled at all.
    EXPECT_FALSE (hasCall (rig.gl.getCalls(), colourCall (0xFF323232))) << "nothing at width 0";
}
