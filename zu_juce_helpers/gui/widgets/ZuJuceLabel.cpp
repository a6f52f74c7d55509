/*
 * Draws the state-0 text with GL in an area chosen by the alignment, which is read once per frame.
 */
#include "gui/widgets/ZuJuceLabel.h"

#include "gui/fonts/ZuJuceOglFont.h"

ZuJuceLabel::ZuJuceLabel (const juce::String& name, int alignment)
    : ZuJuceButton (name),
      m_alignment (alignment)
{
}

ZuJuceLabel::~ZuJuceLabel() = default;

juce::Rectangle<int> ZuJuceLabel::getLabelArea()
{
    // The font is loaded first because the top and bottom strips are one line high.
    ensureFont();
    const auto* font = getCurrentFont();
    // Without a font the line is 0, so the top and bottom strips come out empty and paintGL draws
    // nothing.
    const int line = font != nullptr ? font->getLineHeight() : 0;

    switch (m_alignment.load (std::memory_order_relaxed))
    {
        case top:
            return { 0, 0, getWidth(), line };
        case whole:
            return getLocalBounds();
        case bottom:
            return { 0, getHeight() - line, getWidth(), line };
        default:
            return {};
    }
}

void ZuJuceLabel::paintGL (juce::uint32)
{
    const juce::ScopedLock paintLock (getPaintLock());

    const auto area = getLabelArea();
    if (area.isEmpty())
        return;

    drawTextWithOwnFont (getStateText (0), area, getDrawTextColour (0));
}
