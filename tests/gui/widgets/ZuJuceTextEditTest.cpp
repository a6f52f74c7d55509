// The text edit's rules without a display: filters, numeric modes, text and
// value both ways, the end of an edit and the listeners. The modal editor on
// a real display: ZuModalTextEditorTest.cpp.

#include "ZuTestWait.h"

#include <gui/widgets/ZuJuceTextEdit.h>

#include <gtest/gtest.h>

namespace
{
// The parameter id that bound fields attach to, always with a null second argument.
constexpr int boundId = 3;

/** Every report of a control as a line. */
struct ValueLog : ZuJuceControl::Listener
{
    // The value is logged with six decimals, so 0.25 appears as "value 0.250000".
    void controlValueChanged (ZuJuceControl* c) override { lines.push_back ("value " + juce::String (c->getValue(), 6).toStdString()); }
    std::vector<std::string> lines;
};

/** Every text-edit event as "<who> <event> <text>". */
struct EventLog : ZuJuceTextEdit::TextEditListener
{
    // Several listeners share one log by reference, so the log must outlive them, and the order of
    // its lines shows the order of the calls.
    EventLog (std::string whoToLog, std::vector<std::string>& logToUse) : who (std::move (whoToLog)), log (logToUse) {}
    void textEditTextChanged (ZuJuceTextEdit*, const juce::String& t) override { add ("changed", t); }
    void textEditReturnPressed (ZuJuceTextEdit*, const juce::String& t) override { add ("return", t); }
    void textEditEscapePressed (ZuJuceTextEdit*, const juce::String& t) override { add ("escape", t); }
    void textEditFocusLost (ZuJuceTextEdit*, const juce::String& t) override { add ("focus", t); }
    void add (const char* what, const juce::String& t) { log.push_back (who + " " + what + " " + t.toStdString()); }

    std::string who;
    std::vector<std::string>& log;
};

/** Keeps what JUCE's logger is given. */
struct CapturingLogger : juce::Logger
{
    // Installs itself as JUCE's current logger for its lifetime and removes itself when destroyed.
    CapturingLogger() { juce::Logger::setCurrentLogger (this); }
    ~CapturingLogger() override { juce::Logger::setCurrentLogger (nullptr); }
    void logMessage (const juce::String& message) override { messages.add (message); }
    juce::StringArray messages;
};
} // namespace

TEST (ZuJuceTextEditTest, FiltersKeepTheModesCharactersAndLength)
{
    struct Case
    {
        int mode;
        const char* in;
        const char* out;
    };

    // When text is set, it is kept only up to the first character the mode rejects, then capped at
    // ten characters. In mode 1, "12a34" stops at 'a'. A minus sign is kept only at the start, so
    // "5-" keeps "5" and "--5" keeps "-". Mode 2 also accepts a point, and "x1" keeps nothing.
    // Mode 0 accepts any text but still caps it at ten.
    const std::vector<Case> cases = {
        { 1, "12a34", "12" },
        { 1, "-5", "-5" },
        { 1, "5-", "5" },
        { 1, "--5", "-" },
        { 1, "1.5", "1" },
        { 1, "123456789012", "1234567890" },
        { 2, "1.5x", "1.5" },
        { 2, "-0.25", "-0.25" },
        { 2, "x1", "" },
        { 0, "any text at all", "any text a" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.mode) + " " + c.in);
        ZuJuceTextEdit edit ("field");
        edit.setNumericMode (c.mode);
        edit.setText (c.in);
        EXPECT_EQ (edit.getText(), juce::String (c.out));
    }

    ZuJuceTextEdit plain ("plain");
    plain.setText ("longer than ten characters, kept");
    EXPECT_EQ (plain.getMaximumLength(), 0);
    // A maximum length of 0 means the text is not capped.
    EXPECT_EQ (plain.getText(), juce::String ("longer than ten characters, kept")) << "no limit before setNumericMode";
}

TEST (ZuJuceTextEditTest, TypingInTheEditorIsLimitedPerMode)
{
    struct Case
    {
        int mode;
        const char* typed;
        const char* kept;
    };

    // Typing differs from setText: each rejected character is dropped on its own and the rest is
    // kept, so "12a-3.5xyz..." keeps both the minus and the digits after 'a', until the cap of
    // ten.
    for (const auto& c : std::vector<Case> { { 1, "12a-3.5xyz678901234", "12-3567890" }, { 2, "1.5x-2y3456789", "1.5-234567" }, { 0, "abc def ghi jkl", "abc def gh" } })
    {
        SCOPED_TRACE (c.mode);
        ZuJuceTextEdit edit ("field");
        edit.setNumericMode (c.mode);
        auto& editor = edit.getModalEditor();
        editor.setText ({}, false);
        editor.insertTextAtCaret (c.typed);
        EXPECT_EQ (editor.getText(), juce::String (c.kept));
    }
}

