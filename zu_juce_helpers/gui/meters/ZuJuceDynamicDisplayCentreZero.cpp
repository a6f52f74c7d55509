#include "gui/meters/ZuJuceDynamicDisplayCentreZero.h"

#include "core/observers/ZuJuceObserverTimeDomainLevel.h"

#include <cmath>

using namespace juce::gl;

ZuJuceDynamicDisplayCentreZero::ZuJuceDynamicDisplayCentreZero (const juce::String& name)
    : ZuOglChildComponent (name)
{
    const juce::uint32 defaults[numBands] = { 0xFFFF0000, 0xFF00C000, 0xFFFFFF00, 0xFFFF8000, 0xFFC00000 };
    for (int i = 0; i < numBands; ++i)
        m_bandColours[(size_t) i].store (defaults[i], std::memory_order_relaxed);
}

ZuJuceDynamicDisplayCentreZero::~ZuJuceDynamicDisplayCentreZero()
{
    setObserver (nullptr);
}

int ZuJuceDynamicDisplayCentreZero::bandFor (float value) noexcept
{
    const float v = juce::jmin (value, 1.0f);
    if (v >= 0.9999f)
        return 0;
    if (v >= 0.0f)
        return 1;
    if (v >= -0.3f)
        return 2;
    if (v >= -0.7f)
        return 3;
    return 4;
}

ZuJuceDynamicDisplayCentreZero::Layout ZuJuceDynamicDisplayCentreZero::layoutFor (juce::Rectangle<int> bounds, float value) noexcept
{
    const int x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    const int centre = x + w / 2;
    const int fifth = h / 5;

    // Clamped for the length: the no-data mark (-1000) must not reach far
    // beyond the bounds. NaN gives no bar.
    const float v = std::isnan (value) ? 0.0f : juce::jlimit (-1.0f, 1.0f, value);
    const int length = juce::jmax (0, (int) ((float) (w - fifth) * 0.5f * std::abs (v)));

    Layout layout;
    layout.background = bounds;
    layout.centreLine = { centre, y, 1, h };
    layout.bar = v >= 0.0f ? juce::Rectangle<int> (centre, y + fifth, length, h - 2 * fifth)
                           : juce::Rectangle<int> (centre - length, y + fifth, length, h - 2 * fifth);
    layout.band = bandFor (value);
    return layout;
}

float ZuJuceDynamicDisplayCentreZero::getShownValue() const
{
    const auto observer = getObserver();
    if (auto* level = dynamic_cast<ZuJuceObserverTimeDomainLevel*> (observer.get()))
        return level->peekCurrentLinear();
    return 0.0f;
}

void ZuJuceDynamicDisplayCentreZero::setBandColour (int band, juce::uint32 colour) noexcept
{
    if (juce::isPositiveAndBelow (band, numBands))
        m_bandColours[(size_t) band].store (colour, std::memory_order_relaxed);
}

juce::uint32 ZuJuceDynamicDisplayCentreZero::getBandColour (int band) const noexcept
{
    return juce::isPositiveAndBelow (band, numBands) ? m_bandColours[(size_t) band].load (std::memory_order_relaxed) : 0u;
}

void ZuJuceDynamicDisplayCentreZero::paintGL (juce::uint32)
{
    const auto layout = layoutFor (getLocalBounds(), getShownValue());
    setCapability (GL_TEXTURE_2D, false);
    fillRect (layout.background, 0xFF000000);
    fillRect (layout.centreLine, getLineColour());
    if (! layout.bar.isEmpty())
        fillRect (layout.bar, getBandColour (layout.band));
}

void ZuJuceDynamicDisplayCentreZero::paint (juce::Graphics& g)
{
    const auto layout = layoutFor (getLocalBounds(), getShownValue());
    g.setColour (juce::Colours::black);
    g.fillRect (layout.background);
    g.setColour (juce::Colour (getLineColour()));
    g.fillRect (layout.centreLine);
    if (! layout.bar.isEmpty())
    {
        g.setColour (juce::Colour (getBandColour (layout.band)));
        g.fillRect (layout.bar);
    }
}
