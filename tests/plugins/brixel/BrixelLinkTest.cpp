// Brixel with the stand-in hub: linking, the hub's callbacks and B through the hub.

#include "BrixelHubTestSupport.h"
#include "BrixelTestSupport.h"

#include <ZuAllocationCounter.h>
#include <ZuThreadWait.h>

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <thread>

using brixel::test::FakePivlo;

namespace
{
/** A hub with one Pivlo whose gain the test sets as that Pivlo's host would,
    and that records every gain sent to it. */
class GainHub final : public zu::test::QuietVornManager
{
public:
    // The adopted Brixel gets ownId on this hub. getConnectionIds reports only pivloId, so the
    // Pivlo is the one peer Brixel can list and link.
    static constexpr int32_t ownId = 7, pivloId = 8;
    // The gain the Pivlo's side reports. Tests write it directly to act as that Pivlo's host, and
    // setConnectionGain overwrites it with what Brixel sends.
    float pivloGain = 0.5f;
    // Every gain Brixel sends, in order and whatever the target id. The test clears it before each
    // step.
    std::vector<float> sent;

    /** Moves the Brixel from the stand-in hub onto this one. */
    void adopt (BrixelProcessor& brixel)
    {
        brixel.getHub()->dropConnection (brixel.getUniqueId());
        brixel.setHubConnection (this, ownId);
        m_owner = &brixel;
    }

    void dropConnection (int32_t) override
    {
        // Whatever id is dropped, the adopted Brixel is detached: it gets a null hub and
        // invalidId.
        if (m_owner != nullptr)
            m_owner->setHubConnection (nullptr, vorncom::invalidId);
    }
    int32_t getConnectionIds (int32_t* ids) override
    {
        // Writes a single id, so callers see exactly one connection.
        ids[0] = pivloId;
        return 1;
    }
    // The record is reset first, so any id other than pivloId, ownId included, comes back with
    // valid left at its default. pivloId reads as a two-channel publisher carrying the current
    // pivloGain.
    vorncom::VornConnectionInfo* getConnectionInfo (vorncom::VornConnectionInfo* info, int32_t id) override
    {
        *info = vorncom::VornConnectionInfo();
        if (id == pivloId)
        {
            info->valid = 1;
            info->magic = vorncom::publisherMagic;
            info->channels = 2;
            info->gain = pivloGain;
        }
        return info;
    }
    // Only a link to pivloId succeeds.
    bool link (int32_t, int32_t peer) override { return peer == pivloId; }
    void setConnectionGain (int32_t id, float gain) override
    {
        // The gain is recorded before the id check, so a gain sent to any id shows up in sent.
        sent.push_back (gain);
        if (id == pivloId)
            pivloGain = gain;
    }

private:
    vorncom::IVorn* m_owner = nullptr;
};

class BrixelLinkTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { zu::test::installTestHub(); }

    zu::host::ManualPlayHead playHead;
    juce::MidiBuffer midi;

    // Builds a Brixel with matching input and output layouts (mono for one channel, stereo
    // otherwise), attached to the fixture's play head and prepared. It therefore joins the hub
    // with that channel count and block size.
    std::unique_ptr<BrixelProcessor> makeBrixel (double sampleRate = 48000.0, int blockSize = 512, int channels = 2)
    {
        auto brixel = std::make_unique<BrixelProcessor>();
        const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        EXPECT_TRUE (brixel->setBusesLayout (layout));
        brixel->setPlayHead (&playHead);
        brixel->setRateAndBufferSizeDetails (sampleRate, blockSize);
        brixel->prepareToPlay (sampleRate, blockSize);
        return brixel;
    }

    /** One block: the Pivlo publishes, Brixel processes constant A; the play head moves on. */
    juce::AudioBuffer<float> block (BrixelProcessor& brixel, FakePivlo* pivlo, float a, int numSamples = 512)
    {
        // Publishing at the play head's position before processing means the block Brixel pulls
        // has already been pushed. A null Pivlo runs the block with A alone.
        if (pivlo != nullptr)
            pivlo->publish (numSamples, playHead.getTimeInSamples());

        juce::AudioBuffer<float> buffer (brixel.getTotalNumOutputChannels(), numSamples);
        brixel::test::fill (buffer, a);
        brixel.processBlock (buffer, midi);
        // Advancing only after processing keeps the next publish and the next block at the same
        // position.
        playHead.advance (numSamples);
        return buffer;
    }

    static float value (BrixelProcessor& p, int id) { return p.getParameterRecord (id).value; }
};
} // namespace

