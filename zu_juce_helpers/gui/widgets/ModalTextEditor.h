#pragma once

#include "core/system/ZuClock.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ModalTextEditorUser;

/**
    A real juce::TextEditor that types over a GL-drawn field: while an edit
    runs it is a temporary, always-on-top desktop window (override-redirect
    on X11) exactly over the field, modal, holding the keyboard, and it
    hands the text back to its user (ModalTextEditorUser::editFinished) when
    the edit ends.

    What ends an edit: Return (the typed text), Escape (the starting text),
    a click the modal state blocks (as Return), and the loss of the keyboard
    focus (as Return). None of them ends it within the first 500 ms (on the
    user's clock): a click elsewhere right after the click that opened it
    leaves it open.

    The window is shown by the first tick of a 1 ms timer that runs while
    the edit is open. A desktop window receives the focus only once the
    window system has mapped it, so during the first 500 ms a tick that finds
    the window without the focus grabs it again instead of ending the edit;
    after that, a tick that finds it without the focus ends the edit. Focus
    loss reported by the window system ends the edit at the next tick, never
    from inside the window's own focus handling (the window goes when the
    edit ends).

    Return and Escape work on a read-only editor too (a dimmed field opens
    read-only), so it can always be closed from the keyboard.

    Threads: the message thread only.

    @see ModalTextEditorUser, ZuJuceTextEdit
*/
class ModalTextEditor : public juce::TextEditor,
                        public juce::TextEditor::Listener,
                        private juce::Timer
{
public:
    /** Endings within this time after startEditing are refused. */
    static constexpr double guardMs = 500.0;

    ModalTextEditor();

    /** Ends an open edit without handing the text back. */
    ~ModalTextEditor() override;

    //==============================================================================
    /** The clock of the 500 ms guard (the default clock until set); must
        outlive the editor's use of it. */
    void setClock (const ZuClock& clock) noexcept { m_clock = &clock; }

    /** The look of an edit: text and background colours, DejaVu Sans (the
        editors' font on this platform) at the height for all the text, a
        visible caret, read-only or not. */
    void applyLook (juce::Colour text, juce::Colour background, float fontHeight, bool readOnly);

    /** Opens an edit for the user: remembers the current text as the
        starting text and the time, starts the 1 ms timer (whose first tick
        shows the window). */
    void startEditing (ModalTextEditorUser* user);

    /** The ending rule: refused (false) within the guard time; otherwise
        leaves the modal state, removes the window and hands the editor's text
        to the user. @returns whether the edit is closed now */
    bool finishEditing();

    /** Closes the window without handing anything back (the user goes). */
    void cancelEditing();

    //==============================================================================
    bool isEditing() const noexcept { return m_user != nullptr; }
    ModalTextEditorUser* getUser() const noexcept { return m_user; }
    bool isShown() const noexcept { return m_shown; }
    const juce::String& getStartingText() const noexcept { return m_startingText; }

    //==============================================================================
    void focusLost (FocusChangeType cause) override;
    void inputAttemptWhenModal() override;
    bool keyPressed (const juce::KeyPress& key) override;

    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;

private:
    void timerCallback() override;
    void show();

    /** Timer off, out of the modal state, the window off the desktop. */
    void close();

    /** Return, Escape and blocked clicks: give the focus away, end, repaint. */
    void endNow();

    bool isWithinGuard() const noexcept;

    ModalTextEditorUser* m_user = nullptr;
    bool m_shown = false;
    bool m_focusLossPending = false;
    juce::String m_startingText;
    double m_startMs = 0.0;
    const ZuClock* m_clock = &ZuClock::getDefault();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModalTextEditor)
};
