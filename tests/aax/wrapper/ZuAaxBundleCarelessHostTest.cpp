// Each bundle driven through its ACF entry points by a careless host: null
// out-pointers, damaged and foreign chunks, values that are no numbers, and
// chunks read after the processor changed a value on its own.

#include "ZuAaxBundleFixture.h"

#include "AAX_CChunkDataParser.h"
#include "ZuAaxHostString.h"
#include "ZuAaxHostChunk.h"
#include "ZuAaxInstanceState.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <thread>

namespace
{
using Bytes = std::vector<unsigned char>;
using Instance = AAX_IACFEffectParameters_V4;

constexpr const char* bypassId = "MasterBypassID";
constexpr const char* frameRateId = "TimecodeFramerate";

using zu::aax_host::chunkData;
using zu::aax_host::parameterIds;

double valueOf (Instance& instance, const std::string& id)
{
    double value = -1.0;
    EXPECT_EQ (instance.GetParameterNormalized (id.c_str(), &value), AAX_SUCCESS) << id;
    return value;
}

/** Everything a host sees of the instance, read without a failure. */
zu::aax_host::InstanceState snapshotOf (Instance& instance)
{
    auto state = zu::aax_host::stateOf (instance);
    EXPECT_EQ (state.problem, "");
    return state;
}

/** 'elck' data with these doubles under these names, as the library writes it. */
Bytes controlsWith (const std::vector<std::pair<std::string, double>>& entries)
{
    AAX_CChunkDataParser parser;
    for (const auto& [name, value] : entries)
        parser.AddDouble (name.c_str(), value);
    ZuAaxHostChunk chunk ((size_t) parser.GetChunkDataSize());
    EXPECT_EQ (parser.GetChunkData (chunk.record()), AAX_SUCCESS);
    return chunk.data();
}

/** The same bytes every run: what a corrupted session file might hold. */
Bytes garbage (size_t size)
{
    Bytes bytes (size);
    uint32_t seed = 0x2545F491u;
    for (auto& byte : bytes)
    {
        seed = seed * 1664525u + 1013904223u;
        byte = (unsigned char) (seed >> 24);
    }
    return bytes;
}

/** A state blob ("VC2!", text length, text, NUL) around other text. */
Bytes stateWithText (const std::string& text)
{
    Bytes blob { 'V', 'C', '2', '!' };
    for (int i = 0; i < 4; ++i)
        blob.push_back ((unsigned char) ((text.size() >> (8 * i)) & 0xff));
    blob.insert (blob.end(), text.begin(), text.end());
    blob.push_back (0);
    return blob;
}

/** The settings text of a state blob. */
std::string textOfState (const Bytes& blob)
{
    const size_t length = blob.size() > 8 ? (size_t) blob[4] | (size_t) blob[5] << 8 | (size_t) blob[6] << 16 | (size_t) blob[7] << 24 : 0;
    return length + 9 <= blob.size() ? std::string (blob.begin() + 8, blob.begin() + 8 + (std::ptrdiff_t) length) : std::string();
}

/** text without every attribute called name (an older state that never wrote it). */
std::string withoutAttribute (std::string text, const std::string& name)
{
    const std::string key = " " + name + "=\"";
    for (auto at = text.find (key); at != std::string::npos; at = text.find (key))
        text.erase (at, text.find ('"', at + key.size()) + 1 - at);
    return text;
}

class ZuAaxBundleCarelessHostTest : public ZuAaxBundleFixture
{
protected:
    /** The first product parameter's ID (the bypass comes first). */
    static std::string productId (Instance& instance) { return parameterIds (instance).at (1); }

    /** An initialised instance whose last product parameter was moved away
        from where it starts, so that a restore of anything else would show. */
    Instance* makeMovedInstance()
    {
        auto* instance = makeInstance();
        if (instance == nullptr)
            return nullptr;
        const auto id = parameterIds (*instance).back();
        const double start = valueOf (*instance, id);
        EXPECT_EQ (instance->SetParameterNormalized (id.c_str(), start < 0.5 ? 1.0 : 0.0), AAX_SUCCESS);
        host().automation()->drainInto (*instance);
        EXPECT_NE (valueOf (*instance, id), start) << id;
        return instance;
    }

