// Brixel64's B road as a user meets it in a DAW, through both bundles in one
// host process: the transport stopped with B selected, the plain pull and the
// order in which the host processes the tracks, a restart of the plug-ins, a
// hub library that is missing or unusable, and a Pivlo64 and a Brixel64 that
// run at different sample rates.

#include "ZuEndToEndFixture.h"

#include <VornHubTestSupport.h>
#include <ZuTestEnvironment.h>

#include <zu_platform/ZuSettingsStore.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace zu::test::e2e;
using zu::host::MusicSignal;
using zu::host::PluginHost;

namespace
{
/** A live input (a microphone, a synthesizer played by hand): what comes in
    follows the samples the track has processed, not the transport, so it
    goes on while the transport stands still. Its samples are a music signal
    at the processed-sample index, with stretches of silence that the test
    switches on and off. */
class LiveInput
{
public:
    explicit LiveInput (const MusicSignal& signal) : m_signal (signal) {}

    /** The track's input; shares this object, which must outlive the track. */
    zu::host::SignalSource source()
    {
        return [this] (juce::AudioBuffer<float>& buffer, juce::int64) {
            if (m_silent)
                buffer.clear();
            else
                m_signal.render (buffer, m_processed);
            m_processed += buffer.getNumSamples();
        };
    }

    /** From the next block on, silence (or the music again). */
    void setSilent (bool silent)
    {
        if (silent != m_silent)
            m_changes.push_back (m_processed);
        m_silent = silent;
    }

    /** The samples the track has taken in so far. */
    juce::int64 getProcessed() const { return m_processed; }

    /** The sample that came in at this processed-sample index. */
    float sample (int channel, juce::int64 index) const
    {
        bool silent = false;
        for (auto change : m_changes)
            if (index >= change)
                silent = ! silent;
        return silent ? 0.0f : m_signal.getSample (channel, index);
    }

    /** The input as a plug-in with 4096 samples of latency puts it out, by processed-sample index. */
    Expected delayed (int extraSamples = 0) const
    {
        return [this, extraSamples] (int channel, juce::int64 k) { return sample (channel, k - latency - extraSamples); };
    }

private:
    const MusicSignal& m_signal;
    juce::int64 m_processed = 0;
    bool m_silent = false;
    std::vector<juce::int64> m_changes;
};

zu::host::SignalSource silentInput()
{
    return [] (juce::AudioBuffer<float>& buffer, juce::int64) { buffer.clear(); };
}

/** Sets Brixel64's "Use timestamped audio" in the settings store, where a new
    instance reads it, for the lifetime of the object. */
class ScopedPullSetting
{
public:
    explicit ScopedPullSetting (float value)
    {
        EXPECT_TRUE (zu::platform::writeSettingsValue (zu::platform::SettingsHive::currentUser, key, name, zu::platform::SettingsValueType::binary, &value, sizeof (value)));
    }

    ~ScopedPullSetting() { zu::platform::deleteSettingsValue (zu::platform::SettingsHive::currentUser, key, name); }

private:
    static constexpr const char* key = "Tovian Audio\\Brixel_1";
    static constexpr const char* name = "UseTimestampedVornAudioOverride";
};

/** The lines of the process log that both products write into, from `from` (a character offset) on. */
juce::StringArray processLogLines (int from = 0)
{
    const auto file = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Tovian Audio").getChildFile ("ZuLog.log");
    juce::StringArray lines;
    lines.addLines (file.loadFileAsString().substring (from));
    lines.removeEmptyStrings();
    return lines;
}

int processLogLength()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Tovian Audio").getChildFile ("ZuLog.log").loadFileAsString().length();
}

int countContaining (const juce::StringArray& lines, std::initializer_list<juce::String> parts)
{
    int count = 0;
    for (auto& line : lines)
    {
        bool all = true;
        for (auto& part : parts)
            all = all && line.contains (part);
        count += all ? 1 : 0;
    }
    return count;
}

