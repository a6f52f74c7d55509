// The scalable meter through the recording GL table: its layout at the sizes
// that matter, segments at levels out of range, the peak hold and its blink,
// labels and ticks, the placeholder, settings that make no segments, a
// setter beside a layout, and what a frame allocates.

#include "ZuAllocationCounter.h"
#include "ZuControlTestSupport.h"
#include "ZuMeterTestSupport.h"

#include <gui/meters/ZuJuceScalableDynamicDisplayLevelMeter.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace zu::test;
using Meter = ZuJuceScalableDynamicDisplayLevelMeter;

namespace
{
// Full-alpha ARGB colours; they match the -3 dB (yellow) and 0 dB (red) zones of
// configureAsBrixelMeter.
constexpr juce::uint32 yellow = 0xFFFFFF00, red = 0xFFFF0000;

// One meter with the Brixel settings (0 to -20 dB in 0.5 dB steps, gap 1), fed a fixed level. By
// default it is 10 x 230 at x 40 on a 200 x 240 rig, tall enough for the 231-pixel case.
struct MeterRig
{
    explicit MeterRig (juce::Rectangle<int> bounds = { 40, 0, 10, 230 }, float levelDb = -1000.0f)
        : observer (new LevelStubObserver (levelDb))
    {
        configureAsBrixelMeter (meter);
        meter.setObserver (observer.get());
        rig.add (meter, bounds);
    }

    // Clears the recorded calls, runs one frame and returns only that frame's filled rectangles
    // with their colours.
    std::vector<DrawnRect> frame() { return frameRects (rig); }

    ZuOglRecordingRig rig { 200, 240 };
    LevelStubObserver::Ptr observer;
    Meter meter { "meter" };
};

/** The top-left corners of the texts a frame drew (one GL_QUADS run each). */
std::vector<juce::Point<int>> textOrigins (const std::vector<std::string>& calls)
{
    std::vector<juce::Point<int>> origins;
    // Set by each glBegin(GL_QUADS). Only the first vertex after it is kept, so each text run
    // gives one origin, truncated to whole pixels.
    bool open = false;
    for (const auto& call : calls)
    {
        float x = 0, y = 0;
        if (call == "glBegin(GL_QUADS)")
            open = true;
        else if (open && std::sscanf (call.c_str(), "glVertex2f(%f, %f)", &x, &y) == 2)
        {
            origins.push_back ({ (int) x, (int) y });
            open = false;
        }
    }
    return origins;
}

// Keeps the rectangles of one width. Ticks are 3 wide and segments 10, so a width of 3 picks out
// the ticks alone.
std::vector<DrawnRect> whereWidth (const std::vector<DrawnRect>& rects, int width)
{
    std::vector<DrawnRect> kept;
    for (auto& r : rects)
        if (r.area.getWidth() == width)
            kept.push_back (r);
    return kept;
}
} // namespace

