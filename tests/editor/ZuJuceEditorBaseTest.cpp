#include "ZuControlTestSupport.h"
#include "ZuOglRecordingRig.h"
#include "ZuThreadWait.h"

#include <gtest/gtest.h>

#include <thread>

using namespace zu::test;

namespace
{
class Panel : public ZuOglChildComponent
{
public:
    explicit Panel (const juce::String& name) : ZuOglChildComponent (name) {}
};
} // namespace

TEST (ZuJuceEditorBaseTest, TheRootIsAVisibleChildThatFillsTheEditorAndHasItsFonts)
{
    ZuOglRecordingRig rig (300, 120);
    auto& root = rig.root();

    EXPECT_EQ (root.getName(), "Base OpenGL Component");
    EXPECT_EQ (root.getParentComponent(), rig.editor.get());
    EXPECT_TRUE (root.isVisible());
    EXPECT_EQ (root.getBounds(), juce::Rectangle<int> (0, 0, 300, 120));
    EXPECT_EQ (root.getEditor(), rig.editor.get());
    EXPECT_EQ (root.getRoot(), &root);
    EXPECT_NE (root.getFont (ZuOglComponent::fontText28), nullptr);
    EXPECT_EQ (rig.editor->getProcessor(), rig.processor.get());
    EXPECT_EQ (&root.getClock(), &rig.clock) << "the processor's clock";

    // Wherever the editor sits, the root covers exactly the editor.
    root.renderFrame();
    rig.editor->setBounds (30, 40, 100, 50);
    EXPECT_EQ (root.getBounds(), juce::Rectangle<int> (0, 0, 100, 50));
    EXPECT_TRUE (root.isViewportRefreshPending());
}

TEST (ZuJuceEditorBaseTest, TheFirstFrameStartsTheGuiTimerAt30Ms)
{
    ZuOglRecordingRig rig;
    EXPECT_FALSE (rig.editor->isGuiTimerRunning());
    rig.frame();
    EXPECT_TRUE (rig.editor->isGuiTimerRunning());
    EXPECT_EQ (rig.editor->getTimerInterval(), 30);
}

TEST (ZuJuceEditorBaseTest, ShowOverlayBringsAComponentToTheFrontAndGivesItTheEditor)
{
    ZuOglRecordingRig rig;
    Panel first ("first"), second ("second");
    rig.editor->addGlChild (first);
    rig.editor->addGlChild (second);
    EXPECT_EQ (first.getEditor(), rig.editor.get());
    EXPECT_FALSE (first.isVisible()) << "added, not shown";

    rig.editor->showOverlay (first);
    auto& children = rig.root().getChildren();
    ASSERT_EQ (children.size(), 3) << "the cover, second, first";
    EXPECT_EQ (children.getLast(), &first);
    EXPECT_TRUE (first.isVisible());
    EXPECT_EQ (first.getRoot(), &rig.root());
}

TEST (ZuJuceEditorBaseTest, AfterTheProcessorDetachesFramesAndChildrenLeaveItAlone)
{
    ZuOglRecordingRig rig;
    Panel panel ("panel");
    rig.editor->addGlChild (panel);
    EXPECT_EQ (panel.getProcessor(), rig.processor.get());

    rig.editor->detachProcessor();
    EXPECT_EQ (rig.editor->getProcessor(), nullptr);
    EXPECT_EQ (panel.getProcessor(), nullptr);
    rig.processor->getProfiler().setEnabled (true);
    rig.frame();
    EXPECT_EQ (rig.root().getNumFramesDrawn(), 1u);
    EXPECT_EQ (rig.processor->getProfiler().getItem (ZuJuceProfiler::editorRenderItem).getLastElapsed(), 0.0);
}

TEST (ZuJuceEditorBaseTest, PaintShowsGreyWhereOpenGlDoesNotDraw)
{
    ZuOglRecordingRig rig (40, 30);
    const auto snapshot = rig.editor->createComponentSnapshot (rig.editor->getLocalBounds());
    EXPECT_EQ (snapshot.getPixelAt (20, 15).getARGB(), 0xff808080u);
}

