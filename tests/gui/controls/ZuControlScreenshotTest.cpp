// The controls as drawn on a real context (Mesa under Xvfb); every picture
// checked here is saved under <build>/screenshots.

#include "ZuControlTestSupport.h"
#include "ZuOglScreenshotFixture.h"

#include <gui/buttons/ZuJuceButton.h>
#include <gui/gradients/ZuJuceGradient.h>
#include <gui/gradients/ZuJuceMultiGradient.h>
#include <gui/buttons/ZuJuceRoundedButton.h>
#include <gui/buttons/ZuJuceScalableButton.h>

#include <gtest/gtest.h>

using namespace zu::test;

namespace
{
juce::Image solid (juce::Colour colour, int w, int h)
{
    juce::Image image (juce::Image::ARGB, w, h, false);
    image.clear (image.getBounds(), colour);
    return image;
}

// Within a few steps per channel: blending and filtering round on the way.
::testing::AssertionResult isNear (juce::Colour actual, juce::uint32 expected, int tolerance = 3)
{
    const juce::Colour e (expected);
    if (std::abs (actual.getRed() - e.getRed()) <= tolerance && std::abs (actual.getGreen() - e.getGreen()) <= tolerance
        && std::abs (actual.getBlue() - e.getBlue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.toDisplayString (true) << " is not within " << tolerance << " of " << e.toDisplayString (true);
}

class ControlScreenshotTest : public ZuOglScreenshotFixture
{
protected:
    ControlScreenshotTest() : ZuOglScreenshotFixture (320, 160) {}
};
} // namespace

TEST_F (ControlScreenshotTest, ButtonsOffOnHoveredAndDimmed)
{
    ZuJuceButton off ("off"), on ("on"), hovered ("hovered"), dimmed ("dimmed"), placed ("placed");
    for (auto* b : { &off, &on, &dimmed })
    {
        b->setStateColour (0xFFC03020, 0);
        b->setStateColour (0xFF20A040, 1);
        b->setStateTextColour (0xFFFFFFFF, 4);
    }
    on.setValue (1.0f, false);
    dimmed.setDimmed (true);
    const WindowClosesFirst closeWindowFirst { harness };

    // Hover: a grey picture with a white overlay that fades in.
    hovered.setImage (solid (juce::Colour (0xFF404040), 60, 30), 0);
    hovered.setImage (solid (juce::Colour (0xFF404040), 60, 30), 1);
    hovered.setImage (solid (juce::Colours::white, 60, 30), 2);
    hovered.setImage (solid (juce::Colours::white, 60, 30), 3);
    hovered.setFadeArea ({ 0, 0, 60, 30 });
    hovered.setStateTextColour (0xFF000000, 4);

    off.setText ("Off", 4);
    on.setText ("On", 4);
    hovered.setText ("Hover", 4);
    dimmed.setText ("Dim", 4);

    // A 10 x 6 picture placed at the bottom right of a 40 x 20 button.
    placed.setStateColour (0xFFFFFFFF, 4);
    placed.setText ("", 4);
    placed.setPlacedImage (solid (juce::Colours::blue, 10, 6), 4, ZuJuceButton::placeRight | ZuJuceButton::placeBottom);
    placed.setImageColour (0xFFFFFFFF, 4);
    placed.setDrawStateImage (4, true);

    harness->addChild (off, { 10, 10, 60, 30 });
    harness->addChild (on, { 80, 10, 60, 30 });
    harness->addChild (hovered, { 150, 10, 60, 30 });
    harness->addChild (dimmed, { 220, 10, 60, 30 });
    harness->addChild (placed, { 10, 60, 40, 20 });
    hovered.mouseEnter (mouseEventAt (hovered, {}));

    const auto shot = settleAndCapture ("controls-buttons");
    ASSERT_TRUE (shot.isValid());

    EXPECT_EQ (shot.getPixelAt (12, 12).getARGB(), 0xFFC03020u) << "off: the state 0 fill";
    EXPECT_EQ (shot.getPixelAt (82, 12).getARGB(), 0xFF20A040u) << "on: the state 1 fill";
    EXPECT_TRUE (isNear (shot.getPixelAt (152, 12), 0xFFFFFFFF)) << "hovered: the overlay at full level";
    // Dimmed: the fill at alpha 128 over the backdrop.
    const auto blend = [] (int over, int under) { return (over * 128 + under * 127) / 255; };
    EXPECT_TRUE (isNear (shot.getPixelAt (222, 12), juce::Colour ((juce::uint8) blend (0xC0, 0x10), (juce::uint8) blend (0x30, 0x20), (juce::uint8) blend (0x20, 0x40)).getARGB()));

    // The placed picture: (30, 14) to (40, 20) of the button.
    EXPECT_EQ (shot.getPixelAt (10 + 30, 60 + 14).getARGB(), 0xFF0000FFu);
    EXPECT_EQ (shot.getPixelAt (10 + 39, 60 + 19).getARGB(), 0xFF0000FFu);
    EXPECT_EQ (shot.getPixelAt (10 + 29, 60 + 14).getARGB(), 0xFFFFFFFFu);
    EXPECT_EQ (shot.getPixelAt (10 + 30, 60 + 13).getARGB(), 0xFFFFFFFFu);

    // Each text left some ink of its own colour in its button.
    int textInk = 0;
    for (int y = 10; y < 40; ++y)
        for (int x = 10; x < 70; ++x)
            if (shot.getPixelAt (x, y).getGreen() > 200)
                ++textInk;
    EXPECT_GT (textInk, 10) << "\"Off\" in white on red";
}

TEST_F (ControlScreenshotTest, RoundedAndScalableButtons)
{
    ZuJuceRoundedButton rounded ("rounded", 8), lit ("lit", 8), topSquare ("top square", 8);
    for (auto* b : { &rounded, &lit, &topSquare })
    {
        b->setLookColour (ZuJuceRoundedButton::offLook, 0xFF3060C0);
        b->setLookColour (ZuJuceRoundedButton::onLook, 0xFFE0E0E0);
    }
    rounded.setText ("Round", 4);
    lit.setText ("Lit", 4);
    lit.setValue (1.0f, false);
    topSquare.setSquareCornersMask (4);

    // A red frame four pixels wide around a blue middle, stretched to 120 x 40.
    juce::Image framed = solid (juce::Colours::red, 20, 10);
    framed.clear ({ 4, 4, 12, 2 }, juce::Colours::blue);
    ZuJuceScalableButton scalable ("scalable");
    const WindowClosesFirst closeWindowFirst { harness };
    scalable.setImage (framed, 0);
    scalable.setText ("Scalable", 4);

    harness->addChild (rounded, { 10, 10, 80, 30 });
    harness->addChild (lit, { 100, 10, 80, 30 });
    harness->addChild (topSquare, { 190, 10, 80, 30 });
    harness->addChild (scalable, { 10, 60, 120, 40 });

    const auto shot = settleAndCapture ("controls-rounded-scalable");
    ASSERT_TRUE (shot.isValid());

    EXPECT_TRUE (isNear (shot.getPixelAt (12, 25), 0xFF3060C0)) << "the off background, faded in";
    EXPECT_EQ (shot.getPixelAt (10, 10).getARGB(), backdropColour) << "a round corner leaves the backdrop";
    EXPECT_TRUE (isNear (shot.getPixelAt (102, 25), 0xFFE0E0E0)) << "lit";
    EXPECT_TRUE (isNear (shot.getPixelAt (190, 10), 0xFF3060C0)) << "mask 4: the top corners stay square";
    EXPECT_EQ (shot.getPixelAt (190, 39).getARGB(), backdropColour) << "and the bottom ones round";

    EXPECT_TRUE (isNear (shot.getPixelAt (11, 61), 0xFFFF0000)) << "the frame keeps its pixels";
    EXPECT_TRUE (isNear (shot.getPixelAt (127, 98), 0xFFFF0000));
    EXPECT_TRUE (isNear (shot.getPixelAt (40, 80), 0xFF0000FF)) << "the middle stretches";
}

TEST_F (ControlScreenshotTest, Gradients)
{
    ZuJuceGradient corners;
    corners.setCornerColours (0xFF000000, 0xFFFF0000, 0xFF0000FF, 0xFFFFFFFF);
    corners.setBorder (true, 0xFF00FF00);
    ZuJuceMultiGradient stops;
    stops.setHorizontal (true);
    stops.setStops ({ { 0.0f, 0xFFFF0000 }, { 0.5f, 0xFF00FF00 }, { 1.0f, 0xFF0000FF } });
    const WindowClosesFirst closeWindowFirst { harness };

    harness->addChild (corners, { 10, 10, 140, 80 });
    harness->addChild (stops, { 160, 10, 150, 80 });

    const auto shot = settleAndCapture ("controls-gradients");
    ASSERT_TRUE (shot.isValid());

    EXPECT_EQ (shot.getPixelAt (149, 50).getARGB(), 0xFF00FF00u) << "the right border lies inside the bounds";
    EXPECT_EQ (shot.getPixelAt (80, 89).getARGB(), 0xFF00FF00u) << "so does the bottom one";
    EXPECT_EQ (shot.getPixelAt (150, 50).getARGB(), backdropColour);
    EXPECT_TRUE (isNear (shot.getPixelAt (12, 12), 0xFF000000, 8)) << "top left";
    EXPECT_TRUE (isNear (shot.getPixelAt (147, 12), 0xFFFF0000, 8)) << "top right";
    EXPECT_TRUE (isNear (shot.getPixelAt (12, 87), 0xFF0000FF, 8)) << "bottom left";
    EXPECT_TRUE (isNear (shot.getPixelAt (147, 87), 0xFFFFFFFF, 8)) << "bottom right";

    EXPECT_TRUE (isNear (shot.getPixelAt (160, 50), 0xFFFF0000, 6));
    EXPECT_TRUE (isNear (shot.getPixelAt (235, 50), 0xFF00FF00, 6));
    EXPECT_TRUE (isNear (shot.getPixelAt (309, 50), 0xFF0000FF, 6));
}
