#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    A colour gradient of any number of stops, read at a position 0..1: the
    base of the multi-stop gradient components.

    Stops are kept in the order they were added, which is expected to be by
    ascending position. The horizontal flag says which way the stops run
    where the gradient is drawn: left to right, or (false, the default) top
    to bottom.

    Threads: the owner's; colourGradientAt only reads.
*/
class ZuJuceMultiGradientHelper
{
public:
    struct Stop
    {
        float position; // 0..1
        juce::uint32 colour; // packed ARGB
    };

    ZuJuceMultiGradientHelper() = default;
    virtual ~ZuJuceMultiGradientHelper() = default;

    void addStop (float position, juce::uint32 colour) { m_stops.add ({ position, colour }); }
    void clearStops() { m_stops.clearQuick(); }
    juce::Array<Stop>& getStops() noexcept { return m_stops; }
    const juce::Array<Stop>& getStops() const noexcept { return m_stops; }

    /** The colour at x (clamped to 0..1): opaque white without stops, the
        one stop's colour with one; below the first stop the first colour,
        above the last the last; a stop exactly at x gives its colour; else
        the neighbouring stops mixed with juce::Colour::interpolatedWith. */
    juce::uint32 colourGradientAt (float x) const noexcept;

    void setHorizontal (bool runsLeftToRight) noexcept { m_horizontal = runsLeftToRight; }
    bool isHorizontal() const noexcept { return m_horizontal; }

private:
    juce::Array<Stop> m_stops;
    bool m_horizontal = false;

    JUCE_DECLARE_NON_COPYABLE (ZuJuceMultiGradientHelper)
};
