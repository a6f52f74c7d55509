#pragma once

#include "core/processor/ZuJuceChannelUser.h"
#include "core/processor/ZuJuceProcessorBase.h"
#include "gui/controls/ZuJuceControl.h"
#include "gui/opengl/ZuOglComponent.h"
#include "gui/opengl/ZuOglEditor.h"

#include <atomic>

class ZuOglChildComponent;

/**
    Base of every product editor: a juce::AudioProcessorEditor whose whole
    surface is one GL root ("Base OpenGL Component"); every control and panel
    of a product is a child of that root.

    The toolkit reaches it only as a ZuOglEditor: the root asks for
    getGlRoot, getEditorComponent, getProcessor and isGuiTimerRunning and calls the hooks
    startGuiTimer, renderBeforeChildren and renderOverlay from each frame;
    the controls call listenToControl, updateBoundControl,
    showParameterChange and showOverlay.

    The editor is the ZuJuceControl::Listener of every bound control
    (ZuJuceControl::attachToParameter registers it): the controls report
    their value changes and gestures here, and the editor keeps the list of
    bound controls that its GUI timer refreshes from the processor. This
    base leaves the three callbacks empty; the editor shell turns them into
    guarded parameter sets and host gestures.

    A product editor's constructor builds its controls, adds them with
    addGlChild or showOverlay, then enables the root's rendering
    (getGlRoot().setRenderingEnabled (true)). Its destructor starts with
    getGlRoot().detachContext(), so that no frame runs while its members go;
    this base's destructor detaches again (harmless) and waits for a frame in
    progress before anything of its own goes.

    Threads: construction, destruction, paint, resized, showOverlay,
    addGlChild, detachProcessor, the bound-control list, the hint line, the
    listener callbacks and the GUI timer on the message thread;
    startGuiTimer, renderBeforeChildren and renderOverlay on the render thread
    inside a frame (the root's render lock held); getProcessor and
    isGuiTimerRunning anywhere. Lock order: the editor lock before the root's
    render lock; the render thread never takes the editor lock.
*/
class ZuJuceEditorBase : public juce::AudioProcessorEditor,
                         public ZuOglEditor,
                         public ZuJuceControl::Listener,
                         public juce::Timer,
                         public ZuJuceChannelUser
{
public:
    static constexpr int guiTimerIntervalMs = 30;

    /** Makes the root (on the processor's clock) a visible child named "Base
        OpenGL Component" and gives it this editor, which loads its fonts. The
        GUI timer is started by the first rendered frame. */
    explicit ZuJuceEditorBase (ZuJuceProcessorBase& processor);
    ~ZuJuceEditorBase() override;

    //==============================================================================
    ZuOglComponent& getGlRoot() noexcept override { return m_glRoot; }
    juce::Component& getEditorComponent() noexcept override { return *this; }

    /** The processor, or null after detachProcessor. */
    ZuJuceProcessorBase* getProcessor() const noexcept override { return m_processor.load (std::memory_order_acquire); }

    /** Under the editor lock: the processor pointer becomes null, so later
        ticks and frames leave the processor alone. */
    void detachProcessor();

    juce::CriticalSection& getEditorLock() noexcept { return m_editorLock; }

    /** Whether the GUI timer runs; frames start it while it does not. */
    bool isGuiTimerRunning() const noexcept override { return getTimerInterval() > 0; }

    //==============================================================================
    /** Starts the GUI timer at 30 ms. The root calls it from a frame. */
    void startGuiTimer() override;

    /** Each frame, before the children are drawn; empty. */
    void renderBeforeChildren() override;

    /** Each frame, after the children, over everything; empty here. */
    void renderOverlay() override;

    //==============================================================================
    /** Brings the component to the front of the root: removes it from the
        root's children if it is there, makes it visible, adds it as the last
        child (drawn last, on top) and gives it this editor; under the
        root's render lock. */
    void showOverlay (ZuOglChildComponent& component) override;

    /** Adds the component as the root's last child and gives it this
        editor; under the root's render lock. */
    void addGlChild (ZuOglChildComponent& component);

    //==============================================================================
    /** Keeps the bound-control list: a control bound to ZJ_NO_PARAM_ID is
        removed when listed, any other appended unless listed; null does
        nothing. Controls call it when they bind and when they go. */
    void updateBoundControl (ZuJuceControl* control) override;

    /** Registers this editor as the control's listener (ZuJuceControl::attachToParameter). */
    void listenToControl (ZuJuceControl& control) override;

    /** The controls bound to a parameter, in binding order. */
    const juce::Array<ZuJuceControl*>& getBoundControls() const noexcept { return m_boundControls; }

    /** Shows a parameter in the hint line: its name, and (except for undo,
        redo and the preset steps) ": " and its value text, through
        showStatusText. Nothing for 9999, without a processor, or for ids the
        processor keeps out of hints. */
    void showParameterChange (int parameterId) override;

    /** The hint line's text for a parameter; the base shows it nowhere. */
    virtual void showStatusText (const juce::String& text, int parameterId);

    //==============================================================================
    /** Opaque grey: shows only where OpenGL does not draw. */
    void paint (juce::Graphics& g) override;

    /** The root fills the editor; the next frame redoes the viewport. */
    void resized() override;

    /** No component maps to a host parameter. */
    int getControlParameterIndex (juce::Component&) override { return -1; }

    /** The GUI timer; empty here. */
    void timerCallback() override;

private:
    // Declared before every member that may be a bound control, so that the
    // list outlives them when they unbind in their destructors.
    juce::Array<ZuJuceControl*> m_boundControls;
    juce::CriticalSection m_editorLock;
    ZuOglComponent m_glRoot;
    std::atomic<ZuJuceProcessorBase*> m_processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceEditorBase)
};
