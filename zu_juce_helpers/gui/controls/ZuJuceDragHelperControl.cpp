/*
 * Press, drag and release bookkeeping for controls changed by dragging. mouseDown starts a
 * gesture, applies the reset-on-click and records the start value and press point. mouseDrag sets
 * the dragging flag once a drag is neither consumed nor dimmed. mouseUp clears the flag, restores
 * the cursor and ends the gesture.
 */
#include "gui/controls/ZuJuceDragHelperControl.h"

ZuJuceDragHelperControl::ZuJuceDragHelperControl (const juce::String& name)
    : ZuJuceControlWithHelpers (name)
{
}

ZuJuceDragHelperControl::~ZuJuceDragHelperControl() = default;

float ZuJuceDragHelperControl::choiceValueFromIndex (int index, bool full) noexcept
{
    // The index is capped at 1001, so the result is at most 1. For example, index 501 gives 500 /
    // 1000 = 0.5, and index 2001 gives 1000 / 1000 = 1.
    return full ? 1.0f : (float) juce::jmin (index - 1, 1000) / 1000.0f;
}

void ZuJuceDragHelperControl::mouseDown (const juce::MouseEvent& event)
{
    // Cleared first, so a press that beginPressGesture refuses still leaves no drag flag from an
    // earlier press.
    m_dragging = false;
    if (! beginPressGesture (event))
        return;

    // A reset can notify listeners that delete this control; the checker stops us before any
    // member is touched.
    const juce::Component::BailOutChecker checker (this);
    resetToDefaultOnClick (event);
    if (checker.shouldBailOut())
        return;

    // Read after the reset, so a drag starts from the reset value.
    m_startValue = getValue();
    m_pressPoint = event.position;
    if (m_showsDragCursor)
        setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
}

void ZuJuceDragHelperControl::mouseDrag (const juce::MouseEvent& event)
{
    const juce::Component::BailOutChecker checker (this);
    dragMoveAndGroup (event);
    // A consumed drag, or one on a dimmed control, leaves the flag as it was.
    if (checker.shouldBailOut() || consumeMouseDrag (event) || isDimmed())
        return;

    m_dragging = true;
}

void ZuJuceDragHelperControl::mouseUp (const juce::MouseEvent& event)
{
    ZuJuceControl::mouseUp (event);
    if (consumeMouseUp (event) || isDimmed())
        return;

    m_dragging = false;
    if (m_showsDragCursor)
        setMouseCursor (juce::MouseCursor::NormalCursor);
    // Ends the gesture begun in mouseDown, if it still runs.
    endGestureIfActive();
}
