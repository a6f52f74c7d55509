#pragma once

#include "core/processor/ZuJuceChannelUser.h"
#include "core/processor/ZuJuceProcessorBase.h"
#include "gui/controls/ZuJuceControl.h"
#include "gui/opengl/ZuOglComponent.h"

#include <atomic>

class ZuOglChildComponent;

/**
    Base of every product editor: a juce::AudioProcessorEditor whose whole
    surface is one GL root ("Base OpenGL Component"); every control and panel
    of a product is a child of that root.

    What the root reaches: getGlRoot, getProcessor, isGuiTimerRunning (all
    inline, so the toolkit needs no link to this library) and the virtual
    hooks startGuiTimer, renderBeforeChildren and renderOverlay, which the
    root calls from each frame. The controls reach updateBoundControl,
    showParameterChange and showOverlay, virtual for the same reason.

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
    ZuOglComponent& getGlRoot() noexcept { return m_glRoot; }

    /** The processor, or null after detachProcessor. */
    ZuJuceProcessorBase* getProcessor() const noexcept { return m_processor.load (std::memory_order_acquire); }

    /** Under the editor lock: the processor pointer becomes null, so later
        ticks and frames leave the processor alone. */
    void detachProcessor();

    juce::CriticalSection& getEditorLock() noexcept { return m_editorLock; }

    /** Whether the GUI timer runs; frames start it while it does not. */
    bool isGuiTimerRunning() const noexcept { return getTimerInterval() > 0; }

    //==============================================================================
    /** Starts the GUI timer at 30 ms. The root calls it from a frame. */
    virtual void startGuiTimer();

    /** Each frame, before the children are drawn; empty. */
    virtual void renderBeforeChildren();

    /** Each frame, after the children, over everything; empty here. */
    virtual void renderOverlay();

    //==============================================================================
    /** Brings the component to the front of the root: removes it from the
        root's children if it is there, makes it visible, adds it as the last
        child (drawn last, on top) and gives it this editor; under the
        root's render lock. */
    virtual void showOverlay (ZuOglChildComponent& component);

    /** Adds the component as the root's last child and gives it this
        editor; under the root's render lock. */
    void addGlChild (ZuOglChildComponent& component);

    //==============================================================================
    /** Keeps the bound-control list: a control bound to ZJ_NO_PARAM_ID is
        removed when listed, any other appended unless listed; null does
        nothing. Controls call it when they bind and when they go. */
    virtual void updateBoundControl (ZuJuceControl* control);

    /** The controls bound to a parameter, in binding order. */
    const juce::Array<ZuJuceControl*>& getBoundControls() const noexcept { return m_boundControls; }

    /** Shows a parameter in the hint line: its name, and (except for undo,
        redo and the preset steps) ": " and its value text, through
        showStatusText. Nothing for 9999, without a processor, or for ids the
        processor keeps out of hints. */
    virtual void showParameterChange (int parameterId);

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
