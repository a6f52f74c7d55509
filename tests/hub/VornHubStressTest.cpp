// Many threads on the hub at once, as in a host: publishers pushing on their
// audio threads, receivers reading records and pulling on theirs, and a message
// thread linking, unlinking, resizing stores, writing gains and test states,
// restoring links and connecting and dropping instances meanwhile.
//
// Every pulled sample is checked against where it says it came from. Built in
// the tsan preset, this is the test that ThreadSanitizer must pass.

#include "VornHubTestAudio.h"
#include "VornHubTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

using namespace zu::test;

namespace
{
constexpr int blockSize = 128;
constexpr int pushedChannels = 4;
constexpr float canary = -7.0f;

std::chrono::milliseconds stressDuration()
{
    if (const char* seconds = std::getenv ("ZU_HUB_STRESS_SECONDS"))
        return std::chrono::milliseconds ((int) (std::atof (seconds) * 1000.0));
    return std::chrono::milliseconds (1500);
}

/** What the receivers found; read after the threads have ended. */
struct Findings
{
    std::atomic<long> wrongSamples { 0 };
    std::atomic<long> writtenPastRecord { 0 };
    std::atomic<long> stampedSamplesChecked { 0 };
    std::atomic<long> fifoFramesChecked { 0 };
};

/** Publisher side of one audio thread: contiguous stamps from 0, both stores every block. */
void publish (vorncom::IVornManager& hub, FakeVornInstance& publisher, std::atomic<int64_t>& published, const std::atomic<bool>& stop)
{
    AudioBlock block (pushedChannels, blockSize);
    for (int64_t stamp = 0; ! stop.load(); stamp += blockSize)
    {
        for (int c = 0; c < pushedChannels; ++c)
            for (int i = 0; i < blockSize; ++i)
                block.at (c, i) = stampedSample (stamp + i, c);

        // What the first plug-in does with the fields the hub writes.
        publisher.replaceTestState (100, 101);
        (void) publisher.getSharedGain();

        hub.pushAudioTimestamped (publisher.getUniqueId(), block.read(), blockSize, stamp);
        hub.pushAudio (publisher.getUniqueId(), block.read(), blockSize);
        published.store (stamp + blockSize);
        std::this_thread::yield();
    }
}

/** Checks a FIFO pull: a run of consecutive frames, each consistent over its channels, then zeros. */
void checkFifo (const AudioBlock& pulled, int numChannels, Findings& findings)
{
    bool inZeros = false;
    int64_t previous = -1;
    for (int i = 0; i < blockSize; ++i)
    {
        const float first = pulled.data[0][(size_t) i];
        if (first == 0.0f)
        {
            inZeros = true;
            for (int c = 1; c < numChannels; ++c)
                if (pulled.data[(size_t) c][(size_t) i] != 0.0f)
                    ++findings.wrongSamples;
            continue;
        }

        const auto frame = (int64_t) (first - 0.5f); // stamp % 100000, from channel 0
        bool right = ! inZeros && (previous < 0 || frame == (previous + 1) % 100000);
        for (int c = 1; c < numChannels; ++c)
        {
            const float value = pulled.data[(size_t) c][(size_t) i];
            right = right && (value == 0.0f || value == stampedSample (frame, c));
        }

        if (! right)
            ++findings.wrongSamples;
        previous = frame;
        ++findings.fifoFramesChecked;
    }
}

/** Receiver side of one audio thread: record, then a stamped pull and a FIFO pull. */
void receive (vorncom::IVornManager& hub, FakeVornInstance& receiver, const std::vector<FakeVornInstance*>& publishers, const std::array<std::atomic<int64_t>, 2>& published, const std::atomic<int32_t>& transientId, const std::atomic<bool>& stop, Findings& findings)
{
    AudioBlock pulled (vorncom::maxChannels + 1, blockSize);
    for (unsigned round = 0; ! stop.load(); ++round)
    {
        const auto which = round % (publishers.size() + 1);
        const int32_t peer = which < publishers.size() ? publishers[which]->getUniqueId() : transientId.load();
        const int64_t newest = which < publishers.size() ? published[which].load() : 0;

        vorncom::VornConnectionInfo info;
        hub.getConnectionInfo (&info, peer);
        if (info.valid == 0)
            continue;

        auto prepare = [&] {
            for (auto& channel : pulled.data)
                std::fill (channel.begin(), channel.end(), canary);
        };
        auto checkCanaries = [&] {
            for (int c = info.channels; c <= vorncom::maxChannels; ++c)
                for (float value : pulled.data[(size_t) c])
                    if (value != canary)
                        ++findings.writtenPastRecord;
        };

        // Stamped: a little behind the newest block, where frames are likely to be.
        const int64_t from = std::max<int64_t> (0, newest - 3 * blockSize + (int64_t) (round % 7));
        prepare();
        hub.pullAudioTimestamped (receiver.getUniqueId(), pulled.write(), blockSize, peer, from);
        checkCanaries();
        for (int c = 0; c < info.channels; ++c)
            for (int i = 0; i < blockSize; ++i)
            {
                const float value = pulled.data[(size_t) c][(size_t) i];
                if (value != 0.0f && value != stampedSample (from + i, c))
                    ++findings.wrongSamples;
                if (value != 0.0f)
                    ++findings.stampedSamplesChecked;
            }

        prepare();
        hub.pullAudio (receiver.getUniqueId(), pulled.write(), blockSize, peer);
        checkCanaries();
        if (info.channels > 0)
            checkFifo (pulled, info.channels, findings);

        std::this_thread::yield();
    }
}
} // namespace

