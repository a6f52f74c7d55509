/*
 * A one-line text control that shows its text fitted to its width and opens the modal editor when
 * clicked. Text set through setText or the editor passes through storeText. There it is filtered
 * by numeric mode and maximum length, fitted for display and, in a numeric mode with a parameter,
 * written to the value. valueChanged goes the other way, writing the value as text with
 * m_writingValueAsText set so that this text is not written back. Events from the modal editor
 * reach the TextEditListeners through callListenersLastFirst.
 */
#include "gui/widgets/ZuJuceTextEdit.h"

#include "gui/opengl/ZuJuceColourRoutines.h"
#include "gui/controls/ZuJuceListenerCalls.h"
#include "gui/fonts/ZuJuceOglFont.h"
#include "gui/opengl/ZuOglComponent.h"

#include <locale>
#include <sstream>

using namespace juce::gl;

namespace
{
/** A leading "-" and the digits after it, saturating far above 1000, so
    that any length of typed digits stays defined. */
juce::int64 readInteger (const juce::String& text) noexcept
{
    // Reading stops at the first non-digit: "-12a3" gives -12, and "" gives 0.
    auto p = text.getCharPointer();
    const bool negative = *p == '-';
    if (negative)
        ++p;

    juce::int64 value = 0;
    for (; juce::CharacterFunctions::isDigit (*p); ++p)
        value = juce::jmin ((juce::int64) 1000000000000, value * 10 + (*p - '0'));
    return negative ? -value : value;
}

/** Six significant digits ("%g"), with "." whatever the C locale says. */
juce::String sixSignificantDigits (double value)
{
    std::ostringstream stream;
    stream.imbue (std::locale::classic());
    stream.precision (6);
    // Six significant digits: 0.1234567 prints "0.123457" and 1234567 prints "1.23457e+06".
    stream << value;
    return stream.str();
}
} // namespace

ZuJuceTextEdit::ZuJuceTextEdit (const juce::String& name)
    : ZuJuceControlWithHelpers (name)
{
    setBackgroundColour (0xFF323232);
    setTextColour (0xFFFFFFFF);

    auto& editor = getModalEditor();
    editor.setIndents (1, 1);
    editor.setSelectAllWhenFocused (false);
    editor.addListener (this);
}

ZuJuceTextEdit::~ZuJuceTextEdit()
{
    // The listener is removed first, so nothing that cancelEditing reports reaches this control.
    getModalEditor().removeListener (this);
    getModalEditor().cancelEditing();
}

//==============================================================================
void ZuJuceTextEdit::setText (const juce::String& text)
{
    // While valueChanged writes the value as text, the text is not written back to the value.
    storeText (text, ! m_writingValueAsText);
}

void ZuJuceTextEdit::storeText (const juce::String& text, bool writeValue)
{
    {
        const ScopedRenderLock lock (*this);
        m_text = text;
    }
    // When the filter changes anything it calls setText again, so the rest below works on the
    // filtered text.
    applyInputFilter();
    refreshDisplayText();

    if (! writeValue || getParameterId() == ZJ_NO_PARAM_ID)
        return;

    if (m_numericMode == integerNumber)
        setValue ((float) juce::jmin (readInteger (m_text), (juce::int64) 1000) / 1000.0f, true);
    else if (m_numericMode == decimalNumber)
        setValue ((float) m_text.getDoubleValue(), true);
}

void ZuJuceTextEdit::applyInputFilter()
{
    auto filtered = m_text;
    if (m_numericMode == integerNumber || m_numericMode == decimalNumber)
    {
        const bool negative = filtered.startsWithChar ('-');
        const auto digits = (negative ? filtered.substring (1) : filtered)
                                .initialSectionContainingOnly (m_numericMode == integerNumber ? "0123456789" : "0123456789.");
        // Only the leading run of allowed characters is kept: "-12a3" gives "-12", and in decimal
        // mode "3.5kg" gives "3.5".
        filtered = negative ? "-" + digits : digits;
    }
    if (m_maximumLength > 0)
        filtered = filtered.substring (0, m_maximumLength);

    // The recursion ends because the second pass finds nothing to change.
    if (filtered != m_text)
        setText (filtered);
}

juce::String ZuJuceTextEdit::getText() const
{
    return m_text;
}

juce::String ZuJuceTextEdit::getDisplayText() const
{
    return m_displayText;
}

void ZuJuceTextEdit::setNumericMode (int mode)
{
    if (mode == m_numericMode && m_maximumLength == 10)
        return;

    m_numericMode = mode;
    m_maximumLength = 10;
    // With a parameter, the text is rebuilt from the value in the new mode.
    if (getParameterId() != ZJ_NO_PARAM_ID)
        valueChanged();

    const char* allowed = mode == integerNumber ? "-1234567890" : (mode == decimalNumber ? "-1234567890." : "");
    // The editor accepts at most 10 characters, and in numeric modes only digits, '-' and, for
    // decimals, '.'.
    getModalEditor().setInputRestrictions (10, allowed);
    applyInputFilter();
}

