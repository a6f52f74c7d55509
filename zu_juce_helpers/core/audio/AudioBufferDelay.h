#pragma once

#include "core/audio/CircularAudioBuffer.h"

/**
    A multichannel delay line of any length: what comes out is the input
    `delay` samples earlier.

    The processor keeps one to hold its input back by the latency it reports,
    so that a bypassed plug-in stays time-aligned: push() every block as it
    arrives, readDelayed() the same block length to get the input delayed.

    The line keeps the last getCapacity() samples pushed, and any delay change
    is exact: after setDelay (d), readDelayed() gives input(t - d). Input the
    line never held (before the first push, or older than its capacity when the
    delay grew past it) comes out as silence.

    prepare() sizes the ring for a block plus the delay, so that pushing blocks
    up to that size and changing the delay within the capacity never allocates.
    A larger block or delay grows the ring once.

    Threads: one thread at a time, no locks. The processor sets it up at
    construction and in prepareToPlay (while no block runs) and then feeds and
    reads it on the audio thread only.
*/
class AudioBufferDelay : public CircularAudioBuffer
{
public:
    /** Two channels, capacity 1, no delay. */
    AudioBufferDelay();
    ~AudioBufferDelay() override;

    //==============================================================================
    /** Set-up (prepareToPlay): channel count and delay, with room for blocks of
        up to maximumBlockSize samples. Allocates when the ring has to grow.
    */
    void prepare (int numChannels, int maximumBlockSize, int delaySamples);

    /** Changes the delay (negative counts as 0). The history the line holds is
        kept, so the output jumps straight to the input delayed by the new
        amount. Allocates only when delaySamples exceeds the capacity.
    */
    void setDelay (int delaySamples);
    int getDelay() const noexcept { return m_delay; }

    /** Grows the ring keeping all of its history in place behind the newest sample. */
    void ensureCapacity (int numSamples) override;

    //==============================================================================
    /** Replaces the block by the input delayed: write, then read the same count back.
        @returns the number of samples read (the block length)
    */
    virtual int processInPlace (float* const* channels, int numChannels, int numSamples);
    virtual int processInPlace (juce::AudioBuffer<float>& buffer);

    /** Feeds a block into the line; the delay stays as it is. */
    virtual void push (const float* const* channels, int numChannels, int numSamples);
    virtual void push (const juce::AudioBuffer<float>& buffer);

    /** Fills the destination with the input delayed by the line's delay: the
        destination's length of samples ending `delay` samples before the newest
        one pushed. Call after push() of a block of the same length.
    */
    virtual void readDelayed (juce::AudioBuffer<float>& destination) const;

    /** Fills the destination with the samples that end offset samples before
        the newest one. Samples the ring does not hold (offset < 0, or further
        back than the capacity) come out as silence. Positions do not move.
    */
    virtual void readDelayed (juce::AudioBuffer<float>& destination, int offset) const;

private:
    int m_delay = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioBufferDelay)
};
