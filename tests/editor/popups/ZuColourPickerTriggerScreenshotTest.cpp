// The colour trigger's popup as drawn on a real context (Mesa under Xvfb);
// the picture is saved under <build>/screenshots.

#include "ZuControlTestSupport.h"
#include "ZuOglHarness.h"

#include <editor/popups/ZuJuceColourPickerTriggerButton.h>
#include <gui/widgets/ZuJuceColourPalette.h>

#include <gtest/gtest.h>

using namespace zu::test;

namespace
{
// The backdrop's fill, fully opaque, so the `over` blends below always land on a solid base
// colour.
constexpr juce::uint32 backdropColour = 0xFF30A030;

/** A fill under everything, so the blends have something to show over. */
struct Backdrop : ZuOglChildComponent
{
    // Given the harness's whole 600 x 260 area, so every pixel the popup leaves uncovered shows
    // this colour.
    Backdrop() : ZuOglChildComponent ("backdrop") {}
    void paintGL (juce::uint32) override { fillRect (getLocalBounds(), backdropColour); }
};

::testing::AssertionResult near (juce::Colour actual, juce::Colour expected)
{
    // Each of red, green and blue may differ by up to 3, which absorbs rounding in GPU blending;
    // alpha is not compared.
    if (std::abs (actual.getRed() - expected.getRed()) <= 3 && std::abs (actual.getGreen() - expected.getGreen()) <= 3 && std::abs (actual.getBlue() - expected.getBlue()) <= 3)
        return ::testing::AssertionSuccess();
    // The failure message names both colours, so a broken expectation shows what was actually
    // drawn.
    return ::testing::AssertionFailure() << actual.toDisplayString (false) << " is not " << expected.toDisplayString (false);
}

// Source-over blending onto an opaque colour: the result moves from `under` toward `top` made
// opaque, by `top`'s alpha. With alpha 0.6, each channel is 60% top and 40% under.
juce::Colour over (juce::Colour top, juce::Colour under)
{
    return under.interpolatedWith (top.withAlpha (1.0f), top.getFloatAlpha());
}
} // namespace