TEST (ZuJuceTextEditTest, BoundFieldsTurnTextIntoValuesAndBack)
{
    struct Case
    {
        int mode;
        const char* text;
        float value;
    };

    // In mode 1 the value is the text divided by 1000 and clamped to 0 to 1: "500" gives 0.5, and
    // "2000" clamps to 1. In mode 2 the text is the value itself, clamped: "0.25" gives 0.25, and
    // "-3" gives 0.
    const std::vector<Case> cases = {
        { 1, "2000", 1.0f },
        { 1, "500", 0.5f },
        { 1, "9999999999", 1.0f },
        { 1, "-5", 0.0f },
        { 1, "0", 0.0f },
        { 2, "0.25", 0.25f },
        { 2, "9999999999", 1.0f },
        { 2, "-3", 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.mode) + " " + c.text);
        ZuJuceTextEdit edit ("field");
        edit.attachToParameter (boundId, nullptr);
        edit.setNumericMode (c.mode);
        // Starting from 0.7 shows that the value really came from the text: a result of 0 would
        // otherwise be indistinguishable from the default.
        edit.setValue (0.7f, false);
        edit.setText (c.text);
        EXPECT_FLOAT_EQ (edit.getValue(), c.value);
    }

    struct Shown
    {
        int mode;
        float value;
        const char* text;
    };
    // Shown values: mode 1 shows the value times 1000 as a whole number, so 0.0004 gives "0". Mode
    // 2 shows up to six decimals without trailing zeros, so 1/3 gives "0.333333" and 1 gives "1".
    for (const auto& s : std::vector<Shown> { { 1, 0.25f, "250" }, { 1, 1.0f, "1000" }, { 1, 0.0004f, "0" }, { 2, 1.0f / 3.0f, "0.333333" }, { 2, 0.5f, "0.5" }, { 2, 1.0f, "1" } })
    {
        SCOPED_TRACE (juce::String (s.mode) + " " + juce::String (s.value));
        ZuJuceTextEdit edit ("field");
        edit.attachToParameter (boundId, nullptr);
        edit.setNumericMode (s.mode);
        ValueLog log;
        edit.addListener (&log);
        edit.setValue (s.value, false);
        EXPECT_EQ (edit.getText(), juce::String (s.text));
        // Rounding for display leaves the stored value exact, and setValue with false reports
        // nothing.
        EXPECT_EQ (edit.getValue(), s.value) << "showing a value never changes it";
        EXPECT_TRUE (log.lines.empty()) << "nor reports it";
    }

    // setNumericMode rewrites a bound field's text from its value.
    ZuJuceTextEdit bound ("bound");
    bound.attachToParameter (boundId, nullptr);
    bound.setValue (0.5f, false);
    bound.setText ("name");
    bound.setNumericMode (1);
    // The existing text "name" is replaced with the value 0.5 shown in mode 1.
    EXPECT_EQ (bound.getText(), juce::String ("500"));

    // Unbound: the text stays a text.
    ZuJuceTextEdit unbound ("unbound");
    unbound.setNumericMode (1);
    unbound.setText ("500");
    // Without a binding, numeric text does not set the value, which stays at 0.
    EXPECT_EQ (unbound.getValue(), 0.0f);
}

TEST (ZuJuceTextEditTest, AnEndedEditSetsTheTextAndAlwaysTellsTheListeners)
{
    ZuJuceTextEdit edit ("field");
    ValueLog log;
    edit.addListener (&log);

    edit.setText ("same");
    edit.editFinished ("same");
    // Finishing an edit reports the value even when the field is unbound and its text unchanged.
    EXPECT_EQ (log.lines, (std::vector<std::string> { "value 0.000000" })) << "unbound and unchanged: told all the same";

    ZuJuceTextEdit bound ("bound");
    bound.attachToParameter (boundId, nullptr);
    bound.setNumericMode (1);
    ValueLog boundLog;
    bound.addListener (&boundLog);
    bound.editFinished ("250");
    // A bound field turns the finished text into a value, 250 / 1000 = 0.25, and reports it.
    EXPECT_EQ (bound.getValue(), 0.25f);
    EXPECT_EQ (boundLog.lines.back(), "value 0.250000");
}

