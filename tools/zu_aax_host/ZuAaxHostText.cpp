#include "ZuAaxHostText.h"

#include "ZuAaxHostObjectBase.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>

namespace zu::aax_host
{

std::string text (int32_t value) { return std::to_string (value); }
std::string text (uint32_t value) { return std::to_string (value); }
std::string text (int64_t value) { return std::to_string (value); }
std::string text (bool value) { return value ? "true" : "false"; }

std::string text (double value)
{
    // The fewest digits that read back as the same double, whatever the locale.
    char buffer[40];
    const auto end = std::to_chars (buffer, buffer + sizeof (buffer), value).ptr;
    return std::string (buffer, end);
}

std::string text (const char* value) { return value != nullptr ? value : "null"; }

std::string text (const void* value)
{
    if (value == nullptr)
        return "null";

    auto name = ZuAaxHostObjectBase::nameOf (value);
    if (! name.empty())
        return name;

    char buffer[24];
    std::snprintf (buffer, sizeof (buffer), "0x%" PRIxPTR, (uintptr_t) value);
    return buffer;
}

std::string text (const zu::aax::Uid& value)
{
    char buffer[40];
    std::snprintf (buffer, sizeof (buffer), "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", value.data1, value.data2, value.data3, value.data4[0], value.data4[1], value.data4[2], value.data4[3], value.data4[4], value.data4[5], value.data4[6], value.data4[7]);
    return buffer;
}

std::string text (zu::aax::ProcPtr value) { return text (reinterpret_cast<const void*> (value)); }

std::string bytes (const void* data, uint32_t size)
{
    std::string result;
    const auto* byte = static_cast<const unsigned char*> (data);
    for (uint32_t i = 0; i < size && byte != nullptr; ++i)
    {
        char buffer[4];
        std::snprintf (buffer, sizeof (buffer), "%02X", byte[i]);
        result += (i > 0 ? " " : "") + std::string (buffer);
    }
    return result;
}

std::string fourCharacters (uint32_t code)
{
    std::string result;
    for (int shift = 24; shift >= 0; shift -= 8)
        result += (char) ((code >> shift) & 0xFF);
    return result;
}

} // namespace zu::aax_host