void ZuJuceTextEdit::refreshDisplayText()
{
    const auto* font = getLayoutFont();
    // With no font the text is shown unfitted.
    const auto fitted = font != nullptr ? font->fitText (m_text, getWidth()) : m_text;

    const ScopedRenderLock lock (*this);
    assignIfDifferent (m_displayText, fitted);
}

void ZuJuceTextEdit::addTextEditListener (TextEditListener* listener)
{
    if (listener != nullptr)
        m_textEditListeners.addIfNotAlreadyThere (listener);
}

void ZuJuceTextEdit::removeTextEditListener (TextEditListener* listener)
{
    m_textEditListeners.removeAllInstancesOf (listener);
}

//==============================================================================
void ZuJuceTextEdit::prepareEditor()
{
    auto& editor = getModalEditor();
    // The editor is set over the control in screen coordinates.
    editor.setBounds (getScreenBounds());

    const auto* font = getLayoutFont();
    editor.applyLook (juce::Colour (m_editingTextColour), juce::Colour (m_editingBackgroundColour), font != nullptr ? (float) font->getLineHeight() : 0.0f, isDimmed());
    if (auto* root = getRoot())
        editor.setClock (root->getClock());
}

void ZuJuceTextEdit::editFinished (const juce::String& text)
{
    const juce::Component::BailOutChecker checker (this);
    // setText may lead to this control's deletion, and then no notification is sent.
    setText (text);
    if (! checker.shouldBailOut())
        notifyValueChanged();
}

//==============================================================================
void ZuJuceTextEdit::valueChanged()
{
    if (m_numericMode != integerNumber && m_numericMode != decimalNumber)
        return;

    const auto value = getValue();
    // Example: 0.2506 gives 250.6 + 0.5, truncated to 251; anything at or above 1.0 gives 1000.
    const auto text = m_numericMode == integerNumber ? juce::String (juce::jmin ((int) (value * 1000.0f + 0.5f), 1000))
                                                     : sixSignificantDigits ((double) value);

    // The flag returns to its old value when this scope ends.
    const juce::ScopedValueSetter<bool> showing (m_writingValueAsText, true);
    setText (text);
}

void ZuJuceTextEdit::setEditor (ZuOglEditor* editor)
{
    ZuJuceControlWithHelpers::setEditor (editor);
    chooseDefaultFont();
}

void ZuJuceTextEdit::fontChanged()
{
    refreshDisplayText();
}

void ZuJuceTextEdit::resized()
{
    refreshDisplayText();
}

void ZuJuceTextEdit::paintGL (juce::uint32)
{
    if (getWidth() < 1 || getHeight() < 1)
        return;

    setCapability (GL_TEXTURE_2D, false);
    fillRect (getLocalBounds(), getBackgroundColour());

    const auto colour = juce::Colour (getTextColour()).withMultipliedAlpha (getDrawAlpha()).getARGB();
    // GL draws the fitted text, while paint below draws the whole m_text.
    drawText (m_displayText, &colour);
    paintBorderGL();
}

void ZuJuceTextEdit::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (getBackgroundColour()));
    g.fillRect (getLocalBounds());
    paintText (g, m_text, nullptr);
    paintBorder (g);
}

void ZuJuceTextEdit::mouseDown (const juce::MouseEvent& event)
{
    storeGroupPressPosition (event);
    // When the press is consumed, no edit starts.
    if (consumeMouseDown (event))
        return;
    beginEdit (getText());
}

void ZuJuceTextEdit::mouseUp (const juce::MouseEvent& event)
{
    ZuJuceControl::mouseUp (event);
}

//==============================================================================
void ZuJuceTextEdit::callTextEditListeners (Callback callback)
{
    // Listeners get the editor's live text, which can differ from m_text until editFinished stores
    // it.
    const auto text = getModalEditor().getText();
    callListenersLastFirst (*this, m_textEditListeners, [&] (TextEditListener& l) { (l.*callback) (this, text); });
}

void ZuJuceTextEdit::textEditorTextChanged (juce::TextEditor&)
{
    callTextEditListeners (&TextEditListener::textEditTextChanged);
}

void ZuJuceTextEdit::textEditorReturnKeyPressed (juce::TextEditor&)
{
    callTextEditListeners (&TextEditListener::textEditReturnPressed);
}

void ZuJuceTextEdit::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    callTextEditListeners (&TextEditListener::textEditEscapePressed);
}

void ZuJuceTextEdit::textEditorFocusLost (juce::TextEditor&)
{
    callTextEditListeners (&TextEditListener::textEditFocusLost);
}
