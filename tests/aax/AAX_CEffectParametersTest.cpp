#include "ZuAaxTest.h"
#include "ZuAaxTestEffect.h"

#include "AAX_CChunkDataParser.h"
#include "AAX_IParameter.h"
#include "ZuAaxHostChunk.h"
#include "ZuAaxHostComponentFactory.h"
#include "ZuAaxHostPageTable.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

namespace
{
using zu::aax_host::text;

constexpr uint32_t elck = 0x656C636B;
constexpr uint32_t juce = 0x6A756365;

/** An initialised test effect, reached as the host reaches it: through the
    interface pointer its query hands out. */
class AAX_CEffectParametersTest : public ZuAaxTest
{
protected:
    void SetUp() override
    {
        ZuAaxTest::SetUp();
        m_effect = makeTestEffect();
    }

    void TearDown() override
    {
        if (m_host != nullptr)
            m_host->Release();
        if (m_effect)
            m_effect->Uninitialize();
        m_effect.reset();
        ZuAaxTest::TearDown();
    }

    /** Initialises the effect and takes the host's interface pointer. */
    AAX_IACFEffectParameters_V4& start()
    {
        EXPECT_EQ (m_effect->Initialize (host().unknown()), AAX_SUCCESS);
        void* raw = nullptr;
        EXPECT_EQ (m_effect->QueryInterface (zu::aax::uid::effectParametersV4, &raw), AAX_SUCCESS);
        m_host = static_cast<AAX_IACFEffectParameters_V4*> (raw);
        host().log().clear();
        return *m_host;
    }

    double normalized (const char* id)
    {
        double value = -1;
        EXPECT_EQ (m_host->GetParameterNormalized (id, &value), AAX_SUCCESS) << id;
        return value;
    }

    /** The 'elck' chunk as the host gets it: size first, then a record of that size. */
    ZuAaxHostChunk getChunk()
    {
        uint32_t size = 0;
        EXPECT_EQ (m_host->GetChunkSize (elck, &size), AAX_SUCCESS);
        ZuAaxHostChunk chunk (size);
        EXPECT_EQ (m_host->GetChunk (elck, chunk.record()), AAX_SUCCESS);
        return chunk;
    }

    ZuAaxRef<ZuAaxTestEffect> m_effect;
    AAX_IACFEffectParameters_V4* m_host = nullptr;
};
} // namespace

TEST_F (AAX_CEffectParametersTest, AnswersItsFourIdentifiersWithItself)
{
    for (const auto& iid : { zu::aax::uid::effectParametersV1, zu::aax::uid::effectParametersV2, zu::aax::uid::effectParametersV3, zu::aax::uid::effectParametersV4 })
    {
        void* raw = nullptr;
        EXPECT_EQ (m_effect->QueryInterface (iid, &raw), AAX_SUCCESS);
        EXPECT_EQ (raw, static_cast<void*> (static_cast<AAX_IACFEffectParameters_V4*> (m_effect.get())));
        EXPECT_EQ (m_effect->GetRefCount(), 2);
        m_effect->Release();
    }

    void* raw = &raw;
    EXPECT_EQ (m_effect->QueryInterface (zu::aax::uid::effectGui, &raw), AAX_ERROR_NO_INTERFACE);
    EXPECT_EQ (raw, nullptr);
}

