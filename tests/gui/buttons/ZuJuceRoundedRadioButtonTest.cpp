// The rounded radio button's lit rule by choice index and its lit colours
// over the unlit image at value 0.

#include "ZuControlTestSupport.h"

#include <gui/buttons/ZuJuceRoundedRadioButton.h>

#include <gtest/gtest.h>

#include <limits>

using namespace zu::test;

TEST (ZuJuceRoundedRadioButtonTest, LitWhenTheChoiceIndexIsItsRadioIndex)
{
    struct Case
    {
        float value;
        int radioIndex;
        bool lit;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        { 0.0f, 0, true },
        { 0.0f, 1, false },
        { 0.001f, 1, true },
        { 0.0015f, 2, true },
        { 0.0015f, 1, false },
        { 0.00049f, 0, true },
        { 1.0f, 1000, true },
        { 1.0f, 1001, false },
        { nan, 0, false },
        { nan, 1000, false }, // NaN reads as 1, yet lights no index
        { nan, -1, false },
        { 0.0f, -1, false },
        { 0.5f, -1, false },
    };

    ZuJuceRoundedRadioButton button ("Select A Radio Button");
    EXPECT_EQ (button.getNumSteps(), 1001);
    EXPECT_EQ (button.getCornerRadius(), 5);
    EXPECT_EQ (button.getTypeName(), "ZuJuceButton");
    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.value, 5) + " index " + juce::String (c.radioIndex));
        button.setValue (0.25f, false); // from elsewhere, so that every case is a change
        button.setValue (c.value, false);
        button.setRadioIndex (c.radioIndex);
        EXPECT_EQ (button.isLit(), c.lit);
    }
}

TEST (ZuJuceRoundedRadioButtonTest, AtValueZeroTheLitColoursShowOverTheUnlitImage)
{
    ZuOglRecordingRig rig;
    ZuJuceRoundedRadioButton button ("Select A Radio Button");
    button.setLookColour (ZuJuceRoundedButton::offLook, 0xFF202020);
    button.setLookColour (ZuJuceRoundedButton::onLook, 0xFF00A0FF);
    button.setLookImage (ZuJuceRoundedButton::offLook, juce::Image (juce::Image::ARGB, 4, 4, true));
    button.setLookImage (ZuJuceRoundedButton::onLook, juce::Image (juce::Image::ARGB, 6, 6, true));
    button.setRadioIndex (0);
    button.setValue (0.0f, false);
    rig.add (button, { 0, 0, 40, 20 });

    rig.frame();
    rig.clock.advanceMilliseconds (100.0);
    rig.gl.clear();
    rig.frame();
    const auto calls = rig.gl.getCalls();
    EXPECT_TRUE (hasCall (calls, colourCall (0xFF00A0FF))) << "the lit background";
    const auto drawnImage = [&calls] (int size) {
        return std::any_of (calls.begin(), calls.end(), [&] (const std::string& c) {
            return c.rfind ("glVertex2f", 0) == 0 && c.find ("(" + std::to_string (20 - size / 2) + ", ") != std::string::npos;
        });
    };
    EXPECT_TRUE (drawnImage (4)) << "the unlit (4 x 4) image";
    EXPECT_FALSE (drawnImage (6));
}
