#pragma once

#include "core/audio/CircularAudioBuffer.h"

#include <atomic>

namespace zu::spectral
{

/** Collects samples and evaluates one statistic per frame of frameLength
    samples (a frame is taken once more than frameLength samples wait), with
    a shown value that follows the statistic by at most 1 per slew time, and
    a held value that keeps the lowest recent statistic for the hold time and
    then rises toward 0 at the same speed.

    The speakers are named by the routing layouts' speaker indices; the
    channel carrying each is looked up in the layout. Invalid layouts,
    speakers or channels give a statistic of 0.

    Threads: process() on the audio thread (it allocates nothing: the frame
    is made when the frame length or channel count is set, on the owner's
    thread while process() does not run; the ring holds the largest block
    given to the constructor). getCurrent(), getShown() and getHeld() on any
    thread. The other setters on the audio thread or while it is stopped.
*/
class BlockStatisticObserver : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<BlockStatisticObserver>;

    /** A hold time that holds for ever. */
    static constexpr float holdForever = 1.0e5f;

    /** A slew time that does not limit the shown value. */
    static constexpr float noSlew = 1.0e6f;

    BlockStatisticObserver (int numChannels, int frameLength, double sampleRate, int maxBlockSize);
    ~BlockStatisticObserver() override;

    //==============================================================================
    /** Collects the block and evaluates every complete frame. */
    void process (const juce::AudioBuffer<float>& block);

    /** The statistic of one frame. */
    virtual float computeStatistic (const juce::AudioBuffer<float>& frame) = 0;

    /** The shown value after n more samples. */
    virtual float updateShown (int numSamples);

    /** The held value after one more frame. */
    virtual float updateHeld();

    /** After each frame's values are stored. */
    virtual void afterFrame() {}

    //==============================================================================
    /** A new sample rate restarts the hold. */
    void setSampleRate (double sampleRate);
    void setHoldTime (float seconds);
    void setSlewTime (float seconds);

    /** Sizes the frame (allocates). */
    void setFrameLength (int frameLength);
    void setNumChannels (int numChannels);

    void setSpeakers (int layout, int speakerA, int speakerB) noexcept;

    float getCurrent() const noexcept { return m_current.load (std::memory_order_relaxed); }
    float getShown() const noexcept { return m_shown.load (std::memory_order_relaxed); }
    float getHeld() const noexcept { return m_held.load (std::memory_order_relaxed); }
    int getFrameLength() const noexcept { return m_frameLength; }

protected:
    /** The channels carrying speakers A and B in the layout, or -1 where
        there is none or it is not below numChannels. */
    std::pair<int, int> findChannels (int numChannels) const noexcept;

private:
    std::atomic<float> m_current { 0.0f };
    std::atomic<float> m_shown { 0.0f };
    std::atomic<float> m_held { 0.0f };
    int m_layout = 0;
    int m_speakerA = 0;
    int m_speakerB = 1;
    CircularAudioBuffer m_input;
    int m_frameLength = 1;
    float m_holdTime = holdForever;
    float m_slewTime = noSlew;
    juce::int64 m_holdSamples = 0;
    juce::int64 m_slewSamples = 0;
    juce::int64 m_holdCounter = 0;
    float m_sampleRate = 0.0f;
    int m_maxBlockSize = 0;
    juce::AudioBuffer<float> m_frame;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BlockStatisticObserver)
};

} // namespace zu::spectral
