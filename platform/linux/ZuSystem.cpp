/*
 * Sends debug text to one process-wide capture callback or else to stderr, with one mutex guarding
 * the callback and each write; setDebugOutputCapture returns the old callback so a caller can
 * restore it.
 */
#include "zu_platform/ZuSystem.h"

#include <cstdio>
#include <mutex>
#include <unistd.h>

namespace zu::platform
{
namespace
{
std::mutex& captureLock()
{
    static std::mutex lock;
    return lock;
}

std::function<void (const std::string&)>& capture()
{
    static std::function<void (const std::string&)> fn;
    return fn;
}
} // namespace

void writeDebugOutput (const std::string& message)
{
    // The capture runs with the lock held, so it must not call writeDebugOutput or
    // setDebugOutputCapture.
    std::lock_guard<std::mutex> sl (captureLock());
    if (capture())
    {
        capture() (message);
        return;
    }

    std::fprintf (stderr, "%s%s", message.c_str(), (! message.empty() && message.back() == '\n') ? "" : "\n");
    std::fflush (stderr);
}

std::function<void (const std::string&)> setDebugOutputCapture (std::function<void (const std::string&)> fn)
{
    std::lock_guard<std::mutex> sl (captureLock());
    auto previous = std::move (capture());
    capture() = std::move (fn);
    return previous;
}

std::string machineName()
{
    char name[256] = {};
    // Passing one byte less than the buffer keeps its last zero, so name stays terminated even
    // when the host name is cut short.
    if (::gethostname (name, sizeof (name) - 1) != 0 || name[0] == 0)
        return "unknown";
    return name;
}

} // namespace zu::platform
