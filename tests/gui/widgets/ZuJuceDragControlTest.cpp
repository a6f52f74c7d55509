// The drag control: drags, the wheel and typed values with their gestures,
// wrap, limits and discrete steps, the double-click rules and its warning,
// the frame of an image strip, and the flat style through the recording GL
// table.

#include "ZuControlTestSupport.h"
#include "ZuOglRecordingRig.h"

#include <gui/widgets/ZuJuceDragControl.h>

#include <gtest/gtest.h>

using namespace zu::test;

namespace
{
const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
const juce::ModifierKeys leftShift (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
const juce::ModifierKeys leftCtrl (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);

/** Brixel64's trim: typed dB to the parameter value (dB / 20 + 0.5). */
float trimFromText (const juce::String& text)
{
    // "3" gives 3 / 20 + 0.5 = 0.65, the value the typed-text case expects.
    return text.getFloatValue() / 20.0f + 0.5f;
}

/** A drag from (10, 30) by (dx, dy) in one move. */
void drag (ZuJuceDragControl& control, int dx, int dy, juce::ModifierKeys modifiers = left)
{
    // The drag is one mouseDrag carrying its press position, so the control sees the whole offset
    // at once.
    const juce::Point<float> start (10.0f, 30.0f);
    control.mouseDown (mouseEventAt (control, start, modifiers));
    control.mouseDrag (mouseEventAt (control, start + juce::Point<float> ((float) dx, (float) dy), modifiers, true, start));
    control.mouseUp (mouseEventAt (control, start + juce::Point<float> ((float) dx, (float) dy), modifiers, true, start));
}

struct CapturingLogger : juce::Logger
{
    // The logger installs itself as the current logger for as long as it lives and uninstalls
    // itself on destruction, so it collects only the warnings raised within its scope.
    CapturingLogger() { juce::Logger::setCurrentLogger (this); }
    ~CapturingLogger() override { juce::Logger::setCurrentLogger (nullptr); }
    void logMessage (const juce::String& message) override { lines.add (message); }
    juce::StringArray lines;
};

struct DragRig
{
    DragRig()
    {
        rig.add (control, { 10, 10, 60, 60 });
        control.addListener (&listener);
        // Set with false: the double-click cases expect an empty log after construction, so this
        // call records no listener entries.
        control.setValue (0.5f, false);
    }

    ZuOglRecordingRig rig { 200, 100 };
    ZuJuceDragControl control { "m_btnPivloGain" };
    std::vector<std::string> log;
    LoggingListener listener { "L", log };
};
} // namespace

TEST (ZuJuceDragControlTest, DragsMoveByTheLargerDistance)
{
    struct Case
    {
        const char* what;
        int dx, dy;
        juce::ModifierKeys modifiers;
        float expected;
    };
    // A drag moves 0.005 per pixel, and 0.0005 with Shift; 20 up gives +0.1 and +0.01. With 3
    // right and 5 up, the larger vertical distance wins (+0.025). A 4 × 4 tie counts as
    // horizontal, and a move to the right raises the value (+0.02). 300 up would reach 2.0 and is
    // clamped to 1.0.
    const Case cases[] = {
        { "20 up", 0, -20, left, 0.6f },
        { "20 up with Shift", 0, -20, leftShift, 0.51f },
        { "3 right 5 up: vertical", 3, -5, left, 0.525f },
        { "4 right 4 up: a tie is horizontal", 4, -4, left, 0.52f },
        { "20 left", -20, 0, left, 0.4f },
        { "300 up: clamped", 0, -300, left, 1.0f },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        DragRig r;
        drag (r.control, c.dx, c.dy, c.modifiers);
        EXPECT_NEAR (r.control.getValue(), c.expected, 1e-6f);
        EXPECT_EQ (r.log.front(), "L began m_btnPivloGain");
        EXPECT_EQ (r.log.back(), "L ended m_btnPivloGain");
        EXPECT_EQ (std::count (r.log.begin(), r.log.end(), "L began m_btnPivloGain"), 1) << "one gesture per drag";
    }

    // Past the top and back: the drag moves at once from the clamped value.
    DragRig r;
    const juce::Point<float> start (10.0f, 30.0f);
    r.control.mouseDown (mouseEventAt (r.control, start));
    // 300 pixels up clamps to 1.0. Moving back 20 pixels then gives 1.0 - 20 × 0.005 = 0.9, so the
    // overshoot is not stored.
    r.control.mouseDrag (mouseEventAt (r.control, { 10.0f, -270.0f }, left, true, start));
    EXPECT_EQ (r.control.getValue(), 1.0f);
    r.control.mouseDrag (mouseEventAt (r.control, { 10.0f, -250.0f }, left, true, start));
    EXPECT_NEAR (r.control.getValue(), 0.9f, 1e-6f);
}

TEST (ZuJuceDragControlTest, WrapLimitsAndDiscreteSteps)
{
    {
        SCOPED_TRACE ("wrap");
        DragRig r;
        r.control.setWrap (true);
        // With wrap on, going past one end lands on the other end (1.1 gives 0.0, not 0.1), and
        // -0.1 gives 1.0.
        r.control.setValue (1.1f, true);
        EXPECT_EQ (r.control.getValue(), 0.0f);
        r.control.setValue (-0.1f, true);
        EXPECT_EQ (r.control.getValue(), 1.0f);
    }
    {
        SCOPED_TRACE ("limits hold user changes only");
        DragRig r;
        // Limits hold for drags; the final setValue with false is expected to pass 0.95 through
        // unchanged.
        r.control.setLimits (true, 0.2f, 0.8f);
        drag (r.control, 0, -100);
        EXPECT_FLOAT_EQ (r.control.getValue(), 0.8f);
        drag (r.control, 0, 200);
        EXPECT_FLOAT_EQ (r.control.getValue(), 0.2f);
        r.control.setValue (0.95f, false);
        EXPECT_FLOAT_EQ (r.control.getValue(), 0.95f) << "from the parameter";
    }
    {
        SCOPED_TRACE ("5 discrete steps");
        DragRig r;
        r.control.setContinuous (false);
        // Five steps give a maximum of 0.004, which is (5 - 1) / 1000. A 50-pixel drag moves one
        // step, and 500 pixels stops at the top step.
        r.control.setNumSteps (5);
        r.control.setValue (0.0f, false);
        EXPECT_FLOAT_EQ (r.control.getMaximumValue(), 0.004f);
        drag (r.control, 0, -50);
        EXPECT_NEAR (r.control.getValue(), 0.001f, 1e-6f);
        drag (r.control, 0, -500);
        EXPECT_FLOAT_EQ (r.control.getValue(), 0.004f);
        // 2000 steps would give 1.999, so the maximum is limited to 1.0.
        r.control.setNumSteps (2000);
        EXPECT_EQ (r.control.getMaximumValue(), 1.0f);
    }
}

TEST (ZuJuceDragControlTest, CtrlResetsAndHoldsTheDrag)
{
    DragRig r;
    r.control.setDefaultValue (0.25f);
    // With Ctrl the press resets the value to the default, and the rest of the drag has no effect.
    drag (r.control, 0, -40, leftCtrl);
    EXPECT_EQ (r.control.getValue(), 0.25f) << "reset on the press, the drag ignored";
}

TEST (ZuJuceDragControlTest, TheWheelIsAGestureOfItsOwn)
{
    DragRig r;
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.5f;
    r.control.mouseWheelMove (mouseEventAt (r.control, { 5.0f, 5.0f }, juce::ModifierKeys()), wheel);
    // The wheel moves deltaY × 0.005 × 30 = 0.075 and logs a complete began, value and ended
    // sequence of its own.
    EXPECT_NEAR (r.control.getValue(), 0.5f + 0.5f * 0.005f * 30.0f, 1e-6f);
    EXPECT_EQ (r.log, (std::vector<std::string> { "L began m_btnPivloGain", "L value m_btnPivloGain", "L ended m_btnPivloGain" }));
}

TEST (ZuJuceDragControlTest, DoubleClickRules)
{
    const auto doubleClick = [] (ZuJuceDragControl& c) { c.mouseDoubleClick (mouseEventAt (c, { 5.0f, 5.0f })); };

    {
        SCOPED_TRACE ("text entry off (the default): nothing");
        DragRig r;
        r.control.setConvertStringToParam (&trimFromText);
        doubleClick (r.control);
        EXPECT_TRUE (r.log.empty());
        EXPECT_FALSE (r.control.getModalEditor().isEditing());
    }
    {
        SCOPED_TRACE ("dimmed: nothing");
        DragRig r;
        r.control.setTextEntryOff (false);
        r.control.setConvertStringToParam (&trimFromText);
        r.control.setDimmed (true);
        doubleClick (r.control);
        EXPECT_TRUE (r.log.empty());
        EXPECT_FALSE (r.control.getModalEditor().isEditing());
    }
    {
        SCOPED_TRACE ("no converter: the warning, nothing else");
        DragRig r;
        r.control.setTextEntryOff (false);
        CapturingLogger logger;
        doubleClick (r.control);
        EXPECT_TRUE (r.log.empty());
        EXPECT_FALSE (r.control.getModalEditor().isEditing());
        // Without a converter the double-click only logs this exact warning: no gesture is started
        // and no editor opens.
        EXPECT_EQ (logger.lines, juce::StringArray ("ZuJuceDragControl::mouseDoubleClick warning: ignored as m_fnpConvertStringToParam not set for m_btnPivloGain"));
    }
    {
        SCOPED_TRACE ("typed \"3\" with the trim's converter: 0.65, one gesture");
        DragRig r;
        r.control.setTextEntryOff (false);
        r.control.setConvertStringToParam (&trimFromText);
        doubleClick (r.control);
        ASSERT_TRUE (r.control.getModalEditor().isEditing());
        // The gesture begins when the editor opens and ends only when editing finishes.
        EXPECT_EQ (r.control.getModalEditor().getText(), "") << "opens empty";
        EXPECT_EQ (r.log, std::vector<std::string> { "L began m_btnPivloGain" });

        r.control.getModalEditor().setText ("3");
        // The rig's clock is moved past ModalTextEditor::guardMs before finishEditing is called.
        r.rig.clock.advanceMilliseconds (ModalTextEditor::guardMs + 10.0);
        EXPECT_TRUE (r.control.getModalEditor().finishEditing());
        EXPECT_FLOAT_EQ (r.control.getValue(), 0.65f);
        EXPECT_EQ (r.log, (std::vector<std::string> { "L began m_btnPivloGain", "L value m_btnPivloGain", "L ended m_btnPivloGain" }));
    }
    {
        SCOPED_TRACE ("an empty text changes nothing and ends the gesture");
        DragRig r;
        r.control.setTextEntryOff (false);
        r.control.setConvertStringToParam (&trimFromText);
        doubleClick (r.control);
        // An empty text keeps the value but still ends the gesture; cancelEditing then closes the
        // editor, which is still open.
        r.control.editFinished ({});
        EXPECT_EQ (r.control.getValue(), 0.5f);
        EXPECT_EQ (r.log, (std::vector<std::string> { "L began m_btnPivloGain", "L ended m_btnPivloGain" }));
        r.control.getModalEditor().cancelEditing();
    }
}

TEST (ZuJuceDragControlTest, TheStripFrameFollowsTheValue)
{
    // A strip of 4 frames, 2 x 2 each, frame i filled with grey level 10 x i.
    juce::Image strip (juce::Image::ARGB, 2, 8, true);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 2; ++x)
            strip.setPixelAt (x, y, juce::Colour ((juce::uint8) (10 * (y / 2)), 0, 0));

