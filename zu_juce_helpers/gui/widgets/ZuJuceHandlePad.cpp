/*
 * Handles live as owned entries in a vector. addHandle and the setters change them under the
 * render lock, so paintGL on the render thread never meets a half-changed handle. Mouse moves and
 * presses go through findHandleAt and then pickHandle. pickHandle highlights the chosen entry,
 * stores its index atomically and rebinds the control to that handle's parameter, so the base
 * gesture and value code then acts on it. paintGL reads the picked index once and draws that
 * handle after the rest, so it sits on top.
 */
#include "gui/widgets/ZuJuceHandlePad.h"

#include "core/processor/ZuJuceProcessorBase.h"
#include "gui/opengl/ZuOglEditor.h"
#include "gui/opengl/ZuOglComponent.h"

#include <cmath>

using namespace juce::gl;

ZuJuceHandlePad::ZuJuceHandlePad (const juce::String& name)
    : ZuJuceControlWithHelpers (name)
{
}

ZuJuceHandlePad::~ZuJuceHandlePad() = default;

void ZuJuceHandlePad::setEditor (ZuOglEditor* editor)
{
    // Each handle's texture gets the same editor, so handles added before an editor was known can
    // still upload their images.
    ZuJuceControlWithHelpers::setEditor (editor);
    for (auto& handle : m_handles)
        handle->texture.setEditor (editor);
}

//==============================================================================
int ZuJuceHandlePad::addHandle (int parameterId, juce::Point<float> centre, float size, const juce::Image& image, juce::uint32 colour, juce::uint32 highlightColour)
{
    auto handle = std::make_unique<Handle>();
    handle->parameterId = parameterId;
    handle->centre = centre;
    handle->size = size;
    handle->colour = colour;
    handle->highlightColour = highlightColour;
    // Takes whatever editor the pad has now; a later setEditor passes the new one to this texture
    // as well.
    handle->texture.setEditor (getEditor());
    handle->texture.setImage (image);

    // The handle is built outside the lock; only the push into the vector that paintGL walks needs
    // it. The index is the new size minus one, so the third handle added returns 2.
    const ScopedRenderLock lock (*this);
    m_handles.push_back (std::move (handle));
    return (int) m_handles.size() - 1;
}

ZuJuceHandlePad::Handle* ZuJuceHandlePad::getHandle (int index) const noexcept
{
    // Any out-of-range index, including the -1 meaning no handle, yields nullptr, so callers may
    // pass -1 freely.
    return juce::isPositiveAndBelow (index, (int) m_handles.size()) ? m_handles[(size_t) index].get() : nullptr;
}

// Under the render lock so a frame never reads a half-written centre; an unknown index is ignored,
// as in the three setters below.
void ZuJuceHandlePad::setHandleCentre (int index, juce::Point<float> centre)
{
    const ScopedRenderLock lock (*this);
    if (auto* handle = getHandle (index))
        handle->centre = centre;
}

void ZuJuceHandlePad::setHandleActive (int index, bool isActive)
{
    const ScopedRenderLock lock (*this);
    if (auto* handle = getHandle (index))
        handle->active = isActive;
}

void ZuJuceHandlePad::setHandleAngle (int index, float radians)
{
    const ScopedRenderLock lock (*this);
    if (auto* handle = getHandle (index))
        handle->angle = radians;
}

void ZuJuceHandlePad::setHandleClipped (int index, bool isClipped)
{
    const ScopedRenderLock lock (*this);
    if (auto* handle = getHandle (index))
        handle->clipped = isClipped;
}

juce::Point<float> ZuJuceHandlePad::getHandleCentre (int index) const
{
    const auto* handle = getHandle (index);
    // An unknown index gives (0, 0).
    return handle != nullptr ? handle->centre : juce::Point<float>();
}

