// The immersive display on a real context (Mesa under Xvfb): the 5.1 circle,
// then a haze from a fixed spectrum; every picture checked here is saved
// under <build>/screenshots.

#include "ZuOglScreenshotFixture.h"
#include "ZuPictureProbes.h"

#include <gui/buttons/ZuJuceButton.h>
#include <gui/displays/SpatialHazeDynamicDisplay.h>
#include <gui/displays/SurroundStripLayout.h>

#include <gtest/gtest.h>

using namespace zu::test;

namespace
{
constexpr float degrees = juce::MathConstants<float>::pi / 180.0f;

class DisplayScreenshotTest : public ZuOglScreenshotFixture
{
protected:
    DisplayScreenshotTest() : ZuOglScreenshotFixture (260, 260) {}
};
} // namespace

TEST_F (DisplayScreenshotTest, TheFiveOneCircleThenAHazeFromAFixedSpectrum)
{
    SpatialHazeDynamicDisplay haze;
    haze.showLayout (0); // 5.1: L, C, R, Ls, Rs
    haze.getRandom().setSeed (2026);
    juce::ReferenceCountedObjectPtr<ZuJuceObserverComplexSpectrum> observer (new ZuJuceObserverComplexSpectrum (6, 128));
    haze.setObserver (observer.get());
    harness->addChild (haze, { 10, 10, 240, 240 });
    WindowClosesFirst closesFirst { harness };

    // Silence: the disc, its rings and the five spokes alone.
    const auto circle = settleAndCapture ("display-haze-5_1-circle");
    ASSERT_TRUE (circle.isValid());
    const juce::Point<float> centre (10.0f + 120.0f, 10.0f + 120.5f);
    const float radius = 120.5f;
    const auto at = [&] (float angleDegrees, float distance) { return (centre + juce::Point<float> (std::sin (angleDegrees * degrees), -std::cos (angleDegrees * degrees)) * distance * radius).toInt(); };

    EXPECT_LT (brightestAround (circle, at (150.0f, 0.62f), 2), 8) << "the disc is black between rings and spokes";
    for (const float ring : { 0.25f, 0.5f, 0.75f })
        EXPECT_GT (brightestAround (circle, at (180.0f, ring), 1), 0x14) << "ring " << ring;
    for (const float spoke : { -120.0f, -30.0f, 0.0f, 30.0f, 120.0f })
        EXPECT_GT (brightestAround (circle, at (spoke, 0.62f), 1), 0x14) << "spoke at " << spoke;
    EXPECT_LT (brightestAround (circle, at (180.0f, 0.62f), 2), 8) << "no spoke behind: the LFE has none";
    EXPECT_EQ (circle.getPixelAt (12, 12).getARGB() & 0xFFFFFF, backdropColour & 0xFFFFFF) << "outside the circle";

    // L alone at 0 dB in the low bins (half the radius out), L, R and
    // channel 4 (in front for five speakers) mixed in the middle ones, Ls and
    // Rs together at -20 dB in the high ones (behind, 0.3 out).
    ZuJuceObserverComplexSpectrum::ComplexStore spectrum (6, 128);
    for (int bin = 1; bin <= 20; ++bin)
        spectrum.getChannelData (0)[bin] = { 1.0, 0.0 };
    for (int bin = 22; bin <= 36; ++bin)
    {
        spectrum.getChannelData (0)[bin] = { 0.7, 0.0 };
        spectrum.getChannelData (1)[bin] = { 0.4, 0.0 };
        spectrum.getChannelData (4)[bin] = { 0.5, 0.0 };
    }
    for (int bin = 40; bin <= 60; ++bin)
    {
        spectrum.getChannelData (2)[bin] = { std::sqrt (0.1), 0.0 };
        spectrum.getChannelData (3)[bin] = { std::sqrt (0.1), 0.0 };
    }
    observer->publishSpectrum (spectrum);
    ASSERT_TRUE (harness->waitForFrames (40));
    const auto picture = settleAndCapture ("display-haze-5_1-fixed-spectrum");

    const int left = brightestAround (picture, at (-30.0f, 0.5f), 3);
    const int behind = brightestAround (picture, at (180.0f, 0.3f), 3);
    const int side = brightestAround (picture, at (90.0f, 0.5f), 3);
    EXPECT_GT (left, 60) << "the haze of L";
    EXPECT_GT (behind, 20) << "Ls and Rs meet behind";
    EXPECT_GT (left, side + 30) << "no channel to the right side";
    EXPECT_EQ (picture.getPixelAt (12, 12).getARGB() & 0xFFFFFF, backdropColour & 0xFFFFFF) << "the target is drawn only over the display";
}

TEST_F (DisplayScreenshotTest, TheStripLayoutWithItsLabels)
{
    struct Strip : ZuJuceButton
    {
        using ZuJuceButton::ZuJuceButton;
        void paintGL (juce::uint32) override
        {
            SurroundStripLayout::paint (*this, getLocalBounds(), true, [this] (int channel) { return colours.getSpeakerColour (channel); });
        }
        SpatialHazeDynamicDisplay colours; // the speakers' default colours
    };
    Strip strip ("strip");
    harness->addChild (strip, { 10, 10, 240, 120 });
    WindowClosesFirst closesFirst { harness };

    const auto picture = settleAndCapture ("display-strip-labels");
    ASSERT_TRUE (picture.isValid());
    EXPECT_EQ (picture.getPixelAt (10 + 120, 10 + 60).getARGB() & 0xFFFFFF, SurroundStripLayout::lineColour & 0xFFFFFF) << "the centre line";
    EXPECT_EQ (picture.getPixelAt (10 + 60, 10 + 40).getARGB() & 0xFFFFFF, 0u) << "black between the lines";

    // C's label: a white box on the top edge, centred, with its name in black.
    const auto box = speakerLabelBounds (SURROUND_SPEAKER_POSITIONS[0], { 0, 0, 240, 120 }, 0, 0);
    int white = 0, dark = 0;
    for (int y = 11; y < 20; ++y)
        for (int x = 10 + box.getX(); x < 10 + box.getX() + 13; ++x)
            (picture.getPixelAt (x, y).getBrightness() > 0.9f ? white : dark) += 1;
    EXPECT_GT (white, 40) << "the box";
    EXPECT_GT (dark, 3) << "the name";
}