TEST (ZuJuceTextEditTest, NamesColoursAndTheEditorsStyle)
{
    ZuJuceTextEdit edit ("field");
    EXPECT_EQ (edit.getTypeName(), juce::String ("ZuJuceTextEdit"));
    EXPECT_EQ (edit.getBackgroundColour(), 0xFF323232u);
    EXPECT_EQ (edit.getEditingBackgroundColour(), 0xFF505050u);
    EXPECT_EQ (edit.getTextColour(), 0xFFFFFFFFu);
    EXPECT_EQ (edit.getEditingTextColour(), 0xFFFFFFFFu);

    auto& editor = edit.getModalEditor();
    EXPECT_EQ (editor.getName(), juce::String ("ModalTextEditor"));
    EXPECT_TRUE (editor.isOpaque());
    EXPECT_TRUE (editor.isAlwaysOnTop());
    EXPECT_EQ (editor.findColour (juce::TextEditor::outlineColourId).getARGB(), 0u);
    EXPECT_EQ (editor.findColour (juce::TextEditor::focusedOutlineColourId).getARGB(), 0u);
    EXPECT_EQ (editor.findColour (juce::TextEditor::shadowColourId).getARGB(), 0u);
    // Outlines and shadow are transparent, and the highlight is black with white text.
    EXPECT_EQ (editor.findColour (juce::TextEditor::highlightColourId).getARGB(), 0xFF000000u);
    EXPECT_EQ (editor.findColour (juce::TextEditor::highlightedTextColourId).getARGB(), 0xFFFFFFFFu);
    EXPECT_EQ (editor.getLeftIndent(), 1);
    EXPECT_EQ (editor.getTopIndent(), 1);

    // prepareEditor: over the field, in the editing colours, read-only while dimmed.
    juce::Component parent;
    parent.setBounds (100, 50, 300, 200);
    parent.addAndMakeVisible (edit);
    edit.setBounds (10, 20, 120, 24);
    edit.setEditingBackgroundColour (0xFF102030);
    edit.setEditingTextColour (0xFFFFFF00);
    edit.setDimmed (true);
    edit.prepareEditor();
    // The editor is compared with the field's screen bounds, not its position of 10, 20 within the
    // parent.
    EXPECT_EQ (editor.getBounds(), edit.getScreenBounds());
    EXPECT_EQ (editor.findColour (juce::TextEditor::backgroundColourId).getARGB(), 0xFF102030u);
    EXPECT_EQ (editor.findColour (juce::TextEditor::textColourId).getARGB(), 0xFFFFFF00u);
    EXPECT_EQ (editor.getFont().getTypefaceName(), juce::String ("DejaVu Sans"));
    // Preparing a dimmed field makes the editor read-only; preparing it again once undimmed clears
    // that.
    EXPECT_TRUE (editor.isReadOnly());
    edit.setDimmed (false);
    edit.prepareEditor();
    EXPECT_FALSE (editor.isReadOnly());
}

TEST (ZuJuceTextEditTest, TextEditListenersHearTheEditorsEventsLastAddedFirst)
{
    ZuJuceTextEdit edit ("field");
    std::vector<std::string> log;
    EventLog first ("first", log), second ("second", log);
    edit.addTextEditListener (&first);
    edit.addTextEditListener (&second);
    // The second listener is added twice but hears each event only once.
    edit.addTextEditListener (&second);

    auto& editor = edit.getModalEditor();
    editor.setText ("typed", true);
    // The events are not delivered immediately, so the test pumps the message loop until both
    // lines arrive.
    ASSERT_TRUE (zu::test::pumpMessagesUntil ([&] { return log.size() >= 2; }));
    // The listener added last hears each event first.
    EXPECT_EQ (log, (std::vector<std::string> { "second changed typed", "first changed typed" }));

    log.clear();
    edit.removeTextEditListener (&first);
    // Return goes only to the listener still registered, with the editor's current text.
    editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (zu::test::pumpMessagesUntil ([&] { return ! log.empty(); }));
    EXPECT_EQ (log, (std::vector<std::string> { "second return typed" }));
}

TEST (ZuJuceTextEditTest, WithoutADisplayAClickLogsAnErrorAndLeavesTheFieldIdle)
{
    // The test runs only where there is no primary display.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
        GTEST_SKIP() << "a display is there (the Xvfb suite covers opening)";

    CapturingLogger logger;
    ZuJuceTextEdit edit ("field");
    edit.setText ("kept");
    const auto now = juce::Time::getCurrentTime();
    // A single left-button click at the origin, with the edit as both the event component and its
    // originator.
    const juce::MouseEvent click (juce::Desktop::getInstance().getMainMouseSource(), {}, juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &edit, &edit, now, {}, now, 1, false);
    edit.mouseDown (click);
    // Right after the press the editor is editing. Only after messages are pumped does it stop,
    // without ever reaching the desktop, keeping the text and logging exactly one message that
    // starts with "ERROR: ".
    EXPECT_TRUE (edit.getModalEditor().isEditing());

    ASSERT_TRUE (zu::test::pumpMessagesUntil ([&] { return ! edit.getModalEditor().isEditing(); }));
    EXPECT_FALSE (edit.getModalEditor().isOnDesktop());
    EXPECT_EQ (edit.getText(), juce::String ("kept"));
    ASSERT_EQ (logger.messages.size(), 1);
    EXPECT_TRUE (logger.messages[0].startsWith ("ERROR: "));
}
