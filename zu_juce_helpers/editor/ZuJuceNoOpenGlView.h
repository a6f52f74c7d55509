#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    What an editor shows, drawn by JUCE's software renderer, while its OpenGL
    context cannot be made: the product's name, a plain message that OpenGL
    is not available, the reason (the driver's where it can be told), whether the
    editor is still trying, and that the plug-in itself keeps working.

    It covers the whole editor and takes its clicks, so that nobody changes a
    control they cannot see; a click asks for another attempt (onClick), as
    the view says once the editor has stopped trying. The frame and
    background colours are fixed, so that a host's tests can tell this
    picture from an OpenGL one.

    Threads: message thread only.
*/
class ZuJuceNoOpenGlView : public juce::Component
{
public:
    static constexpr juce::uint32 backgroundColour = 0xff1b1d21;
    static constexpr juce::uint32 frameColour = 0xffe8a33c;

    ZuJuceNoOpenGlView();

    void setProductName (const juce::String& name);

    /** Why OpenGL is not available; whether another attempt follows. */
    void setProblem (const juce::String& problem, bool stillTrying);

    const juce::String& getProblem() const noexcept { return m_problem; }
    bool isStillTrying() const noexcept { return m_stillTrying; }

    /** The message lines under the name, as painted. */
    juce::StringArray getMessageLines() const;

    /** Called when the view is clicked (released over it). */
    std::function<void()> onClick;

    void paint (juce::Graphics& g) override;
    void mouseUp (const juce::MouseEvent& event) override;

private:
    juce::String m_productName;
    juce::String m_problem;
    bool m_stillTrying = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceNoOpenGlView)
};
