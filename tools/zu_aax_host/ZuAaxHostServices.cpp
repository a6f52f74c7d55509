#include "ZuAaxHostServices.h"

#include <cstdio>

AAX_Result ZuAaxHostServices::Trace (uint32_t priority, const char* text)
{
    return record (1, 2, { priorityText (priority), zu::aax_host::text (text) });
}

std::string ZuAaxHostServices::priorityText (uint32_t priority)
{
    char buffer[12];
    std::snprintf (buffer, sizeof (buffer), "0x%08X", priority);
    return buffer;
}
