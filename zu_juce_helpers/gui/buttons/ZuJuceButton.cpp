#include "gui/buttons/ZuJuceButton.h"

#include "gui/opengl/ZuOglComponent.h"

using namespace juce::gl;

ZuJuceButton::ZuJuceButton (const juce::String& name)
    : ZuJuceControlWithHelpers (name)
{
    for (int i = 0; i < numStates; ++i)
    {
        const auto index = (size_t) i;
        m_fillColours[index].store (0, std::memory_order_relaxed);
        m_foregroundColours[index].store (0, std::memory_order_relaxed);
        m_imageColours[index].store (0, std::memory_order_relaxed);
        m_imagePlacements[index].store (0, std::memory_order_relaxed);
        m_drawStateImage[index].store (false, std::memory_order_relaxed);
        m_stateTextures[index].setName (name + " state " + juce::String (i));
    }
    resetStateColours();
}

ZuJuceButton::~ZuJuceButton() = default;

void ZuJuceButton::setEditor (ZuOglEditor* editor)
{
    ZuJuceControlWithHelpers::setEditor (editor);
    for (auto& texture : m_stateTextures)
        texture.setEditor (editor);
}

//==============================================================================
int ZuJuceButton::getStateIndex() const
{
    const int radio = getRadioIndex();
    if (radio == -1)
        return getValue() != 0.0f ? 1 : 0;
    // Not a number is no choice: no button of the group is on.
    return ! isValueNaN() && zuChoiceIndex (getValue()) == radio ? 1 : 0;
}

void ZuJuceButton::setColours (ColourSet& colours, juce::uint32 colour, int index) noexcept
{
    for (int i = 0; i < numStates; ++i)
        if (index == i || index == numStates)
            colours[(size_t) i].store (colour, std::memory_order_relaxed);
}

void ZuJuceButton::setStateColour (juce::uint32 colour, int index)
{
    jassert (isStateOrAll (index));
    setColours (m_fillColours, colour, index);
    updateAppearance();
}

void ZuJuceButton::setStateTextColour (juce::uint32 colour, int index)
{
    jassert (isStateOrAll (index));
    setColours (m_foregroundColours, colour, index);
    updateAppearance();
}

void ZuJuceButton::setImageColour (juce::uint32 colour, int index)
{
    jassert (isStateOrAll (index));
    setColours (m_imageColours, colour, index);
}

void ZuJuceButton::resetStateColours()
{
    for (size_t i = 0; i < 2; ++i)
    {
        m_fillColours[i].store (0xFFFFFFFF, std::memory_order_relaxed);
        m_foregroundColours[i].store (0xFFFFFFFF, std::memory_order_relaxed);
    }
}

juce::uint32 ZuJuceButton::getStateColour (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, numStates) ? m_fillColours[(size_t) index].load (std::memory_order_relaxed) : 0;
}

juce::uint32 ZuJuceButton::getStateTextColour (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, numStates) ? m_foregroundColours[(size_t) index].load (std::memory_order_relaxed) : 0;
}

juce::uint32 ZuJuceButton::getImageColour (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, numStates) ? m_imageColours[(size_t) index].load (std::memory_order_relaxed) : 0;
}

//==============================================================================
void ZuJuceButton::setText (const juce::String& text, int index)
{
    if (! isStateOrAll (index))
    {
        jassertfalse; // states 0-3, or 4 for all
        return;
    }

    {
        const ScopedRenderLock lock (*this);
        setPlainColourMode (! hasStateImage (0));
        for (int i = 0; i < numStates; ++i)
            if (index == i || index == numStates)
                m_texts[(size_t) i] = text;
    }
    updateAppearance();
}

juce::String ZuJuceButton::getText() const
{
    return getStateText (0);
}

juce::String ZuJuceButton::getStateText (int index) const
{
    const ScopedRenderLock lock (*this);
    return juce::isPositiveAndBelow (index, numStates) ? m_texts[(size_t) index] : juce::String();
}

void ZuJuceButton::setTextUnclipped (const juce::String& text, int index)
{
    setText (text, index);
    setPlainColourMode (true);
    setPaintingIsUnclipped (true);
}

bool ZuJuceButton::toggleBlinkPhase()
{
    swapOnOffImages();
    swapOverlayImages();
    const bool phase = ! getBlinkPhase();
    m_blinkPhase.store (phase, std::memory_order_relaxed);
    return phase;
}