//==============================================================================
TEST_F (BrixelLinkTest, ConnectsAsAReceiverOfTwoChannels)
{
    auto brixel = makeBrixel (48000.0, 480);
    ASSERT_NE (brixel->getHub(), nullptr);

    const auto own = brixel::test::recordOf (*brixel, brixel->getUniqueId());
    EXPECT_EQ (own.valid, 1);
    EXPECT_EQ (own.magic, 0x48262383);
    // Brixel registers as a receiver named "Brixel".
    EXPECT_EQ (own.isReceiver, 1);
    EXPECT_STREQ (own.name, "Brixel");

    zu::test::HubTestExports hub (zu::test::installTestHub());
    ASSERT_TRUE (hub.isComplete());
    EXPECT_EQ (hub.getChannelCount (brixel->getUniqueId()), 2);
    EXPECT_EQ (hub.getBlockSize (brixel->getUniqueId()), 480);

    // Gone from the hub with the instance.
    const int id = brixel->getUniqueId();
    const int before = hub.getConnectionCount();
    brixel.reset();
    EXPECT_EQ (hub.getConnectionCount(), before - 1);
    // An id the hub no longer knows reports -1 channels.
    EXPECT_EQ (hub.getChannelCount (id), -1);
}

TEST_F (BrixelLinkTest, LinksToTheFirstPivloWithinOneTick)
{
    auto brixel = makeBrixel();
    auto otherBrixel = makeBrixel();
    FakePivlo first ("Pivlo One"), second ("Pivlo Two");

    EXPECT_EQ (brixel->getLinkedId(), -1);
    // One timer tick is enough to link to the first Pivlo listed; the second Brixel on the hub is
    // never a candidate.
    brixel->timerCallback();
    EXPECT_EQ (brixel->getLinkedId(), first.getUniqueId());

    {
        // The connection list is read under the hub lock, which the message thread holds while it
        // lists and links.
        const juce::ScopedLock sl (brixel->getHubLock());
        // Entry 0 is "Not Connected" with id -1 and the Pivlos follow, so list index n is the nth
        // Pivlo.
        EXPECT_EQ (brixel->getConnectionNames(), juce::StringArray ({ "Not Connected", "Pivlo One", "Pivlo Two" }));
        EXPECT_EQ (brixel->getConnectionIds(), juce::Array<int> ({ -1, first.getUniqueId(), second.getUniqueId() }));
    }

    zu::test::HubTestExports hub (zu::test::installTestHub());
    EXPECT_EQ (hub.links (brixel->getUniqueId()), std::vector<int32_t> { first.getUniqueId() });

    // The user's choice of another Pivlo, by its entry in the list.
    brixel->selectConnection (3);
    // Index 3 is past the last of the three entries, so the link is unchanged.
    EXPECT_EQ (brixel->getLinkedId(), first.getUniqueId()) << "no such entry";
    brixel->selectConnection (2);
    EXPECT_EQ (brixel->getLinkedId(), second.getUniqueId());
    EXPECT_EQ (hub.links (brixel->getUniqueId()), std::vector<int32_t> { second.getUniqueId() });
    brixel->timerCallback();
    // The tick's automatic link acts only when unlinked, so an existing link to a later Pivlo is
    // kept.
    EXPECT_EQ (brixel->getLinkedId(), second.getUniqueId()) << "a link stays";

    // "Not Connected" unlinks; the next tick links to the first listed one again.
    brixel->selectConnection (0);
    // Entry 0 unlinks at once and also removes the link from the hub.
    EXPECT_EQ (brixel->getLinkedId(), -1);
    EXPECT_TRUE (hub.links (brixel->getUniqueId()).empty());
    brixel->timerCallback();
    EXPECT_EQ (brixel->getLinkedId(), first.getUniqueId());
}

TEST_F (BrixelLinkTest, WithoutAPivloNothingIsListed)
{
    auto brixel = makeBrixel();
    auto otherBrixel = makeBrixel();
    brixel->timerCallback();

    EXPECT_EQ (brixel->getLinkedId(), -1);
    const juce::ScopedLock sl (brixel->getHubLock());
    // Although another Brixel is connected, only the "Not Connected" entry is listed.
    EXPECT_EQ (brixel->getConnectionNames(), juce::StringArray ("Not Connected"));
}

TEST_F (BrixelLinkTest, GainGoesBothWays)
{
    auto brixel = makeBrixel();
    FakePivlo pivlo;

    // Unlinked, the trim is local.
    brixel->setParam (BrixelParam::pivloGain, 0.4f);
    // Unlinked, Brixel's setParam does not reach the Pivlo, whose gain stays at 0.5.
    EXPECT_EQ (pivlo.getSharedGain(), 0.5f);

    // Linking takes the Pivlo's gain; changes then go to the Pivlo.
    pivlo.setSharedGain (0.8f);
    brixel->timerCallback();
    ASSERT_EQ (brixel->getLinkedId(), pivlo.getUniqueId());
    // The link copies the Pivlo's 0.8 into PivloGain.
    EXPECT_EQ (value (*brixel, BrixelParam::pivloGain), 0.8f);
    brixel->timerCallback();
    // The trim gain is checked after a second tick and then matches the linked value.
    EXPECT_EQ (brixel->getTrimGain(), BrixelProcessor::trimGainForValue (0.8f));

    brixel->setParam (BrixelParam::pivloGain, 0.3f);
    EXPECT_EQ (pivlo.getSharedGain(), 0.3f);
    // The hub's own record of the Pivlo carries the sent gain too.
    EXPECT_EQ (brixel::test::recordOf (pivlo, pivlo.getUniqueId()).gain, 0.3f);
}