    /** Runs the instance's pending message-thread work until done() holds (at most 30 s). */
    static bool pumpUntil (Instance& instance, const std::function<bool()>& done)
    {
        auto* pump = query<ZuAaxMessagePump> (&instance, zu::aax::uid::zuMessagePump);
        if (pump == nullptr)
            return false;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (30);
        bool held = done();
        while (! held && std::chrono::steady_clock::now() < end)
        {
            pump->DispatchPendingMessages();
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
            held = done();
        }
        pump->Release();
        return held;
    }
};
} // namespace

// Every entry that writes through a pointer from the host, handed a null one:
// the null-argument code (the name for a length: the string-conversion code),
// nothing crashes, and nothing of the instance changes.
TEST_P (ZuAaxBundleCarelessHostTest, NullOutPointersAnswerTheNullArgumentCode)
{
    auto* instance = makeInstance();
    ASSERT_NE (instance, nullptr);
    auto& p = *instance;
    const auto before = snapshotOf (p);
    const auto opaque = reinterpret_cast<zu::aax::Opaque> (0xA1);
    ZuAaxHostChunk record (before.controls);
    record.record()->chunkId = controlsChunk;
    bool flag = false;

    struct Row
    {
        std::string name;
        std::function<AAX_Result (const char* id)> call;
        AAX_Result expected = AAX_ERROR_NULL_ARGUMENT;
    };
    const std::vector<Row> byId {
        { "GetParameterAutomatable", [&] (const char* id) { return p.GetParameterAutomatable (id, nullptr); } },
        { "GetParameterStepCount", [&] (const char* id) { return p.GetParameterStepCount (id, nullptr); } },
        { "GetParameterName", [&] (const char* id) { return p.GetParameterName (id, nullptr); } },
        { "GetParameterNameForLength", [&] (const char* id) { return p.GetParameterNameForLength (id, nullptr, 8); }, AAX_ERROR_INVALID_STRING_CONVERSION },
        { "GetParameterDefaultNormalized", [&] (const char* id) { return p.GetParameterDefaultNormalized (id, nullptr); } },
        { "GetParameterType", [&] (const char* id) { return p.GetParameterType (id, nullptr); } },
        { "GetParameterOrientation", [&] (const char* id) { return p.GetParameterOrientation (id, nullptr); } },
        { "GetParameterObject", [&] (const char* id) { return p.GetParameterObject (id, nullptr); } },
        { "GetParameterIndex", [&] (const char* id) { return p.GetParameterIndex (id, nullptr); } },
        { "GetParameterNormalizedFromString", [&] (const char* id) { return p.GetParameterNormalizedFromString (id, nullptr, ZuAaxHostString ("0.5")); } },
        { "GetParameterStringFromNormalized", [&] (const char* id) { return p.GetParameterStringFromNormalized (id, 0.5, nullptr, 8); } },
        { "GetParameterValueString", [&] (const char* id) { return p.GetParameterValueString (id, nullptr, 8); } },
        { "GetParameterNormalized", [&] (const char* id) { return p.GetParameterNormalized (id, nullptr); } },
    };
    const std::string product = productId (p);
    for (const auto& row : byId)
        for (const char* id : { bypassId, product.c_str(), "NoSuchParameter" })
            EXPECT_EQ (row.call (id), row.expected) << row.name << " (" << id << ")";

    const std::vector<Row> others {
        { "QueryInterface", [&] (const char*) { return p.QueryInterface (zu::aax::uid::effectParametersV4, nullptr); } },
        { "GetParameterCount", [&] (const char*) { return p.GetParameterCount (nullptr); } },
        { "GetMasterBypassParameterID", [&] (const char*) { return p.GetMasterBypassParameterID (nullptr); } },
        { "GetParameterIDAtIndex", [&] (const char*) { return p.GetParameterIDAtIndex (0, nullptr); } },
        { "entry 20", [&] (const char*) { return p.Entry20 (opaque, opaque, nullptr); } },
        { "ResetFieldData (4)", [&] (const char*) { return p.ResetFieldData (4, nullptr, 8); } },
        { "ResetFieldData (5)", [&] (const char*) { return p.ResetFieldData (5, nullptr, 4); } },
        { "ResetFieldData (2)", [&] (const char*) { return p.ResetFieldData (2, nullptr, 4); } },
        { "GetChunkCount", [&] (const char*) { return p.GetChunkCount (nullptr); } },
        { "GetChunkIDAtIndex", [&] (const char*) { return p.GetChunkIDAtIndex (0, nullptr); } },
        { "GetChunkSize ('elck')", [&] (const char*) { return p.GetChunkSize (controlsChunk, nullptr); } },
        { "GetChunkSize ('juce')", [&] (const char*) { return p.GetChunkSize (juceChunk, nullptr); } },
        { "GetChunkSize (unknown)", [&] (const char*) { return p.GetChunkSize (0x41424344, nullptr); } },
        { "GetChunk ('elck')", [&] (const char*) { return p.GetChunk (controlsChunk, nullptr); } },
        { "GetChunk ('juce')", [&] (const char*) { return p.GetChunk (juceChunk, nullptr); } },
        { "SetChunk ('elck')", [&] (const char*) { return p.SetChunk (controlsChunk, nullptr); } },
        { "SetChunk ('juce')", [&] (const char*) { return p.SetChunk (juceChunk, nullptr); } },
        { "CompareChunk (no record)", [&] (const char*) { return p.CompareChunk (nullptr, &flag); } },
        { "CompareChunk (no answer)", [&] (const char*) { return p.CompareChunk (record.record(), nullptr); } },
        { "GetChangeCount", [&] (const char*) { return p.GetChangeCount (nullptr); } },
        { "entry 43", [&] (const char*) { return p.Entry43 (opaque, opaque, opaque, nullptr); } },
        { "Initialize", [&] (const char*) { return p.Initialize (nullptr); } },
    };
    for (const auto& row : others)
        EXPECT_EQ (row.call (nullptr), row.expected) << row.name;

    // The instance still answers as before, and nothing of it changed.
    host().automation()->drainInto (p);
    EXPECT_EQ (snapshotOf (p), before);
    EXPECT_EQ ((int32_t) before.values.size(), GetParam().parameterCount);

    // An instance that was never initialised is not started by a null host.
    auto* fresh = query<Instance> (create (0), zu::aax::uid::effectParametersV4);
    ASSERT_NE (fresh, nullptr);
    EXPECT_EQ (fresh->Initialize (nullptr), AAX_ERROR_NULL_ARGUMENT);
    int32_t count = -1;
    EXPECT_EQ (fresh->GetParameterCount (&count), AAX_SUCCESS);
    EXPECT_EQ (count, 0);
    EXPECT_EQ (fresh->Release(), 0u);

    // The view and the AudioSuite processor of the same instance.
    auto* gui = create (1);
    ASSERT_NE (gui, nullptr);
    gui->AddRef();
    EXPECT_EQ (gui->QueryInterface (zu::aax::uid::effectGui, nullptr), AAX_ERROR_NULL_ARGUMENT);
    EXPECT_EQ (gui->Release(), 0u);

    host().hold (instance);
    auto* offline = query<AAX_IACFHostProcessor_V2> (create (3), zu::aax::uid::hostProcessorV2);
    ASSERT_NE (offline, nullptr);
    EXPECT_EQ (offline->Initialize (host().unknown()), AAX_SUCCESS);
    std::vector<float> in0 (blockSize), in1 (blockSize), out0 (blockSize), out1 (blockSize);
    const float* inputs[] { in0.data(), in1.data() };
    float* outputs[] { out0.data(), out1.data() };
    int64_t end = 0;
    EXPECT_EQ (offline->QueryInterface (zu::aax::uid::hostProcessorV2, nullptr), AAX_ERROR_NULL_ARGUMENT);
    EXPECT_EQ (offline->AnalyzeAudio (inputs, 2, nullptr), AAX_ERROR_NULL_ARGUMENT);
    EXPECT_EQ (offline->RenderAudio (inputs, 2, outputs, 2, nullptr), AAX_ERROR_NULL_ARGUMENT);
    EXPECT_EQ (offline->InitOutputBounds (0, 100, nullptr, &end), AAX_ERROR_PLUGIN_NULL_PARAMETER);
    EXPECT_EQ (offline->Uninitialize(), AAX_SUCCESS);
    EXPECT_EQ (offline->Release(), 0u);
    host().drop (instance);

    release (instance);
}

