// The meters as drawn on a real context (Mesa under Xvfb): Pivlo64's twelve
// bars at known levels, a horizontal and a reversed meter, with pixel reads
// of lit and unlit segments over the backdrop. Pictures go to
// <build>/screenshots.

#include "ZuMeterTestSupport.h"
#include "ZuOglHarness.h"
#include "opengl/ZuOglTestChildren.h"

#include <gui/meters/ZuJuceDynamicDisplayLevelMeter.h>

#include <gtest/gtest.h>

using namespace zu::test;
using Meter = ZuJuceDynamicDisplayLevelMeter;

namespace
{
constexpr juce::uint32 backdropColour = 0xFF102040;

/** A colour at an alpha over the backdrop, as GL blends it (source alpha, one minus source alpha). */
juce::uint32 over (juce::uint32 colour, int alpha)
{
    const juce::Colour c (colour), b (backdropColour);
    const auto mix = [alpha] (int src, int dst) { return (juce::uint8) ((src * alpha + dst * (255 - alpha) + 127) / 255); };
    return juce::Colour (mix (c.getRed(), b.getRed()), mix (c.getGreen(), b.getGreen()), mix (c.getBlue(), b.getBlue())).getARGB();
}

::testing::AssertionResult isNear (juce::Colour actual, juce::uint32 expected, int tolerance = 3)
{
    const juce::Colour e (expected);
    if (std::abs (actual.getRed() - e.getRed()) <= tolerance && std::abs (actual.getGreen() - e.getGreen()) <= tolerance
        && std::abs (actual.getBlue() - e.getBlue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.toDisplayString (true) << " is not within " << tolerance << " of " << e.toDisplayString (true);
}

/** The picture scaled up without smoothing, for people to look at. */
void saveEnlarged (const juce::Image& picture, const juce::String& name, int factor)
{
    juce::Image big (juce::Image::ARGB, picture.getWidth() * factor, picture.getHeight() * factor, false);
    for (int y = 0; y < big.getHeight(); ++y)
        for (int x = 0; x < big.getWidth(); ++x)
            big.setPixelAt (x, y, picture.getPixelAt (x / factor, y / factor));
    saveScreenshot (big, name);
}

class MeterScreenshotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! ZuOglHarness::hasDisplay())
            GTEST_SKIP() << "needs an X display: run under xvfb-run -a";
        harness = std::make_unique<ZuOglHarness> (450, 117);
        harness->addChild (backdrop, { 0, 0, 450, 117 });
    }

    // The window goes (and with it the context) before any component it draws.
    void TearDown() override { harness.reset(); }

    juce::Image settleAndCapture (const juce::String& name)
    {
        EXPECT_TRUE (harness->startRendering());
        EXPECT_TRUE (harness->waitForFrames (3));
        return harness->capture (name);
    }

    // Declared before the harness, so that they outlive it even when a test
    // stops early: the window (and its render thread) goes first, in TearDown.
    std::array<LevelStubObserver::Ptr, 12> observers;
    std::array<Meter, 12> meters;
    std::unique_ptr<ZuOglHarness> harness;
    FillChild backdrop { backdropColour };
};
} // namespace

TEST_F (MeterScreenshotTest, PivloTwelveMetersAtKnownLevels)
{
    // Lower segment [-40, -20] lit above -30 dB, upper [-20, 0] above -10 dB.
    const float levels[12] = { -50.0f, -35.0f, -30.0f, -29.0f, -20.0f, -15.0f, -10.0f, -9.9f, -5.0f, 0.0f, 3.0f, -1000.0f };
    for (int i = 0; i < 12; ++i)
    {
        observers[(size_t) i] = new LevelStubObserver (levels[i]);
        meters[(size_t) i].setObserver (observers[(size_t) i].get());
        configureAsPivloMeter (meters[(size_t) i]);
        harness->addChild (meters[(size_t) i], pivloBarBounds (12, i));
    }

    const auto shot = settleAndCapture ("meters-pivlo-twelve");
    ASSERT_TRUE (shot.isValid());
    saveEnlarged (shot.getClippedImage ({ 150, 40, 150, 16 }), "meters-pivlo-twelve-x6", 6);

    const auto lit = over (0xFF019A01, 160), unlit = over (0xFF019A01, 50);
    for (int i = 0; i < 12; ++i)
    {
        const auto bar = pivloBarBounds (12, i);
        const bool lowerLit = levels[i] > -30.0f, upperLit = levels[i] > -10.0f;
        const int cx = bar.getCentreX();
        SCOPED_TRACE ("bar " + std::to_string (i) + " at " + std::to_string (levels[i]) + " dB");
        EXPECT_TRUE (isNear (shot.getPixelAt (cx, bar.getY() + 3), lowerLit ? lit : unlit));
        EXPECT_TRUE (isNear (shot.getPixelAt (cx, bar.getY() + 4), lowerLit ? lit : unlit));
        EXPECT_TRUE (isNear (shot.getPixelAt (cx, bar.getY() + 0), upperLit ? lit : unlit));
        EXPECT_TRUE (isNear (shot.getPixelAt (cx, bar.getY() + 1), upperLit ? lit : unlit));
        EXPECT_EQ (shot.getPixelAt (cx, bar.getY() + 2).getARGB(), backdropColour) << "the gap";
        EXPECT_EQ (shot.getPixelAt (cx, bar.getY() + 5).getARGB(), backdropColour);
        EXPECT_EQ (shot.getPixelAt (bar.getRight(), bar.getY() + 3).getARGB(), backdropColour) << "the space between bars";
    }
    EXPECT_TRUE (isNear (shot.getPixelAt (pivloBarBounds (12, 0).getX(), 48), unlit)) << "left edge of bar 0";
}

