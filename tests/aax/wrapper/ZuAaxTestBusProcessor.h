#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <vector>
#include <utility>

/** A processor that is only buses and parameters, for the AAX wrapper:
    it takes the buses it is given and accepts the layouts its predicate
    accepts; addParameterOfCategory gives it parameters of any category
    (meters) and step count. It processes nothing: each block goes to
    onBlock (with whether it came bypassed), and prepareToPlay notes its
    block sizes.

    Threads: built and inspected on the test's thread; blocks on the thread
    that drives them.
*/
class ZuAaxTestBusProcessor : public juce::AudioProcessor
{
public:
    using Accepts = std::function<bool (const BusesLayout&)>;
    using Buses = BusesProperties;

    ZuAaxTestBusProcessor (const Buses& buses, Accepts accepts)
        : AudioProcessor (buses),
          m_accepts (std::move (accepts))
    {
    }

    void addParameterOfCategory (const juce::String& name, juce::AudioProcessorParameter::Category category, int steps = 0x7fffffff)
    {
        struct Stepped : juce::AudioParameterFloat
        {
            Stepped (const juce::String& n, juce::AudioProcessorParameter::Category c, int s)
                : AudioParameterFloat (juce::ParameterID { n.removeCharacters (" "), 1 }, n, juce::NormalisableRange<float> (0.0f, 1.0f), 0.25f, juce::AudioParameterFloatAttributes().withCategory (c)),
                  m_steps (s)
            {
            }
            int getNumSteps() const override { return m_steps; }
            int m_steps;
        };
        addParameter (new Stepped (name, category, steps));
    }

    std::function<void (juce::AudioBuffer<float>&, bool bypassed)> m_onBlock;
    std::vector<int> m_preparedBlockSizes;

    const juce::String getName() const override { return "ZuAaxTestBusProcessor"; }
    void prepareToPlay (double, int samplesPerBlock) override { m_preparedBlockSizes.push_back (samplesPerBlock); }
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        if (m_onBlock)
            m_onBlock (buffer, false);
    }
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        if (m_onBlock)
            m_onBlock (buffer, true);
    }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    /** Makes the editor, when set. */
    std::function<juce::AudioProcessorEditor*(juce::AudioProcessor&)> m_makeEditor;

    juce::AudioProcessorEditor* createEditor() override { return m_makeEditor ? m_makeEditor (*this) : nullptr; }
    bool hasEditor() const override { return m_makeEditor != nullptr; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

protected:
    bool isBusesLayoutSupported (const BusesLayout& layout) const override { return m_accepts (layout); }

private:
    Accepts m_accepts;
};
