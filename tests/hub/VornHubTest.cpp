// The stand-in hub through its real interface: loaded by the client from the
// test's common-files folder, driven through the hub object, inspected through
// the test-only exports.

#include "VornHubTestAudio.h"
#include "VornHubTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>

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
TEST_F (VornHubTest, TimestampedAudioIsReadAtExactlyItsStamps)
{
    auto pivlo = connected (vorncom::publisherMagic, 2);
    auto brixel = connected (vorncom::receiverMagic, 2);
    auto& hub = *pivlo->getHub();
    const auto p = pivlo->getUniqueId();
    const auto b = brixel->getUniqueId();
    hub.setBlockSize (p, 64);

    constexpr int64_t s = 48000;
    const auto block = stampedBlock (2, 64, s);
    hub.pushAudioTimestamped (p, block.read(), 64, s);

    struct Case
    {
        const char* name;
        int64_t from;
    };
    for (auto c : { Case { "at s", s }, Case { "before s", s - 40 }, Case { "after s", s + 30 }, Case { "long before", s - 5000 }, Case { "long after", s + 5000 } })
    {
        SCOPED_TRACE (c.name);
        AudioBlock pulled (2, 64, -1.0f);
        ASSERT_EQ (recordOf (hub, p).channels, 2);
        hub.pullAudioTimestamped (b, pulled.write(), 64, p, c.from);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
            {
                const auto stamp = c.from + i;
                const float expected = (stamp >= s && stamp < s + 64) ? stampedSample (stamp, ch) : 0.0f;
                ASSERT_EQ (pulled.at (ch, i), expected) << "channel " << ch << ", stamp " << stamp;
            }
    }

    // One store length later the same places hold new stamps: the old ones read as zeros.
    const int64_t later = s + 32768;
    hub.pushAudioTimestamped (p, stampedBlock (2, 64, later).read(), 64, later);
    AudioBlock pulled (2, 64, -1.0f);
    recordOf (hub, p);
    hub.pullAudioTimestamped (b, pulled.write(), 64, p, s);
    EXPECT_EQ (pulled.data[0], std::vector<float> (64, 0.0f));
    hub.pullAudioTimestamped (b, pulled.write(), 64, p, later);
    EXPECT_EQ (pulled.at (1, 63), stampedSample (later + 63, 1));
}

TEST_F (VornHubTest, TimestampedStoreKeepsEveryFrameItHoldsWhateverTheBlocksAre)
{
    // The store is copied in pages of a few hundred frames: blocks that start
    // and end anywhere, leave gaps, go back or overlap keep exactly what a
    // frame-by-frame store keeps. Each push marks its frames with its own bias.
    struct Push
    {
        int64_t first;
        int numSamples;
        float bias;
    };
    struct Case
    {
        const char* name;
        std::vector<Push> pushes;
        int64_t from;
        int numSamples;
    };

    std::vector<Push> contiguous;
    for (int64_t first = 0; first < 1500; first += 100)
        contiguous.push_back ({ first, 100, 0.0f });

    const Case cases[] = {
        { "blocks of 100 across page borders", contiguous, 37, 1400 },
        { "a gap inside a page", { { 0, 10, 0.0f }, { 20, 10, 0.25f } }, 0, 40 },
        { "a block before the one held", { { 20, 10, 0.0f }, { 0, 10, 0.25f } }, 0, 40 },
        { "a block over part of the held ones", { { 0, 300, 0.0f }, { 150, 300, 0.25f } }, 0, 600 },
        { "the same stamps again", { { 500, 64, 0.0f }, { 500, 64, 0.25f } }, 480, 100 },
        { "negative stamps", { { -300, 200, 0.0f }, { -100, 150, 0.25f } }, -310, 400 },
        { "a block longer than the store", { { 0, 40000, 0.0f } }, 7000, 400 },
        { "frames a store length apart", { { 0, 300, 0.0f }, { 32768 + 100, 50, 0.25f } }, 32768 + 50, 150 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto pivlo = connected (vorncom::publisherMagic, 2);
        auto brixel = connected (vorncom::receiverMagic, 2);
        auto& hub = *pivlo->getHub();
        const auto p = pivlo->getUniqueId();

        // What a frame-by-frame store of 32768 places holds: per place, the
        // newest stamp. Stamps more than the capacity (a page less) before the
        // newest one may be gone.
        std::map<int64_t, std::pair<int64_t, float>> places;
        int64_t newest = std::numeric_limits<int64_t>::min();
        for (const auto& push : c.pushes)
        {
            auto block = stampedBlock (2, push.numSamples, push.first);
            for (auto& channel : block.data)
                for (auto& value : channel)
                    value += push.bias;
            hub.pushAudioTimestamped (p, block.read(), push.numSamples, push.first);

            for (int64_t stamp = push.first + std::max (0, push.numSamples - 32768); stamp < push.first + push.numSamples; ++stamp)
                places[stamp & 32767] = { stamp, push.bias };
            newest = std::max (newest, push.first + push.numSamples - 1);
        }
        constexpr int64_t capacity = 32768 - 256;

        AudioBlock pulled (2, c.numSamples, -1.0f);
        ASSERT_EQ (recordOf (hub, p).channels, 2);
        hub.pullAudioTimestamped (brixel->getUniqueId(), pulled.write(), c.numSamples, p, c.from);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < c.numSamples; ++i)
            {
                const auto stamp = c.from + i;
                const auto held = places.find (stamp & 32767);
                const float expected = held != places.end() && held->second.first == stamp ? stampedSample (stamp, ch) + held->second.second : 0.0f;
                if (stamp <= newest - capacity && pulled.at (ch, i) == 0.0f)
                    continue;
                ASSERT_EQ (pulled.at (ch, i), expected) << "channel " << ch << ", stamp " << stamp;
            }
    }
}

