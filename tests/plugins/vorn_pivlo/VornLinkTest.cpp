// Pivlo's link to the hub: with the stand-in hub library (what the hub holds
// and receives, as a linked receiver pulls it), and with a recording hub for
// the order of the calls.

#include "VornTestSupport.h"

#include <VornHubTestSupport.h>
#include <ZuTestEnvironment.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace zu::test;

namespace
{
// Block size for most tests. With the 4096-sample latency, handedOver plays 4096 / 512 = 8 silent
// blocks after the block under test.
constexpr int blockSize = 512;

/** A connection record of the hub. */
vorncom::VornConnectionInfo recordOf (vorncom::IVornManager& hub, int32_t id)
{
    // The hub fills the caller's struct for that id. For an id whose connection was dropped, valid
    // reads back as 0, as DestructionDropsTheConnection expects.
    vorncom::VornConnectionInfo info;
    hub.getConnectionInfo (&info, id);
    return info;
}

/** Each test gets its own copy of the stand-in hub (a hub per library file), with
    its test exports, installed where the processors it creates look for it. */
class VornLinkTest : public ::testing::Test
{
protected:
    // The order matters: the library is installed first, then the common-files folder is pointed
    // at it, all before any processor is made in the test body. The exports are opened from the
    // installed file, and the assertion stops the test if any of them is missing.
    void SetUp() override
    {
        const auto folder = makeTemporaryFolder ("pivlo-hub");
        m_installed = installHub (build(), folder);
        m_folder = std::make_unique<ScopedCommonFilesFolder> (folder);
        exports = std::make_unique<HubTestExports> (m_installed);
        ASSERT_TRUE (exports->isComplete());
    }

    // Overridden to install another build of the hub library; VornLinkOldHubTest installs the one
    // without the version entry.
    virtual HubBuild build() const { return HubBuild::test; }

    // The processor connects while it is being made, not in prepareToPlay, so a hub and a valid id
    // must be there straight away. EXPECT rather than ASSERT lets the test go on and report
    // further failures.
    std::unique_ptr<VornProcessor> makeConnected (int numChannels = 2)
    {
        auto processor = makeVornProcessor (numChannels);
        EXPECT_NE (processor->getHub(), nullptr);
        EXPECT_NE (processor->getUniqueId(), vorncom::invalidId);
        return processor;
    }

    /** A receiver on the same hub, linked to the processor. */
    std::unique_ptr<FakeVornInstance> linkReceiver (VornProcessor& processor)
    {
        // The receiver connects with all maxChannels channels. link takes the receiver's id first
        // and the processor's id second.
        auto receiver = std::make_unique<FakeVornInstance> (vorncom::receiverMagic, "Receiver");
        receiver->connect (vorncom::maxChannels);
        EXPECT_NE (receiver->getHub(), nullptr);
        EXPECT_TRUE (processor.getHub()->link (receiver->getUniqueId(), processor.getUniqueId()));
        return receiver;
    }

    /** What the processor handed the hub in its block at the play head's
        position, as a receiver gets it: the processor plays silent blocks on
        for the latency, and the receiver, at that position plus the latency,
        pulls the frames stamped there. The play head plays on from where it stands. */
    static juce::AudioBuffer<float> handedOver (FakeVornInstance& receiver, VornProcessor& processor, VornTestPlayHead& playHead, int numSamples)
    {
        // Trace for a start position P and 512 samples: the loop runs 8 times and processes silent
        // blocks at P+512 … P+4096. The play head is left at P+4608. The pull then asks for frames
        // stamped P+4096, which is the stamp the block at P got (the calls test checks 1000
        // becomes 5096). With 4-sample blocks the loop runs 1024 times.
        const auto position = playHead.timeInSamples;
        for (int done = 0; done < 4096; done += numSamples)
        {
            playHead.timeInSamples += numSamples;
            juce::AudioBuffer<float> silence (2, numSamples);
            silence.clear();
            processor.processBlock (silence, noMidi());
        }
        playHead.timeInSamples += numSamples;

        juce::AudioBuffer<float> out (vorncom::maxChannels, numSamples);
        out.clear();
        // The pull fills all maxChannels channels, so channels the processor does not have can be
        // checked for silence.
        receiver.getHub()->pullAudioTimestamped (receiver.getUniqueId(), out.getArrayOfWritePointers(), numSamples, processor.getUniqueId(), position + 4096);
        return out;
    }