int ZuJuceHandlePad::findHandleAt (juce::Point<float> point) const
{
    int nearest = -1;
    // Starting the best distance at the threshold admits only handles strictly closer than it: an
    // offset of (10, 10) gives 200 and is not picked, (10, 9) gives 181 and is. On a tie the lower
    // index wins because the comparison is strict.
    float nearestDistance = pickDistanceSquared;
    for (size_t i = 0; i < m_handles.size(); ++i)
    {
        const auto& handle = *m_handles[i];
        const auto offset = handle.centre - point;
        const float distance = offset.x * offset.x + offset.y * offset.y;
        // Inactive handles are skipped at any distance.
        if (handle.active && distance < nearestDistance)
        {
            nearest = (int) i;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void ZuJuceHandlePad::pickHandle (int index)
{
    // One timestamp for every highlight change. Each handle other than index is unhighlighted, so
    // -1 turns all of them off.
    const double now = getNowMs();
    for (size_t i = 0; i < m_handles.size(); ++i)
        m_handles[i]->highlight.setHighlighted ((int) i == index, now);

    // An invalid index is stored as -1, so readers see either a real handle or none. The pad is
    // rebound only when the parameter differs, so hovering the same handle again, or moving
    // between handles sharing a parameter, does not reattach. With -1 the old binding stays.
    m_picked.store (getHandle (index) != nullptr ? index : -1, std::memory_order_relaxed);
    if (auto* handle = getHandle (index))
        if (handle->parameterId != getParameterId())
            attachToParameter (handle->parameterId, getEditor());
}

void ZuJuceHandlePad::setPadValue (float value)
{
    const int id = getParameterId();
    auto* processor = getProcessor();
    if (id == ZJ_NO_PARAM_ID || processor == nullptr)
        return;

    // For example 1.3 becomes 1.0; a value equal to the stored one makes no setParam call.
    value = juce::jlimit (0.0f, 1.0f, value);
    if (value != processor->getParameterRecord (id).value)
        processor->setParam (id, value);
}

//==============================================================================
void ZuJuceHandlePad::drawHandle (Handle& handle, double nowMs)
{
    const auto& image = handle.texture.getImage();
    if (! image.isValid())
        return;

    // The square's corners, a quarter turn apart, from 45 degrees plus the handle's angle.
    const float radius = 1.414f * handle.size;
    // With size 10 and angle 0 the radius is about 14.14 and the corners fall at 45, 135, 225 and
    // 315 degrees: (+10, +10), (-10, +10), (-10, -10), (+10, -10) from the centre.
    juce::Point<float> corners[4];
    for (int k = 0; k < 4; ++k)
    {
        const float angle = juce::MathConstants<float>::pi * 0.25f + handle.angle + (float) k * juce::MathConstants<float>::halfPi;
        corners[k] = handle.centre + juce::Point<float> (radius * std::cos (angle), radius * std::sin (angle));
    }

    if (handle.clipped)
    {
        // If any corner leaves the local bounds, the whole handle is skipped rather than partly
        // drawn.
        const auto bounds = getLocalBounds().toFloat();
        for (const auto& corner : corners)
            if (! bounds.contains (corner))
                return;
    }

    const auto level = handle.highlight.getLevel (nowMs);
    // interpolatedWith treats the level as a proportion: 0 gives the plain colour, 1 the highlight
    // colour. The result is then scaled by the pad's draw alpha.
    const auto tint = juce::Colour (handle.colour).interpolatedWith (juce::Colour (handle.highlightColour), level);
    setColour (tint.withMultipliedAlpha (getDrawAlpha()).getARGB());
    uploadTexture (handle.texture);
    // If uploading left no GL texture, nothing is drawn and the state is not applied.
    if (handle.texture.getTextureName() == 0)
        return;
    applyState();

    // These pair with the corners above: the (+x, +y) corner gets (1, 1), then (0, 1), (0, 0) and
    // (1, 0), so u follows x and v follows y.
    static constexpr float us[] = { 1.0f, 0.0f, 0.0f, 1.0f };
    static constexpr float vs[] = { 1.0f, 1.0f, 0.0f, 0.0f };
    auto& gl = ZuOglFunctions::current();
    gl.glBegin (GL_QUADS);
    for (size_t k = 0; k < 4; ++k)
    {
        gl.glTexCoord2f (us[k], vs[k]);
        gl.glVertex2f (corners[k].x, corners[k].y);
    }
    gl.glEnd();
}

void ZuJuceHandlePad::paintGL (juce::uint32)
{
    const double now = getNowMs();
    // The picked index is read once, so a pick that changes during the frame cannot cause a handle
    // to be drawn twice or skipped.
    const int picked = getPickedHandle();

    for (size_t i = 0; i < m_handles.size(); ++i)
        if ((int) i != picked)
            drawHandle (*m_handles[i], now);

    if (auto* handle = getHandle (picked))
        drawHandle (*handle, now);
}

void ZuJuceHandlePad::mouseMove (const juce::MouseEvent& event)
{
    // Hovering picks too; leaving every handle picks -1, which clears the highlights but leaves
    // the parameter binding as it was.
    pickHandle (findHandleAt (event.position));
}

void ZuJuceHandlePad::mouseDown (const juce::MouseEvent& event)
{
    // No handle under the pointer: the press does nothing at all.
    const int index = findHandleAt (event.position);
    if (index < 0)
        return;

    // Picking before the gesture binds the pad first, so the gesture and any reset act on this
    // handle's parameter.
    pickHandle (index);
    if (! beginPressGesture (event))
        return;

    if (isResetModifierDown (event))
        if (auto* processor = getProcessor())
            processor->setParam (getParameterId(), processor->getParameterRecord (getParameterId()).defaultValue);
}

void ZuJuceHandlePad::mouseUp (const juce::MouseEvent& event)
{
    ZuJuceControl::mouseUp (event);
    // If consumeMouseUp does not take the release, any open gesture is ended here.
    if (! consumeMouseUp (event))
        endGestureIfActive();
}

void ZuJuceHandlePad::mouseEnter (const juce::MouseEvent& event)
{
    // The base mouseEnter may delete this component; the checker stops any further use of this
    // afterwards.
    const juce::Component::BailOutChecker checker (this);
    ZuJuceControlWithHelpers::mouseEnter (event);
    if (checker.shouldBailOut())
        return;

    // Shows the picked handle's parameter in the editor, if a handle is picked.
    if (auto* handle = getHandle (getPickedHandle()))
        if (auto* editor = getEditor())
            editor->showParameterChange (handle->parameterId);
}
