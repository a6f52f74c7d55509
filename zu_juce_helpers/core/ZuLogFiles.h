/*
 * Declares process-log user counting, the support-log opener and the machine-name query.
 */
#pragma once

#include <juce_core/juce_core.h>

void openProcessLog (int wrapperTypeNumber);
void closeProcessLog();
int getProcessLogUserCount();
std::unique_ptr<juce::FileLogger> openSupportLog();
juce::String getMachineName();
