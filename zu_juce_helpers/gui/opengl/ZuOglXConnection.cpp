// Alone in its file: the X headers define macros (None, Bool, Status ...)
// that nothing else should see.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/opengl/ZuOglXConnection.h"

#include <dlfcn.h>

namespace
{
// libX11 1.7 and later let a connection's owner decide what its break means
// (XSetIOErrorExitHandler); without it, a break ends the process. Looked up
// at run time, as JUCE loads libX11 at run time too.
using SetExitHandler = void (*) (::Display*, void (*) (::Display*, void*), void*);

SetExitHandler findSetExitHandler()
{
    static const SetExitHandler function = [] {
        void* library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        auto* found = library != nullptr ? reinterpret_cast<SetExitHandler> (dlsym (library, "XSetIOErrorExitHandler")) : nullptr;
        if (library != nullptr)
            dlclose (library);
        return found;
    }();
    return function;
}

void markLost (::Display*, void* lost)
{
    *static_cast<bool*> (lost) = true;
}

// The connection in use, and the process-wide handler that was there.
::Display* displayInUse = nullptr;
XIOErrorHandler previousIoHandler = nullptr;

int onIoError (::Display* display)
{
    // Ours: returning lets Xlib go on to the connection's own exit handler,
    // which notes the loss. Anyone else's: as before.
    if (display == displayInUse)
        return 0;
    return previousIoHandler != nullptr ? previousIoHandler (display) : 0;
}
} // namespace

ZuOglXConnection::ZuOglXConnection (const char* displayName)
{
    // Without the exit handler a break could not be survived: no connection.
    auto* setExitHandler = findSetExitHandler();
    if (setExitHandler == nullptr)
        return;

    auto* display = juce::X11Symbols::getInstance()->xOpenDisplay (displayName);
    if (display == nullptr)
        return;

    setExitHandler (display, markLost, &m_lost);
    m_display = display;
}

ZuOglXConnection::~ZuOglXConnection()
{
    if (m_display == nullptr || m_lost)
        return;

    const Use use (*this);
    juce::X11Symbols::getInstance()->xCloseDisplay (static_cast<::Display*> (m_display));
}

bool ZuOglXConnection::sync()
{
    if (m_display == nullptr || m_lost)
        return false;

    const Use use (*this);
    juce::X11Symbols::getInstance()->xSync (static_cast<::Display*> (m_display), False);
    return ! m_lost;
}

int ZuOglXConnection::getFileDescriptor() const noexcept
{
    return m_display != nullptr ? juce::X11Symbols::getInstance()->xConnectionNumber (static_cast<::Display*> (m_display)) : -1;
}

//==============================================================================
ZuOglXConnection::Use::Use (ZuOglXConnection& connection)
    : m_nested (displayInUse != nullptr && displayInUse == connection.m_display)
{
    if (m_nested)
        return;

    jassert (displayInUse == nullptr);
    displayInUse = static_cast<::Display*> (connection.m_display);
    previousIoHandler = juce::X11Symbols::getInstance()->xSetIOErrorHandler (onIoError);
}

ZuOglXConnection::Use::~Use()
{
    if (m_nested)
        return;

    juce::X11Symbols::getInstance()->xSetIOErrorHandler (previousIoHandler);
    displayInUse = nullptr;
    previousIoHandler = nullptr;
}