// Every entry of the host's table, in its order, through the host's pointer.
TEST_F (AAX_CEffectParametersTest, EveryHostEntryInTableOrder)
{
    auto& p = start();
    AAX_CString text;
    int32_t i = -1;
    uint32_t u = 7;
    double d = -1;
    bool b = false;
    const auto a = reinterpret_cast<zu::aax::Opaque> (0xA1);

    // 1 to 3: the reference count, through the outer unknown.
    void* raw = nullptr;
    EXPECT_EQ (p.QueryInterface (zu::aax::uid::effectParametersV1, &raw), AAX_SUCCESS); // 1
    EXPECT_EQ (p.AddRef(), 4u); // 2
    EXPECT_EQ (p.Release(), 3u); // 3
    p.Release();

    // 4 Initialize ran in start(); 5 Uninitialize runs at the end.
    EXPECT_EQ (p.NotificationReceived (0x41535076, &i, 4), AAX_SUCCESS); // 6: no "PreviewID" here
    EXPECT_EQ (p.GetParameterCount (&i), AAX_SUCCESS); // 7
    EXPECT_EQ (i, 3);
    EXPECT_EQ (p.GetMasterBypassParameterID (&text), AAX_SUCCESS); // 8
    EXPECT_STREQ (text.Get(), "MasterBypassID");
    EXPECT_EQ (p.GetParameterAutomatable ("Gain", &b), AAX_SUCCESS); // 9
    EXPECT_TRUE (b);
    EXPECT_EQ (p.GetParameterStepCount ("Gain", &i), AAX_SUCCESS); // 10
    EXPECT_EQ (i, 128);
    EXPECT_EQ (p.GetParameterName ("Gain", &text), AAX_SUCCESS); // 11
    EXPECT_STREQ (text.Get(), "Gain");
    EXPECT_EQ (p.GetParameterNameForLength ("Gain", &text, 2), AAX_SUCCESS); // 12
    EXPECT_STREQ (text.Get(), "Ga");
    EXPECT_EQ (p.GetParameterDefaultNormalized ("Gain", &d), AAX_SUCCESS); // 13
    EXPECT_EQ (d, 0.25);
    EXPECT_EQ (p.SetParameterDefaultNormalized ("Gain", 0.5), AAX_SUCCESS); // 14
    p.GetParameterDefaultNormalized ("Gain", &d);
    EXPECT_EQ (d, 0.5);
    EXPECT_EQ (p.GetParameterType ("Gain", &i), AAX_SUCCESS); // 15
    EXPECT_EQ (i, 1);
    EXPECT_EQ (p.GetParameterOrientation ("Gain", &i), AAX_SUCCESS); // 16
    EXPECT_EQ (i, 0);
    AAX_IParameter* parameter = nullptr;
    EXPECT_EQ (p.GetParameterObject ("Trim", &parameter), AAX_SUCCESS); // 17
    ASSERT_NE (parameter, nullptr);
    EXPECT_STREQ (parameter->Identifier(), "Trim");
    EXPECT_EQ (p.GetParameterIndex ("Trim", &i), AAX_SUCCESS); // 18
    EXPECT_EQ (i, 2);
    EXPECT_EQ (p.GetParameterIDAtIndex (1, &text), AAX_SUCCESS); // 19
    EXPECT_STREQ (text.Get(), "Gain");
    EXPECT_EQ (p.Entry20 (a, a, &i), AAX_ERROR_UNIMPLEMENTED); // 20
    EXPECT_EQ (i, 0);
    EXPECT_EQ (p.GetParameterNormalizedFromString ("Gain", &d, AAX_CString ("0.75")), AAX_SUCCESS); // 21
    EXPECT_EQ (d, 0.75);
    EXPECT_EQ (p.GetParameterStringFromNormalized ("Gain", 0.5, &text, 4), AAX_SUCCESS); // 22
    EXPECT_STREQ (text.Get(), "0.50");
    EXPECT_EQ (p.GetParameterValueString ("Gain", &text, 2), AAX_SUCCESS); // 23: the length is not applied
    EXPECT_STREQ (text.Get(), "0.250");
    EXPECT_EQ (p.GetParameterNormalized ("Gain", &d), AAX_SUCCESS); // 24
    EXPECT_EQ (d, 0.25);

    host().log().clear();
    EXPECT_EQ (p.SetParameterNormalized ("Gain", 0.8), AAX_SUCCESS); // 25
    EXPECT_EQ (p.SetParameterNormalizedRelative ("Trim", 2.0), AAX_SUCCESS); // 26
    EXPECT_EQ (p.SetParameterNormalizedRelative ("Trim", -2.0), AAX_SUCCESS); // 26
    EXPECT_EQ (p.TouchParameter ("Gain"), AAX_SUCCESS); // 27
    EXPECT_EQ (p.ReleaseParameter ("Gain"), AAX_SUCCESS); // 28
    EXPECT_EQ (automationCalls(), (std::vector<std::string> { "touch Gain", "set Gain 0.800000011920929", "release Gain", "touch Trim", "set Trim 1", "release Trim", "touch Trim", "set Trim 0", "release Trim", "touch Gain", "release Gain" }));
    EXPECT_EQ (normalized ("Gain"), 0.25); // only asked for so far

    EXPECT_EQ (p.Entry29 (a), AAX_SUCCESS); // 29
    EXPECT_EQ (p.UpdateParameterNormalized ("Gain", 0.5, 3), AAX_SUCCESS); // 30
    EXPECT_EQ (p.UpdateParameterNormalizedRelative ("Gain", 0.25), AAX_SUCCESS); // 31
    EXPECT_EQ (normalized ("Gain"), 0.75);
    EXPECT_EQ (p.GeneratePackets(), AAX_SUCCESS); // 32
    EXPECT_EQ (host().log().last(), (ZuAaxHostLog::Call { "controller", 1, 10, { "3", "00 00 00 00", "4" } }));

    unsigned char field[6] = { 1, 2, 3, 4, 5, 6 };
    EXPECT_EQ (p.ResetFieldData (5, field, 4), AAX_SUCCESS); // 33
    EXPECT_EQ (std::vector<unsigned char> (field, field + 6), (std::vector<unsigned char> { 0, 0, 0, 0, 5, 6 }));
    EXPECT_EQ (p.GetChunkCount (&i), AAX_SUCCESS); // 34
    EXPECT_EQ (i, 1);
    EXPECT_EQ (p.GetChunkIDAtIndex (0, &u), AAX_SUCCESS); // 35
    EXPECT_EQ (u, elck);
    EXPECT_EQ (p.GetChunkSize (elck, &u), AAX_SUCCESS); // 36
    EXPECT_EQ (u, 36u);
    ZuAaxHostChunk chunk (u);
    EXPECT_EQ (p.GetChunk (elck, chunk.record()), AAX_SUCCESS); // 37
    EXPECT_EQ (p.SetChunk (elck, chunk.record()), AAX_SUCCESS); // 38
    EXPECT_EQ (p.CompareChunk (chunk.record(), &b), AAX_SUCCESS); // 39
    EXPECT_TRUE (b);
    EXPECT_EQ (p.GetChangeCount (&i), AAX_SUCCESS); // 40
    EXPECT_EQ (i, 2);

    EXPECT_EQ (p.Entry41 (a), AAX_SUCCESS); // 41
    EXPECT_EQ (p.Entry42 (a), AAX_ERROR_UNIMPLEMENTED); // 42
    EXPECT_EQ (p.Entry43 (a, a, a, &u), AAX_SUCCESS); // 43
    EXPECT_EQ (u, 0u);
    EXPECT_EQ (p.Entry44 (a), AAX_SUCCESS); // 44
    EXPECT_EQ (p.Entry45 (a), AAX_SUCCESS); // 45
    EXPECT_EQ (p.RenderAudio (nullptr), AAX_ERROR_UNIMPLEMENTED); // 46
    EXPECT_EQ (p.Entry47 (a), AAX_SUCCESS); // 47
    EXPECT_EQ (p.Entry48 (a), AAX_SUCCESS); // 48
    EXPECT_EQ (p.Entry49 (a), AAX_ERROR_UNIMPLEMENTED); // 49
    EXPECT_EQ (p.Entry50 (a), AAX_ERROR_UNIMPLEMENTED); // 50
    EXPECT_EQ (p.UpdatePageTable (1, 2, host().unknown(), nullptr), AAX_SUCCESS); // 51: no table, nothing to fill

    void* table = nullptr;
    ASSERT_EQ (host().componentFactory()->CreateComponent (zu::aax::uid::pageTableComponent, nullptr, zu::aax::uid::pageTableV2, &table), AAX_SUCCESS);
    EXPECT_EQ (p.UpdatePageTable (1, 2, host().unknown(), static_cast<IACFUnknown*> (table)), AAX_ERROR_UNIMPLEMENTED); // 51 then 52
    static_cast<IACFUnknown*> (table)->Release();

    host().log().clear();
    EXPECT_EQ (m_effect->Uninitialize(), AAX_SUCCESS); // 5
    EXPECT_EQ (automationCalls(), (std::vector<std::string> { "unregister MasterBypassID", "unregister Gain", "unregister Trim" }));
    EXPECT_EQ (p.GetParameterCount (&i), AAX_SUCCESS);
    EXPECT_EQ (i, 0);
}

