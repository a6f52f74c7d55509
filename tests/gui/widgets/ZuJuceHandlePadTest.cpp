#include "ZuControlTestSupport.h"

#include <gui/widgets/ZuJuceHandlePad.h>

#include <gtest/gtest.h>

using namespace zu::test;

TEST (ZuJuceHandlePadTest, ThePointerPicksTheNearestActiveHandleWithinReach)
{
    ZuJuceHandlePad pad ("pad");
    const juce::Image image (juce::Image::ARGB, 8, 8, true);
    pad.addHandle (5, { 50.0f, 50.0f }, 6.0f, image, 0xFFFFFFFF, 0xFFFF0000);
    pad.addHandle (4, { 60.0f, 50.0f }, 6.0f, image, 0xFFFFFFFF, 0xFFFF0000);

    EXPECT_EQ (pad.findHandleAt ({ 50.0f, 36.0f }), 0) << "14 pixels away: 196 < 200";
    EXPECT_EQ (pad.findHandleAt ({ 50.0f, 35.8f }), -1) << "14.2 pixels away: 201.64";
    EXPECT_EQ (pad.findHandleAt ({ 56.0f, 50.0f }), 1) << "the nearer one";
    pad.setHandleActive (1, false);
    EXPECT_EQ (pad.findHandleAt ({ 56.0f, 50.0f }), 0) << "inactive handles are never picked";
}

TEST (ZuJuceHandlePadTest, APressBindsThePadToTheHandlesParameterAndValuesGoThroughTheGuardedSet)
{
    ZuOglRecordingRig rig;
    ZuJuceHandlePad pad ("pad");
    rig.add (pad, { 0, 0, 100, 100 });
    const juce::Image image (juce::Image::ARGB, 8, 8, true);
    pad.addHandle (5, { 50.0f, 50.0f }, 6.0f, image, 0xFFFFFFFF, 0xFFFF0000);

    std::vector<std::string> log;
    LoggingListener listener ("l", log);
    pad.addListener (&listener);

    pad.mouseDown (mouseEventAt (pad, { 90.0f, 90.0f }));
    EXPECT_TRUE (log.empty()) << "no handle, nothing happens";

    pad.mouseDown (mouseEventAt (pad, { 52.0f, 48.0f }));
    EXPECT_EQ (pad.getParameterId(), 5);
    EXPECT_EQ (pad.getPickedHandle(), 0);
    EXPECT_TRUE (pad.isGestureActive());

    auto& record = rig.processor->getParameterRecord (5);
    rig.processor->changedIds.clear();
    pad.setPadValue (1.5f);
    EXPECT_EQ (record.value, 1.0f);
    pad.setPadValue (1.0f);
    EXPECT_EQ (rig.processor->changedIds, juce::Array<int> { 5 }) << "an equal value is not set again";

    pad.mouseUp (mouseEventAt (pad, { 52.0f, 48.0f }));
    EXPECT_FALSE (pad.isGestureActive());

    pad.mouseDown (mouseEventAt (pad, { 50.0f, 50.0f }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier)));
    EXPECT_FLOAT_EQ (record.value, record.defaultValue) << "the reset modifier sets the default";
}
