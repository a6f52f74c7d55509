// The modal editor of a text field on a real display (Xvfb): real clicks and
// key presses (XTest) reach it, it holds the keyboard focus, and the 500 ms
// guard keeps it open through an early focus loss or click elsewhere. The
// guard runs on the harness's manual clock.

#include "ZuOglHarness.h"
#include "opengl/ZuOglTestChildren.h"
#include "ZuXInput.h"

#include <gui/widgets/ZuJuceTextEdit.h>

#include <gtest/gtest.h>

using namespace zu::test;

namespace
{
/** Every report of the field and every event of its editor, as lines. */
struct FieldLog : ZuJuceControl::Listener, ZuJuceTextEdit::TextEditListener
{
    void controlValueChanged (ZuJuceControl*) override { lines.push_back ("value"); }
    void textEditReturnPressed (ZuJuceTextEdit*, const juce::String& t) override { lines.push_back ("return " + t.toStdString()); }
    void textEditEscapePressed (ZuJuceTextEdit*, const juce::String& t) override { lines.push_back ("escape " + t.toStdString()); }
    void textEditFocusLost (ZuJuceTextEdit*, const juce::String&) override { lines.push_back ("focus lost"); }

    bool has (const std::string& line) const { return std::find (lines.begin(), lines.end(), line) != lines.end(); }
    int count (const std::string& line) const { return (int) std::count (lines.begin(), lines.end(), line); }

    std::vector<std::string> lines;
};

class ModalTextEditorXvfbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (ZuOglHarness::hasDisplay()) << "needs an X display: run under xvfb-run -a";
        ASSERT_TRUE (input.isAvailable()) << "needs the XTest extension";
        harness = std::make_unique<ZuOglHarness> (320, 160);
        // Away from the other suites' windows (at 40, 40), which may open
        // meanwhile and would take the clicks meant for this one.
        harness->getEditor().setTopLeftPosition (800, 600);
        harness->addChild (backdrop, { 0, 0, 320, 160 });
        harness->addChild (field, { 40, 60, 160, 22 });
        field.addListener (&log);
        field.addTextEditListener (&log);
        ASSERT_TRUE (harness->startRendering());
    }

    void TearDown() override { harness.reset(); }

    ModalTextEditor& editor() { return field.getModalEditor(); }

    bool editorWindowHasFocus()
    {
        auto* peer = editor().getPeer();
        return peer != nullptr && input.getFocus() == peer->getNativeHandle();
    }

    /** A real click on the field, then waits until its editor is open with the focus. */
    void openByClick()
    {
        input.click (field.getScreenBounds().getCentre());
        ASSERT_TRUE (ZuOglHarness::pumpUntil ([&] { return editor().isOnDesktop() && editor().hasKeyboardFocus (true) && editorWindowHasFocus(); }));
    }

    void passTheGuard() { harness->getClock().advanceMilliseconds (ModalTextEditor::guardMs + 100.0); }

    ZuXInput input;
    std::unique_ptr<ZuOglHarness> harness;
    FillChild backdrop { 0xFF203040 };
    ZuJuceTextEdit field { "name" };
    FieldLog log;
};
} // namespace

TEST_F (ModalTextEditorXvfbTest, AClickOpensTheEditorOverTheFieldAndReturnHandsTheTextBack)
{
    openByClick();
    EXPECT_EQ (editor().getScreenBounds(), field.getScreenBounds());
    EXPECT_TRUE (editor().isCurrentlyModal());
    EXPECT_FALSE (editor().isReadOnly());

    input.typeText ("abc");
    ASSERT_TRUE (ZuOglHarness::pumpUntil ([&] { return editor().getText() == "abc"; }));

    // The field while editing: the editor's window over the GL-drawn editor,
    // grabbed once both are on the screen (the editor's window paints on
    // JUCE's repaint timer, the backdrop on the render thread).
    ASSERT_TRUE (harness->waitForFrames (3));
    const auto area = harness->getEditor().getScreenBounds();
    const auto fieldInShot = field.getScreenBounds() - area.getPosition();
    const auto editingBackground = [&] (const juce::Image& shot) { return shot.getPixelAt (fieldInShot.getRight() - 4, fieldInShot.getCentreY()).getARGB(); };
    const auto backdropBeside = [&] (const juce::Image& shot) { return shot.getPixelAt (fieldInShot.getRight() + 4, fieldInShot.getCentreY()).getARGB(); };
    const auto inkOf = [&] (const juce::Image& shot) {
        int ink = 0;
        for (int x = fieldInShot.getX(); x < fieldInShot.getX() + 30; ++x)
            for (int y = fieldInShot.getY(); y < fieldInShot.getBottom(); ++y)
                if (shot.getPixelAt (x, y).getBrightness() > 0.6f)
                    ++ink;
        return ink;
    };
    juce::Image shot;
    EXPECT_TRUE (ZuOglHarness::pumpUntil ([&] {
        shot = input.grab (area);
        return editingBackground (shot) == 0xFF505050u && backdropBeside (shot) == 0xFF203040u && inkOf (shot) > 10;
    })) << "the edit on the screen";
    saveScreenshot (shot, "widgets-text-edit-editing");
    EXPECT_EQ (editingBackground (shot), 0xFF505050u) << "the editing background";
    EXPECT_EQ (backdropBeside (shot), 0xFF203040u) << "the GL backdrop beside it";
    EXPECT_GT (inkOf (shot), 10) << "the typed text in white";

    passTheGuard();
    input.pressReturn();
    ASSERT_TRUE (ZuOglHarness::pumpUntil ([&] { return ! editor().isOnDesktop(); }));
    EXPECT_FALSE (editor().isEditing());
    EXPECT_FALSE (editor().isCurrentlyModal());
    EXPECT_EQ (field.getText(), juce::String ("abc"));
    EXPECT_TRUE (log.has ("return abc"));
    EXPECT_TRUE (log.has ("value"));
}