    // Compares samples exactly, so the inputs must be copied bit for bit. ASSERT inside this
    // helper returns only from the helper, at the first mismatch.
    static void expectSame (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected, int numChannels)
    {
        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < expected.getNumSamples(); ++i)
                ASSERT_EQ (actual.getSample (c, i), expected.getSample (c, i)) << "channel " << c << ", sample " << i;
    }

    // The installed hub's test-only entry points: per-connection channel count, block size and
    // stop count, the connection count, and setting a connection's test state.
    std::unique_ptr<HubTestExports> exports;

private:
    // Path of the installed library file, which the exports and the folder override both refer to.
    std::string m_installed;
    // Holds the common-files folder override for the life of the fixture.
    std::unique_ptr<ScopedCommonFilesFolder> m_folder;
};

// Same tests against a hub build without the version entry. The processor then connects and
// reports at most 8 channels.
class VornLinkOldHubTest : public VornLinkTest
{
protected:
    // Selects the build without the version entry.
    HubBuild build() const override { return HubBuild::withoutVersion; }
};

// Fills every sample with a value in [-1, 1) from a seeded generator, so the same seed gives the
// same block.
juce::AudioBuffer<float> randomBlock (int numChannels, int numSamples, int seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> block (numChannels, numSamples);
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < numSamples; ++i)
            block.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);
    return block;
}
} // namespace

//==============================================================================
TEST_F (VornLinkTest, ConnectsWithTwelveChannelsUnderItsOwnName)
{
    auto processor = makeConnected();
    const auto info = recordOf (*processor->getHub(), processor->getUniqueId());

    EXPECT_EQ (info.valid, 1);
    EXPECT_EQ (info.isReceiver, 0);
    // The connection record carries the processor's magic value and is not marked as a receiver.
    EXPECT_EQ (info.magic, 0x12345678);
    EXPECT_EQ (info.channels, 12);
    // A new connection starts at gain 0.5, the same value the gain parameter holds before any hub
    // change.
    EXPECT_FLOAT_EQ (info.gain, 0.5f);
    // The name is "PIVLO " followed by the instance number, for example "PIVLO 3" for instance 3.
    EXPECT_STREQ (info.name, ("PIVLO " + std::to_string (processor->getInstanceNumber())).c_str());
    EXPECT_EQ (processor->getInterfaceVersion(), 2);
    EXPECT_FALSE (processor->isReceiver());

    // A second instance is a second connection with its own name.
    auto second = makeConnected();
    // A second processor gets its own id, and the first one's record keeps its name.
    EXPECT_NE (second->getUniqueId(), processor->getUniqueId());
    EXPECT_STREQ (recordOf (*second->getHub(), second->getUniqueId()).name, ("PIVLO " + std::to_string (second->getInstanceNumber())).c_str());
    EXPECT_STREQ (recordOf (*processor->getHub(), processor->getUniqueId()).name, info.name);
}

TEST_F (VornLinkTest, PrepareTellsTheHubTheInputChannelsAndTheBlockSize)
{
    // For each channel count, prepareToPlay reports that count and the block size to the hub. The
    // latency is 4096 in every case.
    for (int channels : { 1, 2, 6, 12 })
    {
        SCOPED_TRACE (channels);
        auto processor = makeConnected (channels);
        processor->prepareToPlay (48000.0, blockSize);

        EXPECT_EQ (exports->getChannelCount (processor->getUniqueId()), channels);
        EXPECT_EQ (exports->getBlockSize (processor->getUniqueId()), blockSize);
        EXPECT_EQ (processor->getLatencySamples(), 4096);

        // Preparing again on the same connection updates only the block size, to 64.
        processor->prepareToPlay (44100.0, 64);
        EXPECT_EQ (exports->getBlockSize (processor->getUniqueId()), 64);
    }
}

