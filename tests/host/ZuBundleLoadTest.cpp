#include "ZuPluginHost.h"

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

TEST (ZuBundleLoadTest, AMissingBundleIsReported)
{
    zu::host::PluginHost host;
    juce::String error;
    EXPECT_EQ (host.load (juce::File ("/nonexistent/None.vst3"), sampleRate, blockSize, error), nullptr);
    EXPECT_TRUE (error.contains ("no such bundle"));
}
