/*
 * Draws and drives a linear slider. updateTrack derives the track rectangle, corner size and
 * rounded shape texture from the bounds and the thumb image, and paintGL (render thread) or paint
 * (software) draws track, filled part and thumb from that geometry and the current value. Mouse
 * handlers on the message thread turn pointer travel or wheel deltas into setValue calls inside a
 * gesture. Geometry, thumb offset and the fill fade are written under the render lock that frames
 * hold, while colours and flags are relaxed atomics read without it. Hover raises a highlight
 * level that tints the thumb and starts a timed fade of the fill colour.
 */
#include "gui/widgets/ZuJuceSlider.h"

#include "core/processor/ZuJuceProcessorBase.h"
#include "gui/opengl/ZuOglEditor.h"
#include "gui/opengl/ZuJuceShapeCache.h"
#include "gui/opengl/ZuOglComponent.h"

using namespace juce::gl;

namespace
{
// Duration in milliseconds of the fill fade, both toward the highlight on enter and back on exit.
constexpr int fadeMs = 100;
constexpr float wheelStep = 35.0f; // value per wheel unit, over the track height

// Mixes colour toward second by value: 0 gives colour, 1 gives second. A second of 0 means "no
// second colour", so the first comes back unchanged.
juce::Colour mixedByValue (juce::uint32 colour, juce::uint32 second, float value)
{
    const juce::Colour c (colour);
    return second != 0 ? c.interpolatedWith (juce::Colour (second), value) : c;
}
} // namespace

ZuJuceSlider::ZuJuceSlider (const juce::String& name, int orientation)
    : ZuJuceControlWithHelpers (name),
      m_orientation (orientation)
{
    m_shapeTexture.setName (name + " track");
}

ZuJuceSlider::~ZuJuceSlider() = default;

// The shape texture gets the same editor as the control itself.
void ZuJuceSlider::setEditor (ZuOglEditor* editor)
{
    ZuJuceControlWithHelpers::setEditor (editor);
    m_shapeTexture.setEditor (editor);
}

//==============================================================================
void ZuJuceSlider::setOrientation (int orientation)
{
    // The track's axis depends on the orientation, so the track is rebuilt after every change.
    m_orientation.store (orientation, std::memory_order_relaxed);
    updateTrack();
}

void ZuJuceSlider::setSliderBounds (juce::Rectangle<int> area, bool chooseOrientation)
{
    // A square area counts as vertical.
    if (chooseOrientation)
        m_orientation.store (area.getHeight() >= area.getWidth() ? vertical : horizontal, std::memory_order_relaxed);

    // Pads the area by the thumb along the axis. Example: horizontal, x 10, width 100, thumb width
    // 20 gives x 0, width 120, and updateTrack then insets the track by 10 at each end, so the
    // track again spans the 100 pixels asked for.
    const auto thumb = getStateImage (0);
    if (getOrientation() == horizontal)
        area = area.withX (area.getX() - thumb.getWidth() / 2).withWidth (area.getWidth() + thumb.getWidth());
    else if (getOrientation() == vertical)
        area = area.withY (area.getY() - thumb.getHeight() / 2).withHeight (area.getHeight() + thumb.getHeight());

    // setBounds and the track rebuild share one lock, so a frame sees either the old geometry or
    // the new one.
    const ScopedRenderLock lock (*this);
    setBounds (area);
    updateTrack();
}

void ZuJuceSlider::updateTrack()
{
    const auto thumb = getStateImage (0);
    const int w = getWidth(), h = getHeight();

    const ScopedRenderLock lock (*this);
    switch (getOrientation())
    {
        case horizontal:
            // The track is inset by half the thumb at each end. Example: width 120, thumb 20 gives
            // {10, 0, 100, h}. jmax keeps the width at 0 when the control is narrower than the
            // thumb. A corner size of half the height gives fully rounded ends.
            m_track = { thumb.getWidth() / 2, 0, juce::jmax (0, w - thumb.getWidth()), h };
            m_cornerSize = m_track.getHeight() / 2;
            break;
        case vertical:
            m_track = { 0, thumb.getHeight() / 2, w, juce::jmax (0, h - thumb.getHeight()) };
            m_cornerSize = m_track.getWidth() / 2;
            break;
        default:
            // Any other orientation uses the whole bounds with square corners.
            m_track = getLocalBounds();
            m_cornerSize = 0;
            break;
    }

    // The shape comes from the cache by corner size and replaces the texture's image only when it
    // differs, so a resize that keeps the corner size keeps the current texture.
    const auto shape = ZuJuceShapeCache::filled().getImage (m_cornerSize, 0);
    if (! (shape == m_shapeTexture.getImage()))
        m_shapeTexture.setImage (shape);
}

