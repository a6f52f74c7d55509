// Many threads on the hub at once, as in a host: publishers pushing on their
// audio threads, receivers reading records and pulling on theirs, and a message
// thread linking, unlinking, resizing stores, writing gains and test states,
// restoring links and connecting and dropping instances meanwhile.
//
// Every pulled sample is checked against where it says it came from: its place
// in the publisher's stream. Built in the tsan preset, this is the test that
// ThreadSanitizer must pass.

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
    std::atomic<long> framesChecked { 0 };
};

/** Publisher side of one audio thread, as the first plug-in pushes: each block
    stamped ahead of its transport by the latency, then plain; every sample
    says its place in the stream. */
void publish (vorncom::IVornManager& hub, FakeVornInstance& publisher, int numSamples, std::atomic<int64_t>& published, const std::atomic<bool>& stop)
{
    AudioBlock block (pushedChannels, numSamples);
    for (int64_t place = 0; ! stop.load(); place += numSamples)
    {
        for (int c = 0; c < pushedChannels; ++c)
            for (int i = 0; i < numSamples; ++i)
                block.at (c, i) = stampedSample (place + i, c);

        // What the first plug-in does with the fields the hub writes.
        publisher.replaceTestState (100, 101);
        (void) publisher.getSharedGain();

        hub.pushAudioTimestamped (publisher.getUniqueId(), block.read(), numSamples, place + vorncom::publisherLatency);
        hub.pushAudio (publisher.getUniqueId(), block.read(), numSamples);
        published.store (place + numSamples);
        std::this_thread::yield();
    }
}

/** Checks a pull: zeros, a run of consecutive frames, each whole (every
    channel of one place, or zeros in a channel the publisher has just stopped
    carrying), zeros; nothing else. */
void checkPull (const AudioBlock& pulled, int numChannels, int numSamples, Findings& findings)
{
    enum
    {
        leadingZeros,
        frames,
        trailingZeros
    } part = leadingZeros;
    int64_t previous = -1;
    for (int i = 0; i < numSamples; ++i)
    {
        const float first = pulled.data[0][(size_t) i];
        if (first == 0.0f)
        {
            if (part == frames)
                part = trailingZeros;
            for (int c = 1; c < numChannels; ++c)
                if (pulled.data[(size_t) c][(size_t) i] != 0.0f)
                    ++findings.wrongSamples;
            continue;
        }

        const auto frame = (int64_t) (first - 0.5f); // place % 100000, from channel 0
        bool right = part != trailingZeros && (previous < 0 || frame == (previous + 1) % 100000);
        for (int c = 1; c < numChannels; ++c)
        {
            const float value = pulled.data[(size_t) c][(size_t) i];
            right = right && (value == 0.0f || value == stampedSample (frame, c));
        }

        if (! right)
            ++findings.wrongSamples;
        part = frames;
        previous = frame;
        ++findings.framesChecked;
    }
}

/** Receiver side of one audio thread: record, then a stamped pull and the plain pull of the same block. */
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

        // Stamped at the transport of the newest block, give or take (the
        // stamps line up, or not), then the plain pull of the same block.
        const int64_t position = std::max<int64_t> (0, newest - blockSize + (int64_t) (round % 7) - 3);
        prepare();
        hub.pullAudioTimestamped (receiver.getUniqueId(), pulled.write(), blockSize, peer, position);
        checkCanaries();
        if (info.channels > 0)
            checkPull (pulled, info.channels, blockSize, findings);

        prepare();
        hub.pullAudio (receiver.getUniqueId(), pulled.write(), blockSize, peer);
        checkCanaries();
        if (info.channels > 0)
            checkPull (pulled, info.channels, blockSize, findings);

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
        threads.emplace_back (publish, std::ref (hub), std::ref (*publishers[i]), blockSize, std::ref (published[i]), std::cref (stop));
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
        // The publisher prepares again now and then (new streams, or what it
        // published is over): readers get its frames the latency after that.
        if (rounds % 16 == 0)
        {
            hub.setChannelCount (p, (rounds / 16) % 3 == 0 ? 2 : pushedChannels);
            hub.setBlockSize (p, (rounds / 16) % 5 == 0 ? 4096 : blockSize);
        }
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
    EXPECT_GT (findings.framesChecked.load(), 0) << "no audio arrived at all";
    EXPECT_GT (rounds, 10);
    EXPECT_FALSE (receivers[0]->getEndedIds().empty()) << "the transient instances ended";

    std::printf ("%ld control rounds, %ld frames checked\n", rounds, findings.framesChecked.load());
}

TEST (VornHubStressTest, FramesOverwrittenALapLaterWhileReadersCopyThemNeverArriveTorn)
{
    // A publisher that runs far ahead of its readers (no clock paces it) laps
    // the stream while they copy: the writer meets readers in the pages it is
    // about to overwrite all the time. A frame that arrives must be whole
    // (every channel of one place) and in order.
    HubTestExports exports (installTestHub());
    ASSERT_TRUE (exports.isComplete());

    constexpr int pushed = 512; // a lap of the stream every 32 blocks
    FakeVornInstance publisher (vorncom::publisherMagic, "PIVLO 1");
    publisher.connect (pushedChannels);
    auto& hub = *publisher.getHub();
    const auto p = publisher.getUniqueId();
    hub.setBlockSize (p, pushed);

    std::atomic<bool> stop { false };
    std::atomic<int64_t> published { 0 };
    Findings findings;
    std::thread writer (publish, std::ref (hub), std::ref (publisher), pushed, std::ref (published), std::cref (stop));

    auto read = [&] {
        FakeVornInstance receiver (vorncom::receiverMagic, "Brixel");
        receiver.connect (2);
        AudioBlock pulled (pushedChannels, blockSize);
        while (! stop.load())
        {
            vorncom::VornConnectionInfo info;
            hub.getConnectionInfo (&info, p);
            hub.pullAudio (receiver.getUniqueId(), pulled.write(), blockSize, p);
            checkPull (pulled, pushedChannels, blockSize, findings);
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

    EXPECT_EQ (findings.wrongSamples.load(), 0);
    EXPECT_GT (findings.framesChecked.load(), 0) << "the readers found nothing";
    EXPECT_GT (published.load(), 100 * pushed) << "the writer was held up";
    std::printf ("%ld frames published, %ld frames checked\n", (long) published.load(), findings.framesChecked.load());
}
