#pragma once

#include <juce_core/juce_core.h>

/** Which host application loaded the plug-in, from the path of its executable.

    The host type is a small code from a fixed table of known hosts (0 when
    none matches); callers that ask often keep it in a function-local static.
    Every function without a path argument asks the system for the running
    host; the overloads with a path answer for that path (a full path with the
    platform's separator).

    Threads: any thread may call them except the audio thread (they ask the
    system and allocate).
*/

/** The full path of the host executable. */
juce::String getHostPath();

/** The host executable's file name up to its first "." (the whole name when it has none). */
juce::String getHostAppName();
juce::String getHostAppName (const juce::String& hostPath);

/** The host type code of the running host, or of the host at that path. */
int getHostType();
int getHostType (const juce::String& hostPath);

/** The host executable's file name contains "Pro Tools" or "ProTools", ignoring case. */
bool isHostProTools();
bool isHostProTools (const juce::String& hostPath);

/** The host executable's file name contains "Live" or "Ableton", ignoring case. */
bool isHostAbleton();
bool isHostAbleton (const juce::String& hostPath);
