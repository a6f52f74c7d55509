/*
 * Runs one edit at a time in a borderless desktop window. startEditing records the user, the
 * starting text and the start time, then starts a 1 ms timer. The timer's first tick shows the
 * window modal and with the keyboard focus, and later ticks watch the focus. Return, Escape,
 * blocked clicks and focus loss all end the edit through finishEditing, which refuses during the
 * guard time and otherwise closes the window before handing the text over. m_user marks an open
 * edit: once it is null, the next tick stops the timer.
 */
#include "gui/widgets/ModalTextEditor.h"

#include "gui/widgets/ModalTextEditorUser.h"

#include <utility>

ModalTextEditor::ModalTextEditor()
    : juce::TextEditor ("ModalTextEditor")
{
    setOpaque (true);
    setAlwaysOnTop (true);
    setPopupMenuEnabled (false);
    setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xFF505050));
    setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000));
    setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000));
    setColour (juce::TextEditor::shadowColourId, juce::Colour (0x00000000));
    setColour (juce::TextEditor::highlightColourId, juce::Colour (0xFF000000));
    setColour (juce::TextEditor::highlightedTextColourId, juce::Colour (0xFFFFFFFF));
    // Listens to itself, so Return and Escape arrive in textEditorReturnKeyPressed and
    // textEditorEscapeKeyPressed.
    addListener (this);
}

ModalTextEditor::~ModalTextEditor()
{
    // Closes while the object is still whole; the user gets no editFinished.
    cancelEditing();
    removeListener (this);
}

//==============================================================================
void ModalTextEditor::startEditing (ModalTextEditorUser* user)
{
    m_user = user;
    m_shown = false;
    m_focusLossPending = false;
    m_startingText = getText();
    m_startMs = m_clock->getMilliseconds();
    startTimer (1);
    juce::TextEditor::focusGained (focusChangedDirectly);
}

bool ModalTextEditor::finishEditing()
{
    // A refused ending leaves the edit, its timer and the window as they are.
    if (isWithinGuard())
        return false;

    // The user may open another edit from its callback.
    auto* user = std::exchange (m_user, nullptr);
    // Closing first means that a new edit opened from inside editFinished is not closed again by
    // this call.
    close();
    if (user != nullptr)
        user->editFinished (getText());
    return true;
}

void ModalTextEditor::cancelEditing()
{
    m_user = nullptr;
    close();
}

void ModalTextEditor::close()
{
    m_shown = false;
    m_focusLossPending = false;
    stopTimer();
    // Each step is checked first, so close also works on an edit that never reached the desktop,
    // as when called from the destructor.
    if (isCurrentlyModal (false))
        exitModalState (0);
    if (isOnDesktop())
        removeFromDesktop();
}

bool ModalTextEditor::isWithinGuard() const noexcept
{
    // Example: for an edit started at 1000 ms, at 1400 ms the gap of 400 is under 500 and still
    // guards; from 1500 ms endings go through.
    return m_clock->getMilliseconds() - m_startMs < guardMs;
}

//==============================================================================
void ModalTextEditor::show()
{
    m_shown = true;

    // A host without a display has nowhere to show the window.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        juce::Logger::writeToLog ("ERROR: ModalTextEditor: no display to open the text editor on");
        cancelEditing();
        return;
    }

    addToDesktop (juce::ComponentPeer::windowIsTemporary);
    setVisible (true);
    if (! isCurrentlyModal (false))
        enterModalState (true, nullptr, false);
    grabKeyboardFocus();
    toFront (true);
    repaint();
}

void ModalTextEditor::timerCallback()
{
    if (m_user == nullptr)
    {
        stopTimer();
        return;
    }

    if (! m_shown)
    {
        show();
        // show cancels the edit when there is no display, and the edit is then over.
        if (m_user == nullptr)
            return;
    }

    // The flag is cleared even when finishEditing refuses within the guard; the focus check below
    // then grabs the focus back.
    if (std::exchange (m_focusLossPending, false) && finishEditing())
        return;

    auto* peer = getPeer();
    if (peer == nullptr)
        return;

    // Not focused yet: the window may not be mapped; grabbing succeeds once it is.
    const bool windowFocused = peer->isFocused();
    if (isWithinGuard())
    {
        if (! windowFocused || ! hasKeyboardFocus (true))
            grabKeyboardFocus();
        return;
    }

    if (windowFocused)
        return;

    // Past the guard finishEditing cannot refuse, so a tick without the window focus ends the
    // edit.
    giveAwayKeyboardFocus();
    finishEditing();
    repaint();
}

void ModalTextEditor::endNow()
{
    // Giving the focus away runs focusLost and other listeners, which may delete this editor; the
    // checker reports that.
    const juce::Component::BailOutChecker checker (this);
    giveAwayKeyboardFocus();
    if (checker.shouldBailOut())
        return;

    // Within the guard the ending is refused and the flag set by focusLost stays, so the next tick
    // tries again and then takes the focus back.
    if (finishEditing())
        m_focusLossPending = false;
    if (! checker.shouldBailOut())
        repaint();
}

//==============================================================================
void ModalTextEditor::focusLost (FocusChangeType cause)
{
    // Often called from inside the window's own focus handling, where the
    // window cannot be removed: the next tick ends the edit.
    if (m_user != nullptr)
    {
        m_focusLossPending = true;
        if (! isTimerRunning())
            startTimer (1);
    }
    juce::TextEditor::focusLost (cause);
}

void ModalTextEditor::inputAttemptWhenModal()
{
    endNow();
}

bool ModalTextEditor::keyPressed (const juce::KeyPress& key)
{
    if (isReadOnly())
    {
        // For a read-only editor the listener calls are made by hand, so a read-only edit can
        // still be closed from the keyboard.
        if (key == juce::KeyPress::returnKey)
        {
            returnPressed();
            return true;
        }
        if (key == juce::KeyPress::escapeKey)
        {
            escapePressed();
            return true;
        }
    }
    return juce::TextEditor::keyPressed (key);
}

void ModalTextEditor::textEditorReturnKeyPressed (juce::TextEditor&)
{
    endNow();
}

void ModalTextEditor::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    const juce::Component::BailOutChecker checker (this);
    // Restores the starting text with notification; a listener may delete this editor, hence the
    // check.
    setText (m_startingText, true);
    if (! checker.shouldBailOut())
        endNow();
}

void ModalTextEditor::applyLook (juce::Colour text, juce::Colour background, float fontHeight, bool readOnly)
{
    setColour (juce::TextEditor::textColourId, text);
    setColour (juce::TextEditor::backgroundColourId, background);

    const juce::Font editorFont ("DejaVu Sans", juce::jlimit (0.1f, 10000.0f, fontHeight), juce::Font::plain);
    setFont (editorFont);
    // setFont covers text typed later; this restyles the text already present.
    applyFontToAllText (editorFont);
    applyColourToAllText (text);

    setCaretVisible (true);
    setReadOnly (readOnly);
}
