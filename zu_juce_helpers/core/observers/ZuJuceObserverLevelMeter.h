#pragma once

#include "core/observers/ZuJuceObserverTimeDomainLevelSingleChannel.h"

/** The peak level observer: keeps the largest absolute sample of its channel
    selection since the last read, and shows it in dB with a fall of
    defaultFallRateDbPerSecond.

    Typical use: the processor creates one per metered channel in
    createObservers(), sets its channel and feeds every block to process();
    the meter that shows it calls readLevelDb() once per frame. An editor
    whose meter has its own hold-and-fall switches this fall off with
    setFallRateDbPerSecond (noFall).

    Threads: process() on the audio thread; reads on the meter's paint thread;
    reset() and the setters on any thread.
*/
class ZuJuceObserverLevelMeter : public ZuJuceObserverTimeDomainLevelSingleChannel
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<ZuJuceObserverLevelMeter>;

    /** Observes nothing (channelOff) until setChannel(). */
    ZuJuceObserverLevelMeter();
    ~ZuJuceObserverLevelMeter() override;

    void reset() override;
    void process (const juce::AudioBuffer<float>& buffer) override;

private:
    JUCE_LEAK_DETECTOR (ZuJuceObserverLevelMeter)
};