TEST_F (AAX_CEffectParametersTest, UnknownIdsAndIndexesAreRefused)
{
    auto& p = start();
    AAX_CString text ("untouched");
    int32_t i = 5;
    double d = -1;
    bool b = true;
    AAX_IParameter* parameter = reinterpret_cast<AAX_IParameter*> (&i);

    EXPECT_EQ (p.GetParameterAutomatable ("gain", &b), AAX_ERROR_INVALID_PARAMETER_ID);
    EXPECT_FALSE (b);
    EXPECT_EQ (p.GetParameterStepCount ("gain", &i), AAX_ERROR_INVALID_PARAMETER_ID);
    EXPECT_EQ (p.GetParameterDefaultNormalized ("gain", &d), AAX_ERROR_INVALID_PARAMETER_ID);
    EXPECT_EQ (p.SetParameterNormalized ("gain", 0.5), AAX_ERROR_INVALID_PARAMETER_ID);
    EXPECT_EQ (p.SetParameterNormalizedRelative ("gain", 0.5), AAX_ERROR_INVALID_PARAMETER_ID);
    EXPECT_EQ (p.UpdateParameterNormalized ("gain", 0.5, 0), AAX_ERROR_INVALID_PARAMETER_ID);
    EXPECT_EQ (p.GetParameterNormalizedFromString ("gain", &d, AAX_CString ("1")), AAX_ERROR_INVALID_PARAMETER_ID);
    EXPECT_EQ (p.GetParameterStringFromNormalized ("gain", 0.5, &text, 9), AAX_ERROR_INVALID_PARAMETER_ID);
    EXPECT_EQ (p.TouchParameter (nullptr), AAX_ERROR_INVALID_PARAMETER_ID);
    EXPECT_EQ (d, -1);
    EXPECT_STREQ (text.Get(), "untouched");

    EXPECT_EQ (p.GetParameterObject ("gain", &parameter), AAX_ERROR_INVALID_PARAMETER_ID);
    EXPECT_EQ (parameter, nullptr);
    EXPECT_EQ (p.GetParameterIndex (nullptr, &i), AAX_ERROR_INVALID_PARAMETER_ID);
    EXPECT_EQ (i, -1);

    // Names of unknown parameters are empty, not errors.
    EXPECT_EQ (p.GetParameterName ("gain", &text), AAX_SUCCESS);
    EXPECT_STREQ (text.Get(), "");

    for (int32_t index : { -1, 3, 1000 })
    {
        text.Set ("x");
        EXPECT_EQ (p.GetParameterIDAtIndex (index, &text), AAX_ERROR_INVALID_PARAMETER_ID) << index;
        EXPECT_STREQ (text.Get(), "");
    }

    // Texts the parameter cannot read leave the result alone.
    d = -1;
    EXPECT_EQ (p.GetParameterNormalizedFromString ("Gain", &d, AAX_CString ("loud")), AAX_ERROR_INVALID_STRING_CONVERSION);
    EXPECT_EQ (d, -1);

    uint32_t id = 9;
    EXPECT_EQ (p.GetChunkIDAtIndex (1, &id), AAX_ERROR_INVALID_CHUNK_INDEX);
    EXPECT_EQ (id, 0u);
}