void ZuJuceButton::setPlacedImage (const juce::Image& image, int index, int placement, juce::Point<int> offset)
{
    jassert (isStateOrAll (index));
    const ScopedRenderLock lock (*this);
    for (int i = 0; i < numStates; ++i)
    {
        if (index != i && index != numStates)
            continue;
        m_stateTextures[(size_t) i].setImage (image);
        m_imagePlacements[(size_t) i].store (placement, std::memory_order_relaxed);
        m_imageOffsets[(size_t) i] = offset;
    }
}

void ZuJuceButton::setDrawStateImage (int index, bool shouldDraw)
{
    jassert (isStateOrAll (index));
    for (int i = 0; i < numStates; ++i)
        if (index == i || index == numStates)
            m_drawStateImage[(size_t) i].store (shouldDraw, std::memory_order_relaxed);
}

void ZuJuceButton::setImagePosition (int index, juce::Point<int> position)
{
    jassert (isStateOrAll (index));
    const ScopedRenderLock lock (*this);
    for (int i = 0; i < numStates; ++i)
        if (index == i || index == numStates)
            m_imagePositions[(size_t) i] = position;
}

juce::Rectangle<int> ZuJuceButton::getPlacedImageBounds (int index) const
{
    if (! juce::isPositiveAndBelow (index, numStates))
        return {};

    const auto& image = m_stateTextures[(size_t) index].getImage();
    const int imageWidth = image.getWidth(), imageHeight = image.getHeight();
    const int placement = m_imagePlacements[(size_t) index].load (std::memory_order_relaxed);

    int x = 0, y = 0;
    switch (placement & 3)
    {
        case placeCentre:
            x = (getWidth() - imageWidth) / 2;
            break;
        case placeRight:
            x = getWidth() - imageWidth;
            break;
        default:
            break; // left
    }
    switch (placement & 12)
    {
        case placeCentre:
            y = (getHeight() - imageHeight) / 2;
            break;
        case placeBottom:
            y = getHeight() - imageHeight;
            break;
        default:
            break; // top
    }

    return juce::Rectangle<int> (x, y, imageWidth, imageHeight) + m_imageOffsets[(size_t) index];
}

//==============================================================================
void ZuJuceButton::setStepRange (int start, int end) noexcept
{
    m_stepRangeStart.store (start, std::memory_order_relaxed);
    m_stepRangeEnd.store (end, std::memory_order_relaxed);
}

void ZuJuceButton::setMomentary (bool shouldBeMomentary) noexcept
{
    if (shouldBeMomentary)
        m_flags.fetch_or (momentaryFlag, std::memory_order_relaxed);
    else
        m_flags.fetch_and ((juce::uint8) ~momentaryFlag, std::memory_order_relaxed);
}

void ZuJuceButton::setPlainColourMode (bool shouldBePlain) noexcept
{
    if (shouldBePlain)
        m_flags.fetch_or (plainColourFlag, std::memory_order_relaxed);
    else
        m_flags.fetch_and ((juce::uint8) ~plainColourFlag, std::memory_order_relaxed);
}

void ZuJuceButton::setLink (const juce::String& url)
{
    m_link = url;
}

juce::String ZuJuceButton::getLink() const
{
    return m_link;
}

void ZuJuceButton::setLinkLauncher (std::function<void (const juce::String&)> launcher)
{
    m_linkLauncher = std::move (launcher);
}

void ZuJuceButton::setBlinking (bool shouldBlink, int intervalMs, float duty) noexcept
{
    m_blinkIntervalMs.store (intervalMs, std::memory_order_relaxed);
    m_blinkDuty.store (duty, std::memory_order_relaxed);
    m_blinking.store (shouldBlink, std::memory_order_relaxed);
}

//==============================================================================
float ZuJuceButton::getPressedValue() const noexcept
{
    const int radio = getRadioIndex();
    if (radio != -1)
    {
        if (m_radioCanSwitchOff.load (std::memory_order_relaxed) && getStateIndex() == 1)
            return radio == 0 ? 0.001f : 0.0f;
        return (float) juce::jmin (radio, 1000) / 1000.0f;
    }

    const int start = m_stepRangeStart.load (std::memory_order_relaxed);
    const int end = m_stepRangeEnd.load (std::memory_order_relaxed);
    if (start == end)
        return getValue() == 0.0f ? 1.0f : 0.0f;

    // Past the end, or still below the start (a value from elsewhere): the first choice.
    int next = zuChoiceIndex (getValue()) + 1;
    if (next > end || next < start)
        next = start;
    return (float) juce::jmin (next, 1000) / 1000.0f;
}