TEST_F (VornHubTest, PullFillsExactlyTheChannelsOfTheRecordItsCallerRead)
{
    auto pivlo = connected (vorncom::publisherMagic, 12);
    auto brixel = connected (vorncom::receiverMagic, 2);
    auto& hub = *pivlo->getHub();
    const auto p = pivlo->getUniqueId();
    const auto b = brixel->getUniqueId();
    hub.setChannelCount (p, 2);
    hub.pushAudioTimestamped (p, stampedBlock (2, 16, 0).read(), 16, 0);

    // The caller sizes its buffer from the record (2 channels); a third pointer guards the end.
    const auto info = recordOf (hub, p);
    ASSERT_EQ (info.channels, 2);
    AudioBlock pulled (3, 16, -1.0f);

    hub.setChannelCount (p, 6); // the peer changes between the record and the pull
    hub.pullAudioTimestamped (b, pulled.write(), 16, p, 0);
    EXPECT_EQ (pulled.data[2], std::vector<float> (16, -1.0f)) << "written past the record's channel count";
    EXPECT_EQ (pulled.data[0], std::vector<float> (16, 0.0f)) << "the new stores are empty";

    // Channels the peer does not carry (any more) are zeroed.
    ASSERT_EQ (recordOf (hub, p).channels, 6);
    AudioBlock six (6, 16, -1.0f);
    hub.setChannelCount (p, 1);
    hub.pushAudioTimestamped (p, stampedBlock (1, 16, 200).read(), 16, 200);
    hub.pullAudioTimestamped (b, six.write(), 16, p, 200);
    EXPECT_EQ (six.data[0], stampedBlock (1, 16, 200).data[0]);
    for (int c = 1; c < 6; ++c)
        EXPECT_EQ (six.data[(size_t) c], std::vector<float> (16, 0.0f)) << "channel " << c;
}