TEST_F (AAX_CEffectParametersTest, AHostConfirmationSetsTheValueAndCountsAChange)
{
    auto& p = start();
    EXPECT_EQ (p.SetParameterNormalized ("Gain", 0.5), AAX_SUCCESS);
    EXPECT_EQ (automationCalls(), (std::vector<std::string> { "touch Gain", "set Gain 0.5", "release Gain" }));
    EXPECT_EQ (normalized ("Gain"), 0.25);

    // The host answers later, never from inside the request.
    EXPECT_EQ (host().automation()->drainInto (p), 1);
    EXPECT_EQ (normalized ("Gain"), 0.5);
    EXPECT_EQ (automationCalls().back(), "current Gain 0.5");
    EXPECT_EQ (automationCalls().size(), 4u);

    int32_t changes = -1;
    p.GetChangeCount (&changes);
    EXPECT_EQ (changes, 1);

    // The same value again changes nothing and reports nothing.
    p.UpdateParameterNormalized ("Gain", 0.5, 0);
    p.GetChangeCount (&changes);
    EXPECT_EQ (changes, 1);
    EXPECT_EQ (automationCalls().size(), 4u);

    // A value that is not a number is refused: no change, nothing reported.
    EXPECT_EQ (p.UpdateParameterNormalized ("Gain", std::numeric_limits<double>::quiet_NaN(), 0), AAX_ERROR_INVALID_ARGUMENT);
    p.GetChangeCount (&changes);
    EXPECT_EQ (changes, 1);
    EXPECT_EQ (normalized ("Gain"), 0.5);
    EXPECT_EQ (automationCalls().size(), 4u);
}