TEST_F (BrixelLinkTest, ThePeersGainIsFollowedAndNothingEchoes)
{
    GainHub hub;
    auto brixel = makeBrixel();
    // GainHub accepts a link only to pivloId, so the first tick links to it.
    hub.adopt (*brixel);
    brixel->timerCallback();
    ASSERT_EQ (brixel->getLinkedId(), GainHub::pivloId);

    // Each step: what the peer's side does (its host sets the gain) or what
    // Brixel's editor does, then one tick. PivloGain and the trim hold the
    // gain, and only Brixel's own changes are sent.
    struct Case
    {
        const char* name;
        std::optional<float> peerSets, brixelSets;
        float expected;
        bool taken; // PivloGain changed at the tick (the editor redraws it)
        std::vector<float> sent;
    };
    // Rows run in order, and each depends on the state the previous one left.
    const Case cases[] = {
        { "the link takes the peer's gain", {}, {}, 0.5f, false, {} },
        { "the peer's change is taken, not sent back", 0.9f, {}, 0.9f, true, {} },
        { "a tick without a change", {}, {}, 0.9f, false, {} },
        { "a change in Brixel is sent once and comes back equal", {}, 0.3f, 0.3f, false, { 0.3f } },
        { "within the guarded set's epsilon: taken exactly", 0.300002f, {}, 0.300002f, true, {} },
        { "a peer's gain that is not a number changes nothing", std::numeric_limits<float>::quiet_NaN(), {}, 0.300002f, false, {} },
        { "beyond the range: taken limited", 1.5f, {}, 1.0f, true, {} },
        { "and not again at the next tick", {}, {}, 1.0f, false, {} },
    };

    // After the clamping row hub.pivloGain still reads 1.5, because nothing is sent back. Even so,
    // the next tick leaves PivloGain at 1.0 and unmarked.
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        hub.sent.clear();
        if (c.peerSets)
            hub.pivloGain = *c.peerSets;
        if (c.brixelSets)
            brixel->setParam (BrixelParam::pivloGain, *c.brixelSets);
        // The changed flag is cleared after the step's setParam, so taken reports only what the
        // tick did. Brixel's own 0.3 is therefore not counted as taken.
        brixel->getParameterRecord (BrixelParam::pivloGain).changed = 0;
        brixel->timerCallback();

        EXPECT_EQ (value (*brixel, BrixelParam::pivloGain), c.expected);
        EXPECT_EQ (brixel->getTrimGain(), BrixelProcessor::trimGainForValue (c.expected));
        // sent holds only Brixel's own change, so a peer gain that is taken is never echoed back.
        EXPECT_EQ (hub.sent, c.sent);
        EXPECT_EQ (brixel->getParameterRecord (BrixelParam::pivloGain).changed != 0, c.taken);
    }
}

TEST_F (BrixelLinkTest, TheEndOfThePeersConnectionUnlinksAndResets)
{
    auto brixel = makeBrixel();
    auto pivlo = std::make_unique<FakePivlo>();
    brixel->timerCallback();
    ASSERT_EQ (brixel->getLinkedId(), pivlo->getUniqueId());

    // toggleAB 1 selects B. Setting choose to 1 and back to 0 is one press, counted as one vote.
    brixel->setParam (BrixelParam::toggleAB, 1.0f);
    brixel->setParam (BrixelParam::choose, 1.0f);
    brixel->setParam (BrixelParam::choose, 0.0f);
    ASSERT_EQ (brixel->getTotalVotes(), 1);

    // Dropped on this (the message) thread: everything at once.
    pivlo.reset();
    EXPECT_EQ (brixel->getLinkedId(), -1);
    EXPECT_EQ (value (*brixel, BrixelParam::toggleAB), 0.0f);
    EXPECT_EQ (value (*brixel, BrixelParam::endTest), 0.0f);
    EXPECT_EQ (brixel->getTotalVotes(), 0);
    EXPECT_EQ (brixel->getVotesB(), 0);
}

