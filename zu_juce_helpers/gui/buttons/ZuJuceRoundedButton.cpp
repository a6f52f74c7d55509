#include "gui/buttons/ZuJuceRoundedButton.h"

#include "gui/opengl/ZuJuceShapeCache.h"
#include "gui/opengl/ZuOglComponent.h"

#include <cmath>

using namespace juce::gl;

namespace
{
constexpr int fadeMs = 100;
}

ZuJuceRoundedButton::ZuJuceRoundedButton (const juce::String& name, int cornerRadius)
    : ZuJuceButton (name),
      m_cornerRadius (cornerRadius)
{
    for (size_t i = 0; i < numLooks; ++i)
    {
        m_backgroundColours[i].store (0, std::memory_order_relaxed);
        m_imageColours[i].store (0, std::memory_order_relaxed);
    }
    m_shapeTexture.setName (name + " shape");
}

ZuJuceRoundedButton::~ZuJuceRoundedButton() = default;

void ZuJuceRoundedButton::setEditor (ZuOglEditor* editor)
{
    ZuJuceButton::setEditor (editor);
    m_shapeTexture.setEditor (editor);
    for (auto& texture : m_imageTextures)
        texture.setEditor (editor);
}

//==============================================================================
void ZuJuceRoundedButton::rebuildShape()
{
    if (! isShapeDirty())
        return;

    const auto image = getShapeImage (getCornerRadius(), getSquareCornersMask());
    if (! (image == m_shapeTexture.getImage()))
        m_shapeTexture.setImage (image); // marks it for upload
    m_shapeDirty.store (false, std::memory_order_relaxed);
}

void ZuJuceRoundedButton::drawStateText (const juce::uint32* colour)
{
    drawText (getStateText (getStateIndex()), colour);
}

bool ZuJuceRoundedButton::isLit() const
{
    return getValue() != 0.0f;
}

juce::Image ZuJuceRoundedButton::getShapeImage (int radius, int squareCornersMask)
{
    return ZuJuceShapeCache::filled().getImage (radius, squareCornersMask);
}

//==============================================================================
void ZuJuceRoundedButton::setCornerRadius (int radius) noexcept
{
    m_cornerRadius.store (radius, std::memory_order_relaxed);
    m_shapeDirty.store (true, std::memory_order_relaxed);
}

void ZuJuceRoundedButton::setSquareCornersMask (int mask) noexcept
{
    m_squareCornersMask.store (mask, std::memory_order_relaxed);
    m_shapeDirty.store (true, std::memory_order_relaxed);
}

void ZuJuceRoundedButton::setLookColour (Look look, juce::uint32 background) noexcept
{
    if (juce::isPositiveAndBelow ((int) look, (int) numLooks))
        m_backgroundColours[(size_t) look].store (background, std::memory_order_relaxed);
}

void ZuJuceRoundedButton::setLookImageColour (Look look, juce::uint32 imageColour) noexcept
{
    if (juce::isPositiveAndBelow ((int) look, (int) numLooks))
        m_imageColours[(size_t) look].store (imageColour, std::memory_order_relaxed);
}

void ZuJuceRoundedButton::setLookImage (Look look, const juce::Image& image)
{
    if (juce::isPositiveAndBelow ((int) look, (int) numLooks))
        m_imageTextures[(size_t) look].setImage (image); // under the render lock
}

juce::uint32 ZuJuceRoundedButton::getLookColour (Look look) const noexcept
{
    return juce::isPositiveAndBelow ((int) look, (int) numLooks) ? m_backgroundColours[(size_t) look].load (std::memory_order_relaxed) : 0;
}

juce::Colour ZuJuceRoundedButton::getCurrentBackground()
{
    return m_backgroundFade.getCurrent (getNowMs());
}

//==============================================================================
void ZuJuceRoundedButton::paintGL (juce::uint32)
{
    const juce::ScopedLock paintLock (getPaintLock());

    if (getWidth() < 1 || getHeight() < 1)
        return;

    rebuildShape();

    const double now = getNowMs();
    const bool hovered = m_roundedHovered.load (std::memory_order_relaxed) && ! isDimmed();
    const size_t colourLook = (isLit() ? onLook : offLook) + (hovered ? 2u : 0u);
    m_backgroundFade.setTarget (juce::Colour (m_backgroundColours[colourLook].load (std::memory_order_relaxed)), fadeMs, now);
    m_imageFade.setTarget (juce::Colour (m_imageColours[colourLook].load (std::memory_order_relaxed)), fadeMs, now);

    if (getRoot() == nullptr)
        return;

    auto background = m_backgroundFade.getCurrent (now);
    auto text = contrastTextColourFor (background);
    if (isDimmed())
    {
        background = background.withAlpha (getDrawAlpha());
        text = text.withAlpha (getDrawAlpha());
    }

    // The shape: corners of the radius, stretched edges and middle.
    setColour (background.getARGB());
    const int corner = m_shapeTexture.getImage().getWidth() / 2;
    drawTextureNinePatch (m_shapeTexture, corner, corner, getLocalBounds());

    // The image of the look (lit by the value itself), centred.
    const size_t imageLook = (getValue() != 0.0f ? onLook : offLook) + (hovered ? 2u : 0u);
    auto& imageTexture = m_imageTextures[imageLook];
    const auto& image = imageTexture.getImage();
    if (image.getWidth() >= 1 && image.getHeight() >= 1)
    {
        const auto tint = m_imageColourUsed.load (std::memory_order_relaxed) ? m_imageFade.getCurrent (now) : text;
        setColour (tint.getARGB());
        uploadTexture (imageTexture);
        if (imageTexture.getTextureName() != 0)
            imageTexture.draw (image.getBounds().withCentre (getLocalBounds().getCentre()));
        setCapability (GL_TEXTURE_2D, false);
    }

    const auto textArgb = text.getARGB();
    drawStateText (&textArgb);
}

void ZuJuceRoundedButton::mouseEnter (const juce::MouseEvent& event)
{
    m_roundedHovered.store (true, std::memory_order_relaxed);
    ZuJuceButton::mouseEnter (event);
}

void ZuJuceRoundedButton::mouseExit (const juce::MouseEvent& event)
{
    m_roundedHovered.store (false, std::memory_order_relaxed);
    ZuJuceButton::mouseExit (event);
}

juce::Colour contrastTextColourFor (juce::Colour background) noexcept
{
    const double r = background.getRed() / 255.0, g = background.getGreen() / 255.0, b = background.getBlue() / 255.0;
    const double brightness = std::sqrt (0.241 * r * r + 0.691 * g * g + 0.068 * b * b);
    return (int) (brightness * 255.0) <= 130 ? juce::Colours::white : juce::Colours::black;
}
