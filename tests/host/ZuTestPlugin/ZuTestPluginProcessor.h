#pragma once

#include "ZuTestProcessor.h"

/** The test product as a plug-in: what a host can observe of the processor base.

    - It reports 4096 samples of latency, as the products do, so a bypassing
      host gets the input 4096 samples late.
    - Its audio path turns each sample x of processor channel c into c - x: the
      output tells processing from bypass, and which processor channel a host
      channel went through.
    - Whenever it is prepared it brings Routing in line with the bus. A host
      hears of that change only as parameter output of the next block, which
      JUCE's hosting passes to the edit controller alone; so Routing's text, for
      whatever value a host asks about, names the layout Routing holds.

    Threads as for every processor: preparation and texts on the message
    thread, processAudio on the audio thread.
*/
/** The test plug-in's identity and services (ZuTestPluginServices.cpp). */
const ZuProductInfo& getZuTestPluginProductInfo();

class ZuTestPluginProcessor : public ZuTestProcessor
{
public:
    static constexpr int latencySamples = 4096;

    ZuTestPluginProcessor();

    void prepareAudio (double sampleRate, int maximumBlockSize) override;
    void processAudio (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    juce::String getParameterTextForValue (int id, float value) override;

    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override { return ZuJuceProcessorBase::createEditor(); }
    juce::AudioProcessorEditor* createProductEditor() override;
};