TEST (VornHubStressTest, PushPullAndControlFromManyThreadsAtOnce)
{
    HubTestExports exports (installTestHub());
    ASSERT_TRUE (exports.isComplete());

    std::vector<std::unique_ptr<FakeVornInstance>> publishers, receivers;
    for (int i = 0; i < 2; ++i)
    {
        publishers.push_back (std::make_unique<FakeVornInstance> (vorncom::publisherMagic, "PIVLO " + std::to_string (i + 1)));
        publishers.back()->connect (pushedChannels);
    }
    for (int i = 0; i < 3; ++i)
    {
        receivers.push_back (std::make_unique<FakeVornInstance> (vorncom::receiverMagic, "Brixel"));
        receivers.back()->connect (2);
    }

    auto* hubPointer = publishers[0]->getHub();
    ASSERT_NE (hubPointer, nullptr);
    auto& hub = *hubPointer;
    for (auto& p : publishers)
        hub.setBlockSize (p->getUniqueId(), blockSize);

    const std::vector<FakeVornInstance*> publisherList { publishers[0].get(), publishers[1].get() };
    std::array<std::atomic<int64_t>, 2> published {};
    std::atomic<int32_t> transientId { vorncom::invalidId };
    std::atomic<bool> stop { false };
    Findings findings;

    std::vector<std::thread> threads;
    for (size_t i = 0; i < publishers.size(); ++i)
        threads.emplace_back (publish, std::ref (hub), std::ref (*publishers[i]), std::ref (published[i]), std::cref (stop));
    for (auto& r : receivers)
        threads.emplace_back (receive, std::ref (hub), std::ref (*r), std::cref (publisherList), std::cref (published), std::cref (transientId), std::cref (stop), std::ref (findings));

    // The message thread.
    long rounds = 0;
    const auto end = std::chrono::steady_clock::now() + stressDuration();
    while (std::chrono::steady_clock::now() < end)
    {
        const auto p = publishers[(size_t) rounds % 2]->getUniqueId();
        const auto r = receivers[(size_t) rounds % 3]->getUniqueId();

        hub.link (r, p);
        hub.setConnectionGain (p, (float) (rounds % 10) / 10.0f);
        exports.setTestState (p, 100);
        hub.setChannelCount (p, rounds % 3 == 0 ? 2 : pushedChannels);
        hub.setBlockSize (p, rounds % 5 == 0 ? 4096 : blockSize);
        hub.transportStopped (p);
        (void) connectionIdsOf (hub);
        (void) linkedIdsOf (hub, p);

        {
            // An instance that comes and goes while the receivers may be reading it.
            FakeVornInstance transient (vorncom::publisherMagic, "transient");
            transient.connect (2);
            transientId.store (transient.getUniqueId());
            const float silence[blockSize] = {};
            const float* channels[] = { silence, silence };
            hub.pushAudio (transient.getUniqueId(), channels, blockSize);
            hub.link (receivers[0]->getUniqueId(), transient.getUniqueId());
            std::this_thread::yield();
        }

        const int32_t wanted[] = { 1000 + r };
        const int32_t wantedBack[] = { 2000 + p };
        hub.restoreLink (publishers[(size_t) rounds % 2].get(), 2000 + p, "", 5, 1, wanted);
        hub.restoreLink (receivers[(size_t) rounds % 3].get(), 1000 + r, "", 5, 1, wantedBack);

        hub.unlink (r, p);
        ++rounds;
    }

    stop.store (true);
    for (auto& t : threads)
        t.join();

    EXPECT_EQ (findings.wrongSamples.load(), 0);
    EXPECT_EQ (findings.writtenPastRecord.load(), 0);
    EXPECT_GT (findings.stampedSamplesChecked.load(), 0) << "no stamped audio arrived at all";
    EXPECT_GT (findings.fifoFramesChecked.load(), 0) << "no FIFO audio arrived at all";
    EXPECT_GT (rounds, 10);
    EXPECT_FALSE (receivers[0]->getEndedIds().empty()) << "the transient instances ended";

    std::printf ("%ld control rounds, %ld stamped samples and %ld FIFO frames checked\n",
                 rounds,
                 findings.stampedSamplesChecked.load(),
                 findings.fifoFramesChecked.load());
}

