#pragma once

// Typing into the framework's text editor, the pop-up a field opens over
// itself, through a bundle's editor in a window of the host.

#include "ZuEditorInput.h"
#include "ZuPluginHost.h"

#include <gtest/gtest.h>

#include <functional>

namespace zu::test
{
/** The text editor refuses to end an edit this soon after it opened (a guard
    against the click that opened it). */
constexpr int textEditorGuardMs = 500;

/** Opens the text editor (open: the click or double-click on the field),
    waits until it has the keyboard focus, clears what it holds (End, then
    clearCount backspaces), types text and ends the edit with Return. Return
    comes once the guard has passed, as a typist's would: the time itself is
    the editor's rule. */
inline ::testing::AssertionResult typeIntoTextEditor (zu::host::EditorInput& input, const std::function<void()>& open, const juce::String& text, int clearCount, int timeoutMs = 10000)
{
    open();
    if (! zu::host::PluginHost::waitUntil ([&] { return input.popupHasKeyboardFocus(); }, timeoutMs))
        return ::testing::AssertionFailure() << "the text editor did not open over the field";

    const auto returnDue = juce::Time::getMillisecondCounter() + (juce::uint32) textEditorGuardMs;
    input.pressEnd();
    input.pressBackspace (clearCount);
    input.typeText (text);
    zu::host::PluginHost::waitUntil ([&] { return juce::Time::getMillisecondCounter() > returnDue; }, textEditorGuardMs + 100);
    input.pressReturn();
    return ::testing::AssertionSuccess();
}
} // namespace zu::test
