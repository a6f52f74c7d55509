#pragma once

#include "gui/buttons/ZuJuceButton.h"

#include <array>

class ZuJuceDynamicDisplayLevelMeter;

/**
    A button that shows the highest peak hold of a set of level meters and
    resets their holds when pressed (the peak-reset button of the spare
    control methods; neither product builds one).

    A press (after the group press position; ignored while dimmed or when an
    owner takes it) resets both holds of every meter
    (ZuJuceDynamicDisplayLevelMeter::resetPeakHolds), then sets the value to
    1 and then to 0, each with notification, so listeners hear the press.
    No gesture is opened: the button is bound to no parameter.

    While it holds meters, every paint first follows the highest hold (each
    meter's hold A, getHeldLevelDb): the fill colour of all states is black
    while that hold is below 0 dB and red otherwise, and the text of the
    current state is "-" while it is below the lowest minimum of the meters,
    else the hold negated with one decimal (a hold at -6.04 dB reads "6.0",
    one at +1.5 dB "-1.5"). Then it paints as a ZuJuceButton. The text is
    set only when it changes, so steady frames allocate nothing.

    Threads: addMeter, removeMeter and clearMeters on the message thread
    (under the root's render lock); presses on the message thread; paintGL
    on the render thread; the meters must outlive their place in the list.

    @see ZuJuceDynamicDisplayLevelMeter
*/
class ZuJucePeakResetButton : public ZuJuceButton
{
public:
    /** Fill colours while the highest hold is below 0 dB, and from 0 dB on. */
    static constexpr juce::uint32 belowZeroColour = 0xFF000000;
    static constexpr juce::uint32 overZeroColour = 0xFFFF0000;

    explicit ZuJucePeakResetButton (const juce::String& name);
    ~ZuJucePeakResetButton() override;

    /** Appends a meter (null and meters already held are ignored). */
    void addMeter (ZuJuceDynamicDisplayLevelMeter* meter);
    void removeMeter (ZuJuceDynamicDisplayLevelMeter* meter);
    void clearMeters();
    int getNumMeters() const;

    /** The highest hold A of the meters, and the lowest minimum; both 0 without meters. */
    float getHighestHoldDb() const;
    float getLowestFloorDb() const;

    /** Resets every meter's holds (what a press does before the pulse). */
    void resetMeters();

    /** Colours and text from the meters' holds now (what each paint does first). */
    void followMeters();

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paintGL (juce::uint32 elapsedMs) override;
    void paint (juce::Graphics& g) override;
    juce::String getTypeName() const override { return "ZuJucePeakResetButton"; }

private:
    juce::Array<ZuJuceDynamicDisplayLevelMeter*> m_meters;
    std::array<char, 32> m_shownText {};
    int m_shownState = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJucePeakResetButton)
};
