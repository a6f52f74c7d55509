/*
 * Implements a value control that the user drags, turns with the wheel or types into, and whose
 * value picks either one frame of a state image strip or the text shown on a fading flat fill.
 * Mouse handlers turn pointer or wheel movement into a new value through setValue, which applies
 * the limits and wrap before the base class stores it. valueChanged then refreshes the cached
 * value text and the strip frame. Each press, wheel event and typed value wraps its change in a
 * gesture, and every gesture change selects the texture again so the pressed image follows.
 * Members under the render lock are what both paint paths read; the flat branch of paint takes
 * that lock itself.
 */
#include "gui/widgets/ZuJuceDragControl.h"

#include "core/processor/ZuJuceProcessorBase.h"
#include "core/system/ZuImageResources.h"
#include "gui/fonts/ZuJuceOglFont.h"
#include "gui/opengl/ZuOglComponent.h"

#include <cmath>

using namespace juce::gl;

namespace
{
// Length in milliseconds of the fade between the normal and the hover fill.
constexpr int fadeMs = 100;
constexpr float discreteFactor = 0.004f; // one choice (0.001) per 50 pixels at the default sensitivity
// Wheel deltas are small fractions, so they are scaled by 30: a delta of 0.1 at the default
// sensitivity moves a continuous control by 0.1 x 0.005 x 30 = 0.015.
constexpr float wheelFactor = 30.0f;
} // namespace

ZuJuceDragControl::ZuJuceDragControl (const juce::String& name)
    : juce::Component (name), ZuJuceControlWithHelpers (name)
{
    // Starts at the normal fill with no fade, so the first frame does not animate in.
    m_fade.setImmediately (juce::Colour (m_normalColour));
}

ZuJuceDragControl::~ZuJuceDragControl() = default;

//==============================================================================
void ZuJuceDragControl::setSensitivity (float s)
{
    // The stored factor is the value per pixel: s = 2 gives 0.01, so 100 pixels cover a continuous
    // range.
    m_sensitivity.store (s * 0.005f, std::memory_order_relaxed);
}

int ZuJuceDragControl::getPressedState() const
{
    // Without a state-1 image the pressed state stays 0, and selectMainTexture keeps using image
    // 0.
    return isGestureActive() && hasStateImage (1) ? 1 : 0;
}

juce::String ZuJuceDragControl::getEditText() const
{
    // Virtual; as it stands the modal editor opens with no text.
    return {};
}

void ZuJuceDragControl::setConvertStringToParam (ConvertStringToParam converter)
{
    m_fnpConvertStringToParam = converter;
}

float ZuJuceDragControl::getMaximumValue() const
{
    const int steps = getNumSteps();
    // 1001 steps already reach 1.0 (1000 / 1000), and from 1002 on the choice range would pass 1,
    // so it is capped there. Example: 5 steps give 4 / 1000 = 0.004.
    if (isContinuous() || steps >= 1002)
        return 1.0f;
    return (float) (steps - 1) / 1000.0f;
}

void ZuJuceDragControl::setNumSteps (int steps)
{
    // At least one step, so steps - 1 is never negative in selectMainTexture; the frame is chosen
    // again for the new count.
    m_steps.store (juce::jmax (1, steps), std::memory_order_relaxed);
    selectMainTexture (getPressedState());
}

void ZuJuceDragControl::setImageTint (bool on, juce::uint32 tint) noexcept
{
    m_imageTint.store (tint, std::memory_order_relaxed);
    m_imageTintOn.store (on, std::memory_order_relaxed);
}

void ZuJuceDragControl::setLimits (bool on, float lower, float upper) noexcept
{
    // Read only by setValue, and only for values set with notification.
    m_lowerLimit = lower;
    m_upperLimit = upper;
    m_limitsOn = on;
}

void ZuJuceDragControl::setFillColours (juce::uint32 normal, juce::uint32 hover)
{
    // The colours and the fade are read by frames, so they change under the render lock. The fade
    // jumps to the colour of the current hover state instead of animating.
    const ScopedRenderLock lock (*this);
    m_normalColour = normal;
    m_hoverColour = hover;
    m_fade.setImmediately (juce::Colour (isHovered() ? hover : normal));
}

juce::String ZuJuceDragControl::getValueText() const
{
    const ScopedRenderLock lock (*this);
    return m_valueText;
}

