/*
 * Draws a lamp square and its caption with GL. The lamp reads the processor's stored value when a
 * parameter is bound, otherwise the control's own value. Square and text area are computed each
 * frame from the current size and font.
 */
#include "gui/widgets/ZuJuceIndicator.h"

#include "core/processor/ZuJuceProcessorBase.h"
#include "gui/opengl/ZuOglEditor.h"
#include "gui/fonts/ZuJuceOglFont.h"

using namespace juce::gl;

ZuJuceIndicator::ZuJuceIndicator (const juce::String& name, int side, int gap)
    : ZuJuceButton (name),
      m_side (side),
      m_gap (gap)
{
}

ZuJuceIndicator::~ZuJuceIndicator() = default;

bool ZuJuceIndicator::isLit() const
{
    const int id = getParameterId();
    auto* processor = getProcessor();
    if (id != ZJ_NO_PARAM_ID && processor != nullptr)
        return processor->getParameterRecord (id).value != 0.0f;
    return getValue() != 0.0f;
}

juce::Rectangle<int> ZuJuceIndicator::getSquare() const noexcept
{
    // For example, 40 by 20 with side -1 gives a 20-pixel square at y 0; with a fixed side of 10
    // and height 30, y is 10.
    const int side = m_side == -1 ? juce::jmin (getWidth(), getHeight()) : m_side;
    return { 0, (getHeight() - side) / 2, side, side };
}

juce::Rectangle<int> ZuJuceIndicator::getTextAreaRightOfSquare()
{
    ensureFont();
    const auto* font = getCurrentFont();
    // With gap -1 and no font the gap is 0.
    const int gap = m_gap != -1 ? m_gap : (font != nullptr ? font->getLineHeight() / 2 : 0);
    const int left = getSquare().getRight() + gap;
    // jmax keeps the width at zero when square plus gap is wider than the control.
    return { left, 0, juce::jmax (0, getWidth() - left), getHeight() };
}

void ZuJuceIndicator::paintGL (juce::uint32)
{
    const juce::ScopedLock paintLock (getPaintLock());

    const auto colour = juce::Colour (m_colour.load (std::memory_order_relaxed)).withMultipliedAlpha (getDrawAlpha()).getARGB();
    // Texturing off so the fill, outline and text colour come from the plain colour.
    setCapability (GL_TEXTURE_2D, false);
    setColour (colour);
    if (isLit())
        fillRectCurrentColour (getSquare());
    else
        drawRect (getSquare());

    drawTextWithOwnFont (getStateText (0), getTextAreaRightOfSquare(), colour);
}
