/*
 * Holds a fixed table of eleven speaker labels, placed as fractions of an area and tied to
 * channels. paintSpeakerLabels takes the current font, sizes each box from the name's width and
 * the line height, fills it with colourOf's colour and writes the name in black or white. Without
 * a font nothing is drawn.
 */
#include "gui/displays/SurroundSpeakerLabels.h"

#include "gui/fonts/ZuJuceOglFont.h"

using namespace juce::gl;

// In this table y 0 is the top row and 1 the bottom. Entries sharing a place are drawn in table
// order, so the later one covers the earlier.
const std::array<SurroundSpeakerPosition, 11> SURROUND_SPEAKER_POSITIONS { {
    { "C", 0.5f, 0.0f, 6 },
    { "Ls", 0.0f, 0.0f, 2 },
    { "sr", 0.21714285f, 0.0f, 4 },
    { "L", 0.25142857f, 0.0f, 0 },
    { "Rs", 1.0f, 0.0f, 3 },
    { "sr", 0.78285718f, 0.0f, 5 },
    { "R", 0.7485714f, 0.0f, 1 },
    { "Lts", 0.135f, 1.0f, 7 },
    { "Rts", 0.865f, 1.0f, 8 },
    { "TL", 0.135f, 1.0f, 9 },
    { "TR", 0.865f, 1.0f, 10 },
} };

juce::uint32 speakerLabelTextColour (juce::uint32 labelColour) noexcept
{
    const juce::Colour c (labelColour);
    // Alpha is ignored. 0xFFC0C0C0 sums to 576 and gets black; 0xFF808080 sums to 384 and gets
    // white.
    return (int) c.getRed() + (int) c.getGreen() + (int) c.getBlue() >= 450 ? 0xFF000000 : 0xFFFFFFFF;
}

juce::Rectangle<int> speakerLabelBounds (const SurroundSpeakerPosition& speaker, juce::Rectangle<int> area, int textWidth, int lineHeight) noexcept
{
    // A text width of 20 gives 24; a text width of 5 gives the minimum of 13.
    const int width = juce::jmax (13, textWidth + 4);
    // Area x 0, width 200, place 0.5 and box width 24 give x = 88.
    const int x = juce::roundToInt ((float) area.getX() + speaker.x * (float) area.getWidth() - (float) width / 2.0f);
    // With area height 100 and line height 14, y = 1 gives 86, so the box's bottom meets the
    // area's bottom.
    const int y = juce::roundToInt ((float) area.getY() + speaker.y * (float) (area.getHeight() - lineHeight));
    // A label at x 0 would start at -12 and is moved back to 0.
    return juce::Rectangle<int> (x, y, width, lineHeight).constrainedWithin (area);
}

void paintSpeakerLabels (ZuJuceOglFontUser& drawer, juce::Rectangle<int> area, const std::function<juce::uint32 (int channel)>& colourOf)
{
    drawer.ensureFont();
    const auto* font = drawer.getCurrentFont();
    if (font == nullptr)
        return;

    // Texturing is turned off so fillRect gives a flat box, and again after each label so every
    // box starts from the same state.
    drawer.setCapability (GL_TEXTURE_2D, false);
    for (const auto& speaker : SURROUND_SPEAKER_POSITIONS)
    {
        const auto colour = colourOf (speaker.channel);
        const auto box = speakerLabelBounds (speaker, area, font->getTextWidth (speaker.name), font->getLineHeight());
        drawer.fillRect (box, colour);
        drawer.drawText (box, speaker.name, speakerLabelTextColour (colour), 2, {});
        drawer.setCapability (GL_TEXTURE_2D, false);
    }
}