TEST (VornHubStressTest, StampsRewrittenWhileReadersCopyThemNeverArriveTorn)
{
    // The publisher writes the same stamps over and over, each time with new
    // content (a host looping a short stretch, or repeating a position), while
    // receivers copy exactly those stamps: the writer meets readers in the same
    // pages all the time. A frame that arrives must be whole (every channel of
    // one write), and a page (256 stamps) copied at once must be of one write.
    HubTestExports exports (installTestHub());
    ASSERT_TRUE (exports.isComplete());

    constexpr int64_t first = 1000; // from inside one page to inside the fourth
    constexpr int numSamples = 600;
    constexpr int pageLength = 256;

    FakeVornInstance publisher (vorncom::publisherMagic, "PIVLO 1");
    publisher.connect (pushedChannels);
    auto& hub = *publisher.getHub();
    const auto p = publisher.getUniqueId();
    hub.setBlockSize (p, 512);

    auto valueOf = [] (long write, int channel) { return (float) ((write % 500000) * 16 + channel + 1); };

    std::atomic<bool> stop { false };
    std::atomic<long> writes { 0 }, tornFrames { 0 }, mixedPages { 0 }, framesFound { 0 };

    std::thread writer ([&] {
        AudioBlock block (pushedChannels, numSamples);
        for (long write = 1; ! stop.load(); ++write)
        {
            for (int c = 0; c < pushedChannels; ++c)
                std::fill (block.data[(size_t) c].begin(), block.data[(size_t) c].end(), valueOf (write, c));
            hub.pushAudioTimestamped (p, block.read(), numSamples, first);
            writes.store (write);
        }
    });

    auto read = [&] {
        FakeVornInstance receiver (vorncom::receiverMagic, "Brixel");
        receiver.connect (2);
        AudioBlock pulled (pushedChannels, numSamples);
        while (! stop.load())
        {
            vorncom::VornConnectionInfo info;
            hub.getConnectionInfo (&info, p);
            hub.pullAudioTimestamped (receiver.getUniqueId(), pulled.write(), numSamples, p, first);

            float pageValue = 0.0f;
            for (int i = 0; i < numSamples; ++i)
            {
                const float value = pulled.data[0][(size_t) i];
                if ((first + i) % pageLength == 0)
                    pageValue = 0.0f;
                if (value == 0.0f)
                    continue;

                ++framesFound;
                for (int c = 1; c < pushedChannels; ++c)
                    if (pulled.data[(size_t) c][(size_t) i] != value + (float) c)
                        ++tornFrames;
                if (pageValue != 0.0f && value != pageValue)
                    ++mixedPages;
                pageValue = value;
            }
        }
    };
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i)
        readers.emplace_back (read);

    std::this_thread::sleep_for (stressDuration());
    stop.store (true);
    writer.join();
    for (auto& r : readers)
        r.join();

    EXPECT_EQ (tornFrames.load(), 0);
    EXPECT_EQ (mixedPages.load(), 0);
    EXPECT_GT (framesFound.load(), 0) << "the readers found nothing";
    EXPECT_GT (writes.load(), 1000) << "the writer was held up";
    std::printf ("%ld writes, %ld frames found\n", writes.load(), framesFound.load());
}
