#pragma once

#include "gui/buttons/ZuJuceButton.h"

/**
    A lamp with a caption: a square at the left, vertically centred, filled
    in the indicator colour while the bound parameter's stored value (or,
    unbound, the control value) is not 0 and outlined otherwise, and the
    text of state 0 to its right after a gap, in the same colour.

    The side is given, or min (width, height) with -1; the gap is given, or
    half the font's line height with -1.

    Threads: as ZuJuceButton; paintGL on the render thread.
*/
class ZuJuceIndicator : public ZuJuceButton
{
public:
    explicit ZuJuceIndicator (const juce::String& name, int side = -1, int gap = -1);
    ~ZuJuceIndicator() override;

    void setIndicatorColour (juce::uint32 colour) noexcept { m_colour.store (colour, std::memory_order_relaxed); }

    /** Whether the lamp is lit now. */
    bool isLit() const;

    /** The square, and the text area right of it (the font decides a gap of -1). */
    juce::Rectangle<int> getSquare() const noexcept;
    juce::Rectangle<int> getTextAreaRightOfSquare();

    void paintGL (juce::uint32 elapsedMs) override;

private:
    int m_side, m_gap;
    std::atomic<juce::uint32> m_colour { 0xFFFFFFFF };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceIndicator)
};