TEST_F (BrixelLinkTest, APeerEndingOnAnotherThreadResetsAtTheNextTick)
{
    auto brixel = makeBrixel();
    auto pivlo = std::make_unique<FakePivlo>();
    brixel->timerCallback();
    ASSERT_EQ (brixel->getLinkedId(), pivlo->getUniqueId());
    brixel->setParam (BrixelParam::toggleAB, 0.001f);
    brixel->setParam (BrixelParam::choose, 1.0f);
    brixel->setParam (BrixelParam::choose, 0.0f);

    // Dropped on another thread, only the link is cleared at once. The parameter reset waits for
    // the next tick on the message thread.
    std::thread other ([&] { pivlo.reset(); });
    other.join();

    // The audio stops pulling at once; the parameters change on the message thread.
    EXPECT_EQ (brixel->getLinkedId(), -1);
    EXPECT_EQ (value (*brixel, BrixelParam::toggleAB), 0.001f);
    EXPECT_EQ (brixel->getTotalVotes(), 1);

    brixel->timerCallback();
    EXPECT_EQ (value (*brixel, BrixelParam::toggleAB), 0.0f);
    EXPECT_EQ (brixel->getTotalVotes(), 0);
}

TEST_F (BrixelLinkTest, LinkRequestsOfTheHub)
{
    auto brixel = makeBrixel();
    FakePivlo first ("One"), second ("Two");

    // A request for another instance is ignored.
    brixel->onLinkRequest (brixel->getUniqueId() + 1000, second.getUniqueId());
    EXPECT_EQ (brixel->getLinkedId(), -1);

    // From the message thread: at once.
    brixel->onLinkRequest (brixel->getUniqueId(), second.getUniqueId());
    EXPECT_EQ (brixel->getLinkedId(), second.getUniqueId());

    // From another thread: at the next tick, before the automatic link could choose.
    brixel->linkToConnection (-1);
    std::thread other ([&] { brixel->onLinkRequest (brixel->getUniqueId(), second.getUniqueId()); });
    other.join();
    EXPECT_EQ (brixel->getLinkedId(), -1);
    brixel->timerCallback();
    EXPECT_EQ (brixel->getLinkedId(), second.getUniqueId());
}

TEST_F (BrixelLinkTest, ASavedLinkIsRestored)
{
    FakePivlo first ("One"), second ("Two");
    auto brixel = makeBrixel();
    brixel->linkToConnection (second.getUniqueId());
    ASSERT_EQ (brixel->getLinkedId(), second.getUniqueId());

    juce::XmlElement state ("STATE");
    // The state carries Brixel's own unique id, the number of links in NUMOFLINKEDCONNECTIONS and
    // one LINKEDIDn per link.
    brixel->writeExtraState (state);
    EXPECT_EQ (state.getIntAttribute ("UNIQUEID"), brixel->getUniqueId());
    EXPECT_EQ (state.getIntAttribute ("NUMOFLINKEDCONNECTIONS"), 1);
    EXPECT_EQ (state.getIntAttribute ("LINKEDID0"), second.getUniqueId());
    const int savedId = brixel->getUniqueId();
    brixel.reset();

    // The session comes back: the Pivlo restores its side, then a new Brixel its own.
    const int32_t wanted[] = { savedId };
    // Only the saved id is passed as wanted, so the Pivlo's side of the link refers to the Brixel
    // that wrote the state.
    second.getHub()->restoreLink (&second, second.getUniqueId(), "Two", 3, 1, wanted);

    auto restored = makeBrixel();
    restored->readExtraState (state);
    EXPECT_EQ (restored->getLinkedId(), second.getUniqueId()) << "not the first listed";
}

TEST_F (BrixelLinkTest, ThePluginStateCarriesTheNameTheChoiceAndTheLink)
{
    FakePivlo first ("One"), second ("Two");
    auto brixel = makeBrixel();
    // Entry 2 is "Two", since entry 0 is "Not Connected" and entry 1 is "One".
    brixel->selectConnection (2);
    brixel->setAName ("Reference mix");
    brixel->setParam (BrixelParam::toggleAB, 0.001f);

    juce::MemoryBlock state;
    brixel->getStateInformation (state);
    const int savedId = brixel->getUniqueId();
    brixel.reset();

    // The Pivlo of the saved link comes back with its own saved side first.
    const int32_t wanted[] = { savedId };
    second.getHub()->restoreLink (&second, second.getUniqueId(), "Two", 3, 1, wanted);

    auto restored = makeBrixel();
    restored->setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (restored->getAName(), "Reference mix");
    EXPECT_TRUE (restored->hasANameChanged());
    EXPECT_EQ (value (*restored, BrixelParam::toggleAB), 0.001f);
    // toggleAB 0.001 is nonzero, so it restores as B selected.
    EXPECT_TRUE (restored->isBSelected());
    EXPECT_EQ (restored->getLinkedId(), second.getUniqueId());
}