//==============================================================================
void ZuJuceDragControl::setValue (float value, bool notify)
{
    // Only changes made with notification are limited; values set without notification pass by the
    // limits.
    if (m_limitsOn && notify)
        value = juce::jlimit (m_lowerLimit, m_upperLimit, value);

    const bool wrap = m_wrap.load (std::memory_order_relaxed);
    // Wrap example with 5 discrete steps (maximum 0.004): 0.005 becomes 0 and -0.001 becomes
    // 0.004. Without wrap, 0.005 becomes 0.004 and a negative value goes on unchanged to the base.
    const float maximum = getMaximumValue();
    if (value > maximum)
        value = wrap ? 0.0f : maximum;
    else if (wrap && value < 0.0f)
        value = maximum;

    ZuJuceControlWithHelpers::setValue (value, notify);
}

void ZuJuceDragControl::beginGesture()
{
    // getPressedState reads the gesture state, so the strip image is chosen again after the base
    // changes it; endGesture does the same.
    ZuJuceControlWithHelpers::beginGesture();
    selectMainTexture (getPressedState());
}

void ZuJuceDragControl::endGesture()
{
    ZuJuceControlWithHelpers::endGesture();
    selectMainTexture (getPressedState());
}

void ZuJuceDragControl::setVisible (bool shouldBeVisible)
{
    ZuJuceControlWithHelpers::setVisible (shouldBeVisible);
    selectMainTexture (getPressedState());
}

void ZuJuceDragControl::valueChanged()
{
    // Each value change refreshes both the flat style's text and the image frame, whichever style
    // is shown.
    ZuJuceControlWithHelpers::valueChanged();
    updateValueText();
    selectMainTexture (getPressedState());
}

void ZuJuceDragControl::selectMainTexture (int index)
{
    // Only state images 0 to 3 exist. A missing state image falls back to image 0, and without a
    // valid image nothing changes.
    if (! juce::isPositiveAndBelow (index, 4))
        return;

    const auto strip = hasStateImage (index) ? getStateImage (index) : getStateImage (0);
    if (! strip.isValid())
        return;

    const int steps = getNumSteps();
    const float value = getValue();
    // Continuous: frame = steps x value, e.g. 64 steps at 0.5 give 32, and at 1.0 give 64, which
    // the jmin below pulls back to 63. Discrete: the choice index rounded, e.g. 0.003 gives 3.
    const int frame = isContinuous() ? (int) ((float) steps * value) : juce::jmin ((int) (value * 1000.0f + 0.5f), 1000);
    getMainTexture().setImage (getFilmStripFrame (strip, juce::jmin (frame, steps - 1), steps)); // uploads only when it differs
}

void ZuJuceDragControl::setEditor (ZuOglEditor* editor)
{
    ZuJuceControlWithHelpers::setEditor (editor);
    // The value text comes from getProcessor, so it is rebuilt when the editor changes.
    updateValueText();
}

void ZuJuceDragControl::updateValueText()
{
    // Asked on the message thread, where the processor's parameters live;
    // frames draw the copy.
    juce::String text;
    auto* processor = getProcessor();
    // No processor, or no bound parameter, leaves the text empty, and the flat style then draws no
    // text. An inverted control asks for the text of 1 - value.
    if (processor != nullptr && getParameterId() != ZJ_NO_PARAM_ID)
        text = processor->getParameterTextForValue (getParameterId(), isInverted() ? 1.0f - getValue() : getValue());

    // The lock is held only for the assignment, after the text was built.
    const ScopedRenderLock lock (*this);
    m_valueText = text;
}

//==============================================================================
void ZuJuceDragControl::fadeTo (bool hovered)
{
    const ScopedRenderLock lock (*this);
    // Sets the fade's target to the hover or normal fill, starting now and lasting 100 ms.
    m_fade.setTarget (juce::Colour (hovered ? m_hoverColour : m_normalColour), fadeMs, getNowMs());
}

bool ZuJuceDragControl::isResetModifierHeld (const juce::MouseEvent& event) const
{
    return ZuJuceControl::isResetModifierDown (event);
}

