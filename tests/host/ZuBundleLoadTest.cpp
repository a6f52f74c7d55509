#include "ZuPluginHost.h"

#include <ZuLatencyNoticeCounter.h>

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

struct Expected
{
    const char* bundle;
    const char* name;
    const char* version;
};
} // namespace

TEST (ZuBundleLoadTest, BothBundlesLoadInOneProcessWithTheirIdentity)
{
    const Expected expected[] = {
        { ZU_PIVLO_BUNDLE, "Tovian Pivlo", "1.0.3.0" },
        { ZU_BRIXEL_BUNDLE, "Tovian Brixel", "1.3.1.0" },
    };

    zu::host::PluginHost host;
    std::vector<std::unique_ptr<zu::host::HostedPlugin>> loaded;

    for (auto& e : expected)
    {
        SCOPED_TRACE (e.name);
        juce::String error;
        auto plugin = host.load (juce::File (e.bundle), sampleRate, blockSize, error);
        ASSERT_NE (plugin, nullptr) << error;

        EXPECT_EQ (plugin->description.name, e.name);
        EXPECT_EQ (plugin->description.manufacturerName, "Tovian Audio");
        EXPECT_EQ (plugin->description.version, e.version);
        EXPECT_FALSE (plugin->description.isInstrument);
        EXPECT_TRUE (plugin->description.category.contains ("Fx"));
        EXPECT_EQ (plugin->instance->getTotalNumInputChannels(), 2);
        EXPECT_EQ (plugin->instance->getTotalNumOutputChannels(), 2);
        loaded.push_back (std::move (plugin));
    }

    // Both run side by side.
    for (auto& plugin : loaded)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        buffer.clear();
        zu::host::PluginHost::process (*plugin, buffer);
    }
}

TEST (ZuBundleLoadTest, BothProductsReportTheirLatencyAsSoonAsTheyAreLoaded)
{
    // JUCE's hosting, like some hosts, reads the latency while it activates a
    // plug-in; a change told afterwards arrives from the plug-in's own thread.
    zu::host::PluginHost host;
    for (const char* bundle : { ZU_PIVLO_BUNDLE, ZU_BRIXEL_BUNDLE })
    {
        SCOPED_TRACE (bundle);
        juce::String error;
        auto plugin = host.load (juce::File (bundle), sampleRate, blockSize, error);
        ASSERT_NE (plugin, nullptr) << error;
        EXPECT_EQ (plugin->instance->getLatencySamples(), 4096);

        zu::test::LatencyNoticeCounter notices;
        plugin->instance->addListener (&notices);
        zu::host::PluginHost::waitUntil ([] { return false; }, 300);
        plugin->instance->removeListener (&notices);

        EXPECT_EQ (notices.latencyChanges, 0) << "no latency change follows";
        EXPECT_EQ (plugin->instance->getLatencySamples(), 4096);
    }
}

TEST (ZuBundleLoadTest, AMissingBundleIsReported)
{
    zu::host::PluginHost host;
    juce::String error;
    EXPECT_EQ (host.load (juce::File ("/nonexistent/None.vst3"), sampleRate, blockSize, error), nullptr);
    EXPECT_TRUE (error.contains ("no such bundle"));
}
