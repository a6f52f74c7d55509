// Both products through their VST3 bundles in one host process, meeting through
// the stand-in hub (its test build, installed into the test's common-files
// folder): stereo, 48 kHz, blocks of 512 samples, every output checked sample
// by sample against what the inputs were.

#include "ZuHubMonitor.h"
#include "ZuMusicSignal.h"
#include "ZuSession.h"

#include <VornHubTestSupport.h>

#include <gtest/gtest.h>

#include <cmath>

using zu::host::HostedPlugin;
using zu::host::HubConnection;
using zu::host::HubMonitor;
using zu::host::MusicSignal;
using zu::host::PluginHost;
using zu::host::Session;
using zu::host::Track;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int numChannels = 2;
constexpr int latency = 4096;
constexpr int crossfadeLength = 1920; // 40 ms at 48 kHz
constexpr int waitMs = 3000; // for what the plug-ins' 50 ms timers do

// The host's names of the parameters the tests move.
const char* const audioThruName = "Audio Thru";
const char* const audioGainName = "Audio Gain";
const char* const toggleABName = "Toggle A and B";

/** What a block should hold: the sample of a channel at an absolute position. */
using Expected = std::function<float (int channel, juce::int64 t)>;

float silence (int, juce::int64) { return 0.0f; }

/** A track's input as it comes out of a plug-in with 4096 samples of latency that started at `start`. */
Expected delayed (const MusicSignal& signal, juce::int64 start = 0, float gain = 1.0f)
{
    return [&signal, start, gain] (int channel, juce::int64 t) {
        const auto source = t - latency;
        return source < start ? 0.0f : gain * signal.getSample (channel, source);
    };
}

/** Sample by sample; the first difference larger than the tolerance fails, with where it was. */
::testing::AssertionResult blockMatches (const juce::AudioBuffer<float>& block, juce::int64 position, const Expected& expected, float tolerance = 0.0f)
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

/** The linear trim Brixel64 applies to B for Pivlo64's gain value (0..1 = -10..+10 dB). */
float trimForGain (float gain)
{
    const float db = (gain - 0.5f) * 2.0f * 10.0f;
    return (float) std::exp (std::log (10.0) / 20.0 * (double) db);
}

/** A third signal, for a second Pivlo64. */
MusicSignal chords()
{
    MusicSignal::Settings s;
    s.noteFrequencies = { 196.0, 246.94, 293.66 };
    s.partialLevels = { 1.0, 0.7, 0.0, 0.3 };
    s.noteSeconds = 0.4;
    s.level = 0.2f;
    return { sampleRate, std::move (s) };
}
} // namespace

//==============================================================================
class ZuEndToEndTest : public ::testing::Test
{
protected:
    /** One plug-in on its track, with its connection at the hub. */
    struct Instance
    {
        Track* track = nullptr;
        int32_t hubId = vorncom::invalidId;

        HostedPlugin& plugin() const { return track->getPlugin(); }
        const juce::AudioBuffer<float>& output() const { return track->getOutput(); }
    };

    void SetUp() override
    {
        zu::test::installTestHub();
        m_monitor = std::make_unique<HubMonitor>();
        ASSERT_TRUE (m_monitor->isConnected()) << HubMonitor::getLibraryPath();
    }

    Instance addPivlo (const MusicSignal& signal) { return add (ZU_PIVLO_BUNDLE, vorncom::publisherMagic, "Pivlo64", signal); }
    Instance addBrixel (const MusicSignal& signal) { return add (ZU_BRIXEL_BUNDLE, vorncom::receiverMagic, "Brixel64", signal); }

    /** Loads a bundle onto a new track; the plug-in's new hub connection tells which it is. */
    Instance add (const char* bundle, int32_t magic, const char* name, const MusicSignal& signal)
    {
        std::vector<int32_t> before;
        for (auto& c : m_monitor->getConnections (magic))
            before.push_back (c.id);

        juce::String error;
        auto plugin = m_host.load (juce::File (bundle), sampleRate, blockSize, error, numChannels);
        EXPECT_NE (plugin, nullptr) << error;
        if (plugin == nullptr)
            return {};

        Instance instance;
        instance.track = &m_session.addTrack (name, std::move (plugin), [&signal] (auto& buffer, auto position) { signal.render (buffer, position); });
        for (auto& c : m_monitor->getConnections (magic))
            if (std::find (before.begin(), before.end(), c.id) == before.end())
                instance.hubId = c.id;

        EXPECT_NE (instance.hubId, vorncom::invalidId) << name << " did not connect to the hub";
        return instance;
    }

