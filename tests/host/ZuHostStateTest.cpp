// The plug-in state through a real VST3 host: the framework's test product as
// a bundle, saved by one instance and restored into another.

#include "ZuPluginHost.h"

#include <gtest/gtest.h>

namespace
{
// Passed to every load, and blockSize also sizes the silent buffer each processed block uses.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

// One parameter to set by its host name, the value in the host's 0..1 range, and the attribute
// text the saved state must then contain.
struct Setting
{
    const char* name;
    float value;
    // The float widened to double and written in full, so 0.3f appears as 0.30000001192092895508;
    // finding this exact text shows that no precision was lost.
    const char* savedText; // as the state keeps it
};

// Every normal parameter of the test product, each off its default.
const Setting settings[] = {
    { "Channel Routing", 0.25f, "Routing=\"0.25\"" },
    { "Timecode Frame Rate", 0.011f, "TimecodeFramerate=\"0.010999999940395355225\"" },
    { "Mapped Param Version", 0.001f, "ParamMapVersion=\"0.0010000000474974513054\"" },
    { "Bypass", 1.0f, "Bypass=\"1\"" },
    { "Audio Thru", 1.0f, "AudioThru=\"1\"" },
    { "Audio Gain", 0.3f, "Gain=\"0.30000001192092895508\"" },
};

// Each test loads fresh instances of the same bundle through one PluginHost.
class ZuHostStateTest : public ::testing::Test
{
protected:
    std::unique_ptr<zu::host::HostedPlugin> load()
    {
        juce::String error;
        // EXPECT rather than ASSERT, because gtest's ASSERT only works in functions that return
        // void; every caller therefore asserts on the result itself.
        auto plugin = host.load (juce::File (ZU_TEST_BUNDLE), sampleRate, blockSize, error);
        EXPECT_NE (plugin, nullptr) << error;
        return plugin;
    }

    /** What the plug-in itself wrote: the component state inside the host's own. */
    static juce::MemoryBlock componentState (const juce::MemoryBlock& hostState)
    {
        // The host state is JUCE's binary XML, and its IComponent child holds the plug-in's blob
        // as base64; an empty block comes back when either step fails, so the size checks fail
        // instead of reading garbage.
        juce::MemoryBlock component;
        if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
            if (auto* child = xml->getChildByName ("IComponent"))
                component.fromBase64Encoding (child->getAllSubText());
        return component;
    }

    // Each test calls this after setting or restoring values and before it reads state or values
    // back.
    static void processOneBlock (zu::host::HostedPlugin& plugin)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        buffer.clear();
        zu::host::PluginHost::process (plugin, buffer);
    }

    zu::host::PluginHost host;
};
} // namespace

TEST_F (ZuHostStateTest, EveryValueRoundTripsThroughTheHost)
{
    auto source = load();
    ASSERT_NE (source, nullptr);

    for (auto& s : settings)
    {
        auto* parameter = zu::host::PluginHost::findParameter (*source, s.name);
        ASSERT_NE (parameter, nullptr) << s.name;
        parameter->setValue (s.value);
    }
    processOneBlock (*source);

    const auto saved = zu::host::PluginHost::getState (*source);

    // The plug-in's own blob inside the host's: ours, byte layout and values.
    const auto component = componentState (saved);
    // The blob is a 4-byte tag, a little-endian text length at offset 4, then the text from offset
    // 8; the check below also wants one byte past the text, so a length of 100 needs at least 109
    // bytes.
    ASSERT_GT (component.getSize(), 9u);
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (component.getData()), 4), "VC2!");
    const auto textLength = (int) juce::ByteOrder::littleEndianInt (static_cast<const char*> (component.getData()) + 4);
    ASSERT_LE (textLength + 9, (int) component.getSize());
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (component.getData()) + 8, textLength);
    EXPECT_TRUE (text.startsWith ("<MYPLUGINSETTINGS CURRENTPRESET=\"0\"><PRESET0 ")) << text.substring (0, 200);
    for (auto& s : settings)
        EXPECT_TRUE (text.contains (s.savedText)) << s.savedText;

    auto restored = load();
    ASSERT_NE (restored, nullptr);
    // The whole host blob is restored, wrapper included, not only the component part.
    restored->instance->setStateInformation (saved.getData(), (int) saved.getSize());
    processOneBlock (*restored);

    for (auto& s : settings)
    {
        SCOPED_TRACE (s.name);
        auto* parameter = zu::host::PluginHost::findParameter (*restored, s.name);
        ASSERT_NE (parameter, nullptr);
        // Exact equality, since each float was stored with every digit.
        EXPECT_EQ (parameter->getValue(), s.value);
    }

    // Saving the restored instance must give the same component bytes, byte for byte.
    EXPECT_EQ (componentState (zu::host::PluginHost::getState (*restored)), component) << "saved again unchanged";
}

TEST_F (ZuHostStateTest, ADamagedStateLeavesThePluginAsItWas)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    auto* gain = zu::host::PluginHost::findParameter (*plugin, "Audio Gain");
    ASSERT_NE (gain, nullptr);
    gain->setValue (0.3f);
    processOneBlock (*plugin);
    const auto before = componentState (zu::host::PluginHost::getState (*plugin));

    // The host's wrapper around component data that is ours in name only.
    juce::MemoryBlock damaged (before);
    // Cuts a quarter out of the middle: of 200 bytes, bytes 100 to 149 go, so the tag survives but
    // the length no longer fits the text.
    damaged.removeSection (before.getSize() / 2, before.getSize() / 4);
    // Rebuilt by hand so that the wrapper is valid and only the component data is damaged.
    juce::XmlElement hostState ("VST3PluginState");
    hostState.createNewChildElement ("IComponent")->addTextElement (damaged.toBase64Encoding());
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (hostState, blob);

    plugin->instance->setStateInformation (blob.getData(), (int) blob.getSize());
    processOneBlock (*plugin);

    EXPECT_EQ (gain->getValue(), 0.3f);
    // Nothing was half applied: the component state is byte for byte what it was before.
    EXPECT_EQ (componentState (zu::host::PluginHost::getState (*plugin)), before);
}
