#pragma once

#include "core/observers/ZuJuceObserverLevelMeter.h"

/** The RMS level observer: measures the RMS of its channel selection over
    windows of windowLength samples and publishes one value per completed
    window. The read side is the peak observer's: between two windows a read
    repeats the last value, falling at most at the fall rate (off by default).

    Windows run on across block boundaries; a block that completes no window
    publishes nothing. Mid and side measure (x0 + x1) / 2 and (x0 - x1) / 2;
    the every-channel selector is not supported and measures nothing.

    Threads: process() on the audio thread, which alone owns the running sum;
    reads on the meter's paint thread; reset() on any thread (the audio thread
    starts its fresh window at the next block).
*/
class ZuJuceObserverRmsMeter : public ZuJuceObserverLevelMeter
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<ZuJuceObserverRmsMeter>;

    /** 85.3 ms at 48 kHz: about 11.7 values a second. */
    static constexpr int windowLength = 4096;

    /** Measures the given channel selector and adds gainOffsetDb to every level
        it reports; the fall is off (noFall). */
    explicit ZuJuceObserverRmsMeter (int channel = channelOff, float gainOffsetDb = 0.0f);
    ~ZuJuceObserverRmsMeter() override;

    /** Starts a fresh measurement: reads give silence until a window completes. */
    void reset() override;
    void process (const juce::AudioBuffer<float>& buffer) override;

    /** Drops the window gathered so far (the running sum and its count) at
        the next block; what was published stays. Any thread. */
    void clearAccumulator() noexcept { m_restartRequested.store (true, std::memory_order_relaxed); }

private:
    // Audio thread only.
    float m_sumOfSquares = 0.0f;
    int m_sampleCount = 0;

    std::atomic<bool> m_restartRequested { false };

    JUCE_LEAK_DETECTOR (ZuJuceObserverRmsMeter)
};
