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

    //==============================================================================
    /** The fall as the seconds a fall of 20 dB takes: 1e6 never falls, 0
        falls without limit (noFall). */
    void setFallTime (float seconds) noexcept;

    /** The constructor's fall: defaultFallRateDbPerSecond, falling downwards. */
    void resetFallRate() noexcept;

    /** The linear peak gathered since the last read when there is one (it is
        remembered), else the peak remembered last. Does not consume it: the
        next readLevelDb() still sees it. */
    float getLatestPeak() noexcept { return takeLatestLinear(); }

private:
    JUCE_LEAK_DETECTOR (ZuJuceObserverLevelMeter)
};
