#pragma once

#include "gui/buttons/ZuJuceRoundedButton.h"

/**
    One choice of a radio group bound to one parameter: its colours are lit
    while the parameter's choice index (value x 1000, rounded, at most 1000)
    equals the button's radio index. The state image still follows whether
    the value is not 0, so at value 0 the index-0 button shows its lit
    colours over the unlit image. A button without a radio index (-1) and a
    value that is not a number light nothing. Corner radius 5.

    Threads: as ZuJuceRoundedButton (isLit on the render thread inside a
    frame and on the message thread).
*/
class ZuJuceRoundedRadioButton : public ZuJuceRoundedButton
{
public:
    explicit ZuJuceRoundedRadioButton (const juce::String& name);
    ~ZuJuceRoundedRadioButton() override;

    bool isLit() const override;

    /** The choice values the group spans: indexes 0..1000. */
    int getNumSteps() const noexcept { return m_numSteps; }

private:
    const int m_numSteps = 1001;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceRoundedRadioButton)
};
