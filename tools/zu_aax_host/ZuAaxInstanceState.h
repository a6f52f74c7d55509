#pragma once

#include "zu_aax/ZuAaxInterfaces.h"

#include <string>
#include <utility>
#include <vector>

namespace zu::aax_host
{

/** What a host can see of an instance's state: every parameter's
    normalized value by ID, in the instance's order, and the data of its
    'elck' and 'juce' chunks, byte for byte.

    Threads: the thread that drives the instance.
*/
struct InstanceState
{
    std::vector<std::pair<std::string, double>> values;
    std::vector<unsigned char> controls;
    std::vector<unsigned char> state;
    /** What went wrong while reading (an entry that failed), or "". */
    std::string problem;

    bool operator== (const InstanceState& other) const { return values == other.values && controls == other.controls && state == other.state; }
    bool operator!= (const InstanceState& other) const { return ! (*this == other); }
};

inline constexpr uint32_t controlsChunkId = 0x656C636B; // 'elck'
inline constexpr uint32_t stateChunkId = 0x6A756365; // 'juce'

/** The instance's parameter IDs, in its order (empty when it cannot count them). */
std::vector<std::string> parameterIds (AAX_IACFEffectParameters& instance);

/** A chunk's data as a host reads it: its size, then a record of that size.
    Empty, with problem set, when either step fails. */
std::vector<unsigned char> chunkData (AAX_IACFEffectParameters& instance, uint32_t chunkId, std::string* problem = nullptr);

/** Everything above at once. */
InstanceState stateOf (AAX_IACFEffectParameters& instance);

} // namespace zu::aax_host
