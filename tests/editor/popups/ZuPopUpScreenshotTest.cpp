// A popup as drawn on a real context (Mesa under Xvfb); the picture is saved
// under <build>/screenshots.

#include "ZuOglHarness.h"

#include <editor/popups/ZuJucePopUpTriggerButton.h>

#include <gtest/gtest.h>

using namespace zu::test;

namespace
{
/** A fill under everything, so the blends have something to show over. */
struct Backdrop : ZuOglChildComponent
{
    // Fills its whole bounds with opaque green 0xFF30A030. The expected colours further down are
    // blended over this same value, so the two must be changed together.
    Backdrop() : ZuOglChildComponent ("backdrop") {}
    void paintGL (juce::uint32) override { fillRect (getLocalBounds(), 0xFF30A030); }
};

::testing::AssertionResult near (juce::Colour actual, juce::Colour expected)
{
    // Compares red, green and blue only, each within 3, and ignores alpha. This leaves room for
    // the rounding of blends on a real GL context. On failure the message shows both colours.
    if (std::abs (actual.getRed() - expected.getRed()) <= 3 && std::abs (actual.getGreen() - expected.getGreen()) <= 3 && std::abs (actual.getBlue() - expected.getBlue()) <= 3)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.toDisplayString (false) << " is not " << expected.toDisplayString (false);
}

// Composites the ARGB colour top over the opaque colour under.
juce::Colour over (juce::uint32 top, juce::Colour under)
{
    const juce::Colour c (top);
    // Moves from under toward top's opaque colour by top's alpha. For example, 0x80000000 over the
    // backdrop takes its green 160 to about 80, about half of it.
    return under.interpolatedWith (c.withAlpha (1.0f), c.getFloatAlpha());
}
} // namespace

TEST (ZuPopUpScreenshotTest, TheDefaultPopupDimsTheEditorAndShowsItsPanelAndClose)
{
    // Rendering on a real context needs a display, so the test fails here, with a hint, rather
    // than crashing later.
    ASSERT_TRUE (ZuOglHarness::hasDisplay()) << "needs an X display: run under xvfb-run -a";

    Backdrop backdrop;
    ZuJucePopUpTriggerButton trigger;
    auto harness = std::make_unique<ZuOglHarness> (535, 267);
    harness->addChild (backdrop, { 0, 0, 535, 267 });
    harness->addChild (trigger, { 5, 5, 20, 20 });
    // The popup is opened before rendering starts, so every frame drawn already includes it.
    trigger.openPopup();
    ASSERT_TRUE (harness->startRendering());
    ASSERT_TRUE (harness->waitForFrames (2));
    // The later frames are drawn with the harness clock 150 ms on, so anything that runs by that
    // clock has moved before the capture.
    harness->getClock().advanceMilliseconds (150.0);
    ASSERT_TRUE (harness->waitForFrames (4));
    const auto picture = harness->capture ("popup-default");
    // The harness is torn down before any check. Only the captured picture is used after this.
    harness.reset();
    ASSERT_TRUE (picture.isValid());

    const auto green = juce::Colour (0xFF30A030);
    // 0x80000000 is a half-black veil over the whole editor. The panel at 0xF0404040 is blended
    // over that veil, not over the bare green.
    const auto dimmed = over (0x80000000, green);
    const auto panel = over (0xF0404040, dimmed);
    EXPECT_TRUE (near (picture.getPixelAt (10, 260), dimmed)) << "background over the whole editor";
    EXPECT_TRUE (near (picture.getPixelAt (29, 100), dimmed)) << "left of the panel";
    EXPECT_TRUE (near (picture.getPixelAt (30, 30), panel)) << "the panel's corner";
    // The panel is the 535 x 267 editor less 30 on each side: x runs from 30 to 504 (475 wide) and
    // y from 30 to 236 (207 high). So x 505 is the first dimmed pixel again.
    EXPECT_TRUE (near (picture.getPixelAt (504, 236), panel)) << "the panel's last pixel";
    EXPECT_TRUE (near (picture.getPixelAt (505, 236), dimmed));
    EXPECT_TRUE (near (picture.getPixelAt (432, 210), over (0x64FF8040, panel))) << "the Close button's fill";

    // The word "Close" is drawn in light ink inside the button.
    const auto fill = over (0x64FF8040, panel);
    // Sums red, green and blue. Text is detected as pixels whose sum tops the button fill's sum by
    // more than 150.
    const auto sum = [] (juce::Colour c) { return c.getRed() + c.getGreen() + c.getBlue(); };
    int bright = 0;
    for (int y = 209; y < 225; ++y)
        for (int x = 431; x < 483; ++x)
            bright += sum (picture.getPixelAt (x, y)) > sum (fill) + 150 ? 1 : 0;
    // The 52 x 16 window covers the label. More than 15 bright pixels counts as the word having
    // been drawn.
    EXPECT_GT (bright, 15);
}
