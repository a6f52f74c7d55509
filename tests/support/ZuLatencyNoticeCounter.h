#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace zu::test
{

/** Counts the latency-change notices a processor sends its listeners (what
    a host hears of them).

    Threads: notices may come from any thread; read the count once they have
    stopped (after the thread that sent them, or a wait on the message loop).
*/
struct LatencyNoticeCounter : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.latencyChanged)
            ++latencyChanges;
    }

    int latencyChanges = 0;
};

} // namespace zu::test
