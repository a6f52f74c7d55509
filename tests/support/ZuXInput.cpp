#include "ZuXInput.h"

#include <ZuEditorInput.h>
#include <ZuXEventDelivery.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace zu::test
{

struct ZuXInput::Connection
{
    Display* display = nullptr;
};

ZuXInput::ZuXInput()
    : m_connection (std::make_unique<Connection>()),
      m_input (std::make_unique<zu::host::EditorInput> ([] { return juce::Point<int>(); })) // at screen coordinates
{
    m_connection->display = XOpenDisplay (nullptr);
}

ZuXInput::~ZuXInput()
{
    if (m_connection->display != nullptr)
        XCloseDisplay (m_connection->display);
}

bool ZuXInput::isAvailable() const noexcept
{
    return m_connection->display != nullptr && m_input->isAvailable();
}

void ZuXInput::click (juce::Point<int> screenPosition)
{
    m_input->click (screenPosition);
}

void ZuXInput::setKeyDown (unsigned long keysym, bool down)
{
    m_input->setKeyDown (keysym, down);
}

void ZuXInput::typeText (const juce::String& text)
{
    m_input->typeText (text);
}

void ZuXInput::pressReturn()
{
    m_input->pressReturn();
}

void ZuXInput::pressEscape()
{
    m_input->pressEscape();
}

void ZuXInput::setFocus (void* nativeWindow)
{
    auto* d = m_connection->display;
    XSetInputFocus (d, (Window) (juce::pointer_sized_uint) nativeWindow, RevertToParent, CurrentTime);
    XSync (d, False);
    zu::host::runMessageLoopUntilXEventsHandled();
}

void ZuXInput::focusRootWindow()
{
    auto* d = m_connection->display;
    XSetInputFocus (d, DefaultRootWindow (d), RevertToParent, CurrentTime);
    XSync (d, False);
    zu::host::runMessageLoopUntilXEventsHandled();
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