class ZuEndToEndRoadTest : public EndToEndFixture
{
protected:
    /** Renders blocks and checks a track's output by the processed-sample index
        of its first sample (the tracks below all start together). */
    ::testing::AssertionResult renderAndCheckProcessed (int numBlocks, const Instance& instance, const Expected& expected, juce::int64& processed)
    {
        for (int block = 0; block < numBlocks; ++block)
        {
            m_session.renderBlock();
            if (auto result = blockMatches (instance.output(), processed, expected); ! result)
                return ::testing::AssertionFailure() << instance.track->getName() << " (processed-sample index, transport "
                                                     << (m_session.isPlaying() ? "playing" : "stopped") << "): " << result.message();
            processed += blockSize;
        }
        return ::testing::AssertionSuccess();
    }
};
} // namespace

//==============================================================================
// The transport stops with B selected: B is what Pivlo64 takes in now,
// 4096 samples late like A, never a repeated block; and when the transport
// plays again, B goes on without a seam.
TEST_F (ZuEndToEndRoadTest, WithTheTransportStoppedBIsPivlosInputNowAndGoesOnWhenItPlaysAgain)
{
    const auto music = MusicSignal::arpeggio (sampleRate);
    LiveInput input (music);
    auto pivlo = addBundle (ZU_PIVLO_BUNDLE, vorncom::publisherMagic, "Pivlo64", input.source());
    auto brixel = addBundle (ZU_BRIXEL_BUNDLE, vorncom::receiverMagic, "Brixel64", silentInput());
    ASSERT_TRUE (waitForLink (brixel, pivlo));
    ASSERT_TRUE (select (brixel, true)); // its crossfade runs while both sources are still silent

    // Brixel64's own input is silent: its output is B alone.
    juce::int64 processed = 0;
    const auto b = input.delayed();
    ASSERT_TRUE (renderAndCheckProcessed (12, brixel, b, processed));

    // Stopped for 2 s: the play head stands still, blocks go on.
    m_session.setPlaying (false);
    ASSERT_TRUE (renderAndCheckProcessed ((int) std::ceil (2.0 * sampleRate / blockSize), brixel, b, processed));

    // Pivlo64's input falls silent: so does B, 4096 samples later, and stays so.
    input.setSilent (true);
    ASSERT_TRUE (renderAndCheckProcessed (latency / blockSize + 12, brixel, b, processed));
    for (int ch = 0; ch < numChannels; ++ch)
        EXPECT_EQ (brixel.output().getMagnitude (ch, 0, blockSize), 0.0f);

    // The music again, still stopped; then the transport plays on from where it stood.
    input.setSilent (false);
    ASSERT_TRUE (renderAndCheckProcessed (20, brixel, b, processed));
    m_session.setPlaying (true);
    ASSERT_TRUE (renderAndCheckProcessed (3 * latency / blockSize, brixel, b, processed));

    // Stopped for a moment, then playing on.
    m_session.setPlaying (false);
    ASSERT_TRUE (renderAndCheckProcessed (3, brixel, b, processed));
    m_session.setPlaying (true);
    ASSERT_TRUE (renderAndCheckProcessed (2 * latency / blockSize, brixel, b, processed));
}

