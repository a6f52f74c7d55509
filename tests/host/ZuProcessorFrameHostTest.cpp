// The processor base's per-block frame and routing parameter as a host sees
// them: the test product built as a VST3 bundle, loaded through JUCE's VST3
// hosting and driven block by block.

#include "ZuPluginHost.h"

#include <core/layouts/ChannelLayout.h>
#include <core/layouts/ZuRoutingLayouts.h>

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int pluginLatency = 4096; // what the test product reports

std::unique_ptr<zu::host::HostedPlugin> loadTestPlugin (zu::host::PluginHost& host)
{
    juce::String error;
    auto plugin = host.load (juce::File (ZU_TEST_PLUGIN_BUNDLE), sampleRate, blockSize, error, 0);
    EXPECT_NE (plugin, nullptr) << error;
    return plugin;
}

/** Re-configures both main buses, as a host does between sessions: stop, change, prepare. */
bool applyLayout (zu::host::HostedPlugin& plugin, const juce::AudioChannelSet& set)
{
    auto& instance = *plugin.instance;
    instance.releaseResources();

    auto layout = instance.getBusesLayout();
    layout.inputBuses.getReference (0) = set;
    layout.outputBuses.getReference (0) = set;
    if (! instance.setBusesLayout (layout))
        return false;

    instance.prepareToPlay (sampleRate, blockSize);
    return true;
}

/** Runs one block through the plug-in's VST3 audio processor itself, with the
    channels in the order a VST3 host uses (the speaker-bit order of the bus
    arrangement). JUCE's hosting would re-order them into JUCE's order on the
    way in and back on the way out; this goes round it.
    @returns the output, host channel by host channel. */
std::vector<std::vector<float>> processInHostOrder (juce::AudioPluginInstance& instance,
                                                    const std::vector<std::vector<float>>& input)
{
    struct ComponentFinder : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    } finder;
    instance.getExtensions (finder);

    Steinberg::FUnknownPtr<Steinberg::Vst::IAudioProcessor> processor (finder.component);
    EXPECT_TRUE (processor != nullptr);
    if (processor == nullptr)
        return {};

    auto inputCopy = input;
    std::vector<std::vector<float>> output (input.size(), std::vector<float> ((size_t) blockSize, -1000.0f));
    std::vector<float*> inputPointers, outputPointers;
    for (size_t i = 0; i < input.size(); ++i)
    {
        inputPointers.push_back (inputCopy[i].data());
        outputPointers.push_back (output[i].data());
    }

    Steinberg::Vst::AudioBusBuffers inputBus, outputBus;
    inputBus.numChannels = (Steinberg::int32) input.size();
    inputBus.channelBuffers32 = inputPointers.data();
    outputBus.numChannels = (Steinberg::int32) input.size();
    outputBus.channelBuffers32 = outputPointers.data();

    Steinberg::Vst::ProcessData data;
    data.processMode = Steinberg::Vst::kRealtime;
    data.symbolicSampleSize = Steinberg::Vst::kSample32;
    data.numSamples = blockSize;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &inputBus;
    data.outputs = &outputBus;

    EXPECT_EQ (processor->process (data), Steinberg::kResultTrue);
    return output;
}

/** The routing layout whose first positions carry exactly these speakers, -1 when none does. */
int routingLayoutWithOrder (const std::vector<int>& speakers)
{
    for (int layout = 0; layout < numRoutingLayouts; ++layout)
    {
        if (routingLayoutChannelCount (layout) != (int) speakers.size())
            continue;

        bool same = true;
        for (size_t position = 0; position < speakers.size(); ++position)
            same = same && ROUTING_CHANNEL_ORDER[(size_t) layout][position] == speakers[position];

        if (same)
            return layout;
    }
    return -1;
}

float routingValue (int layout) { return (float) layout / 1000.0f; }
} // namespace