void ZuJuceButton::mouseDown (const juce::MouseEvent& event)
{
    if (beginPressGesture (event))
        setValue (getPressedValue(), true);
}

void ZuJuceButton::mouseUp (const juce::MouseEvent& event)
{
    if (consumeMouseUp (event))
        return;

    const juce::Component::BailOutChecker checker (this);
    if (! isDimmed())
        endGesture();
    if (checker.shouldBailOut())
        return;

    if (m_link.isNotEmpty() && ! event.mouseWasDraggedSinceMouseDown())
    {
        if (m_linkLauncher)
            m_linkLauncher (m_link);
        else
            juce::URL (m_link).launchInDefaultBrowser();
    }
}

void ZuJuceButton::endGesture()
{
    const juce::Component::BailOutChecker checker (this);
    if (isMomentary())
    {
        setValue (0.0f, true);
        if (checker.shouldBailOut())
            return;
    }

    if (! isDimmed())
    {
        setGestureActive (false);
        notifyGestureEnded();
    }
}

void ZuJuceButton::valueChanged()
{
    updateAppearance();
}

void ZuJuceButton::updateAppearance()
{
    // Frames swap the images while blinking: select between frames.
    const ScopedRenderLock lock (*this);
    const int state = getStateIndex();
    selectMainTexture (state);
    selectOverlayTextures (state);
}

void ZuJuceButton::dimmedChanged()
{
    updateAppearance();
}

//==============================================================================
void ZuJuceButton::updateBlinkPhase (juce::int64 nowMs)
{
    const int interval = m_blinkIntervalMs.load (std::memory_order_relaxed);
    bool wanted = false;
    if (isBlinking() && interval > 0)
    {
        const auto duty = m_blinkDuty.load (std::memory_order_relaxed);
        wanted = nowMs % interval < (juce::int64) ((1.0f - duty) * (float) interval);
    }

    if (wanted != getBlinkPhase())
        toggleBlinkPhase();
}

void ZuJuceButton::passUploadFlagsToMainTexture()
{
    auto& texture = getMainTexture();
    const bool opaque = m_opaqueUpload.load (std::memory_order_relaxed);
    if (opaque != texture.isOpaqueUpload())
    {
        texture.setOpaqueUpload (opaque);
        texture.markForUpload();
    }
    if (m_needsUpload.exchange (false, std::memory_order_relaxed))
        texture.markForUpload();
}

juce::uint32 ZuJuceButton::getDrawTextColour (int state) const
{
    return juce::Colour (getStateTextColour (state)).withAlpha (getDrawAlpha()).getARGB();
}

void ZuJuceButton::paintGL (juce::uint32)
{
    const juce::ScopedLock paintLock (m_paintLock);

    if (getWidth() < 1 || getHeight() < 1)
        return;

    const int state = getStateIndex();
    if (! juce::isPositiveAndBelow (state, numStates))
        return;

    updateBlinkPhase ((juce::int64) getNowMs());

    const float alpha = getDrawAlpha();
    auto& mainTexture = getMainTexture();

    if (isPlainColourMode() || ! hasStateImage (state))
    {
        const auto fill = juce::Colour (getStateColour (state)).withMultipliedAlpha (alpha);
        setCapability (GL_TEXTURE_2D, false);
        if (fill.getAlpha() < 255)
            setCapability (GL_BLEND, true);
        fillRect (getLocalBounds(), fill.getARGB());
    }
    else
    {
        passUploadFlagsToMainTexture();
        if (mainTexture.getImage().isValid())
        {
            uploadTexture (mainTexture);
            setColour (juce::Colour (getStateColour (state)).withMultipliedAlpha (alpha).getARGB());
            drawMainImage();
        }
    }

    if (mainTexture.getImage().isValid() && ! isDimmed())
    {
        uploadTexture (mainTexture);
        drawFadeImage (state == 0);
    }

    paintBorderGL();

    if (m_drawStateImage[(size_t) state].load (std::memory_order_relaxed))
    {
        drawStateImage();
        return;
    }

    auto textColour = juce::Colour (getDrawTextColour (state));
    if (pulsesText())
    {
        // The text breathes between half and full alpha with the group highlight.
        auto level = getHighlightLevel();
        level = isGroupHighlighted() ? juce::jmax (level - 0.1f, 0.0f) : juce::jmin (level + 0.1f, 1.0f);
        m_highlightLevel.store (level, std::memory_order_relaxed);
        textColour = textColour.withAlpha ((level + 1.0f) * 0.5f);
    }

    const auto argb = textColour.getARGB();
    setTextColour (argb);
    drawText (m_texts[(size_t) state], &argb);
}