TEST_F (VornLinkOldHubTest, AHubWithoutTheVersionEntryIsToldAtMostEightChannels)
{
    // Twelve channels are asked for, but this hub is told 8, both at connect time and in
    // prepareToPlay.
    auto processor = makeConnected (12);
    EXPECT_EQ (recordOf (*processor->getHub(), processor->getUniqueId()).channels, 8) << "connected with 8";

    processor->prepareToPlay (48000.0, blockSize);
    EXPECT_EQ (exports->getChannelCount (processor->getUniqueId()), 8);
    EXPECT_EQ (exports->getBlockSize (processor->getUniqueId()), blockSize);

    // The twelve-channel block still reaches the hub's eight channels.
    VornTestPlayHead playHead;
    processor->setPlayHead (&playHead);
    auto receiver = linkReceiver (*processor);
    // The processor gets all twelve channels; only the first 8 are compared, because only 8 reach
    // the hub.
    auto block = randomBlock (12, blockSize, 3);
    const auto input = block;
    processor->processBlock (block, noMidi());
    expectSame (handedOver (*receiver, *processor, playHead, blockSize), input, 8);
    processor->setPlayHead (nullptr);
}

//==============================================================================
TEST_F (VornLinkTest, WithAudioThruOffTheHubStillGetsTheUndelayedBlock)
{
    auto processor = makeConnected();
    VornTestPlayHead playHead;
    // The block here is at 48000, so its stamp is 48000 + 4096 = 52096, the position handedOver
    // pulls.
    playHead.timeInSamples = 48000;
    processor->setPlayHead (&playHead);
    processor->prepareToPlay (48000.0, blockSize);
    auto receiver = linkReceiver (*processor);

    auto block = randomBlock (2, blockSize, 1);
    const auto input = block;
    processor->processBlock (block, noMidi());

    // With audio thru off, which is the state of a freshly made processor, the block is silenced
    // in place after it has been handed to the hub.
    EXPECT_EQ (block.getMagnitude (0, blockSize), 0.0f) << "the own output is muted";

    // Stamped with the block's position plus the latency: where the host's
    // compensated timeline has this block (the calls test checks the stamp itself).
    const auto published = handedOver (*receiver, *processor, playHead, blockSize);
    expectSame (published, input, 2);
    for (int c = 2; c < vorncom::maxChannels; ++c)
        EXPECT_EQ (published.getMagnitude (c, 0, blockSize), 0.0f) << "channels the processor does not have arrive as silence";
    processor->setPlayHead (nullptr);
}

TEST_F (VornLinkTest, WithAudioThruOnTheOutputLagsWhatTheHubGot)
{
    auto processor = makeConnected();
    // With audio thru on, the output is delayed by the latency instead of being muted.
    processor->setParam (VornProcessor::paramAudioThru, 1.0f);
    VornTestPlayHead playHead;
    processor->setPlayHead (&playHead);
    processor->prepareToPlay (48000.0, blockSize);
    auto receiver = linkReceiver (*processor);

    juce::AudioBuffer<float> output (2, 10 * blockSize);
    juce::AudioBuffer<float> published (vorncom::maxChannels, blockSize);
    published.clear();
    for (int b = 0; b < 10; ++b)
    {
        juce::AudioBuffer<float> block (2, blockSize);
        block.clear();
        if (b == 0)
            block.setSample (0, 0, 1.0f);

        // The play head is set for each block, not advanced, so block b is stamped b * 512 + 4096.
        playHead.timeInSamples = b * blockSize;
        processor->processBlock (block, noMidi());
        output.copyFrom (0, b * blockSize, block, 0, 0, blockSize);

        // The hub got the impulse as it came in: a receiver the latency later gets it there.
        if (b * blockSize == 4096)
            receiver->getHub()->pullAudioTimestamped (receiver->getUniqueId(), published.getArrayOfWritePointers(), blockSize, processor->getUniqueId(), 4096);
    }

    // The impulse at output sample 0 comes back at sample 4096, the first sample of block 8, and
    // nowhere else.
    for (int i = 0; i < output.getNumSamples(); ++i)
        ASSERT_EQ (output.getSample (0, i), i == 4096 ? 1.0f : 0.0f) << i;
    EXPECT_EQ (published.getSample (0, 0), 1.0f);
    EXPECT_EQ (published.getMagnitude (0, 1, blockSize - 1), 0.0f);
    processor->setPlayHead (nullptr);
}