int ZuJuceSlider::getTrackLength() const noexcept
{
    switch (getOrientation())
    {
        case horizontal:
            return m_track.getWidth();
        case vertical:
            return m_track.getHeight();
        default:
            // Returning 0 makes setValueFromPointer ignore the pointer.
            return 0;
    }
}

// The thumb's near edge moves over travel = track length − 1. Because the track is inset by half
// the thumb, the thumb's centre stays over the track. Example: track 100, value 0.5 gives x =
// (int) (99 × 0.5) = 49. Vertical flips the value so 1 is at the top. The thumb is centred across
// the axis, then shifted by m_thumbOffset.
juce::Rectangle<int> ZuJuceSlider::getThumbBounds() const
{
    const auto& thumb = getMainTexture().getImage();
    const int tw = thumb.getWidth(), th = thumb.getHeight();
    const auto travel = (float) juce::jmax (0, getTrackLength() - 1);
    const auto value = getValue();

    if (getOrientation() == vertical)
        return juce::Rectangle<int> ((getWidth() - tw) / 2, (int) (travel * (1.0f - value)), tw, th) + m_thumbOffset;
    return juce::Rectangle<int> ((int) (travel * value), (getHeight() - th) / 2, tw, th) + m_thumbOffset;
}

// Vertical fills up from the bottom. Example: track top 10, height 100, value 0.25 gives valueY
// 110 − 25 = 85, so the fill runs from 85 to 110. Centred fills run between the value and the
// track's centre. Inverted fills run from the top, or from the right when horizontal.
juce::Rectangle<int> ZuJuceSlider::getFilledPart() const noexcept
{
    const auto value = getValue();
    const bool centred = m_centred.load (std::memory_order_relaxed);

    if (getOrientation() == vertical)
    {
        const int length = m_track.getHeight();
        const int valueY = m_track.getBottom() - (int) ((float) length * value);
        if (centred)
            return juce::Rectangle<int>::leftTopRightBottom (m_track.getX(), juce::jmin (valueY, m_track.getCentreY()), m_track.getRight(), juce::jmax (valueY, m_track.getCentreY()));
        if (isInverted())
            return m_track.withHeight ((int) ((float) length * value));
        return m_track.withTop (valueY);
    }

    const int length = m_track.getWidth();
    const int valueX = m_track.getX() + (int) ((float) length * value);
    if (centred)
        return juce::Rectangle<int>::leftTopRightBottom (juce::jmin (valueX, m_track.getCentreX()), m_track.getY(), juce::jmax (valueX, m_track.getCentreX()), m_track.getBottom());
    if (isInverted())
        return m_track.withLeft (m_track.getRight() - (int) ((float) length * value));
    return m_track.withRight (valueX);
}

//==============================================================================
void ZuJuceSlider::setTrackColours (juce::uint32 colour, juce::uint32 secondColour) noexcept
{
    m_trackColour.store (colour, std::memory_order_relaxed);
    m_secondTrackColour.store (secondColour, std::memory_order_relaxed);
}

void ZuJuceSlider::setFillColours (juce::uint32 colour, juce::uint32 secondColour)
{
    m_fillColour.store (colour, std::memory_order_relaxed);
    m_secondFillColour.store (secondColour, std::memory_order_relaxed);

    const ScopedRenderLock lock (*this);
    // The fade jumps to the new colour at once, so no fade toward a stale colour stays in
    // progress. It is under the lock because frames read it.
    m_fillFade.setImmediately (juce::Colour (colour));
}

void ZuJuceSlider::setThumbColours (juce::uint32 normal, juce::uint32 highlighted) noexcept
{
    m_thumbColour.store (normal, std::memory_order_relaxed);
    m_thumbHighlightColour.store (highlighted, std::memory_order_relaxed);
    // Selects interpolation between the two tints. setThumbAlphaRange selects alpha mode instead,
    // and the last call wins.
    m_thumbUsesAlphaRange.store (false, std::memory_order_relaxed);
}

void ZuJuceSlider::setThumbAlphaRange (juce::uint32 colour, float minAlpha, float maxAlpha) noexcept
{
    m_thumbColour.store (colour, std::memory_order_relaxed);
    m_thumbMinAlpha.store (minAlpha, std::memory_order_relaxed);
    m_thumbMaxAlpha.store (maxAlpha, std::memory_order_relaxed);
    m_thumbUsesAlphaRange.store (true, std::memory_order_relaxed);
}

void ZuJuceSlider::setThumbOffset (juce::Point<int> offset)
{
    const ScopedRenderLock lock (*this);
    m_thumbOffset = offset;
}

juce::Colour ZuJuceSlider::getCurrentFillColour()
{
    return m_fillFade.getCurrent (getNowMs());
}

