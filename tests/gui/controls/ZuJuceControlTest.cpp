#include "ZuControlTestSupport.h"

#include <gui/controls/ZuJuceControl.h>

#include <gtest/gtest.h>

using namespace zu::test;
using Log = std::vector<std::string>;

namespace
{
struct CountingControl : ZuJuceControl
{
    explicit CountingControl (const juce::String& name = "c") : ZuJuceControl (name) {}
    void valueChanged() override { ++valueHooks; }
    void updateAppearance() override { ++appearanceUpdates; }
    void copyValueTo (ZuJuceControl* other) override
    {
        ++copies;
        ZuJuceControl::copyValueTo (other);
    }

    int valueHooks = 0, appearanceUpdates = 0, copies = 0;
};

const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
} // namespace

TEST (ZuJuceControlTest, SetValueClampsNotifiesOnceAndStaysQuietForAnEqualValue)
{
    Log log;
    LoggingListener listener ("l", log);
    CountingControl control;
    control.addListener (&listener);
    control.addListener (&listener);
    control.addListener (nullptr);

    control.setValue (1.7f, true);
    EXPECT_EQ (control.getValue(), 1.0f);
    control.setValue (1.0f, true);
    control.setValue (-0.2f, true);
    EXPECT_EQ (control.getValue(), 0.0f);
    EXPECT_EQ (log, (Log { "l value c", "l value c" })) << "one report per change, none for an equal value";
    EXPECT_EQ (control.valueHooks, 2);

    control.setValue (0.25f, false);
    EXPECT_EQ (control.getValue(), 0.25f);
    EXPECT_EQ (control.valueHooks, 3) << "the hook runs without notification too";
    EXPECT_EQ (log.size(), 2u) << "notify false reaches no listener";

    control.setValue (std::numeric_limits<float>::quiet_NaN(), false);
    EXPECT_EQ (control.getValue(), 1.0f) << "NaN reads as 1";
    EXPECT_TRUE (control.isValueNaN());
}

TEST (ZuJuceControlTest, ANaNIsKeptUntilANumberComesAndReportedOnce)
{
    Log log;
    LoggingListener listener ("l", log);
    CountingControl control;
    control.addListener (&listener);
    const float nan = std::numeric_limits<float>::quiet_NaN();

    // 1 and NaN read alike but are not the same value: each change is one report.
    control.setValue (1.0f, true);
    control.setValue (nan, true);
    EXPECT_TRUE (control.isValueNaN());
    control.setValue (-nan, true);
    EXPECT_EQ (log.size(), 2u) << "a second NaN is no change";
    control.setValue (1.0f, true);
    EXPECT_FALSE (control.isValueNaN());
    EXPECT_EQ (control.getValue(), 1.0f);
    EXPECT_EQ (log.size(), 3u);
    EXPECT_EQ (control.valueHooks, 3);
}

TEST (ZuJuceControlTest, TheLastRegisteredListenerHearsFirstInEveryLoop)
{
    Log log;
    LoggingListener a ("a", log), b ("b", log), c ("c", log);
    ZuJuceControl control ("x");
    for (auto* l : { &a, &b, &c })
        control.addListener (l);

    control.beginGesture();
    control.setValue (0.5f, true);
    control.endGesture();
    EXPECT_EQ (log, (Log { "c began x", "b began x", "a began x", "c value x", "b value x", "a value x", "c ended x", "b ended x", "a ended x" }));
    EXPECT_FALSE (control.isGestureActive());
}

TEST (ZuJuceControlTest, AListenerThatDeletesTheControlEndsTheLoopAndSetValue)
{
    Log log;
    LoggingListener first ("first", log), deleter ("deleter", log), last ("last", log);
    auto* control = new CountingControl ("x");
    deleter.onValue = [&] (ZuJuceControl* c) { delete c; };
    for (auto* l : { &first, &deleter, &last })
        control->addListener (l);

    control->setValue (0.5f, true); // must touch nothing of the deleted control afterwards
    EXPECT_EQ (log, (Log { "last value x", "deleter value x" }));
}