//==============================================================================
// With plain pulls alone (the hosts whose positions do not line up between
// tracks) B is 4096 samples late like A whichever track the host processes
// first, playing or stopped, in a host that runs in time: the hub tells from
// the clock which of Pivlo64's blocks belong to the cycle at hand.
TEST_F (ZuEndToEndRoadTest, PlainPullsComeLateByTheLatencyWhicheverTrackComesFirst)
{
    const ScopedPullSetting plain (0.001f);
    const auto music = MusicSignal::arpeggio (sampleRate);

    for (bool pivloFirst : { true, false })
    {
        SCOPED_TRACE (pivloFirst ? "Pivlo64's track first" : "Brixel64's track first");
        Instance pivlo, brixel;
        if (pivloFirst)
        {
            pivlo = addPivlo (music);
            brixel = addBundle (ZU_BRIXEL_BUNDLE, vorncom::receiverMagic, "Brixel64", silentInput());
        }
        else
        {
            brixel = addBundle (ZU_BRIXEL_BUNDLE, vorncom::receiverMagic, "Brixel64", silentInput());
            pivlo = addPivlo (music);
        }
        ASSERT_TRUE (waitForLink (brixel, pivlo));
        ASSERT_TRUE (select (brixel, true));

        // The music follows the transport: stopped, Pivlo64 takes in the
        // block at the position again and again. B is what it took in 4096
        // samples of processing earlier.
        const auto first = m_session.getProcessedSamples();
        std::vector<juce::int64> positions; // the music's index of each processed sample from there
        const Expected b = [&] (int channel, juce::int64 t) {
            const auto k = t - first - latency;
            return k < 0 ? 0.0f : music.getSample (channel, positions[(size_t) k]);
        };

        m_session.setRealTime (true);
        for (int block = 0; block < 3 * latency / blockSize; ++block)
        {
            m_session.setPlaying (block < 12 || block >= 18);
            for (int i = 0; i < blockSize; ++i)
                positions.push_back (m_session.getPosition() + i);

            const auto clock = m_session.getProcessedSamples();
            m_session.renderBlock();
            ASSERT_TRUE (blockMatches (brixel.output(), clock, b)) << "block " << block << (m_session.isPlaying() ? ", playing" : ", stopped");
        }
        m_session.setRealTime (false);

        m_session.removeTrack (*brixel.track);
        m_session.removeTrack (*pivlo.track);
    }
}

//==============================================================================
// After releaseResources and prepareToPlay nothing from before the
// restart comes out: not A, not Pivlo64's own output, not B.
TEST_F (ZuEndToEndRoadTest, ARestartPlaysNoSampleFromBeforeIt)
{
    const auto music = MusicSignal::arpeggio (sampleRate);
    const auto bass = MusicSignal::bassLine (sampleRate);
    auto pivlo = addPivlo (music);
    auto brixelOnA = addBrixel (bass);
    auto brixelOnB = addBrixel (bass);
    ASSERT_TRUE (waitForLink (brixelOnA, pivlo));
    ASSERT_TRUE (waitForLink (brixelOnB, pivlo));
    ASSERT_TRUE (PluginHost::setParameter (pivlo.plugin(), audioThruName, 1.0f));
    ASSERT_TRUE (select (brixelOnB, true));
    ASSERT_TRUE (renderAndCheck (20, { { &pivlo, delayed (music) }, { &brixelOnA, delayed (bass) }, { &brixelOnB, delayed (music) } }));

    for (auto* instance : { &pivlo, &brixelOnA, &brixelOnB })
        restart (*instance);

    const auto restartedAt = m_session.getPosition();
    ASSERT_TRUE (renderAndCheck (3 * latency / blockSize,
                                 { { &pivlo, delayed (music, restartedAt) },
                                   { &brixelOnA, delayed (bass, restartedAt) },
                                   { &brixelOnB, delayed (music, restartedAt) } }));
}

