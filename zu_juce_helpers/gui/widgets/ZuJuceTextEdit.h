#pragma once

#include "gui/widgets/ModalTextEditorUser.h"
#include "gui/controls/ZuJuceControlWithHelpers.h"

/**
    A GL-drawn text field. It shows its text (elided to its width) with the
    bitmap font; a click opens its ModalTextEditor over it, and the text
    typed there comes back through editFinished.

    Numeric modes (setNumericMode): 0 any text, 1 integer, 2 decimal. A
    numeric mode keeps a leading "-" and the first run of digits (and "."
    in mode 2) of any text it is given, at most 10 characters, and limits
    typing in the editor to those characters. Bound to a parameter, the
    field and the value follow each other:
    - text to value: mode 1 sets min (integer, 1000) / 1000 (read in 64
      bits, so "9999999999" gives 1.0), mode 2 the decimal number; both
      clamped to 0..1 by the control, with notification;
    - value to text: mode 1 writes round (value x 1000), mode 2 the value
      with six significant digits (1/3 shows "0.333333"). Showing a value
      never writes it back, so a value between the text's steps survives.

    When an edit ends (Return, Escape with the starting text, a click
    elsewhere, focus loss) the text is set and the control's listeners hear
    a value change, also for an unbound field and an unchanged text. The
    text-edit listeners hear every event of the modal editor (text changed,
    Return, Escape, focus lost) with the editor's current text.

    A dimmed field still opens its editor, read-only.

    Seams: the editor shell and panels reach setText, getText,
    setNumericMode, the colour setters, addTextEditListener and, through
    ZuJuceControl, attachToParameter and Listener; derived fields override
    prepareEditor (placement and style of the editor) and editFinished.

    Threads: setters, mouse handling, the modal editor and all listener
    calls on the message thread; setText and every change of what frames
    read (text, display text, font) take the root's render lock. paintGL on
    the render thread reads the display text prepared there, so steady frames
    allocate nothing. paint (software) on the message thread.

    @see ModalTextEditor, ZuJuceReadoutEdit
*/
class ZuJuceTextEdit : public ZuJuceControlWithHelpers,
                       public ModalTextEditorUser,
                       public juce::TextEditor::Listener
{
public:
    /** What the modal editor does, with its current text. Not owned; the
        last added is told first. */
    class TextEditListener
    {
    public:
        virtual ~TextEditListener() = default;
        virtual void textEditTextChanged (ZuJuceTextEdit*, const juce::String&) {}
        virtual void textEditReturnPressed (ZuJuceTextEdit*, const juce::String&) {}
        virtual void textEditEscapePressed (ZuJuceTextEdit*, const juce::String&) {}
        virtual void textEditFocusLost (ZuJuceTextEdit*, const juce::String&) {}
    };

    /** The numeric modes. */
    enum NumericMode
    {
        anyText = 0,
        integerNumber = 1,
        decimalNumber = 2
    };

    explicit ZuJuceTextEdit (const juce::String& name);
    ~ZuJuceTextEdit() override;

    //==============================================================================
    /** Stores the text, filters it, refreshes the display text and, when
        bound, sets the value from it (see the class notes). */
    virtual void setText (const juce::String& text);

    /** Cuts the text to the mode's characters and the maximum length; a
        change goes through setText. */
    virtual void applyInputFilter();

    juce::String getText() const;

    /** The text elided to the field's width (what frames draw). */
    juce::String getDisplayText() const;

    /** The mode (0, 1, 2), a maximum length of 10, the editor's input
        restrictions; a bound field rewrites its text from its value. */
    void setNumericMode (int mode);
    int getNumericMode() const noexcept { return m_numericMode; }
    int getMaximumLength() const noexcept { return m_maximumLength; }

    //==============================================================================
    /** The field's own background and text colours are setBackgroundColour
        and setTextColour; these are the editor's while it is open. */
    void setEditingBackgroundColour (juce::uint32 colour) noexcept { m_editingBackgroundColour = colour; }
    void setEditingTextColour (juce::uint32 colour) noexcept { m_editingTextColour = colour; }
    juce::uint32 getEditingBackgroundColour() const noexcept { return m_editingBackgroundColour; }
    juce::uint32 getEditingTextColour() const noexcept { return m_editingTextColour; }

    /** Appends unless listed; null is ignored. */
    void addTextEditListener (TextEditListener* listener);
    void removeTextEditListener (TextEditListener* listener);

    //==============================================================================
    // ModalTextEditorUser

    /** The editor over this field in screen coordinates, the editing
        colours, DejaVu Sans at the bitmap font's line height, caret on,
        read-only while dimmed, the root's clock for its guard. */
    void prepareEditor() override;

    /** setText, then the control's listeners hear a value change. */
    void editFinished (const juce::String& text) override;

    //==============================================================================
    /** A bound field writes its value as text (see the class notes). */
    void valueChanged() override;

    /** Takes the root's default font when none was chosen. */
    void setEditor (ZuOglEditor* editor) override;

    /** Refreshes the display text for a new font. */
    void fontChanged() override;

    void paintGL (juce::uint32 elapsedMs) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    juce::String getTypeName() const override { return "ZuJuceTextEdit"; }

    //==============================================================================
    // juce::TextEditor::Listener (the modal editor's events, passed on)
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

private:
    using Callback = void (TextEditListener::*) (ZuJuceTextEdit*, const juce::String&);

    void storeText (const juce::String& text, bool writeValue);
    void refreshDisplayText();
    void callTextEditListeners (Callback callback);

    juce::uint32 m_editingBackgroundColour = 0xFF505050;
    juce::uint32 m_editingTextColour = 0xFFFFFFFF;
    juce::String m_text;
    juce::String m_displayText;
    int m_numericMode = anyText;
    int m_maximumLength = 0;
    bool m_writingValueAsText = false;
    juce::Array<TextEditListener*> m_textEditListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceTextEdit)
};
