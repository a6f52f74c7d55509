#include "gui/controls/ZuJuceControlWithHelpers.h"

#include "core/system/ZuImageResources.h"
#include "core/processor/ZuJuceProcessorBase.h"
#include "gui/opengl/ZuOglEditor.h"
#include "gui/buttons/ZuJuceButton.h"
#include "gui/fonts/ZuJuceOglFont.h"
#include "gui/opengl/ZuOglComponent.h"

using namespace juce::gl;

namespace
{
const juce::Colour borderGrey (0xFF808080);
}

ZuJuceControlWithHelpers::ZuJuceControlWithHelpers (const juce::String& name)
    : ZuJuceControl (name)
{
    m_mainTexture.setName (name);
}

ZuJuceControlWithHelpers::~ZuJuceControlWithHelpers() = default;

void ZuJuceControlWithHelpers::setEditor (ZuOglEditor* editor)
{
    auto* const oldRoot = getRoot();
    ZuJuceControl::setEditor (editor);
    m_mainTexture.setEditor (editor);
    m_overlayTextureOff.setEditor (editor);
    m_overlayTextureOn.setEditor (editor);

    // The border fades in on the clock the control will be drawn with.
    if (getRoot() != nullptr && getRoot() != oldRoot)
    {
        const ScopedRenderLock lock (*this);
        m_borderFade.setImmediately (juce::Colours::white);
        m_borderFade.setTarget (borderGrey, 100, getNowMs());
    }
}

//==============================================================================
void ZuJuceControlWithHelpers::setImage (const juce::Image& image, int index)
{
    if (index == 4)
    {
        for (int i = 0; i < 4; ++i)
            setImage (image, i);
        return;
    }

    if (! juce::isPositiveAndBelow (index, 4))
        return;

    {
        const ScopedRenderLock lock (*this);
        m_stateImages[(size_t) index] = image;
    }
    updateAppearance();
}

void ZuJuceControlWithHelpers::setBackgroundColour (juce::uint32 colour)
{
    m_backgroundColour.store (colour, std::memory_order_relaxed);
}

void ZuJuceControlWithHelpers::stepOverlayFade() noexcept
{
    const bool flash = isFlashing();
    auto level = getFadeLevel();

    if (isHovered())
    {
        level = juce::jmin (level + getFadeInStep(), 1.0f);
        if (flash && level == 1.0f)
        {
            // Full: from the next frame on the level falls again.
            m_fadeInStep.store (m_savedFadeInStep.load (std::memory_order_relaxed), std::memory_order_relaxed);
            m_hovered.store (false, std::memory_order_relaxed);
        }
    }
    else
    {
        level = juce::jmax (level - getFadeOutStep(), 0.0f);
        if (flash && level == 0.0f)
        {
            m_fadeOutStep.store (m_savedFadeOutStep.load (std::memory_order_relaxed), std::memory_order_relaxed);
            m_flash.store (false, std::memory_order_relaxed);
        }
    }

    m_fadeLevel.store (level, std::memory_order_relaxed);
}

void ZuJuceControlWithHelpers::drawFadeImage (bool stateIsOff)
{
    stepOverlayFade();

    auto& texture = getOverlayTexture (stateIsOff);
    const auto level = getFadeLevel();
    if (level <= 0.0f || ! texture.getImage().isValid())
        return;

    uploadTexture (texture);
    setColour (juce::Colours::white.withAlpha (level).getARGB());
    if (texture.getTextureName() != 0 && ! m_fadeArea.isEmpty())
        texture.draw (m_fadeArea);
}

void ZuJuceControlWithHelpers::paintFadeImage (bool, juce::Graphics&) {}

void ZuJuceControlWithHelpers::selectMainTexture (int index)
{
    if (! juce::isPositiveAndBelow (index, 4))
        return;

    const auto& image = m_stateImages[(size_t) index].isValid() ? m_stateImages[(size_t) index] : m_stateImages[0];
    if (image.isValid())
        m_mainTexture.setImage (image);
}

