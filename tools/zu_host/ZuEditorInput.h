#pragma once

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <memory>

namespace zu::host
{
/**
    A user's mouse and keyboard on a hosted plug-in's editor, synthesised on
    the X server (XTest) at editor coordinates: the events reach the
    editor's windows (its own and the GL child window the plug-in's copy of
    JUCE made) exactly as a user's would, whatever copy of JUCE draws them.
    Each event (a move, a press, a release, a key down or up) is delivered
    before the next is sent: the server has made it, and the host's message
    loop, which carries the plug-in's X connection while its editor is open,
    has run until that connection has nothing left unread. So the editor has
    seen the pointer enter before a press, and a key pressed before it is
    released. The host then waits, running its message loop, until the
    effect shows.

    @code
    EditorInput input ([&window] { return window.getEditorScreenPosition(); });
    input.click ({ 73, 74 });          // Audio Thru
    input.click ({ 225, 21 });         // the name field
    input.pressEnd();
    input.pressBackspace (20);
    input.typeText ("Stage left");
    input.pressReturn();
    @endcode

    Threads: the thread that owns the object (the host's message thread).
    It talks to the X server on a connection of its own.
*/
class EditorInput
{
public:
    /** origin: where the editor's top-left corner is on the screen now. */
    explicit EditorInput (std::function<juce::Point<int>()> origin);

    /** Leaves the pointer in the screen's bottom-right corner. */
    ~EditorInput();

    /** Whether a display with the XTest extension is there. */
    bool isAvailable() const noexcept;

    //==============================================================================
    void moveTo (juce::Point<int> position);
    void click (juce::Point<int> position);
    void doubleClick (juce::Point<int> position);

    /** Press at from, move in steps to to, release there. */
    void drag (juce::Point<int> from, juce::Point<int> to, int steps = 8);

    /** Wheel notches at a position: positive up, negative down. */
    void wheel (juce::Point<int> position, int notches);

    /** Whether the keyboard focus is on a pop-up window that shows (such as
        the text editor a field opens over itself): typing goes there. */
    bool popupHasKeyboardFocus() const;

    /** Presses and releases the key of each character: ASCII letters,
        digits, space and the punctuation on a US keyboard (shifted as needed). */
    void typeText (const juce::String& text);

    void pressReturn();
    void pressEscape();
    void pressEnd();

    /** Backspace, count times. */
    void pressBackspace (int count = 1);

    /** Presses (down) or releases a key by its X keysym, held in between
        (the server does not repeat it meanwhile). */
    void setKeyDown (unsigned long keysym, bool down);

private:
    juce::Point<int> toScreen (juce::Point<int> position) const;
    void button (int number, bool down);
    void key (unsigned long keysym, bool shifted = false);
    void setKeyRepeat (unsigned int keycode, bool repeat);
    void deliver();

    std::function<juce::Point<int>()> m_origin;
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};
} // namespace zu::host
