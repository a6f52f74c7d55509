#include "ZuFuzzAaxChunk.h"

#include "AAX_CChunkDataParser.h"
#include "ZuAaxHostChunk.h"

#include <climits>

namespace
{
bool sameValues (const std::vector<AAX_ChunkValue>& a, const std::vector<AAX_ChunkValue>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].type != b[i].type || a[i].name != b[i].name || a[i].number != b[i].number || a[i].text != b[i].text)
            return false;
    return true;
}

bool hasUnknownEntries (const std::vector<AAX_ChunkValue>& values)
{
    for (const auto& value : values)
        if (value.type == AAX_ChunkValue::unknownType)
            return true;
    return false;
}
} // namespace

namespace zu::fuzz
{

bool fuzzAaxChunk (const std::uint8_t* data, std::size_t size)
{
    if (size > (std::size_t) INT32_MAX)
        return true;

    ZuAaxHostChunk input (std::vector<unsigned char> (data, data + size));
    AAX_CChunkDataParser parser;
    parser.ReadChunkData (input.record());

    const int32_t needed = parser.GetChunkDataSize();
    if (needed < 4)
        return false;

    ZuAaxHostChunk output ((size_t) needed);
    output.setSizeField (-1);
    if (parser.GetChunkData (output.record()) != AAX_SUCCESS || output.sizeField() != needed)
        return false;

    // An unrecognised entry loses its prefix on the way out; everything else comes back as it was.
    AAX_CChunkDataParser again;
    again.ReadChunkData (output.record());
    return hasUnknownEntries (parser.Values()) || sameValues (parser.Values(), again.Values());
}

} // namespace zu::fuzz

#if ZU_FUZZ_MAIN
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (! zu::fuzz::fuzzAaxChunk (data, size))
        __builtin_trap();
    return 0;
}
#endif
