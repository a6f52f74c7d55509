// Pivlo64 through its VST3 bundle with Brixel64 as its processor class, in one
// host process, meeting through the stand-in hub: for what Brixel64 keeps from
// hosts (its blind-test buttons and PivloGain are command parameters that only
// its editor reaches). The test presses them as the editor would, through the
// guarded set: a momentary button is a pulse of 1 then 0.
//
// This program holds Brixel64's product identity (its creation function makes
// the processor); Pivlo64's lives in its bundle.

#include "ZuEndToEndFixture.h"

#include <BrixelProcessor.h>
#include <BrixelRandom.h>
#include <BrixelVoteStatistics.h>
#include <core/product/ZuProductServices.h>
#include <core/processor/ZuWrapperType.h>

using namespace zu::test::e2e;
using zu::host::MusicSignal;
using zu::host::PluginHost;

namespace
{
constexpr int shuffleFadeLength = 2400; // 50 ms at 48 kHz

/** The draws Brixel64 makes from a seed: the Test button's, then one per vote. */
std::vector<bool> drawsFromSeed (std::uint64_t seed, int count)
{
    BrixelRandom random (seed);
    std::vector<bool> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back (random.nextBool());
    return draws;
}

/** The first seed whose draws begin with these (true: B). */
std::uint64_t seedDrawing (const std::vector<bool>& wanted)
{
    std::uint64_t seed = 1;
    while (drawsFromSeed (seed, (int) wanted.size()) != wanted)
        ++seed;
    return seed;
}

/** What Brixel64 plays around a vote whose shuffle starts at `at` (a block's
    first sample): `before` fades out by 1/2400 per sample, silence to the end
    of the block where the fade reached 0, then the newly drawn source fades in
    by 1/2400 per sample, crossfaded from `before` when the draw changed it. */
Expected shuffled (Expected before, Expected after, bool changed, juce::int64 at)
{
    const auto turn = at + (shuffleFadeLength + blockSize - 1) / blockSize * blockSize;
    auto heard = changed ? crossfade (before, std::move (after), turn) : before;

    return [before = std::move (before), heard = std::move (heard), at, turn] (int channel, juce::int64 t) {
        if (t < at)
            return before (channel, t);
        if (t < turn)
            return (float) std::max<juce::int64> (0, shuffleFadeLength - (t - at)) / (float) shuffleFadeLength * before (channel, t);

        const auto rise = std::min<juce::int64> (t - turn, shuffleFadeLength);
        return (float) rise / (float) shuffleFadeLength * heard (channel, t);
    };
}

//==============================================================================
class ZuEndToEndBrixelClassTest : public EndToEndFixture
{
protected:
    /** Brixel64's processor, made by the product's creation function, on a new track. */
    Instance addBrixelProcessor (const MusicSignal& signal) { return addBrixelProcessor (sourceOf (signal)); }

    Instance addBrixelProcessor (zu::host::SignalSource source)
    {
        return add (vorncom::receiverMagic, "Brixel64 (processor class)", [&]() -> zu::host::Track* {
            std::unique_ptr<juce::AudioProcessor> processor (createPlugInInstance (zu::wrapperTypeUndefined));
            brixel = dynamic_cast<BrixelProcessor*> (processor.get());
            EXPECT_NE (brixel, nullptr);

            juce::String error;
            auto plugin = PluginHost::prepare (std::move (processor), sampleRate, blockSize, error, numChannels);
            EXPECT_NE (plugin, nullptr) << error;
            return plugin != nullptr ? &m_session.addTrack ("Brixel64 (processor class)", std::move (plugin), std::move (source)) : nullptr;
        });
    }

    /** A momentary button of Brixel64's editor: pressed, then released. */
    void press (int id)
    {
        brixel->setParam (id, 1.0f);
        brixel->setParam (id, 0.0f);
    }

    float value (int id) { return brixel->getParameterRecord (id).value; }

