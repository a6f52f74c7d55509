#include "ZuTestPluginProcessor.h"
#include "ZuTestPluginEditor.h"

#include <core/layouts/ZuRoutingLayouts.h>

ZuTestPluginProcessor::ZuTestPluginProcessor()
    : ZuTestProcessor (getZuTestPluginProductInfo())
{
    setLatencySamples (latencySamples);
}

void ZuTestPluginProcessor::prepareAudio (double sampleRate, int maximumBlockSize)
{
    ZuTestProcessor::prepareAudio (sampleRate, maximumBlockSize);
    updateRouting (-1);
}

void ZuTestPluginProcessor::processAudio (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    ZuTestProcessor::processAudio (buffer, midi);

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            samples[i] = (float) channel - samples[i];
    }
}

juce::String ZuTestPluginProcessor::getParameterTextForValue (int id, float value)
{
    if (id == getRoutingId())
        return routingLayoutName (zuChoiceIndex (getParameterRecord (id).value));

    return ZuTestProcessor::getParameterTextForValue (id, value);
}

juce::AudioProcessorEditor* ZuTestPluginProcessor::createProductEditor()
{
    return new ZuTestPluginEditor (*this);
}