TEST_F (AAX_CEffectParametersTest, ConfirmingTheBypassMarksItsPacket)
{
    auto& p = start();
    p.GeneratePackets();
    host().log().clear();

    p.UpdateParameterNormalized ("MasterBypassID", 1.0, 0);
    p.UpdateParameterNormalized ("Gain", 0.9, 0);
    p.GeneratePackets();
    p.GeneratePackets();
    const auto posts = host().log().callsTo ("controller");
    ASSERT_EQ (posts.size(), 1u);
    EXPECT_EQ (posts[0].args, (std::vector<std::string> { "3", "01 00 00 00", "4" }));
}

TEST_F (AAX_CEffectParametersTest, NameForLengthPicksTheLongestLineThatFits)
{
    m_effect->m_effectInit = [] (ZuAaxTestEffect& effect) {
        effect.ParameterStore().AddParameter (ZuAaxTestEffect::makeFloat ("Lines", 0.0f, "Gain\nGn\nG"));
        effect.ParameterStore().AddParameter (ZuAaxTestEffect::makeFloat ("Plain", 0.0f, "Volume"));
        effect.ParameterStore().AddParameter (ZuAaxTestEffect::makeFloat ("Empty", 0.0f, ""));
        effect.ParameterStore().AddParameter (ZuAaxTestEffect::makeFloat ("Blank", 0.0f, "\nA\n"));
        effect.ParameterStore().AddParameter (ZuAaxTestEffect::makeFloat ("Long", 0.0f, std::string (300, 'x').c_str()));
        AAX_IParameter* shortened = ZuAaxTestEffect::makeFloat ("Short", 0.0f, "Output Level");
        shortened->AddShortenedName ("Out\nO");
        effect.ParameterStore().AddParameter (shortened);
        return AAX_SUCCESS;
    };
    auto& p = start();

    struct Case
    {
        const char* id;
        int32_t length;
        std::string expected;
    };
    const Case cases[] {
        { "Lines", 2, "Gn" },
        { "Lines", 1, "G" },
        { "Lines", 0, "" },
        { "Lines", -3, "" },
        { "Lines", 3, "Gn" },
        { "Lines", 4, "Gain" },
        { "Lines", 40, "Gain" },
        { "Plain", 3, "Vol" }, // no line fits: the first bytes of the name
        { "Blank", 1, "A" },
        { "Blank", 9, "A" },
        { "Long", 400, std::string (255, 'x') },
        { "Short", 5, "Out" },
        { "Short", 2, "O" },
        { "Empty", 5, "untouched" }, // no line at all: the text is left alone
        { "Missing", 5, "" },
    };
    for (const auto& c : cases)
    {
        AAX_CString name ("untouched");
        EXPECT_EQ (p.GetParameterNameForLength (c.id, &name, c.length), AAX_SUCCESS);
        EXPECT_EQ (name.StdString(), c.expected) << c.id << " in " << c.length;
    }
    EXPECT_EQ (p.GetParameterNameForLength ("Lines", nullptr, 2), AAX_ERROR_INVALID_STRING_CONVERSION);
}