//==============================================================================
TEST_F (BrixelLinkTest, CrossfadeThroughTheHubAt48kHz)
{
    auto brixel = makeBrixel (48000.0, 512);
    FakePivlo pivlo;
    pivlo.signal = [] (int, juce::int64) { return 0.0f; };
    brixel->timerCallback();
    ASSERT_EQ (brixel->getLinkedId(), pivlo.getUniqueId());

    // Eight blocks of 512 make the 4096 samples after which B flows. A is 1.0 and B is 0.0, so
    // each output sample is A's weight in the fade.
    for (int i = 0; i < 8; ++i)
        block (*brixel, &pivlo, 1.0f);

    brixel->setParam (BrixelParam::toggleAB, 0.001f);
    // The fade lasts 1920 samples (40 ms at 48 kHz) and falls linearly from the first sample: 1 -
    // 512/1920 = 0.7333, 1 - 1024/1920 = 0.4667 and 1 - 1536/1920 = 0.2. The fifth block starts at
    // 2048, past the end of the fade.
    for (float expected : { 1.0f, 0.733333349f, 0.466666669f, 0.200000003f })
    {
        const auto out = block (*brixel, &pivlo, 1.0f);
        EXPECT_EQ (out.getSample (0, 0), expected);
        EXPECT_EQ (out.getSample (1, 0), expected);
    }
    EXPECT_EQ (block (*brixel, &pivlo, 1.0f).getMagnitude (0, 512), 0.0f) << "pure B";

    // 0.001 and 1.0 both mean B: no fade through A.
    brixel->setParam (BrixelParam::toggleAB, 1.0f);
    EXPECT_EQ (block (*brixel, &pivlo, 1.0f).getMagnitude (0, 512), 0.0f);
}

TEST_F (BrixelLinkTest, CrossfadeLengthAt44k1)
{
    auto brixel = makeBrixel (44100.0, 100);
    FakePivlo pivlo;
    pivlo.signal = [] (int, juce::int64) { return 1.0f; };
    brixel->timerCallback();

    // B comes 4096 samples after the start, like A.
    for (int i = 0; i < 41; ++i)
        block (*brixel, &pivlo, 0.0f, 100);

    // 41 blocks of 100 samples (4100) pass the 4096 needed before B arrives.
    brixel->setParam (BrixelParam::toggleAB, 1.0f);
    std::vector<float> out;
    for (int i = 0; i < 20; ++i)
    {
        const auto b = block (*brixel, &pivlo, 0.0f, 100);
        out.insert (out.end(), b.getReadPointer (0), b.getReadPointer (0) + 100);
    }

    // With A at 0.0 and B at 1.0 the output is B's weight. It first reaches 1.0 at sample 1764,
    // which is 40 ms at 44.1 kHz, the same time as 1920 samples at 48 kHz; the sample before it is
    // 1763/1764.
    const auto firstPure = std::find (out.begin(), out.end(), 1.0f) - out.begin();
    EXPECT_EQ (firstPure, 1764);
    EXPECT_NEAR (out[1763], 1763.0f / 1764.0f, 1.0e-6f);
}

TEST_F (BrixelLinkTest, ChannelCountsOfTheHubsB)
{
    struct Case
    {
        const char* name;
        int brixelChannels, pivloChannels;
        float left, right; // B channel c carries c + 1
    };
    // Mono B into stereo goes to both sides at 0.7071. Twelve channels into stereo keep the first
    // two (1 and 2). Stereo into mono sums them at 0.7071, so (1 + 2) × 0.7071 = 2.1213.
    const Case cases[] = {
        { "mono Pivlo, stereo Brixel", 2, 1, 0.70710677f, 0.70710677f },
        { "mono Pivlo, mono Brixel", 1, 1, 1.0f, 0.0f },
        { "12 channels, stereo Brixel", 2, 12, 1.0f, 2.0f },
        { "stereo Pivlo, mono Brixel", 1, 2, 0.70710677f * 3.0f, 0.0f },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto brixel = makeBrixel (48000.0, 512, c.brixelChannels);
        FakePivlo pivlo ("Pivlo", c.pivloChannels);
        pivlo.signal = [] (int channel, juce::int64) { return (float) (channel + 1); };
        brixel->timerCallback();
        brixel->setParam (BrixelParam::toggleAB, 1.0f);

        // B from 4096 samples after the start (like A), then its crossfade.
        juce::AudioBuffer<float> out;
        // Thirteen blocks of 512 (6656 samples) cover the 4096 samples before B arrives plus the
        // 1920-sample fade (6016 in all), so the last block is pure B.
        for (int i = 0; i < 13; ++i)
            out = block (*brixel, &pivlo, 0.5f);

        EXPECT_FLOAT_EQ (out.getSample (0, 0), c.left);
        EXPECT_FLOAT_EQ (out.getSample (0, 511), c.left);
        if (c.brixelChannels == 2)
        {
            EXPECT_FLOAT_EQ (out.getSample (1, 300), c.right);
        }
    }
}

