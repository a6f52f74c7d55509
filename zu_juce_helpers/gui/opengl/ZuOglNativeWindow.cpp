// The X server's view of a window, through JUCE's own X connection and its
// run-time bound Xlib (no link to libX11). Alone in its file: the X headers
// that this needs define macros (None, Bool, Status ...) nothing else should see.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/opengl/ZuOglScreenWatcher.h"

bool zu::isNativeWindowViewable (void* nativeHandle)
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr || nativeHandle == nullptr)
        return true;

    XWindowAttributes attributes {};
    const juce::XWindowSystemUtilities::ScopedXLock xLock;
    if (juce::X11Symbols::getInstance()->xGetWindowAttributes (display, (::Window) (juce::pointer_sized_uint) nativeHandle, &attributes) == 0)
        return true;

    return attributes.map_state == IsViewable;
}
