#include "ZuEndToEndFixture.h"

#include <VornHubTestSupport.h>

#include <algorithm>
#include <cmath>

namespace zu::test::e2e
{
using zu::host::MusicSignal;
using zu::host::PluginHost;

Expected delayed (const MusicSignal& signal, juce::int64 start, float gain)
{
    return [&signal, start, gain] (int channel, juce::int64 t) {
        const auto source = t - latency;
        return source < start ? 0.0f : gain * signal.getSample (channel, source);
    };
}

Expected crossfade (Expected from, Expected to, juce::int64 at)
{
    return [from = std::move (from), to = std::move (to), at] (int channel, juce::int64 t) {
        const auto i = t - at;
        if (i <= 0)
            return from (channel, t);
        if (i >= crossfadeLength)
            return to (channel, t);

        const double x = (double) i / crossfadeLength;
        return (float) ((1.0 - x) * from (channel, t) + x * to (channel, t));
    };
}

::testing::AssertionResult blockMatches (const juce::AudioBuffer<float>& block, juce::int64 position, const Expected& expected, float tolerance)
{
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            const float actual = block.getSample (ch, i), wanted = expected (ch, position + i);
            if (! (std::abs (actual - wanted) <= tolerance))
                return ::testing::AssertionFailure() << "channel " << ch << ", sample " << position + i << " (block " << position / blockSize
                                                     << ", index " << i << "): " << actual << " instead of " << wanted;
        }

    return ::testing::AssertionSuccess();
}

float trimForGain (float gain)
{
    const float db = (gain - 0.5f) * 2.0f * 10.0f;
    return (float) std::exp (std::log (10.0) / 20.0 * (double) db);
}

//==============================================================================
void EndToEndFixture::SetUp()
{
    zu::test::installTestHub();
    m_monitor = std::make_unique<zu::host::HubMonitor>();
    ASSERT_TRUE (m_monitor->isConnected()) << zu::host::HubMonitor::getLibraryPath();
}

zu::host::SignalSource EndToEndFixture::sourceOf (const MusicSignal& signal)
{
    return [&signal] (auto& buffer, auto position) { signal.render (buffer, position); };
}

EndToEndFixture::Instance EndToEndFixture::addPivlo (const MusicSignal& signal)
{
    return addBundle (ZU_PIVLO_BUNDLE, vorncom::publisherMagic, "Pivlo64", signal);
}

EndToEndFixture::Instance EndToEndFixture::addBrixel (const MusicSignal& signal)
{
    return addBundle (ZU_BRIXEL_BUNDLE, vorncom::receiverMagic, "Brixel64", signal);
}

EndToEndFixture::Instance EndToEndFixture::addBundle (const char* bundle, int32_t magic, const char* name, const MusicSignal& signal)
{
    return addBundle (bundle, magic, name, sourceOf (signal));
}

EndToEndFixture::Instance EndToEndFixture::addBundle (const char* bundle, int32_t magic, const char* name, zu::host::SignalSource source)
{
    return add (magic, name, [&]() -> zu::host::Track* {
        juce::String error;
        auto plugin = m_host.load (juce::File (bundle), sampleRate, blockSize, error, numChannels);
        EXPECT_NE (plugin, nullptr) << error;
        return plugin != nullptr ? &m_session.addTrack (name, std::move (plugin), std::move (source)) : nullptr;
    });
}

void EndToEndFixture::restart (const Instance& instance)
{
    auto& plugin = *instance.plugin().instance;
    plugin.releaseResources();
    plugin.prepareToPlay (sampleRate, blockSize);
}

EndToEndFixture::Instance EndToEndFixture::add (int32_t magic, const char* name, const std::function<zu::host::Track*()>& addToSession)
{
    std::vector<int32_t> before;
    for (auto& c : m_monitor->getConnections (magic))
        before.push_back (c.id);

    Instance instance;
    instance.track = addToSession();
    if (instance.track == nullptr)
        return {};

    for (auto& c : m_monitor->getConnections (magic))
        if (std::find (before.begin(), before.end(), c.id) == before.end())
            instance.hubId = c.id;

    EXPECT_NE (instance.hubId, vorncom::invalidId) << name << " did not connect to the hub";
    return instance;
}

std::vector<int32_t> EndToEndFixture::linksOf (const Instance& instance) const
{
    auto connection = m_monitor->getConnection (instance.hubId);
    return connection ? connection->links : std::vector<int32_t> {};
}

bool EndToEndFixture::waitForLink (const Instance& brixel, const Instance& pivlo)
{
    return PluginHost::waitUntil ([&] { return linksOf (brixel) == std::vector<int32_t> { pivlo.hubId }; }, waitMs);
}

bool EndToEndFixture::select (const Instance& brixel, bool b)
{
    return PluginHost::setParameter (brixel.plugin(), toggleABName, b ? 1.0f : 0.0f);
}

::testing::AssertionResult EndToEndFixture::renderAndCheck (int numBlocks, std::vector<std::pair<const Instance*, Expected>> checks, float tolerance)
{
    for (int block = 0; block < numBlocks; ++block)
    {
        const auto position = m_session.getPosition();
        m_session.renderBlock();
        for (auto& [instance, expected] : checks)
            if (auto result = blockMatches (instance->output(), position, expected, tolerance); ! result)
                return ::testing::AssertionFailure() << instance->track->getName() << ": " << result.message();
    }
    return ::testing::AssertionSuccess();
}

double EndToEndFixture::savedParameter (const Instance& instance, const char* idString)
{
    auto xml = PluginHost::getPluginStateXml (PluginHost::getState (instance.plugin()));
    if (xml == nullptr)
        return -1.0;

    auto* preset = xml->getChildByName ("PRESET" + xml->getStringAttribute ("CURRENTPRESET", "0"));
    return preset != nullptr && preset->hasAttribute (idString) ? preset->getDoubleAttribute (idString) : -1.0;
}

} // namespace zu::test::e2e
