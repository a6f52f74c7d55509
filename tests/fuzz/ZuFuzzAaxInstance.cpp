#include "ZuFuzzAaxInstance.h"

#include "ZuAaxBundle.h"
#include "ZuAaxHostChunk.h"
#include "ZuAaxHostEffectDescriptor.h"
#include "ZuAaxHostText.h"
#include "ZuAaxInstanceState.h"
#include "ZuAaxStandInHost.h"

#include <cstring>
#include <vector>

namespace zu::fuzz
{

namespace
{
using Instance = AAX_IACFEffectParameters_V4;

constexpr uint32_t otherChunkId = 0x7A7A7A7A; // 'zzzz': neither chunk of ours
constexpr size_t headerBytes = 5;

/** The answers a chunk entry may give a record that is not null. */
bool isChunkAnswer (AAX_Result result)
{
    return result == AAX_SUCCESS || result == AAX_ERROR_INVALID_CHUNK_ID || result == AAX_ERROR_INCORRECT_CHUNK_SIZE || result == AAX_ERROR_MALFORMED_CHUNK;
}
} // namespace

/** One bundle with its own stand-in host and one initialised instance. */
struct AaxInstanceFuzzer::Live
{
    explicit Live (const std::string& library)
        : bundle (std::make_unique<ZuAaxBundle> (library))
    {
        if (! bundle->loaded())
        {
            error = bundle->error();
            return;
        }
        bundle->startup (host.unknown());

        IACFUnknown* definition = nullptr;
        if (bundle->registerPlugin (host.unknown(), &definition) != AAX_SUCCESS)
        {
            error = library + ": registration failed";
            return;
        }
        if (definition != nullptr)
            definition->Release();

        auto* effect = host.componentFactory()->made<ZuAaxHostEffectDescriptor> ("effectDescriptor#1");
        auto* create = effect != nullptr ? reinterpret_cast<IACFUnknown* (*) ()> (effect->procedure (0)) : nullptr;
        IACFUnknown* made = create != nullptr ? create() : nullptr;
        void* raw = nullptr;
        if (made == nullptr || made->QueryInterface (zu::aax::uid::effectParametersV4, &raw) != AAX_SUCCESS)
        {
            error = library + ": no instance";
            return;
        }
        instance = static_cast<Instance*> (raw);
        if (instance->Initialize (host.unknown()) != AAX_SUCCESS)
            error = library + ": the instance did not initialise";
    }

    ~Live()
    {
        if (instance != nullptr)
        {
            instance->Uninitialize();
            instance->Release();
        }
        if (bundle->loaded())
            bundle->shutdown (nullptr);
    }

    // The host outlives the library, which gives its references back at shutdown.
    ZuAaxStandInHost host;
    std::unique_ptr<ZuAaxBundle> bundle;
    Instance* instance = nullptr;
    std::string error;
};

AaxInstanceFuzzer::AaxInstanceFuzzer (const std::string& pivloLibrary, const std::string& brixelLibrary)
    : m_pivlo (std::make_unique<Live> (pivloLibrary)),
      m_brixel (std::make_unique<Live> (brixelLibrary))
{
    m_error = ! m_pivlo->error.empty() ? m_pivlo->error : m_brixel->error;
}

AaxInstanceFuzzer::~AaxInstanceFuzzer() = default;

std::string AaxInstanceFuzzer::check (const std::uint8_t* data, std::size_t size)
{
    m_lastWasTaken = false;
    if (! m_error.empty() || size < headerBytes)
        return m_error;

    const uint8_t selector = data[0];
    Live& live = (selector & 0x08) != 0 ? *m_brixel : *m_pivlo;
    Instance& instance = *live.instance;
    const bool compare = (selector & 0x04) != 0;
    const uint32_t kind = selector & 0x03u;
    const uint32_t chunkId = kind == 1 ? zu::aax_host::stateChunkId : kind == 3 ? otherChunkId
                                                                                : zu::aax_host::controlsChunkId;
    const uint32_t recordId = kind == 2 ? zu::aax_host::stateChunkId : chunkId;

    int32_t sizeArgument = 0;
    std::memcpy (&sizeArgument, data + 1, sizeof (sizeArgument));
    std::vector<unsigned char> bytes (data + headerBytes, data + size);
    int32_t sizeField = sizeArgument;
    if (sizeArgument >= 0)
    {
        bytes.resize (bytes.size() - (size_t) sizeArgument % (bytes.size() + 1));
        sizeField = (int32_t) bytes.size();
    }
    ZuAaxHostChunk record (bytes);
    record.record()->chunkId = recordId;
    record.setSizeField (sizeField);

    const auto before = zu::aax_host::stateOf (instance);
    if (! before.problem.empty())
        return "before the input: " + before.problem;
    live.host.log().clear();

    AAX_Result result = AAX_SUCCESS;
    if (compare)
    {
        bool equal = false;
        result = instance.CompareChunk (record.record(), &equal);
        if (result != AAX_SUCCESS)
            return "CompareChunk answered " + std::to_string (result);
    }
    else
    {
        result = instance.SetChunk (chunkId, record.record());
        if (! isChunkAnswer (result))
            return "SetChunk answered " + std::to_string (result);
        m_lastWasTaken = result == AAX_SUCCESS;
    }

    // Whatever the instance asked the host for is granted, as a host would.
    live.host.automation()->drainInto (instance);
    const auto after = zu::aax_host::stateOf (instance);
    live.host.log().clear();
    if (! after.problem.empty())
        return "after the input: " + after.problem;
    if (! m_lastWasTaken && after != before)
        return std::string (compare ? "a comparison" : "a refused restore (" + std::to_string (result) + ")") + " changed what the host sees";
    for (const auto& [id, value] : after.values)
        if (! (value >= 0.0 && value <= 1.0))
            return id + " holds " + std::to_string (value);
    return m_lastWasTaken ? restoresItsOwnChunks (live, after) : std::string();
}

std::string AaxInstanceFuzzer::restoresItsOwnChunks (Live& live, const zu::aax_host::InstanceState& state)
{
    // Whatever the instance took, what it writes now it takes back whole.
    for (const auto& [chunkId, data] : { std::pair (zu::aax_host::stateChunkId, state.state), std::pair (zu::aax_host::controlsChunkId, state.controls) })
    {
        ZuAaxHostChunk own (data);
        own.record()->chunkId = chunkId;
        if (const AAX_Result result = live.instance->SetChunk (chunkId, own.record()); result != AAX_SUCCESS)
            return "its own " + zu::aax_host::fourCharacters (chunkId) + " chunk answered " + std::to_string (result);
        live.host.automation()->drainInto (*live.instance);
    }
    const auto again = zu::aax_host::stateOf (*live.instance);
    live.host.log().clear();
    if (again.values != state.values)
        return "its own chunks gave other values back";
    return {};
}

} // namespace zu::fuzz

#if ZU_FUZZ_MAIN
#include "ZuTestEnvironment.h"

#include <cstdio>
#include <cstdlib>

namespace
{
zu::fuzz::AaxInstanceFuzzer& fuzzer()
{
    static zu::fuzz::AaxInstanceFuzzer instances (ZU_PIVLO_LIBRARY, ZU_BRIXEL_LIBRARY);
    return instances;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    zu::test::setUpTemporaryHome();
    if (! fuzzer().error().empty())
    {
        std::fprintf (stderr, "%s\n", fuzzer().error().c_str());
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto problem = fuzzer().check (data, size);
    if (! problem.empty())
    {
        std::fprintf (stderr, "%s\n", problem.c_str());
        __builtin_trap();
    }
    return 0;
}
#endif
