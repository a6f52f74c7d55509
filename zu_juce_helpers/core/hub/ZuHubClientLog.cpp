/*
 * Keeps the process's hub log sink in an atomic function pointer that starts at a writer to
 * standard error. writeHubClientLog loads the pointer and calls it, setHubClientLogSink replaces
 * it outright, and adoptHubClientLogSink replaces it only while it is still that default.
 */
#include "core/hub/ZuHubClientLog.h"

#include <atomic>
#include <cstdio>

namespace zu
{
namespace
{
void writeToStandardError (const std::string& message)
{
    std::fprintf (stderr, "%s\n", message.c_str());
}

// Constant-initialised, so that a program may set it from a static initialiser.
std::atomic<HubClientLogSink> currentSink { &writeToStandardError };
} // namespace

void writeHubClientLog (const std::string& message)
{
    currentSink.load (std::memory_order_acquire) (message);
}

void setHubClientLogSink (HubClientLogSink sink) noexcept
{
    currentSink.store (sink != nullptr ? sink : &writeToStandardError, std::memory_order_release);
}

void adoptHubClientLogSink (HubClientLogSink sink) noexcept
{
    HubClientLogSink expected = &writeToStandardError;
    // A failed exchange leaves any sink already chosen in place.
    currentSink.compare_exchange_strong (expected, sink != nullptr ? sink : &writeToStandardError, std::memory_order_acq_rel);
}
} // namespace zu
