#pragma once

#include <cstdint>

/** The plug-in IDs of an effect's components: a base code ('VP00') plus the
    component's index, with the last character kept to the characters a host
    accepts. 63 values per third character; with a base ending in "00" the
    indices 0 to 125 give distinct IDs.

    Threads: any (writes to the log and the host only on failure).
*/
namespace zu::aax
{

/** The plug-in ID for code (a base plus a component index), or -1 (all bits
    set) when the code runs past the characters there are; that failure is
    logged and reported to the host as an assertion. */
uint32_t nextPlugInId (uint32_t code);

} // namespace zu::aax