TEST_F (AAX_CEffectParametersTest, TheControlsChunkLeavesTheBypassOut)
{
    auto& p = start();

    // Without a size first there is no chunk.
    ZuAaxHostChunk early (64);
    EXPECT_EQ (p.GetChunk (elck, early.record()), AAX_ERROR_INCORRECT_CHUNK_SIZE);

    uint32_t size = 99;
    EXPECT_EQ (p.GetChunkSize (juce, &size), AAX_ERROR_INVALID_CHUNK_ID);
    EXPECT_EQ (size, 0u);
    EXPECT_EQ (p.GetChunk (juce, early.record()), AAX_ERROR_INVALID_CHUNK_ID);
    EXPECT_EQ (p.SetChunk (juce, early.record()), AAX_ERROR_INVALID_CHUNK_ID);

    auto chunk = getChunk();
    auto* record = chunk.record();
    EXPECT_EQ (record->size, 36);
    EXPECT_EQ (record->version, -1);
    EXPECT_EQ (record->chunkId, elck);
    char name[32] = "Complete Controls State";
    EXPECT_EQ (std::memcmp (record->name, name, sizeof (name)), 0);
    const std::vector<unsigned char> expected {
        1, 1, 1, 1, 'd', '_', 'G', 'a', 'i', 'n', 0, 0, 0x3F, 0xD0, 0, 0, 0, 0, 0, 0, 'd', '_', 'T', 'r', 'i', 'm', 0, 0, 0x3F, 0xE0, 0, 0, 0, 0, 0, 0
    };
    EXPECT_EQ (chunk.data(), expected);
}

