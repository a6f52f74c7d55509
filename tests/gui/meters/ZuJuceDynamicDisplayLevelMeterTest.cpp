// The level meter through the recording GL table (geometry, colours, holds,
// blink, placeholder), its reset click and its accessors. Pivlo64's meter
// (and the software paint of it) is tested with the product, as the product
// makes it: tests/plugins/vorn_pivlo.

#include "ZuControlTestSupport.h"
#include "ZuMeterTestSupport.h"

#include <gui/meters/ZuJuceDynamicDisplayLevelMeter.h>
#include <core/observers/ZuJuceObserverLevelMeter.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace zu::test;
using Meter = ZuJuceDynamicDisplayLevelMeter;

namespace
{
// The colour every zone starts with. Each default threshold is 150, above the 0 dB top of the
// default range, so every level in range lands in the first zone and is drawn in this grey.
constexpr juce::uint32 grey = 0xFF727272;

// Keeps the colour's low 24 bits and puts the given alpha in the top byte. The lit, unlit and
// partial alphas below are checked as whole colours through this.
juce::uint32 withAlpha (juce::uint32 colour, juce::uint8 alpha)
{
    return ((juce::uint32) alpha << 24) | (colour & 0xFFFFFF);
}

// A rig (manual clock) with one meter on a stub observer.
struct MeterRig
{
    // The default level of -1000 dB lies below every range used here, so the segments stay unlit
    // until a test chooses a level.
    explicit MeterRig (juce::Rectangle<int> bounds = { 0, 0, 10, 100 }, float levelDb = -1000.0f)
        : observer (new LevelStubObserver (levelDb))
    {
        meter.setObserver (observer.get());
        rig.add (meter, bounds);
    }

    // Renders one frame of the rig and returns the rectangles in the order they were drawn.
    std::vector<DrawnRect> frame() { return frameRects (rig); }

    // Members are built in declaration order, so the rig, the observer and the meter all exist
    // before the constructor body attaches the observer and adds the meter.
    ZuOglRecordingRig rig { 200, 120 };
    LevelStubObserver::Ptr observer;
    Meter meter;
};
} // namespace

//==============================================================================
TEST (ZuJuceDynamicDisplayLevelMeterTest, ConstructedValuesAndTheFifteenOperations)
{
    Meter meter;
    EXPECT_EQ (meter.getName(), "ZuJuceDynamicDisplayLevelMeter");
    EXPECT_EQ (meter.getTypeName(), "ZuJuceDynamicDisplayLevelMeter");
    EXPECT_TRUE (meter.isPaintingUnclipped());
    EXPECT_EQ (meter.getObserver(), nullptr);
    EXPECT_EQ (meter.getDisplayColour(), 0xFF000000u);

    EXPECT_EQ (meter.getMinDb(), -60.0f);
    EXPECT_EQ (meter.getMaxDb(), 0.0f);
    EXPECT_EQ (meter.getRangeBottomDb(), -60.0f);
    EXPECT_EQ (meter.getRangeTopDb(), 0.0f);
    EXPECT_EQ (meter.getStepDb(), 1.0f);
    EXPECT_EQ (meter.getOrientation(), Meter::vertical);
    EXPECT_EQ (meter.getSegmentGap(), 1);

    EXPECT_TRUE (meter.showsHoldA());
    EXPECT_FALSE (meter.showsHoldB());
    EXPECT_FALSE (meter.isHoldMarginOff());
    EXPECT_TRUE (meter.blinksWhenOver());
    EXPECT_FALSE (meter.isReversed());
    EXPECT_FALSE (meter.resetsHoldsOnClick());
    EXPECT_EQ (meter.getLitAlpha(), 160);
    EXPECT_EQ (meter.getUnlitAlpha(), 50);
    EXPECT_EQ (meter.getPartialAlpha(), 0);
    EXPECT_EQ (meter.getHoldAColour(), 0u);
    EXPECT_EQ (meter.getSpareColour2(), 0xFFFF0000u);
    EXPECT_EQ (meter.getSpareValue(), 0.1f);

    // Every zone threshold defaults to 150, so the colour lookup picks the first zone for any
    // level up to 150 dB.
    const auto zones = meter.getZones();
    for (int i = 0; i < MeterColourZones::numZones; ++i)
    {
        EXPECT_EQ (zones.thresholds[i], 150.0f);
        EXPECT_EQ (zones.colours[i], grey);
    }

    for (int i : { (int) Meter::holdA, (int) Meter::holdB })
    {
        const auto hold = meter.getHold (i);
        EXPECT_EQ (hold.value, -1000.0f);
        EXPECT_TRUE (hold.falling);
        juce::uint32 bits = 0;
        std::memcpy (&bits, &hold.rateDbPerSecond, sizeof (bits));
        // The rate is checked bit for bit through memcpy, which demands one exact float pattern
        // and no tolerance.
        EXPECT_EQ (bits, 0x41555555u);
        EXPECT_EQ (hold.direction, 1.0f);
        EXPECT_EQ (hold.holdSeconds, 2.0f);
    }

    // The setters only store: the scale waits for the next paint.
    meter.setSize (10, 100);
    meter.setMaxDb (10.0f);
    meter.setMinDb (-40.0f);
    meter.setStepDb (5.0f);
    meter.setOrientation (Meter::horizontal);
    meter.setSegmentGap (2);
    EXPECT_EQ (meter.getRangeTopDb(), 10.0f);
    EXPECT_EQ (meter.getRangeBottomDb(), -40.0f);
    EXPECT_EQ (meter.getStepDb(), 5.0f);
    EXPECT_EQ (meter.getOrientation(), Meter::horizontal);
    EXPECT_EQ (meter.getSegmentGap(), 2);
    // The pixels per dB and the offset stay at 0 until updateScale runs, either directly or from a
    // paint.
    EXPECT_EQ (meter.getPixelsPerDb(), 0.0f);
    EXPECT_EQ (meter.getPixelOffset(), 0);
}

