#pragma once

#include "gui/fonts/ZuJuceOglFontUser.h"

#include <array>

/**
    The speaker labels of the immersive displays: a fixed table of eleven
    speakers (name, place as fractions of the area's width and height, the
    channel whose colour the label takes) and the routine that draws each
    as a box in that colour with the name on it, black on light colours
    (red + green + blue at least 450), white on dark ones.

    Threads: the table anywhere; paintSpeakerLabels on the render thread
    inside the drawer's frame.
*/
struct SurroundSpeakerPosition
{
    const char* name;
    float x, y;
    int channel;
};

extern const std::array<SurroundSpeakerPosition, 11> SURROUND_SPEAKER_POSITIONS;

/** Black or white, whichever reads on a label of this colour. */
juce::uint32 speakerLabelTextColour (juce::uint32 labelColour) noexcept;

/** A label's box for an area: 4 pixels wider than its name (at least 13),
    one line high, centred on its place and kept inside the area. */
juce::Rectangle<int> speakerLabelBounds (const SurroundSpeakerPosition& speaker, juce::Rectangle<int> area, int textWidth, int lineHeight) noexcept;

/** Every label of the table in the area, coloured by channel (colourOf). */
void paintSpeakerLabels (ZuJuceOglFontUser& drawer, juce::Rectangle<int> area, const std::function<juce::uint32 (int channel)>& colourOf);
