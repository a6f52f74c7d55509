#pragma once

#include <juce_core/juce_core.h>

/**
    Colour and text helpers shared by controls, meters and gradients. Colours
    are packed ARGB, as juce::Colour::getARGB().

    Threads: any; pure functions.
*/

/** "No colour set" (transparent black): a state colour or a meter's marker
    colour of this value has no colour of its own. */
constexpr juce::uint32 ZJ_NO_COLOUR = 0x00000000;

/** Assigns only when the new text is another string with other characters,
    so that an unchanged text neither reallocates nor reports a change.
    @returns whether the member changed */
bool assignIfDifferent (juce::String& member, const juce::String& newText);

/** The four channels added byte by byte, each clamped at 255 (alpha too). */
juce::uint32 addColoursSaturated (juce::uint32 a, juce::uint32 b) noexcept;

/** a at x <= 0, b at x >= 1, else each channel trunc (a × (1 - x) + b × x). */
juce::uint32 interpolateColour (juce::uint32 a, juce::uint32 b, float x) noexcept;
