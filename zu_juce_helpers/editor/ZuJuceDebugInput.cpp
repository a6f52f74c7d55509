/*
 * Answers each query live from JUCE: the key's current state, the real-time modifier state, and
 * the desktop mouse position mapped into the given component's coordinates; getDefault hands out
 * one shared instance.
 */
#include "editor/ZuJuceDebugInput.h"

bool ZuJuceDebugInput::isKeyDown (int keyCode) const
{
    return juce::KeyPress::isKeyCurrentlyDown (keyCode);
}

juce::ModifierKeys ZuJuceDebugInput::getModifiers() const
{
    return juce::ModifierKeys::getCurrentModifiersRealtime();
}

juce::Point<int> ZuJuceDebugInput::getMousePosition (const juce::Component& relativeTo) const
{
    return relativeTo.getLocalPoint (nullptr, juce::Desktop::getMousePosition());
}

ZuJuceDebugInput& ZuJuceDebugInput::getDefault()
{
    static ZuJuceDebugInput input;
    return input;
}