TEST_F (VornLinkTest, TheHubsTestStatesReachItAndTheOutput)
{
    // Each case sets the connection's test state through the hub and processes one 4-sample block
    // of 1.0. It then expects the next state and the four samples published on both channels. For
    // example, state 100 publishes 1, 0.75, 0.5, 0.25 and moves to 101; state 104 publishes
    // silence and stays at 104.
    struct Case
    {
        int state;
        std::vector<float> published;
        int next;
    };
    const Case cases[] = {
        { 100, { 1.0f, 0.75f, 0.5f, 0.25f }, 101 },
        { 102, { 0.01f, 0.0f, 0.0f, 0.0f }, 103 },
        { 104, { 0.0f, 0.0f, 0.0f, 0.0f }, 104 },
        { 105, { 0.0f, 0.25f, 0.5f, 0.75f }, 0 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.state);
        auto processor = makeConnected();
        VornTestPlayHead playHead;
        processor->setPlayHead (&playHead);
        // A block size of 4 makes one block cover exactly the four expected samples.
        processor->prepareToPlay (48000.0, 4);
        auto receiver = linkReceiver (*processor);
        // setTestState returns 1 when it has set the state, and the processor reports the new
        // state without processing a block.
        ASSERT_EQ (exports->setTestState (processor->getUniqueId(), c.state), 1);
        EXPECT_EQ (processor->getTestState(), c.state);

        auto block = makeFilled (2, 4, 1.0f);
        processor->processBlock (block, noMidi());
        EXPECT_EQ (processor->getTestState(), c.next);

        const auto published = handedOver (*receiver, *processor, playHead, 4);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ (published.getSample (channel, i), c.published[(size_t) i]) << channel << "/" << i;
        processor->setPlayHead (nullptr);
    }
}

TEST_F (VornLinkTest, TheHubHearsOfEachStopOnce)
{
    auto processor = makeConnected();
    VornTestPlayHead playHead;
    processor->setPlayHead (&playHead);
    processor->prepareToPlay (48000.0, 64);
    const auto id = processor->getUniqueId();

    // Each step processes one block with the given transport state and then runs one timer tick,
    // which is where a stop reaches the hub.
    auto blockThenTick = [&] (bool playing) {
        playHead.playing = playing;
        juce::AudioBuffer<float> block (2, 64);
        block.clear();
        processor->processBlock (block, noMidi());
        processor->timerCallback();
    };

    // A stop is counted only when the transport goes from playing to stopped. The counts run 0,
    // then 1, stay 1 over two further stopped ticks, and become 2 after playing and stopping
    // again.
    blockThenTick (true);
    EXPECT_EQ (exports->getStopCount (id), 0);
    blockThenTick (false);
    EXPECT_EQ (exports->getStopCount (id), 1);
    blockThenTick (false);
    blockThenTick (false);
    EXPECT_EQ (exports->getStopCount (id), 1) << "still the same stop";
    blockThenTick (true);
    blockThenTick (false);
    EXPECT_EQ (exports->getStopCount (id), 2);

    processor->setPlayHead (nullptr);
}