TEST_F (AAX_CEffectParametersTest, SettingAChunkAsksTheHostForEachValue)
{
    auto& p = start();

    // Gain as a double, Trim of the wrong type, and a bypass entry that must be ignored.
    const std::vector<unsigned char> data {
        1, 1, 1, 1, 'l', '_', 'M', 'a', 's', 't', 'e', 'r', 'B', 'y', 'p', 'a', 's', 's', 'I', 'D', 0, 0, 0, 0, 0, 0, 0, 1, 'd', '_', 'G', 'a', 'i', 'n', 0, 0, 0x3F, 0xE8, 0, 0, 0, 0, 0, 0, 'l', '_', 'T', 'r', 'i', 'm', 0, 0, 0, 0, 0, 1
    };
    ZuAaxHostChunk chunk (data);
    chunk.record()->chunkId = elck;

    EXPECT_EQ (p.SetChunk (elck, chunk.record()), AAX_SUCCESS);
    EXPECT_EQ (automationCalls(), (std::vector<std::string> { "touch Gain", "set Gain 0.75", "release Gain" }));
    host().automation()->drainInto (p);
    EXPECT_EQ (normalized ("Gain"), 0.75);
    EXPECT_EQ (normalized ("Trim"), 0.5);
    EXPECT_EQ (normalized ("MasterBypassID"), 0.0);

    // A record that is no chunk of ours is refused and sets nothing.
    ZuAaxHostChunk junk (std::vector<unsigned char> { 9, 9, 9, 9, 'd', '_' });
    host().log().clear();
    EXPECT_EQ (p.SetChunk (elck, junk.record()), AAX_ERROR_MALFORMED_CHUNK);
    EXPECT_EQ (p.SetChunk (elck, nullptr), AAX_ERROR_NULL_ARGUMENT);
    EXPECT_TRUE (automationCalls().empty());

    // One value no parameter can hold, or no entry of ours at all: nothing is
    // set, not even the good values beside it.
    const auto chunkOf = [] (std::vector<std::pair<const char*, double>> entries) {
        AAX_CChunkDataParser writer;
        for (const auto& [name, value] : entries)
            writer.AddDouble (name, value);
        ZuAaxHostChunk written ((size_t) writer.GetChunkDataSize());
        writer.GetChunkData (written.record());
        return written;
    };
    for (auto entries : { std::vector<std::pair<const char*, double>> { { "Gain", 0.9 }, { "Trim", std::numeric_limits<double>::quiet_NaN() } },
                          { { "Gain", 0.9 }, { "Trim", 1e300 } },
                          { { "Volume", 0.9 } } })
    {
        auto refused = chunkOf (entries);
        EXPECT_EQ (p.SetChunk (elck, refused.record()), AAX_ERROR_MALFORMED_CHUNK) << entries.back().first;
        refused.setSizeField (-1);
        EXPECT_EQ (p.SetChunk (elck, refused.record()), AAX_ERROR_INCORRECT_CHUNK_SIZE);
    }
    EXPECT_TRUE (automationCalls().empty());
}

TEST_F (AAX_CEffectParametersTest, ComparingFindsAnyChangedValue)
{
    auto& p = start();
    auto chunk = getChunk();
    bool equal = false;
    EXPECT_EQ (p.CompareChunk (chunk.record(), &equal), AAX_SUCCESS);
    EXPECT_TRUE (equal);

    // The bypass is not part of the comparison.
    p.UpdateParameterNormalized ("MasterBypassID", 1.0, 0);
    EXPECT_EQ (p.CompareChunk (chunk.record(), &equal), AAX_SUCCESS);
    EXPECT_TRUE (equal);

    p.UpdateParameterNormalized ("Trim", 0.6, 0);
    EXPECT_EQ (p.CompareChunk (chunk.record(), &equal), AAX_SUCCESS);
    EXPECT_FALSE (equal);

    // A chunk of another kind counts as equal.
    chunk.record()->chunkId = juce;
    equal = false;
    EXPECT_EQ (p.CompareChunk (chunk.record(), &equal), AAX_SUCCESS);
    EXPECT_TRUE (equal);
    EXPECT_EQ (p.CompareChunk (nullptr, &equal), AAX_ERROR_NULL_ARGUMENT);
}

TEST_F (AAX_CEffectParametersTest, ARefusedInitialisationKeepsItsResult)
{
    m_effect->m_effectInit = [] (ZuAaxTestEffect&) { return AAX_ERROR_INVALID_ARGUMENT; };
    EXPECT_EQ (m_effect->Initialize (host().unknown()), AAX_ERROR_INVALID_ARGUMENT);
}

TEST_F (AAX_CEffectParametersTest, MoreExclusionsThanParametersAreReported)
{
    startTrace();
    m_effect->m_effectInit = [] (ZuAaxTestEffect& effect) {
        effect.ParameterStore().AddParameter (ZuAaxTestEffect::makeFloat ("Gain", 0.0f));
        effect.ExcludeParameterFromChunk ("a");
        effect.ExcludeParameterFromChunk ("b");
        effect.ExcludeParameterFromChunk ("b");
        effect.ExcludeParameterFromChunk (nullptr);
        return AAX_SUCCESS;
    };
    EXPECT_EQ (m_effect->Initialize (host().unknown()), AAX_SUCCESS);
    EXPECT_EQ (assertions(), std::vector<std::string> { "AAX_CEffectParameters:128 mNumChunkedParameters >= 0" });

    AAX_CString bypass ("x");
    m_effect->GetMasterBypassParameterID (&bypass);
    EXPECT_STREQ (bypass.Get(), "");
}