    /** Waits (the transport standing still) until Brixel64's ToggleAB shows the source that plays. */
    bool waitForSelection (bool b)
    {
        return PluginHost::waitUntil ([&] { return value (BrixelParam::toggleAB) == (b ? 1.0f : 0.0f); }, waitMs);
    }

    BrixelProcessor* brixel = nullptr;
};
} // namespace

//==============================================================================
TEST_F (ZuEndToEndBrixelClassTest, APivloGainChangeInBrixelReachesPivlosGainParameter)
{
    const auto music = MusicSignal::arpeggio (sampleRate);
    const auto bass = MusicSignal::bassLine (sampleRate);
    auto pivlo = addPivlo (music);
    ASSERT_TRUE (PluginHost::setParameter (pivlo.plugin(), audioGainName, 0.8f));
    ASSERT_TRUE (PluginHost::waitUntil ([&] { auto c = m_monitor->getConnection (pivlo.hubId); return c && c->gain == 0.8f; }, waitMs));

    auto brixelTrack = addBrixelProcessor (bass);
    ASSERT_NE (brixel, nullptr);
    ASSERT_TRUE (waitForLink (brixelTrack, pivlo));
    EXPECT_EQ (value (BrixelParam::pivloGain), 0.8f) << "linking takes the Pivlo64's gain";
    EXPECT_EQ (brixel->getParameterText (BrixelParam::pivloGain), "6.0dB");

    // The editor's trim control: the hub has the new gain at once, and
    // Pivlo64's timer takes it into its parameter 5 at its next tick.
    auto* pivloGain = PluginHost::findParameter (pivlo.plugin(), audioGainName);
    ASSERT_NE (pivloGain, nullptr);
    EXPECT_EQ (pivloGain->getParameterIndex(), 5);

    brixel->setParam (BrixelParam::pivloGain, 0.7f);
    auto connection = m_monitor->getConnection (pivlo.hubId);
    ASSERT_TRUE (connection.has_value());
    EXPECT_EQ (connection->gain, 0.7f);

    EXPECT_TRUE (PluginHost::waitUntil ([&] { return pivloGain->getValue() == 0.7f; }, waitMs));
    EXPECT_EQ (pivloGain->getCurrentValueAsText(), "0.70");
    EXPECT_EQ (savedParameter (pivlo, "Gain"), 0.7f);

    // B plays with the new trim (+4 dB) once Brixel64's timer has taken it.
    brixel->setParam (BrixelParam::toggleAB, 0.001f);
    const auto trimmed = delayed (music, 0, trimForGain (0.7f));
    ASSERT_TRUE (m_session.renderUntil ([&] {
        const auto position = m_session.getPosition() - blockSize;
        return position >= latency + crossfadeLength && blockMatches (brixelTrack.output(), position, trimmed, 1.0e-6f);
    },
                                        waitMs));
    ASSERT_TRUE (renderAndCheck (10, { { &brixelTrack, trimmed } }, 1.0e-6f));
}

