#include "ZuXInput.h"

#include <ZuXEventDelivery.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace zu::test
{

struct ZuXInput::Connection
{
    Display* display = nullptr;
    bool hasXTest = false;
};

ZuXInput::ZuXInput()
    : m_connection (std::make_unique<Connection>())
{
    m_connection->display = XOpenDisplay (nullptr);
    if (m_connection->display != nullptr)
    {
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        m_connection->hasXTest = XTestQueryExtension (m_connection->display, &eventBase, &errorBase, &major, &minor) != 0;
    }
}

ZuXInput::~ZuXInput()
{
    if (m_connection->display != nullptr)
        XCloseDisplay (m_connection->display);
}

bool ZuXInput::isAvailable() const noexcept
{
    return m_connection->display != nullptr && m_connection->hasXTest;
}

void ZuXInput::deliver()
{
    XSync (m_connection->display, False);
    zu::host::runMessageLoopUntilXEventsHandled();
}

void ZuXInput::click (juce::Point<int> screenPosition)
{
    // Each event handled before the next: JUCE has seen the pointer enter
    // before the press, and the press before the release.
    auto* d = m_connection->display;
    XTestFakeMotionEvent (d, -1, screenPosition.x, screenPosition.y, CurrentTime);
    deliver();
    XTestFakeButtonEvent (d, 1, True, CurrentTime);
    deliver();
    XTestFakeButtonEvent (d, 1, False, CurrentTime);
    deliver();
}

void ZuXInput::pressKeysym (unsigned long keysym)
{
    auto* d = m_connection->display;
    const auto code = XKeysymToKeycode (d, (KeySym) keysym);
    if (code == 0)
        return;
    XTestFakeKeyEvent (d, code, True, CurrentTime);
    deliver();
    XTestFakeKeyEvent (d, code, False, CurrentTime);
    deliver();
}

void ZuXInput::setKeyDown (unsigned long keysym, bool down)
{
    auto* d = m_connection->display;
    const auto code = XKeysymToKeycode (d, (KeySym) keysym);
    if (code == 0)
        return;
    XTestFakeKeyEvent (d, code, down ? True : False, CurrentTime);
    deliver();
}

void ZuXInput::typeText (const juce::String& text)
{
    for (auto c : text)
    {
        // Latin-1 keysyms equal their characters for these.
        if (juce::CharacterFunctions::isLetterOrDigit (c) || c == ' ' || c == '.' || c == '-')
            pressKeysym ((unsigned long) c);
    }
}

void ZuXInput::pressReturn()
{
    pressKeysym (XK_Return);
}

void ZuXInput::pressEscape()
{
    pressKeysym (XK_Escape);
}

void ZuXInput::setFocus (void* nativeWindow)
{
    auto* d = m_connection->display;
    XSetInputFocus (d, (Window) (juce::pointer_sized_uint) nativeWindow, RevertToParent, CurrentTime);
    deliver();
}

void ZuXInput::focusRootWindow()
{
    auto* d = m_connection->display;
    XSetInputFocus (d, DefaultRootWindow (d), RevertToParent, CurrentTime);
    deliver();
}

void* ZuXInput::getFocus()
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus (m_connection->display, &focus, &revert);
    return (void*) (juce::pointer_sized_uint) focus;
}

juce::Image ZuXInput::grab (juce::Rectangle<int> screenArea)
{
    auto* d = m_connection->display;
    auto* xImage = XGetImage (d, DefaultRootWindow (d), screenArea.getX(), screenArea.getY(), (unsigned) screenArea.getWidth(), (unsigned) screenArea.getHeight(), AllPlanes, ZPixmap);
    if (xImage == nullptr)
        return {};

    juce::Image picture (juce::Image::ARGB, screenArea.getWidth(), screenArea.getHeight(), false);
    for (int y = 0; y < screenArea.getHeight(); ++y)
        for (int x = 0; x < screenArea.getWidth(); ++x)
            picture.setPixelAt (x, y, juce::Colour ((juce::uint32) XGetPixel (xImage, x, y) | 0xFF000000u));

    XDestroyImage (xImage);
    return picture;
}

} // namespace zu::test
