#pragma once

#include "gui/buttons/ZuJuceButton.h"

/**
    A line of text (the text of state 0) in the control's own font, colour
    and justification: in a strip one line high at the top (alignment 0),
    over the whole bounds (1), or in a strip at the bottom (2); any other
    alignment draws nothing.

    Threads: as ZuJuceButton; paintGL on the render thread.
*/
class ZuJuceLabel : public ZuJuceButton
{
public:
    enum Alignment
    {
        top = 0,
        whole = 1,
        bottom = 2
    };

    explicit ZuJuceLabel (const juce::String& name, int alignment = whole);
    ~ZuJuceLabel() override;

    void setAlignment (int alignment) noexcept { m_alignment.store (alignment, std::memory_order_relaxed); }

    /** Where the text goes; empty for an unknown alignment. */
    juce::Rectangle<int> getLabelArea();

    void paintGL (juce::uint32 elapsedMs) override;

private:
    std::atomic<int> m_alignment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceLabel)
};
