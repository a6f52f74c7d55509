/*
 * Paints the strip background (black, one-pixel grid lines in lineColour, an optional outline) and
 * then the speaker labels over it. stripSpeakerX maps an azimuth to a strip x.
 */
#include "gui/displays/SurroundStripLayout.h"

using namespace juce::gl;

float SurroundStripLayout::stripSpeakerX (float azimuth, int width) noexcept
{
    // Azimuth 0 gives width / 2, π/2 gives width and -π/2 gives 0.
    return std::sin (azimuth) * (float) width / 2.0f + (float) width / 2.0f;
}

void SurroundStripLayout::paint (ZuJuceOglFontUser& drawer, juce::Rectangle<int> area, bool outlined, const std::function<juce::uint32 (int channel)>& colourOf)
{
    drawer.setCapability (GL_TEXTURE_2D, false);
    drawer.fillRect (area, 0xFF000000);

    drawer.setColour (lineColour);
    drawer.fillRectCurrentColour ({ area.getCentreX(), area.getY(), 1, area.getHeight() });
    // With area y 0 and height 100, the lines fall at 0, 25, 50, 75 and 99.
    for (int i = 0; i < 5; ++i)
    {
        // The last line sits on the bottom edge, inside the area.
        const int y = juce::jmin (area.getY() + i * area.getHeight() / 4, area.getBottom() - 1);
        drawer.fillRectCurrentColour ({ area.getX(), y, area.getWidth(), 1 });
    }
    if (outlined)
        drawer.drawRect (area);

    paintSpeakerLabels (drawer, area, colourOf);
}
