#include "ZuControlTestSupport.h"

#include <gui/buttons/ZuJuceButton.h>
#include <gui/controls/ZuJuceControlWithHelpers.h>

#include <gtest/gtest.h>

using namespace zu::test;

namespace
{
// Draws its off-state overlay each frame; counts appearance updates.
struct OverlayControl : ZuJuceControlWithHelpers
{
    OverlayControl() : ZuJuceControlWithHelpers ("overlay") {}
    void paintGL (juce::uint32) override { drawFadeImage (true); }
    void updateAppearance() override { ++updates; }
    int updates = 0;
};

// Draws a text each frame.
struct TextControl : ZuJuceControlWithHelpers
{
    TextControl() : ZuJuceControlWithHelpers ("text") {}
    void paintGL (juce::uint32) override
    {
        drawText ("Hi", colour.has_value() ? &*colour : nullptr);
        paintBorderGL();
    }
    std::optional<juce::uint32> colour;
};

juce::Image solid (juce::Colour colour, int w = 4, int h = 4)
{
    juce::Image image (juce::Image::ARGB, w, h, false);
    image.clear (image.getBounds(), colour);
    return image;
}

// The fade levels of n frames.
std::vector<float> levelsOver (ZuOglRecordingRig& rig, OverlayControl& control, int frames)
{
    std::vector<float> levels;
    for (int i = 0; i < frames; ++i)
    {
        rig.frame();
        levels.push_back (control.getFadeLevel());
    }
    return levels;
}
} // namespace