// A chunk is taken whole or not at all: every damaged or foreign chunk is
// refused with an error and leaves the values and both chunks byte for byte
// as they were, while every chunk the plug-in itself writes restores.
TEST_P (ZuAaxBundleCarelessHostTest, DamagedAndForeignChunksChangeNothing)
{
    auto* instance = makeMovedInstance();
    ASSERT_NE (instance, nullptr);
    auto& p = *instance;
    const auto before = snapshotOf (p);

    // Every product value as it is but the last, which a half-applied
    // restore of a refused chunk would move.
    std::vector<std::pair<std::string, double>> moved;
    for (const auto& [id, value] : before.values)
        if (id != bypassId)
            moved.emplace_back (id, value);
    moved.back().second = 1.0 - moved.back().second;
    const auto withFirst = [&] (double value) {
        auto entries = moved;
        entries.front().second = value;
        return controlsWith (entries);
    };
    auto unknownType = controlsWith ({ moved.front() });
    unknownType[4] = 'x';

    struct Case
    {
        const char* name;
        uint32_t chunkId;
        std::optional<Bytes> data; // none: a null record
        std::optional<int32_t> sizeField; // none: the data's size
        AAX_Result expected;
    };
    const Case refused[] = {
        { "'juce': a null record", juceChunk, std::nullopt, std::nullopt, AAX_ERROR_NULL_ARGUMENT },
        { "'juce': half a saved state", juceChunk, Bytes (before.state.begin(), before.state.begin() + (std::ptrdiff_t) before.state.size() / 2), std::nullopt, AAX_ERROR_MALFORMED_CHUNK },
        { "'juce': 100 bytes of garbage", juceChunk, garbage (100), std::nullopt, AAX_ERROR_MALFORMED_CHUNK },
        { "'juce': size 0", juceChunk, Bytes(), std::nullopt, AAX_ERROR_INCORRECT_CHUNK_SIZE },
        { "'juce': a negative size", juceChunk, before.state, -1, AAX_ERROR_INCORRECT_CHUNK_SIZE },
        { "'juce': an 'elck' record", juceChunk, before.controls, std::nullopt, AAX_ERROR_MALFORMED_CHUNK },
        { "'juce': a state of another tree", juceChunk, stateWithText ("<OTHERSETTINGS><PRESET0/></OTHERSETTINGS>"), std::nullopt, AAX_ERROR_MALFORMED_CHUNK },
        { "'elck': a null record", controlsChunk, std::nullopt, std::nullopt, AAX_ERROR_NULL_ARGUMENT },
        { "'elck': a negative size", controlsChunk, withFirst (0.5), -4, AAX_ERROR_INCORRECT_CHUNK_SIZE },
        { "'elck': size 0", controlsChunk, Bytes(), std::nullopt, AAX_ERROR_INCORRECT_CHUNK_SIZE },
        { "'elck': a garbage body", controlsChunk, garbage (100), std::nullopt, AAX_ERROR_MALFORMED_CHUNK },
        { "'elck': a 'juce' record", controlsChunk, before.state, std::nullopt, AAX_ERROR_MALFORMED_CHUNK },
        { "'elck': the last value cut short", controlsChunk, withFirst (0.5), (int32_t) withFirst (0.5).size() - 3, AAX_ERROR_MALFORMED_CHUNK },
        { "'elck': the header alone, cut short", controlsChunk, Bytes { 1, 1, 1 }, std::nullopt, AAX_ERROR_MALFORMED_CHUNK },
        { "'elck': a value that is not a number", controlsChunk, withFirst (std::numeric_limits<double>::quiet_NaN()), std::nullopt, AAX_ERROR_MALFORMED_CHUNK },
        { "'elck': an infinite value", controlsChunk, withFirst (std::numeric_limits<double>::infinity()), std::nullopt, AAX_ERROR_MALFORMED_CHUNK },
        { "'elck': a value beyond a float", controlsChunk, withFirst (1e300), std::nullopt, AAX_ERROR_MALFORMED_CHUNK },
        { "'elck': an entry of an unknown type", controlsChunk, unknownType, std::nullopt, AAX_ERROR_MALFORMED_CHUNK },
        { "'elck': another plug-in's entries only", controlsChunk, controlsWith ({ { "SomeoneElsesGain", 0.5 } }), std::nullopt, AAX_ERROR_MALFORMED_CHUNK },
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE (c.name);
        std::optional<ZuAaxHostChunk> chunk;
        if (c.data)
        {
            chunk.emplace (*c.data);
            chunk->record()->chunkId = c.chunkId;
            if (c.sizeField)
                chunk->setSizeField (*c.sizeField);
        }
        EXPECT_EQ (p.SetChunk (c.chunkId, chunk ? chunk->record() : nullptr), c.expected);
        EXPECT_EQ (host().automation()->pendingRequests(), 0u) << "a refused chunk asked the host for values";
        host().automation()->drainInto (p);
        EXPECT_EQ (snapshotOf (p), before);
    }

    // What the plug-in writes, now and as earlier versions wrote it, restores.
    auto fewer = moved;
    fewer.pop_back();
    auto more = moved;
    more.emplace_back ("RetiredParameter", 0.5);
    const Case taken[] = {
        { "'juce': the saved state", juceChunk, before.state, std::nullopt, AAX_SUCCESS },
        { "'juce': a state without parameter-map versions", juceChunk, stateWithText (withoutAttribute (textOfState (before.state), "ParamMapVersion")), std::nullopt, AAX_SUCCESS },
        { "'elck': the saved chunk", controlsChunk, before.controls, std::nullopt, AAX_SUCCESS },
        { "'elck': a chunk without the last parameter", controlsChunk, controlsWith (fewer), std::nullopt, AAX_SUCCESS },
        { "'elck': a chunk with a parameter since retired", controlsChunk, controlsWith (more), std::nullopt, AAX_SUCCESS },
    };
    for (const auto& c : taken)
    {
        SCOPED_TRACE (c.name);
        ZuAaxHostChunk chunk (*c.data);
        chunk.record()->chunkId = c.chunkId;
        EXPECT_EQ (p.SetChunk (c.chunkId, chunk.record()), c.expected);
        host().automation()->drainInto (p);
    }

    // The last restore took the value it carried.
    EXPECT_EQ (valueOf (p, moved.back().first), moved.back().second);
    release (instance);
}

