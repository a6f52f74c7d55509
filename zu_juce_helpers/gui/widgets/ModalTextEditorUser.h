#pragma once

#include "gui/widgets/ModalTextEditor.h"

/**
    The owner of a ModalTextEditor: anything that lets the user type a text
    over itself (the text edit, the drag control, panels with a name field).

    beginEdit styles the editor through prepareEditor (bounds in screen
    coordinates, colours, font, read-only), gives it the text and opens it;
    the editor calls editFinished with the final text when the edit ends.

    Threads: the message thread only.

    @see ModalTextEditor, ZuJuceTextEdit
*/
class ModalTextEditorUser
{
public:
    ModalTextEditorUser() = default;

    /** An open edit ends without editFinished. */
    virtual ~ModalTextEditorUser();

    /** Styles and places the editor before it opens. */
    virtual void prepareEditor() = 0;

    /** prepareEditor, the editor's text := text (listeners told), then the
        edit opens with this user as the receiver. */
    virtual void beginEdit (const juce::String& text);

    /** The edit has ended with this text. */
    virtual void editFinished (const juce::String& text) = 0;

    ModalTextEditor& getModalEditor() noexcept { return m_modalEditor; }
    const ModalTextEditor& getModalEditor() const noexcept { return m_modalEditor; }

private:
    ModalTextEditor m_modalEditor;

    JUCE_DECLARE_NON_COPYABLE (ModalTextEditorUser)
};
