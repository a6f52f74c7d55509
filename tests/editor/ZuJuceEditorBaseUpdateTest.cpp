/*
 * Checks the editor base's two-way traffic with the processor on the message thread. Controls
 * bound to parameters report values, with host gestures and undo names, while ticks
 * (timerCallback, updateFromProcessor) pull processor state back into controls, the menu, the
 * cover and the profiler. Each test builds a ZuOglRecordingRig (processor plus editor) or a
 * BoundRig, drives one side and checks the other. The counters in the anonymous namespace count
 * what each step produced at the host parameter and at the control.
 */
#include "ZuControlTestSupport.h"
#include "ZuOglRecordingRig.h"

#include "core/processor/ZuJuceDispatchHandler.h"

#include <gtest/gtest.h>

using namespace zu::test;

namespace
{
// Indices into the test processor's parameters, used both with setParam or getParameterRecord and
// as indices into getParameters() for the host listener.
constexpr int audioThruId = 4, gainId = 5, showBaseMenuId = 9100, showProfilingId = 9108;

// Counts the host gestures and value reports of one parameter.
struct HostGestureCounter final : juce::AudioProcessorParameter::Listener
{
    // The index is used unchecked, so it must be in range; the listener is removed in the
    // destructor, so the counter must not outlive the processor.
    HostGestureCounter (ZuJuceProcessorBase& p, int index) : parameter (*p.getParameters()[index]) { parameter.addListener (this); }
    ~HostGestureCounter() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override { ++values; }
    // A press gives one begin and one release gives one end, so equal counts mean no host gesture
    // is left open.
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

    juce::AudioProcessorParameter& parameter;
    int begins = 0, ends = 0, values = 0;
};

// Counts the control's listener calls, which lets a test show that a refresh sets a value without
// reporting it.
struct ValueCounter final : ZuJuceControl::Listener
{
    void controlValueChanged (ZuJuceControl*) override { ++calls; }
    int calls = 0;
};

// The rig's editor with a control bound to a parameter.
struct BoundRig
{
    // The counter is added after attachToParameter, so it only counts reports made after the rig
    // is set up.
    explicit BoundRig (int id, bool inverted = false)
    {
        control.setInverted (inverted);
        control.attachToParameter (id, rig.editor.get());
        control.addListener (&counter);
    }

    // Declared before the control, so the control is destroyed first, while the editor it is
    // attached to still exists.
    ZuOglRecordingRig rig;
    ZuJuceControl control { "m_btnUnderTest" };
    ValueCounter counter;
};
} // namespace

TEST (ZuJuceEditorBaseUpdateTest, AnInvertedControlSetsOneMinusItsValueAndTheRefreshWritesItBackSilently)
{
    BoundRig bound (audioThruId, true);
    auto& processor = *bound.rig.processor;

    // Inverted: the control's 0.25 reaches the processor as 1 - 0.25 = 0.75.
    bound.control.setValue (0.25f, true);
    EXPECT_FLOAT_EQ (processor.getParameterRecord (audioThruId).value, 0.75f);

    // The processor moves on; the tick brings the control along without a report.
    processor.setParam (audioThruId, 0.0f);
    const int reportsBefore = bound.counter.calls;
    bound.rig.editor->updateFromProcessor();
    // The processor's 0 comes back through the inversion as 1 - 0 = 1.
    EXPECT_FLOAT_EQ (bound.control.getValue(), 1.0f);
    EXPECT_EQ (bound.counter.calls, reportsBefore) << "the refresh does not notify";
    // The same refresh also clears the processor's refresh flag and the parameter's changed flag.
    EXPECT_FALSE (processor.isGuiRefreshNeeded());
    EXPECT_EQ (processor.getParameterRecord (audioThruId).changed, 0) << "changed flags cleared";
}