TEST_F (ZuEndToEndBrixelClassTest, AVoteFadesOutDrawsAgainAndFadesInWhatWasDrawn)
{
    const auto music = MusicSignal::arpeggio (sampleRate);
    const auto bass = MusicSignal::bassLine (sampleRate);
    auto pivlo = addPivlo (music);
    auto brixelTrack = addBrixelProcessor (bass);
    ASSERT_NE (brixel, nullptr);
    ASSERT_TRUE (waitForLink (brixelTrack, pivlo));

    // Test's draw, then the three votes' draws: the first vote keeps what
    // plays, the second changes it, the third keeps it again.
    const std::vector<bool> draws { true, true, false, false };
    brixel->setBlindTestSeed (seedDrawing (draws));
    const auto a = delayed (bass), b = delayed (music);
    auto source = [&] (bool isB) { return isB ? b : a; };

    ASSERT_TRUE (renderAndCheck (10, { { &brixelTrack, a } }));

    // Test released: a fresh assignment, heard from the next block on through
    // the 40 ms crossfade; the parameter follows at Brixel64's next tick.
    const auto testAt = m_session.getPosition();
    press (BrixelParam::test);
    EXPECT_TRUE (brixel->isBSelected());
    ASSERT_TRUE (renderAndCheck (5, { { &brixelTrack, crossfade (a, b, testAt) } }, 1.0e-6f));
    ASSERT_TRUE (waitForSelection (true));

    int votesA = 0, votesB = 0;
    for (size_t vote = 1; vote < draws.size(); ++vote)
    {
        const bool heard = draws[vote - 1], drawn = draws[vote];
        SCOPED_TRACE ("vote " + std::to_string (vote) + " for " + (heard ? "B" : "A") + ", then " + (drawn ? "B" : "A") + " drawn");

        // Choose released: the vote counts for what plays, and the shuffle starts with the next block.
        const auto votedAt = m_session.getPosition();
        press (BrixelParam::choose);
        (heard ? votesB : votesA) += 1;
        EXPECT_EQ (brixel->getTotalVotes(), (int) vote);
        EXPECT_EQ (brixel->getVotesA(), votesA);
        EXPECT_EQ (brixel->getVotesB(), votesB);
        EXPECT_TRUE (brixel->isShuffleActive());

        // 2400 samples down, silence to the end of the fifth block, 2400 up: ten blocks.
        ASSERT_TRUE (renderAndCheck (10, { { &brixelTrack, shuffled (source (heard), source (drawn), heard != drawn, votedAt) } }, 1.0e-6f));
        EXPECT_FALSE (brixel->isShuffleActive());
        EXPECT_EQ (brixel->isBSelected(), drawn);

        // Exactly A (0) or B (1), and nothing but that source afterwards.
        ASSERT_TRUE (waitForSelection (drawn));
        ASSERT_TRUE (renderAndCheck (4, { { &brixelTrack, source (drawn) } }));
    }

    // Reveal shows the tally (the editor's screen); End clears it, and the
    // source that plays stays.
    press (BrixelParam::reveal);
    const auto statistics = BrixelVoteStatistics::compute (brixel->getTotalVotes(), brixel->getVotesA(), brixel->getVotesB());
    EXPECT_EQ (statistics.percentA, 33);
    EXPECT_EQ (statistics.percentB, 67);

    press (BrixelParam::endTest);
    EXPECT_EQ (brixel->getTotalVotes(), 0);
    EXPECT_EQ (brixel->getVotesA(), 0);
    EXPECT_EQ (brixel->getVotesB(), 0);
    ASSERT_TRUE (renderAndCheck (4, { { &brixelTrack, a } }));
    EXPECT_EQ (value (BrixelParam::toggleAB), 0.0f);
}

TEST_F (ZuEndToEndBrixelClassTest, RemovingPivloUnlinksReturnsToAAndClearsTheVotes)
{
    const auto music = MusicSignal::arpeggio (sampleRate);
    const auto bass = MusicSignal::bassLine (sampleRate);
    auto pivlo = addPivlo (music);
    auto brixelTrack = addBrixelProcessor (bass);
    ASSERT_NE (brixel, nullptr);
    ASSERT_TRUE (waitForLink (brixelTrack, pivlo));

    // A test with one vote, B playing before and after it.
    brixel->setBlindTestSeed (seedDrawing ({ true, true }));
    press (BrixelParam::test);
    press (BrixelParam::choose);
    ASSERT_TRUE (m_session.renderUntil ([&] { return ! brixel->isShuffleActive() && value (BrixelParam::toggleAB) == 1.0f; }, waitMs));
    ASSERT_TRUE (renderAndCheck (12, { { &brixelTrack, delayed (music) } }));
    ASSERT_EQ (brixel->getTotalVotes(), 1);
    ASSERT_EQ (brixel->getVotesB(), 1);

    const auto removedAt = m_session.getPosition();
    m_session.removeTrack (*pivlo.track);
    EXPECT_TRUE (linksOf (brixelTrack).empty());

    // B is gone at once: A fades in from the silent B side over 40 ms. The
    // hub's news reaches Brixel64's parameters and counters at once or at its next tick.
    ASSERT_TRUE (renderAndCheck (12, { { &brixelTrack, crossfade (silence, delayed (bass), removedAt) } }, 1.0e-5f));
    EXPECT_TRUE (PluginHost::waitUntil ([&] { return brixel->getLinkedId() == -1 && brixel->getTotalVotes() == 0; }, waitMs));
    EXPECT_EQ (brixel->getVotesA(), 0);
    EXPECT_EQ (brixel->getVotesB(), 0);
    EXPECT_EQ (value (BrixelParam::toggleAB), 0.0f);
    EXPECT_EQ (value (BrixelParam::endTest), 0.0f) << "pulsed back to 0: the editor returns to its normal screen";
    ASSERT_TRUE (renderAndCheck (4, { { &brixelTrack, delayed (bass) } }));
}