TEST (ZuJuceControlTest, BindingTakesTheParameterAndItsDefaultInvertedWhenAsked)
{
    ZuOglRecordingRig rig;
    auto& record = rig.processor->getParameterRecord (5);
    record.value = 0.3f;
    record.defaultValue = 0.8f;

    ZuJuceControl plain ("plain"), inverted ("inverted");
    inverted.setInverted (true);
    plain.attachToParameter (5, rig.editor.get());
    inverted.attachToParameter (5, rig.editor.get());
    plain.attachToParameter (5, rig.editor.get());

    EXPECT_FLOAT_EQ (plain.getValue(), 0.3f);
    EXPECT_FLOAT_EQ (plain.getDefaultValue(), 0.8f);
    EXPECT_FLOAT_EQ (inverted.getValue(), 0.7f);
    EXPECT_FLOAT_EQ (inverted.getDefaultValue(), 0.2f);
    EXPECT_EQ (plain.getEditor(), rig.editor.get());
    EXPECT_EQ (rig.editor->getBoundControls(), (juce::Array<ZuJuceControl*> { &plain, &inverted })) << "bound twice, listed once";

    // Unbinding keeps what the control shows and lets the editor drop it.
    plain.attachToParameter (ZJ_NO_PARAM_ID, rig.editor.get());
    EXPECT_EQ (plain.getParameterId(), ZJ_NO_PARAM_ID);
    EXPECT_FLOAT_EQ (plain.getValue(), 0.3f);
    EXPECT_FLOAT_EQ (plain.getDefaultValue(), 0.8f);
    EXPECT_EQ (rig.editor->getBoundControls(), (juce::Array<ZuJuceControl*> { &inverted }));

    {
        ZuJuceControl shortLived ("short");
        shortLived.attachToParameter (3, rig.editor.get());
        EXPECT_EQ (rig.editor->getBoundControls().size(), 2);
    }
    EXPECT_EQ (rig.editor->getBoundControls(), (juce::Array<ZuJuceControl*> { &inverted })) << "a bound control unbinds as it goes";
}

TEST (ZuJuceControlTest, TheModifierRulesFollowTheHost)
{
    struct Case
    {
        const char* name;
        int modifiers;
        bool proTools;
        bool reset;
        float factor;
    };
    const Case cases[] = {
        { "Ctrl elsewhere resets", juce::ModifierKeys::ctrlModifier, false, true, 1.0f },
        { "Shift elsewhere is fine", juce::ModifierKeys::shiftModifier, false, false, 0.1f },
        { "Alt elsewhere does nothing", juce::ModifierKeys::altModifier, false, false, 1.0f },
        { "Alt in Pro Tools resets", juce::ModifierKeys::altModifier, true, true, 1.0f },
        { "Ctrl in Pro Tools is fine", juce::ModifierKeys::ctrlModifier, true, false, 0.1f },
        { "Shift in Pro Tools does nothing", juce::ModifierKeys::shiftModifier, true, false, 1.0f },
        { "no modifier", 0, false, false, 1.0f },
    };

    ZuJuceControl control ("c");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto event = mouseEventAt (control, { 1.0f, 1.0f }, juce::ModifierKeys (c.modifiers | juce::ModifierKeys::leftButtonModifier));
        EXPECT_EQ (ZuJuceControl::isResetModifierDown (event, c.proTools), c.reset);
        EXPECT_EQ (ZuJuceControl::fineAdjustFactorFor (event, c.proTools), c.factor);
        if (! c.proTools)
        {
            // This host is not Pro Tools: the control's own rules are the right-hand column.
            EXPECT_EQ (ZuJuceControl::isResetModifierDown (event), c.reset);
            EXPECT_EQ (control.getFineAdjustFactor (event), c.factor);
        }
    }

    control.setDefaultValue (0.4f);
    control.resetToDefaultOnClick (mouseEventAt (control, {}, juce::ModifierKeys (juce::ModifierKeys::shiftModifier)));
    EXPECT_EQ (control.getValue(), 0.0f);
    control.resetToDefaultOnClick (mouseEventAt (control, {}, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier)));
    EXPECT_EQ (control.getValue(), 0.4f);
}

TEST (ZuJuceControlTest, DimmingEndsARunningGestureBeforeTheFlagChanges)
{
    Log log;
    LoggingListener listener ("l", log);
    CountingControl control;
    control.addListener (&listener);
    struct DimmedAtEnd : ZuJuceControl::Listener
    {
        void controlGestureEnded (ZuJuceControl* c) override { seen.push_back (c->isDimmed()); }
        std::vector<bool> seen;
    } probe;
    control.addListener (&probe);

    control.beginGesture();
    control.setDimmed (true);
    EXPECT_EQ (probe.seen, std::vector<bool> { false }) << "the gesture ended while not yet dimmed";
    EXPECT_TRUE (control.isDimmed());
    EXPECT_FALSE (control.isGestureActive());

    log.clear();
    control.setDimmed (true);
    EXPECT_TRUE (log.empty()) << "the same flag again does nothing";
    control.setDimmed (false);
    EXPECT_TRUE (log.empty()) << "no gesture to end";
}

