/*
 * A diagnostic control. paintGL counts frames and draws a changing tint and a pointer marker. The
 * mouse handlers store the pointer position and the pressed flag in atomics that the render thread
 * reads.
 */
#include "gui/controls/ZuJuceTestControl.h"

ZuJuceTestControl::ZuJuceTestControl (const juce::String& name)
    : ZuJuceControlWithHelpers (name)
{
}

ZuJuceTestControl::~ZuJuceTestControl() = default;

void ZuJuceTestControl::paintGL (juce::uint32)
{
    // The count includes this frame, so the first frame uses 1.
    const int frame = m_frameCount.fetch_add (1, std::memory_order_relaxed) + 1;
    // For example, frame 3 gives 300 % 256 = 44; frame 256 wraps to 0 by the mask.
    const auto level = (juce::uint32) (((frame & 0xFF) * 100) % 256);
    // Alpha 50, with red and blue at the level and green at 0.
    fillRect (getLocalBounds(), (50u << 24) | (level << 16) | level);

    const juce::Point<int> pointer (m_mouseX.load (std::memory_order_relaxed), m_mouseY.load (std::memory_order_relaxed));
    fillRect ({ pointer.x - 2, pointer.y - 2, 4, 4 }, isPressed() ? 0xFFFFFF00 : 0xFF000000);
}

void ZuJuceTestControl::mouseMove (const juce::MouseEvent& event)
{
    const auto position = event.getPosition();
    m_mouseX.store (position.x, std::memory_order_relaxed);
    m_mouseY.store (position.y, std::memory_order_relaxed);
}

void ZuJuceTestControl::mouseDown (const juce::MouseEvent& event)
{
    // The group press position is stored even for a press that the consume check takes.
    storeGroupPressPosition (event);
    if (consumeMouseDown (event))
        return;

    m_pressed.store (true, std::memory_order_relaxed);
    const auto position = event.getPosition();
    juce::Logger::writeToLog ("ZuJuceTestControl::mouseDown (" + juce::String (position.x) + "," + juce::String (position.y));
}

void ZuJuceTestControl::mouseUp (const juce::MouseEvent& event)
{
    // A consumed release leaves the control drawn as pressed.
    if (! consumeMouseUp (event))
        m_pressed.store (false, std::memory_order_relaxed);
}