//==============================================================================
// The B meters read silence in the blocks of a crossfade back to A: the B
// buffer is cleared once the fade has been copied out.
TEST_F (ZuEndToEndBrixelClassTest, BMetersReadSilenceInTheBlocksOfAFadeBackToA)
{
    // Pivlo64's input is a constant 0.5, so every window of B that is all B
    // measures exactly 0.5; Brixel64's own input is silent.
    constexpr float level = 0.5f;
    auto pivlo = addBundle (ZU_PIVLO_BUNDLE, vorncom::publisherMagic, "Pivlo64", [level] (juce::AudioBuffer<float>& buffer, juce::int64) {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), level, buffer.getNumSamples());
    });
    auto brixelTrack = addBrixelProcessor ([] (juce::AudioBuffer<float>& buffer, juce::int64) { buffer.clear(); });
    ASSERT_NE (brixel, nullptr);
    ASSERT_TRUE (waitForLink (brixelTrack, pivlo));
    brixel->setParam (BrixelParam::toggleAB, 1.0f);

    // The meters publish one RMS value per 4096 samples (8 blocks), counted from
    // Brixel64's first block, with 3 dB added.
    const auto meterLeft = brixel->getMeter (1), meterRight = brixel->getMeter (3);
    ASSERT_NE (meterLeft, nullptr);
    ASSERT_NE (meterRight, nullptr);
    const float allB = 20.0f * std::log10 (level) + 3.0f;
    const float halfB = allB + 10.0f * std::log10 (0.5f);
    constexpr float tolerance = 1.0e-3f;
    constexpr int window = 4096 / blockSize;

    // The first window holds the latency's silence, the second B.
    m_session.renderBlocks (2 * window);
    EXPECT_NEAR (meterLeft->readLevelDb(), allB, tolerance);
    EXPECT_NEAR (meterRight->readLevelDb(), allB, tolerance);

    // A again at the start of a window: the 1920-sample crossfade runs through
    // four blocks, whose B reads as silence; the other four blocks meter B.
    brixel->setParam (BrixelParam::toggleAB, 0.0f);
    m_session.renderBlocks (window);
    EXPECT_NEAR (meterLeft->readLevelDb(), halfB, tolerance) << "four of the window's eight blocks silent";
    EXPECT_NEAR (meterRight->readLevelDb(), halfB, tolerance);

    // Past the fade the B meters measure B again while A plays.
    m_session.renderBlocks (window);
    EXPECT_NEAR (meterLeft->readLevelDb(), allB, tolerance);
    EXPECT_NEAR (meterRight->readLevelDb(), allB, tolerance);
    for (int ch = 0; ch < numChannels; ++ch)
        EXPECT_EQ (brixelTrack.output().getMagnitude (ch, 0, blockSize), 0.0f) << "A, silent, plays";
}
