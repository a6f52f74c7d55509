#pragma once

#include <cstddef>
#include <cstdint>

namespace zu::fuzz
{

/** Feeds untrusted bytes through the update check's reading of the web
    service's answer (and through the version-number parser).
    @returns false when an invariant breaks: an answer without the product's
             entry that is not an error, or a version that does not compare
             as equal to itself. */
bool fuzzVersionAnswer (const std::uint8_t* data, std::size_t size);

} // namespace zu::fuzz
