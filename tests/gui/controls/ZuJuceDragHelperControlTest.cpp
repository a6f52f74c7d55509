#include "ZuControlTestSupport.h"

#include <gui/controls/ZuJuceDragHelperControl.h>

#include <gtest/gtest.h>

using namespace zu::test;

TEST (ZuJuceDragHelperControlTest, APressRemembersTheStartAndADragMarksDragging)
{
    ZuJuceDragHelperControl control ("drag");
    control.setDefaultValue (0.25f);
    control.setValue (0.8f, false);

    control.mouseDown (mouseEventAt (control, { 3.0f, 4.0f }));
    EXPECT_TRUE (control.isGestureActive());
    EXPECT_FALSE (control.isDragging());
    EXPECT_EQ (control.getStartValue(), 0.8f);
    EXPECT_EQ (control.getPressPoint(), juce::Point<float> (3.0f, 4.0f));

    control.mouseDrag (mouseEventAt (control, { 3.0f, 40.0f }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), true, juce::Point<float> (3.0f, 4.0f)));
    EXPECT_TRUE (control.isDragging());
    control.mouseUp (mouseEventAt (control, { 3.0f, 40.0f }));
    EXPECT_FALSE (control.isDragging());
    EXPECT_FALSE (control.isGestureActive());

    control.mouseDown (mouseEventAt (control, {}, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier)));
    EXPECT_EQ (control.getStartValue(), 0.25f) << "the reset comes before the start value is taken";
}

TEST (ZuJuceDragHelperControlTest, SensitivityAndChoiceValues)
{
    EXPECT_FLOAT_EQ (ZuJuceDragHelperControl::sensitivityFor (200.0f), 1.0f);
    EXPECT_FLOAT_EQ (ZuJuceDragHelperControl::choiceValueFromIndex (3, false), 0.002f);
    EXPECT_FLOAT_EQ (ZuJuceDragHelperControl::choiceValueFromIndex (3, true), 1.0f);
    EXPECT_FLOAT_EQ (ZuJuceDragHelperControl::choiceValueFromIndex (5000, false), 1.0f);
}
