// The centre-zero painter of the dynamic-display family: its five bands at
// their thresholds and its bar's length either side of the centre, through
// the recorder and into an image.

#include "ZuMeterTestSupport.h"

#include <gui/meters/ZuJuceDynamicDisplayCentreZero.h>
#include <core/observers/ZuJuceObserverLevelMeter.h>

#include <gtest/gtest.h>

#include <limits>

using namespace zu::test;
using CentreZero = ZuJuceDynamicDisplayCentreZero;

// The assertions fix the band edges: values clamped down to 1 and those just under it, down to
// 0.9999, are band 0; 0.9998 down to 0 are band 1; below 0 down to -0.3 band 2; below -0.3 down to
// -0.7 band 3; anything lower is band 4. NaN lands in band 4 along with the most negative values.
TEST (ZuJuceDynamicDisplayCentreZeroTest, FiveBandsAtTheirThresholds)
{
    EXPECT_EQ (CentreZero::bandFor (1.0f), 0);
    EXPECT_EQ (CentreZero::bandFor (5.0f), 0) << "clamped to at most 1";
    EXPECT_EQ (CentreZero::bandFor (0.9999f), 0);
    EXPECT_EQ (CentreZero::bandFor (0.9998f), 1);
    EXPECT_EQ (CentreZero::bandFor (0.0f), 1);
    EXPECT_EQ (CentreZero::bandFor (-0.0001f), 2);
    EXPECT_EQ (CentreZero::bandFor (-0.3f), 2);
    EXPECT_EQ (CentreZero::bandFor (-0.3001f), 3);
    EXPECT_EQ (CentreZero::bandFor (-0.7f), 3);
    EXPECT_EQ (CentreZero::bandFor (-0.7001f), 4);
    EXPECT_EQ (CentreZero::bandFor (-1.0f), 4);
    EXPECT_EQ (CentreZero::bandFor (-1000.0f), 4) << "below -1 too";
    EXPECT_EQ (CentreZero::bandFor (std::numeric_limits<float>::quiet_NaN()), 4);
}

TEST (ZuJuceDynamicDisplayCentreZeroTest, TheBarGrowsRightForPositiveAndLeftForNegativeValues)
{
    // 100 x 20: h / 5 = 4, the bar 12 high from y 4, at most trunc (96 x 0.5) = 48 long.
    const juce::Rectangle<int> bounds (0, 0, 100, 20);

    // The centre x is the left edge plus half the width, 0 + 100 / 2 = 50. A value of 0.5 gives a
    // bar trunc (48 x 0.5) = 24 long, starting at the centre line. Band 1 follows from bandFor
    // (0.5).
    auto layout = CentreZero::layoutFor (bounds, 0.5f);
    EXPECT_EQ (layout.background, bounds);
    EXPECT_EQ (layout.centreLine, juce::Rectangle<int> (50, 0, 1, 20));
    EXPECT_EQ (layout.bar, juce::Rectangle<int> (50, 4, 24, 12));
    EXPECT_EQ (layout.band, 1);

    // A negative value mirrors the bar so that it ends at the centre: x = 50 - 24 = 26. Band 3 is
    // the band of -0.5, which lies between -0.3 and -0.7.
    layout = CentreZero::layoutFor (bounds, -0.5f);
    EXPECT_EQ (layout.bar, juce::Rectangle<int> (26, 4, 24, 12));
    EXPECT_EQ (layout.band, 3);

    EXPECT_EQ (CentreZero::layoutFor (bounds, 1.0f).bar, juce::Rectangle<int> (50, 4, 48, 12));
    EXPECT_EQ (CentreZero::layoutFor (bounds, 3.0f).bar, juce::Rectangle<int> (50, 4, 48, 12)) << "at most 1";
    // The length is clamped to the full 48 on this side too, so x = 50 - 48 = 2.
    EXPECT_EQ (CentreZero::layoutFor (bounds, -1000.0f).bar, juce::Rectangle<int> (2, 4, 48, 12)) << "the no-data mark: a full bar left";
    EXPECT_TRUE (CentreZero::layoutFor (bounds, 0.0f).bar.isEmpty());
    // Truncation, not rounding: 48 x 0.01 = 0.48 becomes a zero-width bar, the same as a value of
    // 0.
    EXPECT_EQ (CentreZero::layoutFor (bounds, 0.01f).bar.getWidth(), 0) << "trunc (0.48)";

    // Bounds away from the origin: the centre moves with them.
    layout = CentreZero::layoutFor ({ 10, 30, 51, 10 }, 0.25f);
    // The centre comes from the bounds' own origin: 10 + trunc (51 / 2) = 35. The bar is inset by
    // h / 5 = 2, so it starts at y 32 and is 10 - 4 = 6 high.
    EXPECT_EQ (layout.centreLine, juce::Rectangle<int> (35, 30, 1, 10));
    EXPECT_EQ (layout.bar, juce::Rectangle<int> (35, 32, 6, 6)) << "trunc ((51 - 2) x 0.5 x 0.25) = 6";
}

