#pragma once

#include "zu_aax/ZuAaxInterfaces.h"

#include <string>

/** How the stand-in host writes the arguments it records. Pointers to
    stand-in objects read as the object's name ("propertyMap#2"), other
    pointers as hex, null as "null"; texts as they are; doubles in the
    shortest form that reads back exactly; identifiers in braced form.

    Threads: any.
*/
namespace zu::aax_host
{
std::string text (int32_t value);
std::string text (uint32_t value);
std::string text (int64_t value);
std::string text (bool value);
std::string text (double value);
std::string text (const char* value);
std::string text (const void* value);
std::string text (const zu::aax::Uid& value);
std::string text (zu::aax::ProcPtr value);
/** size bytes as two-digit hex, separated by blanks: "01 00 00 00". */
std::string bytes (const void* data, uint32_t size);
/** A four-character code as its characters: 'elck'. */
std::string fourCharacters (uint32_t code);
} // namespace zu::aax_host
