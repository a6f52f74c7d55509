#pragma once

#include <string>

/** Where the hub client (vorncom::IVorn's loading and connecting, plain C++)
    sends the lines it logs: one sink per process, chosen at run time.

    Until someone chooses, lines go to the standard error stream. The
    framework core's first processor adopts JUCE's logger as the sink (the
    process log; see writeHubClientLineToLog) unless the program chose one
    before: a host tool sets its own, a test whichever it reads back.
    Debug-only messages do not come here; they go to the platform's debug
    output.

    Threads: any thread may log or change the sink; a line logged while the
    sink changes goes to the old or the new one.
*/
namespace zu
{
using HubClientLogSink = void (*) (const std::string& message);

/** Sends the line to the current sink. */
void writeHubClientLog (const std::string& message);

/** Makes sink the process's; null goes back to the standard error stream. */
void setHubClientLogSink (HubClientLogSink sink) noexcept;

/** Makes sink the process's unless one was set before (the framework core's call). */
void adoptHubClientLogSink (HubClientLogSink sink) noexcept;
} // namespace zu
