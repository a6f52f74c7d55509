#pragma once

#include "gui/opengl/ZuOglChildComponent.h"

#include <atomic>

/**
    A decorative component that fills its bounds with one colour per corner
    (OpenGL interpolates between them), with an optional one-pixel border
    inside its bounds. The juce::Graphics paint draws only the two-colour
    cases: top to bottom (equal bottom colours) or left to right (equal left
    colours); anything else paints nothing there.

    Threads: the colours are relaxed atomics set on the message thread and
    read by frames; paintGL on the render thread, paint on the message thread.
*/
class ZuJuceGradient : public ZuOglChildComponent
{
public:
    explicit ZuJuceGradient (const juce::String& name = "ZuJuceGradient");
    ~ZuJuceGradient() override;

    // Both bases have a setColour: JUCE's by colour id, ours the wanted GL colour.
    using juce::Component::setColour;
    using ZuOglComponentUser::setColour;

    /** Packed ARGB colours of the four corners. */
    void setCornerColours (juce::uint32 topLeft, juce::uint32 topRight, juce::uint32 bottomLeft, juce::uint32 bottomRight) noexcept;
    void setBorder (bool shouldDraw, juce::uint32 colour) noexcept;

    juce::uint32 getTopLeftColour() const noexcept { return m_topLeftColour.load (std::memory_order_relaxed); }
    juce::uint32 getTopRightColour() const noexcept { return m_topRightColour.load (std::memory_order_relaxed); }
    juce::uint32 getBottomLeftColour() const noexcept { return m_bottomLeftColour.load (std::memory_order_relaxed); }
    juce::uint32 getBottomRightColour() const noexcept { return m_bottomRightColour.load (std::memory_order_relaxed); }

    void paintGL (juce::uint32 elapsedMs) override;
    void paint (juce::Graphics& g) override;
    juce::String getTypeName() const override { return "ZuJuceGradient"; }

private:
    std::atomic<juce::uint32> m_topLeftColour { 0 };
    std::atomic<juce::uint32> m_topRightColour { 0 };
    std::atomic<juce::uint32> m_bottomLeftColour { 0 };
    std::atomic<juce::uint32> m_bottomRightColour { 0 };
    std::atomic<bool> m_drawBorder { false };
    std::atomic<juce::uint32> m_borderColour { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceGradient)
};
