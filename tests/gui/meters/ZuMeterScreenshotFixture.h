#pragma once

#include "ZuMeterTestSupport.h"
#include "ZuOglHarness.h"
#include "opengl/ZuOglTestChildren.h"

#include <gui/meters/ZuJuceDynamicDisplayLevelMeter.h>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace zu::test
{

/** The backdrop the meter screenshots are drawn over. */
constexpr juce::uint32 meterBackdropColour = 0xFF102040;

/** A colour at an alpha over the backdrop, as GL blends it (source alpha, one minus source alpha). */
inline juce::uint32 overMeterBackdrop (juce::uint32 colour, int alpha)
{
    const juce::Colour c (colour), b (meterBackdropColour);
    const auto mix = [alpha] (int src, int dst) { return (juce::uint8) ((src * alpha + dst * (255 - alpha) + 127) / 255); };
    return juce::Colour (mix (c.getRed(), b.getRed()), mix (c.getGreen(), b.getGreen()), mix (c.getBlue(), b.getBlue())).getARGB();
}

/** Whether a pixel is within a tolerance of a colour in each of red, green and blue. */
inline ::testing::AssertionResult isNearColour (juce::Colour actual, juce::uint32 expected, int tolerance = 3)
{
    const juce::Colour e (expected);
    if (std::abs (actual.getRed() - e.getRed()) <= tolerance && std::abs (actual.getGreen() - e.getGreen()) <= tolerance
        && std::abs (actual.getBlue() - e.getBlue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.toDisplayString (true) << " is not within " << tolerance << " of " << e.toDisplayString (true);
}

/** The picture scaled up without smoothing, for people to look at. */
inline void saveEnlarged (const juce::Image& picture, const juce::String& name, int factor)
{
    juce::Image big (juce::Image::ARGB, picture.getWidth() * factor, picture.getHeight() * factor, false);
    for (int y = 0; y < big.getHeight(); ++y)
        for (int x = 0; x < big.getWidth(); ++x)
            big.setPixelAt (x, y, picture.getPixelAt (x / factor, y / factor));
    saveScreenshot (big, name);
}

/** Meters on a real context (Mesa under Xvfb): a 450 x 117 window over the
    backdrop; the tests add meters and capture them. Skips without a display. */
class MeterScreenshotFixture : public ::testing::Test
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
    std::array<ZuJuceDynamicDisplayLevelMeter, 12> meters;
    std::unique_ptr<ZuOglHarness> harness;
    FillChild backdrop { meterBackdropColour };
};

} // namespace zu::test
