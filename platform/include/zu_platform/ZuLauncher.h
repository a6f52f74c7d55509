#pragma once

#include <functional>
#include <string>

/** Opening a web address, a document or a folder with the desktop's default
    application, as Windows' ShellExecute "open" would: here the program of
    $ZU_LAUNCH_COMMAND (default "xdg-open") with the target as its one
    argument, started directly (never through a shell), detached from this
    process (no zombie, no wait for the application to end), with its
    standard streams on /dev/null.

    Threads: any; launches do not block beyond starting the program.
*/
namespace zu::platform
{

/** Starts the default application on the target.
    @returns whether the launcher program could be started (not whether the
    application found something to open). An empty target starts nothing. */
bool openWithDefaultApplication (const std::string& target);

/** Diverts launches of this library copy to a function (tests): it gets the
    target and answers for the launch. An empty function restores launching.
    @returns the previous capture. */
std::function<bool (const std::string&)> setLaunchCapture (std::function<bool (const std::string&)> capture);

} // namespace zu::platform
