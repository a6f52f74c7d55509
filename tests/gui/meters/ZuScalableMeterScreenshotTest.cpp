// Brixel64's four scalable meters on a real context (Mesa under Xvfb), fed
// by RMS observers at set levels: 10 x 135 each, labels on the fourth, ticks
// on the first and the fourth. Pictures go to <build>/screenshots.

#include "ZuMeterTestSupport.h"
#include "ZuOglScreenshotFixture.h"

#include <core/observers/ZuJuceObserverRmsMeter.h>
#include <gui/meters/ZuJuceScalableDynamicDisplayLevelMeter.h>

using namespace zu::test;
using Meter = ZuJuceScalableDynamicDisplayLevelMeter;

namespace
{
/** A colour at an alpha over the backdrop, as GL blends it. */
juce::Colour over (juce::uint32 colour, int alpha)
{
    const juce::Colour c (colour), b (0xFF102040); // the fixture's backdrop
    const auto mix = [alpha] (int src, int dst) { return (juce::uint8) ((src * alpha + dst * (255 - alpha) + 127) / 255); };
    return juce::Colour (mix (c.getRed(), b.getRed()), mix (c.getGreen(), b.getGreen()), mix (c.getBlue(), b.getBlue()));
}

bool isNear (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

class ScalableMeterScreenshotTest : public ZuOglScreenshotFixture
{
protected:
    ScalableMeterScreenshotTest() : ZuOglScreenshotFixture (180, 160) {}

    /** As Brixel64's editor sets its meters (labels and ticks by index). */
    void configure (Meter& meter, int index)
    {
        configureAsBrixelMeter (meter);

        const juce::Array<int> marks { 0, -3, -6, -9, -12, -15, -18, -21, -24 };
        auto labels = meter.getLabelStyle();
        labels.colour = 0xFFD3D3D3;
        auto ticks = meter.getTickStyle();
        ticks.colour = 0xFF969696;
        meter.setLabelMarks (marks);
        meter.setTickMarks (marks);
        if (index == 3)
        {
            labels.shown = true;
            labels.distance = 30;
            ticks.sides[Meter::TickStyle::innerLeft] = true;
            ticks.leftTopOffset = { 10, 0 };
        }
        else if (index == 0)
        {
            ticks.sides[Meter::TickStyle::innerRight] = true;
            ticks.rightBottomOffset = { 12, 0 };
        }
        else
        {
            labels.distance = 10;
        }
        meter.setLabelStyle (labels);
        meter.setTickStyle (ticks);
        if (index == 3)
            for (int i = 0; i < 4; ++i)
                meter.setLabelOffset (i, { -2, 0 });
    }

    /** One RMS window of a constant level, so the observer reads exactly that. */
    static void feed (ZuJuceObserverRmsMeter& observer, float levelDb)
    {
        juce::AudioBuffer<float> block (1, ZuJuceObserverRmsMeter::windowLength);
        for (int i = 0; i < block.getNumSamples(); ++i)
            block.setSample (0, i, juce::Decibels::decibelsToGain (levelDb));
        observer.process (block);
    }

    std::array<ZuJuceObserverRmsMeter::Ptr, 4> observers;
    Meter meter1 { "meter 1" }, meter2 { "meter 2" }, meter3 { "meter 3" }, meter4 { "meter 4" };
    std::array<Meter*, 4> meters { &meter1, &meter2, &meter3, &meter4 };
    WindowClosesFirst windowClosesFirst { harness };
};
} // namespace

TEST_F (ScalableMeterScreenshotTest, BrixelsFourMetersAtSetLevels)
{
    const float levels[4] = { -15.0f, -6.0f, -2.0f, 1.0f };
    const int xs[4] = { 20, 60, 80, 140 };
    for (int i = 0; i < 4; ++i)
    {
        observers[(size_t) i] = new ZuJuceObserverRmsMeter (0);
        feed (*observers[(size_t) i], levels[i]);
        configure (*meters[(size_t) i], i);
        meters[(size_t) i]->setObserver (observers[(size_t) i].get());
        harness->addChild (*meters[(size_t) i], { xs[i], 10, 10, 135 });
    }

    const auto shot = settleAndCapture ("meters-brixel-four");
    ASSERT_TRUE (shot.isValid());

    // 135 high: -22.5 .. 0 dB, segments of 2 pixels and a gap; the segment
    // [d, d + 0.5] starts at row 10 + 134 - 3 (2d + 45) - 2.
    const auto segmentRow = [] (float db) { return 10 + 134 - 3 * (int) ((db + 22.5f) * 2.0f) - 2; };
    struct Probe
    {
        int meter;
        float db;
        juce::Colour expected;
    };
    const Probe probes[] = {
        { 0, -16.0f, over (0xFFC0C0C0, 160) }, // below the level: lit
        { 0, -10.0f, over (0xFFC0C0C0, 50) }, // above: unlit
        { 1, -7.0f, over (0xFFFFFF00, 160) }, // yellow from -9 dB
        { 1, -2.0f, over (0xFFFF0000, 50) }, // red from -3 dB
        { 2, -3.0f, over (0xFFFF0000, 160) },
        { 3, -0.5f, juce::Colour (0xFFFF0000) }, // the hold over the top: the marker at 255 (or white)
        { 3, -22.5f, over (0xFFC0C0C0, 160) },
    };
    for (auto& p : probes)
    {
        SCOPED_TRACE ("meter " + juce::String (p.meter + 1) + " at " + juce::String (p.db) + " dB");
        const auto pixel = shot.getPixelAt (xs[p.meter] + 5, segmentRow (p.db));
        if (p.meter == 3 && p.db == -0.5f)
            EXPECT_TRUE (isNear (pixel, p.expected) || isNear (pixel, juce::Colours::white)) << pixel.toDisplayString (true);
        else
            EXPECT_TRUE (isNear (pixel, p.expected)) << pixel.toDisplayString (true) << " for " << p.expected.toDisplayString (true);
        EXPECT_EQ (shot.getPixelAt (xs[p.meter] + 5, segmentRow (p.db) + 2).getARGB(), backdropColour) << "the gap below";
    }

    // Labels left of the fourth meter and ticks beside the first and the fourth.
    const auto inked = [&shot] (juce::Rectangle<int> area) {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += shot.getPixelAt (x, y).getARGB() != backdropColour ? 1 : 0;
        return n;
    };
    EXPECT_GT (inked ({ 95, 5, 20, 140 }), 60) << "the labels";
    EXPECT_GT (inked ({ 123, 5, 6, 140 }), 8) << "the fourth meter's ticks";
    EXPECT_GT (inked ({ 42, 5, 6, 140 }), 8) << "the first meter's ticks";
    EXPECT_EQ (inked ({ 100, 148, 70, 12 }), 0) << "nothing below the meters";
}