//==============================================================================
// A hub library that is missing or unusable: both bundles load and play
// without it, and each product's library logs the path it tried and the
// loader's reason once (each bundle carries its own copy of the hub client).
TEST_F (ZuEndToEndRoadTest, AMissingOrUnusableHubIsLoggedOnceWithThePathAndTheReason)
{
    const auto bass = MusicSignal::bassLine (sampleRate);
    const auto logStart = processLogLength();

    const auto emptyFolder = zu::test::makeTemporaryFolder ("no-hub");
    const auto brokenFolder = zu::test::makeTemporaryFolder ("broken-hub");
    const auto brokenPath = zu::test::installHub (zu::test::HubBuild::withoutConnect, brokenFolder);
    const auto missingPath = emptyFolder + "/Tovian Audio/Tovian VornComLib 64bit.so";

    auto load = [&] (const char* bundle, const char* name) {
        juce::String error;
        auto plugin = m_host.load (juce::File (bundle), sampleRate, blockSize, error, numChannels);
        EXPECT_NE (plugin, nullptr) << error;
        return &m_session.addTrack (name, std::move (plugin), sourceOf (bass));
    };

    for (const auto& [folder, path] : { std::pair { emptyFolder, missingPath }, std::pair { brokenFolder, brokenPath } })
    {
        SCOPED_TRACE (path);
        const zu::test::ScopedCommonFilesFolder scoped (folder);
        const auto connections = m_monitor->getConnections().size();

        // Two of each: the second of a kind adds no line with the path.
        std::vector<zu::host::Track*> tracks;
        for (int i = 0; i < 2; ++i)
        {
            tracks.push_back (load (ZU_PIVLO_BUNDLE, "Pivlo64"));
            tracks.push_back (load (ZU_BRIXEL_BUNDLE, "Brixel64"));
        }
        EXPECT_EQ (m_monitor->getConnections().size(), connections) << "nobody connected";

        // They play on: Brixel64 its own input 4096 samples late.
        Instance brixel { tracks[1] };
        ASSERT_TRUE (renderAndCheck (10, { { &brixel, delayed (bass, m_session.getPosition()) } }));

        for (auto* track : tracks)
            m_session.removeTrack (*track);
    }

    const auto lines = processLogLines (logStart);
    const juce::String missing (missingPath), broken (brokenPath);
    EXPECT_EQ (countContaining (lines, { "ERROR: ", "\"" + missing + "\"", "No such file or directory" }), 2) << lines.joinIntoString ("\n");
    EXPECT_EQ (countContaining (lines, { "ERROR: ", "\"" + broken + "\"", "VornComManagerConnect2" }), 2) << lines.joinIntoString ("\n");
    // JUCE's hosting makes one more instance of each bundle to read its description.
    EXPECT_GE (countContaining (lines, { "ERROR: failed to load library" }), 4) << "every instance without a hub says so";
}

//==============================================================================
// A Pivlo64 at 44.1 kHz and a Brixel64 at 48 kHz (two engines of one
// process): linked as usual, one warning naming both rates, and B silent from
// the first block, not a fragment.
TEST_F (ZuEndToEndRoadTest, LinkedAtDifferentSampleRatesBIsSilentAndOneWarningNamesBothRates)
{
    const auto music = MusicSignal::arpeggio (sampleRate);
    const auto logStart = processLogLength();

    constexpr double pivloRate = 44100.0;
    zu::host::Session pivloSession (pivloRate, blockSize, numChannels);
    auto pivlo = add (vorncom::publisherMagic, "Pivlo64 at 44.1 kHz", [&]() -> zu::host::Track* {
        juce::String error;
        auto plugin = m_host.load (juce::File (ZU_PIVLO_BUNDLE), pivloRate, blockSize, error, numChannels);
        EXPECT_NE (plugin, nullptr) << error;
        return plugin != nullptr ? &pivloSession.addTrack ("Pivlo64 at 44.1 kHz", std::move (plugin), sourceOf (music)) : nullptr;
    });
    auto brixel = addBundle (ZU_BRIXEL_BUNDLE, vorncom::receiverMagic, "Brixel64", silentInput());
    ASSERT_TRUE (waitForLink (brixel, pivlo));
    ASSERT_TRUE (select (brixel, true));

    // Both engines play block by block; Brixel64's own input is silent.
    for (int block = 0; block < 80; ++block)
    {
        pivloSession.renderBlock();
        m_session.renderBlock();
        for (int ch = 0; ch < numChannels; ++ch)
            ASSERT_EQ (brixel.output().getMagnitude (ch, 0, blockSize), 0.0f) << "block " << block << ", channel " << ch;
    }

    const auto warned = [&] { return countContaining (processLogLines (logStart), { "WARNING: ", "48000", "44100" }); };
    EXPECT_TRUE (PluginHost::waitUntil ([&] { return warned() >= 1; }, waitMs)) << processLogLines (logStart).joinIntoString ("\n");
    PluginHost::waitUntil ([] { return false; }, 300); // a few more of Brixel64's timer ticks
    EXPECT_EQ (warned(), 1) << processLogLines (logStart).joinIntoString ("\n");
    EXPECT_EQ (linksOf (brixel), std::vector<int32_t> { pivlo.hubId }) << "the link itself stands";
}