    std::vector<int32_t> linksOf (const Instance& instance) const
    {
        auto connection = m_monitor->getConnection (instance.hubId);
        return connection ? connection->links : std::vector<int32_t> {};
    }

    /** Waits (the transport standing still) until the hub shows exactly this link for the Brixel64. */
    bool waitForLink (const Instance& brixel, const Instance& pivlo)
    {
        return PluginHost::waitUntil ([&] { return linksOf (brixel) == std::vector<int32_t> { pivlo.hubId }; }, waitMs);
    }

    /** The host moves Brixel64's A/B switch: A at 0, B at 1. */
    static bool select (const Instance& brixel, bool b)
    {
        return PluginHost::setParameter (brixel.plugin(), toggleABName, b ? 1.0f : 0.0f);
    }

    /** Renders blocks and checks each against the expectations of the given instances. */
    ::testing::AssertionResult renderAndCheck (int numBlocks, std::vector<std::pair<const Instance*, Expected>> checks, float tolerance = 0.0f)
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

    /** A normal parameter as the plug-in's saved state holds it (by its ID string), -1 when missing. */
    static double savedParameter (const Instance& instance, const char* idString)
    {
        auto xml = PluginHost::getPluginStateXml (PluginHost::getState (instance.plugin()));
        if (xml == nullptr)
            return -1.0;

        auto* preset = xml->getChildByName ("PRESET" + xml->getStringAttribute ("CURRENTPRESET", "0"));
        return preset != nullptr && preset->hasAttribute (idString) ? preset->getDoubleAttribute (idString) : -1.0;
    }

    PluginHost m_host;
    std::unique_ptr<HubMonitor> m_monitor;
    Session m_session { sampleRate, blockSize, numChannels };
};

//==============================================================================
TEST_F (ZuEndToEndTest, PivloDefaultsAreSilentAndALinkedBrixelPlaysPivlosInputAsB)
{
    const auto music = MusicSignal::arpeggio (sampleRate);
    const auto bass = MusicSignal::bassLine (sampleRate);
    auto pivlo = addPivlo (music);
    auto brixel = addBrixel (bass);
    ASSERT_TRUE (waitForLink (brixel, pivlo));

    EXPECT_EQ (PluginHost::getParameterText (pivlo.plugin(), audioThruName), "Off");
    // The host hears of a latency change on its message loop.
    EXPECT_TRUE (PluginHost::waitUntil ([&] { return pivlo.plugin().instance->getLatencySamples() == latency
                                                     && brixel.plugin().instance->getLatencySamples() == latency; },
                                        waitMs));

    // B from the start: the crossfade runs while both sources are still silent.
    ASSERT_TRUE (select (brixel, true));
    ASSERT_TRUE (renderAndCheck (40, { { &pivlo, silence }, { &brixel, delayed (music) } }));
}

TEST_F (ZuEndToEndTest, WithAudioThruPivloAndBrixelOnAOutputTheirInputsAfterTheLatency)
{
    const auto music = MusicSignal::arpeggio (sampleRate);
    const auto bass = MusicSignal::bassLine (sampleRate);
    auto pivlo = addPivlo (music);
    auto brixel = addBrixel (bass);
    ASSERT_TRUE (waitForLink (brixel, pivlo));

    ASSERT_TRUE (PluginHost::setParameter (pivlo.plugin(), audioThruName, 1.0f));
    EXPECT_EQ (PluginHost::getParameterText (pivlo.plugin(), audioThruName), "On");
    EXPECT_EQ (PluginHost::getParameter (brixel.plugin(), toggleABName), 0.0f);

    ASSERT_TRUE (renderAndCheck (40, { { &pivlo, delayed (music) }, { &brixel, delayed (bass) } }));
}

