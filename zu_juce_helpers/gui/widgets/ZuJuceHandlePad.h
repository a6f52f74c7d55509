#pragma once

#include "gui/controls/ZuJuceControlWithHelpers.h"
#include "gui/controls/ZuJuceHighlightLevel.h"

#include <memory>
#include <vector>

/**
    A pad with several handles, each standing for one parameter: the pointer
    picks the active handle whose centre is nearest (within a squared
    distance of 200 pixels), the pad binds itself to that handle's
    parameter, and presses, gestures and values then go to it. A value set
    through the pad (setPadValue) goes to the processor's guarded set when
    it differs from the stored value; the reset modifier on a press sets the
    parameter's default.

    Each handle is drawn as its texture on a square turned by 45 degrees plus
    the handle's angle (half-diagonal 1.414 × its size), in a colour between
    its two colours by its highlight level; the picked handle is drawn last.
    A clipped handle that would leave the pad is not drawn.

    Threads: handles are added and moved on the message thread under the
    render lock; mouse handling on the message thread; paintGL on the render
    thread.
*/
class ZuJuceHandlePad : public ZuJuceControlWithHelpers
{
public:
    static constexpr float pickDistanceSquared = 200.0f;

    explicit ZuJuceHandlePad (const juce::String& name);
    ~ZuJuceHandlePad() override;

    void setEditor (ZuOglEditor* editor) override;

    //==============================================================================
    /** A handle of a parameter, centred at a point of the pad, of a size
        (half a side of its square); @returns its index. */
    int addHandle (int parameterId, juce::Point<float> centre, float size, const juce::Image& image, juce::uint32 colour, juce::uint32 highlightColour);

    void setHandleCentre (int index, juce::Point<float> centre);
    void setHandleActive (int index, bool isActive);
    void setHandleAngle (int index, float radians);
    void setHandleClipped (int index, bool isClipped);

    int getNumHandles() const noexcept { return (int) m_handles.size(); }
    juce::Point<float> getHandleCentre (int index) const;

    /** The nearest active handle within reach of the point, or -1. */
    int findHandleAt (juce::Point<float> point) const;

    /** Picks a handle (or none with -1): highlights it and binds the pad to its parameter. */
    void pickHandle (int index);
    int getPickedHandle() const noexcept { return m_picked.load (std::memory_order_relaxed); }

    /** Clamped to 0..1; to the bound parameter's guarded set when it differs
        from the stored value. */
    void setPadValue (float value);

    //==============================================================================
    void paintGL (juce::uint32 elapsedMs) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;

private:
    struct Handle
    {
        int parameterId;
        juce::Point<float> centre;
        float size;
        float angle = 0.0f;
        bool active = true;
        bool clipped = false;
        juce::uint32 colour, highlightColour;
        ZuOglComponentTexture texture;
        ZuJuceHighlightLevel highlight;
    };

    Handle* getHandle (int index) const noexcept;
    void drawHandle (Handle& handle, double nowMs);

    std::vector<std::unique_ptr<Handle>> m_handles;
    std::atomic<int> m_picked { -1 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceHandlePad)
};
