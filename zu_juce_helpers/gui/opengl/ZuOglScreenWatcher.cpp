#include "gui/opengl/ZuOglScreenWatcher.h"

namespace
{
bool isOnScreen (juce::Component& component)
{
    // Without a window JUCE renders nothing; a frame asked for directly draws.
    auto* peer = component.getPeer();
    if (peer == nullptr)
        return true;

    return component.isShowing() && zu::isNativeWindowViewable (peer->getNativeHandle());
}
} // namespace

ZuOglScreenWatcher::ZuOglScreenWatcher (juce::Component& surface, ZuOglFramePacer& pacer)
    : juce::ComponentMovementWatcher (&surface),
      m_surface (surface),
      m_pacer (pacer)
{
    updateRefreshRate();
    update();
}

ZuOglScreenWatcher::~ZuOglScreenWatcher()
{
    stopTimer();
}

void ZuOglScreenWatcher::update()
{
    auto* peer = m_surface.getPeer();

    // Polling only while there is a window whose state JUCE does not report.
    if (peer == nullptr)
        stopTimer();
    else if (! isTimerRunning())
        startTimer (pollIntervalMs);

    const bool onScreen = isOnScreen (m_surface);
    m_pacer.setOnScreen (onScreen);
    if (onScreen != m_onScreen)
    {
        m_onScreen = onScreen;
        if (onScreenChanged)
            onScreenChanged (onScreen);
    }
}

void ZuOglScreenWatcher::updateRefreshRate()
{
    // Only where the surface is, or goes: finding that out asks the X server.
    if (m_surface.getPeer() != nullptr)
        if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (m_surface.getScreenBounds()))
            m_pacer.setRefreshRate (display->verticalFrequencyHz.value_or (0.0));
}

void ZuOglScreenWatcher::componentMovedOrResized (bool, bool)
{
    updateRefreshRate();
    update();
}

void ZuOglScreenWatcher::componentPeerChanged()
{
    updateRefreshRate();
    update();
}

void ZuOglScreenWatcher::componentVisibilityChanged() { update(); }

void ZuOglScreenWatcher::timerCallback() { update(); }
