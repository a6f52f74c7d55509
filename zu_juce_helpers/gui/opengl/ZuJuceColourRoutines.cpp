/*
 * Helpers on packed ARGB colours and on strings. Each colour routine reads the four bytes at
 * shifts 0, 8, 16 and 24 one channel at a time and ORs each result back into place, so no channel
 * spills into its neighbour.
 */
#include "gui/opengl/ZuJuceColourRoutines.h"

bool assignIfDifferent (juce::String& member, const juce::String& newText)
{
    if (&member == &newText || member == newText)
        return false;

    member = newText;
    return true;
}

juce::uint32 addColoursSaturated (juce::uint32 a, juce::uint32 b) noexcept
{
    juce::uint32 sum = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const auto channel = ((a >> shift) & 0xFFu) + ((b >> shift) & 0xFFu);
        // The sum of two bytes is at most 0x1FE. For example, 0xC0 + 0x80 = 0x140 clamps to 0xFF.
        sum |= juce::jmin (channel, 0xFFu) << shift;
    }
    return sum;
}

juce::uint32 interpolateColour (juce::uint32 a, juce::uint32 b, float x) noexcept
{
    if (x <= 0.0f)
        return a;
    if (x >= 1.0f)
        return b;

    juce::uint32 mix = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const auto from = (float) ((a >> shift) & 0xFFu);
        const auto to = (float) ((b >> shift) & 0xFFu);
        // The cast truncates: from 10 to 20 at x 0.25 gives 12.5, which becomes 12.
        mix |= ((juce::uint32) (from * (1.0f - x) + to * x) & 0xFFu) << shift;
    }
    return mix;
}