TEST_F (ModalTextEditorXvfbTest, EscapeHandsBackTheStartingTextAndStillTellsTheListeners)
{
    field.setText ("start");
    openByClick();
    input.typeText ("zz");
    ASSERT_TRUE (ZuOglHarness::pumpUntil ([&] { return editor().getText().contains ("zz"); }));

    passTheGuard();
    input.pressEscape();
    ASSERT_TRUE (ZuOglHarness::pumpUntil ([&] { return ! editor().isOnDesktop(); }));
    EXPECT_EQ (field.getText(), juce::String ("start"));
    EXPECT_TRUE (log.has ("value")) << "told of a change all the same";
    EXPECT_EQ (std::count_if (log.lines.begin(), log.lines.end(), [] (const std::string& l) { return l.rfind ("escape", 0) == 0 && l.find ("zz") != std::string::npos; }), 1)
        << "the text-edit listeners heard Escape with the typed text";
}

TEST_F (ModalTextEditorXvfbTest, AFocusLossWithinHalfASecondKeepsItOpenAndOneAfterEndsIt)
{
    openByClick();
    input.typeText ("kept");
    ASSERT_TRUE (ZuOglHarness::pumpUntil ([&] { return editor().getText() == "kept"; }));

    // The focus goes to a window that is not JUCE's (as before a slow map):
    // within the guard the editor takes it back, and keys reach it again.
    input.focusRootWindow();
    ASSERT_TRUE (ZuOglHarness::pumpUntil ([&] { return log.has ("focus lost"); }));
    EXPECT_TRUE (editor().isOnDesktop());
    EXPECT_TRUE (editor().isEditing());
    ASSERT_TRUE (ZuOglHarness::pumpUntil ([&] { return editorWindowHasFocus() && editor().hasKeyboardFocus (true); })) << "it takes the focus back";
    input.typeText ("x");
    ASSERT_TRUE (ZuOglHarness::pumpUntil ([&] { return editor().getText() == "keptx"; }));
    EXPECT_FALSE (log.has ("value"));

    // After the guard, the focus going to the plug-in's window ends the edit.
    passTheGuard();
    input.setFocus (harness->getEditor().getPeer()->getNativeHandle());
    ASSERT_TRUE (ZuOglHarness::pumpUntil ([&] { return ! editor().isOnDesktop(); }));
    EXPECT_FALSE (editor().isEditing());
    EXPECT_EQ (field.getText(), juce::String ("keptx"));
    EXPECT_EQ (log.count ("value"), 1);
}

TEST_F (ModalTextEditorXvfbTest, AClickElsewhereEndsTheEditOnlyAfterHalfASecond)
{
    openByClick();
    input.typeText ("abc");
    ASSERT_TRUE (ZuOglHarness::pumpUntil ([&] { return editor().getText() == "abc"; }));

    const auto elsewhere = harness->getEditor().getScreenBounds().getTopLeft() + juce::Point<int> (280, 130);
    input.click (elsewhere);
    ASSERT_TRUE (ZuOglHarness::pumpUntil ([&] { return log.has ("focus lost"); }));
    // The release handled and a tick past the focus loss, which takes the
    // focus back within the guard instead of ending the edit.
    ASSERT_TRUE (ZuOglHarness::pumpUntil ([&] {
        return ! juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown() && (! editor().isOnDesktop() || (editorWindowHasFocus() && editor().hasKeyboardFocus (true)));
    })) << "the click's end and the editor's answer to it";
    EXPECT_TRUE (editor().isOnDesktop()) << "within 500 ms of opening";
    EXPECT_FALSE (log.has ("value"));

    passTheGuard();
    input.click (elsewhere);
    ASSERT_TRUE (ZuOglHarness::pumpUntil ([&] { return ! editor().isOnDesktop(); }));
    EXPECT_EQ (field.getText(), juce::String ("abc"));
    EXPECT_EQ (log.count ("value"), 1);
}

TEST_F (ModalTextEditorXvfbTest, ADimmedFieldOpensReadOnly)
{
    field.setText ("fixed");
    field.setDimmed (true);
    openByClick();
    EXPECT_TRUE (editor().isReadOnly());

    input.typeText ("q");
    passTheGuard();
    input.pressReturn();
    ASSERT_TRUE (ZuOglHarness::pumpUntil ([&] { return ! editor().isOnDesktop(); })) << "Return closes a read-only editor too";
    EXPECT_EQ (field.getText(), juce::String ("fixed"));
}
