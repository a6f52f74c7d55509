#include "gui/controls/ZuJuceControl.h"

#include "core/system/ZuHost.h"
#include "core/processor/ZuJuceProcessorBase.h"
#include "gui/controls/ZuJuceListenerCalls.h"
#include "gui/opengl/ZuOglEditor.h"
#include "gui/opengl/ZuOglComponent.h"

ZuJuceControl::ZuJuceControl (const juce::String& name)
    : ZuOglChildComponent (name)
{
    setWantsKeyboardFocus (false);
    setRepaintsOnMouseActivity (true);
}

ZuJuceControl::~ZuJuceControl()
{
    if (m_parameterId != ZJ_NO_PARAM_ID)
    {
        if (auto* editor = getEditor())
        {
            m_parameterId = ZJ_NO_PARAM_ID;
            editor->updateBoundControl (this);
        }
    }
}

//==============================================================================
void ZuJuceControl::setValue (float value, bool notify)
{
    // NaN is stored as it came and reads as 1 (where jmin would put it), so
    // that a radio button can tell it from a choice.
    const bool isNumber = ! std::isnan (value);
    const float clamped = isNumber ? juce::jlimit (0.0f, 1.0f, value) : value;
    const float stored = m_value.load (std::memory_order_relaxed);
    if (clamped == stored || (! isNumber && std::isnan (stored)))
        return;

    m_value.store (clamped, std::memory_order_relaxed);
    valueChanged();

    // A listener may delete this control: touch nothing of it afterwards.
    const juce::Component::BailOutChecker checker (this);
    if (notify)
        notifyValueChanged();
    if (checker.shouldBailOut())
        return;

    if (isMouseButtonDown())
        notifyHover (this);
    if (checker.shouldBailOut())
        return;

    repaint();
}

int ZuJuceControl::getParameterId() const
{
    return m_parameterId;
}

void ZuJuceControl::beginGesture()
{
    setGestureActive (true);
    notifyGestureBegan();
}

void ZuJuceControl::endGesture()
{
    setGestureActive (false);
    notifyGestureEnded();
}

void ZuJuceControl::valueChanged() {}

void ZuJuceControl::setDimmed (bool shouldBeDimmed)
{
    if (shouldBeDimmed == isDimmed())
        return;

    // A dimmed control never leaves a host gesture open.
    const juce::Component::BailOutChecker checker (this);
    endGestureIfActive();
    if (checker.shouldBailOut())
        return;

    m_dimmed.store (shouldBeDimmed, std::memory_order_relaxed);
    dimmedChanged();
    repaint();
}

void ZuJuceControl::copyValueTo (ZuJuceControl* other)
{
    if (other != nullptr && other->getValue() != getValue())
        other->setValue (getValue(), true);
}

void ZuJuceControl::updateAppearance() {}

void ZuJuceControl::notifyValueChanged()
{
    callListeners (m_listeners, &Listener::controlValueChanged, this);
}

void ZuJuceControl::notifyGestureBegan()
{
    callListeners (m_listeners, &Listener::controlGestureBegan, this);
}

void ZuJuceControl::notifyGestureEnded()
{
    callListeners (m_listeners, &Listener::controlGestureEnded, this);
}

void ZuJuceControl::notifyHover (ZuJuceControl* control)
{
    callListeners (m_hoverListeners, &Listener::controlValueChanged, control);
}

bool ZuJuceControl::callListeners (juce::Array<Listener*>& list, Callback callback, ZuJuceControl* argument)
{
    return callListenersLastFirst (*this, list, [&] (Listener& l) { (l.*callback) (argument); });
}

void ZuJuceControl::resetToDefaultOnClick (const juce::MouseEvent& event)
{
    if (isResetModifierDown (event))
        setValue (getDefaultValue(), true);
}

float ZuJuceControl::getFineAdjustFactor (const juce::MouseEvent& event)
{
    const bool proTools = getProcessor() != nullptr && isHostProTools();
    return fineAdjustFactorFor (event, proTools);
}

bool ZuJuceControl::consumeMouseDown (const juce::MouseEvent&) { return false; }

bool ZuJuceControl::consumeMouseDrag (const juce::MouseEvent&) { return false; }

bool ZuJuceControl::consumeMouseUp (const juce::MouseEvent&) { return false; }

void ZuJuceControl::endGestureIfActive()
{
    if (isGestureActive())
        endGesture();
}

void ZuJuceControl::dimmedChanged() {}

float ZuJuceControl::getDrawAlpha() const
{
    // isEnabled looks up the parent chain itself.
    if ((isDimmed() && dimsWhenDimmed()) || ! isEnabled())
        return getDimmedAlpha();
    return getNormalAlpha();
}