TEST_F (VornLinkTest, TheHubsGainBecomesTheGainParameterWithOneUndoStep)
{
    auto processor = makeConnected();
    // A tick with no gain change from the hub leaves nothing to undo.
    processor->timerCallback();
    ASSERT_FALSE (processor->canUndo());

    auto receiver = linkReceiver (*processor);
    // The gain set on the hub is taken into the parameter only at the next timer tick.
    receiver->getHub()->setConnectionGain (processor->getUniqueId(), 0.7f);
    EXPECT_FLOAT_EQ (processor->getParameterRecord (VornProcessor::paramGain).value, 0.5f) << "taken over at the next tick";

    processor->timerCallback();
    EXPECT_FLOAT_EQ (processor->getParameterRecord (VornProcessor::paramGain).value, 0.7f);
    // Taking the hub's gain over adds exactly one undoable action. A tick with no new change adds
    // none, so the count stays at 1.
    EXPECT_EQ (processor->getNumActionsInCurrentTransaction(), 1);
    EXPECT_FLOAT_EQ (recordOf (*processor->getHub(), processor->getUniqueId()).gain, 0.7f);

    processor->timerCallback();
    EXPECT_EQ (processor->getNumActionsInCurrentTransaction(), 1);

    // A change of the parameter goes the other way.
    processor->setParam (VornProcessor::paramGain, 0.2f);
    EXPECT_FLOAT_EQ (recordOf (*processor->getHub(), processor->getUniqueId()).gain, 0.2f);
}

TEST_F (VornLinkTest, AnEndedLinkEndsTheTestSignal)
{
    auto processor = makeConnected();
    auto receiver = linkReceiver (*processor);
    // State 104 is the one that stays set after a block, so it is still active when the receiver
    // goes.
    ASSERT_EQ (exports->setTestState (processor->getUniqueId(), 104), 1);

    receiver.reset(); // drops its connection: the hub tells the linked processor
    EXPECT_EQ (processor->getTestState(), 0);
}

TEST_F (VornLinkTest, DestructionDropsTheConnection)
{
    // Counted relative to the number before, so connections that already exist on the hub do not
    // matter.
    const int before = exports->getConnectionCount();
    auto processor = makeConnected();
    // The hub pointer and id are kept so the record can still be read after the processor is gone.
    auto* hub = processor->getHub();
    const auto id = processor->getUniqueId();
    EXPECT_EQ (exports->getConnectionCount(), before + 1);

    processor.reset();
    EXPECT_EQ (exports->getConnectionCount(), before);
    EXPECT_EQ (recordOf (*hub, id).valid, 0);
}

TEST_F (VornLinkTest, TheLinkIsWrittenIntoTheStateAndRestoredFromIt)
{
    juce::XmlElement saved ("MYPLUGINSETTINGS");
    int32_t savedId = vorncom::invalidId, savedReceiverId = vorncom::invalidId;
    {
        auto processor = makeConnected();
        processor->setInstanceName ("Stage Left");
        auto receiver = linkReceiver (*processor);
        savedId = processor->getUniqueId();
        savedReceiverId = receiver->getUniqueId();

        processor->writeExtraState (saved);
        EXPECT_EQ (saved.getStringAttribute ("VORNNAME"), "Stage Left");
        EXPECT_EQ (saved.getIntAttribute ("UNIQUEID"), savedId);
        // At least the processor and the receiver are counted, so the attribute is at least 2.
        EXPECT_GE (saved.getIntAttribute ("NUMOFCONNECTIONS"), 2);
        EXPECT_EQ (saved.getIntAttribute ("NUMOFLINKEDCONNECTIONS"), 1);
        EXPECT_EQ (saved.getIntAttribute ("LINKEDID0"), savedReceiverId);
    }

    // A later session: both come back with new ids and find each other again.
    auto processor = makeConnected();
    // The name comes back from the saved attributes. The new processor keeps the new id it got at
    // connect time.
    processor->readExtraState (saved);
    EXPECT_EQ (processor->getInstanceName(), "Stage Left");

    FakeVornInstance receiver (vorncom::receiverMagic, "Receiver");
    receiver.connect (vorncom::maxChannels);
    const int32_t wanted[] = { savedId };
    // The receiver, connected again with a new id, asks for a link to the processor's saved id.
    // The hub matches that id to the processor, which read it from the state.
    receiver.getHub()->restoreLink (&receiver, savedReceiverId, "", 2, 1, wanted);

    EXPECT_EQ (linkedIdsOf (*processor->getHub(), processor->getUniqueId()), std::vector<int32_t> { receiver.getUniqueId() });
}