TEST (ZuJuceDynamicDisplayLevelMeterTest, UpdateScaleByOrientation)
{
    Meter meter;
    meter.setSize (100, 50);
    meter.setMinDb (-40.0f);
    meter.setMaxDb (10.0f);

    meter.setOrientation (Meter::vertical);
    meter.updateScale();
    // Vertical scale: the height over the dB range, 50 / (10 - -40) = 1. The offset is trunc (1 x
    // maxDb).
    EXPECT_EQ (meter.getPixelsPerDb(), 1.0f) << "50 pixels over 50 dB";
    EXPECT_EQ (meter.getPixelOffset(), 10) << "trunc (1 x 10)";

    meter.setOrientation (Meter::horizontal);
    meter.updateScale();
    EXPECT_EQ (meter.getPixelsPerDb(), 2.0f);
    // Horizontal scale: the width over the range, 100 / 50 = 2. The offset is measured back from
    // the right edge.
    EXPECT_EQ (meter.getPixelOffset(), 100 - 20) << "width - trunc (2 x 10)";

    meter.setOrientation (7);
    meter.setMaxDb (0.0f);
    meter.updateScale();
    // maxDb changes to 0 here, but the values stay those of the horizontal pass. This shows that
    // an unknown orientation skips the whole computation.
    EXPECT_EQ (meter.getPixelsPerDb(), 2.0f) << "other orientations leave the scale";
    EXPECT_EQ (meter.getPixelOffset(), 80);
}

