#include "ZuControlTestSupport.h"

#include <gui/controls/ZuJuceTestControl.h>

#include <gtest/gtest.h>

using namespace zu::test;

namespace
{
struct CapturingLogger : juce::Logger
{
    void logMessage (const juce::String& message) override { lines.add (message); }
    juce::StringArray lines;
};
} // namespace

TEST (ZuJuceTestControlTest, APressIsLoggedAndMarkedAtThePointer)
{
    ZuOglRecordingRig rig; // its processor makes the process log the current logger
    ZuJuceTestControl control;
    rig.add (control, { 0, 0, 40, 30 });

    CapturingLogger logger;
    auto* const processLog = juce::Logger::getCurrentLogger();
    juce::Logger::setCurrentLogger (&logger);
    control.mouseMove (mouseEventAt (control, { 12.0f, 7.0f }));
    control.mouseDown (mouseEventAt (control, { 12.0f, 7.0f }));
    juce::Logger::setCurrentLogger (processLog);
    EXPECT_EQ (logger.lines, juce::StringArray ("ZuJuceTestControl::mouseDown (12,7"));
    EXPECT_TRUE (control.isPressed());

    rig.frame();
    const auto rects = rig.gl.callsTo ("glRecti");
    ASSERT_GE (rects.size(), 2u);
    EXPECT_EQ (rects[rects.size() - 2], "glRecti(0, 0, 40, 30)");
    EXPECT_EQ (rects.back(), "glRecti(10, 5, 14, 9)");
    EXPECT_TRUE (hasCall (rig.gl.getCalls(), colourCall (0xFFFFFF00))) << "yellow while pressed";

    control.mouseUp (mouseEventAt (control, { 12.0f, 7.0f }));
    EXPECT_FALSE (control.isPressed());
}

TEST (ZuJuceTestControlTest, TheFillChangesEveryFrame)
{
    ZuOglRecordingRig rig;
    ZuJuceTestControl control;
    rig.add (control, { 0, 0, 40, 30 });

    for (int level : { 100, 200, 44 })
    {
        rig.gl.clear();
        rig.frame();
        const auto colour = colourCall ((50u << 24) | ((juce::uint32) level << 16) | (juce::uint32) level);
        EXPECT_TRUE (hasCall (rig.gl.getCalls(), colour)) << colour;
    }
    EXPECT_EQ (control.getFrameCount(), 3);
}
