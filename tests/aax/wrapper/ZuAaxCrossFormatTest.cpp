// Pivlo64's 'juce' chunk is the product state a VST3 host keeps too: saved
// through one format, it restores through the other.

#include "../ZuAaxTest.h"

#include "ZuAaxBundle.h"
#include "ZuAaxHostEffectDescriptor.h"
#include "ZuPluginHost.h"

namespace
{
// Chunk identifier passed to GetChunkSize, GetChunk and SetChunk, and written by hand into the
// record header built for the return trip.
constexpr uint32_t juceChunk = 0x6A756365; // 'juce'

class ZuAaxCrossFormatTest : public ZuAaxTest
{
protected:
    void SetUp() override
    {
        ZuAaxTest::SetUp();
        // The VST3 side first: it starts the bundle's message thread, which
        // the AAX instance then shares.
        juce::String error;
        // Loads the bundle as VST3 at 48 kHz with 1024-sample blocks; on failure m_vst3 stays null
        // and the reason is left in error for the assertion message.
        m_vst3 = m_vst3Host.load (juce::File (ZU_PIVLO_BUNDLE), 48000.0, 1024, error);
        ASSERT_NE (m_vst3, nullptr) << error;

        m_bundle = std::make_unique<ZuAaxBundle> (ZU_PIVLO_LIBRARY);
        ASSERT_TRUE (m_bundle->loaded()) << m_bundle->error();
        ASSERT_EQ (m_bundle->startup (host().unknown()), AAX_SUCCESS);
        IACFUnknown* definition = nullptr;
        ASSERT_EQ (m_bundle->registerPlugin (host().unknown(), &definition), AAX_SUCCESS);
        // Only the descriptor objects made during registration are needed here, so the returned
        // definition is released at once.
        definition->Release();

        auto* effect = host().componentFactory()->made<ZuAaxHostEffectDescriptor> ("effectDescriptor#1");
        ASSERT_NE (effect, nullptr);
        // Procedure 0 of the descriptor is called as a factory that takes no arguments; the object
        // it returns is then queried for the V4 parameters interface.
        auto* unknown = reinterpret_cast<IACFUnknown* (*) ()> (effect->procedure (0))();
        ASSERT_NE (unknown, nullptr);
        void* raw = nullptr;
        ASSERT_EQ (unknown->QueryInterface (zu::aax::uid::effectParametersV4, &raw), AAX_SUCCESS);
        m_instance = static_cast<AAX_IACFEffectParameters_V4*> (raw);
        // The instance is initialized with the host's unknown before any parameter or chunk call
        // in the tests.
        ASSERT_EQ (m_instance->Initialize (host().unknown()), AAX_SUCCESS);
    }

    void TearDown() override
    {
        // The VST3 instance is dropped before the AAX instance is uninitialized and before the
        // bundle shuts down.
        m_vst3.reset();
        if (m_instance != nullptr)
        {
            EXPECT_EQ (m_instance->Uninitialize(), AAX_SUCCESS);
            // A release count of 0 shows the test held the last reference, so the instance is
            // destroyed here.
            EXPECT_EQ (m_instance->Release(), 0u);
        }
        if (m_bundle != nullptr && m_bundle->loaded())
        {
            m_bundle->shutdown (nullptr);
            EXPECT_EQ (m_bundle->canUnloadNow (nullptr), 0);
        }
        // The base fixture is torn down before the bundle is reset, so the library stays loaded
        // until the host side is gone.
        ZuAaxTest::TearDown();
        m_bundle.reset();
    }

    // Starts at -1, outside the normalized range, so a failed read cannot match any expected
    // value.
    double aaxValue (const char* id)
    {
        double value = -1.0;
        EXPECT_EQ (m_instance->GetParameterNormalized (id, &value), AAX_SUCCESS) << id;
        return value;
    }

