#include "ZuControlTestSupport.h"

#include <gui/buttons/ZuJuceRoundedButton.h>
#include <gui/opengl/ZuJuceShapeCache.h>

#include <gtest/gtest.h>

using namespace zu::test;

namespace
{
// A button whose colours are always the lit ones, as a product's radio button decides.
struct AlwaysLit : ZuJuceRoundedButton
{
    AlwaysLit() : ZuJuceRoundedButton ("lit", 6) {}
    bool isLit() const override { return true; }
};

// The last colour issued before the shape's first texture coordinate.
std::string shapeColour (const ZuOglRecorder& gl)
{
    const auto calls = gl.getCalls();
    std::string colour;
    for (const auto& call : calls)
    {
        if (call.rfind ("glColor4ub", 0) == 0)
            colour = call;
        if (call.rfind ("glTexCoord2f", 0) == 0)
            return colour;
    }
    return {};
}
} // namespace

TEST (ZuJuceRoundedButtonTest, TheTextIsWhiteOnDarkAndBlackOnBrightBackgrounds)
{
    struct Case
    {
        juce::uint32 background;
        juce::uint32 text;
    };
    for (const auto& c : { Case { 0xFF000000, 0xFFFFFFFF }, Case { 0xFFFFFFFF, 0xFF000000 }, Case { 0xFF808080, 0xFFFFFFFF }, Case { 0xFF828282, 0xFFFFFFFF }, Case { 0xFF838383, 0xFF000000 }, Case { 0xFF0000FF, 0xFFFFFFFF } })
    {
        SCOPED_TRACE (juce::String::toHexString ((int) c.background));
        EXPECT_EQ (contrastTextColourFor (juce::Colour (c.background)).getARGB(), c.text);
    }
}

TEST (ZuJuceRoundedButtonTest, TheShapeCacheSharesEqualShapesAndKeepsMaskedCornersSquare)
{
    const auto a = ZuJuceRoundedButton::getShapeImage (8, 4);
    const auto b = ZuJuceRoundedButton::getShapeImage (8, 4);
    EXPECT_EQ (a, b) << "one image for one radius and mask";
    EXPECT_EQ (a.getWidth(), 16);
    EXPECT_EQ (a.getHeight(), 16);

    // Mask 4: the top corners stay square, the bottom ones are round.
    EXPECT_GT (a.getPixelAt (0, 0).getAlpha(), 240);
    EXPECT_GT (a.getPixelAt (15, 0).getAlpha(), 240);
    EXPECT_LT (a.getPixelAt (0, 15).getAlpha(), 64);
    EXPECT_LT (a.getPixelAt (15, 15).getAlpha(), 64);
    EXPECT_GT (a.getPixelAt (8, 8).getAlpha(), 240);

    EXPECT_EQ (ZuJuceRoundedButton::getShapeImage (8, 16), ZuJuceRoundedButton::getShapeImage (8, 0)) << "16 and above count as 0";
    EXPECT_EQ (ZuJuceRoundedButton::getShapeImage (8, -3), ZuJuceRoundedButton::getShapeImage (8, 0)) << "so does a negative mask";
    EXPECT_LT (ZuJuceRoundedButton::getShapeImage (8, 0).getPixelAt (0, 0).getAlpha(), 64);

    const int before = ZuJuceShapeCache::filled().getNumImages();
    EXPECT_FALSE (ZuJuceRoundedButton::getShapeImage (0, 0).isValid()) << "nothing to draw below radius 1";
    EXPECT_FALSE (ZuJuceRoundedButton::getShapeImage (-2, 0).isValid());
    EXPECT_EQ (ZuJuceShapeCache::filled().getNumImages(), before);
}

TEST (ZuJuceRoundedButtonTest, TheOutlineCacheDrawsStraightEdgesAtSquareCorners)
{
    const auto outline = ZuJuceShapeCache::outline().getImage (8, 1 | 4, 2.0f); // left and top: top-left square
    EXPECT_GT (outline.getPixelAt (0, 0).getAlpha(), 128) << "the corner itself is drawn";
    EXPECT_GT (outline.getPixelAt (0, 3).getAlpha(), 128) << "down the left edge";
    EXPECT_LT (outline.getPixelAt (8, 8).getAlpha(), 32) << "an outline: the middle is empty";
    EXPECT_LT (outline.getPixelAt (15, 15).getAlpha(), 64) << "a round corner stays open";
}

TEST (ZuJuceRoundedButtonTest, AButtonOfWidthZeroDrawsNothingAndKeepsItsShapeDirty)
{
    ZuOglRecordingRig rig;
    ZuJuceRoundedButton button ("rounded");
    rig.add (button, { 0, 0, 0, 20 });
    rig.frame();
    EXPECT_TRUE (button.isShapeDirty());
    EXPECT_EQ (rig.gl.count ("glTexCoord2f"), 0);

    {
        const juce::ScopedLock lock (rig.root().getRenderLock());
        button.setSize (40, 20);
    }
    rig.frame();
    EXPECT_FALSE (button.isShapeDirty());
    EXPECT_EQ (button.getShapeTexture().getImage(), ZuJuceRoundedButton::getShapeImage (4, 0));
}

TEST (ZuJuceRoundedButtonTest, BackgroundsFadeToTheLookOfIsLitAndTwoButtonsShareTheirShape)
{
    ZuOglRecordingRig rig;
    ZuJuceRoundedButton plain ("plain", 6);
    AlwaysLit lit;
    for (auto* b : { static_cast<ZuJuceRoundedButton*> (&plain), static_cast<ZuJuceRoundedButton*> (&lit) })
    {
        b->setLookColour (ZuJuceRoundedButton::offLook, 0xFFFF0000);
        b->setLookColour (ZuJuceRoundedButton::onLook, 0xFF00FF00);
    }
    rig.add (plain, { 0, 0, 40, 20 });
    rig.frame();
    rig.clock.advanceMilliseconds (100.0);
    rig.gl.clear();
    rig.frame();
    EXPECT_EQ (shapeColour (rig.gl), colourCall (0xFFFF0000)) << "off: the value is 0";

    rig.add (lit, { 0, 30, 40, 20 });
    plain.setVisible (false);
    rig.frame();
    rig.clock.advanceMilliseconds (100.0);
    rig.gl.clear();
    rig.frame();
    EXPECT_EQ (shapeColour (rig.gl), colourCall (0xFF00FF00)) << "isLit picks the lit colours";
    EXPECT_EQ (lit.getShapeTexture().getImage(), plain.getShapeTexture().getImage());
}

TEST (ZuJuceRoundedButtonTest, HoveringFadesToTheHoveredLookOver100Ms)
{
    ZuOglRecordingRig rig;
    ZuJuceRoundedButton button ("hover");
    button.setLookColour (ZuJuceRoundedButton::offLook, 0xFF000000);
    button.setLookColour (ZuJuceRoundedButton::offHoveredLook, 0xFFFFFFFF);
    rig.add (button, { 0, 0, 40, 20 });
    rig.frame();
    rig.clock.advanceMilliseconds (100.0);
    rig.frame();
    EXPECT_EQ (button.getCurrentBackground().getARGB(), 0xFF000000u);

    button.mouseEnter (mouseEventAt (button, {}));
    rig.frame();
    rig.clock.advanceMilliseconds (50.0);
    rig.frame();
    EXPECT_EQ (button.getCurrentBackground().getARGB(), 0xFF7F7F7Fu);
    rig.clock.advanceMilliseconds (50.0);
    rig.frame();
    EXPECT_EQ (button.getCurrentBackground().getARGB(), 0xFFFFFFFFu);
}
