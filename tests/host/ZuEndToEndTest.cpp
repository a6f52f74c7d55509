// Both products through their VST3 bundles in one host process, meeting through
// the stand-in hub (its test build, installed into the test's common-files
// folder): stereo, 48 kHz, blocks of 512 samples, every output checked sample
// by sample against what the inputs were.

#include "ZuEndToEndFixture.h"

#include <cmath>
#include <iostream>

using namespace zu::test::e2e;
using zu::host::MusicSignal;
using zu::host::PluginHost;

namespace
{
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

using ZuEndToEndTest = EndToEndFixture;
} // namespace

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
    // The other way (a trim change made in Brixel64) needs its PivloGain, which
    // it keeps from hosts: see the tests with Brixel64's processor class.
}

TEST_F (ZuEndToEndTest, PivlosGainMovedByTheHostWhileLinkedTrimsBAndSurvivesReopening)
{
    const auto music = MusicSignal::arpeggio (sampleRate);
    const auto bass = MusicSignal::bassLine (sampleRate);
    auto pivlo = addPivlo (music);
    auto brixel = addBrixel (bass);
    ASSERT_TRUE (waitForLink (brixel, pivlo));
    ASSERT_TRUE (select (brixel, true));
    ASSERT_TRUE (m_session.renderUntil ([&] { return m_session.getPosition() >= latency + crossfadeLength; }, waitMs));

    // The host's generic view moves Pivlo64's "Audio Gain" while linked: B
    // takes the trim at Brixel64's next tick (after one block that ramps to it).
    for (auto [gain, trim] : { std::pair { 1.0f, 3.1622777f }, std::pair { 0.25f, 0.56234133f } })
    {
        SCOPED_TRACE (gain);
        EXPECT_FLOAT_EQ (trimForGain (gain), trim);
        const auto trimmed = delayed (music, 0, trimForGain (gain));

        const auto setAt = juce::Time::getMillisecondCounterHiRes();
        ASSERT_TRUE (PluginHost::setParameter (pivlo.plugin(), audioGainName, gain));
        int blocks = 0;
        ASSERT_TRUE (m_session.renderUntil ([&] {
            ++blocks;
            return blockMatches (brixel.output(), m_session.getPosition() - blockSize, trimmed, 1.0e-6f);
        },
                                            waitMs));
        // For the log only: how long B took to follow.
        std::cout << "B x " << trim << " after " << blocks << " block(s), "
                  << juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - setAt) << " ms" << std::endl;

        ASSERT_TRUE (renderAndCheck (20, { { &brixel, trimmed } }, 1.0e-6f));
        EXPECT_EQ (savedParameter (pivlo, "Gain"), gain) << "no older trim came back from Brixel64";
    }

    const auto pivloState = PluginHost::getState (pivlo.plugin());
    const auto brixelState = PluginHost::getState (brixel.plugin());
    m_session.removeTrack (*brixel.track);
    m_session.removeTrack (*pivlo.track);

    // Reopened as a host may do it: the new Brixel64 links to the new Pivlo64
    // (at its default gain) before that one gets its state back.
    auto newPivlo = addPivlo (music);
    auto newBrixel = addBrixel (bass);
    PluginHost::setState (newBrixel.plugin(), brixelState);
    ASSERT_TRUE (waitForLink (newBrixel, newPivlo));
    PluginHost::setState (newPivlo.plugin(), pivloState);
    EXPECT_EQ (PluginHost::getParameterText (newPivlo.plugin(), audioGainName), "0.25");
    EXPECT_EQ (PluginHost::getParameter (newBrixel.plugin(), toggleABName), 1.0f);

    const auto restartedAt = m_session.getPosition();
    const auto trimmed = delayed (music, restartedAt, trimForGain (0.25f));
    ASSERT_TRUE (m_session.renderUntil ([&] {
        const auto position = m_session.getPosition() - blockSize;
        return position >= restartedAt + latency && blockMatches (newBrixel.output(), position, trimmed, 1.0e-6f);
    },
                                        waitMs))
        << "B as before the session was closed";
    ASSERT_TRUE (renderAndCheck (20, { { &newBrixel, trimmed } }, 1.0e-6f));
    EXPECT_EQ (savedParameter (newPivlo, "Gain"), 0.25f);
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
    ASSERT_TRUE (renderAndCheck (12, { { &brixel, crossfade (silence, delayed (bass), removedAt) } }, 1.0e-5f));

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