TEST (ZuJuceControlTest, TheDrawAlphaFollowsDimmingAndEnablementUpTheParentChain)
{
    juce::Component parent;
    ZuJuceControl control ("c");
    parent.addAndMakeVisible (control);

    EXPECT_EQ (control.getDrawAlpha(), 1.0f);
    control.setDimmed (true);
    EXPECT_EQ (control.getDrawAlpha(), 0.5f);
    control.setDimsWhenDimmed (false);
    EXPECT_EQ (control.getDrawAlpha(), 1.0f) << "dimmed, but drawn as normal";
    parent.setEnabled (false);
    EXPECT_EQ (control.getDrawAlpha(), 0.5f) << "a disabled parent always dims";
    parent.setEnabled (true);
    control.setEnabled (false);
    EXPECT_EQ (control.getDrawAlpha(), 0.5f);
}

TEST (ZuJuceControlTest, AGroupDragPaintsTheValueAcrossLikeControlsOnly)
{
    // A row of 20-pixel cells: source (group 1), like (1), other group (2), a plain component, like (1).
    juce::Component row;
    row.setBounds (0, 0, 100, 20);
    row.setVisible (true); // as an editor on screen: hit tests need it
    CountingControl source ("source"), like ("like"), otherGroup ("other"), farLike ("far");
    juce::Component plain;
    juce::Component* cells[] = { &source, &like, &otherGroup, &plain, &farLike };
    for (int i = 0; i < 5; ++i)
    {
        cells[i]->setBounds (i * 20, 0, 20, 20);
        row.addAndMakeVisible (cells[i]);
    }
    source.setGroupId (1);
    like.setGroupId (1);
    otherGroup.setGroupId (2);
    farLike.setGroupId (1);
    source.setValue (0.7f, false);

    source.mouseDown (mouseEventAt (source, { 10.0f, 10.0f }));
    EXPECT_EQ (source.getLastDragPoint(), juce::Point<int> (10, 10));

    source.mouseDrag (mouseEventAt (source, { 10.3f, 10.2f }, left, true, juce::Point<float> (10.0f, 10.0f)));
    EXPECT_EQ (source.copies, 0) << "less than a pixel visits nothing";

    source.mouseDrag (mouseEventAt (source, { 95.0f, 10.0f }, left, true, juce::Point<float> (10.0f, 10.0f)));
    EXPECT_EQ (source.copies, 10 + 20 + 16) << "every point from 10 to 95 over a control of group 1";
    EXPECT_EQ (like.getValue(), 0.7f);
    EXPECT_EQ (farLike.getValue(), 0.7f);
    EXPECT_EQ (otherGroup.getValue(), 0.0f) << "another group is left alone";
    EXPECT_EQ (source.getLastDragPoint(), juce::Point<int> (95, 10));

    source.mouseUp (mouseEventAt (source, { 95.0f, 10.0f }));
    EXPECT_EQ (source.getLastDragPoint(), juce::Point<int> (-1, -1));
}

TEST (ZuJuceControlTest, MoveModeDragsTheControlAtAQuarterOfThePointersSpeed)
{
    ZuJuceControl control ("c");
    control.setBounds (10, 10, 30, 20);
    control.setMoveMode (true, { 10, 10 });

    control.mouseDrag (mouseEventAt (control, { 9.0f, -7.0f }, left, true, juce::Point<float> (0.0f, 0.0f)));
    EXPECT_EQ (control.getBounds(), juce::Rectangle<int> (12, 9, 30, 20)) << "9 / 4 = 2, -7 / 4 = -1 (towards zero)";

    control.mouseUp (mouseEventAt (control, { 9.0f, -7.0f }));
    EXPECT_FALSE (control.isInMoveMode());
}

TEST (ZuJuceControlTest, EnteringAndLeavingReportToTheHoverListeners)
{
    Log log;
    LoggingListener hover ("h", log), plain ("p", log);
    ZuJuceControl control ("c");
    control.addHoverListener (&hover);
    control.addListener (&plain);

    control.mouseEnter (mouseEventAt (control, {}));
    control.mouseExit (mouseEventAt (control, {}));
    EXPECT_EQ (log, (Log { "h value c", "h value null" }));
}

TEST (ZuJuceControlTest, CopyValueSkipsNullAndEqualControlsAndVisibilityRefreshesOnlyOnChange)
{
    Log log;
    LoggingListener listener ("l", log);
    CountingControl a ("a"), b ("b");
    b.addListener (&listener);
    a.setValue (0.5f, false);
    a.copyValueTo (nullptr);
    a.copyValueTo (&b);
    a.copyValueTo (&b);
    EXPECT_EQ (log, (Log { "l value b" }));

    a.setVisible (true);
    a.setVisible (true);
    a.setVisible (false);
    EXPECT_EQ (a.appearanceUpdates, 2);
}
