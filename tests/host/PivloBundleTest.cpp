// Pivlo64 as a host sees it: the built VST3 bundle loaded by our own host,
// with the stand-in hub installed where the plug-in looks for it, and a
// receiver of the test's own on the same hub reading what the plug-in publishes.

#include "ZuPluginHost.h"

#include <VornHubTestSupport.h>

#include <gtest/gtest.h>

using namespace zu::test;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

class PivloBundleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test main points $ZU_COMMON_FILES_DIR at a temporary folder; the
        // plug-in loads the hub from there, and so does the receiver: one hub.
        exports = std::make_unique<HubTestExports> (installTestHub());
        ASSERT_TRUE (exports->isComplete());

        receiver.connect (vorncom::maxChannels);
        ASSERT_NE (receiver.getHub(), nullptr);
    }

    /** Loads the bundle with this layout on both main buses, finds its
        connection and (unless told otherwise) links the receiver to it. */
    std::unique_ptr<zu::host::HostedPlugin> load (const juce::AudioChannelSet& channels = juce::AudioChannelSet::stereo(), int samplesPerBlock = blockSize, bool linked = true)
    {
        juce::String error;
        auto plugin = host.load (juce::File (ZU_PIVLO_BUNDLE), sampleRate, samplesPerBlock, error);
        EXPECT_NE (plugin, nullptr) << error;
        if (plugin == nullptr)
            return nullptr;

        if (channels != juce::AudioChannelSet::stereo())
        {
            auto& instance = *plugin->instance;
            auto layout = instance.getBusesLayout();
            layout.inputBuses.getReference (0) = channels;
            layout.outputBuses.getReference (0) = channels;

            instance.releaseResources();
            if (! instance.setBusesLayout (layout))
                return nullptr;
            instance.prepareToPlay (sampleRate, samplesPerBlock);
        }

        // The newest publisher is the instance just made (a host may make and
        // drop others while it scans the bundle).
        pivloId = vorncom::invalidId;
        for (auto id : connectionIdsOf (hub()))
        {
            vorncom::VornConnectionInfo info;
            hub().getConnectionInfo (&info, id);
            if (info.valid != 0 && info.magic == vorncom::publisherMagic)
                pivloId = std::max (pivloId, id);
        }
        EXPECT_NE (pivloId, vorncom::invalidId) << "the plug-in connected to the hub";
        if (linked)
        {
            EXPECT_TRUE (hub().link (receiver.getUniqueId(), pivloId));
        }
        return plugin;
    }

    vorncom::IVornManager& hub() { return *receiver.getHub(); }

    juce::AudioBuffer<float> pullStamped (int numSamples, juce::int64 position)
    {
        juce::AudioBuffer<float> out (vorncom::maxChannels, numSamples);
        out.clear();
        hub().pullAudioTimestamped (receiver.getUniqueId(), out.getArrayOfWritePointers(), numSamples, pivloId, position);
        return out;
    }

    /** What the plug-in handed the hub in numBlocks blocks of numSamples that
        it played from `from` on, as the receiver gets them: the plug-in plays
        on (silence) for the latency, the receiver pulling each block at its
        position plus the latency once the plug-in has played that far. */
    std::vector<juce::AudioBuffer<float>> handedOver (zu::host::HostedPlugin& plugin, juce::int64 from, int numSamples, int numBlocks)
    {
        std::vector<juce::AudioBuffer<float>> blocks;
        while ((int) blocks.size() < numBlocks)
        {
            const auto stamp = from + (juce::int64) blocks.size() * numSamples + 4096;
            if (plugin.playHead->getTimeInSamples() == stamp)
            {
                blocks.push_back (pullStamped (numSamples, stamp));
                continue;
            }

            juce::AudioBuffer<float> silence (2, numSamples);
            silence.clear();
            zu::host::PluginHost::process (plugin, silence);
        }
        return blocks;
    }

    static juce::AudioProcessorParameter& parameter (zu::host::HostedPlugin& plugin, const juce::String& name)
    {
        auto* p = zu::host::PluginHost::findParameter (plugin, name);
        if (p == nullptr)
            throw std::runtime_error ("no parameter " + name.toStdString());
        return *p;
    }

    /** Returns once the plug-in's timer has ticked twice since the call: a
        tick takes the hub's gain into "Audio Gain", so a gain newly set on
        the hub shows in the parameter only after a tick. Whatever a tick
        would tell the hub of the blocks played before has been told then. */
    void waitForTimerTicks (zu::host::HostedPlugin& plugin)
    {
        auto& gain = parameter (plugin, "Audio Gain");
        for (const float marker : { 0.31f, 0.32f })
        {
            hub().setConnectionGain (pivloId, marker);
            ASSERT_TRUE (zu::host::PluginHost::waitUntil ([&] { return std::abs (gain.getValue() - marker) < 1.0e-6f; }, 10000))
                << "the plug-in's timer ticks";
        }
    }

    std::unique_ptr<HubTestExports> exports;
    FakeVornInstance receiver { vorncom::receiverMagic, "Receiver" };
    zu::host::PluginHost host;
    int32_t pivloId = vorncom::invalidId;
};

