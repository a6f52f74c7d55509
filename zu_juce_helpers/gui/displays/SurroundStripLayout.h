#pragma once

#include "gui/displays/SurroundSpeakerLabels.h"

/**
    The strip form of the immersive displays: the speakers spread along a
    horizontal strip instead of round a circle. The background is black with
    a one-pixel centre line, five one-pixel lines a quarter of the height
    apart (top edge to bottom edge), an optional outline and the speaker
    labels; a speaker at azimuth a sits at x = sin a × width / 2 + width / 2.

    Threads: the render thread inside the drawer's frame; stripSpeakerX anywhere.
*/
namespace SurroundStripLayout
{
constexpr juce::uint32 lineColour = 0xFF2D2D2D;

/** Where a speaker at this azimuth (radians) sits on a strip of this width. */
float stripSpeakerX (float azimuth, int width) noexcept;

/** Background, grid lines, the outline when asked (in the line colour) and the labels. */
void paint (ZuJuceOglFontUser& drawer, juce::Rectangle<int> area, bool outlined, const std::function<juce::uint32 (int channel)>& colourOf);
} // namespace SurroundStripLayout
