#pragma once

#include "gui/meters/ZuJuceDynamicDisplay.h"
#include "gui/opengl/ZuOglChildComponent.h"

#include <array>
#include <atomic>

/**
    The centre-zero painter of the dynamic-display family: a bar for a value
    v in -1 .. 1 that grows right of the centre for v >= 0 and left of it for
    v < 0, over a black background with a one-pixel centre line. Carried by
    the framework; neither product uses it.

    v is the observer's current linear value taken as it stands (a level
    observer's running peak, ZuJuceObserverTimeDomainLevel::peekCurrentLinear),
    without a read: the painter consumes nothing, so a meter on the same
    observer still sees every peak. Between a meter's read and the next
    block that value is the no-data mark (-1000), which draws as a full bar
    to the left in the last band. Observers of other kinds show 0.

    Layout in bounds (x, y, w, h): the centre line at x + w / 2, full height;
    the bar over the middle three fifths of the height (from y + h / 5,
    h - 2 (h / 5) tall), trunc ((w - h / 5) x 0.5 x |v|) long, with v at most
    1 and, for the length only, at least -1.

    Bands by v: 0 at v >= 0.9999, 1 at v >= 0, 2 at v >= -0.3, 3 at v >= -0.7,
    4 otherwise (also below -1 and for a value that is not a number).

    Threads: paintGL on the render thread inside a frame; paint (software)
    where JUCE paints the component; the setters on any thread (relaxed
    atomics).

    @see ZuJuceDynamicDisplayLevelMeter
*/
class ZuJuceDynamicDisplayCentreZero : public ZuOglChildComponent,
                                       public ZuJuceDynamicDisplay
{
public:
    static constexpr int numBands = 5;

    /** What one paint draws, in the component's pixels. */
    struct Layout
    {
        juce::Rectangle<int> background;
        juce::Rectangle<int> centreLine;
        juce::Rectangle<int> bar; // empty for a length of 0
        int band;
    };

    explicit ZuJuceDynamicDisplayCentreZero (const juce::String& name = "ZuJuceDynamicDisplayCentreZero");
    ~ZuJuceDynamicDisplayCentreZero() override;

    /** The band of a value (see above). */
    static int bandFor (float value) noexcept;

    /** The layout of a value in bounds. */
    static Layout layoutFor (juce::Rectangle<int> bounds, float value) noexcept;

    /** The observer's current value, or 0 without a level observer. */
    float getShownValue() const;

    /** Colours of the bands 0 .. 4 [red, green, yellow, orange, dark red]. */
    void setBandColour (int band, juce::uint32 colour) noexcept;
    juce::uint32 getBandColour (int band) const noexcept;

    /** The centre line's colour [grey 0xFF808080]. */
    void setLineColour (juce::uint32 colour) noexcept { m_lineColour.store (colour, std::memory_order_relaxed); }
    juce::uint32 getLineColour() const noexcept { return m_lineColour.load (std::memory_order_relaxed); }

    void paintGL (juce::uint32 elapsedMs) override;
    void paint (juce::Graphics& g) override;
    juce::String getTypeName() const override { return "ZuJuceDynamicDisplayCentreZero"; }

private:
    std::array<std::atomic<juce::uint32>, numBands> m_bandColours;
    std::atomic<juce::uint32> m_lineColour { 0xFF808080 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceDynamicDisplayCentreZero)
};