// Values that are no numbers, or that no float holds, reach no parameter
// through any entry that sets one: each answers the invalid-argument code.
TEST_P (ZuAaxBundleCarelessHostTest, NonFiniteValuesLeaveEveryParameterAsItWas)
{
    auto* instance = makeMovedInstance();
    ASSERT_NE (instance, nullptr);
    auto& p = *instance;
    const auto before = snapshotOf (p);

    std::vector<double> defaults;
    for (const auto& [id, value] : before.values)
    {
        double d = -1.0;
        EXPECT_EQ (p.GetParameterDefaultNormalized (id.c_str(), &d), AAX_SUCCESS);
        defaults.push_back (d);
    }

    const std::pair<const char*, std::function<AAX_Result (const char*, double)>> entries[] = {
        { "SetParameterNormalized", [&] (const char* id, double v) { return p.SetParameterNormalized (id, v); } },
        { "SetParameterNormalizedRelative", [&] (const char* id, double v) { return p.SetParameterNormalizedRelative (id, v); } },
        { "UpdateParameterNormalized", [&] (const char* id, double v) { return p.UpdateParameterNormalized (id, v, 0); } },
        { "UpdateParameterNormalizedRelative", [&] (const char* id, double v) { return p.UpdateParameterNormalizedRelative (id, v); } },
        { "SetParameterDefaultNormalized", [&] (const char* id, double v) { return p.SetParameterDefaultNormalized (id, v); } },
    };
    const double values[] = { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 1e300, -1e300 };

    for (const auto& [id, value] : before.values)
        for (const auto& [name, call] : entries)
            for (const double v : values)
                EXPECT_EQ (call (id.c_str(), v), AAX_ERROR_INVALID_ARGUMENT) << name << " (" << id << ", " << v << ")";

    EXPECT_EQ (host().automation()->pendingRequests(), 0u);
    host().automation()->drainInto (p);
    EXPECT_EQ (snapshotOf (p), before);
    for (size_t i = 0; i < defaults.size(); ++i)
    {
        double d = -1.0;
        EXPECT_EQ (p.GetParameterDefaultNormalized (before.values[i].first.c_str(), &d), AAX_SUCCESS);
        EXPECT_EQ (d, defaults[i]) << before.values[i].first;
    }

    // A finite value beyond the range is still limited to it, as before.
    const auto id = before.values.back().first;
    EXPECT_EQ (p.SetParameterNormalizedRelative (id.c_str(), 2.0), AAX_SUCCESS);
    host().automation()->drainInto (p);
    EXPECT_EQ (valueOf (p, id), 1.0);
    release (instance);
}