TEST_F (VornLinkTest, TheStateKeepsTheGainAndTheLink)
{
    juce::MemoryBlock state;
    int32_t savedId = vorncom::invalidId, receiverId = vorncom::invalidId;
    // This receiver outlives the first processor, so it keeps its id through the save and restore.
    auto receiver = std::make_unique<FakeVornInstance> (vorncom::receiverMagic, "Receiver");
    receiver->connect (vorncom::maxChannels);
    {
        auto processor = makeConnected();
        processor->setInstanceName ("Stage Left");
        processor->setParam (VornProcessor::paramGain, 0.3f);
        ASSERT_TRUE (processor->getHub()->link (receiver->getUniqueId(), processor->getUniqueId()));
        savedId = processor->getUniqueId();
        receiverId = receiver->getUniqueId();
        processor->getStateInformation (state);
    }

    auto processor = makeConnected();
    // Restoring the state sets the gain parameter back to 0.3 and also sends it to the hub's
    // record.
    processor->setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_FLOAT_EQ (processor->getParameterRecord (VornProcessor::paramGain).value, 0.3f);
    EXPECT_FLOAT_EQ (recordOf (*processor->getHub(), processor->getUniqueId()).gain, 0.3f);
    EXPECT_EQ (processor->getInstanceName(), "Stage Left");

    const int32_t wanted[] = { savedId };
    // The same receiver asks again for the saved processor id, and the restored processor is
    // linked to it.
    receiver->getHub()->restoreLink (receiver.get(), receiverId, "", 2, 1, wanted);
    EXPECT_EQ (linkedIdsOf (*processor->getHub(), processor->getUniqueId()), std::vector<int32_t> { receiverId });
}

//==============================================================================
namespace
{
/** A hub that records what the processor calls, in order. */
class RecordingHub final : public vorncom::IVornManager
{
public:
    // One push as the hub received it: whether it was stamped, the id, the sample count, the
    // position (-1 for a plain push), and the first maxChannels channel pointers. The pointers are
    // kept, not the samples.
    struct Push
    {
        bool stamped;
        int32_t id, numSamples;
        juce::int64 position;
        std::array<const float*, vorncom::maxChannels> channels;
    };

    std::vector<Push> pushes;
    juce::StringArray calls;
    // When set, a drop clears the processor's hub connection, so the processor drops it only once.
    vorncom::IVorn* owner = nullptr;

    void pushAudio (int32_t id, const float* const* channels, int32_t numSamples) override { record (false, id, channels, numSamples, -1); }
    void pushAudioTimestamped (int32_t id, const float* const* channels, int32_t numSamples, int64_t position) override { record (true, id, channels, numSamples, position); }

    void dropConnection (int32_t id) override
    {
        calls.add ("drop " + juce::String (id));
        if (owner != nullptr)
            owner->setHubConnection (nullptr, vorncom::invalidId);
    }
    void setChannelCount (int32_t id, int32_t channels) override { calls.add ("channels " + juce::String (id) + " " + juce::String (channels)); }
    void setBlockSize (int32_t id, int32_t samples) override { calls.add ("block " + juce::String (id) + " " + juce::String (samples)); }
    void transportStopped (int32_t id) override { calls.add ("stopped " + juce::String (id)); }