//==============================================================================
void ZuJuceControl::attachToParameter (int parameterId, ZuOglEditor* editor)
{
    m_parameterId = parameterId;
    setEditor (editor);

    if (editor != nullptr)
    {
        editor->listenToControl (*this);
        editor->updateBoundControl (this);
    }

    if (parameterId == ZJ_NO_PARAM_ID)
        return;

    if (auto* processor = getProcessor())
    {
        const auto& record = processor->getParameterRecord (parameterId);
        const bool inverted = isInverted();
        setValue (inverted ? 1.0f - record.value : record.value, false);
        setDefaultValue (inverted ? 1.0f - record.defaultValue : record.defaultValue);
    }
}

void ZuJuceControl::addListener (Listener* listener)
{
    if (listener != nullptr)
        m_listeners.addIfNotAlreadyThere (listener);
}

void ZuJuceControl::addHoverListener (Listener* listener)
{
    if (listener != nullptr)
        m_hoverListeners.addIfNotAlreadyThere (listener);
}

float ZuJuceControl::fineAdjustFactorFor (const juce::MouseEvent& event, bool hostIsProTools) noexcept
{
    const auto& mods = event.mods;
    const bool fine = hostIsProTools ? mods.isCtrlDown() : mods.isShiftDown();
    return fine ? 0.1f : 1.0f;
}

bool ZuJuceControl::isResetModifierDown (const juce::MouseEvent& event, bool hostIsProTools) noexcept
{
    const auto& mods = event.mods;
    return hostIsProTools ? mods.isAltDown() : mods.isCtrlDown();
}

bool ZuJuceControl::isResetModifierDown (const juce::MouseEvent& event)
{
    return isResetModifierDown (event, isHostProTools());
}

void ZuJuceControl::setMoveMode (bool shouldMove, juce::Point<int> origin) noexcept
{
    m_moveMode = shouldMove;
    m_moveOrigin = origin;
}

//==============================================================================
double ZuJuceControl::getNowMs() const noexcept
{
    const auto* root = getRoot();
    return (root != nullptr ? root->getClock() : ZuClock::getDefault()).getMilliseconds();
}

void ZuJuceControl::mouseMove (const juce::MouseEvent&) {}

void ZuJuceControl::mouseEnter (const juce::MouseEvent&)
{
    const juce::Component::BailOutChecker checker (this);
    notifyHover (this);
    if (checker.shouldBailOut())
        return;

    if (m_showsHint)
        if (auto* editor = getEditor())
            editor->showParameterChange (getParameterId());
}

void ZuJuceControl::mouseExit (const juce::MouseEvent&)
{
    notifyHover (nullptr);
}

void ZuJuceControl::storeGroupPressPosition (const juce::MouseEvent& event)
{
    if (m_groupId != -1)
        m_lastDragPoint = event.getEventRelativeTo (getTopLevelComponent()).getPosition();
}

bool ZuJuceControl::beginPressGesture (const juce::MouseEvent& event)
{
    storeGroupPressPosition (event);
    if (consumeMouseDown (event) || isDimmed())
        return false;

    const juce::Component::BailOutChecker checker (this);
    beginGesture();
    return ! checker.shouldBailOut();
}

void ZuJuceControl::mouseDown (const juce::MouseEvent& event)
{
    storeGroupPressPosition (event);
}

void ZuJuceControl::dragMoveAndGroup (const juce::MouseEvent& event)
{
    if (m_moveMode)
    {
        // A quarter of the pointer's speed; integer division truncates towards zero.
        const auto offset = event.getOffsetFromDragStart();
        const ScopedRenderLock lock (*this);
        setBounds (m_moveOrigin.x + offset.x / 4, m_moveOrigin.y + offset.y / 4, getWidth(), getHeight());
    }

    if (m_groupId == -1)
        return;

    auto* topLevel = getTopLevelComponent();
    const auto current = event.getEventRelativeTo (topLevel).getPosition();
    const auto previous = m_lastDragPoint;
    const int steps = (int) previous.getDistanceFrom (current);

    // Every point on the way (both ends included): a fast drag skips no control.
    const juce::Component::BailOutChecker checker (this);
    for (int i = 0; i <= steps && steps > 0; ++i)
    {
        const juce::Point<int> point (previous.x + (current.x - previous.x) * i / steps,
                                      previous.y + (current.y - previous.y) * i / steps);
        if (auto* other = dynamic_cast<ZuJuceControl*> (topLevel->getComponentAt (point)))
            if (other->getGroupId() == m_groupId)
                copyValueTo (other);

        if (checker.shouldBailOut())
            return;
    }

    m_lastDragPoint = current;
}

void ZuJuceControl::mouseDrag (const juce::MouseEvent& event)
{
    dragMoveAndGroup (event);
}

void ZuJuceControl::mouseUp (const juce::MouseEvent&)
{
    m_lastDragPoint = { -1, -1 };
    m_moveMode = false;
}

void ZuJuceControl::setVisible (bool shouldBeVisible)
{
    if (shouldBeVisible == isVisible())
        return;

    {
        const ScopedRenderLock lock (*this);
        juce::Component::setVisible (shouldBeVisible);
    }
    updateAppearance();
}

void ZuJuceControl::paint (juce::Graphics&) {}