juce::AudioBuffer<float> randomBlock (int numChannels, int numSamples, int seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> block (numChannels, numSamples);
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < numSamples; ++i)
            block.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);
    return block;
}

/** The plug-in's settings tree as text, from the component state inside the host's
    state: "VC2!", the text's length, the text. */
juce::String settingsText (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock component;
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* child = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (child->getAllSubText());

    if (component.getSize() < 8)
        return {};

    const auto* bytes = static_cast<const char*> (component.getData());
    const auto length = (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);
    return juce::String::fromUTF8 (bytes + 8, (int) juce::jmin (length, component.getSize() - 8));
}

void expectSameChannels (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected)
{
    for (int c = 0; c < expected.getNumChannels(); ++c)
        for (int i = 0; i < expected.getNumSamples(); ++i)
            ASSERT_EQ (actual.getSample (c, i), expected.getSample (c, i)) << "channel " << c << ", sample " << i;
}
} // namespace

//==============================================================================
TEST_F (PivloBundleTest, ParametersAsTheHostSeesThem)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    // The latency comes with the plug-in's prepare, which the host hears of afterwards.
    EXPECT_TRUE (zu::host::PluginHost::waitUntil ([&] { return plugin->instance->getLatencySamples() == 4096; }))
        << plugin->instance->getLatencySamples();

    struct Case
    {
        const char* name;
        float value;
        const char* text;
        bool automatable;
    };
    const Case cases[] = {
        { "Channel Routing", 0.099f, "Stereo", false },
        { "Timecode Frame Rate", 0.006f, "30 fps", false },
        { "Mapped Param Version", 0.001f, "1", false },
        { "Audio Thru", 0.0f, "Off", true },
        { "Audio Thru", 1.0f, "On", true },
        { "Audio Gain", 0.5f, "0.50", true },
        { "Audio Gain", 0.25f, "0.25", true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name) + " at " + juce::String (c.value));
        auto& p = parameter (*plugin, c.name);
        EXPECT_EQ (p.getText (c.value, 100), c.text);
        EXPECT_EQ (p.isAutomatable(), c.automatable);
    }

    EXPECT_EQ (parameter (*plugin, "Audio Thru").getValue(), 0.0f) << "off by default";
    EXPECT_FLOAT_EQ (parameter (*plugin, "Audio Gain").getValue(), 0.5f);
    EXPECT_TRUE (plugin->instance->hasEditor());
}

TEST_F (PivloBundleTest, LayoutsAcceptedAndRefused)
{
    using Set = juce::AudioChannelSet;
    const std::pair<Set, int> accepted[] = {
        { Set::mono(), 1 },
        { Set::stereo(), 2 },
        { Set::create5point1(), 6 },
        { Set::create7point1(), 8 },
        { Set::create7point1point4(), 12 },
    };

    for (auto& [set, channels] : accepted)
    {
        SCOPED_TRACE (channels);
        auto plugin = load (set);
        ASSERT_NE (plugin, nullptr);
        EXPECT_EQ (plugin->instance->getTotalNumInputChannels(), channels);
        EXPECT_EQ (plugin->instance->getTotalNumOutputChannels(), channels);
        EXPECT_EQ (exports->getChannelCount (pivloId), channels) << "told to the hub at prepare";
        EXPECT_EQ (exports->getBlockSize (pivloId), blockSize);
    }

    // The host asks the plug-in when it sets a layout.
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    plugin->instance->releaseResources();
    for (auto& [input, output] : { std::pair<Set, Set> { Set::create7point1point6(), Set::create7point1point6() }, // 14 channels
                                   std::pair<Set, Set> { Set::stereo(), Set::create5point1() },
                                   std::pair<Set, Set> { Set::mono(), Set::stereo() } })
    {
        SCOPED_TRACE (input.getDescription() + " to " + output.getDescription());
        auto layout = plugin->instance->getBusesLayout();
        layout.inputBuses.getReference (0) = input;
        layout.outputBuses.getReference (0) = output;
        EXPECT_FALSE (plugin->instance->setBusesLayout (layout));
        EXPECT_EQ (plugin->instance->getTotalNumInputChannels(), 2);
    }
}