    // The remaining calls report no connections and no links, refuse to link, and otherwise do
    // nothing.
    int32_t getConnectionIds (int32_t*) override { return 0; }
    vorncom::VornConnectionInfo* getConnectionInfo (vorncom::VornConnectionInfo* info, int32_t) override { return info; }
    void restoreLink (vorncom::IVorn*, int32_t, const char*, int32_t, int32_t, const int32_t*) override {}
    bool link (int32_t, int32_t) override { return false; }
    void unlink (int32_t, int32_t) override {}
    int32_t getLinkedIds (int32_t*, int32_t) override { return 0; }
    void reservedSlot11() override {}
    void pullAudio (int32_t, float* const*, int32_t, int32_t) override {}
    void pullAudioTimestamped (int32_t, float* const*, int32_t, int32_t, int64_t) override {}
    void reservedSlot16() override {}
    void setConnectionGain (int32_t, float) override {}

private:
    void record (bool stamped, int32_t id, const float* const* channels, int32_t numSamples, juce::int64 position)
    {
        Push push { stamped, id, numSamples, position, {} };
        // Copies exactly maxChannels pointers, so the processor must pass an array of at least
        // that many. Entries beyond its own channels are expected to be null.
        std::copy (channels, channels + vorncom::maxChannels, push.channels.begin());
        pushes.push_back (push);
    }
};
} // namespace

TEST (VornLinkCallsTest, EachBlockIsPushedStampedThenPlainWithTwelveChannelPointers)
{
    // No hub library where this processor looks: it takes the recording hub instead.
    RecordingHub hub;
    {
        // With no hub library installed, the processor starts without a hub and is then given the
        // recording hub as id 42.
        auto processor = makeVornProcessor();
        ASSERT_EQ (processor->getHub(), nullptr);
        hub.owner = processor.get();
        processor->setHubConnection (&hub, 42);

        VornTestPlayHead playHead;
        playHead.timeInSamples = 1000;
        processor->setPlayHead (&playHead);
        processor->prepareToPlay (48000.0, 256);
        // prepareToPlay reports the channel count first and then the block size.
        EXPECT_EQ (hub.calls, juce::StringArray ({ "channels 42 2", "block 42 256" }));

        juce::AudioBuffer<float> block (2, 256);
        block.clear();
        processor->processBlock (block, noMidi());

        // One block gives two pushes: first stamped at 1000 + 4096, then plain. Both carry the
        // block's own channel pointers.
        ASSERT_EQ (hub.pushes.size(), 2u);
        EXPECT_TRUE (hub.pushes[0].stamped);
        EXPECT_EQ (hub.pushes[0].position, 1000 + 4096);
        EXPECT_FALSE (hub.pushes[1].stamped);
        for (auto& push : hub.pushes)
        {
            EXPECT_EQ (push.id, 42);
            EXPECT_EQ (push.numSamples, 256);
            EXPECT_EQ (push.channels[0], block.getReadPointer (0));
            EXPECT_EQ (push.channels[1], block.getReadPointer (1));
            for (size_t c = 2; c < push.channels.size(); ++c)
                EXPECT_EQ (push.channels[c], nullptr) << c;
        }

        // The stop reaches the hub only on a timer tick, and two ticks after the same stop still
        // give just one "stopped".
        playHead.playing = false;
        processor->processBlock (block, noMidi());
        processor->timerCallback();
        processor->timerCallback();
        EXPECT_EQ (hub.calls, juce::StringArray ({ "channels 42 2", "block 42 256", "stopped 42" }));
        processor->setPlayHead (nullptr);
        // Cleared so that, after the scope ends, only the destructor's calls are left.
        hub.calls.clear();
    }

    // The destructor drops the connection once (the hub then forgets the instance).
    EXPECT_EQ (hub.calls, juce::StringArray ({ "drop 42" }));
}
