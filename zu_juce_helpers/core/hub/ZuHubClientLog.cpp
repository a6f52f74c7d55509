#include "core/hub/ZuHubClientLog.h"

#include <juce_core/juce_core.h>

namespace zu
{
void writeHubClientLog (const std::string& message)
{
    juce::Logger::writeToLog (juce::String::fromUTF8 (message.c_str()));
}
} // namespace zu