TEST (ZuProcessorFrameHostTest, TheWrapperHandsTheProcessorItsChannelsInJucesOrder)
{
    zu::host::PluginHost host;
    auto plugin = loadTestPlugin (host);
    ASSERT_NE (plugin, nullptr);

    struct Case
    {
        const char* name;
        ChannelLayout layout;
        int hostOrderLayout; // the routing layout naming the host's (VST3 speaker-bit) order
        std::vector<int> processorChannelOfHostChannel;
        int processorOrderLayout; // the routing layout naming the processor's order, -1 none
    };
    const Case cases[] = {
        { "5.1", layout51(), 1, { 0, 1, 2, 3, 4, 5 }, 1 },
        { "7.1", layout71(), 9, { 0, 1, 2, 3, 6, 7, 4, 5 }, 4 },
        { "7.1.2", layout712(), 19, { 0, 1, 2, 3, 6, 7, 4, 5, 8, 9 }, 16 },
        { "7.1.4", layout714(), 27, { 0, 1, 2, 3, 10, 11, 4, 5, 6, 7, 8, 9 }, -1 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (applyLayout (*plugin, c.layout.toAudioChannelSet()));
        const auto numChannels = c.processorChannelOfHostChannel.size();
        ASSERT_EQ (plugin->instance->getTotalNumInputChannels(), (int) numChannels);

        // Host channel h carries 100 (h + 1); the product turns x on its channel c into c - x.
        std::vector<std::vector<float>> input;
        for (size_t h = 0; h < numChannels; ++h)
            input.emplace_back ((size_t) blockSize, 100.0f * (float) (h + 1));

        const auto output = processInHostOrder (*plugin->instance, input);
        ASSERT_EQ (output.size(), numChannels);

        std::vector<int> speakerOfProcessorChannel (numChannels, -1);
        for (size_t h = 0; h < numChannels; ++h)
        {
            const int processorChannel = c.processorChannelOfHostChannel[h];
            EXPECT_EQ (output[h].front(), (float) processorChannel - 100.0f * (float) (h + 1)) << "host channel " << h;
            EXPECT_EQ (output[h].back(), output[h].front());
            speakerOfProcessorChannel[(size_t) processorChannel] = ROUTING_CHANNEL_ORDER[(size_t) c.hostOrderLayout][h];
        }

        EXPECT_EQ (routingLayoutWithOrder (speakerOfProcessorChannel), c.processorOrderLayout);
    }
}

TEST (ZuProcessorFrameHostTest, RoutingFollowsTheBusLayout)
{
    zu::host::PluginHost host;
    auto plugin = loadTestPlugin (host);
    ASSERT_NE (plugin, nullptr);

    // The test product's Routing text names the layout Routing holds.
    auto* routing = zu::host::PluginHost::findParameter (*plugin, "Channel Routing");
    ASSERT_NE (routing, nullptr);
    EXPECT_EQ (routing->getCurrentValueAsText(), "Auto");

    // A layout chosen for stereo no longer fits once the bus carries 10
    // channels: it follows to the order this wrapper delivers 7.1.2 in.
    routing->setValueNotifyingHost (routingValue (52));
    juce::AudioBuffer<float> buffer (2, blockSize);
    buffer.clear();
    zu::host::PluginHost::process (*plugin, buffer);
    EXPECT_EQ (routing->getCurrentValueAsText(), "Stereo");

    struct Case
    {
        const char* name;
        juce::AudioChannelSet set;
        int expected;
    };
    const Case cases[] = {
        { "7.1.2", layout712().toAudioChannelSet(), 16 },
        { "7.1", layout71().toAudioChannelSet(), 4 },
        { "5.1", layout51().toAudioChannelSet(), 1 },
        { "7.1.4", layout714().toAudioChannelSet(), 25 },
        { "stereo", juce::AudioChannelSet::stereo(), 52 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (applyLayout (*plugin, c.set));
        EXPECT_EQ (plugin->instance->getTotalNumInputChannels(), c.set.size());
        EXPECT_EQ (routing->getCurrentValueAsText(), routingLayoutName (c.expected));
    }
}

TEST (ZuProcessorFrameHostTest, BypassOutputsTheInputDelayedByTheLatency)
{
    zu::host::PluginHost host;
    auto plugin = loadTestPlugin (host);
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin->instance->getLatencySamples(), pluginLatency);

    auto* bypass = plugin->instance->getBypassParameter();
    ASSERT_NE (bypass, nullptr) << "the wrapper adds one";

    constexpr int numBlocks = 20;
    constexpr int bypassFromBlock = 4;
    auto inputAt = [] (int channel, juce::int64 t) { return (float) ((t % 9973) + 1) * 1.0e-4f * (channel == 0 ? 1.0f : -1.0f); };

    for (int block = 0; block < numBlocks; ++block)
    {
        if (block == bypassFromBlock)
            bypass->setValueNotifyingHost (1.0f);

        juce::AudioBuffer<float> buffer (2, blockSize);
        const auto start = (juce::int64) block * blockSize;
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (channel, i, inputAt (channel, start + i));

        zu::host::PluginHost::process (*plugin, buffer);

        // Processed: c - x at once. Bypassed: x exactly 4096 samples late,
        // including the input that arrived before the bypass began.
        for (int channel = 0; channel < 2; ++channel)
        {
            int wrong = 0;
            for (int i = 0; i < blockSize; ++i)
            {
                const auto t = start + i;
                const float expected = block < bypassFromBlock ? (float) channel - inputAt (channel, t)
                                                               : (t >= pluginLatency ? inputAt (channel, t - pluginLatency) : 0.0f);
                wrong += buffer.getSample (channel, i) != expected ? 1 : 0;
            }
            EXPECT_EQ (wrong, 0) << "block " << block << ", channel " << channel;
        }
    }

    // Back on: processed again.
    bypass->setValueNotifyingHost (0.0f);
    juce::AudioBuffer<float> buffer (2, blockSize);
    buffer.clear();
    zu::host::PluginHost::process (*plugin, buffer);
    EXPECT_EQ (buffer.getSample (1, 0), 1.0f);
}