    DragRig r;
    r.control.setImage (strip, 0);
    r.control.setNumSteps (4);
    // The value picks the frame shown: 0.3 shows frame 1, 0.74 shows frame 2, and 1.0 shows the
    // last frame, 3.
    const std::pair<float, int> cases[] = { { 0.0f, 0 }, { 0.3f, 1 }, { 0.74f, 2 }, { 1.0f, 3 } };
    for (auto [value, frame] : cases)
    {
        r.control.setValue (value, false);
        const auto image = r.control.getMainTexture().getImage();
        // The texture holds one 2 × 2 frame, not the whole strip.
        ASSERT_EQ (image.getHeight(), 2);
        EXPECT_EQ (image.getPixelAt (0, 0).getRed(), 10 * frame) << value;
    }
}

TEST (ZuJuceDragControlTest, FlatStyleFillsInItsFadeAndDimsOverIt)
{
    DragRig r;
    r.control.setFlatStyle (true);
    // The flat style fills the whole 60 × 60 control in the first fill colour.
    r.control.setFillColours (0xFF303030, 0xFF505050);
    r.rig.gl.clear();
    r.rig.frame();
    const auto calls = r.rig.gl.getCalls();
    EXPECT_TRUE (hasCall (calls, colourCall (0xFF303030)));
    EXPECT_TRUE (hasCall (calls, "glRecti(0, 0, 60, 60)"));

    r.control.setDimmed (true);
    r.rig.gl.clear();
    r.rig.frame();
    // Dimming draws a half-transparent black layer over the control.
    EXPECT_TRUE (hasCall (r.rig.gl.getCalls(), colourCall (juce::Colours::black.withAlpha (0.5f).getARGB()))) << "the dimming overlay";
}
