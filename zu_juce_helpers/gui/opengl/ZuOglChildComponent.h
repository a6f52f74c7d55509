#pragma once

#include "core/processor/ZuJuceChannelUser.h"
#include "gui/opengl/ZuOglComponentUser.h"

/**
    Base of everything the toolkit draws with OpenGL: an ordinary
    juce::Component (bounds, parent, children, visibility, mouse) that also
    draws itself when the GL root walks the component tree in a frame.

    Derived classes draw in paintGL (before their children) and
    paintOverChildrenGL (after them), in component-local pixels, through the
    drawing routines of ZuOglComponentUser and ZuOglFunctions::current(). A
    component gets its root when its setEditor is called (the editor's
    showOverlay and addGlChild do it); until then it draws nothing.

    juce::Component is a virtual base: the most derived class constructs it,
    so the name goes in with setName (as this constructor does).

    Threads: renderGL, contextClosing, paintGL, paintOverChildrenGL and
    releaseGL on the render thread inside a frame (the root's render lock
    held). Everything else of juce::Component on the message thread; a change
    there that frames read (children, visibility, bounds, anything paintGL
    reads) is made under the root's render lock (ScopedRenderLock). Delete a
    component only where no frame can reach it: after the editor detached the
    context (product editors own their components as members and detach
    first), or after removing it from its parent under the render lock. The
    live count may be read anywhere.

    @see ZuOglComponent
*/
class ZuOglChildComponent : public virtual ZuOglComponentUser,
                            public virtual ZuJuceChannelUser,
                            public virtual juce::Component
{
public:
    explicit ZuOglChildComponent (const juce::String& name);
    ~ZuOglChildComponent() override;

    // Both bases have a setColour: JUCE's by colour id, ours the wanted GL colour.
    using juce::Component::setColour;
    using ZuOglComponentUser::setColour;

    //==============================================================================
    /** Without a root: nothing. Otherwise resets the root's render state,
        pushes the matrix and moves to this component's position; when
        visible: paintGL, the renderGL of every visible ZuOglChildComponent
        child in child order, paintOverChildrenGL (the in-render flag set
        around the two paints); pops the matrix. */
    virtual void renderGL (juce::uint32 elapsedMs);

    /** With a root: releaseGL of this component and of each direct
        ZuOglChildComponent child (visible or not). */
    virtual void contextClosing();

    /** The component's own drawing; empty. */
    virtual void paintGL (juce::uint32 elapsedMs);

    /** Drawing after the children; empty. */
    virtual void paintOverChildrenGL (juce::uint32 elapsedMs);

    /** Releases GL resources the component holds itself; empty. */
    virtual void releaseGL();

    /** The class name, for the component dump and logs. */
    virtual juce::String getTypeName() const;

    //==============================================================================
    /** How many ZuOglChildComponent objects the process holds. The last
        one's destructor deletes the display updater (DisplayUpdater). */
    static int getLiveCount() noexcept;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuOglChildComponent)
};

/** The placeholder of a control with nothing to draw (a meter without an
    observer): a 1-pixel outline in 0xC8FF80FF around the local bounds and a
    fill of the bounds less 1 pixel, alpha 50, whose red and blue pulse once a
    second with a phase of the component's own (render thread). */
void drawControlDebugFrame (ZuOglChildComponent& component);