void ZuJuceDragControl::mouseEnter (const juce::MouseEvent& event)
{
    // A dimmed control, or one with hover effects off, keeps its cursor and fill; mouseExit resets
    // both in every case.
    if (! isDimmed() && ! areHoverEffectsOff())
    {
        setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
        fadeTo (true);
    }
    ZuJuceControlWithHelpers::mouseEnter (event);
}

void ZuJuceDragControl::mouseExit (const juce::MouseEvent& event)
{
    setMouseCursor (juce::MouseCursor::NormalCursor);
    fadeTo (false);
    ZuJuceControlWithHelpers::mouseExit (event);
}

void ZuJuceDragControl::mouseDown (const juce::MouseEvent& event)
{
    // The group press position is stored before any early return, so it is kept even for a press
    // that is consumed or dimmed.
    storeGroupPressPosition (event);
    if (consumeMouseDown (event) || isDimmed())
        return;

    // beginGesture and the reset can notify listeners that may delete this control; each checker
    // test stops before any member is touched.
    const juce::Component::BailOutChecker checker (this);
    beginGesture();
    if (checker.shouldBailOut())
        return;
    resetToDefaultOnClick (event);
    if (checker.shouldBailOut())
        return;

    // The drag starts from the value after a possible reset, with the press point as the reference
    // for the first move.
    m_dragValue = getValue();
    m_lastX = event.x;
    m_lastY = event.y;
    if (m_dragEnabled)
        setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
}

void ZuJuceDragControl::mouseDrag (const juce::MouseEvent& event)
{
    dragMoveAndGroup (event);
    if (consumeMouseDrag (event) || isDimmed() || ! m_dragEnabled || isResetModifierHeld (event))
        return;

    // Each event is measured from the previous event, not from the press. Example: dx = 3 and dy =
    // -5 give step = 5, so moving up raises the value; dx = 4 and dy = -4 tie, and dx = 4 is used.
    const int dx = event.x - m_lastX, dy = event.y - m_lastY;
    const int step = std::abs (dy) > std::abs (dx) ? -dy : dx;
    const float mode = isContinuous() ? 1.0f : discreteFactor;
    // At the default sensitivity a 5-pixel step adds 0.025 to a continuous control and 0.0001 to a
    // discrete one, so 50 pixels make one choice.
    const float value = m_dragValue + getFineAdjustFactor (event) * ((float) step * getSensitivity()) * mode;

    const juce::Component::BailOutChecker checker (this);
    setValue (value, true);
    if (checker.shouldBailOut())
        return;

    m_dragValue = getValue(); // clamped: a drag back moves at once
    m_lastX = event.x;
    m_lastY = event.y;
}

void ZuJuceDragControl::mouseUp (const juce::MouseEvent& event)
{
    if (consumeMouseUp (event) || isDimmed())
        return;
    setMouseCursor (juce::MouseCursor::NormalCursor);
    endGesture();
}

void ZuJuceDragControl::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // The wheel uses the same consume test as a drag, and does nothing when dragging is disabled
    // or the reset modifier is held.
    if (consumeMouseDrag (event) || isDimmed() || ! m_dragEnabled || isResetModifierHeld (event))
        return;

    const juce::Component::BailOutChecker checker (this);
    // Each wheel event is its own gesture, begun and ended here.
    beginGesture();
    if (checker.shouldBailOut())
        return;

    const float mode = isContinuous() ? wheelFactor : wheelFactor * discreteFactor;
    setValue (getValue() + getFineAdjustFactor (event) * ((wheel.deltaX + wheel.deltaY) * getSensitivity()) * mode, true);
    if (checker.shouldBailOut())
        return;
    endGesture();
}

void ZuJuceDragControl::mouseDoubleClick (const juce::MouseEvent& event)
{
    // Text entry must be switched on and must have a converter; without the converter only a log
    // line is written.
    if (consumeMouseDown (event) || isDimmed() || m_textEntryOff)
        return;

    if (m_fnpConvertStringToParam == nullptr)
    {
        juce::Logger::writeToLog ("ZuJuceDragControl::mouseDoubleClick warning: ignored as m_fnpConvertStringToParam not set for " + getName());
        return;
    }

    const juce::Component::BailOutChecker checker (this);
    // The gesture begun here stays open while the modal editor is up; editFinished ends it.
    beginGesture();
    if (! checker.shouldBailOut())
        beginEdit (getEditText());
}