TEST_F (PivloBundleTest, TheRoutingTextFollowsTheBus)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    auto& instance = *plugin->instance;
    auto& routing = parameter (*plugin, "Channel Routing");

    // Routing stays at its default ("Auto"), whose text names the order in which
    // JUCE's VST3 wrapper delivers the bus's channels (ascending channel type):
    // 7.1.2 as L R C Lfe Sl Sr Ls Rs Tfl Tfr, 7.1 as L R C Lfe Sl Sr Ls Rs.
    using Set = juce::AudioChannelSet;
    const std::pair<Set, const char*> cases[] = {
        { Set::create7point1point2(), "LR 7.1.2" },
        { Set::create7point1(), "DTS2" },
        { Set::stereo(), "Stereo" },
    };

    for (auto& [set, text] : cases)
    {
        SCOPED_TRACE (set.getDescription());
        instance.releaseResources();
        auto layout = instance.getBusesLayout();
        layout.inputBuses.getReference (0) = set;
        layout.outputBuses.getReference (0) = set;
        ASSERT_TRUE (instance.setBusesLayout (layout));
        instance.prepareToPlay (sampleRate, blockSize);

        EXPECT_EQ (instance.getTotalNumInputChannels(), set.size());
        EXPECT_EQ (routing.getCurrentValueAsText(), text);
    }
}

TEST_F (PivloBundleTest, AudioThruOffMutesTheOutputWhileTheHubGetsTheUndelayedBlock)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    plugin->playHead->setPosition (96000);

    auto block = randomBlock (2, blockSize, 5);
    const auto input = block;
    zu::host::PluginHost::process (*plugin, block);

    EXPECT_EQ (block.getMagnitude (0, blockSize), 0.0f);
    expectSameChannels (handedOver (*plugin, 96000, blockSize, 1)[0], input);
}

TEST_F (PivloBundleTest, WithAudioThruAnImpulseComesOutAfterTheLatency)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    parameter (*plugin, "Audio Thru").setValue (1.0f);

    juce::AudioBuffer<float> output (2, 10 * blockSize);
    for (int b = 0; b < 10; ++b)
    {
        juce::AudioBuffer<float> block (2, blockSize);
        block.clear();
        if (b == 0)
        {
            block.setSample (0, 0, 1.0f);
            block.setSample (1, 0, 0.5f);
        }
        zu::host::PluginHost::process (*plugin, block);
        for (int c = 0; c < 2; ++c)
            output.copyFrom (c, b * blockSize, block, c, 0, blockSize);

        // The hub got it as it came in: a receiver the latency later gets it there.
        if ((b + 1) * blockSize == 4096)
        {
            EXPECT_EQ (pullStamped (blockSize, 4096).getSample (0, 0), 1.0f);
        }
    }

    for (int i = 0; i < output.getNumSamples(); ++i)
    {
        ASSERT_EQ (output.getSample (0, i), i == 4096 ? 1.0f : 0.0f) << i;
        ASSERT_EQ (output.getSample (1, i), i == 4096 ? 0.5f : 0.0f) << i;
    }
}

TEST_F (PivloBundleTest, TestStatesOnBlocksOfOnes)
{
    struct Case
    {
        int state;
        std::vector<float> first, second; // what the hub gets from two blocks of ones
    };
    const Case cases[] = {
        { 100, { 1.0f, 0.75f, 0.5f, 0.25f }, { 0.0f, 0.0f, 0.0f, 0.0f } },
        { 102, { 0.01f, 0.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, 0.0f, 0.0f } },
        { 104, { 0.0f, 0.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, 0.0f, 0.0f } },
        { 105, { 0.0f, 0.25f, 0.5f, 0.75f }, { 1.0f, 1.0f, 1.0f, 1.0f } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.state);
        auto plugin = load (juce::AudioChannelSet::stereo(), 4);
        ASSERT_NE (plugin, nullptr);
        ASSERT_EQ (exports->setTestState (pivloId, c.state), 1);

        const auto from = plugin->playHead->getTimeInSamples();
        for (int b = 0; b < 2; ++b)
        {
            juce::AudioBuffer<float> block (2, 4);
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (block.getWritePointer (ch), 1.0f, 4);
            zu::host::PluginHost::process (*plugin, block);
        }

        const auto published = handedOver (*plugin, from, 4, 2);
        for (int b = 0; b < 2; ++b)
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 4; ++i)
                    EXPECT_EQ (published[(size_t) b].getSample (ch, i), (b == 0 ? c.first : c.second)[(size_t) i]) << b << ": " << ch << "/" << i;
    }
}