void ZuJuceControlWithHelpers::selectOverlayTextures (int index)
{
    if (! juce::isPositiveAndBelow (index, 4))
        return;

    if (m_stateImages[(size_t) index].isValid())
    {
        m_overlayTextureOff.setImage (m_stateImages[2]);
        m_overlayTextureOn.setImage (m_stateImages[3]);
    }
    else if (m_stateImages[0].isValid())
    {
        m_mainTexture.setImage (m_stateImages[0]);
    }
}

juce::Rectangle<int> ZuJuceControlWithHelpers::getTextArea() const noexcept
{
    const int width = juce::jmax (0, getWidth()), height = juce::jmax (0, getHeight());
    if (hasInsetText())
        return { 10, 2, juce::jmax (0, width - 20), juce::jmax (0, height - 2) };
    return { 0, 0, width, height };
}

void ZuJuceControlWithHelpers::drawText (const juce::String& text, const juce::uint32* colour)
{
    auto argb = juce::Colour (colour != nullptr ? *colour : getTextColour());

    auto* parent = getParentComponent();
    const bool parentDisabled = parent != nullptr && ! parent->isEnabled();
    const bool disabled = ! isEnabled() || parentDisabled;
    if (disabled || isDimmed())
        argb = argb.withAlpha (getDrawAlpha());

    const auto area = getTextArea().translated (m_textOffset.x, m_textOffset.y);

    if (isMarkupOn())
    {
        const auto marked = applyMarkup (text);
        m_drawMarkup = getMarkup();
        if (disabled)
        {
            m_drawMarkup.normalColour = juce::Colour (m_drawMarkup.normalColour).withMultipliedAlpha (0.5f).getARGB();
            m_drawMarkup.highlightColour = juce::Colour (m_drawMarkup.highlightColour).withMultipliedAlpha (0.5f).getARGB();
        }
        drawMarkedText (marked, area, m_drawMarkup);
    }
    else
    {
        drawTextWithOwnFont (text, area, argb.getARGB());
    }
}

void ZuJuceControlWithHelpers::paintText (juce::Graphics& g, const juce::String& text, const juce::uint32* colour)
{
    g.setColour (juce::Colour (colour != nullptr ? *colour : getTextColour()));

    auto* font = getFont() != nullptr ? getFont() : getCurrentFont();
    if (font != nullptr)
        g.setFont ((float) font->getLineHeight() + 0.5f);

    auto area = getLocalBounds();
    auto justification = juce::Justification::centredLeft;
    if (getJustification() != 0)
    {
        // Room for a text wider than the control, centred over it.
        area = area.expanded (70, 40);
        justification = juce::Justification::centred;
    }
    if (hasInsetText())
        area = getTextArea();

    g.drawText (text, area.translated (m_textOffset.x, m_textOffset.y - 1), justification, false);
}

//==============================================================================
juce::Colour ZuJuceControlWithHelpers::getBorderColour()
{
    return m_borderFade.getCurrent (getNowMs());
}

void ZuJuceControlWithHelpers::chooseDefaultFont()
{
    if (getFont() != nullptr || getRoot() == nullptr)
        return;

    {
        const ScopedRenderLock lock (*this);
        setFont (getRoot()->getDefaultFont());
    }
    fontChanged();
}

ZuJuceOglFont* ZuJuceControlWithHelpers::getLayoutFont() const noexcept
{
    if (auto* font = getFont())
        return font;
    auto* root = getRoot();
    return root != nullptr ? root->getDefaultFont() : nullptr;
}

void ZuJuceControlWithHelpers::fadeBorderTo (juce::Colour colour, int durationMs)
{
    const ScopedRenderLock lock (*this);
    m_borderFade.setTarget (colour, durationMs, getNowMs());
}

void ZuJuceControlWithHelpers::paintBorderGL()
{
    if (! hasBorder() || getWidth() < 1 || getHeight() < 1)
        return;

    setCapability (GL_TEXTURE_2D, false);
    setColour (getBorderColour().withAlpha (getDrawAlpha()).getARGB());
    drawRect (getLocalBounds());
}