TEST (ZuJuceEditorBaseTest, DestructionWaitsForAFrameInProgress)
{
    auto rig = std::make_unique<ZuOglRecordingRig>();
    std::atomic<bool> locked { false }, released { false }, destroyed { false };
    const auto destroyer = currentThreadId();

    // The frame ends once the destroying thread is seen blocked (on the
    // frame's lock) or the editor is gone.
    std::thread frame ([&] {
        const juce::ScopedLock lock (rig->root().getRenderLock());
        locked = true;
        EXPECT_TRUE (waitUntil ([&] { return destroyed || isBlockedOnFutex (destroyer); }));
        released = true;
    });
    EXPECT_TRUE (waitUntil ([&] { return locked.load(); }));

    rig->editor.reset();
    destroyed = true;
    EXPECT_TRUE (released.load()) << "the editor went while a frame held its root";
    frame.join();
}

namespace
{
// An editor that shows its hint line in a list.
class HintEditor final : public ZuJuceEditorBase
{
public:
    explicit HintEditor (ZuJuceProcessorBase& processor) : ZuJuceEditorBase (processor) {}
    ~HintEditor() override { getGlRoot().detachContext(); }

    void setupProductResources() override {}

    void showStatusText (const juce::String& text, int parameterId) override { hints.add (text + " #" + juce::String (parameterId)); }

    juce::StringArray hints;
};
} // namespace

TEST (ZuJuceEditorBaseTest, TheHintLineShowsNameAndValueButBareNamesForCommandsAndNothingForHiddenIds)
{
    ZuTestProcessor processor;
    HintEditor editor (processor);
    processor.getParameterRecord (5).value = 0.25f;

    for (int id : { 5, 9103, 9101, 9102, 9105, 9106, 0, 9004, ZJ_NO_PARAM_ID })
        editor.showParameterChange (id);
    EXPECT_EQ (editor.hints, juce::StringArray ({ "Audio Gain: 0.25 #5", "A/B: Off #9103", "Undo #9101", "Redo #9102", "Next Preset #9105", "Previous Preset #9106" }));

    editor.detachProcessor();
    editor.showParameterChange (5);
    EXPECT_EQ (editor.hints.size(), 6) << "nothing without a processor";
}

TEST (ZuJuceEditorBaseTest, EnteringABoundControlShowsItsParameterUnlessItShowsNoHint)
{
    ZuTestProcessor processor;
    HintEditor editor (processor);
    ZuJuceControl control ("gain");
    control.attachToParameter (5, &editor);

    control.mouseEnter (mouseEventAt (control, {}));
    EXPECT_EQ (editor.hints, juce::StringArray ("Audio Gain: 0.50 #5"));

    control.setShowsHint (false);
    control.mouseEnter (mouseEventAt (control, {}));
    EXPECT_EQ (editor.hints.size(), 1);
}

TEST (ZuJuceEditorBaseTest, TheBoundListHoldsEachBoundControlOnceInBindingOrder)
{
    ZuOglRecordingRig rig;
    auto& editor = *rig.editor;
    ZuJuceControl a ("a"), b ("b"), unbound ("unbound");

    editor.updateBoundControl (nullptr);
    editor.updateBoundControl (&unbound);
    EXPECT_TRUE (editor.getBoundControls().isEmpty()) << "9999 is never listed";

    b.attachToParameter (4, &editor);
    a.attachToParameter (5, &editor);
    editor.updateBoundControl (&b);
    EXPECT_EQ (editor.getBoundControls(), (juce::Array<ZuJuceControl*> { &b, &a }));

    b.attachToParameter (ZJ_NO_PARAM_ID, &editor);
    EXPECT_EQ (editor.getBoundControls(), (juce::Array<ZuJuceControl*> { &a }));
}