    std::unique_ptr<ZuAaxBundle> m_bundle;
    AAX_IACFEffectParameters_V4* m_instance = nullptr;
    zu::host::PluginHost m_vst3Host;
    std::unique_ptr<zu::host::HostedPlugin> m_vst3;
};

/** The VST3 host's session state with the plug-in's own state replaced. */
juce::MemoryBlock withPluginState (const juce::MemoryBlock& hostState, const juce::MemoryBlock& pluginState)
{
    // Returns an empty block when the host state does not parse as JUCE binary XML or has no
    // IComponent child. The test catches this through isEmpty. Otherwise only that child's text is
    // replaced with the base64 of pluginState, and everything else the host saved is kept.
    auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    if (xml == nullptr || xml->getChildByName ("IComponent") == nullptr)
        return {};
    auto* component = xml->getChildByName ("IComponent");
    component->deleteAllTextElements();
    component->addTextElement (pluginState.toBase64Encoding());
    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*xml, result);
    return result;
}

// Does the reverse of withPluginState. It decodes the base64 text of the IComponent child, giving
// an empty block when the XML or the child is missing.
juce::MemoryBlock componentState (const juce::MemoryBlock& hostState)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    juce::MemoryBlock state;
    if (auto* component = xml != nullptr ? xml->getChildByName ("IComponent") : nullptr)
        state.fromBase64Encoding (component->getAllSubText());
    return state;
}
} // namespace

// The AAX and VST3 sides name the same parameters differently: AAX uses AudioThru and Gain, while
// the VST3 host uses Audio Thru and Audio Gain.
TEST_F (ZuAaxCrossFormatTest, AaxChunkRestoresThroughVst3AndBack)
{
    ASSERT_EQ (m_instance->SetParameterNormalized ("AudioThru", 1.0), AAX_SUCCESS);
    ASSERT_EQ (m_instance->SetParameterNormalized ("Gain", 0.3), AAX_SUCCESS);

    // The size is asked for first so the record can be allocated as header plus payload,
    // zero-filled, before GetChunk writes into it.
    uint32_t size = 0;
    ASSERT_EQ (m_instance->GetChunkSize (juceChunk, &size), AAX_SUCCESS);
    std::vector<unsigned char> record (AAX_ChunkRecordHeaderSize + size, 0);
    auto* chunk = reinterpret_cast<AAX_ChunkRecord*> (record.data());
    ASSERT_EQ (m_instance->GetChunk (juceChunk, chunk), AAX_SUCCESS);
    // Only the payload bytes (chunk->size of them) are kept, without the record header.
    const juce::MemoryBlock saved (chunk->data, (size_t) chunk->size);

    // Into the VST3 instance.
    const auto hostState = withPluginState (zu::host::PluginHost::getState (*m_vst3), saved);
    ASSERT_FALSE (hostState.isEmpty());
    zu::host::PluginHost::setState (*m_vst3, hostState);
    EXPECT_EQ (zu::host::PluginHost::getParameter (*m_vst3, "Audio Thru"), 1.0f);
    EXPECT_NEAR (zu::host::PluginHost::getParameter (*m_vst3, "Audio Gain"), 0.3f, 1e-6f);

    // Changed there, and back into the AAX instance.
    ASSERT_TRUE (zu::host::PluginHost::setParameter (*m_vst3, "Audio Thru", 0.0f));
    ASSERT_TRUE (zu::host::PluginHost::setParameter (*m_vst3, "Audio Gain", 0.7f));
    // Only the plug-in's own state is pulled out of the VST3 session state, since that is what
    // SetChunk takes as the chunk payload.
    const auto vst3State = componentState (zu::host::PluginHost::getState (*m_vst3));
    ASSERT_FALSE (vst3State.isEmpty());

    std::vector<unsigned char> back (AAX_ChunkRecordHeaderSize + vst3State.getSize(), 0);
    auto* backChunk = reinterpret_cast<AAX_ChunkRecord*> (back.data());
    // No GetChunk filled this record, so the size and identifier must be set here to match the
    // payload copied after them.
    backChunk->size = (int32_t) vst3State.getSize();
    backChunk->chunkId = juceChunk;
    std::memcpy (backChunk->data, vst3State.getData(), vst3State.getSize());
    ASSERT_EQ (m_instance->SetChunk (juceChunk, backChunk), AAX_SUCCESS);
    EXPECT_EQ (aaxValue ("AudioThru"), 0.0);
    EXPECT_NEAR (aaxValue ("Gain"), 0.7, 1e-6);
}