TEST (ZuJuceControlWithHelpersTest, SetImageFillsOneOrAllStatesAndIgnoresOtherIndices)
{
    OverlayControl control;
    const auto red = solid (juce::Colours::red), blue = solid (juce::Colours::blue);

    control.setImage (red, 4);
    EXPECT_EQ (control.updates, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (control.getStateImage (i), red);

    control.setImage (blue, 5);
    control.setImage (blue, -1);
    EXPECT_EQ (control.updates, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (control.getStateImage (i), red) << "index " << i;
}

TEST (ZuJuceControlWithHelpersTest, TexturesFallBackToImageZeroAndKeepTheirImageWithoutOne)
{
    OverlayControl control;
    const auto earlier = solid (juce::Colours::green);
    control.getMainTexture().setImage (earlier);
    control.selectMainTexture (1);
    EXPECT_EQ (control.getMainTexture().getImage(), earlier) << "no images at all: the texture keeps its image";

    const auto off = solid (juce::Colours::red), hoverOff = solid (juce::Colours::yellow), hoverOn = solid (juce::Colours::cyan);
    control.setImage (off, 0);
    control.setImage (hoverOff, 2);
    control.setImage (hoverOn, 3);

    control.selectMainTexture (1);
    EXPECT_EQ (control.getMainTexture().getImage(), off) << "image 1 is null: image 0";
    control.selectMainTexture (2);
    EXPECT_EQ (control.getMainTexture().getImage(), hoverOff);

    control.selectOverlayTextures (3);
    EXPECT_EQ (control.getOverlayTexture (true).getImage(), hoverOff) << "images 2 and 3 whatever the index";
    EXPECT_EQ (control.getOverlayTexture (false).getImage(), hoverOn);

    control.selectMainTexture (2);
    control.selectOverlayTextures (1);
    EXPECT_EQ (control.getMainTexture().getImage(), off) << "image 1 is null: the main texture takes image 0";

    control.selectMainTexture (4);
    control.selectOverlayTextures (-1);
    EXPECT_EQ (control.getMainTexture().getImage(), off);
}

TEST (ZuJuceControlWithHelpersTest, TheOverlayFadesInOverTenFramesAndOutOverTen)
{
    ZuOglRecordingRig rig;
    OverlayControl control;
    control.setImage (solid (juce::Colours::yellow), 2);
    control.selectOverlayTextures (0);
    control.setImage (solid (juce::Colours::red), 0);
    control.selectOverlayTextures (0);
    control.setFadeArea ({ 2, 3, 20, 10 });
    rig.add (control, { 0, 0, 40, 20 });

    control.mouseEnter (mouseEventAt (control, {}));
    EXPECT_TRUE (control.isHovered());
    auto up = levelsOver (rig, control, 10);
    EXPECT_LT (up[8], 1.0f);
    EXPECT_EQ (up[9], 1.0f);
    EXPECT_TRUE (hasCall (rig.gl.getCalls(), "glVertex2f(22, 13)")) << "drawn over the fade area";

    control.mouseExit (mouseEventAt (control, {}));
    auto down = levelsOver (rig, control, 10);
    EXPECT_GT (down[8], 0.0f);
    EXPECT_EQ (down[9], 0.0f);

    rig.gl.clear();
    rig.frame();
    EXPECT_EQ (rig.gl.count ("glTexCoord2f"), 0) << "nothing drawn at level 0";
}

TEST (ZuJuceControlWithHelpersTest, AFlashRisesToFullAndFallsBackOnItsOwn)
{
    ZuOglRecordingRig rig;
    OverlayControl control;
    rig.add (control, { 0, 0, 40, 20 });

    control.startFlash (0.5f, 0.25f);
    EXPECT_EQ (levelsOver (rig, control, 6), (std::vector<float> { 0.5f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f }));
    EXPECT_FALSE (control.isFlashing());
    EXPECT_FALSE (control.isHovered());
    EXPECT_EQ (control.getFadeInStep(), 0.1f) << "the normal steps are back";
    EXPECT_EQ (control.getFadeOutStep(), 0.1f);
}

TEST (ZuJuceControlWithHelpersTest, HoverEffectsOffOrDimmingKeepTheFadeAndGroupStill)
{
    OverlayControl control;
    ZuJuceButton groupMember ("member");
    control.addToHoverGroup (&groupMember);
    control.addToHoverGroup (nullptr);

    control.mouseEnter (mouseEventAt (control, {}));
    EXPECT_TRUE (control.isHovered());
    EXPECT_TRUE (groupMember.isGroupHighlighted());
    control.mouseExit (mouseEventAt (control, {}));
    EXPECT_FALSE (groupMember.isGroupHighlighted());

    control.setHoverEffectsOff (true);
    control.mouseEnter (mouseEventAt (control, {}));
    EXPECT_FALSE (control.isHovered());
    EXPECT_FALSE (groupMember.isGroupHighlighted());
    groupMember.setGroupHighlighted (true);
    control.mouseExit (mouseEventAt (control, {}));
    EXPECT_FALSE (groupMember.isGroupHighlighted()) << "leaving still clears the group";

    control.setHoverEffectsOff (false);
    control.setDimmed (true);
    control.mouseEnter (mouseEventAt (control, {}));
    EXPECT_FALSE (control.isHovered()) << "a dimmed control starts no hover fade";
}

TEST (ZuJuceControlWithHelpersTest, ADisabledControlDrawsItsTextAtTheDimmedAlpha)
{
    ZuOglRecordingRig rig;
    TextControl control;
    rig.add (control, { 0, 0, 60, 20 });
    control.colour = 0x40FF0000; // its own alpha does not count

    rig.frame();
    EXPECT_TRUE (hasCall (rig.gl.getCalls(), colourCall (0x40FF0000)));

    control.setEnabled (false);
    rig.gl.clear();
    rig.frame();
    EXPECT_TRUE (hasCall (rig.gl.getCalls(), colourCall (0x80FF0000))) << "alpha 0.5";

    control.setEnabled (true);
    control.setDimmed (true);
    control.colour.reset();
    control.setTextColour (0xFF00FF00);
    rig.gl.clear();
    rig.frame();
    EXPECT_TRUE (hasCall (rig.gl.getCalls(), colourCall (0x8000FF00))) << "dimmed: the text colour at alpha 0.5";
}

TEST (ZuJuceControlWithHelpersTest, TheBorderFadesFromWhiteToGreyOnTheRootsClock)
{
    ZuOglRecordingRig rig;
    TextControl control;
    control.setBorder (true);
    rig.add (control, { 0, 0, 60, 20 });

    rig.frame();
    EXPECT_EQ (control.getBorderColour().getARGB(), 0xFFFFFFFFu);
    rig.clock.advanceMilliseconds (50.0);
    EXPECT_NE (control.getBorderColour().getARGB(), 0xFFFFFFFFu);
    rig.clock.advanceMilliseconds (50.0);
    rig.gl.clear();
    rig.frame();
    const auto border = callsFrom (rig.gl.getCalls(), colourCall (0xFF808080));
    ASSERT_GE (border.size(), 2u);
    EXPECT_EQ (rig.gl.callsTo ("glRecti").back(), "glRecti(59, 0, 60, 20)") << "the last strip of the outline";
}

TEST (ZuJuceControlWithHelpersTest, SoftwareTextIsCentredOverAWiderAreaOrLeftAligned)
{
    TextControl control;
    control.setBounds (0, 0, 40, 20);
    control.setTextColour (0xFFFFFFFF);

    const auto inkSpan = [&] (int justification) {
        control.setJustification (justification);
        juce::Image image (juce::Image::ARGB, 40, 20, true);
        juce::Graphics g (image);
        control.paintText (g, "iii", nullptr);
        int first = 40, last = -1;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                if (image.getPixelAt (x, y).getAlpha() > 64)
                    first = juce::jmin (first, x), last = juce::jmax (last, x);
        return std::make_pair (first, last);
    };

    const auto centred = inkSpan (2);
    ASSERT_GE (centred.second, 0);
    EXPECT_NEAR ((centred.first + centred.second) / 2.0, 20.0, 2.0);

    const auto left = inkSpan (0);
    ASSERT_GE (left.second, 0);
    EXPECT_LT (left.first, 4);
}