TEST_F (AAX_CEffectParametersTest, APreviewParameterFollowsItsNotification)
{
    m_effect->m_effectInit = [] (ZuAaxTestEffect& effect) {
        effect.ParameterStore().AddParameter (new AAX_CParameter<bool> ("PreviewID", AAX_CString ("Preview"), false, AAX_CBinaryTaperDelegate<bool>(), AAX_CBinaryDisplayDelegate<bool> ("off", "on"), false));
        return AAX_SUCCESS;
    };
    auto& p = start();

    const int32_t five = 5;
    EXPECT_EQ (p.NotificationReceived (0x41535076, &five, 4), AAX_SUCCESS);
    EXPECT_EQ (automationCalls(), (std::vector<std::string> { "touch PreviewID", "set PreviewID 1", "release PreviewID" }));

    // Other notifications, and data too short to hold the flag, change nothing.
    host().log().clear();
    EXPECT_EQ (p.NotificationReceived (0x41587866, &five, 4), AAX_SUCCESS);
    EXPECT_EQ (p.NotificationReceived (0x41535076, &five, 2), AAX_SUCCESS);
    EXPECT_EQ (p.NotificationReceived (0x41535076, nullptr, 4), AAX_SUCCESS);
    EXPECT_TRUE (automationCalls().empty());
}

TEST_F (AAX_CEffectParametersTest, StepCountsBeyondASignedIntegerAreRefused)
{
    auto& p = start();
    AAX_IParameter* gain = nullptr;
    p.GetParameterObject ("Gain", &gain);
    gain->SetNumberOfSteps (0x80000000u);
    int32_t steps = 7;
    EXPECT_EQ (p.GetParameterStepCount ("Gain", &steps), AAX_ERROR_SIGNED_INT_OVERFLOW);
    EXPECT_EQ (steps, 7);
}

TEST_F (AAX_CEffectParametersTest, ASecondInitializeStartsAfresh)
{
    start();
    EXPECT_EQ (m_effect->Initialize (host().unknown()), AAX_SUCCESS);
    int32_t count = 0;
    m_host->GetParameterCount (&count);
    EXPECT_EQ (count, 3);
    EXPECT_EQ (m_host->SetParameterNormalized ("Gain", 0.5), AAX_SUCCESS);
    EXPECT_EQ (host().automation()->drainInto (*m_host), 1);
    EXPECT_EQ (normalized ("Gain"), 0.5);
}

// Under ThreadSanitizer too: hosts call the chunk entries from several threads;
// the entries share one parser, so the object serialises them.
TEST_F (AAX_CEffectParametersTest, ChunkEntriesFromSeveralThreads)
{
    auto& p = start();
    const auto reference = getChunk();

    std::vector<std::thread> threads;
    std::atomic<int> failures { 0 };
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back ([&p, &failures, referenceData = reference.data()] {
            for (int i = 0; i < 200; ++i)
            {
                uint32_t size = 0;
                if (p.GetChunkSize (elck, &size) != AAX_SUCCESS || size != referenceData.size())
                    ++failures;

                // Another thread may ask for a size between ours and our GetChunk: it is the same size.
                ZuAaxHostChunk chunk (size);
                if (p.GetChunk (elck, chunk.record()) != AAX_SUCCESS || chunk.data() != referenceData)
                    ++failures;

                bool equal = false;
                if (p.CompareChunk (chunk.record(), &equal) != AAX_SUCCESS || ! equal)
                    ++failures;
                if (p.SetChunk (elck, chunk.record()) != AAX_SUCCESS)
                    ++failures;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (failures.load(), 0);
    EXPECT_EQ (host().automation()->pendingRequests(), 4u * 200u * 2u);
}
