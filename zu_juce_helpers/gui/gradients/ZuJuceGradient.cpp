#include "gui/gradients/ZuJuceGradient.h"

using namespace juce::gl;

ZuJuceGradient::ZuJuceGradient (const juce::String& name)
    : ZuOglChildComponent (name)
{
}

ZuJuceGradient::~ZuJuceGradient() = default;

void ZuJuceGradient::setCornerColours (juce::uint32 topLeft, juce::uint32 topRight, juce::uint32 bottomLeft, juce::uint32 bottomRight) noexcept
{
    m_topLeftColour.store (topLeft, std::memory_order_relaxed);
    m_topRightColour.store (topRight, std::memory_order_relaxed);
    m_bottomLeftColour.store (bottomLeft, std::memory_order_relaxed);
    m_bottomRightColour.store (bottomRight, std::memory_order_relaxed);
}

void ZuJuceGradient::setBorder (bool shouldDraw, juce::uint32 colour) noexcept
{
    m_borderColour.store (colour, std::memory_order_relaxed);
    m_drawBorder.store (shouldDraw, std::memory_order_relaxed);
}

void ZuJuceGradient::paintGL (juce::uint32)
{
    fillGradientRect (getLocalBounds(), getTopLeftColour(), getTopRightColour(), getBottomLeftColour(), getBottomRightColour());

    // The border's four strips lie inside the bounds, so a neighbour never covers them.
    if (m_drawBorder.load (std::memory_order_relaxed))
    {
        setColour (m_borderColour.load (std::memory_order_relaxed));
        drawRect (getLocalBounds());
    }
}

void ZuJuceGradient::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const juce::Colour topLeft (getTopLeftColour()), bottomLeft (getBottomLeftColour()), bottomRight (getBottomRightColour());

    if (bottomLeft == bottomRight)
        g.setGradientFill (juce::ColourGradient (bottomLeft, 0.0f, h, topLeft, 0.0f, 0.0f, false));
    else if (bottomLeft == topLeft)
        g.setGradientFill (juce::ColourGradient (topLeft, 0.0f, 0.0f, bottomRight, w, 0.0f, false));
    else
        return;

    g.fillRect (getLocalBounds());
}
