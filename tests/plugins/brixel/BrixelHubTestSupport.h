#pragma once

#include "BrixelProcessor.h"

#include <VornHubTestSupport.h>
#include <ZuManualPlayHead.h>

#include <functional>
#include <vector>

namespace brixel::test
{
/** A publisher on the stand-in hub that behaves like a Pivlo64 instance towards
    Brixel: it answers the Pivlo magic, and each block it pushes as Pivlo64
    does (stamped at the block's position plus the latency, then plain).
    What it publishes is the test's: signal (channel, sample position). */
class FakePivlo : public zu::test::FakeVornInstance
{
public:
    explicit FakePivlo (std::string name = "Pivlo", int channels = 2)
        : zu::test::FakeVornInstance (vorncom::publisherMagic, std::move (name))
    {
        connect (12);
        setChannels (channels);
    }

    std::function<float (int, juce::int64)> signal = [] (int, juce::int64) { return 0.0f; };

    void setChannels (int channels, int blockSize = 4096)
    {
        m_channels = channels;
        if (auto* hub = getHub())
        {
            hub->setChannelCount (getUniqueId(), channels);
            hub->setBlockSize (getUniqueId(), blockSize);
        }
        m_block.setSize (juce::jmax (1, channels), blockSize);
    }

    void publish (int numSamples, juce::int64 position)
    {
        auto* hub = getHub();
        if (hub == nullptr)
            return;

        for (int c = 0; c < m_channels; ++c)
            for (int i = 0; i < numSamples; ++i)
                m_block.setSample (c, i, signal (c, position + i));

        hub->pushAudioTimestamped (getUniqueId(), m_block.getArrayOfReadPointers(), numSamples, position + vorncom::publisherLatency);
        hub->pushAudio (getUniqueId(), m_block.getArrayOfReadPointers(), numSamples);
    }

private:
    int m_channels = 2;
    juce::AudioBuffer<float> m_block;
};

/** The connection record of an id, as the hub reports it. */
inline vorncom::VornConnectionInfo recordOf (vorncom::IVorn& anyConnected, int32_t id)
{
    vorncom::VornConnectionInfo info;
    if (auto* hub = anyConnected.getHub())
        hub->getConnectionInfo (&info, id);
    return info;
}
} // namespace brixel::test
