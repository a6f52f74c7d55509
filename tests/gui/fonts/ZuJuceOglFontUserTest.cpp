#include "ZuOglRecordingRig.h"
#include "../opengl/ZuOglTestChildren.h"

#include <gui/fonts/ZuJuceOglFont.h>

#include <gtest/gtest.h>

using namespace zu::test;

namespace
{
struct CountingText : TextChild
{
    void fontChanged() override { ++fontChanges; }
    int fontChanges = 0;
};

std::vector<bool> bits (ZuJuceOglFontUser& user) { return user.getMarkup().highlightBits; }
} // namespace

TEST (ZuJuceOglFontUserTest, AUserWithoutAFontDrawsInTheRoots14PixelFont)
{
    ZuOglRecordingRig rig;
    CountingText text;
    rig.add (text, { 0, 0, 100, 20 });
    text.setText ("Hello");

    rig.frame();
    EXPECT_EQ (text.getFont(), rig.root().getFont (ZuOglComponent::fontText14));
    EXPECT_EQ (text.getCurrentFont(), text.getFont());
    EXPECT_EQ (text.fontChanges, 1);
    EXPECT_EQ (rig.root().getFont (ZuOglComponent::fontText14)->getTexture().getUploadCount(), 1);

    rig.frame();
    EXPECT_EQ (text.fontChanges, 1) << "chosen once";
}

TEST (ZuJuceOglFontUserTest, OwnFontDrawingUsesTheTextColourJustificationAndAlignment)
{
    ZuOglRecordingRig rig;
    TextChild text;
    rig.add (text, { 0, 0, 100, 20 });
    auto* font = rig.root().getFont (ZuOglComponent::fontText18);
    text.setFont (font);
    text.setTextColour (0xFF112233);
    text.setJustification (0);
    text.setText ("x");

    rig.frame();
    const auto colours = rig.gl.callsTo ("glColor4ub");
    EXPECT_NE (std::find (colours.begin(), colours.end(), "glColor4ub(17, 34, 51, 255)"), colours.end());
    EXPECT_EQ (rig.gl.callsTo ("glVertex2f").front(), "glVertex2f(0, 0)");

    rig.gl.clear();
    text.drawTextWithOwnFont ("x", { 0, 0, 100, 20 }, 0xFF00FF00u);
    EXPECT_EQ (rig.gl.callsTo ("glColor4ub").front(), "glColor4ub(0, 255, 0, 255)");

    rig.gl.clear();
    text.drawText ({ 0, 0, 100, 20 }, "", 0xFF00FF00, 0, {});
    EXPECT_EQ (rig.gl.size(), 0u) << "an empty text draws nothing";
}

TEST (ZuJuceOglFontUserTest, WithoutRootOrFontNothingIsDrawn)
{
    ZuOglRecorder gl;
    ZuOglFunctions::ScopedBinding binding (gl);
    TextChild text;
    text.drawTextWithOwnFont ("x", { 0, 0, 10, 10 });
    EXPECT_EQ (gl.size(), 0u);
    EXPECT_EQ (text.getFont(), nullptr);
}

TEST (ZuJuceOglFontUserTest, MarkupRemovesMarkersAndHighlightsTheCharacterAfterEachHash)
{
    TextChild user;
    user.getMarkup().highlightBits = { true };
    EXPECT_EQ (user.applyMarkup ("ab#cd"), "ab#cd") << "markup off: unchanged";
    EXPECT_EQ (bits (user), std::vector<bool> { true }) << "and the bits untouched";

    user.setMarkupOn (true);
    user.getMarkup().markerCharacters = "#";
    EXPECT_EQ (user.applyMarkup ("ab#cd"), "abcd");
    EXPECT_EQ (bits (user), (std::vector<bool> { false, false, true, false }));

    EXPECT_EQ (user.applyMarkup ("#a#b"), "ab");
    EXPECT_EQ (bits (user), (std::vector<bool> { true, true }));

    EXPECT_EQ (user.applyMarkup ("ab#"), "ab");
    EXPECT_EQ (bits (user), (std::vector<bool> { false, false }));
}

TEST (ZuJuceOglFontUserTest, MarkupNeverReadsPastItsText)
{
    TextChild user;
    user.setMarkupOn (true);

    // No marker characters: every "#" stays, and the hashes outrun the text.
    EXPECT_EQ (user.applyMarkup ("###"), "###");
    EXPECT_EQ (bits (user), (std::vector<bool> { true, true, false }));

    EXPECT_EQ (user.applyMarkup (""), "");
    EXPECT_TRUE (bits (user).empty());
}
