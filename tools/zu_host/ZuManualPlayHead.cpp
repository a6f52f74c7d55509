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
    return info;
}

} // namespace zu::host