TEST (ZuJuceEditorBaseUpdateTest, ValueReportsOpenAndCloseExactlyOneHostGestureAndUnchangedValuesNeverReachTheProcessor)
{
    BoundRig bound (audioThruId);
    auto& processor = *bound.rig.processor;
    auto& editor = *bound.rig.editor;
    HostGestureCounter host (processor, audioThruId);

    // A typed value: no press around it, yet the host sees a closed gesture.
    bound.control.setValue (1.0f, true);
    // setValue with notify, with no press around it, still gives the host exactly one begin and
    // one end.
    EXPECT_EQ (host.begins, 1);
    EXPECT_EQ (host.ends, 1) << "no host gesture left open";
    EXPECT_EQ (processor.getParameterRecord (audioThruId).gesture, 0);

    // A press: one gesture around the values it sets.
    editor.controlGestureBegan (&bound.control);
    bound.control.setValue (0.0f, true);
    // Inside a press the value is reported, but the gesture stays open until controlGestureEnded.
    EXPECT_EQ (host.ends, 1) << "still held";
    editor.controlGestureEnded (&bound.control);
    // The whole press makes a second pair, one begin and one end, and not one pair per value.
    EXPECT_EQ (host.begins, 2);
    EXPECT_EQ (host.ends, 2);
    EXPECT_EQ (processor.getParameterRecord (audioThruId).gesture, 0);

    // The value it already has: nothing reaches setParam (no gesture, no value).
    const int valuesBefore = host.values;
    // The control still holds 0, as the processor does, so this report finds no change and sends
    // nothing to the host.
    editor.controlValueChanged (&bound.control);
    EXPECT_EQ (host.begins, 2);
    EXPECT_EQ (host.values, valuesBefore);
}

TEST (ZuJuceEditorBaseUpdateTest, TheMenuFollowsShowBaseMenuAsItStandsAtTheTick)
{
    ZuOglRecordingRig rig;
    auto& processor = *rig.processor;
    auto& menu = rig.editor->getMenu();
    EXPECT_EQ (menu.getEditor(), rig.editor.get());
    rig.editor->updateFromProcessor();

    struct Step
    {
        juce::Array<float> valuesBetweenTicks;
        bool openAfterTick;
    };
    // Only the value at the tick counts: {1} gives open; {0,1} gives 1, so open; {1,0} ends at 0,
    // so closed; {} changes nothing, so it stays closed.
    const Step steps[] = { { { 1.0f }, true }, { { 0.0f, 1.0f }, true }, { { 1.0f, 0.0f }, false }, { {}, false } };
    for (const auto& step : steps)
    {
        for (float value : step.valuesBetweenTicks)
            processor.setParam (showBaseMenuId, value);
        // Forces the refresh, so the tick reads the parameters even when setParam did not ask for
        // one.
        processor.setGuiRefreshNeeded (true);
        rig.editor->timerCallback();
        EXPECT_EQ (menu.isOpen(), step.openAfterTick);
    }
}

TEST (ZuJuceEditorBaseUpdateTest, ShowProfilingSwitchesEveryProfilingItemAndClosesTheMenu)
{
    BoundRig bound (showProfilingId);
    auto& processor = *bound.rig.processor;
    auto& profiler = processor.getProfiler();
    // Opens the base menu first, so the loop can show that switching profiling puts showBaseMenu
    // back to 0.
    processor.setParam (showBaseMenuId, 1.0f);

    for (bool on : { true, false })
    {
        // On, then off: each pass checks the profiler and every one of its items against the new
        // state.
        bound.control.setValue (on ? 1.0f : 0.0f, true);
        EXPECT_EQ (profiler.isEnabled(), on);
        for (int i = 0; i < profiler.getNumItems(); ++i)
            EXPECT_EQ (profiler.getItem (i).isEnabled(), on) << profiler.getItem (i).getName();
        EXPECT_EQ (processor.getParameterRecord (showBaseMenuId).value, 0.0f);
    }
}

TEST (ZuJuceEditorBaseUpdateTest, AGestureOnAnUnboundControlStillNamesTheUndoTransaction)
{
    ZuOglRecordingRig rig;
    ZuJuceControl unbound ("m_btnUnbound");
    rig.editor->controlGestureBegan (&unbound);
    // The undo transaction takes the control's own name, even though no parameter is bound to it.
    EXPECT_EQ (rig.processor->getCurrentTransactionName(), "m_btnUnbound");
    rig.editor->controlGestureEnded (&unbound);
}