TEST (ZuJuceDynamicDisplayLevelMeterTest, SetObserverKeepsOneReferenceAndGetObserverHandsOutAnother)
{
    ZuJuceObserverLevelMeter::Ptr first = new ZuJuceObserverLevelMeter();
    ZuJuceObserverLevelMeter::Ptr second = new ZuJuceObserverLevelMeter();
    {
        Meter meter;
        meter.setObserver (first.get());
        // The count starts at 1 from the local Ptr, and the meter adds one more.
        EXPECT_EQ (first->getReferenceCount(), 2);
        meter.setObserver (first.get());
        EXPECT_EQ (first->getReferenceCount(), 2) << "the same observer again takes no second reference";
        {
            auto held = meter.getObserver();
            EXPECT_EQ (held.get(), first.get());
            // getObserver returns a counted pointer, so while held lives the count rises by one.
            EXPECT_EQ (first->getReferenceCount(), 3);
        }
        EXPECT_EQ (first->getReferenceCount(), 2);

        meter.setObserver (second.get());
        EXPECT_EQ (first->getReferenceCount(), 1) << "the old one released";
        EXPECT_EQ (second->getReferenceCount(), 2);
        EXPECT_TRUE (meter.hasObserver());
    }
    EXPECT_EQ (second->getReferenceCount(), 1) << "the meter's end releases its reference";

    // The meter's reference may be the last: releasing it deletes the observer.
    Meter meter;
    // A raw new object has no other owner, so the meter's reference is the only one. Replacing it
    // with nullptr drops the count to zero.
    meter.setObserver (new ZuJuceObserverLevelMeter());
    meter.setObserver (nullptr);
    EXPECT_FALSE (meter.hasObserver());
}

//==============================================================================
// Geometry

TEST (ZuJuceDynamicDisplayLevelMeterTest, RangeOfFortyInStepsOfTwentyDrawsExactlyTwoSegments)
{
    // A level of -100 dB leaves both segments unlit, and with hold A off no marker recolours
    // either one. 100 px over 40 dB is 2.5 px per dB, so a 20 dB segment is 50 px, less the 1 px
    // gap, giving 49. The areas are local to the meter, so the bounds' origin at (20, 10) does not
    // appear. The lower segment is drawn first.
    MeterRig m ({ 20, 10, 10, 100 }, -100.0f);
    m.meter.setMinDb (-40.0f);
    m.meter.setStepDb (20.0f);
    m.meter.setShowHoldA (false);

    const auto rects = m.frame();
    ASSERT_EQ (rects.size(), 2u);
    EXPECT_EQ (rects[0].area, juce::Rectangle<int> (0, 50, 10, 49)) << "[-40, -20], the gap below it";
    EXPECT_EQ (rects[1].area, juce::Rectangle<int> (0, 0, 10, 49)) << "[-20, 0]";
    EXPECT_EQ (m.meter.getPixelsPerDb(), 2.5f);
    EXPECT_EQ (m.meter.getPixelOffset(), 0);
}

TEST (ZuJuceDynamicDisplayLevelMeterTest, HorizontalMeterGrowsRightwardsWithTheGapAfterEachSegment)
{
    MeterRig m ({ 0, 0, 100, 8 }, -100.0f);
    m.meter.setOrientation (Meter::horizontal);
    m.meter.setMinDb (-40.0f);
    m.meter.setStepDb (20.0f);
    m.meter.setShowHoldA (false);

    const auto rects = m.frame();
    ASSERT_EQ (rects.size(), 2u);
    // A horizontal meter's offset is the width minus trunc (2.5 x maxDb): 100 - 0 = 100.
    EXPECT_EQ (m.meter.getPixelOffset(), 100);
    EXPECT_EQ (rects[0].area, juce::Rectangle<int> (0, 0, 49, 8));
    // Each segment is 50 px wide with a 1 px gap after it on the right, so the second one starts
    // at x 50.
    EXPECT_EQ (rects[1].area, juce::Rectangle<int> (50, 0, 49, 8));
}

TEST (ZuJuceDynamicDisplayLevelMeterTest, ReversedMeterDrawsTheSameSegmentsFromTheTopDown)
{
    MeterRig m ({ 0, 0, 10, 100 }, -30.0f);
    m.meter.setReversed (true);
    m.meter.setMinDb (-40.0f);
    m.meter.setStepDb (20.0f);
    m.meter.setShowHoldA (false);
    // Zone 0 keeps its threshold of 150, so this one colour covers every segment.
    m.meter.setZoneColour (0, 0xFFFF8000);

    const auto rects = m.frame();
    ASSERT_EQ (rects.size(), 2u);
    // In reversed style a segment is lit when its middle lies above the level, the opposite of the
    // normal meter. It is also drawn from the top segment down.
    EXPECT_EQ (rects[0], (DrawnRect { { 0, 0, 10, 49 }, withAlpha (0xFF8000, 160) })) << "[-20, 0]: its middle above -30 dB, lit";
    EXPECT_EQ (rects[1], (DrawnRect { { 0, 50, 10, 49 }, withAlpha (0xFF8000, 50) })) << "[-40, -20]: its middle at -30, unlit";
}

