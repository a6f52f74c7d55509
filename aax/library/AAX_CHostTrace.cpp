#include "AAX_CHostTrace.h"

#include "AAX_VHostServices.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace
{
// Atomic so that a line traced on another thread sees a complete object;
// lifetime is still the caller's affair (see the class note).
std::atomic<AAX_VHostServices*> installedServices { nullptr };
} // namespace

void AAX_CHostTrace::Set (IACFUnknown* hostUnknown)
{
    if (hostUnknown != nullptr)
    {
        if (installedServices.load() == nullptr)
            installedServices.store (new AAX_VHostServices (hostUnknown));
    }
    else
    {
        delete installedServices.exchange (nullptr);
    }
}

AAX_Result AAX_CHostTrace::Trace (uint32_t priority, const char* format, ...)
{
    auto* services = installedServices.load();
    if (services == nullptr)
        return AAX_SUCCESS;

    // 512: the host's line limit, terminator included.
    char text[512];
    va_list args;
    va_start (args, format);
    const int written = std::vsnprintf (text, sizeof (text), format, args);
    va_end (args);

    if (written < 0)
        return AAX_ERROR_TRACE_FORMAT;

    return services->Trace (priority, text);
}

void AAX_CHostTrace::ReportAssertion (const char* file, int32_t line, const char* condition)
{
    if (auto* services = installedServices.load())
        services->ReportAssertion (file, line, condition, 1);
}

AAX_VHostServices* AAX_CHostTrace::Services() noexcept { return installedServices.load(); }
