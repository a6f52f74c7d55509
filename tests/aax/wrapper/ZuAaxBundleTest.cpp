// Each bundle loaded as an AAX host loads it: by dlopen, through its seven
// ACF entry points, against the stand-in host.

#include "ZuAaxBundleFixture.h"

#include "ZuAaxBundle.h"
#include "ZuAaxDescriptionTree.h"
#include "ZuAaxHostComponentDescriptor.h"
#include "ZuAaxHostEffectDescriptor.h"
#include "ZuAaxHostServices.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

using Lines = std::vector<std::string>;

namespace
{
constexpr int latency = 4096;

/** A chunk record as the host hands it over: header, then size bytes. */
std::vector<unsigned char> chunkBuffer (uint32_t size)
{
    std::vector<unsigned char> buffer (AAX_ChunkRecordHeaderSize + size + 8, 0);
    return buffer;
}

AAX_ChunkRecord* asRecord (std::vector<unsigned char>& buffer) { return reinterpret_cast<AAX_ChunkRecord*> (buffer.data()); }

std::string readFile (const std::string& path)
{
    std::ifstream file (path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

/** A host unknown whose every query throws, as a broken host might. */
class ThrowingUnknown : public IACFUnknown
{
public:
    virtual ~ThrowingUnknown() = default;
    AAX_Result QueryInterface (const zu::aax::Uid&, void**) override { throw std::runtime_error ("query"); }
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
};

class ZuAaxBundleTest : public ZuAaxBundleFixture
{
};

/** Where the nonzero samples are, and their values. */
std::vector<std::pair<size_t, float>> nonZero (const std::vector<float>& samples)
{
    std::vector<std::pair<size_t, float>> found;
    for (size_t i = 0; i < samples.size(); ++i)
        if (samples[i] != 0.0f)
            found.emplace_back (i, samples[i]);
    return found;
}
} // namespace

TEST_P (ZuAaxBundleTest, EntryPointsAnswerBeforeAnyInstance)
{
    uint64_t version = 0;
    EXPECT_EQ (m_bundle->getSdkVersion (&version), AAX_SUCCESS);
    EXPECT_EQ (version, 0x00000204013449EAull);
    EXPECT_EQ (m_bundle->canUnloadNow (host().unknown()), 0);

    void* factory = this;
    EXPECT_EQ (m_bundle->getClassFactory (host().unknown(), &factory), AAX_ERROR_UNIMPLEMENTED);
    EXPECT_EQ (factory, nullptr);
    void* component = this;
    EXPECT_EQ (m_bundle->registerComponent (host().unknown(), &component), AAX_SUCCESS);
    EXPECT_EQ (component, nullptr);
}

TEST_P (ZuAaxBundleTest, AnExceptionAtStartupBecomesTheCatchAllResult)
{
    ThrowingUnknown unknown;
    EXPECT_EQ (m_bundle->startup (&unknown), (AAX_Result) 0x8000FFFFu);
}

TEST_P (ZuAaxBundleTest, DescriptionMatchesTheExpectedTree)
{
    for (const bool descriptionHost : { true, false })
    {
        SCOPED_TRACE (descriptionHost ? "with a description host" : "without a description host");
        ZuAaxStandInHost::Options options;
        options.descriptionHost = descriptionHost;
        ZuAaxStandInHost registrar (options);

        EXPECT_EQ (registerWith (registrar), AAX_SUCCESS);
        const std::string expectedFile = std::string (ZU_AAX_EXPECTED_DIR) + "/" + GetParam().name
                                         + (descriptionHost ? ".description.txt" : ".description-no-host.txt");
        const std::string expected = readFile (expectedFile);
        ASSERT_FALSE (expected.empty()) << expectedFile;
        EXPECT_EQ (zu::aax_host::descriptionTree (registrar), expected);
        EXPECT_EQ (registrar.unreleased(), Lines());
    }
    EXPECT_EQ (traceLines(), Lines());
}

TEST_P (ZuAaxBundleTest, SecondStartupKeepsTheFirstHostsServices)
{
    ZuAaxStandInHost second;
    EXPECT_EQ (m_bundle->startup (host().unknown()), AAX_SUCCESS);
    EXPECT_EQ (m_bundle->startup (second.unknown()), AAX_SUCCESS);

    ZuAaxStandInHost::Options options;
    options.componentFactory = false;
    ZuAaxStandInHost registrar (options);
    EXPECT_EQ (registerWith (registrar), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ (traceLines().size(), 2u); // the first host's services still carry the lines
    EXPECT_TRUE (second.componentFactory()->made().empty());

    // Shutting down removes the services whatever unknown it is given; a second time does nothing.
    EXPECT_EQ (m_bundle->shutdown (second.unknown()), AAX_SUCCESS);
    EXPECT_EQ (m_bundle->shutdown (nullptr), AAX_SUCCESS);
    EXPECT_EQ (registerWith (registrar), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ (m_bundle->shutdown (nullptr), AAX_SUCCESS);
    EXPECT_EQ (traceLines().size(), 4u); // registerWith started them again on the first host
    EXPECT_EQ (second.unreleased(), Lines());
}

TEST_P (ZuAaxBundleTest, RegistrationWithoutAComponentFactoryFails)
{
    ZuAaxStandInHost::Options options;
    options.componentFactory = false;
    ZuAaxStandInHost registrar (options);

    EXPECT_EQ (registerWith (registrar), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ (traceLines(), (Lines { "0x04000000 AAX_CheckedResult - throwing AAX_ERROR_NULL_OBJECT (-20004)", "0x08000000 AAXRegisterPlugin exception caught: AAX_ERROR_NULL_OBJECT (-20004)" }));
    EXPECT_EQ (registrar.unreleased(), Lines());
}

TEST_P (ZuAaxBundleTest, InstanceAt48kHzStereo)
{
    auto* instance = makeInstance();
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (m_bundle->canUnloadNow (nullptr), 1);

    int32_t count = 0;
    EXPECT_EQ (instance->GetParameterCount (&count), AAX_SUCCESS);
    EXPECT_EQ (count, GetParam().parameterCount);

    const auto controllerCalls = host().log().callsTo ("controller");
    EXPECT_NE (std::find (controllerCalls.begin(), controllerCalls.end(), ZuAaxHostLog::Call { "controller", 1, 8, { std::to_string (latency) } }),
               controllerCalls.end());

    // The master bypass reaches context field 3 as a packet.
    EXPECT_EQ (instance->GeneratePackets(), AAX_SUCCESS);
    const auto packets = host().log().callsTo ("controller");
    ASSERT_FALSE (packets.empty());
    EXPECT_EQ (packets.back().op, 10);
    EXPECT_EQ (packets.back().args, (Lines { "3", "00 00 00 00", "4" }));

    release (instance);
}

TEST_P (ZuAaxBundleTest, JuceChunkIsTakenAndReadOnOneThread)
{
    auto* instance = makeInstance();
    ASSERT_NE (instance, nullptr);

    int32_t chunks = 0;
    uint32_t id = 0;
    EXPECT_EQ (instance->GetChunkCount (&chunks), AAX_SUCCESS);
    EXPECT_EQ (chunks, 2);
    EXPECT_EQ (instance->GetChunkIDAtIndex (1, &id), AAX_SUCCESS);
    EXPECT_EQ (id, juceChunk);
    EXPECT_EQ (instance->GetChunkIDAtIndex (0, &id), AAX_SUCCESS);
    EXPECT_EQ (id, controlsChunk);
    EXPECT_EQ (instance->GetChunkIDAtIndex (2, &id), AAX_ERROR_INVALID_CHUNK_INDEX);

    uint32_t size = 0;
    ASSERT_EQ (instance->GetChunkSize (juceChunk, &size), AAX_SUCCESS);
    ASSERT_GT (size, 0u);
    auto buffer = chunkBuffer (size);

    AAX_Result otherThread = 0;
    std::thread ([&] { otherThread = instance->GetChunk (juceChunk, asRecord (buffer)); }).join();
    EXPECT_EQ (otherThread, AAX_ERROR_INCORRECT_CHUNK_SIZE);

    EXPECT_EQ (instance->GetChunk (juceChunk, asRecord (buffer)), AAX_SUCCESS);
    EXPECT_EQ (asRecord (buffer)->size, (int32_t) size);
    EXPECT_EQ (instance->GetChunk (juceChunk, asRecord (buffer)), AAX_ERROR_INCORRECT_CHUNK_SIZE); // taken once

    // What was saved restores, and the library's chunk compares equal to itself.
    EXPECT_EQ (instance->SetChunk (juceChunk, asRecord (buffer)), AAX_SUCCESS);
    uint32_t controlsSize = 0;
    ASSERT_EQ (instance->GetChunkSize (controlsChunk, &controlsSize), AAX_SUCCESS);
    auto controls = chunkBuffer (controlsSize);
    ASSERT_EQ (instance->GetChunk (controlsChunk, asRecord (controls)), AAX_SUCCESS);
    bool equal = false;
    EXPECT_EQ (instance->CompareChunk (asRecord (controls), &equal), AAX_SUCCESS);
    EXPECT_TRUE (equal);

    release (instance);
}

TEST_P (ZuAaxBundleTest, AudioOnASecondThreadIsDelayedByTheLatency)
{
    auto* instance = makeInstance();
    ASSERT_NE (instance, nullptr);
    const int blocks = (latency + 2 * blockSize) / blockSize;

    // Bypassed: the input delayed by the latency, whatever the product does.
    EXPECT_EQ (nonZero (renderImpulse (instance, 1, blocks)), (std::vector<std::pair<size_t, float>> { { latency, 1.0f } }));

    if (std::string (GetParam().name) == "Pivlo64")
    {
        EXPECT_EQ (nonZero (renderImpulse (instance, 0, blocks)), (std::vector<std::pair<size_t, float>>())) << "Audio Thru off";
        EXPECT_EQ (instance->SetParameterNormalized ("AudioThru", 1.0), AAX_SUCCESS);
        EXPECT_EQ (nonZero (renderImpulse (instance, 0, blocks)), (std::vector<std::pair<size_t, float>> { { latency, 1.0f } })) << "Audio Thru on";
    }
    release (instance);
}

TEST_P (ZuAaxBundleTest, AudioSuiteRenderLinesUpWithTheSelection)
{
    auto* instance = makeInstance();
    ASSERT_NE (instance, nullptr);
    host().hold (instance);
    auto* offline = query<AAX_IACFHostProcessor_V2> (create (3), zu::aax::uid::hostProcessorV2);
    ASSERT_NE (offline, nullptr);

    constexpr int64_t start = 48000;
    const auto source = [] (int32_t channel, int64_t position) { return (float) ((position % 4001) - 2000) / 4000.0f + 0.001f * (float) channel; };
    host().hostProcessorDelegate()->m_source = source;
    host().hostProcessorDelegate()->m_selectionEnd = start + 100000;
    host().controller()->m_isAudioSuite = true;
    EXPECT_EQ (offline->Initialize (host().unknown()), AAX_SUCCESS);
    EXPECT_EQ (offline->SetLocation (start), AAX_SUCCESS);
    const bool pivlo = std::string (GetParam().name) == "Pivlo64";
    if (pivlo)
    {
        EXPECT_EQ (instance->SetParameterNormalized ("AudioThru", 1.0), AAX_SUCCESS);
    }

    std::vector<float> in0 (blockSize), in1 (blockSize), out0 (blockSize), out1 (blockSize);
    const float* inputs[] { in0.data(), in1.data() };
    float* outputs[] { out0.data(), out1.data() };
    int32_t window = blockSize;
    EXPECT_EQ (offline->PreRender(), AAX_SUCCESS);
    EXPECT_EQ (offline->RenderAudio (inputs, 2, outputs, 2, &window), AAX_SUCCESS);
    EXPECT_EQ (offline->PostRender(), AAX_SUCCESS);
    EXPECT_EQ (window, blockSize);

    std::vector<int64_t> fetches;
    for (const auto& call : host().log().callsTo ("hostProcessorDelegate"))
        if (call.op == 1)
            fetches.push_back (std::stoll (call.args[2]));
    EXPECT_EQ (fetches, (std::vector<int64_t> { start, start + 1024, start + 2048, start + 3072, start + 4096 }));

    if (pivlo)
    {
        // With Audio Thru the latency is made up: output t is the selection's sample t.
        int wrong = 0;
        for (int t = 0; t < blockSize; ++t)
            wrong += out0[(size_t) t] != source (0, start + t) || out1[(size_t) t] != source (1, start + t);
        EXPECT_EQ (wrong, 0);
        EXPECT_EQ (out0[100], source (0, start + 100));
    }

    EXPECT_EQ (offline->Uninitialize(), AAX_SUCCESS);
    EXPECT_EQ (offline->Release(), 0u);
    host().drop (instance);
    release (instance);
}

INSTANTIATE_TEST_SUITE_P (Bundles, ZuAaxBundleTest, zuAaxBundles(), zuAaxBundleName);