// The processor sets its frame rate from the host's time code without
// announcing it: the 'elck' chunk and the comparison still see the value the
// processor holds, so two instances in one state compare equal, and an
// 'elck' restore brings that value, not the one before the audio ran.
TEST_P (ZuAaxBundleCarelessHostTest, ControlsChunkFollowsValuesTheProcessorSetItself)
{
    host().transport()->m_playing = true;
    host().transport()->m_timeCode = std::make_pair (2, 0); // 25 fps
    auto* played = makeInstance();
    ASSERT_NE (played, nullptr);
    const double start = valueOf (*played, frameRateId);

    renderImpulse (played, 0, 4);
    ASSERT_TRUE (pumpUntil (*played, [&] { return valueOf (*played, frameRateId) != start; })) << "the time code never reached " << frameRateId;
    const double fromTimeCode = valueOf (*played, frameRateId);
    EXPECT_FLOAT_EQ ((float) fromTimeCode, 0.002f);

    // A second instance in the same state: the first one's 'juce' chunk.
    ZuAaxStandInHost secondHost;
    auto* copy = makeInstance (&secondHost);
    ASSERT_NE (copy, nullptr);
    ZuAaxHostChunk state (chunkData (*played, juceChunk));
    EXPECT_EQ (copy->SetChunk (juceChunk, state.record()), AAX_SUCCESS);
    secondHost.automation()->drainInto (*copy);
    EXPECT_EQ (valueOf (*copy, frameRateId), fromTimeCode);

    ZuAaxHostChunk playedControls (chunkData (*played, controlsChunk));
    playedControls.record()->chunkId = controlsChunk;
    ZuAaxHostChunk copyControls (chunkData (*copy, controlsChunk));
    copyControls.record()->chunkId = controlsChunk;
    EXPECT_EQ (playedControls.data(), copyControls.data());
    bool equal = false;
    EXPECT_EQ (copy->CompareChunk (playedControls.record(), &equal), AAX_SUCCESS);
    EXPECT_TRUE (equal);
    equal = false;
    EXPECT_EQ (played->CompareChunk (copyControls.record(), &equal), AAX_SUCCESS);
    EXPECT_TRUE (equal);

    // A fresh instance differs, and its 'elck' restore brings the current value.
    ZuAaxStandInHost thirdHost;
    auto* fresh = makeInstance (&thirdHost);
    ASSERT_NE (fresh, nullptr);
    EXPECT_EQ (valueOf (*fresh, frameRateId), start);
    EXPECT_EQ (fresh->CompareChunk (playedControls.record(), &equal), AAX_SUCCESS);
    EXPECT_FALSE (equal);
    EXPECT_EQ (fresh->SetChunk (controlsChunk, playedControls.record()), AAX_SUCCESS);
    thirdHost.automation()->drainInto (*fresh);
    EXPECT_EQ (valueOf (*fresh, frameRateId), fromTimeCode);
    EXPECT_EQ (fresh->CompareChunk (playedControls.record(), &equal), AAX_SUCCESS);
    EXPECT_TRUE (equal);

    release (fresh);
    release (copy);
    release (played);
}

