/*
 * Lays a text edit over a read-out's value part and keeps it in step: editor, colour and bounds
 * changes go first to the read-out, then to the text edit.
 */
#include "gui/widgets/ZuJuceReadoutEdit.h"

ZuJuceReadoutEdit::ZuJuceReadoutEdit (const juce::String& name)
    : ZuJuceReadout (name),
      m_textEdit (name + ":Edit")
{
    addAndMakeVisible (m_textEdit);
}

ZuJuceReadoutEdit::~ZuJuceReadoutEdit() = default;

void ZuJuceReadoutEdit::setValueColours (juce::uint32 a, juce::uint32 b)
{
    ZuJuceReadout::setValueColours (a, b);
    {
        const ScopedRenderLock lock (*this);
        // The text colour is set under the render lock; a and b are kept for the getters.
        m_textEdit.setTextColour (a);
    }
    m_valueColourA = a;
    m_valueColourB = b;
}

void ZuJuceReadoutEdit::setEditor (ZuOglEditor* editor)
{
    ZuJuceReadout::setEditor (editor);
    m_textEdit.setEditor (editor);
}

void ZuJuceReadoutEdit::resized()
{
    ZuJuceReadout::resized();

    const auto value = getValuePart().getBounds();
    const ScopedRenderLock lock (*this);
    // Example: value bounds (3, 23, 94, 34) give a text edit at (6, 25, 88, 33).
    m_textEdit.setBounds (value.getX() + 3, value.getY() + 2, value.getWidth() - 6, value.getHeight() - 1);
}