void ZuJuceControlWithHelpers::paintBorder (juce::Graphics& g)
{
    if (! hasBorder())
        return;

    g.setColour (getBorderColour().withAlpha (getDrawAlpha()));
    g.drawRect (getLocalBounds(), 1);
}

void ZuJuceControlWithHelpers::setFilmStripImage (const juce::Image& strip)
{
    {
        const ScopedRenderLock lock (*this);
        m_stateImages[0] = getFilmStripFrame (strip, 0, 2);
        m_stateImages[1] = getFilmStripFrame (strip, 1, 2);
    }
    updateAppearance();
}

void ZuJuceControlWithHelpers::swapOnOffImages()
{
    const ScopedRenderLock lock (*this);
    std::swap (m_stateImages[0], m_stateImages[1]);
}

void ZuJuceControlWithHelpers::swapOverlayImages()
{
    {
        const ScopedRenderLock lock (*this);
        std::swap (m_stateImages[2], m_stateImages[3]);
    }
    updateAppearance();
}

void ZuJuceControlWithHelpers::setGroupHighlight (bool highlighted)
{
    for (auto* component : m_hoverGroup)
        if (auto* button = dynamic_cast<ZuJuceButton*> (component))
            button->setGroupHighlighted (highlighted);
}

void ZuJuceControlWithHelpers::uploadTexture (ZuOglComponentTexture& texture)
{
    texture.upload (getRoot());
}

void ZuJuceControlWithHelpers::resetMainTexture()
{
    const ScopedRenderLock lock (*this);
    selectMainTexture (0);
}

void ZuJuceControlWithHelpers::startFlash (float inStep, float outStep)
{
    m_savedFadeInStep.store (getFadeInStep(), std::memory_order_relaxed);
    m_savedFadeOutStep.store (getFadeOutStep(), std::memory_order_relaxed);
    setFadeSteps (inStep, outStep);
    m_flash.store (true, std::memory_order_relaxed);
    m_hovered.store (true, std::memory_order_relaxed);
}

//==============================================================================
juce::Image ZuJuceControlWithHelpers::getStateImage (int index) const
{
    return juce::isPositiveAndBelow (index, 4) ? m_stateImages[(size_t) index] : juce::Image();
}

void ZuJuceControlWithHelpers::setFadeSteps (float inStep, float outStep) noexcept
{
    m_fadeInStep.store (inStep, std::memory_order_relaxed);
    m_fadeOutStep.store (outStep, std::memory_order_relaxed);
}

void ZuJuceControlWithHelpers::setFadeArea (juce::Rectangle<int> area)
{
    const ScopedRenderLock lock (*this);
    m_fadeArea = area;
}

void ZuJuceControlWithHelpers::setTextOffset (juce::Point<int> offset)
{
    const ScopedRenderLock lock (*this);
    m_textOffset = offset;
}

void ZuJuceControlWithHelpers::addToHoverGroup (juce::Component* component)
{
    if (component == nullptr)
        return;

    const ScopedRenderLock lock (*this);
    m_hoverGroup.push_back (component);
}

//==============================================================================
void ZuJuceControlWithHelpers::mouseEnter (const juce::MouseEvent& event)
{
    const juce::Component::BailOutChecker checker (this);
    ZuJuceControl::mouseEnter (event);
    if (checker.shouldBailOut())
        return;

    if (areHoverEffectsOff() || isDimmed())
        return;

    setGroupHighlight (true);
    m_hovered.store (true, std::memory_order_relaxed);
}

void ZuJuceControlWithHelpers::mouseExit (const juce::MouseEvent& event)
{
    const juce::Component::BailOutChecker checker (this);
    ZuJuceControl::mouseExit (event);
    if (checker.shouldBailOut())
        return;

    setGroupHighlight (false);
    m_hovered.store (false, std::memory_order_relaxed);
}