TEST_F (PivloBundleTest, TheHubHearsOfEachStopOnce)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    auto runBlocks = [&] (bool playing) {
        plugin->playHead->setPlaying (playing);
        for (int i = 0; i < 3; ++i)
        {
            juce::AudioBuffer<float> block (2, blockSize);
            block.clear();
            zu::host::PluginHost::process (*plugin, block);
        }
    };

    runBlocks (true);
    waitForTimerTicks (*plugin);
    EXPECT_EQ (exports->getStopCount (pivloId), 0);

    runBlocks (false);
    EXPECT_TRUE (zu::host::PluginHost::waitUntil ([&] { return exports->getStopCount (pivloId) == 1; }));
    runBlocks (false);
    waitForTimerTicks (*plugin);
    EXPECT_EQ (exports->getStopCount (pivloId), 1) << "one notice per stop";

    runBlocks (true);
    waitForTimerTicks (*plugin);
    runBlocks (false);
    EXPECT_TRUE (zu::host::PluginHost::waitUntil ([&] { return exports->getStopCount (pivloId) == 2; }));
}

TEST_F (PivloBundleTest, TheHubsGainReachesTheGainParameter)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    auto& gain = parameter (*plugin, "Audio Gain");

    hub().setConnectionGain (pivloId, 0.7f);
    EXPECT_TRUE (zu::host::PluginHost::waitUntil ([&] { return std::abs (gain.getValue() - 0.7f) < 1.0e-6f; }))
        << gain.getValue();
    EXPECT_EQ (gain.getText (gain.getValue(), 100), "0.70");

    // The host's change goes back to the hub.
    gain.setValue (0.25f);
    juce::AudioBuffer<float> block (2, blockSize);
    block.clear();
    zu::host::PluginHost::process (*plugin, block);
    EXPECT_TRUE (zu::host::PluginHost::waitUntil ([&] {
        vorncom::VornConnectionInfo info;
        hub().getConnectionInfo (&info, pivloId);
        return std::abs (info.gain - 0.25f) < 1.0e-6f;
    }));
}

TEST_F (PivloBundleTest, ClosingThePlugInDropsItsConnection)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    const int before = exports->getConnectionCount();

    plugin.reset();
    EXPECT_EQ (exports->getConnectionCount(), before - 1);
    vorncom::VornConnectionInfo info;
    hub().getConnectionInfo (&info, pivloId);
    EXPECT_EQ (info.valid, 0);
}

TEST_F (PivloBundleTest, TheStateRoundTripsThroughTheHostWithTheLink)
{
    auto source = load();
    ASSERT_NE (source, nullptr);
    const int32_t savedId = pivloId;
    parameter (*source, "Audio Gain").setValue (0.3f);
    parameter (*source, "Audio Thru").setValue (1.0f);
    juce::AudioBuffer<float> block (2, blockSize);
    block.clear();
    zu::host::PluginHost::process (*source, block);

    const auto saved = zu::host::PluginHost::getState (*source);
    const auto text = settingsText (saved);
    for (auto attribute : { "UNIQUEID=\"" + juce::String (savedId) + "\"",
                            juce::String ("NUMOFLINKEDCONNECTIONS=\"1\""),
                            "LINKEDID0=\"" + juce::String (receiver.getUniqueId()) + "\"",
                            juce::String ("VORNNAME=\"PIVLO ") })
        EXPECT_TRUE (text.contains (attribute)) << attribute << " in " << text.substring (0, 300);

    source.reset(); // the session closes: the receiver loses its link

    auto restored = load (juce::AudioChannelSet::stereo(), blockSize, false);
    ASSERT_NE (restored, nullptr);
    restored->instance->setStateInformation (saved.getData(), (int) saved.getSize());
    zu::host::PluginHost::process (*restored, block);

    EXPECT_FLOAT_EQ (parameter (*restored, "Audio Gain").getValue(), 0.3f);
    EXPECT_EQ (parameter (*restored, "Audio Thru").getValue(), 1.0f);
    vorncom::VornConnectionInfo info;
    hub().getConnectionInfo (&info, pivloId);
    EXPECT_FLOAT_EQ (info.gain, 0.3f) << "the restored gain is the shared gain";

    // The receiver comes back naming the saved instance: the two are linked again.
    const int32_t wanted[] = { savedId };
    hub().restoreLink (&receiver, receiver.getUniqueId(), "", 2, 1, wanted);
    EXPECT_EQ (linkedIdsOf (hub(), pivloId), std::vector<int32_t> { receiver.getUniqueId() });
}