TEST (ZuColourPickerTriggerScreenshotTest, TheOpenPickerFromTheRightWithOpacityHoverAndSelection)
{
    // Fails rather than skips, so a missing display cannot pass unnoticed.
    ASSERT_TRUE (ZuOglHarness::hasDisplay()) << "needs an X display: run under xvfb-run -a";

    constexpr int colourId = 5, opacityId = 4; // "Gain" and "Audio Thru" of the test processor
    Backdrop backdrop;
    ZuJuceColourPickerTriggerButton trigger (colourId);
    auto harness = std::make_unique<ZuOglHarness> (600, 260);
    harness->getProcessor().setParam (colourId, 0.043f); // palette (7, 1)
    harness->getProcessor().setParam (opacityId, 0.6f);
    harness->addChild (backdrop, { 0, 0, 600, 260 });
    harness->addChild (trigger, { 10, 10, 40, 20 });
    trigger.setOpacityParameter (opacityId);
    trigger.setPlacement (ZuJuceColourPickerTriggerButton::fromRight, 10, 20, 300, 220);
    trigger.openPopup();

    // Unbound before the window (and its editor) goes: a bound control tells its editor as it goes.
    const auto unbind = [&] (void*) {
        if (auto* p = trigger.getPicker())
            p->attachToParameter (ZJ_NO_PARAM_ID, &harness->getEditor());
        trigger.getOpacityField().attachToParameter (ZJ_NO_PARAM_ID, &harness->getEditor());
    };
    // The deleter runs at scope exit. This object is declared after the harness, so it is
    // destroyed first and the controls unbind while the editor still exists.
    const std::unique_ptr<void, std::function<void (void*)>> unbindsFirst (&trigger, unbind);

    auto* picker = trigger.getPicker();
    ASSERT_NE (picker, nullptr);
    ASSERT_TRUE (harness->startRendering());
    // Two frames let the grid lay out, so the cell geometry read next is final.
    ASSERT_TRUE (harness->waitForFrames (2)); // laid out
    const auto& grid = picker->getGrid();
    picker->mouseMove (mouseEventAt (*picker, grid.getCellBounds (20, 12).getCentre().toFloat()));
    // Moves the harness clock on, so anything timed from the hover has had 150 ms by the time the
    // four frames below are drawn.
    harness->getClock().advanceMilliseconds (150.0);
    ASSERT_TRUE (harness->waitForFrames (4));
    const auto picture = harness->capture ("colour-trigger-open");
    ASSERT_TRUE (picture.isValid());

    // The picker 10 pixels from the right edge: x 290.
    ASSERT_EQ (picker->getBounds(), juce::Rectangle<int> (290, 20, 300, 220));
    // Maps a point in the picker's own coordinates to the capture, using the picker origin (290,
    // 20).
    const auto at = [&] (juce::Point<int> p) { return picture.getPixelAt (290 + p.x, 20 + p.y); };

    const auto green = juce::Colour (backdropColour);
    const auto colour = paletteColourForIndex (43);
    // The expected popup background: half-transparent black blended over the backdrop.
    const auto dimmed = over (juce::Colour (0x80000000), green);
    EXPECT_TRUE (near (picture.getPixelAt (100, 250), dimmed)) << "the dimmed editor";
    EXPECT_TRUE (near (picture.getPixelAt (289, 100), dimmed)) << "left of the picker";
    // (30, 20) lies inside the trigger's 10..50 by 10..30 bounds. The expected colour is the
    // swatch at 0.6 opacity over the dimmed backdrop, so the trigger is drawn above the dimming.
    EXPECT_TRUE (near (picture.getPixelAt (30, 20), over (colour.withAlpha (0.6f), dimmed))) << "the trigger, over the background, at the field's opacity";

    // Checks two corner cells, the selected cell and the hovered cell. Each swatch centre must
    // show the palette colour of that cell's own index.
    for (const auto cell : { juce::Point<int> (0, 0), juce::Point<int> (7, 1), juce::Point<int> (35, 0), juce::Point<int> (20, 12) })
        EXPECT_TRUE (near (at (grid.getSwatchBounds (cell.x, cell.y).getCentre()), paletteColourForIndex (grid.cellIndex (cell.x, cell.y)))) << cell.toString();
    // Four pixels in from the cell's top-left corner, on its top edge, where the selection is
    // marked in white.
    EXPECT_TRUE (near (at (grid.getCellBounds (7, 1).getPosition() + juce::Point<int> (4, 0)), juce::Colours::white)) << "the selection";
    EXPECT_TRUE (near (at (grid.getCellBounds (20, 12).getPosition() + juce::Point<int> (4, 0)), juce::Colour (0xFF808080))) << "the hover";
    // Pixel (1, 1) of the picker sits outside the grid and shows the picker's own background.
    EXPECT_TRUE (near (at ({ 1, 1 }), juce::Colour (ZuJuceColourPicker::backgroundColour)));

    // The Close button (grey) and the opacity field (dark) along the bottom edge.
    const auto close = trigger.getCloseButton().getBounds();
    // Close sits 55 px left of the picker's right edge and 20 px above its bottom: 590 - 55 = 535,
    // 240 - 20 = 220.
    EXPECT_EQ (close, juce::Rectangle<int> (535, 220, 50, 20));
    EXPECT_TRUE (near (picture.getPixelAt (close.getX() + 1, close.getY() + 1), juce::Colour (0xFF555555)));
    const auto field = trigger.getOpacityField().getBounds();
    EXPECT_EQ (field, juce::Rectangle<int> (350, 215, 50, 20));
    EXPECT_TRUE (near (picture.getPixelAt (field.getRight() - 2, field.getY() + 1), juce::Colour (0xFF323232)));
    // Cell (8, 16) is in the bottom row. Translating by the picker origin gives capture
    // coordinates to compare with the field's y.
    const auto bottomSwatch = grid.getSwatchBounds (8, 16).translated (290, 20);
    EXPECT_LT (bottomSwatch.getBottom(), field.getY()) << "the grid ends above the opacity row";
    EXPECT_TRUE (near (picture.getPixelAt (bottomSwatch.getCentreX(), bottomSwatch.getCentreY()), paletteColourForIndex (grid.cellIndex (8, 16))));

    // Light ink of "Opacity" inside its label.
    const auto label = trigger.getOpacityLabel().getBounds();
    // Brightness is taken as the plain sum of the three channels.
    const auto sum = [] (juce::Colour c) { return c.getRed() + c.getGreen() + c.getBlue(); };
    int bright = 0;
    for (int y = label.getY(); y < label.getBottom(); ++y)
        for (int x = label.getX(); x < label.getRight(); ++x)
            bright += sum (picture.getPixelAt (x, y)) > sum (juce::Colour (ZuJuceColourPicker::backgroundColour)) + 150 ? 1 : 0;
    // More than 15 bright pixels shows the label text was actually drawn, not just its box.
    EXPECT_GT (bright, 15);
}
