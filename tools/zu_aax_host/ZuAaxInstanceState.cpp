#include "ZuAaxInstanceState.h"

#include "ZuAaxHostChunk.h"
#include "ZuAaxHostString.h"
#include "ZuAaxHostText.h"

namespace zu::aax_host
{

namespace
{
void note (std::string* problem, const std::string& what)
{
    if (problem != nullptr && problem->empty())
        *problem = what;
}
} // namespace

std::vector<std::string> parameterIds (AAX_IACFEffectParameters& instance)
{
    int32_t count = 0;
    if (instance.GetParameterCount (&count) != AAX_SUCCESS)
        return {};

    std::vector<std::string> ids;
    for (int32_t i = 0; i < count; ++i)
    {
        ZuAaxHostString id;
        if (instance.GetParameterIDAtIndex (i, &id) == AAX_SUCCESS)
            ids.push_back (id.text());
    }
    return ids;
}

std::vector<unsigned char> chunkData (AAX_IACFEffectParameters& instance, uint32_t chunkId, std::string* problem)
{
    uint32_t size = 0;
    if (const AAX_Result result = instance.GetChunkSize (chunkId, &size); result != AAX_SUCCESS)
    {
        note (problem, "GetChunkSize (" + fourCharacters (chunkId) + ") answered " + std::to_string (result));
        return {};
    }

    ZuAaxHostChunk chunk (size);
    if (const AAX_Result result = instance.GetChunk (chunkId, chunk.record()); result != AAX_SUCCESS)
    {
        note (problem, "GetChunk (" + fourCharacters (chunkId) + ") answered " + std::to_string (result));
        return {};
    }
    if (chunk.sizeField() != (int32_t) size)
        note (problem, "GetChunk (" + fourCharacters (chunkId) + ") wrote size " + std::to_string (chunk.sizeField()) + " after " + std::to_string (size));
    return chunk.data();
}

InstanceState stateOf (AAX_IACFEffectParameters& instance)
{
    InstanceState state;
    for (const auto& id : parameterIds (instance))
    {
        double value = -1.0;
        if (const AAX_Result result = instance.GetParameterNormalized (id.c_str(), &value); result != AAX_SUCCESS)
            note (&state.problem, "GetParameterNormalized (" + id + ") answered " + std::to_string (result));
        state.values.emplace_back (id, value);
    }
    state.controls = chunkData (instance, controlsChunkId, &state.problem);
    state.state = chunkData (instance, stateChunkId, &state.problem);
    return state;
}

} // namespace zu::aax_host