// frameRects gives the rectangles in draw order: the background, then the centre line, then the
// bar. Only band 1's colour is set, because the value 0.5 falls in band 1.
TEST (ZuJuceDynamicDisplayCentreZeroTest, PaintsBlackThenTheLineThenTheBarFromTheObserversCurrentValue)
{
    ZuOglRecordingRig rig (200, 100);
    CentreZero display;
    display.setLineColour (0xFF404040);
    display.setBandColour (1, 0xFF00FF00);
    rig.add (display, { 0, 0, 100, 20 });

    ZuJuceObserverLevelMeter::Ptr observer = new ZuJuceObserverLevelMeter();
    observer->setChannel (0);
    display.setObserver (observer.get());

    juce::AudioBuffer<float> block (1, 32);
    block.clear();
    block.setSample (0, 3, 0.5f);
    observer->process (block);

    auto rects = frameRects (rig);
    ASSERT_EQ (rects.size(), 3u);
    EXPECT_EQ (rects[0], (DrawnRect { { 0, 0, 100, 20 }, 0xFF000000 }));
    EXPECT_EQ (rects[1], (DrawnRect { { 50, 0, 1, 20 }, 0xFF404040 }));
    EXPECT_EQ (rects[2], (DrawnRect { { 50, 4, 24, 12 }, 0xFF00FF00 }));
    // The frame read the observer with a peek, so the value is still 0.5. readLevelDb is the
    // consuming read, and 20 x log10 (0.5) is about -6.0206 dB.
    EXPECT_EQ (observer->peekCurrentLinear(), 0.5f) << "the painter reads without consuming";
    EXPECT_NEAR (observer->readLevelDb(), -6.0206f, 1.0e-3f);

    // After a meter's read the value is the no-data mark: a full bar left, last band.
    rects = frameRects (rig);
    ASSERT_EQ (rects.size(), 3u);
    EXPECT_EQ (rects[2], (DrawnRect { { 2, 4, 48, 12 }, display.getBandColour (4) }));

    // Without an observer: the value 0, black and the line only.
    display.setObserver (nullptr);
    // With a value of 0 the bar is empty and is not drawn at all, which leaves two rectangles.
    EXPECT_EQ (frameRects (rig).size(), 2u);
    EXPECT_EQ (display.getTypeName(), "ZuJuceDynamicDisplayCentreZero");
}

// Band 3 is coloured here on purpose. The block's -0.5 reaches the display as +0.5, so the bar is
// drawn right of centre in band 1, and band 3's colour must not appear.
TEST (ZuJuceDynamicDisplayCentreZeroTest, SoftwarePaintDrawsTheSameLayout)
{
    CentreZero display;
    display.setSize (100, 20);
    display.setBandColour (3, 0xFFFF8000);
    ZuJuceObserverLevelMeter::Ptr observer = new ZuJuceObserverLevelMeter();
    observer->setChannel (0);
    display.setObserver (observer.get());
    juce::AudioBuffer<float> block (1, 8);
    block.clear();
    block.setSample (0, 0, -0.5f);
    observer->process (block); // a peak observer keeps |x|: 0.5 ...
    EXPECT_EQ (display.getShownValue(), 0.5f);

    // The image starts cleared to transparent, so any black pixel read back was painted by the
    // background fill.
    juce::Image image (juce::Image::ARGB, 100, 20, true);
    {
        juce::Graphics g (image);
        display.paint (g);
    }
    EXPECT_EQ (image.getPixelAt (10, 2).getARGB(), 0xFF000000u);
    EXPECT_EQ (image.getPixelAt (50, 2).getARGB(), display.getLineColour());
    EXPECT_EQ (image.getPixelAt (60, 10).getARGB(), display.getBandColour (1));
    // The bar covers x 50 to 73 (50 + 24 - 1), so pixel 74 is past its end and shows the
    // background.
    EXPECT_EQ (image.getPixelAt (74, 10).getARGB(), 0xFF000000u) << "24 pixels from 50";
    // The bar starts at y 4 (h / 5), so row 3 still shows the background.
    EXPECT_EQ (image.getPixelAt (60, 3).getARGB(), 0xFF000000u) << "above the middle three fifths";
}