TEST_F (BrixelLinkTest, MonoBIntoStereoFollowsBSampleBySample)
{
    auto brixel = makeBrixel();
    FakePivlo pivlo ("Pivlo", 1);
    pivlo.signal = [] (int, juce::int64 i) { return brixel::test::sine48k (997.0, i); };
    brixel->timerCallback();
    brixel->setParam (BrixelParam::toggleAB, 1.0f);
    // Twelve blocks of 512 (6144 samples) put B well past its 4096-sample delay.
    for (int i = 0; i < 12; ++i)
        block (*brixel, &pivlo, 0.0f);

    // B is what the Pivlo took in the latency before.
    const auto position = playHead.getTimeInSamples();
    const auto out = block (*brixel, &pivlo, 0.0f);
    for (int i = 0; i < 512; ++i)
    {
        // Exact equality holds because each output sample is the mono sample published 4096
        // samples earlier, times 0.7071.
        const float expected = 0.70710677f * brixel::test::sine48k (997.0, position - 4096 + i);
        ASSERT_EQ (out.getSample (0, i), expected) << i;
        ASSERT_EQ (out.getSample (1, i), expected) << i;
    }
}

TEST_F (BrixelLinkTest, PullModeFromThePersistentSetting)
{
    auto brixel = makeBrixel();
    FakePivlo pivlo;
    pivlo.signal = [] (int c, juce::int64 i) { return (float) (c + 1) * brixel::test::sine48k (441.0, i); };
    brixel->timerCallback();
    brixel->setParam (BrixelParam::toggleAB, 1.0f);

    // The stamps line up from 4096 samples after the start on.
    for (int i = 0; i < 9; ++i)
        block (*brixel, &pivlo, 0.0f);

    // The setting says whether B is also pulled at the transport's position;
    // B is the same either way, and a change leaves no seam.
    struct Case
    {
        float setting;
        bool stamped;
    };
    // 0.0 and 0.002 keep the stamped road and 0.001 takes the plain one. Every case expects the
    // same samples, so switching between them leaves no seam.
    for (auto c : { Case { 0.0f, true }, Case { 0.001f, false }, Case { 0.002f, true }, Case { 0.001f, false } })
    {
        SCOPED_TRACE (c.setting);
        brixel->setParam (BrixelParam::useTimestampedAudio, c.setting);
        for (int b = 0; b < 3; ++b)
        {
            const auto position = playHead.getTimeInSamples();
            const auto out = block (*brixel, &pivlo, 0.0f);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    ASSERT_EQ (out.getSample (ch, i), pivlo.signal (ch, position - 4096 + i)) << "block " << b << ", channel " << ch << ", sample " << i;
            EXPECT_EQ (brixel->getAudioRoad().isOnStampedRoad(), c.stamped);
        }
    }
    // Set back to 0.0, the value the first case uses; LinkedBlocksAllocateNothing does the same at
    // its end.
    brixel->setParam (BrixelParam::useTimestampedAudio, 0.0f);
}

TEST_F (BrixelLinkTest, TrimTakesEffectAtTheNextTick)
{
    auto brixel = makeBrixel();
    FakePivlo pivlo;
    pivlo.signal = [] (int, juce::int64) { return 1.0f; };
    brixel->timerCallback();
    brixel->setParam (BrixelParam::toggleAB, 1.0f);
    for (int i = 0; i < 5; ++i)
        block (*brixel, &pivlo, 0.0f);

    // Each pair is a PivloGain value and the trim it gives on a B of 1.0: 0.0 gives 0.3162 (−10
    // dB), 0.5 gives unity and 1.0 gives 3.1623 (+10 dB).
    for (auto [gain, trim] : { std::pair { 0.0f, 0.316227764f }, std::pair { 0.5f, 1.0f }, std::pair { 1.0f, 3.1622777f } })
    {
        SCOPED_TRACE (gain);
        const float before = block (*brixel, &pivlo, 0.0f).getSample (0, 0);
        brixel->setParam (BrixelParam::pivloGain, gain);
        // The last sample of the next block still equals the level from before setParam, so the
        // new value is not applied before the tick.
        EXPECT_EQ (block (*brixel, &pivlo, 0.0f).getSample (0, 511), before) << "not before the tick";

        brixel->timerCallback();
        // This block carries the move to the new trim, so only the block after it is flat.
        block (*brixel, &pivlo, 0.0f); // the move to the new trim
        const auto out = block (*brixel, &pivlo, 0.0f);
        EXPECT_EQ (out.findMinMax (0, 0, 512), juce::Range<float> (trim, trim));
        EXPECT_EQ (out.findMinMax (1, 0, 512), juce::Range<float> (trim, trim));
    }
}

