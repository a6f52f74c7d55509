#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace zu::host
{
class EditorInput;
}

namespace zu::test
{

/**
    Real input on the X display the tests run on (Xvfb): pointer clicks and
    key presses through the XTest extension, the keyboard focus, and a grab
    of what the screen shows (every window, OpenGL ones included), all on a
    connection of its own. The events reach JUCE's windows as a user's
    would; run the message loop afterwards to let JUCE handle them.

    @code
    ZuXInput input;
    input.click (field.getScreenBounds().getCentre());
    input.typeText ("abc");
    input.pressReturn();
    @endcode

    Threads: the test's thread, the message thread.
*/
class ZuXInput
{
public:
    ZuXInput();
    ~ZuXInput();

    /** Whether the display and the XTest extension are there. */
    bool isAvailable() const noexcept;

    /** Moves the pointer there and clicks the left button. */
    void click (juce::Point<int> screenPosition);

    /** Presses and releases the key of each character (what a US keyboard
        types directly). */
    void typeText (const juce::String& text);

    void pressReturn();
    void pressEscape();

    /** The keyboard focus to this X window (a peer's native handle). */
    void setFocus (void* nativeWindow);

    /** The keyboard focus to the root window: away from every JUCE window. */
    void focusRootWindow();

    /** Presses (down) or releases a key by its X keysym: held in between
        (the server does not repeat it meanwhile). */
    void setKeyDown (unsigned long keysym, bool down);

    /** The X window that has the keyboard focus. */
    void* getFocus();

    /** What the screen shows in this area, opaque ARGB. */
    juce::Image grab (juce::Rectangle<int> screenArea);

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<zu::host::EditorInput> m_input; // the pointer and keys, each event handled before the next
};

} // namespace zu::test
