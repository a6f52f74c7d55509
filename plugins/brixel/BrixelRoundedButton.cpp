/*
 * Builds Brixel64's command button with its corner radius and turns on its momentary behaviour.
 */
#include "BrixelRoundedButton.h"

BrixelRoundedButton::BrixelRoundedButton (const juce::String& name)
    : juce::Component (name), ZuJuceRoundedButton (name, 5)
{
    setMomentary (true);
}

BrixelRoundedButton::~BrixelRoundedButton() = default;