// level runs from 0 to 1. In alpha mode, with min 0.4, max 1.0 and level 0.5, the alpha is 0.7.
// Either tint is then scaled by the control's draw alpha.
juce::Colour ZuJuceSlider::getThumbTint (float level) const noexcept
{
    const juce::Colour normal (m_thumbColour.load (std::memory_order_relaxed));
    juce::Colour tint;
    if (m_thumbUsesAlphaRange.load (std::memory_order_relaxed))
    {
        const auto low = m_thumbMinAlpha.load (std::memory_order_relaxed), high = m_thumbMaxAlpha.load (std::memory_order_relaxed);
        tint = normal.withAlpha (low + (high - low) * level);
    }
    else
    {
        tint = normal.interpolatedWith (juce::Colour (m_thumbHighlightColour.load (std::memory_order_relaxed)), level);
    }
    return tint.withMultipliedAlpha (getDrawAlpha());
}

//==============================================================================
void ZuJuceSlider::paintGL (juce::uint32)
{
    // One time sample serves both the fill fade and the thumb highlight in this frame.
    const double now = getNowMs();
    const auto value = getValue();

    if (juce::Colour (m_trackColour.load (std::memory_order_relaxed)).getAlpha() != 0)
    {
        setColour (m_trackColour.load (std::memory_order_relaxed));
        // The nine-patch keeps corners of m_cornerSize and is stretched over the whole local
        // bounds.
        drawTextureNinePatch (m_shapeTexture, m_cornerSize, m_cornerSize, getLocalBounds());
    }

    if (juce::Colour (m_fillColour.load (std::memory_order_relaxed)).getAlpha() != 0)
    {
        // The animated fill colour is mixed toward the second fill colour by the value.
        auto fill = m_fillFade.getCurrent (now);
        const auto second = m_secondFillColour.load (std::memory_order_relaxed);
        if (second != 0)
            fill = fill.interpolatedWith (juce::Colour (second), value);
        setColour (fill.getARGB());
        drawTextureNinePatch (m_shapeTexture, m_cornerSize, m_cornerSize, getFilledPart());
    }

    auto& thumb = getMainTexture();
    if (thumb.getImage().isValid())
    {
        // A dimmed slider keeps the thumb at level 0.
        const auto level = isDimmed() ? 0.0f : m_highlight.getLevel (now);
        setColour (getThumbTint (level).getARGB());
        uploadTexture (thumb);
        // Draws only if the upload produced a texture name.
        if (thumb.getTextureName() != 0)
            thumb.draw (getThumbBounds());
    }

    if (m_debugOutlines.load (std::memory_order_relaxed))
    {
        // Texturing is turned off so the outlines are plain coloured rectangles: translucent red
        // for the bounds, translucent green for the thumb, solid red for the track.
        setCapability (GL_TEXTURE_2D, false);
        fillRect (getLocalBounds(), 0x40FF0000);
        fillRect (getThumbBounds(), 0x4000FF00);
        setColour (0xFFFF0000);
        drawRect (m_track);
    }
}

// The software path fills plain rectangles with no rounded shape and no fade, and mixes both the
// track and the fill with their second colours by value.
void ZuJuceSlider::paint (juce::Graphics& g)
{
    const auto value = getValue();

    g.setColour (mixedByValue (m_trackColour.load (std::memory_order_relaxed), m_secondTrackColour.load (std::memory_order_relaxed), value));
    g.fillRect (m_track);
    g.setColour (mixedByValue (m_fillColour.load (std::memory_order_relaxed), m_secondFillColour.load (std::memory_order_relaxed), value));
    g.fillRect (getFilledPart());

    const auto thumb = getMainTexture().getImage();
    if (thumb.isValid())
    {
        const auto level = isDimmed() ? 0.0f : m_highlight.getLevel (getNowMs());
        // Only the tint's alpha reaches the image, as an opacity; its colour is not applied.
        g.setOpacity (getThumbTint (level).getFloatAlpha());
        const auto bounds = getThumbBounds();
        g.drawImageAt (thumb, bounds.getX(), bounds.getY());
    }
}

void ZuJuceSlider::resized()
{
    updateTrack();
}

void ZuJuceSlider::updateAppearance()
{
    const ScopedRenderLock lock (*this);
    // State image 0 becomes the main texture, the same image updateTrack and setSliderBounds
    // measure.
    selectMainTexture (0); // the thumb
}

