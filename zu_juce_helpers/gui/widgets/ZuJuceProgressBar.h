#pragma once

#include "gui/controls/ZuJuceControlWithHelpers.h"

/**
    A progress bar: the bounds in the background colour, a bar of width ×
    value in the bar colour, a centred text, and a one-pixel outline in the
    border colour on top. The text is, by mode, the value in percent ("42%";
    one decimal when the range is above 100), the scaled value (range ×
    value + start, as an integer), or a fixed label; at value 1 with the
    done label set, that label.

    The text is made when the value or the settings change, not per frame.

    Threads: setters and setValue on the message thread; paintGL on the
    render thread. Both sides hold the bar's own lock.
*/
class ZuJuceProgressBar : public ZuJuceControlWithHelpers
{
public:
    enum Mode
    {
        percentMode = 0,
        valueMode,
        labelMode
    };

    explicit ZuJuceProgressBar (const juce::String& name);
    ~ZuJuceProgressBar() override;

    void setMode (int mode);
    void setRange (float start, float range);
    void setLabels (const juce::String& label, const juce::String& doneLabel);
    void setColours (juce::uint32 background, juce::uint32 bar, juce::uint32 text, juce::uint32 border);

    /** The text shown now. */
    juce::String getProgressText() const;

    void valueChanged() override;
    void paintGL (juce::uint32 elapsedMs) override;

private:
    void updateText();

    juce::CriticalSection m_lock;
    int m_mode = percentMode;
    float m_rangeStart = 0.0f, m_range = 100.0f;
    juce::String m_label, m_doneLabel, m_text;
    juce::uint32 m_barColour = 0xFF40A040, m_textColour = 0xFFFFFFFF, m_borderColour = 0xFF808080;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceProgressBar)
};
