#include "gui/widgets/ZuJuceResizableCornerComponent.h"

#include "gui/opengl/ZuOglComponent.h"

#include <atomic>

namespace
{
// The throttle's next allowed time, shared by every grip; -1 before the first drag.
std::atomic<juce::int64> nextResizeMs { -1 };

/** Whether a drag at this time may resize, claiming the next 100 ms if so. */
bool claimResizeStep (juce::int64 nowMs)
{
    auto next = nextResizeMs.load();
    // The first drag, or a clock behind the last claim (another editor's): start from now.
    if (next < 0 || nowMs < next - (juce::int64) ZuJuceResizableCornerComponent::throttleMs)
        next = nowMs;
    if (nowMs < next)
        return false;
    nextResizeMs.store (nowMs + (juce::int64) ZuJuceResizableCornerComponent::throttleMs);
    return true;
}
} // namespace

ZuJuceResizableCornerComponent::ZuJuceResizableCornerComponent()
    : juce::Component (juce::String()), ZuOglChildComponent (juce::String())
{
    setMouseCursor (juce::MouseCursor::BottomRightCornerResizeCursor);
}

ZuJuceResizableCornerComponent::~ZuJuceResizableCornerComponent() = default;

//==============================================================================
bool ZuJuceResizableCornerComponent::hitTest (int x, int y)
{
    const int w = getWidth(), h = getHeight();
    if (w < 1)
        return false;
    return y >= (h - h * x / w) - h / 4;
}

void ZuJuceResizableCornerComponent::requestSwapInterval (int interval)
{
    auto* root = getRoot();
    if (root == nullptr || ! root->getContext().isAttached())
        return;
    root->getContext().executeOnGLThread ([interval] (juce::OpenGLContext& context) { context.setSwapInterval (interval); }, false);
}

void ZuJuceResizableCornerComponent::mouseDown (const juce::MouseEvent&)
{
    requestSwapInterval (0);
    if (m_target == nullptr)
        return;

    m_startBounds = m_target->getBounds();
    if (m_constrainer != nullptr)
        m_constrainer->resizeStart();
}

void ZuJuceResizableCornerComponent::mouseDrag (const juce::MouseEvent& event)
{
    const auto* root = getRoot();
    const auto nowMs = (juce::int64) (root != nullptr ? root->getClock() : ZuClock::getDefault()).getMilliseconds();
    if (! claimResizeStep (nowMs) || m_target == nullptr)
        return;

    const auto bounds = m_startBounds.withSize (m_startBounds.getWidth() + event.getDistanceFromDragStartX(),
                                                m_startBounds.getHeight() + event.getDistanceFromDragStartY());
    if (m_constrainer != nullptr)
        m_constrainer->setBoundsForComponent (m_target, bounds, false, false, true, true);
    else if (auto* positioner = m_target->getPositioner())
        positioner->applyNewBounds (bounds);
    else
        m_target->setBounds (bounds);
}

void ZuJuceResizableCornerComponent::mouseUp (const juce::MouseEvent&)
{
    requestSwapInterval (1);
    if (m_constrainer != nullptr)
        m_constrainer->resizeEnd();
}

//==============================================================================
void ZuJuceResizableCornerComponent::paintGL (juce::uint32)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const float f = juce::jmin (w, h) * 0.075f;

    for (float e = 0.0f; e < 1.0f; e += 0.3f)
    {
        drawGradientLine ({ (int) (e * w), (int) (h + 1.0f) }, 0xFF808080, { (int) (w + 1.0f), (int) (e * h) }, 0xFF808080);
        drawGradientLine ({ (int) (e * w + f), (int) (h + 1.0f) }, 0xFF505050, { (int) (w + 1.0f), (int) (e * h + f) }, 0xFF505050);
    }
}