TEST_F (ZuEndToEndTest, SwitchingBetweenTheSameSignalOnAAndBLeavesTheOutputUnchanged)
{
    const auto music = MusicSignal::arpeggio (sampleRate);
    auto pivlo = addPivlo (music);
    auto brixel = addBrixel (music);
    ASSERT_TRUE (waitForLink (brixel, pivlo));

    // A to B at an arbitrary block, back to A in the middle of that crossfade,
    // then B again and A again after each crossfade has ended.
    const auto expected = delayed (music);
    constexpr float tolerance = 1.0e-6f;
    ASSERT_TRUE (renderAndCheck (13, { { &brixel, expected } }, tolerance));
    ASSERT_TRUE (select (brixel, true));
    ASSERT_TRUE (renderAndCheck (2, { { &brixel, expected } }, tolerance));
    ASSERT_TRUE (select (brixel, false));
    ASSERT_TRUE (renderAndCheck (7, { { &brixel, expected } }, tolerance));
    ASSERT_TRUE (select (brixel, true));
    ASSERT_TRUE (renderAndCheck (9, { { &brixel, expected } }, tolerance));
    ASSERT_TRUE (select (brixel, false));
    ASSERT_TRUE (renderAndCheck (9, { { &brixel, expected } }, tolerance));
}

TEST_F (ZuEndToEndTest, ATestImpulseStartedByTheHubReachesBrixelsBAfterTheLatency)
{
    const auto music = MusicSignal::arpeggio (sampleRate);
    const auto bass = MusicSignal::bassLine (sampleRate);
    auto pivlo = addPivlo (music);
    auto brixel = addBrixel (bass);
    ASSERT_TRUE (waitForLink (brixel, pivlo));
    ASSERT_TRUE (select (brixel, true));

    constexpr int k = 11;
    ASSERT_TRUE (renderAndCheck (k, { { &brixel, delayed (music) } }));

    // Block k of Pivlo64 becomes silence with 0.01 at its first sample (state 102),
    // and the blocks after it silence (state 103).
    ASSERT_TRUE (m_monitor->setTestState (pivlo.hubId, 102));
    const juce::int64 impulseAt = (juce::int64) blockSize * k + latency;
    const Expected withImpulse = [&] (int channel, juce::int64 t) {
        if (t < impulseAt)
            return music.getSample (channel, t - latency);
        return t == impulseAt ? 0.01f : 0.0f;
    };
    ASSERT_TRUE (renderAndCheck (latency / blockSize + 4, { { &brixel, withImpulse } }));
}

TEST_F (ZuEndToEndTest, PivlosGainSetBeforeTheLinkBecomesBrixelsTrimForB)
{
    const auto music = MusicSignal::arpeggio (sampleRate);
    const auto bass = MusicSignal::bassLine (sampleRate);
    auto pivlo = addPivlo (music);

    constexpr float gain = 0.8f;
    ASSERT_TRUE (PluginHost::setParameter (pivlo.plugin(), audioGainName, gain));
    EXPECT_EQ (PluginHost::getParameterText (pivlo.plugin(), audioGainName), "0.80");
    ASSERT_TRUE (PluginHost::waitUntil ([&] { auto c = m_monitor->getConnection (pivlo.hubId); return c && c->gain == gain; }, waitMs))
        << "Pivlo64 hands its gain to the hub";

    auto brixel = addBrixel (bass);
    ASSERT_TRUE (waitForLink (brixel, pivlo));
    ASSERT_TRUE (select (brixel, true));

    // +6 dB. The trim follows Brixel64's timer tick after the link; until then B plays at unity.
    const float trim = trimForGain (gain);
    EXPECT_FLOAT_EQ (trim, 1.99526227f);
    const auto trimmed = delayed (music, 0, trim);
    ASSERT_TRUE (m_session.renderUntil ([&] {
        const auto position = m_session.getPosition() - blockSize;
        return position >= latency + crossfadeLength
               && blockMatches (brixel.output(), position, trimmed, 1.0e-6f);
    },
                                        waitMs))
        << "B takes the trim at Brixel64's next timer tick";

    ASSERT_TRUE (renderAndCheck (20, { { &brixel, trimmed } }, 1.0e-6f));

    // The other way: a trim change in Brixel64 reaches Pivlo64 as the shared gain
    // of its connection (the hub call Brixel64 makes, here made by the host, as
    // Brixel64 offers its trim to no host), which Pivlo64's timer takes into its
    // parameter at the next tick.
    ASSERT_TRUE (m_monitor->setConnectionGain (pivlo.hubId, 0.7f));
    EXPECT_TRUE (PluginHost::waitUntil ([&] { return PluginHost::getParameter (pivlo.plugin(), audioGainName) == 0.7f; }, waitMs));
    EXPECT_EQ (PluginHost::getParameterText (pivlo.plugin(), audioGainName), "0.70");
    EXPECT_EQ (savedParameter (pivlo, "Gain"), 0.7f);
}

