// The meters as drawn on a real context (Mesa under Xvfb): a horizontal and
// a reversed meter, with pixel reads of lit and unlit segments over the
// backdrop (Pivlo64's twelve bars: tests/plugins/vorn_pivlo). Pictures go to
// <build>/screenshots.

#include "ZuMeterScreenshotFixture.h"

using namespace zu::test;
using Meter = ZuJuceDynamicDisplayLevelMeter;

using MeterScreenshotTest = MeterScreenshotFixture;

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
    EXPECT_TRUE (isNearColour (shot.getPixelAt (segmentX (0), 15), overMeterBackdrop (0xFF00C000, 160))) << "[-40, -35] lit green";
    EXPECT_TRUE (isNearColour (shot.getPixelAt (segmentX (3), 15), overMeterBackdrop (0xFF00C000, 160))) << "[-25, -20] lit in the zone of its top, -20: green";
    EXPECT_TRUE (isNearColour (shot.getPixelAt (segmentX (4), 15), overMeterBackdrop (0xFFE0E000, 160))) << "[-20, -15] holds -17: the zone of -17, yellow";
    EXPECT_TRUE (isNearColour (shot.getPixelAt (segmentX (5), 15), overMeterBackdrop (0xFFFFFFFF, 255))) << "[-15, -10] holds hold A in white";
    EXPECT_TRUE (isNearColour (shot.getPixelAt (segmentX (6), 15), overMeterBackdrop (0xFFFF0000, 50))) << "[-10, -5] unlit in the zone of -5: red";
    EXPECT_TRUE (isNearColour (shot.getPixelAt (segmentX (7), 15), overMeterBackdrop (0xFFFF0000, 50))) << "[-5, 0] unlit red";
    EXPECT_EQ (shot.getPixelAt (20 + 19, 15).getARGB(), meterBackdropColour) << "the gap after the first segment";

    // Reversed: segment k from the top covers [-4 (k + 1), -4 k] at y = 10 + 16 k, 15 pixels tall.
    const auto segmentY = [] (int k) { return 10 + 16 * k + 7; };
    EXPECT_TRUE (isNearColour (shot.getPixelAt (405, segmentY (0)), overMeterBackdrop (0xFFFF8000, 160))) << "[-4, 0] lit";
    EXPECT_TRUE (isNearColour (shot.getPixelAt (405, segmentY (1)), overMeterBackdrop (0xFFFF8000, 160))) << "[-8, -4] lit";
    EXPECT_TRUE (isNearColour (shot.getPixelAt (405, segmentY (2)), overMeterBackdrop (0xFFFF8000, 50))) << "[-12, -8]: its middle at -10 is not above -10";
    EXPECT_TRUE (isNearColour (shot.getPixelAt (405, segmentY (5)), overMeterBackdrop (0xFFFF8000, 50))) << "[-24, -20] unlit";
    EXPECT_EQ (shot.getPixelAt (405, 10 + 15).getARGB(), meterBackdropColour) << "the gap below the top segment";
}