TEST (ZuJuceDynamicDisplayLevelMeterTest, SegmentsEndOnMultiplesOfTheStep)
{
    // -50 .. 0 in steps of 20: [-50, -40], [-40, -20], [-20, 0].
    MeterRig m ({ 0, 0, 10, 100 }, -100.0f);
    m.meter.setMinDb (-50.0f);
    m.meter.setStepDb (20.0f);
    m.meter.setShowHoldA (false);

    const auto rects = m.frame();
    // Segment edges are placed on multiples of the step counted from the top, so the leftover 10
    // dB becomes the bottom segment. At 2 px per dB that is 20 - 1 = 19 px, and each full step is
    // 40 - 1 = 39 px.
    ASSERT_EQ (rects.size(), 3u);
    EXPECT_EQ (rects[0].area, juce::Rectangle<int> (0, 80, 10, 19));
    EXPECT_EQ (rects[1].area, juce::Rectangle<int> (0, 40, 10, 39));
    EXPECT_EQ (rects[2].area, juce::Rectangle<int> (0, 0, 10, 39));

    // The defaults: 60 segments of 1 dB over 120 pixels.
    m.meter.setMinDb (-60.0f);
    m.meter.setStepDb (1.0f);
    m.meter.setBounds (0, 0, 10, 120);
    // 120 px over 60 dB gives 2 px per dB, so each 1 dB segment is 2 px including its gap.
    EXPECT_EQ (m.frame().size(), 60u);
}