TEST_F (VornHubTest, PullsLeaveNullChannelsAloneAndFillTheOthers)
{
    auto pivlo = connected (vorncom::publisherMagic, 12);
    auto brixel = connected (vorncom::receiverMagic, 2);
    auto& hub = *pivlo->getHub();
    const auto p = pivlo->getUniqueId();
    const auto b = brixel->getUniqueId();
    ASSERT_TRUE (vorncom::IVorn::pullsPartially (brixel.get()));

    hub.setBlockSize (p, 16);
    hub.pushAudio (p, stampedBlock (12, 16, 0).read(), 16);
    hub.pushAudioTimestamped (p, stampedBlock (12, 16, 300).read(), 16, 300);
    ASSERT_EQ (recordOf (hub, p).channels, 12);

    // A receiver that plays two of the twelve channels gives two pointers.
    auto pullTwo = [&] (auto pull, int64_t first) {
        AudioBlock pulled (2, 16, -1.0f);
        std::vector<float*> dest (12, nullptr);
        dest[0] = pulled.pointers[0];
        dest[1] = pulled.pointers[1];
        pull (dest.data());

        const auto expected = stampedBlock (12, 16, first);
        EXPECT_EQ (pulled.data[0], expected.data[0]);
        EXPECT_EQ (pulled.data[1], expected.data[1]);
    };
    pullTwo ([&] (float* const* dest) { hub.pullAudio (b, dest, 16, p); }, 0);
    pullTwo ([&] (float* const* dest) { hub.pullAudioTimestamped (b, dest, 16, p, 300); }, 300);

    // Any channels, not only the first: each gets its own, none is moved up.
    {
        AudioBlock pulled (2, 16, -1.0f);
        std::vector<float*> dest (12, nullptr);
        dest[5] = pulled.pointers[0];
        dest[11] = pulled.pointers[1];
        hub.pullAudioTimestamped (b, dest.data(), 16, p, 300);

        const auto expected = stampedBlock (12, 16, 300);
        EXPECT_EQ (pulled.data[0], expected.data[5]);
        EXPECT_EQ (pulled.data[1], expected.data[11]);
    }

    // Zeros for a gap, an underrun and a peer that is gone leave them alone too.
    std::vector<float*> none (12, nullptr);
    hub.pullAudioTimestamped (b, none.data(), 16, p, 5000);
    hub.pullAudio (b, none.data(), 16, p);
    hub.dropConnection (p);
    hub.pullAudio (b, none.data(), 16, p);
    hub.pullAudioTimestamped (b, none.data(), 16, p, 300);
}

TEST_F (VornHubTest, PlainAudioIsAFifoPerReaderWithZerosOnUnderrun)
{
    auto pivlo = connected (vorncom::publisherMagic, 1);
    auto readerA = connected (vorncom::receiverMagic, 1);
    auto readerB = connected (vorncom::receiverMagic, 1);
    auto& hub = *pivlo->getHub();
    const auto p = pivlo->getUniqueId();
    hub.setBlockSize (p, 16);

    auto push = [&] (int64_t first, int n) { hub.pushAudio (p, stampedBlock (1, n, first).read(), n); };
    auto pull = [&] (FakeVornInstance& reader, int n) {
        AudioBlock pulled (1, n, -1.0f);
        recordOf (hub, p);
        hub.pullAudio (reader.getUniqueId(), pulled.write(), n, p);
        return pulled.data[0];
    };
    auto frames = [] (int64_t first, int n, int zeros = 0) {
        auto expected = stampedBlock (1, n, first).data[0];
        expected.resize ((size_t) (n + zeros), 0.0f);
        return expected;
    };

    push (0, 16);
    push (16, 16);
    push (32, 16);
    EXPECT_EQ (pull (*readerA, 16), frames (32, 16)) << "a new reader starts with the newest frames";

    push (48, 16);
    push (64, 16);
    EXPECT_EQ (pull (*readerA, 16), frames (48, 16));
    EXPECT_EQ (pull (*readerA, 16), frames (64, 16));
    EXPECT_EQ (pull (*readerA, 16), std::vector<float> (16, 0.0f)) << "underrun";

    push (80, 8);
    EXPECT_EQ (pull (*readerA, 16), frames (80, 8, 8)) << "what there is, then zeros";
    push (88, 8);
    EXPECT_EQ (pull (*readerA, 8), frames (88, 8)) << "nothing lost after an underrun";

    // Every reader has its own position.
    EXPECT_EQ (pull (*readerB, 32), frames (64, 32));
    push (96, 4);
    EXPECT_EQ (pull (*readerA, 4), frames (96, 4));
    EXPECT_EQ (pull (*readerB, 4), frames (96, 4));

    // A reader that prepares again (its own setBlockSize) starts afresh with
    // the newest frames, not with those it missed meanwhile.
    push (100, 16);
    push (116, 16);
    hub.setBlockSize (readerA->getUniqueId(), 16);
    EXPECT_EQ (pull (*readerA, 16), frames (116, 16));
    EXPECT_EQ (pull (*readerB, 16), frames (100, 16)) << "the others read on";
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
