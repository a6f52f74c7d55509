#include "ZuOglHarness.h"
#include "ZuXInput.h"

#include "core/system/ZuRegistry.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

using namespace zu::test;

namespace
{
void setDebugFeatures (bool on)
{
    const juce::uint8 value[] = { (juce::uint8) (on ? 1 : 0), 0, 0, 0 };
    writeRegistryValue ("Tovian Audio", "ShowDebugFeatures", value, 4, ZuRegistryType::int32);
}
} // namespace

// A real F1 through the X server (XTest) into the focused editor window.
TEST (ZuJuceEditorBaseKeyTest, ARealF1ActsOnlyWithShowDebugFeatures)
{
    ASSERT_TRUE (ZuOglHarness::hasDisplay()) << "needs an X display: run under xvfb-run -a";
    ZuXInput input;
    ASSERT_TRUE (input.isAvailable()) << "needs the XTest extension";
    ZuJuceEditorBase::resetDebugDisplays();
    setDebugFeatures (false);

    ZuOglHarness harness (200, 100);
    auto& editor = harness.getEditor();
    editor.setTopLeftPosition (950, 500); // clear of the other suites' windows, which the click must not hit
    ASSERT_TRUE (harness.startRendering());
    input.click (editor.getScreenBounds().getCentre());
    ASSERT_TRUE (ZuOglHarness::pumpUntil ([&] { return editor.getPeer() != nullptr && input.getFocus() == editor.getPeer()->getNativeHandle(); }));

    const auto holdF1 = [&] {
        input.setKeyDown (XK_F1, true);
        EXPECT_TRUE (ZuOglHarness::pumpUntil ([] { return juce::KeyPress::isKeyCurrentlyDown (juce::KeyPress::F1Key); })) << "JUCE saw F1 down";
        EXPECT_TRUE (harness.waitForFrames (5));
        input.setKeyDown (XK_F1, false);
        EXPECT_TRUE (ZuOglHarness::pumpUntil ([] { return ! juce::KeyPress::isKeyCurrentlyDown (juce::KeyPress::F1Key); })) << "JUCE saw F1 up";
        EXPECT_TRUE (harness.waitForFrames (3));
    };

    holdF1();
    EXPECT_EQ (ZuJuceEditorBase::getInspectorMode(), 0) << "without the setting keys do nothing";

    setDebugFeatures (true);
    ASSERT_TRUE (ZuOglHarness::pumpUntil ([&] { return editor.isDebugFeaturesEnabled(); })) << "a tick copies the setting";
    holdF1();
    EXPECT_EQ (ZuJuceEditorBase::getInspectorMode(), 1) << "held for several frames: one step";

    setDebugFeatures (false);
    ZuJuceEditorBase::resetDebugDisplays();
}
