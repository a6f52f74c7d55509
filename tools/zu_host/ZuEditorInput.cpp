#include "ZuEditorInput.h"
#include "ZuXEventDelivery.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <set>

namespace zu::host
{
namespace
{
// X's numbers for the left button and the wheel's two directions.
constexpr int leftButton = 1;
constexpr int wheelUp = 4;
constexpr int wheelDown = 5;

/** The unshifted key of each shifted character on a US keyboard. */
unsigned long unshiftedKeysymOf (juce::juce_wchar c, bool& shifted)
{
    static const char* const shiftedChars = "~!@#$%^&*()_+{}|:\"<>?";
    static const char* const plainChars = "`1234567890-=[]\\;',./";
    shifted = false;

    if (c >= 'A' && c <= 'Z')
    {
        shifted = true;
        return (unsigned long) (c - 'A' + 'a');
    }

    for (int i = 0; shiftedChars[i] != 0; ++i)
    {
        if ((juce::juce_wchar) shiftedChars[i] == c)
        {
            shifted = true;
            return (unsigned long) (unsigned char) plainChars[i];
        }
    }

    // Latin-1 keysyms equal their characters.
    return (unsigned long) c;
}
} // namespace

struct EditorInput::Connection
{
    Display* display = nullptr;
    bool hasXTest = false;
    std::set<unsigned int> repeatingKeys; // held now, repeat to be turned on again at release
};

EditorInput::EditorInput (std::function<juce::Point<int>()> origin)
    : m_origin (std::move (origin)),
      m_connection (std::make_unique<Connection>())
{
    m_connection->display = XOpenDisplay (nullptr);
    if (m_connection->display != nullptr)
    {
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        m_connection->hasXTest = XTestQueryExtension (m_connection->display, &eventBase, &errorBase, &major, &minor) != 0;
    }
}

EditorInput::~EditorInput()
{
    if (m_connection->display == nullptr)
        return;

    // The pointer leaves for the screen's far corner, where no window is
    // opened: a window later mapped under it would be hovered.
    if (isAvailable())
    {
        auto* d = m_connection->display;
        const int screen = DefaultScreen (d);
        XTestFakeMotionEvent (d, screen, DisplayWidth (d, screen) - 1, DisplayHeight (d, screen) - 1, CurrentTime);
        XSync (d, False);
    }
    XCloseDisplay (m_connection->display);
}

bool EditorInput::isAvailable() const noexcept
{
    return m_connection->display != nullptr && m_connection->hasXTest;
}

juce::Point<int> EditorInput::toScreen (juce::Point<int> position) const
{
    return position + (m_origin ? m_origin() : juce::Point<int>());
}

void EditorInput::deliver()
{
    // Once the server has answered, it has made the events and queued them
    // to the clients whose windows take them.
    XSync (m_connection->display, False);
    runMessageLoopUntilXEventsHandled();
}

bool EditorInput::popupHasKeyboardFocus() const
{
    if (! isAvailable())
        return false;

    auto* d = m_connection->display;
    ::Window focus = 0;
    int revertTo = 0;
    XGetInputFocus (d, &focus, &revertTo);
    if (focus == None || focus == PointerRoot)
        return false;

    XWindowAttributes attributes {};
    return XGetWindowAttributes (d, focus, &attributes) != 0 && attributes.override_redirect == True && attributes.map_state == IsViewable;
}

//==============================================================================
void EditorInput::moveTo (juce::Point<int> position)
{
    if (! isAvailable())
        return;

    const auto screen = toScreen (position);
    XTestFakeMotionEvent (m_connection->display, -1, screen.x, screen.y, CurrentTime);
    deliver();
}

void EditorInput::button (int number, bool down)
{
    XTestFakeButtonEvent (m_connection->display, (unsigned) number, down ? True : False, CurrentTime);
    deliver();
}

void EditorInput::click (juce::Point<int> position)
{
    if (! isAvailable())
        return;

    moveTo (position);
    button (leftButton, true);
    button (leftButton, false);
}

void EditorInput::doubleClick (juce::Point<int> position)
{
    if (! isAvailable())
        return;

    // JUCE counts a second press as a double click by the server's time
    // stamps (within 400 ms), which a busy machine's deliveries between the
    // presses could stretch: the pointer is seen first, then the four button
    // events go out together, in order, as a user's fingers send them.
    moveTo (position);
    auto* d = m_connection->display;
    for (int i = 0; i < 2; ++i)
    {
        XTestFakeButtonEvent (d, leftButton, True, CurrentTime);
        XTestFakeButtonEvent (d, leftButton, False, CurrentTime);
    }
    deliver();
}

void EditorInput::drag (juce::Point<int> from, juce::Point<int> to, int steps)
{
    if (! isAvailable())
        return;

    moveTo (from);
    button (leftButton, true);
    steps = juce::jmax (1, steps);
    for (int i = 1; i <= steps; ++i)
        moveTo (from + (to - from) * i / steps);
    button (leftButton, false);
}

void EditorInput::wheel (juce::Point<int> position, int notches)
{
    if (! isAvailable())
        return;

    moveTo (position);
    const int number = notches > 0 ? wheelUp : wheelDown;
    for (int i = 0; i < std::abs (notches); ++i)
    {
        button (number, true);
        button (number, false);
    }
}

//==============================================================================
void EditorInput::setKeyDown (unsigned long keysym, bool down)
{
    if (! isAvailable())
        return;

    auto* d = m_connection->display;
    const auto code = XKeysymToKeycode (d, (KeySym) keysym);
    if (code == 0)
        return;

    // A key stays down until the plug-in has seen it, however long a busy
    // machine takes: the server must not repeat it meanwhile (its repeat
    // starts after about 660 ms), so repeat is off for the key while held.
    if (down)
    {
        XKeyboardState keyboard {};
        XGetKeyboardControl (d, &keyboard);
        if ((keyboard.auto_repeats[code / 8] & (1 << (code % 8))) != 0)
            m_connection->repeatingKeys.insert (code);
        setKeyRepeat (code, false);
    }

    XTestFakeKeyEvent (d, code, down ? True : False, CurrentTime);
    deliver();

    if (! down && m_connection->repeatingKeys.erase (code) > 0)
        setKeyRepeat (code, true);
}

void EditorInput::setKeyRepeat (unsigned int keycode, bool repeat)
{
    XKeyboardControl control {};
    control.key = (int) keycode;
    control.auto_repeat_mode = repeat ? AutoRepeatModeOn : AutoRepeatModeOff;
    XChangeKeyboardControl (m_connection->display, KBKey | KBAutoRepeatMode, &control);
    XSync (m_connection->display, False);
}

void EditorInput::key (unsigned long keysym, bool shifted)
{
    // JUCE reads the keyboard's state while it handles a key: each key is
    // released only once the plug-in has seen it pressed.
    if (shifted)
        setKeyDown (XK_Shift_L, true);
    setKeyDown (keysym, true);
    setKeyDown (keysym, false);
    if (shifted)
        setKeyDown (XK_Shift_L, false);
}

void EditorInput::typeText (const juce::String& text)
{
    for (auto c : text)
    {
        if (c < 32 || c > 126)
            continue; // only what a US keyboard types directly

        bool shifted = false;
        const auto keysym = unshiftedKeysymOf (c, shifted);
        key (keysym, shifted);
    }
}

void EditorInput::pressReturn()
{
    key (XK_Return);
}

void EditorInput::pressEscape()
{
    key (XK_Escape);
}

void EditorInput::pressEnd()
{
    key (XK_End);
}

void EditorInput::pressBackspace (int count)
{
    for (int i = 0; i < count; ++i)
        key (XK_BackSpace);
}
} // namespace zu::host