TEST_F (ZuEndToEndTest, RemovingPivloUnlinksBrixelWhichFadesBackToA)
{
    const auto music = MusicSignal::arpeggio (sampleRate);
    const auto bass = MusicSignal::bassLine (sampleRate);
    auto pivlo = addPivlo (music);
    auto brixel = addBrixel (bass);
    ASSERT_TRUE (waitForLink (brixel, pivlo));
    ASSERT_TRUE (select (brixel, true));
    ASSERT_TRUE (renderAndCheck (16, { { &brixel, delayed (music) } }));

    const auto removedAt = m_session.getPosition();
    m_session.removeTrack (*pivlo.track);
    EXPECT_TRUE (linksOf (brixel).empty()) << "the hub ends the link with the connection";

    // B is gone at once; Brixel64 selects A again and fades it in over its 40 ms
    // crossfade, block by block, from the silent B side.
    const Expected fadeIn = [&] (int channel, juce::int64 t) {
        const auto i = t - removedAt;
        const double a = bass.getSample (channel, t - latency);
        if (i >= crossfadeLength)
            return (float) a;

        const auto blockStart = (i / blockSize) * blockSize;
        const auto k = std::min<juce::int64> (blockSize, crossfadeLength - blockStart);
        const double gainAtStart = 1.0 - (double) blockStart / crossfadeLength;
        const double gainAtEnd = 1.0 - (double) (blockStart + k) / crossfadeLength;
        const double incoming = (1.0 - gainAtStart) + (double) (i - blockStart) * (gainAtStart - gainAtEnd) / (double) k;
        return (float) (a * incoming);
    };
    ASSERT_TRUE (renderAndCheck (12, { { &brixel, fadeIn } }, 1.0e-5f));

    // The audio follows at once; the parameter follows at Brixel64's next timer tick.
    EXPECT_TRUE (PluginHost::waitUntil ([&] { return savedParameter (brixel, "ToggleAB") == 0.0; }, waitMs)) << "A is selected again";
    ASSERT_TRUE (renderAndCheck (4, { { &brixel, delayed (bass) } }));
}

TEST_F (ZuEndToEndTest, TwoBrixelsLinkedToOnePivloBothHearB)
{
    const auto music = MusicSignal::arpeggio (sampleRate);
    const auto bass = MusicSignal::bassLine (sampleRate);
    auto pivlo = addPivlo (music);
    auto first = addBrixel (bass);
    auto second = addBrixel (music);
    ASSERT_TRUE (waitForLink (first, pivlo));
    ASSERT_TRUE (waitForLink (second, pivlo));
    EXPECT_EQ (linksOf (pivlo), (std::vector<int32_t> { first.hubId, second.hubId }));

    ASSERT_TRUE (select (first, true));
    ASSERT_TRUE (select (second, true));
    ASSERT_TRUE (renderAndCheck (30, { { &first, delayed (music) }, { &second, delayed (music) } }));
}

