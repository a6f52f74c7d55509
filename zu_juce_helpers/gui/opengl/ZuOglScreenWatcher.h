#pragma once

#include "gui/opengl/ZuOglFramePacer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/**
    Tells a GL surface's frame pacer whether the surface is on screen, and the
    refresh rate of the display it is on.

    JUCE stops rendering a component that is hidden or has lost its window
    (it detaches the context then), but not one whose window is minimised or
    hidden by its host: a host that "closes" a plug-in window often unmaps it
    and keeps the editor, whose components all stay visible to JUCE, and the
    render thread would go on drawing into a window nobody sees.

    On screen means: without a window, yes (JUCE renders nothing then, and a
    frame asked for directly is drawn); with one, the surface is showing
    (visible up to its window, which is not minimised) and that window is
    viewable (mapped, every ancestor mapped) on the X server.

    The state is worked out again when the surface or a parent is shown,
    hidden, moved or given another window; when update() is called (the
    editor calls it as it paints, which an exposed window is); and, while the
    surface has a window, every pollIntervalMs, which catches minimising and
    a host unmapping its window, of which JUCE says nothing. The refresh rate
    is looked up when the surface moves or gets another window.

    Threads: message thread only.

    @see ZuOglFramePacer, ZuOglComponent
*/
class ZuOglScreenWatcher : private juce::ComponentMovementWatcher,
                           private juce::Timer
{
public:
    /** How often the window's state is asked for while the surface has one. */
    static constexpr int pollIntervalMs = 100;

    /** Both must outlive the watcher. Works the state out once at once. */
    ZuOglScreenWatcher (juce::Component& surface, ZuOglFramePacer& pacer);
    ~ZuOglScreenWatcher() override;

    /** Works out the state again and hands it to the pacer. */
    void update();

    /** Called when the state changes (on or off screen), after the pacer has it. */
    std::function<void (bool onScreen)> onScreenChanged;

private:
    /** The refresh rate of the display the surface is on (when it has a window). */
    void updateRefreshRate();

    void componentMovedOrResized (bool wasMoved, bool wasResized) override;
    void componentPeerChanged() override;
    void componentVisibilityChanged() override;
    void timerCallback() override;

    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;

    juce::Component& m_surface;
    ZuOglFramePacer& m_pacer;
    bool m_onScreen = true;

    JUCE_DECLARE_NON_COPYABLE (ZuOglScreenWatcher)
};

namespace zu
{
/** Whether a ComponentPeer's native window is viewable on the X server:
    mapped, with every ancestor mapped. True where that cannot be asked (no X
    display, a window the server does not know). Message thread. */
bool isNativeWindowViewable (void* nativeHandle);
} // namespace zu
