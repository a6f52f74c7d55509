#pragma once

#include <cstddef>
#include <cstdint>

namespace zu::fuzz
{

/** Hands untrusted bytes to the 'elck' chunk reader as the data of a record
    the host gives back (the record holds exactly those bytes), writes what
    was read into a record of exactly the size the writer asks for, and reads
    that again.
    @returns false when an invariant breaks: the write fails or reports
             another size, or (when every entry was recognised) the second
             read differs from the first. Reads or writes past a record are
             the sanitizers' to catch.

    Threads: any; each call works on records of its own. */
bool fuzzAaxChunk (const std::uint8_t* data, std::size_t size);

} // namespace zu::fuzz
