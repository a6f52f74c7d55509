/*
 * Checks a slider whose thumb image sets how far its track is inset: first the track, thumb and
 * corner geometry for horizontal and vertical bounds, then pointer presses, shift-slowed drags and
 * wheel steps. Each test gives the slider a 10 by 10 thumb before setting bounds, and the expected
 * numbers below are derived from that thumb size and those bounds.
 */
#include "ZuControlTestSupport.h"

#include <gui/widgets/ZuJuceSlider.h>

#include <gtest/gtest.h>

using namespace zu::test;

namespace
{
// A transparent 10 by 10 ARGB image; half its size, 5, is the inset at each end of the track.
juce::Image thumbImage()
{
    return juce::Image (juce::Image::ARGB, 10, 10, true);
}
} // namespace

TEST (ZuJuceSliderTest, TheTrackLeavesHalfAThumbAtEachEnd)
{
    ZuJuceSlider slider ("s");
    slider.setImage (thumbImage(), 0);
    slider.setBounds (0, 0, 100, 20);
    // Width 100 minus 5 at each end leaves a track of 90 starting at x 5.
    EXPECT_EQ (slider.getTrack(), juce::Rectangle<int> (5, 0, 90, 20));
    EXPECT_EQ (slider.getCornerSize(), 10);

    slider.setValue (1.0f, false);
    // At value 1 the thumb's x is 89, and y 5 centres the 10-high thumb in the height of 20.
    EXPECT_EQ (slider.getThumbBounds(), juce::Rectangle<int> (89, 5, 10, 10)) << "(length - 1) x value from the left";

    // With true, the 100-high rectangle grows by the thumb to 110 and starts at -5, so the track
    // itself keeps the given rectangle.
    slider.setSliderBounds ({ 0, 0, 20, 100 }, true);
    EXPECT_EQ (slider.getOrientation(), ZuJuceSlider::vertical) << "taller than wide";
    EXPECT_EQ (slider.getBounds(), juce::Rectangle<int> (0, -5, 20, 110)) << "widened by the thumb";
    EXPECT_EQ (slider.getTrack(), juce::Rectangle<int> (0, 5, 20, 100));
    EXPECT_EQ (slider.getThumbBounds().getY(), 0) << "value 1 is at the top";
}

TEST (ZuJuceSliderTest, ThePointerSetsTheValueFineAdjustmentSlowsItAndAFlatTrackIgnoresTheWheel)
{
    ZuJuceSlider slider ("s");
    slider.setImage (thumbImage(), 0);
    slider.setBounds (0, 0, 100, 20);

    // A press at x 50 lands 45 pixels into the 90-pixel track, giving 0.5, and opens a gesture
    // that mouseUp closes.
    slider.mouseDown (mouseEventAt (slider, { 50.0f, 10.0f }));
    EXPECT_FLOAT_EQ (slider.getValue(), 0.5f) << "(50 - 5) / 90";
    EXPECT_TRUE (slider.isGestureActive());

    const auto shift = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    // Shift with the left button counts the 45-pixel drag from 50 to 95 at 0.1, so 4.5 pixels of
    // 90 add 0.05.
    slider.mouseDrag (mouseEventAt (slider, { 95.0f, 10.0f }, shift, true, juce::Point<float> (50.0f, 10.0f)));
    EXPECT_FLOAT_EQ (slider.getValue(), 0.55f) << "45 pixels at 0.1 move it by 4.5 pixels";

    slider.mouseUp (mouseEventAt (slider, { 95.0f, 10.0f }));
    EXPECT_FALSE (slider.isGestureActive());

    juce::MouseWheelDetails wheel {};
    wheel.deltaX = 0.2f;
    slider.mouseWheelMove (mouseEventAt (slider, {}), wheel);
    // The horizontal wheel delta is divided by the track's height of 20 in the expected value.
    EXPECT_FLOAT_EQ (slider.getValue(), 0.55f + 35.0f * 0.2f / 20.0f);

    // A height of 0 leaves no track height to divide by, so the wheel must leave the value
    // unchanged.
    slider.setBounds (0, 0, 100, 0);
    const auto before = slider.getValue();
    slider.mouseWheelMove (mouseEventAt (slider, {}), wheel);
    EXPECT_EQ (slider.getValue(), before) << "no division by a track height of 0";
}
