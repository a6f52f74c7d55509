#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <utility>

/** A processor that is only buses and parameters, for the AAX description:
    it takes the buses it is given and accepts the layouts its predicate
    accepts; addParameter gives it parameters of any category (meters).

    Threads: the test's thread.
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

    void addParameterOfCategory (const juce::String& name, juce::AudioProcessorParameter::Category category)
    {
        addParameter (new juce::AudioParameterFloat (juce::ParameterID { name.removeCharacters (" "), 1 }, name, juce::NormalisableRange<float> (0.0f, 1.0f), 0.0f, juce::AudioParameterFloatAttributes().withCategory (category)));
    }

    const juce::String getName() const override { return "ZuAaxTestBusProcessor"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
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
