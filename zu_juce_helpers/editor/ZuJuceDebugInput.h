#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    Where the debug keys, the inspector and the window scaling read the
    keyboard, the modifiers and the mouse. X11 hands function keys only to a
    focused JUCE window, so tests drive the editor frame by frame through an
    input of their own (ZuJuceEditorBase::setDebugInput); the default asks
    JUCE.

    Threads: any (the default only reads JUCE's real-time key and mouse state).
*/
class ZuJuceDebugInput
{
public:
    virtual ~ZuJuceDebugInput() = default;

    /** Whether the key (a juce::KeyPress key code) is held now. */
    virtual bool isKeyDown (int keyCode) const;

    /** The modifier keys held now. */
    virtual juce::ModifierKeys getModifiers() const;

    /** The mouse position relative to the component. */
    virtual juce::Point<int> getMousePosition (const juce::Component& relativeTo) const;

    /** The input that asks JUCE; lives as long as the library. */
    static ZuJuceDebugInput& getDefault();
};
