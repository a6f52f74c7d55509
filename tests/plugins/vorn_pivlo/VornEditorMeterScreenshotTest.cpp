// Pivlo64's twelve channel bars, as the product makes them, on a real
// context (Mesa under Xvfb) at known levels, with pixel reads of lit and
// unlit segments over the backdrop. Pictures go to <build>/screenshots.

#include "VornEditorMeter.h"

#include <meters/ZuMeterScreenshotFixture.h>

using namespace zu::test;

namespace
{
class VornEditorMeterScreenshotTest : public MeterScreenshotFixture
{
protected:
    // Destroyed after the fixture's TearDown has closed the window.
    std::array<std::unique_ptr<ZuJuceDynamicDisplayLevelMeter>, 12> bars;
};
} // namespace

TEST_F (VornEditorMeterScreenshotTest, TwelveBarsAtKnownLevels)
{
    // Lower segment [-40, -20] lit above -30 dB, upper [-20, 0] above -10 dB.
    const float levels[12] = { -50.0f, -35.0f, -30.0f, -29.0f, -20.0f, -15.0f, -10.0f, -9.9f, -5.0f, 0.0f, 3.0f, -1000.0f };
    for (int i = 0; i < 12; ++i)
    {
        observers[(size_t) i] = new LevelStubObserver (levels[i]);
        bars[(size_t) i] = makeVornEditorMeter (nullptr);
        bars[(size_t) i]->setObserver (observers[(size_t) i].get());
        harness->addChild (*bars[(size_t) i], pivloBarBounds (12, i));
    }

    const auto shot = settleAndCapture ("meters-pivlo-twelve");
    ASSERT_TRUE (shot.isValid());
    saveEnlarged (shot.getClippedImage ({ 150, 40, 150, 16 }), "meters-pivlo-twelve-x6", 6);

    const auto lit = overMeterBackdrop (0xFF019A01, 160), unlit = overMeterBackdrop (0xFF019A01, 50);
    for (int i = 0; i < 12; ++i)
    {
        const auto bar = pivloBarBounds (12, i);
        const bool lowerLit = levels[i] > -30.0f, upperLit = levels[i] > -10.0f;
        const int cx = bar.getCentreX();
        SCOPED_TRACE ("bar " + std::to_string (i) + " at " + std::to_string (levels[i]) + " dB");
        EXPECT_TRUE (isNearColour (shot.getPixelAt (cx, bar.getY() + 3), lowerLit ? lit : unlit));
        EXPECT_TRUE (isNearColour (shot.getPixelAt (cx, bar.getY() + 4), lowerLit ? lit : unlit));
        EXPECT_TRUE (isNearColour (shot.getPixelAt (cx, bar.getY() + 0), upperLit ? lit : unlit));
        EXPECT_TRUE (isNearColour (shot.getPixelAt (cx, bar.getY() + 1), upperLit ? lit : unlit));
        EXPECT_EQ (shot.getPixelAt (cx, bar.getY() + 2).getARGB(), meterBackdropColour) << "the gap";
        EXPECT_EQ (shot.getPixelAt (cx, bar.getY() + 5).getARGB(), meterBackdropColour);
        EXPECT_EQ (shot.getPixelAt (bar.getRight(), bar.getY() + 3).getARGB(), meterBackdropColour) << "the space between bars";
    }
    EXPECT_TRUE (isNearColour (shot.getPixelAt (pivloBarBounds (12, 0).getX(), 48), unlit)) << "left edge of bar 0";
}
