#pragma once

#include <string>

/** Where the hub client (vorncom::IVorn's loading and connecting, plain C++)
    sends the lines it logs.

    The framework core defines it over JUCE's logger (the process log once a
    processor exists, else the debug output). A program that links the client
    without the framework core (the hub's own tests) defines it itself.
    Debug-only messages do not come here; they go to the platform's debug output.
*/
namespace zu
{
void writeHubClientLog (const std::string& message);
}