TEST (ZuJuceEditorBaseUpdateTest, TheCoverStandsTransparentInFrontWhileThePluginIsDisabled)
{
    ZuOglRecordingRig rig (300, 120);
    auto& processor = *rig.processor;
    auto& cover = rig.editor->getCover();
    ZuJuceControl later ("later");
    rig.editor->addGlChild (later);

    EXPECT_EQ (cover.getName(), "m_btnScreenDisablePlugin");
    EXPECT_FALSE (cover.isVisible());

    // Request 217 makes the next tick show the cover; request 218 at the second tick hides it
    // again.
    processor.handleRequest (ZuJuceDispatchHandler::requestMagic, 217, nullptr, 0.0f);
    rig.editor->timerCallback();
    EXPECT_TRUE (cover.isVisible());
    // The cover comes last among the root's children, so it is in front of the control added after
    // the editor was built.
    EXPECT_EQ (rig.root().getChildren().getLast(), &cover) << "in front of everything";
    // It covers the whole 300 × 120 editor.
    EXPECT_EQ (cover.getBounds(), juce::Rectangle<int> (0, 0, 300, 120));

    processor.handleRequest (ZuJuceDispatchHandler::requestMagic, 218, nullptr, 0.0f);
    rig.editor->timerCallback();
    EXPECT_FALSE (cover.isVisible());
}

TEST (ZuJuceEditorBaseUpdateTest, TheProcessorsDestructorDetachesAnOpenEditor)
{
    struct Link final : ZuJuceEditorLink
    {
        void detachProcessor() override { ++detaches; }
        void startGuiTimer() override {}
        int detaches = 0;
    } link;

    {
        ZuTestProcessor processor;
        // Leaving this scope destroys the processor, and its destructor calls the link's
        // detachProcessor once.
        processor.setEditorLink (&link);
    }
    EXPECT_EQ (link.detaches, 1);

    // The editor side: it registers itself, and after a detach its ticks leave the processor alone.
    ZuOglRecordingRig rig;
    EXPECT_EQ (rig.processor->getEditorLink(), rig.editor.get());
    // After the detach the processor holds no link, and a tick leaves its refresh flag and last
    // hint id unchanged.
    rig.editor->detachProcessor();
    EXPECT_EQ (rig.processor->getEditorLink(), nullptr);
    rig.processor->setGuiRefreshNeeded (true);
    rig.processor->setLastHintId (gainId);
    rig.editor->timerCallback();
    EXPECT_TRUE (rig.processor->isGuiRefreshNeeded()) << "the tick did nothing";
    EXPECT_EQ (rig.processor->getLastHintId(), gainId);
}

TEST (ZuJuceEditorBaseUpdateTest, CreateEditorMarksEveryValueChangedAndStartsTheEditorsTimer)
{
    struct EditingProcessor final : ZuTestProcessor
    {
        juce::AudioProcessorEditor* createProductEditor() override { return new ZuOglTestEditor (*this); }
    } processor;

    // Both flags are cleared first, so the checks below show what createEditor itself set.
    processor.setGuiRefreshNeeded (false);
    processor.clearChangedFlags();
    // The call is qualified, so the base class createEditor runs; it gets the editor from
    // createProductEditor, and the unique_ptr owns it.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.ZuJuceProcessorBase::createEditor());
    ASSERT_NE (editor, nullptr);

    EXPECT_TRUE (dynamic_cast<ZuOglTestEditor&> (*editor).isGuiTimerRunning());
    EXPECT_TRUE (processor.isGuiRefreshNeeded());
    // A sample of ids from several ranges, each of which must have its changed flag at 1.
    for (int id : { 0, gainId, 9000, 9009, showBaseMenuId, 9110 })
        EXPECT_EQ (processor.getParameterRecord (id).changed, 1) << id;
}

TEST (ZuJuceEditorBaseUpdateTest, TheBackgroundImageBecomesTheRootsBackgroundTexture)
{
    ZuOglRecordingRig rig;
    // A cleared 45 × 12 RGB image, encoded as PNG in memory; setBackgroundImage takes the encoded
    // bytes.
    juce::Image picture (juce::Image::RGB, 45, 12, true);
    juce::MemoryOutputStream png;
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, png));

    rig.editor->setBackgroundImage (png.getData(), png.getDataSize());
    auto& texture = rig.editor->getBackgroundTexture();
    EXPECT_EQ (rig.root().getBackgroundTexture(), &texture);
    EXPECT_EQ (texture.getImage().getBounds(), juce::Rectangle<int> (0, 0, 45, 12));
    rig.frame();
    // The texture is uploaded once, in the first frame, and not again in later frames.
    EXPECT_EQ (rig.gl.count ("glTexImage2D"), 1) << "uploaded in the first frame";
    rig.frame();
    EXPECT_EQ (rig.gl.count ("glTexImage2D"), 1) << "once";
}
