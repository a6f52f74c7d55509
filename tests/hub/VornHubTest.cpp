// The stand-in hub through its real interface: loaded by the client from the
// test's common-files folder, driven through the hub object, inspected through
// the test-only exports.

#include "VornHubTestAudio.h"
#include "VornHubTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <thread>

using namespace zu::test;
using vorncom::VornConnectionInfo;

namespace
{
class VornHubTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_exports = std::make_unique<HubTestExports> (installTestHub());
        ASSERT_TRUE (m_exports->isComplete());
    }

    std::unique_ptr<FakeVornInstance> connected (int32_t magic, int32_t channels, const std::string& name = "Fake")
    {
        auto instance = std::make_unique<FakeVornInstance> (magic, name);
        instance->connect (channels);
        EXPECT_NE (instance->getHub(), nullptr);
        return instance;
    }

    static VornConnectionInfo recordOf (vorncom::IVornManager& hub, int32_t id)
    {
        VornConnectionInfo info;
        std::memset (static_cast<void*> (&info), 0x5a, sizeof (info)); // the hub must set every field
        EXPECT_EQ (hub.getConnectionInfo (&info, id), &info);
        return info;
    }

    std::unique_ptr<HubTestExports> m_exports;
};
} // namespace

//==============================================================================
TEST_F (VornHubTest, ConnectGivesRisingIdsThatAreNeverReused)
{
    auto first = connected (vorncom::publisherMagic, 12);
    auto second = connected (vorncom::receiverMagic, 2);
    auto& hub = *first->getHub();

    EXPECT_EQ (second->getHub(), &hub) << "one hub per process";
    EXPECT_GT (first->getUniqueId(), 0);
    EXPECT_GT (second->getUniqueId(), first->getUniqueId());

    const auto droppedId = second->getUniqueId();
    hub.dropConnection (droppedId);
    EXPECT_EQ (second->getHub(), nullptr) << "a dropped instance is not connected any more";
    EXPECT_EQ (second->getUniqueId(), vorncom::invalidId);

    auto third = connected (vorncom::receiverMagic, 2);
    EXPECT_GT (third->getUniqueId(), droppedId);

    // The connect entry called again for a connected instance changes nothing.
    const auto count = m_exports->getConnectionCount();
    const auto id = first->getUniqueId();
    auto connectEntry = reinterpret_cast<vorncom::ConnectFunction> (m_exports->library.findSymbol (vorncom::connectEntryName));
    ASSERT_NE (connectEntry, nullptr);
    connectEntry (first.get(), 12);
    EXPECT_EQ (first->getUniqueId(), id);
    EXPECT_EQ (m_exports->getConnectionCount(), count);

    // Refused: a null instance and channel counts out of range.
    connectEntry (nullptr, 2);
    FakeVornInstance tooWide (vorncom::publisherMagic);
    connectEntry (&tooWide, 13);
    EXPECT_EQ (tooWide.getUniqueId(), vorncom::invalidId);
    EXPECT_EQ (m_exports->getConnectionCount(), count);
}

TEST_F (VornHubTest, AnInstanceDestroyedWithoutDroppingLeavesTheHub)
{
    auto keeper = connected (vorncom::publisherMagic, 2);
    const auto count = m_exports->getConnectionCount();

    int32_t id = vorncom::invalidId;
    {
        // A bare IVorn that never drops: its own destructor must.
        struct Forgetful : vorncom::IVorn
        {
            int32_t getInterfaceMagic() override { return vorncom::publisherMagic; }
            int32_t getInterfaceVersion() override { return 2; }
            void onLinkRequest (int32_t, int32_t) override {}
        } forgetful;

        forgetful.connect (2);
        id = forgetful.getUniqueId();
        ASSERT_NE (id, vorncom::invalidId);
        EXPECT_EQ (m_exports->getConnectionCount(), count + 1);
    }

    EXPECT_EQ (m_exports->getConnectionCount(), count);
    EXPECT_EQ (recordOf (*keeper->getHub(), id).valid, 0);
}

