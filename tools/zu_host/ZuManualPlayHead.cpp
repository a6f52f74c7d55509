#include "ZuManualPlayHead.h"

namespace zu::host
{

juce::Optional<juce::AudioPlayHead::PositionInfo> ManualPlayHead::getPosition() const
{
    PositionInfo info;
    info.setIsPlaying (m_playing);
    info.setTimeInSamples (m_timeInSamples);
    info.setTimeInSeconds (m_sampleRate > 0.0 ? (double) m_timeInSamples / m_sampleRate : 0.0);
    info.setBpm (120.0);
    info.setTimeSignature (TimeSignature {});
    info.setFrameRate (FrameRate().withBaseRate (25));

    // The loop in quarter notes at the tempo above (2 per second).
    info.setIsLooping (m_loopEnd > m_loopStart);
    if (m_loopEnd > m_loopStart && m_sampleRate > 0.0)
        info.setLoopPoints (LoopPoints { (double) m_loopStart / m_sampleRate * 2.0, (double) m_loopEnd / m_sampleRate * 2.0 });
    return info;
}

} // namespace zu::host
