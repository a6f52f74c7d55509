/*
 * Paints a palette preview control on the render thread. Mode 0 is a grey box with the text "off",
 * modes 1 to 6 are strips chosen from a small table, and any other mode is the control's debug
 * frame. After the box or strips, an outline is added when the control's chosen index matches the
 * mode or the mouse is over it. The strip painter walks the long side in steps of the strip width
 * and colours each strip by where it starts along that length.
 */
#include "gui/widgets/ZuJucePalettePreview.h"

#include "gui/buttons/ZuJuceButton.h"
#include "gui/widgets/ZuJuceColourPalette.h"

using namespace juce::gl;

namespace
{
constexpr juce::uint32 offBoxColour = 0xFF808080;

struct StripMode
{
    int width;
    bool across; ///< strips side by side along x (else stacked along y)
    bool grey;
};

// Maps a mode to its strip width, direction and colouring; nullopt sends the caller to the debug
// frame.
std::optional<StripMode> stripModeFor (int mode) noexcept
{
    switch (mode)
    {
        case 1:
            return StripMode { 1, true, false };
        case 2:
            return StripMode { 1, false, false };
        case 3:
            return StripMode { 5, true, false };
        case 4:
            return StripMode { 2, false, false };
        case 5:
            return StripMode { 1, true, true };
        case 6:
            return StripMode { 3, true, true };
        default:
            return std::nullopt;
    }
}

void paintStrips (ZuJuceButton& control, const StripMode& strips)
{
    const auto bounds = control.getLocalBounds();
    const int length = strips.across ? bounds.getWidth() : bounds.getHeight();
    for (int start = 0; start < length; start += strips.width)
    {
        // f runs from 0 up to, but never reaching, 1. With a length of 100 and 5-pixel strips the
        // starts are 0, 5, ... 95, so the grey ramp goes from brightness 1 down to 0.05.
        const float f = (float) start / (float) length;
        const auto colour = strips.grey ? juce::Colours::white.withBrightness (1.0f - f) : paletteHueAt (f);
        // The last strip is clipped to what is left: with length 102 and width 5, the last start
        // is 100 and its size is 2.
        const int size = juce::jmin (strips.width, length - start);
        const auto strip = strips.across ? juce::Rectangle<int> (start, 0, size, bounds.getHeight())
                                         : juce::Rectangle<int> (0, start, bounds.getWidth(), size);
        control.fillRect (strip, colour.getARGB());
    }
}
} // namespace

void paintPalettePreviewGL (ZuJuceButton& control, int mode)
{
    // Texturing is off so the fills below draw as flat colour.
    control.setCapability (GL_TEXTURE_2D, false);
    const auto bounds = control.getLocalBounds();

    if (mode == 0)
    {
        control.fillRect (bounds, offBoxColour);
        const auto text = juce::Colour (control.getStateTextColour (0)).withMultipliedAlpha (control.getDrawAlpha());
        control.drawTextWithOwnFont ("off", bounds, text.getARGB());
    }
    else if (const auto strips = stripModeFor (mode))
    {
        paintStrips (control, *strips);
    }
    else
    {
        drawControlDebugFrame (control);
        // An unknown mode gets no outline.
        return;
    }

    juce::Colour outline;
    // Being chosen wins over hover; with neither there is no outline.
    if (ZuJuceColourPalette::indexForValue (control.getValue()) == mode)
        outline = juce::Colours::white;
    else if (control.isHovered())
        outline = juce::Colours::white.withBrightness (0.5f);
    else
        return;

    control.setColour (outline.getARGB());
    // Two one-pixel rectangles inset by 1 and 2 make a two-pixel ring just inside the edge.
    control.drawRect (bounds.reduced (1));
    control.drawRect (bounds.reduced (2));
}
