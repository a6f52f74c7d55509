#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    A colour that fades linearly from where it was to a target colour: the
    hover, press and border fades of the controls (normally over 100 ms).

    A plain record: the caller passes the time, in milliseconds of the
    toolkit's clock (ZuOglComponent::getClock), so that tests move it by hand.
    A new record holds white, white, 100 ms, start 0.

    Threads: the owner's. Controls read and re-target their fades on the
    render thread; a message-thread writer holds the root's render lock.
*/
class ZuJuceAnimatedColour
{
public:
    ZuJuceAnimatedColour() = default;

    /** The colour shown at nowMs. Once the fade has run its time, the start
        becomes the target (so later calls are plain reads). */
    juce::Colour getCurrent (double nowMs) noexcept;

    /** Fades from the colour shown now to c over durationMs. Asking again for
        the running target changes nothing unless it shortens the fade: a
        repeated request never slows a fade, and a new colour always starts
        from what is shown at that moment. */
    void setTarget (juce::Colour c, int durationMs, double nowMs) noexcept;

    /** No fade: start and target := c. */
    void setImmediately (juce::Colour c) noexcept;

    juce::Colour getTarget() const noexcept { return m_target; }
    int getDurationMs() const noexcept { return m_durationMs; }

private:
    juce::Colour m_target { juce::Colours::white };
    juce::Colour m_start { juce::Colours::white };
    int m_durationMs = 100;
    juce::int64 m_startTimeMs = 0;
};

/** The colour 20 per cent of the way to white: the hover look of a colour. */
juce::Colour highlightColourOf (juce::Colour c) noexcept;
