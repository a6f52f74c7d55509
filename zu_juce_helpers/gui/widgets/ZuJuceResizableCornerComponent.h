#pragma once

#include "gui/opengl/ZuOglChildComponent.h"

#include <juce_opengl/juce_opengl.h>

/**
    A grip for the bottom-right corner that resizes a target component when
    dragged, drawn as eight diagonal GL lines. Only the lower-right triangle
    (widened by a quarter of the height) takes the mouse. Resizing is
    throttled to one step per 100 ms of the toolkit's clock, shared by every
    grip of the process (the last movement can lag by that much). New bounds
    go through the constrainer when one is set, else the target's
    positioner, else its setBounds. Vertical sync is off while the mouse is
    down, so that the resized editor follows the mouse.

    The owner sets the target and, optionally, a constrainer, and places the
    grip in the corner of its parent.

    Threads: the message thread (mouse, setters); paintGL on the render
    thread inside a frame. The swap interval is set on the render thread
    (executeOnGLThread), where the context is current.

    @see juce::ResizableCornerComponent
*/
class ZuJuceResizableCornerComponent : public ZuOglChildComponent
{
public:
    /** Resizing steps at most this often. */
    static constexpr double throttleMs = 100.0;

    ZuJuceResizableCornerComponent();
    ~ZuJuceResizableCornerComponent() override;

    void setTarget (juce::Component* target) { m_target = target; }
    void setConstrainer (juce::ComponentBoundsConstrainer* constrainer) noexcept { m_constrainer = constrainer; }

    //==============================================================================
    /** Two lines for each of e = 0, 0.3, 0.6, 0.9 from the bottom edge to the
        right edge: grey (128), then dark grey (80) shifted by 7.5 % of the
        shorter side towards the corner. */
    void paintGL (juce::uint32 elapsedMs) override;

    /** y >= height - height x x / width - height / 4 (integers); false without width. */
    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

protected:
    /** Asks the root's context, when attached, for the interval on its render thread. */
    virtual void requestSwapInterval (int interval);

private:
    juce::Component::SafePointer<juce::Component> m_target;
    juce::ComponentBoundsConstrainer* m_constrainer = nullptr;
    juce::Rectangle<int> m_startBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceResizableCornerComponent)
};
