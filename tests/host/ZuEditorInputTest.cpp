// EditorInput against a plain window of this process: what each synthesised
// action delivers to a component, at the component's own coordinates.

#include "ZuEditorInput.h"
#include "ZuEditorWindow.h"
#include "ZuPluginHost.h"

#include <gtest/gtest.h>

using zu::host::EditorInput;
using zu::host::PluginHost;

namespace
{
/** Writes each mouse and key event as a line. */
struct RecordingComponent : juce::Component
{
    RecordingComponent()
    {
        setWantsKeyboardFocus (true);
        setSize (200, 100);
    }

    void mouseDown (const juce::MouseEvent& e) override { add ("down", e); }
    void mouseUp (const juce::MouseEvent& e) override { add ("up", e); }
    void mouseDrag (const juce::MouseEvent& e) override { drags.push_back (e.getPosition()); }
    void mouseDoubleClick (const juce::MouseEvent& e) override { add ("double", e); }
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override
    {
        add (wheel.deltaY > 0 ? "wheel up" : "wheel down", e);
    }
    bool keyPressed (const juce::KeyPress& key) override
    {
        typed << juce::String::charToString (key.getTextCharacter());
        return true;
    }

    void add (const char* what, const juce::MouseEvent& e)
    {
        events.add (juce::String (what) + " " + e.getPosition().toString());
    }

    juce::StringArray events;
    std::vector<juce::Point<int>> drags;
    juce::String typed;
};

class ZuEditorInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (zu::host::EditorWindow::hasDisplay()) << "needs an X display: run under xvfb-run -a";
        window.addToDesktop (0);
        // Away from the top left, where other GUI suites open windows on the shared display
        // (a window over ours would take the clicks; our pointer over theirs would hover them).
        window.setTopLeftPosition (700, 600);
        window.setVisible (true);
        ASSERT_TRUE (PluginHost::waitUntil ([&] { return window.isShowing() && window.getPeer() != nullptr; }, 5000));
        ASSERT_TRUE (PluginHost::waitUntil ([&] { return zu::host::EditorWindow::isViewable (window); }, 10000)) << "mapped on the server";
        ASSERT_TRUE (input.isAvailable());
    }

    RecordingComponent window;
    EditorInput input { [this] { return window.getScreenPosition(); } };
};
} // namespace

TEST_F (ZuEditorInputTest, ClicksDoubleClicksWheelAndDragsArriveAtEditorCoordinates)
{
    input.click ({ 20, 30 });
    ASSERT_TRUE (PluginHost::waitUntil ([&] { return window.events.size() >= 2; }, 5000)) << window.events.joinIntoString ("; ");
    EXPECT_EQ (window.events[0], "down 20, 30");
    EXPECT_EQ (window.events[1], "up 20, 30");

    window.events.clear();
    input.doubleClick ({ 50, 40 });
    EXPECT_TRUE (PluginHost::waitUntil ([&] { return window.events.contains ("double 50, 40"); }, 5000)) << window.events.joinIntoString ("; ");

    window.events.clear();
    input.wheel ({ 70, 50 }, 2);
    input.wheel ({ 70, 50 }, -1);
    EXPECT_TRUE (PluginHost::waitUntil ([&] { return window.events.size() >= 3; }, 5000));
    EXPECT_EQ (window.events, juce::StringArray ({ "wheel up 70, 50", "wheel up 70, 50", "wheel down 70, 50" }));

    window.events.clear();
    input.drag ({ 10, 10 }, { 90, 50 }, 4);
    ASSERT_TRUE (PluginHost::waitUntil ([&] { return window.events.contains ("up 90, 50"); }, 5000)) << window.events.joinIntoString ("; ");
    EXPECT_EQ (window.events[0], "down 10, 10");
    ASSERT_FALSE (window.drags.empty());
    EXPECT_EQ (window.drags.back(), juce::Point<int> (90, 50));
}

TEST_F (ZuEditorInputTest, TypesLettersDigitsAndShiftedCharacters)
{
    window.grabKeyboardFocus();
    input.click ({ 5, 5 }); // the window takes the keyboard focus as a user's click gives it
    input.typeText ("Ab 9-Z!");
    EXPECT_TRUE (PluginHost::waitUntil ([&] { return window.typed == "Ab 9-Z!"; }, 5000)) << window.typed;
}
