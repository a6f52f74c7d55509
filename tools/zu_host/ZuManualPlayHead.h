#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace zu::host
{

/** A play head that the host moves by hand: playing or stopped, at a sample
    position that the host advances after each block, looping a range or not.

    Written by the host between blocks and read by the plug-in inside
    processBlock, on the same thread; not for concurrent use.
*/
class ManualPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override;

    void setSampleRate (double sampleRate) { m_sampleRate = sampleRate; }
    void setPlaying (bool playing) { m_playing = playing; }
    void setPosition (juce::int64 timeInSamples) { m_timeInSamples = timeInSamples; }

    /** The transport loops [start, end) (in samples); an empty range: no loop. */
    void setLoop (juce::int64 start, juce::int64 end)
    {
        m_loopStart = start;
        m_loopEnd = end;
    }
    void advance (int numSamples)
    {
        if (m_playing)
            m_timeInSamples += numSamples;
    }

    bool isPlaying() const { return m_playing; }
    juce::int64 getTimeInSamples() const { return m_timeInSamples; }

private:
    double m_sampleRate = 48000.0;
    bool m_playing = true;
    juce::int64 m_timeInSamples = 0;
    juce::int64 m_loopStart = 0, m_loopEnd = 0;
};

} // namespace zu::host