TEST_F (BrixelLinkTest, TheShuffleEndsWithTheAudioOnTheDrawnSide)
{
    for (std::uint64_t seed : { 1u, 2u, 3u, 4u })
    {
        SCOPED_TRACE (seed);
        auto brixel = makeBrixel();
        // The seed fixes the draw, so each of the four seeds gives a repeatable assignment.
        brixel->setBlindTestSeed (seed);
        FakePivlo pivlo;
        pivlo.signal = [] (int, juce::int64) { return -0.5f; };
        brixel->timerCallback();

        // A plays 0.5 and B plays −0.5, so the output shows which side is heard.
        for (int i = 0; i < 8; ++i)
            block (*brixel, &pivlo, 0.5f);

        brixel->setParam (BrixelParam::choose, 1.0f);
        brixel->setParam (BrixelParam::choose, 0.0f);

        // Down over 2400 samples, silence at the end of the fifth block.
        std::vector<float> down;
        for (int i = 0; i < 5; ++i)
        {
            const auto out = block (*brixel, &pivlo, 0.5f);
            down.insert (down.end(), out.getReadPointer (0), out.getReadPointer (0) + 512);
        }
        // The first step is −0.5/2400 per sample. Channel 0 falls from A's 0.5 to zero at sample
        // 2400 (50 ms at 48 kHz) and stays silent to the end of the five blocks (2560 samples).
        EXPECT_NEAR (down[1] - down[0], -0.5f / 2400.0f, 1.0e-6f);
        EXPECT_EQ (down[2400], 0.0f);
        EXPECT_EQ (down.back(), 0.0f);

        // The parameter takes the draw at the next tick: 0.0 or 1.0.
        brixel->timerCallback();
        const float assigned = value (*brixel, BrixelParam::toggleAB);
        EXPECT_TRUE (assigned == 0.0f || assigned == 1.0f) << assigned;

        // Up over 2400 samples; the audio ends on the assigned side.
        std::vector<float> up;
        for (int i = 0; i < 6; ++i)
        {
            const auto out = block (*brixel, &pivlo, 0.5f);
            up.insert (up.end(), out.getReadPointer (1), out.getReadPointer (1) + 512);
        }
        EXPECT_EQ (up[0], 0.0f);
        EXPECT_FALSE (brixel->isShuffleActive());
        // Six blocks (3072 samples, more than 2400) outlast the rise, so the shuffle is over. A
        // toggle of 1.0 ends on B's −0.5; a toggle of 0.0 ends on A's 0.5.
        EXPECT_EQ (up.back(), assigned != 0.0f ? -0.5f : 0.5f);
    }
}

TEST_F (BrixelLinkTest, RmsOfBThroughTheProcessor)
{
    auto brixel = makeBrixel (48000.0, 1000);
    FakePivlo pivlo;
    pivlo.signal = [] (int, juce::int64 i) { return brixel::test::sine48k (375.0, i); };
    brixel->timerCallback();

    // B comes 4096 samples after the start, like A: the first window (complete
    // after block 5) is silence, the second (after block 9) the sine.
    const auto meter = brixel->getMeter (1);
    for (int i = 1; i <= 8; ++i)
    {
        block (*brixel, &pivlo, 0.0f, 1000);
        // The reading for silence is the floor value with 3 dB added.
        EXPECT_EQ (meter->readLevelDb(), -1.0e10f + 3.0f) << "nothing but silence published after block " << i;
    }
    block (*brixel, &pivlo, 0.0f, 1000);
    // A full-scale sine has an RMS of about −3.01 dBFS, so with the same 3 dB added the meter
    // reads about −0.01.
    EXPECT_NEAR (meter->readLevelDb(), -0.01f, 0.005f);
    EXPECT_NEAR (brixel->getMeter (3)->readLevelDb(), -0.01f, 0.005f);
}

