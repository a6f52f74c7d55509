#include "gui/buttons/ZuJuceRoundedRadioButton.h"

ZuJuceRoundedRadioButton::ZuJuceRoundedRadioButton (const juce::String& name)
    : juce::Component (name), ZuJuceRoundedButton (name, 5)
{
}

ZuJuceRoundedRadioButton::~ZuJuceRoundedRadioButton() = default;

bool ZuJuceRoundedRadioButton::isLit() const
{
    if (isValueNaN()) // no index at all
        return false;

    const float scaled = getValue() * 1000.0f + 0.5f;

    // Clamped on both sides before the conversion, so that no value
    // overflows it; indexes below 0 light nothing either way.
    int index = scaled < -1.0f ? -2 : (int) juce::jmin (scaled, (float) m_numSteps);
    if (index >= m_numSteps)
        index = m_numSteps - 1;
    return index == getRadioIndex();
}
