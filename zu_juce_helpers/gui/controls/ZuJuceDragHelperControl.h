#pragma once

#include "gui/controls/ZuJuceControlWithHelpers.h"

/**
    The press and drag bookkeeping of value controls that are dragged
    rather than pointed at: a press begins a gesture, applies the reset
    modifier, remembers the start value and the press point, and (when
    asked) shows the up-down resize cursor; a drag marks the control as
    dragging. Derived controls turn the pointer's travel into values with
    sensitivityFor (0.005 per pixel) and choices with choiceValueFromIndex.

    Threads: the message thread.
*/
class ZuJuceDragHelperControl : public ZuJuceControlWithHelpers
{
public:
    static constexpr float pixelSensitivity = 0.005f;

    explicit ZuJuceDragHelperControl (const juce::String& name);
    ~ZuJuceDragHelperControl() override;

    /** Value change for a travel of x pixels. */
    static float sensitivityFor (float x) noexcept { return x * pixelSensitivity; }

    /** The stored value of choice index: 1 when full is set, else (index - 1) / 1000, at most 1. */
    static float choiceValueFromIndex (int index, bool full) noexcept;

    void setShowsDragCursor (bool shouldShow) noexcept { m_showsDragCursor = shouldShow; }

    /** A gesture runs and the pointer moved since the press. */
    bool isDragging() const noexcept { return isGestureActive() && m_dragging; }

    float getStartValue() const noexcept { return m_startValue; }
    juce::Point<float> getPressPoint() const noexcept { return m_pressPoint; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    bool m_showsDragCursor = false;
    bool m_dragging = false;
    float m_startValue = 0.0f;
    juce::Point<float> m_pressPoint;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceDragHelperControl)
};