// After registration (the definition given back) the bundle holds no host
// object but the three trace services ACFStartup made (versions 1 to 3),
// which ACFShutdown gives back; the host's live-object count says so.
TEST_P (ZuAaxBundleCarelessHostTest, RegistrationKeepsOnlyTheTraceServicesUntilShutdown)
{
    const int32_t before = ZuAaxHostObjectBase::liveCount();
    {
        ZuAaxStandInHost registrar;
        const int32_t hostObjects = ZuAaxHostObjectBase::liveCount();
        ASSERT_EQ (m_bundle->startup (registrar.unknown()), AAX_SUCCESS);
        EXPECT_EQ (ZuAaxHostObjectBase::liveCount(), hostObjects + 3);

        IACFUnknown* definition = nullptr;
        ASSERT_EQ (m_bundle->registerPlugin (registrar.unknown(), &definition), AAX_SUCCESS);
        ASSERT_NE (definition, nullptr);
        definition->Release();
        EXPECT_EQ (registrar.unreleased(), (std::vector<std::string> { "hostServices#1 (2)", "hostServices#2 (2)", "hostServices#3 (2)" }));

        EXPECT_EQ (m_bundle->shutdown (nullptr), AAX_SUCCESS);
        EXPECT_EQ (registrar.unreleased(), std::vector<std::string>());
        EXPECT_EQ (m_bundle->canUnloadNow (nullptr), 0);
    }
    EXPECT_EQ (ZuAaxHostObjectBase::liveCount(), before);
}

INSTANTIATE_TEST_SUITE_P (Bundles, ZuAaxBundleCarelessHostTest, zuAaxBundles(), zuAaxBundleName);
