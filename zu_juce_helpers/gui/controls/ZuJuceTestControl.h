#pragma once

#include "gui/controls/ZuJuceControlWithHelpers.h"

/**
    A diagnostic control: it logs each press ("ZuJuceTestControl::mouseDown
    (" x "," y, through juce::Logger) and draws a translucent fill whose red
    and blue change every frame (the frame count times 100, modulo 256,
    alpha 50), with a 4-pixel square at the pointer, black, or yellow while
    pressed.

    Threads: mouse handling on the message thread; paintGL on the render
    thread. The pointer position and the pressed flag are relaxed atomics.
*/
class ZuJuceTestControl : public ZuJuceControlWithHelpers
{
public:
    explicit ZuJuceTestControl (const juce::String& name = "ZuJuceTestControl");
    ~ZuJuceTestControl() override;

    int getFrameCount() const noexcept { return m_frameCount.load (std::memory_order_relaxed); }
    bool isPressed() const noexcept { return m_pressed.load (std::memory_order_relaxed); }

    void paintGL (juce::uint32 elapsedMs) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    std::atomic<int> m_frameCount { 0 };
    std::atomic<int> m_mouseX { 0 }, m_mouseY { 0 };
    std::atomic<bool> m_pressed { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceTestControl)
};
