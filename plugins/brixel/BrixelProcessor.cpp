#include "BrixelProcessor.h"

BrixelProcessor::BrixelProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input1", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output1", juce::AudioChannelSet::stereo(), true))
{
}

BrixelProcessor::~BrixelProcessor() = default;

const juce::String BrixelProcessor::getName() const { return "Tovian Brixel"; }

void BrixelProcessor::prepareToPlay (double, int) {}

void BrixelProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    for (int ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());
}

bool BrixelProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Mono or stereo, same in and out; no audio only without an input bus.
    const int ins = layouts.getMainInputChannels();
    const int outs = layouts.getMainOutputChannels();
    if (ins == 0 && outs == 0)
        return layouts.inputBuses.isEmpty();
    return ins == outs && (ins == 1 || ins == 2);
}
