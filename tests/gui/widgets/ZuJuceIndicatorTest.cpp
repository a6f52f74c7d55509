#include "ZuControlTestSupport.h"

#include <gui/widgets/ZuJuceIndicator.h>
#include <gui/widgets/ZuJuceLabel.h>

#include <gtest/gtest.h>

using namespace zu::test;

TEST (ZuJuceIndicatorTest, TheLampFollowsTheBoundParameterAndFillsOnlyWhenLit)
{
    ZuOglRecordingRig rig;
    ZuJuceIndicator lamp ("lamp", 10, 4);
    rig.add (lamp, { 0, 0, 80, 20 });
    lamp.attachToParameter (3, rig.editor.get());
    EXPECT_EQ (lamp.getSquare(), juce::Rectangle<int> (0, 5, 10, 10));
    EXPECT_EQ (lamp.getTextAreaRightOfSquare().getX(), 14);

    rig.frame();
    EXPECT_EQ (rig.gl.count ("glRecti"), 4) << "off: an outline";

    rig.processor->getParameterRecord (3).value = 1.0f; // not yet copied into the control
    rig.gl.clear();
    rig.frame();
    EXPECT_TRUE (lamp.isLit());
    EXPECT_EQ (rig.gl.callsTo ("glRecti"), std::vector<std::string> { "glRecti(0, 5, 10, 15)" }) << "on: filled";
}

TEST (ZuJuceIndicatorTest, ALabelDrawsInItsStrip)
{
    ZuOglRecordingRig rig;
    ZuJuceLabel label ("label", ZuJuceLabel::bottom);
    rig.add (label, { 0, 0, 80, 40 });
    rig.frame(); // the font is chosen in the first frame
    const int line = label.getLabelArea().getHeight();
    EXPECT_GT (line, 0);
    EXPECT_EQ (label.getLabelArea(), juce::Rectangle<int> (0, 40 - line, 80, line));

    label.setAlignment (ZuJuceLabel::top);
    EXPECT_EQ (label.getLabelArea().getY(), 0);
    label.setAlignment (7);
    EXPECT_TRUE (label.getLabelArea().isEmpty()) << "an unknown alignment draws nothing";
}
