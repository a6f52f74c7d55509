#include "VornProcessor.h"

VornProcessor::VornProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input1", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output1", juce::AudioChannelSet::stereo(), true))
{
}

VornProcessor::~VornProcessor() = default;

const juce::String VornProcessor::getName() const { return "Tovian Pivlo"; }

void VornProcessor::prepareToPlay (double, int) {}

void VornProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    for (int ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());
}

bool VornProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // 1/1 .. 12/12, same count in and out, or no audio at all.
    const int ins = layouts.getMainInputChannels();
    const int outs = layouts.getMainOutputChannels();
    return ins == outs && ins >= 0 && ins <= 12;
}