TEST_F (BrixelLinkTest, LinkedBlocksAllocateNothing)
{
    auto brixel = makeBrixel();
    FakePivlo pivlo;
    pivlo.signal = [] (int c, juce::int64 i) { return (float) c * 0.1f + brixel::test::sine48k (440.0, i); };
    brixel->timerCallback();

    // The buffer is made once, before the loop, so its allocation is not counted.
    juce::AudioBuffer<float> buffer (2, 512);
    for (int i = 0; i < 3; ++i)
        block (*brixel, &pivlo, 0.1f);

    int allocations = 0;
    for (int i = 0; i < 40; ++i)
    {
        // The changes at blocks 5, 10, 15, 20 and 25 take processBlock through B, a shuffle, a
        // stopped and restarted transport, and plain pulls. Each of these must stay free of
        // allocations.
        if (i == 5)
            brixel->setParam (BrixelParam::toggleAB, 1.0f);
        if (i == 10)
        {
            brixel->setParam (BrixelParam::choose, 1.0f);
            brixel->setParam (BrixelParam::choose, 0.0f);
        }
        if (i == 15)
            playHead.setPlaying (false); // stopped: plain pulls
        if (i == 20)
            playHead.setPlaying (true); // and stamped again after the latency
        if (i == 25)
            brixel->setParam (BrixelParam::useTimestampedAudio, 0.001f);

        pivlo.publish (512, playHead.getTimeInSamples());
        brixel::test::fill (buffer, 0.1f);
        {
            // Only processBlock runs inside the counter; publishing and filling stay outside it.
            const zu::test::ZuAllocationCounter counter;
            brixel->processBlock (buffer, midi);
            allocations += (int) counter.getAllocations();
        }
        playHead.advance (512);
    }
    brixel->setParam (BrixelParam::useTimestampedAudio, 0.0f);

    EXPECT_EQ (allocations, 0);
}

//==============================================================================
TEST_F (BrixelLinkTest, TheAudioThreadNeverWaitsForTheHubLock)
{
    auto brixel = makeBrixel();
    FakePivlo pivlo;
    pivlo.signal = [] (int, juce::int64) { return 0.75f; };
    brixel->timerCallback();
    brixel->setParam (BrixelParam::toggleAB, 1.0f);
    for (int i = 0; i < 13; ++i)
        block (*brixel, &pivlo, 0.0f);

    // The message thread holds the hub lock (as while it links or lists)
    // while the audio thread runs a block: the block completes, with B.
    auto& hubLock = brixel->getHubLock();
    // The lock is taken on this thread before the audio thread starts, so the block has to run
    // while the lock is held.
    hubLock.enter();
    pivlo.publish (512, playHead.getTimeInSamples());
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    std::atomic<bool> done { false };
    std::thread audio ([&] {
        juce::MidiBuffer audioMidi;
        brixel->processBlock (buffer, audioMidi);
        done = true;
    });

    // A block that waits for the lock never ends while it is held.
    const bool completed = zu::test::waitUntil ([&] { return done.load(); });
    // The lock is released before the join, so a block stuck on it can still finish and the test
    // cannot hang.
    hubLock.exit();
    audio.join();
    EXPECT_TRUE (completed) << "the block waited for the message thread";
    // After thirteen blocks B is pure, so a completed block holds B's 0.75 on channel 0.
    EXPECT_EQ (buffer.findMinMax (0, 0, 512), juce::Range<float> (0.75f, 0.75f));
}

TEST_F (BrixelLinkTest, LinksChangeWhileAudioRuns)
{
    // The audio thread processes without pause while the message thread
    // links, unlinks and lists, and Pivlos come and go on a third thread.
    auto brixel = makeBrixel();
    auto pivlo = std::make_unique<FakePivlo> ("Steady");
    pivlo->signal = [] (int, juce::int64) { return 0.5f; };
    brixel->timerCallback();
    brixel->setParam (BrixelParam::toggleAB, 1.0f);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer audioMidi;
        while (! stop)
        {
            brixel::test::fill (buffer, 0.25f);
            brixel->processBlock (buffer, audioMidi);
            // Only A, B (0.5) or a mix of the two, never anything else.
            const auto range = buffer.findMinMax (0, 0, 256);
            // The bounds are 0 and 0.5 with 1e-6 of tolerance. Any level between silence and B
            // passes; only values outside that range fail.
            if (range.getStart() < -1.0e-6f || range.getEnd() > 0.5f + 1.0e-6f)
                ADD_FAILURE() << range.getStart() << " " << range.getEnd();
            ++blocks;
        }
    });

    std::thread churn ([&] {
        for (int i = 0; i < 30; ++i)
        {
            // Each visitor registers and is gone about 2 ms later, so the hub's list changes while
            // the message thread links.
            FakePivlo visitor ("Visitor");
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    for (int i = 0; i < 200; ++i)
    {
        // Every publish is stamped at position 0; these blocks do not follow the play head.
        pivlo->publish (256, 0);
        // Every third round unlinks, so the following tick has to link again while audio runs.
        if (i % 3 == 0)
            brixel->linkToConnection (-1);
        brixel->timerCallback();
        if (i % 7 == 0)
            brixel->setParam (BrixelParam::toggleAB, (i / 7) % 2 == 0 ? 0.0f : 1.0f);
        std::this_thread::sleep_for (std::chrono::microseconds (300));
    }

    churn.join();
    stop = true;
    audio.join();
    EXPECT_GT (blocks.load(), 0);

    brixel->timerCallback();
    // With the visitors gone, Steady is the only Pivlo, so the final tick leaves the link on it.
    EXPECT_EQ (brixel->getLinkedId(), pivlo->getUniqueId());
}