TEST_F (MeterScreenshotTest, HorizontalAndReversedMeters)
{
    // Horizontal, -40 .. 0 in 5 dB steps over 160 pixels (4 per dB): level
    // -17 dB, hold A at -12 dB in its own colour; zones green to -20, yellow to -6, red.
    LevelStubObserver::Ptr horizontalLevel = new LevelStubObserver (-12.0f);
    auto& horizontal = meters[0];
    horizontal.setObserver (horizontalLevel.get());
    horizontal.setOrientation (Meter::horizontal);
    horizontal.setMinDb (-40.0f);
    horizontal.setStepDb (5.0f);
    horizontal.setZoneThreshold (0, -20.0f);
    horizontal.setZoneColour (0, 0xFF00C000);
    horizontal.setZoneThreshold (1, -6.0f);
    horizontal.setZoneColour (1, 0xFFE0E000);
    horizontal.setZoneThreshold (2, 0.0f);
    horizontal.setZoneColour (2, 0xFFFF0000);
    horizontal.setHoldAColour (0xFFFFFFFF);
    harness->addChild (horizontal, { 20, 10, 160, 12 });

    // Reversed (gain reduction), -24 .. 0 in 4 dB steps over 96 pixels: lit
    // from the top down to -10 dB.
    LevelStubObserver::Ptr reduction = new LevelStubObserver (-10.0f);
    auto& reversed = meters[1];
    reversed.setObserver (reduction.get());
    reversed.setReversed (true);
    reversed.setShowHoldA (false);
    reversed.setMinDb (-24.0f);
    reversed.setStepDb (4.0f);
    reversed.setZoneColour (0, 0xFFFF8000);
    harness->addChild (reversed, { 400, 10, 12, 96 });

    // The first frame at -12 dB sets hold A; then the level drops to -17 dB.
    ASSERT_TRUE (harness->startRendering());
    horizontalLevel->setLevel (-17.0f);
    ASSERT_TRUE (harness->waitForFrames (3));
    const auto shot = harness->capture ("meters-horizontal-reversed");
    ASSERT_TRUE (shot.isValid());
    saveEnlarged (shot.getClippedImage ({ 0, 0, 450, 117 }), "meters-horizontal-reversed-x3", 3);

    // Horizontal: segment k covers [-40 + 5k, -35 + 5k] at x = 20 + 20k, 19 pixels wide.
    const auto segmentX = [] (int k) { return 20 + 20 * k + 9; };
    EXPECT_TRUE (isNear (shot.getPixelAt (segmentX (0), 15), over (0xFF00C000, 160))) << "[-40, -35] lit green";
    EXPECT_TRUE (isNear (shot.getPixelAt (segmentX (3), 15), over (0xFF00C000, 160))) << "[-25, -20] lit in the zone of its top, -20: green";
    EXPECT_TRUE (isNear (shot.getPixelAt (segmentX (4), 15), over (0xFFE0E000, 160))) << "[-20, -15] holds -17: the zone of -17, yellow";
    EXPECT_TRUE (isNear (shot.getPixelAt (segmentX (5), 15), over (0xFFFFFFFF, 255))) << "[-15, -10] holds hold A in white";
    EXPECT_TRUE (isNear (shot.getPixelAt (segmentX (6), 15), over (0xFFFF0000, 50))) << "[-10, -5] unlit in the zone of -5: red";
    EXPECT_TRUE (isNear (shot.getPixelAt (segmentX (7), 15), over (0xFFFF0000, 50))) << "[-5, 0] unlit red";
    EXPECT_EQ (shot.getPixelAt (20 + 19, 15).getARGB(), backdropColour) << "the gap after the first segment";

    // Reversed: segment k from the top covers [-4 (k + 1), -4 k] at y = 10 + 16 k, 15 pixels tall.
    const auto segmentY = [] (int k) { return 10 + 16 * k + 7; };
    EXPECT_TRUE (isNear (shot.getPixelAt (405, segmentY (0)), over (0xFFFF8000, 160))) << "[-4, 0] lit";
    EXPECT_TRUE (isNear (shot.getPixelAt (405, segmentY (1)), over (0xFFFF8000, 160))) << "[-8, -4] lit";
    EXPECT_TRUE (isNear (shot.getPixelAt (405, segmentY (2)), over (0xFFFF8000, 50))) << "[-12, -8]: its middle at -10 is not above -10";
    EXPECT_TRUE (isNear (shot.getPixelAt (405, segmentY (5)), over (0xFFFF8000, 50))) << "[-24, -20] unlit";
    EXPECT_EQ (shot.getPixelAt (405, 10 + 15).getARGB(), backdropColour) << "the gap below the top segment";
}
