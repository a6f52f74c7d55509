/*
 * Counts process-log users with an atomic counter, opens no support log, and reports the computer
 * name through juce::SystemStats.
 */
#include "core/ZuLogFiles.h"

// Interim: the log files arrive separately.
namespace
{
std::atomic<int> users { 0 };
}

void openProcessLog (int) { ++users; }
void closeProcessLog() { --users; }
int getProcessLogUserCount() { return users; }
std::unique_ptr<juce::FileLogger> openSupportLog() { return {}; }
juce::String getMachineName() { return juce::SystemStats::getComputerName(); }