//==============================================================================
TEST_F (VornHubTest, RecordsComeFromTheInstances)
{
    auto publisher = connected (vorncom::publisherMagic, 12, "PIVLO 1");
    auto receiver = connected (vorncom::receiverMagic, 2, "Brixel");
    auto& hub = *publisher->getHub();

    auto info = recordOf (hub, publisher->getUniqueId());
    EXPECT_EQ (info.valid, 1);
    EXPECT_EQ (info.isReceiver, 0);
    EXPECT_EQ (info.magic, vorncom::publisherMagic);
    EXPECT_EQ (info.channels, 12);
    EXPECT_EQ (info.sampleRate, 0) << "not told yet";
    EXPECT_EQ (info.gain, 0.5f);
    EXPECT_STREQ (info.name, "PIVLO 1") << "the instance's own name while its name field is empty";

    info = recordOf (hub, receiver->getUniqueId());
    EXPECT_EQ (info.isReceiver, 1);
    EXPECT_EQ (info.magic, vorncom::receiverMagic);
    EXPECT_EQ (info.channels, 2);

    // The name field wins once set; the gain is read live.
    publisher->setInstanceName ("Stage Left");
    publisher->setSharedGain (0.25f);
    info = recordOf (hub, publisher->getUniqueId());
    EXPECT_STREQ (info.name, "Stage Left");
    EXPECT_EQ (info.gain, 0.25f);

    // An id nobody has: the empty record.
    info = recordOf (hub, 999999);
    const VornConnectionInfo empty;
    EXPECT_EQ (std::memcmp (&info, &empty, sizeof (info)), 0);
    EXPECT_EQ (hub.getConnectionInfo (nullptr, publisher->getUniqueId()), nullptr);
}

TEST_F (VornHubTest, NamesKeepAtMost128BytesAndWholeCharacters)
{
    auto publisher = connected (vorncom::publisherMagic, 2);
    auto& hub = *publisher->getHub();

    publisher->setInstanceName (std::string (200, 'n').c_str());
    EXPECT_EQ (std::string (recordOf (hub, publisher->getUniqueId()).name), std::string (128, 'n'));

    // 127 ASCII bytes, then a two-byte character that would straddle the limit.
    const auto straddling = std::string (127, 'a') + "\xc3\xa9" + "tail";
    publisher->setInstanceName (straddling.c_str());
    EXPECT_EQ (publisher->getInstanceName(), std::string (127, 'a'));

    publisher->setInstanceName ("");
    EXPECT_STREQ (recordOf (hub, publisher->getUniqueId()).name, "Fake");
}

//==============================================================================
TEST_F (VornHubTest, TwoInstancesListLinkAndSeeEachOther)
{
    auto pivlo = connected (vorncom::publisherMagic, 12, "PIVLO 1");
    auto brixel = connected (vorncom::receiverMagic, 2, "Brixel");
    auto& hub = *pivlo->getHub();
    const auto p = pivlo->getUniqueId();
    const auto b = brixel->getUniqueId();

    const auto ids = connectionIdsOf (hub);
    ASSERT_GE (ids.size(), 2u);
    EXPECT_TRUE (std::is_sorted (ids.begin(), ids.end()));
    EXPECT_NE (std::find (ids.begin(), ids.end(), p), ids.end());
    EXPECT_NE (std::find (ids.begin(), ids.end(), b), ids.end());

    EXPECT_TRUE (hub.link (b, p));
    EXPECT_TRUE (hub.link (b, p)) << "linking twice keeps one link";
    EXPECT_EQ (linkedIdsOf (hub, p), std::vector<int32_t> { b });
    EXPECT_EQ (linkedIdsOf (hub, b), std::vector<int32_t> { p });
    EXPECT_EQ (m_exports->links (p), std::vector<int32_t> { b });
    EXPECT_EQ (m_exports->links (b), std::vector<int32_t> { p });
    EXPECT_TRUE (pivlo->getLinkRequests().empty() && brixel->getLinkRequests().empty()) << "link makes no callback";

    EXPECT_FALSE (hub.link (b, b));
    EXPECT_FALSE (hub.link (b, 999999));
    EXPECT_EQ (hub.getLinkedIds (nullptr, p), 0);

    hub.unlink (p, b);
    EXPECT_TRUE (linkedIdsOf (hub, p).empty());
    EXPECT_TRUE (linkedIdsOf (hub, b).empty());
}

