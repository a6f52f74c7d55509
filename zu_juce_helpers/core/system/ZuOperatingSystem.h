#pragma once

#include <juce_core/juce_core.h>

/** Which operating system runs the plug-in, for log lines and the feedback page.

    The type codes name Windows releases (0x200 + n); 0 is any other system.
    The mapping from a Windows version to a code is a pure function so that
    every case can be checked anywhere. On other systems the name is the
    running system's own ("Debian GNU/Linux 12 (bookworm)").

    Threads: any thread may call these except the audio thread (they read
    system files and allocate); the type mapping is pure.
*/
namespace ZuOperatingSystemType
{
constexpr int unknown = 0;
constexpr int windows2000 = 0x201;
constexpr int windowsXP = 0x202;
constexpr int windowsVista = 0x203;
constexpr int windows7 = 0x204;
constexpr int windows80 = 0x205;
constexpr int windows81 = 0x206;
constexpr int windows10 = 0x207;
constexpr int windows11 = 0x208;
} // namespace ZuOperatingSystemType

/** A Windows version number; all zero on other systems. */
struct ZuWindowsVersion
{
    int major = 0;
    int minor = 0;
    int build = 0;
};

/** The running Windows version; all zero on other systems. */
ZuWindowsVersion readWindowsVersion();

/** The type code of a Windows version (0 when not recognised). */
int getOperatingSystemType (int major, int minor, int build) noexcept;

/** The type code of the running system. */
int getOperatingSystemType();

/** "Windows 2000" ... "Windows 11" for a type code; "Unknown OS" for any other. */
juce::String getOperatingSystemName (int type);

/** The running system's name: the Windows release name, else the system's own
    name (os-release, else the kernel's name and release), else "Unknown OS". */
juce::String getOperatingSystemName();

/** The system name in the text of an os-release file: PRETTY_NAME, else NAME and
    VERSION_ID; empty when it has neither. */
juce::String parseOsReleaseName (const juce::String& osReleaseText);