//==============================================================================
void ZuJuceSlider::setValueFromPointer (const juce::MouseEvent& event)
{
    const int length = getTrackLength();
    if (length < 1)
        return;

    const bool isVertical = getOrientation() == vertical;
    const auto& thumb = getMainTexture().getImage();
    const float press = isVertical ? m_pressPoint.y : m_pressPoint.x;
    const float pointer = isVertical ? event.position.y : event.position.x;
    // The pointer's travel since the press is scaled by the fine factor. Example: horizontal,
    // track 100, thumb 20, press at 60, pointer at 80, factor 0.1 gives position 62 and along =
    // (62 − 10) / 100 = 0.52.
    const float position = press + (pointer - press) * getFineAdjustFactor (event);
    const float halfThumb = (float) (isVertical ? thumb.getHeight() : thumb.getWidth()) * 0.5f;
    const float along = (position - halfThumb) / (float) length;

    // setValue notifies listeners that may delete this component, so the code checks before
    // touching members again.
    const juce::Component::BailOutChecker checker (this);
    setValue (isVertical ? 1.0f - along : along, true);
    if (checker.shouldBailOut())
        return;

    // An unbound slider with a linked parameter leaves reset to resetToDefaultOnClick. Otherwise
    // the reset modifier overrides the pointer value just set.
    if (getParameterId() == ZJ_NO_PARAM_ID && m_linkedParameterId != ZJ_NO_PARAM_ID)
        resetToDefaultOnClick (event);
    else if (isResetModifierDown (event))
        setValue (getDefaultValue(), true);
}

void ZuJuceSlider::mouseDown (const juce::MouseEvent& event)
{
    if (! beginPressGesture (event))
        return;

    // The press point is stored before the first update, so the pressed position maps straight to
    // the value whatever the fine factor.
    m_pressPoint = event.position;
    setValueFromPointer (event);
}

void ZuJuceSlider::mouseDrag (const juce::MouseEvent& event)
{
    // dragMoveAndGroup may delete the component. A drag it consumed, or a dimmed slider, changes
    // no value.
    const juce::Component::BailOutChecker checker (this);
    dragMoveAndGroup (event);
    if (checker.shouldBailOut() || consumeMouseDrag (event) || isDimmed())
        return;

    setValueFromPointer (event);
}

void ZuJuceSlider::mouseUp (const juce::MouseEvent& event)
{
    // The base handler runs first. The gesture is ended only when the release was neither consumed
    // nor dimmed.
    ZuJuceControl::mouseUp (event);
    if (consumeMouseUp (event) || isDimmed())
        return;

    endGesture();
}

void ZuJuceSlider::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (consumeMouseDrag (event) || isDimmed())
        return;

    // Divided by the track's height in both orientations; a flat track takes no steps.
    const int height = m_track.getHeight();
    if (height < 1)
        return;

    const juce::Component::BailOutChecker checker (this);
    beginGesture();
    if (checker.shouldBailOut())
        return;

    const float delta = getOrientation() == vertical ? wheel.deltaY : wheel.deltaX;
    // Each wheel event is its own gesture. Example: track height 70, delta 0.2, factor 1 moves the
    // value by 35 × 0.2 / 70 = 0.1.
    setValue (getValue() + wheelStep * getFineAdjustFactor (event) * delta / (float) height, true);
    if (checker.shouldBailOut())
        return;

    endGesture();
}

void ZuJuceSlider::mouseEnter (const juce::MouseEvent& event)
{
    const juce::Component::BailOutChecker checker (this);
    ZuJuceControlWithHelpers::mouseEnter (event);
    if (checker.shouldBailOut())
        return;

    // An unbound slider shows its linked parameter in the editor while hovered.
    if (getParameterId() == ZJ_NO_PARAM_ID && m_linkedParameterId != ZJ_NO_PARAM_ID)
        if (auto* editor = getEditor())
            editor->showParameterChange (m_linkedParameterId);

    const double now = getNowMs();
    // The thumb highlight follows hover even with hover effects off; only the fill fade is
    // skipped.
    m_highlight.setHighlighted (true, now);
    if (areHoverEffectsOff())
        return;

    const ScopedRenderLock lock (*this);
    m_fillFade.setTarget (highlightColourOf (juce::Colour (m_fillColour.load (std::memory_order_relaxed))), fadeMs, now);
}

void ZuJuceSlider::mouseExit (const juce::MouseEvent& event)
{
    const juce::Component::BailOutChecker checker (this);
    ZuJuceControlWithHelpers::mouseExit (event);
    if (checker.shouldBailOut())
        return;

    const double now = getNowMs();
    m_highlight.setHighlighted (false, now);
    if (areHoverEffectsOff())
        return;

    const ScopedRenderLock lock (*this);
    // The fill fades back to its stored colour over the same 100 ms.
    m_fillFade.setTarget (juce::Colour (m_fillColour.load (std::memory_order_relaxed)), fadeMs, now);
}