TEST_F (VornHubTest, ConnectionGainIsWrittenIntoThePeer)
{
    auto pivlo = connected (vorncom::publisherMagic, 12);
    auto& hub = *pivlo->getHub();
    const auto p = pivlo->getUniqueId();

    hub.setConnectionGain (p, 0.7f);
    EXPECT_EQ (pivlo->getSharedGain(), 0.7f);
    EXPECT_EQ (recordOf (hub, p).gain, 0.7f);

    hub.setConnectionGain (p, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (pivlo->getSharedGain(), 0.7f) << "not a number: ignored";
    hub.setConnectionGain (p, 1.5f);
    EXPECT_EQ (pivlo->getSharedGain(), 1.0f);
    hub.setConnectionGain (p, -2.0f);
    EXPECT_EQ (pivlo->getSharedGain(), 0.0f);
}

TEST_F (VornHubTest, DropTellsTheLinkedInstancesAndNobodyElse)
{
    auto pivlo = connected (vorncom::publisherMagic, 12);
    auto brixelA = connected (vorncom::receiverMagic, 2);
    auto brixelB = connected (vorncom::receiverMagic, 2);
    auto bystander = connected (vorncom::receiverMagic, 2);
    auto& hub = *pivlo->getHub();
    const auto p = pivlo->getUniqueId();

    ASSERT_TRUE (hub.link (brixelA->getUniqueId(), p));
    ASSERT_TRUE (hub.link (brixelB->getUniqueId(), p));

    hub.dropConnection (p);
    EXPECT_EQ (brixelA->getEndedIds(), std::vector<int32_t> { p });
    EXPECT_EQ (brixelB->getEndedIds(), std::vector<int32_t> { p });
    EXPECT_TRUE (bystander->getEndedIds().empty());

    EXPECT_EQ (recordOf (hub, p).valid, 0);
    EXPECT_TRUE (linkedIdsOf (hub, brixelA->getUniqueId()).empty());
    const auto ids = connectionIdsOf (hub);
    EXPECT_EQ (std::find (ids.begin(), ids.end(), p), ids.end());

    // Nothing reaches the dropped instance afterwards, not even through a former peer.
    hub.dropConnection (brixelA->getUniqueId());
    hub.dropConnection (p);
    EXPECT_TRUE (pivlo->getEndedIds().empty());
    EXPECT_EQ (m_exports->setTestState (p, 100), 0);
}

//==============================================================================
TEST_F (VornHubTest, KeepsWhatThePublisherTellsIt)
{
    auto pivlo = connected (vorncom::publisherMagic, 12);
    auto& hub = *pivlo->getHub();
    const auto p = pivlo->getUniqueId();

    EXPECT_EQ (m_exports->getChannelCount (p), 12) << "the connect count until one is set";
    EXPECT_EQ (m_exports->getBlockSize (p), 0);

    hub.setChannelCount (p, 6);
    hub.setChannelCount (p, 13);
    hub.setChannelCount (p, -1);
    EXPECT_EQ (m_exports->getChannelCount (p), 6) << "out-of-range counts are ignored";
    EXPECT_EQ (recordOf (hub, p).channels, 6);

    hub.setBlockSize (p, 512);
    hub.setBlockSize (p, 0);
    EXPECT_EQ (m_exports->getBlockSize (p), 512);

    hub.transportStopped (p);
    hub.transportStopped (p);
    EXPECT_EQ (m_exports->getStopCount (p), 2);

    struct Case
    {
        int32_t state;
        bool written;
    };
    for (auto c : { Case { 100, true }, Case { 105, true }, Case { 99, false }, Case { 106, false }, Case { 0, false } })
    {
        SCOPED_TRACE (c.state);
        pivlo->setTestState (7);
        EXPECT_EQ (m_exports->setTestState (p, c.state), c.written ? 1 : 0);
        EXPECT_EQ (pivlo->getTestState(), c.written ? c.state : 7);
    }

    EXPECT_EQ (m_exports->getChannelCount (999999), -1);
    EXPECT_EQ (m_exports->getStopCount (999999), -1);
}

//==============================================================================
// The audio exchange: a publisher pushes each block as Pivlo64 does (stamped at
// its transport position plus the latency, then plain); every sample it pushes
// says its place in its stream (stampedSample of the place). A reader gets the
// frames published the latency before its own block, in processing time.

namespace
{
constexpr int latency = vorncom::publisherLatency;

/** One channel of the frames from place on; zeros before lowest. */
std::vector<float> framesAt (int64_t place, int numSamples, int channel = 0, int64_t lowest = 0)
{
    std::vector<float> frames ((size_t) numSamples);
    for (int i = 0; i < numSamples; ++i)
        frames[(size_t) i] = place + i >= lowest ? stampedSample (place + i, channel) : 0.0f;
    return frames;
}

std::vector<float> zeros (int numSamples) { return std::vector<float> ((size_t) numSamples, 0.0f); }

/** A publisher of some channels and largest block, and a receiver of two, on the hub. */
class Exchange
{
public:
    Exchange (int numChannels, int blockSize)
        : pivlo (std::make_unique<FakeVornInstance> (vorncom::publisherMagic, "Pivlo")),
          brixel (std::make_unique<FakeVornInstance> (vorncom::receiverMagic, "Brixel"))
    {
        pivlo->connect (numChannels);
        brixel->connect (2);
        EXPECT_NE (pivlo->getHub(), nullptr);
        p = pivlo->getUniqueId();
        b = brixel->getUniqueId();
        m_numChannels = numChannels;
        hub().setBlockSize (p, blockSize);
    }

    vorncom::IVornManager& hub() const { return *pivlo->getHub(); }

    /** One block of the publisher's processing, its transport at position. */
    void push (int numSamples, int64_t position)
    {
        const auto block = stampedBlock (m_numChannels, numSamples, m_place);
        hub().pushAudioTimestamped (p, block.read(), numSamples, position + latency);
        hub().pushAudio (p, block.read(), numSamples);
        m_place += numSamples;
    }

    /** Cycles of the host with the publisher first, the reader pulling as
        Brixel64 does while its transport moves: stamped, then plain. */
    void play (int numSamples, int numCycles, int64_t& position)
    {
        for (int c = 0; c < numCycles; ++c, position += numSamples)
        {
            push (numSamples, position);
            pullStamped (numSamples, position);
            pullPlain (numSamples);
        }
    }

    /** The place of the publisher's next frame. */
    int64_t place() const { return m_place; }

    /** The publisher carries this many channels from now on, in a new stream. */
    void setChannels (int numChannels)
    {
        hub().setChannelCount (p, numChannels);
        m_numChannels = numChannels;
        m_place = 0;
    }

    std::vector<float> pullPlain (int numSamples) const
    {
        AudioBlock pulled (2, numSamples, -1.0f);
        hub().pullAudio (b, pulled.write(), numSamples, p);
        return pulled.data[0];
    }

    std::vector<float> pullStamped (int numSamples, int64_t position) const
    {
        AudioBlock pulled (2, numSamples, -1.0f);
        hub().pullAudioTimestamped (b, pulled.write(), numSamples, p, position);
        return pulled.data[0];
    }

    std::unique_ptr<FakeVornInstance> pivlo, brixel;
    int32_t p = vorncom::invalidId, b = vorncom::invalidId;

private:
    int m_numChannels = 0;
    int64_t m_place = 0;
};
} // namespace

TEST_F (VornHubTest, APlaceSetByTheStampsHoldsThroughStopsLoopsAndLocatesWhicheverComesFirst)
{
    constexpr int n = 512;

    for (bool publisherFirst : { true, false })
    {
        SCOPED_TRACE (publisherFirst ? "the publisher first in each cycle" : "the reader first in each cycle");
        Exchange x (2, n);

        // One cycle of the host: each processes a block, the reader pulling
        // stamped then plain (Brixel64 does, once its transport has moved on
        // for the latency) or plain only. Both get what the publisher took in
        // the latency before the cycle, whatever the transport does.
        int64_t position = 0;
        auto cycle = [&] (bool stamped, int64_t transportStep) {
            const auto wanted = framesAt (x.place() - latency, n);
            std::vector<float> first, second;
            auto pull = [&] {
                first = stamped ? x.pullStamped (n, position) : x.pullPlain (n);
                if (stamped)
                    second = x.pullPlain (n);
            };

            if (! publisherFirst)
                pull();
            x.push (n, position);
            if (publisherFirst)
                pull();
            position += transportStep;

            EXPECT_EQ (first, wanted) << "publisher at place " << x.place() << ", transport at " << position - transportStep;
            if (stamped)
            {
                EXPECT_EQ (second, wanted) << "the plain pull of the same block";
            }
        };

        // Nothing before the publisher's first frame; the stamps line up once the transport has moved for the latency.
        for (int c = 0; c < latency / n; ++c)
            cycle (false, n);
        for (int c = 0; c < 4; ++c)
            cycle (true, n);

        // Stopped: the stamps stand still, the place goes on.
        for (int c = 0; c < 12; ++c)
            cycle (c % 2 == 0, 0);

        // Playing on, every block stamped: the stamps ahead were made before
        // the stop (they lie too far back); then they line up again.
        for (int c = 0; c < 2 * latency / n; ++c)
            cycle (true, n);

        // A loop of 6000 samples: the stamps of each new pass lie a pass back.
        const auto loopStart = position;
        for (int c = 0; c < 40; ++c)
        {
            cycle (true, n);
            if (position >= loopStart + 6000)
                position -= 6000;
        }

        // A loop shorter than the latency: the stamps never line up.
        for (int c = 0; c < 20; ++c)
            cycle (true, c % 3 == 2 ? -2 * n : n);

        // Located forward and back: stamps never made, then made long ago.
        position += 100000;
        cycle (true, n);
        position -= 150000;
        for (int c = 0; c < 2 * latency / n; ++c)
            cycle (true, n);
    }
}

TEST_F (VornHubTest, AStampedPullThatMovesThePlaceLeavesTheOldPlaceToThePlainPullOfItsBlock)
{
    constexpr int n = 256;
    Exchange x (2, n);

    int64_t position = 0;
    x.play (n, latency / n + 4, position);

    // The host skips the reader for a cycle: its place falls a block behind.
    x.push (n, position);
    position += n;

    // The stamps put it back for the blocks to come; the plain pull of the
    // same block gets the old place (the caller crosses from one to the other).
    x.push (n, position);
    const auto truth = x.place() - n - latency;
    EXPECT_EQ (x.pullStamped (n, position), framesAt (truth, n));
    EXPECT_EQ (x.pullPlain (n), framesAt (truth - n, n));
    position += n;

    x.push (n, position);
    EXPECT_EQ (x.pullPlain (n), framesAt (truth + n, n));
}

TEST_F (VornHubTest, AStartingReaderIsPlacedByTheClockAndAfterItsPrepareGetsNothingFromBefore)
{
    // A host in real time: cycles of 2400 samples at 48 kHz (50 ms).
    constexpr int n = 2400;
    constexpr auto period = std::chrono::milliseconds (50);

    for (bool publisherFirst : { true, false })
    {
        SCOPED_TRACE (publisherFirst ? "the publisher first in each cycle" : "the reader first in each cycle");
        Exchange x (2, n);
        ASSERT_TRUE (vorncom::IVorn::tellSampleRate (x.pivlo.get(), 48000.0));

        // A whole cycle's time between cycles, however late one ends: cycles
        // that catch up back to back would look like one to the clock.
        auto waitForTheCycle = [&] { std::this_thread::sleep_for (period); };

        // The publisher plays before the reader prepares and links: none of that reaches it.
        for (int c = 0; c < 3; ++c, waitForTheCycle())
            x.push (n, c * n);
        x.hub().setBlockSize (x.b, n);
        ASSERT_TRUE (x.hub().link (x.b, x.p));
        const auto prepared = x.place();

        for (int c = 3; c < 10; ++c, waitForTheCycle())
        {
            const auto wanted = framesAt (x.place() - latency, n, 0, prepared);
            std::vector<float> pulled;
            if (! publisherFirst)
                pulled = x.pullPlain (n);
            x.push (n, c * n);
            if (publisherFirst)
                pulled = x.pullPlain (n);
            EXPECT_EQ (pulled, wanted) << "cycle " << c;
        }
    }
}

TEST_F (VornHubTest, ALinkOrAPlaceAheadOfThePublisherStartsTheReadingAfresh)
{
    constexpr int n = 512;
    Exchange x (2, n);

    // The publisher first in each cycle, the reader's place set by the stamps.
    int64_t position = 0;
    x.play (n, 2 * latency / n, position);

    // The publisher stops processing (its track switched off) while the reader
    // goes on: past what it published, the reader starts again, and gets the
    // frames of the latency before once it plays on (all frames it published).
    for (int c = 0; c < 20; ++c)
        EXPECT_EQ (x.pullPlain (n).size(), (size_t) n);
    position += 20 * n;
    x.push (n, position);
    EXPECT_EQ (x.pullPlain (n), framesAt (x.place() - n - latency, n));

    // A new link: the reader starts afresh, with all the frames there are.
    x.hub().unlink (x.b, x.p);
    ASSERT_TRUE (x.hub().link (x.b, x.p));
    x.push (n, position + n);
    EXPECT_EQ (x.pullPlain (n), framesAt (x.place() - n - latency, n));
}

TEST_F (VornHubTest, WhatThePublisherPublishedBeforeItPreparesAgainIsOver)
{
    constexpr int n = 512;
    Exchange x (2, n);

    int64_t position = 0;
    x.play (n, 2 * latency / n, position);

    // Prepared again (the same block size): zeros for what came before, for the latency.
    x.hub().setBlockSize (x.p, n);
    const auto restart = x.place();
    for (int c = 0; c < 2 * latency / n; ++c, position += n)
    {
        x.push (n, position);
        EXPECT_EQ (x.pullPlain (n), framesAt (x.place() - n - latency, n, 0, restart)) << "cycle " << c;
    }
}

TEST_F (VornHubTest, TheStreamKeepsEveryFrameWhateverTheBlocksAre)
{
    // The frames are copied in pages of a few hundred: blocks of any length,
    // across page borders, reach the reader whole and in order.
    const int sizes[] = { 1, 7, 255, 256, 257, 1000, 2048, 13, 300, 511 };

    for (bool publisherFirst : { true, false })
    {
        SCOPED_TRACE (publisherFirst ? "the publisher first in each cycle" : "the reader first in each cycle");
        Exchange x (3, 2048);

        // Until the transport has moved for the latency the stamps say nothing,
        // and the reader's place is judged: wrongly, when the reader comes
        // first, in a test that runs ahead of the clock.
        int64_t position = 0;
        for (int c = 0; c < 200; ++c)
        {
            const int n = sizes[c % std::size (sizes)];
            const bool checked = position >= latency;
            const auto wanted = x.place() - latency;
            AudioBlock pulled (3, n, -1.0f);
            auto pull = [&] { x.hub().pullAudioTimestamped (x.b, pulled.write(), n, x.p, position); };

            if (! publisherFirst)
                pull();
            x.push (n, position);
            if (publisherFirst)
                pull();
            position += n;

            for (int ch = 0; ch < 3 && checked; ++ch)
                ASSERT_EQ (pulled.data[(size_t) ch], framesAt (wanted, n, ch)) << "cycle " << c << ", channel " << ch;
        }
    }
}

TEST_F (VornHubTest, PullFillsExactlyTheChannelsOfTheRecordItsCallerRead)
{
    constexpr int n = 64;
    Exchange x (12, n);
    auto& hub = x.hub();
    hub.setChannelCount (x.p, 2);

    // The caller sizes its buffer from the record (2 channels); a third pointer guards the end.
    const auto info = recordOf (hub, x.p);
    ASSERT_EQ (info.channels, 2);
    AudioBlock pulled (3, n, -1.0f);

    hub.setChannelCount (x.p, 6); // the peer changes between the record and the pull
    hub.pullAudio (x.b, pulled.write(), n, x.p);
    EXPECT_EQ (pulled.data[2], std::vector<float> (n, -1.0f)) << "written past the record's channel count";
    EXPECT_EQ (pulled.data[0], zeros (n)) << "the new stream is empty";

    // Channels the peer does not carry (any more) are zeroed.
    ASSERT_EQ (recordOf (hub, x.p).channels, 6);
    AudioBlock six (6, n, -1.0f);
    x.setChannels (1);
    int64_t position = 0;
    for (; position <= latency; position += n)
        x.push (n, position);
    hub.pullAudioTimestamped (x.b, six.write(), n, x.p, position - n);
    EXPECT_EQ (six.data[0], framesAt (x.place() - n - latency, n));
    for (int c = 1; c < 6; ++c)
        EXPECT_EQ (six.data[(size_t) c], zeros (n)) << "channel " << c;
}

TEST_F (VornHubTest, PullsLeaveNullChannelsAloneAndFillTheOthers)
{
    constexpr int n = 16;
    Exchange x (12, n);
    auto& hub = x.hub();
    ASSERT_TRUE (vorncom::IVorn::pullsPartially (x.brixel.get()));
    ASSERT_EQ (recordOf (hub, x.p).channels, 12);

    int64_t position = 0;
    for (; position < latency; position += n)
        x.push (n, position);

    // A receiver that plays two of the twelve channels gives two pointers: any two, each gets its own.
    for (auto [left, right] : { std::pair { 0, 1 }, std::pair { 5, 11 } })
    {
        SCOPED_TRACE (std::to_string (left) + " and " + std::to_string (right));
        x.push (n, position);
        AudioBlock pulled (2, n, -1.0f);
        std::vector<float*> dest (12, nullptr);
        dest[(size_t) left] = pulled.pointers[0];
        dest[(size_t) right] = pulled.pointers[1];
        hub.pullAudioTimestamped (x.b, dest.data(), n, x.p, position);
        position += n;

        EXPECT_EQ (pulled.data[0], framesAt (x.place() - n - latency, n, left));
        EXPECT_EQ (pulled.data[1], framesAt (x.place() - n - latency, n, right));
    }

    // Zeros for frames not published and for a peer that is gone leave them alone too.
    std::vector<float*> none (12, nullptr);
    hub.pullAudioTimestamped (x.b, none.data(), n, x.p, 500000);
    for (int c = 0; c < 400; ++c)
        hub.pullAudio (x.b, none.data(), n, x.p);
    hub.dropConnection (x.p);
    hub.pullAudio (x.b, none.data(), n, x.p);
    hub.pullAudioTimestamped (x.b, none.data(), n, x.p, 300);
}

TEST_F (VornHubTest, RecordsCarryTheSampleRateTheInstanceTold)
{
    auto pivlo = connected (vorncom::publisherMagic, 2);
    auto& hub = *pivlo->getHub();
    EXPECT_EQ (recordOf (hub, pivlo->getUniqueId()).sampleRate, 0);

    ASSERT_TRUE (vorncom::IVorn::tellSampleRate (pivlo.get(), 44100.0));
    EXPECT_EQ (recordOf (hub, pivlo->getUniqueId()).sampleRate, 44100);
    ASSERT_TRUE (vorncom::IVorn::tellSampleRate (pivlo.get(), 96000.0));
    EXPECT_EQ (recordOf (hub, pivlo->getUniqueId()).sampleRate, 96000);

    // Only the connected instance itself can tell it: a stranger changes nothing.
    FakeVornInstance stranger (vorncom::publisherMagic);
    ASSERT_TRUE (vorncom::IVorn::loadLibrary (&stranger));
    EXPECT_TRUE (vorncom::IVorn::tellSampleRate (&stranger, 22050.0));
    EXPECT_EQ (recordOf (hub, pivlo->getUniqueId()).sampleRate, 96000);
}

//==============================================================================
TEST_F (VornHubTest, RestoredStatesThatNameEachOtherAreLinkedByTheReceiver)
{
    auto pivlo = connected (vorncom::publisherMagic, 12, "PIVLO 3");
    auto brixel = connected (vorncom::receiverMagic, 2, "Brixel");
    auto stranger = connected (vorncom::publisherMagic, 12, "PIVLO 4");
    auto& hub = *pivlo->getHub();
    const auto p = pivlo->getUniqueId();
    const auto b = brixel->getUniqueId();

    // Saved in another session, where the Pivlo was 11 and the Brixel 12.
    const int32_t pivloLinks[] = { 12 };
    const int32_t brixelLinks[] = { 11 };
    const int32_t strangerLinks[] = { 12 };
    hub.restoreLink (pivlo.get(), 11, "Drums", 2, 1, pivloLinks);
    EXPECT_EQ (pivlo->getInstanceName(), "Drums");
    EXPECT_TRUE (linkedIdsOf (hub, p).empty()) << "the Brixel has not said it wants the link";

    hub.restoreLink (brixel.get(), 12, "", 2, 1, brixelLinks);
    EXPECT_EQ (brixel->getLinkRequests(), (std::vector<std::pair<int32_t, int32_t>> { { b, p } }));
    EXPECT_TRUE (pivlo->getLinkRequests().empty()) << "only the receiver is asked";
    EXPECT_EQ (brixel->getLinkedPeer(), p);
    EXPECT_EQ (linkedIdsOf (hub, p), std::vector<int32_t> { b });
    EXPECT_EQ (brixel->getInstanceName(), "") << "an empty saved name leaves the name alone";

    // A state that names the Brixel while the Brixel does not name it back: no link.
    hub.restoreLink (stranger.get(), 13, "", 2, 1, strangerLinks);
    EXPECT_TRUE (linkedIdsOf (hub, stranger->getUniqueId()).empty());

    // Untrusted input: counts beyond the limit, null lists, instances the hub does not know.
    hub.restoreLink (stranger.get(), 13, nullptr, -5, 100000, nullptr);
    FakeVornInstance unknown (vorncom::receiverMagic);
    hub.restoreLink (&unknown, 12, "x", 1, 1, brixelLinks);
    hub.restoreLink (nullptr, 12, "x", 1, 1, brixelLinks);
    EXPECT_EQ (unknown.getInstanceName(), "");
    EXPECT_EQ (linkedIdsOf (hub, p), std::vector<int32_t> { b });
}
