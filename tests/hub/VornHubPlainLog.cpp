// The hub client's log for test programs without the framework core (and so
// without JUCE's logger): straight to stderr.

#include <core/hub/ZuHubClientLog.h>

#include <cstdio>

namespace zu
{
void writeHubClientLog (const std::string& message)
{
    std::fprintf (stderr, "%s\n", message.c_str());
}
} // namespace zu