TEST (ZuJuceDynamicDisplayLevelMeterTest, EmptyRangesAndStepsOfZeroOrLessDrawNothing)
{
    MeterRig m ({ 0, 0, 10, 100 }, -10.0f);
    m.meter.setMinDb (-40.0f);
    m.meter.setStepDb (20.0f);
    // Hold A is on by default but adds no rectangle; it only recolours a segment, so the count is
    // still two.
    ASSERT_EQ (m.frame().size(), 2u);

    m.meter.setMaxDb (-40.0f);
    EXPECT_TRUE (m.frame().empty()) << "maximum equal to the minimum";
    m.meter.setMaxDb (-50.0f);
    EXPECT_TRUE (m.frame().empty()) << "maximum below the minimum";

    m.meter.setMaxDb (0.0f);
    // Zero, negative, NaN and infinite steps are each checked in both draw directions, because
    // reversed style walks the segments from the other end.
    for (float step : { 0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        m.meter.setStepDb (step);
        EXPECT_TRUE (m.frame().empty()) << "step " << step;
        m.meter.setReversed (true);
        EXPECT_TRUE (m.frame().empty()) << "reversed, step " << step;
        m.meter.setReversed (false);
    }

    m.meter.setStepDb (20.0f);
    m.meter.setOrientation (2);
    EXPECT_TRUE (m.frame().empty()) << "other orientations draw empty rectangles";
}

TEST (ZuJuceDynamicDisplayLevelMeterTest, AStepLostInTheLevelsPrecisionEndsTheFrame)
{
    MeterRig m ({ 0, 0, 10, 100 }, -10.0f);
    m.meter.setMinDb (-40.0f);
    // Around -40 in float, adding 1e-7 leaves the value unchanged, so walking by this step would
    // never reach the end. The frame stops at maxSegmentsPerFrame instead.
    m.meter.setStepDb (1.0e-7f);
    const auto rects = m.frame();
    EXPECT_LE (rects.size(), (size_t) Meter::maxSegmentsPerFrame);
}

TEST (ZuJuceDynamicDisplayLevelMeterTest, ZonesColourTheSegmentsAndTheLevelSegmentTakesTheLevelsZone)
{
    MeterRig m ({ 0, 0, 10, 60 }, -25.0f);
    m.meter.setMinDb (-60.0f);
    m.meter.setStepDb (20.0f);
    m.meter.setShowHoldA (false);
    // 60 px over 60 dB gives 20 px per segment. The three zones end at -30, -10 and 0, and each
    // zone covers levels up to its threshold.
    m.meter.setZoneThreshold (0, -30.0f);
    m.meter.setZoneColour (0, 0xFF00FF00);
    m.meter.setZoneThreshold (1, -10.0f);
    m.meter.setZoneColour (1, 0xFFFFFF00);
    m.meter.setZoneThreshold (2, 0.0f);
    m.meter.setZoneColour (2, 0xFFFF0000);

    const auto rects = m.frame();
    ASSERT_EQ (rects.size(), 3u);
    // A lit segment below the level takes its colour from the zone of its top edge, -40, which is
    // at or under -30.
    EXPECT_EQ (rects[0].colour, withAlpha (0x00FF00, 160)) << "[-60, -40]: the zone of -40";
    EXPECT_EQ (rects[1].colour, withAlpha (0xFFFF00, 160)) << "[-40, -20] holds the level -25: the zone of -25, not of -20";
    // The unlit top segment is coloured by its top edge, 0, and so gets the third zone at the
    // unlit alpha.
    EXPECT_EQ (rects[2].colour, withAlpha (0xFF0000, 50)) << "[-20, 0] unlit in the zone of 0";
}

TEST (ZuJuceDynamicDisplayLevelMeterTest, PartialAlphaDimsTheTopmostLitSegment)
{
    MeterRig m ({ 0, 0, 10, 60 }, -25.0f);
    m.meter.setMinDb (-60.0f);
    m.meter.setStepDb (20.0f);
    m.meter.setShowHoldA (false);
    // In the previous test the default partial alpha of 0 left the segment holding the level at
    // the full lit alpha. Setting 90 turns the dimming on.
    m.meter.setPartialAlpha (90);

    const auto rects = m.frame();
    ASSERT_EQ (rects.size(), 3u);
    EXPECT_EQ (rects[0].colour >> 24, 160u) << "[-60, -40]: -25 lies above its middle plus a step";
    // Its middle, -30, is below -25, so the segment is lit. But -25 is not above -30 + 20, so it
    // counts as the topmost lit segment and takes the partial alpha.
    EXPECT_EQ (rects[1].colour >> 24, 90u) << "[-40, -20]: the topmost lit one";
    EXPECT_EQ (rects[2].colour >> 24, 50u);
}

//==============================================================================
// Holds and blink

TEST (ZuJuceDynamicDisplayLevelMeterTest, AHoldHoldsTwoSecondsThenFallsAtFortyDbInThreeSeconds)
{
    MeterRig m ({ 0, 0, 10, 100 }, -6.0f);
    m.meter.setMinDb (-40.0f);
    m.meter.setStepDb (20.0f);
    const double t0 = 10000.0;

    m.rig.clock.setMilliseconds (t0);
    m.frame();
    EXPECT_EQ (m.meter.getHold (Meter::holdA).value, -6.0f);
    EXPECT_FALSE (m.meter.getHold (Meter::holdA).falling);
    // A hold is offered the level on each frame, and both holds start at -1000, so the first frame
    // raises both to -6.
    EXPECT_EQ (m.meter.getHold (Meter::holdB).value, -6.0f) << "both holds take the level";

    m.observer->setLevel (-100.0f);
    m.rig.clock.setMilliseconds (t0 + 1999.0);
    m.frame();
    EXPECT_EQ (m.meter.getHold (Meter::holdA).value, -6.0f);
    EXPECT_FALSE (m.meter.getHold (Meter::holdA).falling);

    m.rig.clock.setMilliseconds (t0 + 2000.0);
    m.frame();
    EXPECT_EQ (m.meter.getHold (Meter::holdA).value, -6.0f);
    // The hold keeps its value for 2000 ms from the offer. The frame at exactly 2000 ms switches
    // it to falling but does not move it yet.
    EXPECT_TRUE (m.meter.getHold (Meter::holdA).falling) << "from 2000 ms on it falls";

    m.rig.clock.setMilliseconds (t0 + 3000.0);
    m.frame();
    // One second of falling at the default rate of 40 dB in 3 s: -6 - 13.33 = -19.33.
    EXPECT_NEAR (m.meter.getHold (Meter::holdA).value, -19.333333f, 1.0e-4f);
    EXPECT_NEAR (m.meter.getHold (Meter::holdB).value, -19.333333f, 1.0e-4f);

    m.rig.clock.setMilliseconds (t0 + 3500.0);
    m.frame();
    // After 1.5 s of falling: -6 - 1.5 x 40 / 3 = -26. getHeldLevelDb agrees with hold A here.
    EXPECT_NEAR (m.meter.getHold (Meter::holdA).value, -26.0f, 1.0e-4f);
    EXPECT_NEAR (m.meter.getHeldLevelDb(), -26.0f, 1.0e-4f);
}

TEST (ZuJuceDynamicDisplayLevelMeterTest, AHoldTimeOfMinusOneNeverFalls)
{
    MeterRig m ({ 0, 0, 10, 100 }, -6.0f);
    // Only hold A gets the hold time of -1. Hold B keeps its defaults, and so it falls.
    m.meter.setHoldBallistics (Meter::holdA, 40.0f / 3.0f, -1.0f);
    m.frame();
    m.observer->setLevel (-100.0f);
    m.rig.clock.advanceMilliseconds (3600000.0);
    m.frame();
    EXPECT_EQ (m.meter.getHold (Meter::holdA).value, -6.0f);
    EXPECT_FALSE (m.meter.getHold (Meter::holdA).falling);
    EXPECT_LT (m.meter.getHold (Meter::holdB).value, -6.0f) << "hold B keeps its 2 s";
}

TEST (ZuJuceDynamicDisplayLevelMeterTest, AHoldMarkerLightsItsSegmentAtFullAlpha)
{
    // Range -60 .. 0 in steps of 20; a peak at -15 held, the level now at -50.
    MeterRig m ({ 0, 0, 10, 60 }, -15.0f);
    m.meter.setMinDb (-60.0f);
    m.meter.setStepDb (20.0f);
    m.meter.setZoneThreshold (0, -30.0f);
    m.meter.setZoneColour (0, 0xFF00FF00);
    m.meter.setZoneThreshold (1, 0.0f);
    m.meter.setZoneColour (1, 0xFFFF0000);
    m.frame();
    m.observer->setLevel (-50.0f);

    auto rects = m.frame();
    ASSERT_EQ (rects.size(), 3u);
    EXPECT_EQ (rects[0].colour, withAlpha (0x00FF00, 50)) << "-50 lies below the middle of [-60, -40]";
    EXPECT_EQ (rects[1].colour, withAlpha (0xFF0000, 50));
    // The marker's segment is drawn fully opaque in the zone colour of the hold's level, -15,
    // which falls in the zone ending at 0.
    EXPECT_EQ (rects[2].colour, 0xFFFF0000) << "hold A at -15 in [-20, 0], in its zone at 255";

    m.meter.setHoldAColour (0xFF0000FF);
    rects = m.frame();
    // A hold A colour other than the default 0 replaces the zone colour for hold A's marker.
    EXPECT_EQ (rects[2].colour, 0xFF0000FF) << "hold A's own colour";

    m.meter.setShowHoldA (false);
    m.meter.setShowHoldB (true);
    rects = m.frame();
    EXPECT_EQ (rects[2].colour, 0xFFFF0000) << "hold B always in the zone colour";

    m.meter.setShowHoldB (false);
    rects = m.frame();
    EXPECT_EQ (rects[2].colour, withAlpha (0xFF0000, 50)) << "no marker shown";
}

TEST (ZuJuceDynamicDisplayLevelMeterTest, AHoldOverTheRangeBlinksWhiteInTheTopSegment)
{
    // A level of +3 dB pushes hold A above the 0 dB top, so its marker falls into the top segment,
    // which is rects[1] since segments are drawn bottom first.
    MeterRig m ({ 0, 0, 10, 100 }, 3.0f);
    m.meter.setMinDb (-40.0f);
    m.meter.setStepDb (20.0f);
    m.meter.setZoneColour (0, 0xFF00FF00);

    const auto topAt = [&] (double ms) {
        m.rig.clock.setMilliseconds (ms);
        const auto rects = m.frame();
        return rects.size() == 2 ? rects[1].colour : 0u;
    };

    // The phase is the clock's milliseconds modulo 500: under 250 shows white, and 250 up to 499
    // shows the hold's colour at 255.
    EXPECT_EQ (topAt (10000.0), 0xFFFFFFFF) << "(ms mod 500) = 0: white";
    EXPECT_EQ (topAt (10249.0), 0xFFFFFFFF);
    EXPECT_EQ (topAt (10250.0), 0xFF00FF00) << "the second quarter second: the hold's own colour at 255";
    EXPECT_EQ (topAt (10499.0), 0xFF00FF00);
    EXPECT_EQ (topAt (10500.0), 0xFFFFFFFF) << "every half second";
    EXPECT_EQ (topAt (10760.0), 0xFF00FF00);

    m.meter.setBlinkWhenOver (false);
    EXPECT_EQ (topAt (11000.0), 0xFF00FF00);

    // A hold inside the range does not blink.
    m.meter.setBlinkWhenOver (true);
    m.meter.resetPeakHolds();
    m.observer->setLevel (-5.0f);
    // 11500 ms is in the white phase, so the green proves that only a hold outside the range
    // blinks.
    EXPECT_EQ (topAt (11500.0), 0xFF00FF00);
}

TEST (ZuJuceDynamicDisplayLevelMeterTest, ReversedStyleBlinksHoldABelowTheRangeInTheOppositePhase)
{
    // -70 dB is below the -40 bottom. In reversed style hold A is marked in the bottom segment,
    // which is drawn last, as rects[1].
    MeterRig m ({ 0, 0, 10, 100 }, -70.0f);
    m.meter.setReversed (true);
    m.meter.setMinDb (-40.0f);
    m.meter.setStepDb (20.0f);
    m.meter.setZoneColour (0, 0xFFFF8000);

    const auto at = [&] (double ms) {
        m.rig.clock.setMilliseconds (ms);
        return m.frame();
    };

    auto rects = at (10000.0);
    ASSERT_EQ (rects.size(), 2u);
    EXPECT_EQ (rects[0].colour, withAlpha (0xFF8000, 160)) << "top segment lit: its middle above the level";
    // This phase is the reverse of the normal style: the hold's colour under 250 ms modulo 500,
    // and white from 250 on.
    EXPECT_EQ (rects[1].colour, 0xFFFF8000) << "the bottom segment holds hold A (-70 dB) at 255, not white in the first quarter";

    rects = at (10250.0);
    EXPECT_EQ (rects[1].colour, 0xFFFFFFFF) << "white in the second quarter second";
    EXPECT_EQ (rects[0].colour, withAlpha (0xFF8000, 160)) << "drawn before the bottom one, so still orange";

    m.meter.setBlinkWhenOver (false);
    rects = at (10300.0);
    EXPECT_EQ (rects[1].colour, 0xFFFF8000);
}

TEST (ZuJuceDynamicDisplayLevelMeterTest, OneObserverReadPerFrameFeedsHoldsAndSegments)
{
    // The stub counts each read, and each frame adds exactly one.
    MeterRig m ({ 0, 0, 10, 100 }, -6.0f);
    m.frame();
    EXPECT_EQ (m.observer->reads.load(), 1);
    m.frame();
    EXPECT_EQ (m.observer->reads.load(), 2);

    // A real peak observer: the block's peak reaches the holds, though the
    // frame reads the observer only once.
    ZuJuceObserverLevelMeter::Ptr peak = new ZuJuceObserverLevelMeter();
    peak->setChannel (0);
    // With noFall the observer's peak stays at 0.5 until the frame reads it.
    peak->setFallRateDbPerSecond (ZuJuceObserverLevelMeter::noFall);
    m.meter.setObserver (peak.get());
    m.meter.resetPeakHolds();

    juce::AudioBuffer<float> block (1, 64);
    block.clear();
    block.setSample (0, 10, 0.5f);
    peak->process (block);
    m.frame();
    // 20 x log10 (0.5) is about -6.0206 dB, which reaches hold A through the frame's single read.
    EXPECT_NEAR (m.meter.getHold (Meter::holdA).value, -6.0206f, 1.0e-3f);
}

//==============================================================================
// Reset click, placeholder, software paint

TEST (ZuJuceDynamicDisplayLevelMeterTest, AResetClickDropsBothHoldsToMinusOneThousandFalling)
{
    MeterRig m ({ 0, 0, 10, 100 }, -6.0f);
    m.frame();
    m.observer->setLevel (-100.0f);

    // Clicking is off by default, so hold A keeps the -6 from the first frame.
    click (m.meter);
    EXPECT_EQ (m.meter.getHold (Meter::holdA).value, -6.0f) << "off by default";

    m.meter.setResetHoldsOnClick (true);
    // Moving the clock on 100 ms makes the reset's start time differ from the earlier frame's
    // time, so the check below shows the click stamped it.
    m.rig.clock.advanceMilliseconds (100.0);
    click (m.meter);
    for (int i : { (int) Meter::holdA, (int) Meter::holdB })
    {
        const auto hold = m.meter.getHold (i);
        EXPECT_EQ (hold.value, -1000.0f);
        EXPECT_TRUE (hold.falling);
        EXPECT_EQ (hold.startTime, (juce::int64) m.rig.clock.getMilliseconds());
    }

    // A hold of minima resets to +1000.
    m.meter.setHoldDirection (Meter::holdB, -1.0f);
    m.meter.resetPeakHolds();
    // The reset value follows the direction: -1000 for a hold of maxima and +1000 for a hold of
    // minima.
    EXPECT_EQ (m.meter.getHold (Meter::holdB).value, 1000.0f);
}

TEST (ZuJuceDynamicDisplayLevelMeterTest, AClickInAGroupStoresThePressPositionFirst)
{
    MeterRig m ({ 30, 20, 10, 100 }, -6.0f);
    m.meter.setGroupId (3);
    m.meter.setResetHoldsOnClick (true);
    m.meter.mouseDown (mouseEventAt (m.meter, { 4.0f, 5.0f }));
    // The press at (4, 5) inside a meter placed at (30, 20) is stored as (34, 25), the bounds'
    // origin plus the local point.
    EXPECT_EQ (m.meter.getLastDragPoint(), juce::Point<int> (34, 25));
}

TEST (ZuJuceDynamicDisplayLevelMeterTest, WithoutAnObserverOnlyThePlaceholderFrameIsDrawn)
{
    ZuOglRecordingRig rig (200, 120);
    Meter meter;
    rig.add (meter, { 0, 0, 10, 40 });

    // The frame is driven by hand so that the GL calls can be cleared first and then taken whole,
    // before they are turned into rectangles.
    rig.gl.clear();
    rig.frame();
    const auto calls = rig.gl.takeCalls();
    const auto rects = drawnRects (calls);

    ASSERT_EQ (rects.size(), 5u) << "four outline strips and the fill";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (rects[(size_t) i].colour, 0xC8FF80FFu);
    EXPECT_EQ (rects[0].area, juce::Rectangle<int> (0, 0, 10, 1));
    // The fill sits 1 px inside the 1 px outline: 10 - 2 = 8 wide and 40 - 2 = 38 high.
    EXPECT_EQ (rects[4].area, juce::Rectangle<int> (1, 1, 8, 38));
    EXPECT_EQ (rects[4].colour >> 24, 50u) << "the pulsing fill";
    EXPECT_EQ ((rects[4].colour >> 8) & 0xFF, 0u) << "grey of red and blue only";

    // The fill pulses with the clock.
    rig.clock.advanceMilliseconds (500.0);
    const auto later = frameRects (rig);
    ASSERT_EQ (later.size(), 5u);
    // Half a second on, the pulsing fill has a different colour.
    EXPECT_NE (later[4].colour, rects[4].colour);
}
