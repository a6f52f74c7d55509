// Pivlo64's channel bar as the product makes it (makeVornEditorMeter),
// through the recording GL table: two 20 dB segments of two pixels in a
// six-pixel bar, lit by their middles in the product's green, and its
// software paint into an image.

#include "VornEditorMeter.h"

#include <meters/ZuMeterTestSupport.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace zu::test;
using Meter = ZuJuceDynamicDisplayLevelMeter;

namespace
{
constexpr juce::uint32 litPivlo = 0xA0019A01;
constexpr juce::uint32 unlitPivlo = 0x32019A01;

/** The first of twelve bars in a rig (manual clock), on a stub observer. */
struct BarRig
{
    explicit BarRig (float levelDb = -1000.0f)
        : observer (new LevelStubObserver (levelDb))
    {
        meter->setObserver (observer.get());
        rig.add (*meter, pivloBarBounds (12, 0));
    }

    std::vector<DrawnRect> frame() { return frameRects (rig); }

    ZuOglRecordingRig rig { 200, 120 };
    LevelStubObserver::Ptr observer;
    std::unique_ptr<Meter> meter = makeVornEditorMeter (nullptr);
};
} // namespace

TEST (VornEditorMeterTest, ASixPixelBarHasTwoSegmentsOfTwoPixels)
{
    BarRig m (-100.0f);
    EXPECT_EQ (m.meter->getWidth(), 10);

    const auto rects = m.frame();
    ASSERT_EQ (rects.size(), 2u);
    EXPECT_EQ (rects[0].area, juce::Rectangle<int> (0, 3, 10, 2));
    EXPECT_EQ (rects[1].area, juce::Rectangle<int> (0, 0, 10, 2));
}

TEST (VornEditorMeterTest, ABarLightsBySegmentMiddles)
{
    BarRig m;

    m.observer->setLevel (-10.0f);
    auto rects = m.frame();
    ASSERT_EQ (rects.size(), 2u);
    EXPECT_EQ (rects[0].colour, litPivlo) << "lower segment lit at -10 dB";
    EXPECT_EQ (rects[1].colour, unlitPivlo) << "at exactly -10 dB the upper segment's middle is not below the level";

    m.observer->setLevel (-9.9f);
    rects = m.frame();
    EXPECT_EQ (rects[0].colour, litPivlo);
    EXPECT_EQ (rects[1].colour, litPivlo) << "at -9.9 dB both are lit";

    m.observer->setLevel (6.0f);
    rects = m.frame();
    EXPECT_EQ (rects[0].colour, litPivlo) << "above the range every segment is lit";
    EXPECT_EQ (rects[1].colour, litPivlo);

    m.observer->setLevel (-50.0f);
    rects = m.frame();
    EXPECT_EQ (rects[0].colour, unlitPivlo) << "below it none";
    EXPECT_EQ (rects[1].colour, unlitPivlo);
}

TEST (VornEditorMeterTest, SoftwarePaintDrawsTheSameSegments)
{
    LevelStubObserver::Ptr observer = new LevelStubObserver (-10.0f);
    auto meter = makeVornEditorMeter (nullptr);
    meter->setObserver (observer.get());
    meter->setSize (10, 100);

    juce::Image image (juce::Image::ARGB, 10, 100, true);
    {
        juce::Graphics g (image);
        meter->paint (g);
    }

    const auto near = [] (juce::Colour actual, juce::uint32 expected) {
        const juce::Colour e (expected);
        return std::abs (actual.getAlpha() - e.getAlpha()) <= 1 && std::abs (actual.getRed() - e.getRed()) <= 2
               && std::abs (actual.getGreen() - e.getGreen()) <= 2 && std::abs (actual.getBlue() - e.getBlue()) <= 2;
    };
    EXPECT_TRUE (near (image.getPixelAt (5, 75), litPivlo)) << image.getPixelAt (5, 75).toDisplayString (true);
    EXPECT_TRUE (near (image.getPixelAt (0, 50), litPivlo));
    EXPECT_TRUE (near (image.getPixelAt (9, 98), litPivlo));
    EXPECT_EQ (image.getPixelAt (5, 99).getAlpha(), 0) << "the gap below [-40, -20]";
    EXPECT_EQ (image.getPixelAt (5, 49).getAlpha(), 0) << "the gap below [-20, 0]";
    EXPECT_TRUE (near (image.getPixelAt (5, 25), unlitPivlo)) << image.getPixelAt (5, 25).toDisplayString (true);
    EXPECT_EQ (observer->reads.load(), 1) << "one read for the paint";

    // Without an observer: nothing.
    Meter bare;
    bare.setSize (10, 100);
    juce::Image empty (juce::Image::ARGB, 10, 100, true);
    {
        juce::Graphics g (empty);
        bare.paint (g);
    }
    for (int y = 0; y < 100; y += 7)
        for (int x = 0; x < 10; x += 3)
            EXPECT_EQ (empty.getPixelAt (x, y).getARGB(), 0u);
}