//==============================================================================
TEST (ZuJuceScalableDynamicDisplayLevelMeterTest, LayoutAtTheSizesThatMatter)
{
    struct Case
    {
        const char* what;
        int orientation, width, height;
        int gap;
        float pixelsPerDb;
        float rangeBottom, partial;
        int usedLength;
        // usedLength is the meter's pixel offset. When segments are gapped, it is one gap short of
        // the full length.
        int segments; // filled rectangles, the partial one included
    };
    // Worked example for 230 high: 8 px/dB gives 4-pixel segments plus a 1-pixel gap, 5 pixels
    // each. 46 segments fill 230 and span 23 dB, and 229 pixels are used. For 231 high, one pixel
    // is left over, a 1/8 dB partial segment. For 135 high: 3 pixels per segment, 45 segments,
    // 22.5 dB.
    const Case cases[] = {
        { "230 high: -23 dB, 46 segments of 4", Meter::vertical, 10, 230, 1, 8.0f, -23.0f, 0.0f, 229, 46 },
        { "231 high: a 1-pixel partial segment", Meter::vertical, 10, 231, 1, 8.0f, -23.0f, 0.125f, 231, 47 },
        { "80 high: 80 / 40 = 2, no gaps", Meter::vertical, 10, 80, 0, 4.0f, -20.0f, 0.0f, 80, 40 },
        { "80 wide: width / n = 2 keeps the gap", Meter::horizontal, 80, 10, 1, 2.0f, -20.0f, 0.0f, 79, 40 },
        { "135 high (Brixel64's)", Meter::vertical, 10, 135, 1, 4.0f, -22.5f, 0.0f, 134, 45 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        MeterRig m ({ 40, 0, c.width, c.height }, -6.0f);
        m.meter.setOrientation (c.orientation);
        const auto rects = m.frame();

        EXPECT_FALSE (m.meter.isGeometryOutdated());
        EXPECT_EQ (m.meter.getSegmentGap(), c.gap);
        EXPECT_EQ (m.meter.getPixelsPerDb(), c.pixelsPerDb);
        EXPECT_FLOAT_EQ (m.meter.getRangeBottomWholeDb(), c.rangeBottom);
        EXPECT_FLOAT_EQ (m.meter.getPartialRangeDb(), c.partial);
        // The shown minimum is the whole-dB bottom less the partial range, for example -23 - 0.125
        // = -23.125 at 231 high.
        EXPECT_FLOAT_EQ (m.meter.getMinDb(), c.rangeBottom - c.partial);
        EXPECT_EQ (m.meter.getPixelOffset(), c.usedLength);
        // Asserting the count stops a case before the indexing below can run past the end.
        ASSERT_EQ ((int) rects.size(), c.segments);

        // Bottom (or left) first; whole segments the same size, one gap apart, the last ending at the top.
        const bool vertical = c.orientation == Meter::vertical;
        // A segment spans the 0.5 dB step, so at 8 px/dB it is 4 pixels long.
        const int segment = (int) (0.5f * c.pixelsPerDb);
        const auto& last = rects.back().area;
        EXPECT_EQ (vertical ? last.getY() : last.getRight(), vertical ? 0 : c.width);
        // Only the top 40 neighbours are checked; every case has at least 40 segments. This also
        // skips the 231-pixel partial segment at index 0.
        for (size_t i = rects.size() - 40; i + 1 < rects.size(); ++i)
        {
            const auto& a = rects[i].area;
            const auto& b = rects[i + 1].area;
            EXPECT_EQ (vertical ? a.getHeight() : a.getWidth(), segment) << i;
            // Later rectangles sit higher (vertical) or further right (horizontal), so the gap is
            // measured from the earlier one's far edge.
            EXPECT_EQ (vertical ? a.getY() - b.getBottom() : b.getX() - a.getRight(), c.gap) << i;
        }
    }

    // The partial segment of the 231-pixel meter: the bottom row, a gap above it.
    MeterRig m ({ 40, 0, 10, 231 });
    const auto rects = m.frame();
    ASSERT_GE (rects.size(), 2u);
    // The 1-pixel partial segment takes row 230; the next segment covers rows 225 to 228, which
    // leaves row 229 as the gap.
    EXPECT_EQ (rects[0].area, juce::Rectangle<int> (0, 230, 10, 1));
    EXPECT_EQ (rects[1].area, juce::Rectangle<int> (0, 225, 10, 4));
}

TEST (ZuJuceScalableDynamicDisplayLevelMeterTest, NoSizeOrNoSegmentsDrawsNothing)
{
    {
        SCOPED_TRACE ("0 x 0 stays outdated");
        // At zero size no layout runs, so nothing is drawn and the minimum stays at the -20 dB
        // that was set.
        MeterRig m ({ 0, 0, 0, 0 }, -6.0f);
        EXPECT_TRUE (m.frame().empty());
        EXPECT_TRUE (m.meter.isGeometryOutdated());
        EXPECT_EQ (m.meter.getMinDb(), -20.0f) << "the nominal minimum until a layout";
    }

    // These used to hang the render thread: fmodf (n, 0) is NaN and the walk never advanced.
    struct Case
    {
        const char* what;
        float maxDb, minDb, step;
    };
    const Case cases[] = {
        { "step 0", 0.0f, -20.0f, 0.0f },
        { "negative step", 0.0f, -20.0f, -0.5f },
        { "range under one step", 0.0f, -0.3f, 0.5f },
        { "range upside down", -20.0f, 0.0f, 0.5f },
        { "step NaN", 0.0f, -20.0f, std::numeric_limits<float>::quiet_NaN() },
        { "segments under a pixel", 0.0f, -20.0f, 0.001f },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        MeterRig m ({ 40, 0, 10, 230 }, -6.0f);
        // Labels are turned on so that these settings are also checked to draw no text.
        auto labels = m.meter.getLabelStyle();
        labels.shown = true;
        m.meter.setLabelStyle (labels);
        m.meter.setMaxDb (c.maxDb);
        m.meter.setMinDb (c.minDb);
        m.meter.setStepDb (c.step);

        // Clearing first means only this frame's calls are inspected.
        m.rig.gl.clear();
        m.rig.frame();
        EXPECT_TRUE (drawnRects (m.rig.gl.getCalls()).empty());
        EXPECT_TRUE (textOrigins (m.rig.gl.getCalls()).empty());
        // The layout did run; a pixels-per-dB of 0 is how it reports that the settings give no
        // segments.
        EXPECT_FALSE (m.meter.isGeometryOutdated());
        EXPECT_EQ (m.meter.getPixelsPerDb(), 0.0f);

        // Good settings again: it draws.
        configureAsBrixelMeter (m.meter);
        EXPECT_EQ (m.frame().size(), 46u);
    }
}

TEST (ZuJuceScalableDynamicDisplayLevelMeterTest, LevelsAndTheHold)
{
    struct Case
    {
        const char* what;
        float level;
        int litSegments;
        juce::uint32 topColour; // the top segment as drawn (the hold sits there for levels over the top)
    };
    // From -23 to -6 dB is 17 dB, which is 34 half-dB segments. Below -23 dB nothing is lit; above
    // 0 dB all 46 are lit.
    const Case cases[] = {
        { "below the displayed minimum: all unlit", -40.0f, 0, colourWithAlpha (red, 50) },
        { "-6 dB: 34 lit", -6.0f, 34, colourWithAlpha (red, 50) },
        { "above the maximum: all lit, the hold at 255", 6.0f, 46, colourWithAlpha (red, 255) },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        MeterRig m ({ 40, 0, 10, 230 }, c.level);
        // With blinking off, a hold over the top keeps its red at alpha 255 instead of flashing
        // white.
        m.meter.setBlinkWhenOver (false);
        m.meter.resetPeakHolds();
        const auto rects = m.frame();
        ASSERT_EQ (rects.size(), 46u);

        int lit = 0;
        for (auto& r : rects)
            lit += (r.colour >> 24) != 50 ? 1 : 0;
        // A level above the -23 dB bottom leaves one hold segment. When all 46 are lit, the hold
        // is already among them, so nothing is added; at -6 dB the count is 34 + 1.
        const int holdSegments = c.level > -23.0f ? 1 : 0;
        EXPECT_EQ (lit, c.litSegments + (c.litSegments < 46 ? holdSegments : 0));
        EXPECT_EQ (rects.back().colour, c.topColour);
    }

    // A hold over the top blinks white for the first 250 ms of each half second.
    MeterRig m ({ 40, 0, 10, 230 }, 6.0f);
    // Blink phase by clock: 10000 ms is 0 into its half second (white), 10300 ms is 300 (red),
    // 10510 ms is 10 (white).
    m.rig.clock.setMilliseconds (10000.0);
    m.meter.resetPeakHolds();
    EXPECT_EQ (m.frame().back().colour, 0xFFFFFFFFu);
    m.rig.clock.setMilliseconds (10300.0);
    EXPECT_EQ (m.frame().back().colour, colourWithAlpha (red, 255));
    m.rig.clock.setMilliseconds (10510.0);
    EXPECT_EQ (m.frame().back().colour, 0xFFFFFFFFu);

    // The hold of a level in range: the segment at the hold at 255, in its zone colour.
    m.observer->setLevel (-6.2f);
    m.meter.resetPeakHolds();
    const auto rects = m.frame();
    const auto atHold = std::count_if (rects.begin(), rects.end(), [] (const DrawnRect& r) { return r.colour == colourWithAlpha (yellow, 255); });
    EXPECT_EQ (atHold, 1);
}

TEST (ZuJuceScalableDynamicDisplayLevelMeterTest, LabelsSkipOverlapsAndFollowTheMarkOffset)
{
    struct Case
    {
        const char* what;
        juce::Array<int> marks;
        int height;
        int markOffset;
        std::vector<int> expectedYs; // top of each drawn label (line height 11)
    };
    // 230 high (-23 .. 0 dB), 100 high (-25 .. 0 dB): y = -trunc (((p - min) / -min - 1) x height) - 5
    // in double precision (so -9 dB lands on 84, not 85).
    const Case cases[] = {
        { "Brixel64's nine, top down; -24 is out of range", { 0, -3, -6, -9, -12, -15, -18, -21, -24 }, 230, 0, { -5, 25, 55, 84, 115, 145, 175, 205 } },
        { "ascending: only the first", { -18, -15, -12 }, 230, 0, { 175 } },
        { "closer than a line less 3: skipped", { 0, -1, -2, -3, -4 }, 100, 0, { -5, 7 } },
        { "mark offset -18: 0 at -18 dB", { 0 }, 230, -18, { 175 } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        MeterRig m ({ 40, 0, 10, c.height }, -6.0f);
        auto labels = m.meter.getLabelStyle();
        labels.shown = true;
        // A distance of 30 places every label's left edge more than 30 pixels left of the meter,
        // as checked below.
        labels.distance = 30;
        labels.markOffset = c.markOffset;
        m.meter.setLabelStyle (labels);
        // In the offset case, mark 0 drawn at -18 dB: ((-18 + 23) / 23 - 1) x 230 = -180, and 180
        // - 5 gives 175.
        m.meter.setLabelMarks (c.marks);

        m.rig.gl.clear();
        m.rig.frame();
        const auto origins = textOrigins (m.rig.gl.getCalls());
        ASSERT_EQ (origins.size(), c.expectedYs.size());
        for (size_t i = 0; i < origins.size(); ++i)
        {
            EXPECT_EQ (origins[i].y, c.expectedYs[i]) << i;
            EXPECT_LT (origins[i].x, -30) << "left of the meter, past the distance";
        }
    }

    // The text of a mark placed with an offset is the mark's own: "0", one glyph.
    MeterRig m ({ 40, 0, 10, 230 });
    auto labels = m.meter.getLabelStyle();
    labels.shown = true;
    labels.markOffset = -18;
    m.meter.setLabelStyle (labels);
    m.meter.setLabelMarks ({ 0 });
    m.rig.gl.clear();
    m.rig.frame();
    // Four texture coordinates make one quad, a single glyph, so the text is "0" rather than
    // "-18".
    EXPECT_EQ (m.rig.gl.count ("glTexCoord2f"), 4);
}

TEST (ZuJuceScalableDynamicDisplayLevelMeterTest, TicksOnTheirSides)
{
    MeterRig m ({ 40, 0, 10, 230 }, -6.0f);
    m.meter.setBlinkWhenOver (false);
    auto labels = m.meter.getLabelStyle();
    labels.distance = 10;
    m.meter.setLabelStyle (labels);
    m.meter.setLabelMarks ({ 0, -3 });
    // The +6 dB tick lies above the 0 dB top, so it produces no rectangle.
    m.meter.setTickMarks ({ 0, -3, -6, 6 });
    auto ticks = m.meter.getTickStyle();
    ticks.colour = 0xFF969696;
    ticks.sides[Meter::TickStyle::innerLeft] = true;
    ticks.sides[Meter::TickStyle::outerRight] = true;
    ticks.outerDistance = 4;
    ticks.leftTopOffset = { 10, 0 };
    m.meter.setTickStyle (ticks);
    // The second tick mark, -3 dB, moves 2 pixels down: 29 becomes 31 in the expected rectangles.
    m.meter.setTickOffset (1, { 0, 2 });

    const auto rects = m.frame();
    const auto tickRects = whereWidth (rects, 3);
    // Expected colour for the -6 dB tick, which has no label mark; the 0 and -3 ticks, which do,
    // keep the plain colour.
    const auto darker = juce::Colour (0xFF969696).darker (1.8f).getARGB();
    // t = 10 - 7 = 3; y = -trunc ((p + 23) / 23 - 1) x 229); +6 dB is out of range.
    const std::vector<DrawnRect> expected = {
        { { -6 + 10, 0, 3, 1 }, 0xFF969696 },
        { { 10 + 4 + 3, 0, 3, 1 }, 0xFF969696 },
        { { -6 + 10, 29 + 2, 3, 1 }, 0xFF969696 },
        { { 10 + 4 + 3, 29 + 2, 3, 1 }, 0xFF969696 },
        { { -6 + 10, 59, 3, 1 }, darker },
        { { 10 + 4 + 3, 59, 3, 1 }, darker },
    };
    EXPECT_EQ (tickRects, expected);

    // Only outer sides: no inner side set, no ticks at all.
    ticks.sides[Meter::TickStyle::innerLeft] = false;
    m.meter.setTickStyle (ticks);
    // With only the outer right side set, no 3-wide rectangles are drawn at all.
    EXPECT_TRUE (whereWidth (m.frame(), 3).empty());
}

TEST (ZuJuceScalableDynamicDisplayLevelMeterTest, PlaceholderWithoutObserverStillLabels)
{
    ZuOglRecordingRig rig { 200, 240 };
    // No observer is ever set on this meter.
    Meter meter ("meter");
    configureAsBrixelMeter (meter);
    auto labels = meter.getLabelStyle();
    labels.shown = true;
    meter.setLabelStyle (labels);
    meter.setLabelMarks ({ 0, -12 });
    rig.add (meter, { 40, 0, 10, 230 });

    rig.gl.clear();
    rig.frame();
    const auto calls = rig.gl.getCalls();
    EXPECT_TRUE (hasCall (calls, colourCall (0xC8FF80FF))) << "the placeholder's outline";
    // Both label marks are still drawn without an observer.
    EXPECT_EQ (textOrigins (calls).size(), 2u);
}

TEST (ZuJuceScalableDynamicDisplayLevelMeterTest, SoftwarePaintDrawsTheSameSegments)
{
    MeterRig m ({ 0, 0, 10, 230 }, -6.0f);
    const auto glRects = m.frame();
    // A cleared software image the size of the meter, so the pixels can be compared with the GL
    // rectangles.
    juce::Image image (juce::Image::ARGB, 10, 230, true);
    {
        juce::Graphics g (image);
        m.meter.paint (g);
    }
    saveScreenshot (image, "ScalableMeterSoftwarePaint");
    ASSERT_EQ (glRects.size(), 46u);
    for (auto& r : { glRects.front(), glRects[20], glRects.back() })
        EXPECT_EQ (image.getPixelAt (r.area.getCentreX(), r.area.getCentreY()).getAlpha(), r.colour >> 24) << r;
    EXPECT_EQ (image.getPixelAt (5, 229).getAlpha(), 0) << "the row below the used length";
}

TEST (ZuJuceScalableDynamicDisplayLevelMeterTest, ASetterBesideLayoutsIsNeverLost)
{
    MeterRig m ({ 40, 0, 10, 230 }, -6.0f);
    m.frame();

    std::atomic<bool> stop { false };
    // A render thread runs frames non-stop while the main thread changes the minimum, so layouts
    // and setters overlap. The binding makes the recording GL table current on that thread.
    std::thread frames ([&] {
        ZuOglFunctions::ScopedBinding binding (m.rig.gl);
        // Storing is off during the race and back on for the final frame below.
        m.rig.gl.setStoring (false);
        while (! stop.load())
            m.rig.frame();
    });

    for (int i = 0; i < 300; ++i)
        m.meter.setMinDb (i % 2 == 0 ? -40.0f : -20.0f);
    // Ends on -40 dB; after the join, the next frame must lay out this setting and not an earlier
    // one.
    m.meter.setMinDb (-40.0f);
    stop.store (true);
    frames.join();

    // 0 to -40 dB at 230 pixels: 2 pixels per dB, extended to -57.5 dB (at -20 dB: 8 and -23).
    m.rig.gl.setStoring (true);
    // At 2 px/dB, each 0.5 dB segment is 1 pixel plus a 1-pixel gap. 230 pixels then hold 115
    // segments, 57.5 dB.
    m.frame();
    EXPECT_EQ (m.meter.getPixelsPerDb(), 2.0f) << "the last setting's layout";
    EXPECT_EQ (m.meter.getMinDb(), -57.5f);
}

TEST (ZuJuceScalableDynamicDisplayLevelMeterTest, AFrameAllocatesOnlyLabelTexts)
{
    MeterRig m ({ 40, 0, 10, 230 }, -6.0f);
    m.rig.gl.setStoring (false);
    auto ticks = m.meter.getTickStyle();
    ticks.sides[Meter::TickStyle::innerLeft] = true;
    m.meter.setTickStyle (ticks);
    // Warm-up frames, so one-time allocations happen before counting starts.
    m.rig.frames (3);

    {
        ZuAllocationCounter counter;
        m.rig.frames (5);
        EXPECT_EQ (counter.getAllocations(), 0) << "segments and ticks";
    }

    auto labels = m.meter.getLabelStyle();
    labels.shown = true;
    m.meter.setLabelStyle (labels);
    m.rig.frames (3);
    ZuAllocationCounter counter;
    m.rig.frame();
    EXPECT_GT (counter.getAllocations(), 0);
    // The Brixel meter's label marks are only read here, to bound the allocations at two per
    // label.
    EXPECT_LE (counter.getAllocations(), (std::int64_t) (2 * m.meter.getLabelMarks().size())) << "a text, and a sign at most, per label";
}

TEST (ZuJuceScalableDynamicDisplayLevelMeterTest, ReversedStyleAndBottomWarning)
{
    // Counts rectangles by alpha: 50 unlit, 160 lit, 255 hold.
    const auto countAlpha = [] (const std::vector<DrawnRect>& rects, juce::uint32 alpha) {
        return std::count_if (rects.begin(), rects.end(), [alpha] (const DrawnRect& r) { return (r.colour >> 24) == alpha; });
    };

    {
        SCOPED_TRACE ("reversed at -6 dB: the level's segment and all above lit, the hold at 255");
        MeterRig m ({ 40, 0, 10, 230 }, -6.0f);
        m.meter.setReversed (true);
        m.meter.resetPeakHolds();
        const auto rects = m.frame();
        ASSERT_EQ (rects.size(), 46u);
        // 34 unlit below -6 dB, 11 lit above it and the hold segment itself: 46 in all.
        EXPECT_EQ (countAlpha (rects, 50), 34);
        EXPECT_EQ (countAlpha (rects, 160), 11);
        EXPECT_EQ (countAlpha (rects, 255), 1);
        EXPECT_EQ (rects[34].colour, colourWithAlpha (yellow, 255)) << "[-6, -5.5]: the hold in the level's colour";
        EXPECT_EQ (rects.back().colour, colourWithAlpha (yellow, 160)) << "lit in the level's colour up to the top";
    }
    {
        SCOPED_TRACE ("bottom warning: segments ending below the range bottom + 1 dB orange in one blink phase");
        MeterRig m ({ 40, 0, 10, 230 }, -6.0f);
        m.meter.setBottomWarningEnabled (true);
        m.meter.setBottomWarningOn (true);
        std::vector<std::vector<DrawnRect>> frames;
        for (int i = 0; i < 4; ++i)
        {
            // Each frame is 600 ms after the last, so blink phases alternate and two of the four
            // frames warn.
            m.rig.clock.advanceMilliseconds (600.0);
            frames.push_back (m.frame());
        }
        int warned = 0;
        for (auto& rects : frames)
        {
            ASSERT_EQ (rects.size(), 46u);
            const bool orange = rects[0].colour == Meter::bottomWarningColour;
            warned += orange ? 1 : 0;
            // rects[0] spans [-23, -22.5] and ends below the -22 dB limit; rects[1] ends exactly
            // on it.
            EXPECT_NE (rects[1].colour, Meter::bottomWarningColour) << "[-22.5, -22] ends at the range bottom + 1 dB: never";
        }
        EXPECT_EQ (warned, 2) << "every other frame, 600 ms apart";

        m.meter.setBottomWarningOn (false);
        m.rig.clock.advanceMilliseconds (600.0);
        // The two frames, 600 ms apart, cover both blink phases; with the warning off, neither
        // turns orange.
        EXPECT_NE (m.frame()[0].colour, Meter::bottomWarningColour);
        m.rig.clock.advanceMilliseconds (600.0);
        EXPECT_NE (m.frame()[0].colour, Meter::bottomWarningColour) << "both flags needed";
    }
}