void ZuJuceButton::drawMainImage()
{
    auto& texture = getMainTexture();
    if (texture.getTextureName() == 0)
        return;

    const auto position = m_imagePositions[(size_t) getStateIndex()];
    texture.draw ({ position.x, position.y, getWidth(), getHeight() });
}

void ZuJuceButton::drawStateImage()
{
    const int state = getStateIndex();
    auto& texture = m_stateTextures[(size_t) state];
    const auto bounds = getPlacedImageBounds (state);

    setColour (juce::Colour (getImageColour (state)).withAlpha (getDrawAlpha()).getARGB());
    uploadTexture (texture);
    if (texture.getTextureName() != 0)
        texture.draw (bounds);
}

//==============================================================================
void ZuJuceButton::paint (juce::Graphics& g)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    const int state = getStateIndex();
    if (! juce::isPositiveAndBelow (state, numStates))
        return;

    // Without the duty: the phase alternates every interval.
    const auto now = (juce::int64) getNowMs();
    const int interval = m_blinkIntervalMs.load (std::memory_order_relaxed);
    const bool blinking = isBlinking() && interval > 0;
    if ((blinking && now > m_lastBlinkTimeMs + interval) || (! blinking && getBlinkPhase()))
    {
        m_lastBlinkTimeMs = now;
        toggleBlinkPhase();
    }

    const float alpha = getDrawAlpha();
    const auto fill = juce::Colour (getStateColour (state)).withMultipliedAlpha (alpha);
    const bool hasMainImage = getMainTexture().getImage().isValid();

    if (isPlainColourMode())
    {
        g.setColour (fill);
        g.fillRect (getLocalBounds());
    }
    else
    {
        passUploadFlagsToMainTexture();
        if (hasMainImage)
        {
            g.setColour (fill);
            paintMainImage (g, true);
        }
    }

    if (hasMainImage)
        paintFadeImage (state == 0, g);

    if (m_drawStateImage[(size_t) state].load (std::memory_order_relaxed))
    {
        paintStateImage (g);
        return;
    }

    const auto textColour = getDrawTextColour (state);
    setTextColour (textColour);
    paintText (g, getStateText (state), &textColour);
}

void ZuJuceButton::paintMainImage (juce::Graphics& g, bool fillAlphaWithBrush)
{
    const auto image = getMainTexture().getImage();
    if (! image.isValid())
        return;

    const auto position = m_imagePositions[(size_t) getStateIndex()];
    const juce::Rectangle<int> area (position.x, position.y, getWidth(), getHeight());

    const juce::Graphics::ScopedSaveState saved (g);
    if (! fillAlphaWithBrush)
        g.reduceClipRegion (image, juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit).getTransformToFit (image.getBounds().toFloat(), area.toFloat()));

    g.drawImage (image, area.getX(), area.getY(), area.getWidth(), area.getHeight(), 0, 0, image.getWidth(), image.getHeight(), fillAlphaWithBrush);
}

void ZuJuceButton::paintStateImage (juce::Graphics& g)
{
    const int state = getStateIndex();
    auto& texture = m_stateTextures[(size_t) state];
    const auto image = texture.getImage();
    if (! image.isValid())
        return;

    const auto bounds = getPlacedImageBounds (state);
    g.drawImage (image, bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), 0, 0, image.getWidth(), image.getHeight());

    // The GL twin only where this thread has the root's context current;
    // without one, JUCE's GL entry points are null.
    auto* root = getRoot();
    if (root != nullptr && root->isContextCurrent())
    {
        setColour (getImageColour (state));
        uploadTexture (texture);
        if (texture.getTextureName() != 0)
            texture.draw (bounds);
    }
}
