// What one block costs through the VST3 bundles, as our host library plays
// them at 48 kHz with blocks of 512: the test product's bundle (JUCE's VST3
// wrapper and the processor base's frame around a product slot that only
// negates the samples) is the floor; Pivlo64 at 12 channels publishes to the
// stand-in hub while a linked Brixel64 pulls it, and Brixel64 at 2 channels
// plays B. Only the block of the plug-in measured is timed.

#include <VornHubTestSupport.h>
#include <ZuHubMonitor.h>
#include <ZuPluginHost.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int pivloChannels = 12;
constexpr int brixelChannels = 2;
constexpr int waitMs = 3000; // for the plug-ins' 50 ms timers

/** Loads a bundle in stereo, or in 7.1.4 for 12 channels (VST3 has no
    arrangement for 12 discrete channels). */
std::unique_ptr<zu::host::HostedPlugin> load (zu::host::PluginHost& host, const char* bundle, int numChannels)
{
    juce::String error;
    auto plugin = host.load (juce::File (bundle), sampleRate, blockSize, error, brixelChannels);
    if (plugin == nullptr)
        throw std::runtime_error (error.toStdString());

    if (numChannels == pivloChannels)
    {
        auto& instance = *plugin->instance;
        auto layout = instance.getBusesLayout();
        layout.inputBuses.getReference (0) = layout.outputBuses.getReference (0) = juce::AudioChannelSet::create7point1point4();
        instance.releaseResources();
        if (! instance.setBusesLayout (layout))
            throw std::runtime_error ("7.1.4 refused");
        instance.prepareToPlay (sampleRate, blockSize);
    }
    else if (numChannels != brixelChannels)
        throw std::runtime_error ("2 or 12 channels");

    return plugin;
}

/** Runs blocks of one plug-in with the same input every time and times the
    block alone; the refill of the input stays outside the timing. */
class TimedTrack
{
public:
    TimedTrack (std::unique_ptr<zu::host::HostedPlugin> plugin, int numChannels, float level)
        : m_plugin (std::move (plugin)), m_input (numChannels, blockSize), m_buffer (numChannels, blockSize)
    {
        juce::Random random (numChannels);
        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < blockSize; ++i)
                m_input.setSample (c, i, level * (random.nextFloat() * 2.0f - 1.0f));
    }

    zu::host::HostedPlugin& plugin() { return *m_plugin; }
    const juce::AudioBuffer<float>& output() const { return m_buffer; }

    /** @returns the seconds the block took. */
    double process()
    {
        m_buffer.makeCopyOf (m_input, true);
        const auto start = std::chrono::steady_clock::now();
        zu::host::PluginHost::process (*m_plugin, m_buffer);
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize (m_buffer.getReadPointer (0));
        return std::chrono::duration<double> (end - start).count();
    }

private:
    std::unique_ptr<zu::host::HostedPlugin> m_plugin;
    juce::AudioBuffer<float> m_input, m_buffer;
};

void runTimed (benchmark::State& state, TimedTrack& timed, TimedTrack* alongside, int numChannels)
{
    for (auto _ : state)
    {
        state.SetIterationTime (timed.process());
        if (alongside != nullptr)
            alongside->process();
    }
    state.SetItemsProcessed (state.iterations() * numChannels * blockSize);
}

/** The floor: the test product's bundle. */
void wrapperFloor (benchmark::State& state)
{
    const auto numChannels = (int) state.range (0);
    zu::host::PluginHost host;
    TimedTrack track (load (host, ZU_TEST_BUNDLE, numChannels), numChannels, 0.5f);
    for (int i = 0; i < 16; ++i)
        track.process();

    runTimed (state, track, nullptr, numChannels);
}

/** Pivlo64 (12 channels, Audio Thru on) on the hub, a Brixel64 (2 channels,
    its input silent) linked to it and playing B. */
struct LinkedPair
{
    LinkedPair()
    {
        if (! monitor.isConnected())
            throw std::runtime_error ("no hub at " + zu::host::HubMonitor::getLibraryPath());

        if (! zu::host::PluginHost::setParameter (pivlo.plugin(), "Audio Thru", 1.0f))
            throw std::runtime_error ("no Audio Thru");

        const auto pivlos = monitor.getConnections (vorncom::publisherMagic);
        const auto brixels = monitor.getConnections (vorncom::receiverMagic);
        if (pivlos.size() != 1 || brixels.size() != 1)
            throw std::runtime_error ("the products did not connect");

        const std::vector<int32_t> wanted { pivlos.front().id };
        if (! zu::host::PluginHost::waitUntil ([&] { return monitor.getConnection (brixels.front().id)->links == wanted; }, waitMs))
            throw std::runtime_error ("Brixel64 did not link");

        if (! zu::host::PluginHost::setParameter (brixel.plugin(), "Toggle A and B", 1.0f))
            throw std::runtime_error ("no A/B switch");

        // Past the latency and the 40 ms fade: B alone, from stored blocks.
        for (int i = 0; i < 32; ++i)
        {
            pivlo.process();
            brixel.process();
        }
        if (brixel.output().getMagnitude (0, blockSize) == 0.0f)
            throw std::runtime_error ("Brixel64 plays no B");
    }

    const std::string hubPath = zu::test::installTestHub(); // before anything connects
    zu::host::PluginHost host;
    zu::host::HubMonitor monitor;
    TimedTrack pivlo { load (host, ZU_PIVLO_BUNDLE, pivloChannels), pivloChannels, 0.5f };
    TimedTrack brixel { load (host, ZU_BRIXEL_BUNDLE, brixelChannels), brixelChannels, 0.0f };
};

void pivloBlock (benchmark::State& state)
{
    LinkedPair pair;
    runTimed (state, pair.pivlo, &pair.brixel, pivloChannels);
}

void brixelBlock (benchmark::State& state)
{
    LinkedPair pair;
    runTimed (state, pair.brixel, &pair.pivlo, brixelChannels);
}
} // namespace

BENCHMARK (wrapperFloor)->ArgName ("channels")->Arg (pivloChannels)->Arg (brixelChannels)->UseManualTime();
BENCHMARK (pivloBlock)->UseManualTime();
BENCHMARK (brixelBlock)->UseManualTime();
