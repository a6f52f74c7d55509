#pragma once

#include <gui/buttons/ZuJuceRoundedButton.h>

/**
    Brixel64's command button: a rounded button (corner radius 5) that is
    momentary, so a click publishes 1 on the press and 0 at the release: one
    pulse of its command parameter per click.

    Threads: as ZuJuceRoundedButton.
*/
class BrixelRoundedButton : public ZuJuceRoundedButton
{
public:
    explicit BrixelRoundedButton (const juce::String& name);
    ~BrixelRoundedButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrixelRoundedButton)
};
