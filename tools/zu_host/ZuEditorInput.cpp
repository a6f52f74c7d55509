#include "ZuEditorInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <thread>

namespace zu::host
{
namespace
{
// X's numbers for the left button and the wheel's two directions.
constexpr int leftButton = 1;
constexpr int wheelUp = 4;
constexpr int wheelDown = 5;

// Long enough apart that JUCE sees two clicks, short enough to be a double click.
constexpr int doubleClickGapMs = 60;

// A key is held this long, and the next one waits as long: JUCE reads the
// keyboard's state while it handles a key event, so a key released before
// the plug-in saw it pressed may be lost.
constexpr int keyHoldMs = 8;

/** Lets the host's message loop run (it carries the plug-in's X events while an editor is open). */
void runMessageLoop (int milliseconds)
{
    if (auto* mm = juce::MessageManager::getInstanceWithoutCreating(); mm != nullptr && mm->isThisTheMessageThread())
        mm->runDispatchLoopUntil (milliseconds);
    else
        std::this_thread::sleep_for (std::chrono::milliseconds (milliseconds));
}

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
    if (m_connection->display != nullptr)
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

void EditorInput::flush()
{
    XSync (m_connection->display, False);
}

//==============================================================================
void EditorInput::moveTo (juce::Point<int> position)
{
    if (! isAvailable())
        return;

    const auto screen = toScreen (position);
    XTestFakeMotionEvent (m_connection->display, -1, screen.x, screen.y, CurrentTime);
    flush();
}

void EditorInput::button (int number, bool down)
{
    XTestFakeButtonEvent (m_connection->display, (unsigned) number, down ? True : False, CurrentTime);
    flush();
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
    click (position);
    runMessageLoop (doubleClickGapMs);
    click (position);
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
void EditorInput::key (unsigned long keysym, bool shifted)
{
    if (! isAvailable())
        return;

    auto* d = m_connection->display;
    const auto code = XKeysymToKeycode (d, (KeySym) keysym);
    if (code == 0)
        return;

    const auto shift = XKeysymToKeycode (d, XK_Shift_L);

    if (shifted)
        XTestFakeKeyEvent (d, shift, True, CurrentTime);

    XTestFakeKeyEvent (d, code, True, CurrentTime);
    flush();
    runMessageLoop (keyHoldMs);
    XTestFakeKeyEvent (d, code, False, CurrentTime);

    if (shifted)
        XTestFakeKeyEvent (d, shift, False, CurrentTime);

    flush();
    runMessageLoop (keyHoldMs);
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
