#pragma once

#include <functional>
#include <string>

/** Odds and ends the framework asks of the system: the debugger output
    channel (OutputDebugString on Windows; stderr here) and the machine name.
*/
namespace zu::platform
{

/** Writes one message to the debug output: stderr, or the capture when one is set. */
void writeDebugOutput (const std::string& message);

/** Redirects the debug output of this library copy (tests); an empty function restores stderr.
    @returns the previous capture. */
std::function<void (const std::string&)> setDebugOutputCapture (std::function<void (const std::string&)> capture);

/** The machine's name (the host name), or "unknown". */
std::string machineName();

} // namespace zu::platform
