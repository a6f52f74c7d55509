#pragma once

#include "VornProcessor.h"

#include <core/layouts/ChannelLayout.h>

namespace zu::test
{

/** A play head the test sets by hand: playing or stopped at a position, or no position at all. */
struct VornTestPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        ++calls;
        if (! hasPosition)
            return {};

        PositionInfo info;
        info.setIsPlaying (playing);
        info.setTimeInSamples (timeInSamples);
        info.setTimeInSeconds ((double) timeInSamples / 48000.0);
        return info;
    }

    bool hasPosition = true;
    bool playing = true;
    juce::int64 timeInSamples = 0;
    mutable int calls = 0; ///< how often the play head was asked
};

/** An empty MIDI buffer for processBlock. */
inline juce::MidiBuffer& noMidi()
{
    static juce::MidiBuffer midi;
    midi.clear();
    return midi;
}

/** A processor with numChannels in and out (stereo is its own default). */
inline std::unique_ptr<VornProcessor> makeVornProcessor (int numChannels = 2)
{
    auto processor = std::make_unique<VornProcessor>();
    if (numChannels != 2)
    {
        juce::AudioProcessor::BusesLayout layout;
        const auto set = canonicalLayout (numChannels).toAudioChannelSet();
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        processor->setBusesLayout (layout);
    }
    return processor;
}

/** numChannels x numSamples of one value. */
inline juce::AudioBuffer<float> makeFilled (int numChannels, int numSamples, float value)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    for (int c = 0; c < numChannels; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), value, numSamples);
    return buffer;
}

} // namespace zu::test
