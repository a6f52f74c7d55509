#pragma once

#include "gui/widgets/ZuJuceReadout.h"
#include "gui/widgets/ZuJuceTextEdit.h"

/**
    A read-out whose value can be typed: a ZuJuceTextEdit lies over the
    value part, inset by 3 pixels on the left, 2 at the top, 6 in width and
    1 in height. The value colours set the text edit's text colour too.

    Seams: getTextEdit for its text, numeric mode, binding and listeners.

    Threads: as ZuJuceReadout.

    @see ZuJuceReadout, ZuJuceTextEdit
*/
class ZuJuceReadoutEdit : public ZuJuceReadout
{
public:
    explicit ZuJuceReadoutEdit (const juce::String& name);
    ~ZuJuceReadoutEdit() override;

    /** The read-out's colours, then the text edit's text colour := a. */
    void setValueColours (juce::uint32 a, juce::uint32 b) override;

    /** The read-out's, then the text edit's. */
    void setEditor (ZuOglEditor* editor) override;

    /** The layout, then the text edit over the value. */
    void resized() override;

    ZuJuceTextEdit& getTextEdit() noexcept { return m_textEdit; }
    juce::uint32 getValueColourA() const noexcept { return m_valueColourA; }
    juce::uint32 getValueColourB() const noexcept { return m_valueColourB; }

private:
    ZuJuceTextEdit m_textEdit;
    juce::uint32 m_valueColourA = 0xFFFFFFFF;
    juce::uint32 m_valueColourB = 0xFFFFFFFF;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceReadoutEdit)
};