//==============================================================================
void ZuJuceDragControl::prepareEditor()
{
    auto& editor = getModalEditor();
    // Given in screen coordinates, and inset by one pixel on each side when the control has a
    // border.
    editor.setBounds (getScreenBounds().reduced (hasBorder() ? 1 : 0));

    const auto* font = getLayoutFont();
    // The font size is the layout font's line height + 2, e.g. a line height of 9 gives 11, the
    // same as the fallback without a font. The last argument passes the dimmed state on to the
    // editor.
    editor.applyLook (juce::Colour (getTextColour()), juce::Colour (m_editorBackground), font != nullptr ? (float) (font->getLineHeight() + 2) : 11.0f, isDimmed());
    if (auto* root = getRoot())
        editor.setClock (root->getClock());
}

void ZuJuceDragControl::editFinished (const juce::String& text)
{
    const juce::Component::BailOutChecker checker (this);
    // Empty text changes nothing but still ends the gesture. Non-empty text is converted and set
    // with notification, so the limits and wrap apply.
    if (m_fnpConvertStringToParam != nullptr && text.isNotEmpty())
        setValue (m_fnpConvertStringToParam (text), true);
    if (checker.shouldBailOut())
        return;

    // Focus is handed back to the control and its hover fill fades out before the gesture ends.
    focusGained (juce::Component::focusChangedDirectly);
    fadeTo (false);
    endGesture();
}

//==============================================================================
void ZuJuceDragControl::paintGL (juce::uint32)
{
    // Nothing is drawn at zero width or height.
    if (getWidth() == 0 || getHeight() == 0)
        return;

    const auto bounds = getLocalBounds();
    if (isFlatStyle())
    {
        // Flat style: the fill in its current fading colour, then the value text, then a black
        // cover of alpha 1 - draw alpha. For example, a draw alpha of 0.4 gives a 0.6 black cover.
        // A fully transparent fill skips the cover.
        const auto fill = m_fade.getCurrent (getNowMs());
        setCapability (GL_TEXTURE_2D, false);
        fillRect (bounds, fill.getARGB());
        if (m_valueText.isNotEmpty())
            drawText (m_valueText, nullptr);
        if (fill.getAlpha() > 0)
        {
            setCapability (GL_TEXTURE_2D, false);
            fillRect (bounds, juce::Colours::black.withAlpha (1.0f - getDrawAlpha()).getARGB());
        }
    }
    else
    {
        auto& texture = getMainTexture();
        if (texture.getImage().isValid())
        {
            // The texture is uploaded before drawing and drawn only once it has a GL name. The
            // tint, white when off, carries the draw alpha.
            uploadTexture (texture);
            const auto tint = m_imageTintOn.load (std::memory_order_relaxed) ? juce::Colour (m_imageTint.load (std::memory_order_relaxed)) : juce::Colours::white;
            setColour (tint.withAlpha (getDrawAlpha()).getARGB());
            if (texture.getTextureName() != 0)
                texture.draw (bounds);
        }
        drawFadeImage (getPressedState() == 0);
    }

    paintBorderGL();
}

void ZuJuceDragControl::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    if (isFlatStyle())
    {
        // The software path takes the render lock itself, because the fade and the value text are
        // shared with the render thread.
        const ScopedRenderLock lock (*this);
        const auto fill = m_fade.getCurrent (getNowMs());
        g.setColour (fill);
        g.fillRect (bounds);
        if (m_valueText.isNotEmpty())
            paintText (g, m_valueText, nullptr);
        if (fill.getAlpha() > 0)
        {
            g.setColour (juce::Colours::black.withAlpha (1.0f - getDrawAlpha()));
            g.fillRect (bounds);
        }
    }
    else
    {
        // The image branch draws the strip frame stretched over the bounds; unlike paintGL, it
        // draws no fade image.
        const auto image = getMainTexture().getImage();
        if (image.isValid())
        {
            const auto tint = m_imageTintOn.load (std::memory_order_relaxed) ? juce::Colour (m_imageTint.load (std::memory_order_relaxed)) : juce::Colours::white;
            g.setColour (tint.withAlpha (getDrawAlpha()));
            g.drawImage (image, bounds.toFloat(), juce::RectanglePlacement::stretchToFit, true);
        }
    }
    paintBorder (g);
}
