#pragma once

#include <cstddef>
#include <cstdint>

class ZuJuceProcessorBase;

namespace zu::fuzz
{

/** Feeds untrusted bytes through the preset reader as a ".zup" file would be:
    parse, read into a record bound to the processor, apply; then as the file
    of a preset the processor loads (under the temporary home's preset root).
    Also escapes the bytes as a preset name.
    @returns false when an invariant breaks (a value outside 0..1 or not a
             number reaches the record or the processor, an escape that is
             not idempotent, a file that does not read becoming the current
             preset, a name no file can have finding a listed preset).
             Crashes and sanitizer reports speak for themselves. */
bool fuzzPresetFile (ZuJuceProcessorBase& processor, const std::uint8_t* data, std::size_t size);

} // namespace zu::fuzz
