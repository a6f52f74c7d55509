#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

/** A plain editor of 600 x 400 with one control for parameter 0 (a square
    at the top left) and painted areas elsewhere that stand for no parameter;
    it notes every highlight request it gets.

    Threads: the message thread.
*/
class ZuAaxTestEditor : public juce::AudioProcessorEditor
{
public:
    explicit ZuAaxTestEditor (juce::AudioProcessor& processor)
        : AudioProcessorEditor (processor)
    {
        addAndMakeVisible (m_control);
        m_control.setBounds (20, 20, 100, 100);
        setSize (600, 400);
    }

    juce::Component& control() noexcept { return m_control; }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xFF203040));
        g.setColour (juce::Colour (0xFFE0C020));
        g.fillRect (getLocalBounds().removeFromBottom (40));
    }

    int getControlParameterIndex (juce::Component& component) override { return &component == &m_control ? 0 : -1; }
    void setControlHighlight (ParameterControlHighlightInfo info) override { m_highlights.push_back (info); }

    std::vector<ParameterControlHighlightInfo> m_highlights;

private:
    struct Control : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xFF40A060)); }
    };
    Control m_control;
};