TEST_F (ZuEndToEndTest, SavedStatesRestoreParametersAndTheLinkInNewInstances)
{
    const auto music = MusicSignal::arpeggio (sampleRate);
    const auto bass = MusicSignal::bassLine (sampleRate);
    const auto other = chords();

    // Brixel64 links to the first Pivlo64; a second Pivlo64 joins later.
    auto linkedPivlo = addPivlo (music);
    ASSERT_TRUE (PluginHost::setParameter (linkedPivlo.plugin(), audioThruName, 1.0f));
    ASSERT_TRUE (PluginHost::setParameter (linkedPivlo.plugin(), audioGainName, 0.8f));
    auto brixel = addBrixel (bass);
    ASSERT_TRUE (waitForLink (brixel, linkedPivlo));
    ASSERT_TRUE (select (brixel, true));
    auto otherPivlo = addPivlo (other);
    ASSERT_TRUE (PluginHost::setParameter (otherPivlo.plugin(), audioGainName, 0.3f));
    m_session.renderBlocks (10);

    const auto linkedState = PluginHost::getState (linkedPivlo.plugin());
    const auto otherState = PluginHost::getState (otherPivlo.plugin());
    const auto brixelState = PluginHost::getState (brixel.plugin());
    {
        auto xml = PluginHost::getPluginStateXml (brixelState);
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getIntAttribute ("UNIQUEID"), brixel.hubId);
        EXPECT_EQ (xml->getIntAttribute ("NUMOFLINKEDCONNECTIONS"), 1);
        EXPECT_EQ (xml->getIntAttribute ("LINKEDID0"), linkedPivlo.hubId);
    }

    // The session is closed: Brixel64 first, then the Pivlo64s.
    for (auto* instance : { &brixel, &otherPivlo, &linkedPivlo })
        m_session.removeTrack (*instance->track);

    // ... and opened again, the Pivlo64s in the other order, so that a Brixel64
    // linking to the first listed Pivlo64 would pick the wrong one.
    auto newOther = addPivlo (other);
    PluginHost::setState (newOther.plugin(), otherState);
    auto newLinked = addPivlo (music);
    PluginHost::setState (newLinked.plugin(), linkedState);
    auto newBrixel = addBrixel (bass);
    PluginHost::setState (newBrixel.plugin(), brixelState);
    ASSERT_LT (newOther.hubId, newLinked.hubId);

    ASSERT_TRUE (waitForLink (newBrixel, newLinked)) << "the saved link, not the first Pivlo64 listed";
    EXPECT_EQ (linksOf (newOther), std::vector<int32_t> {});

    EXPECT_EQ (PluginHost::getParameterText (newLinked.plugin(), audioThruName), "On");
    EXPECT_EQ (PluginHost::getParameterText (newLinked.plugin(), audioGainName), "0.80");
    EXPECT_EQ (PluginHost::getParameterText (newOther.plugin(), audioThruName), "Off");
    EXPECT_EQ (PluginHost::getParameterText (newOther.plugin(), audioGainName), "0.30");
    EXPECT_EQ (PluginHost::getParameter (newBrixel.plugin(), toggleABName), 1.0f);

    // The link information the new instances save names the new ids.
    {
        auto xml = PluginHost::getPluginStateXml (PluginHost::getState (newBrixel.plugin()));
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getIntAttribute ("UNIQUEID"), newBrixel.hubId);
        EXPECT_EQ (xml->getIntAttribute ("LINKEDID0"), newLinked.hubId);
        auto pivloXml = PluginHost::getPluginStateXml (PluginHost::getState (newLinked.plugin()));
        ASSERT_NE (pivloXml, nullptr);
        EXPECT_EQ (pivloXml->getIntAttribute ("LINKEDID0"), newBrixel.hubId);
    }

    // The audio: Pivlo64 passes its input on again; Brixel64 plays the restored
    // Pivlo64's track as B, with the trim it took from that Pivlo64's gain.
    const auto restartedAt = m_session.getPosition();
    const auto trimmed = delayed (music, restartedAt, trimForGain (0.8f));
    ASSERT_TRUE (m_session.renderUntil ([&] {
        const auto position = m_session.getPosition() - blockSize;
        return position >= restartedAt + latency && blockMatches (newBrixel.output(), position, trimmed, 1.0e-6f);
    },
                                        waitMs));
    ASSERT_TRUE (renderAndCheck (10, { { &newLinked, delayed (music, restartedAt) }, { &newOther, silence }, { &newBrixel, trimmed } }, 1.0e-6f));
}
