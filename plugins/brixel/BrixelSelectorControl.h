#pragma once

#include <gui/widgets/ZuJuceSelectorControl.h>

/**
    Brixel64's connection selector: a selector that never draws dimmed, so the
    list of Pivlo64 instances stays readable while the reveal screen dims it.

    Threads: as ZuJuceSelectorControl.
*/
class BrixelSelectorControl : public ZuJuceSelectorControl
{
public:
    BrixelSelectorControl();
    ~BrixelSelectorControl() override;

    juce::String getTypeName() const override { return "BrixelSelectorControl"; }
    float getDrawAlpha() const override { return 1.0f; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrixelSelectorControl)
};
