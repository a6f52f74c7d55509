#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/**
    Highlighting of one text: the marker characters that ZuJuceOglFontUser::applyMarkup
    removes, the two colours, and one highlight bit per character of the
    converted text (set by applyMarkup, read by ZuJuceOglFont::drawMarkedText).

    Threads: whoever owns it; the font user fills and reads it under its lock.
*/
struct ZuJuceOglTextMarkup
{
    juce::String markerCharacters;
    juce::uint32 normalColour = 0xFFFFFFFF;
    juce::uint32 highlightColour = 0xFFFFFFFF;
    std::vector<bool> highlightBits;

    bool isHighlighted (size_t index) const noexcept { return index < highlightBits.size() && highlightBits[index]; }
};
