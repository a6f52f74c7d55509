#pragma once

namespace juce
{
class Component;
}

class ZuJuceControl;
class ZuJuceProcessorBase;
class ZuOglChildComponent;
class ZuOglComponent;

/**
    The editor as the toolkit sees it: what the GL root, the child components
    and the controls ask of the editor they belong to. The editor base
    (zu_editor) implements it; the toolkit knows nothing above this, so that
    zu_gui builds and links without the editor library.

    Threads: getGlRoot, getEditorComponent, getProcessor and isGuiTimerRunning anywhere;
    startGuiTimer, renderBeforeChildren and renderOverlay on the render
    thread inside a frame (the root's render lock held); the others on the
    message thread.
*/
class ZuOglEditor
{
public:
    virtual ~ZuOglEditor() = default;

    /** The one GL root of the editor. */
    virtual ZuOglComponent& getGlRoot() noexcept = 0;

    /** The editor as a component: overlays are placed in its coordinates. */
    virtual juce::Component& getEditorComponent() noexcept = 0;

    /** The processor, or null once the editor has let go of it. */
    virtual ZuJuceProcessorBase* getProcessor() const noexcept = 0;

    /** Whether the GUI timer runs; frames start it while it does not. */
    virtual bool isGuiTimerRunning() const noexcept = 0;

    /** Called by a frame while the GUI timer does not run. */
    virtual void startGuiTimer() = 0;

    /** Each frame, before the children are drawn. */
    virtual void renderBeforeChildren() = 0;

    /** Each frame, after the children, over everything. */
    virtual void renderOverlay() = 0;

    /** Brings the component to the front of the root (ZuJuceControlGroup::showIn). */
    virtual void showOverlay (ZuOglChildComponent& component) = 0;

    /** A control bound to a parameter through this editor: the editor listens
        to its value changes and gestures from now on. */
    virtual void listenToControl (ZuJuceControl& control) = 0;

    /** Keeps the editor's list of bound controls; controls call it when they
        bind and when they go. */
    virtual void updateBoundControl (ZuJuceControl* control) = 0;

    /** Shows a parameter in the editor's hint line. */
    virtual void showParameterChange (int parameterId) = 0;
};
