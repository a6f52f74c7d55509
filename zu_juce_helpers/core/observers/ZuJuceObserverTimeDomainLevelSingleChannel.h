#pragma once

#include "core/observers/ZuJuceObserverTimeDomainLevel.h"

/** Adds the channel selector to a level observer: which channel, or which
    combination of channels, of the processor's buffer it measures.

    Threads: as ZuJuceObserverTimeDomainLevel. The selector is atomic: any
    thread may change it at any time, and process() reads it once per block.

    @see ZuJuceObserverLevelMeter
*/
class ZuJuceObserverTimeDomainLevelSingleChannel : public ZuJuceObserverTimeDomainLevel
{
public:
    /** Selector values besides a channel index 0..n-1. */
    static constexpr int channelOff = -1;
    static constexpr int channelMid = 100; ///< (channel 0 + channel 1) x 0.5
    static constexpr int channelSide = 101; ///< (channel 0 - channel 1) x 0.5
    static constexpr int channelAll = 102; ///< every channel of the buffer

    void setChannel (int selector) noexcept { m_channel.store (selector, std::memory_order_relaxed); }
    int getChannel() const noexcept { return m_channel.load (std::memory_order_relaxed); }

protected:
    using ZuJuceObserverTimeDomainLevel::ZuJuceObserverTimeDomainLevel;

private:
    std::atomic<int> m_channel { channelOff };
};
