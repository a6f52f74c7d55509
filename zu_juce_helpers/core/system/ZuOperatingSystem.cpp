/*
 * Names the operating system. Here readWindowsVersion gives all zeros, so getOperatingSystemType
 * gives unknown, and getOperatingSystemName falls back to the os-release name, then to the uname
 * kernel name with its release, then to "Unknown OS". The mapping from a Windows major, minor and
 * build to a type, and from a type to its display name, still serves callers that pass the numbers
 * themselves.
 */
#include "core/system/ZuOperatingSystem.h"

#include <sys/utsname.h>

namespace
{
/** A value of an os-release line: unquoted, or in single or double quotes with backslash escapes. */
juce::String unquote (juce::String value)
{
    // The value is trimmed first, so spaces around it do not hide the quotes; fewer than two
    // characters cannot hold a pair of quotes.
    value = value.trim();
    if (value.length() < 2)
        return value;

    const auto quote = value[0];
    // Both ends must carry the same quote; a value such as "abc' comes back as it stands, quotes
    // included.
    if ((quote != '"' && quote != '\'') || value.getLastCharacter() != quote)
        return value;

    juce::String result;
    for (int i = 1; i < value.length() - 1; ++i)
    {
        auto c = value[i];
        // A backslash takes the next character literally, so "a\"b" becomes a"b; a backslash just
        // before the closing quote is kept as it is.
        if (c == '\\' && i + 1 < value.length() - 1)
            c = value[++i];
        result += juce::String::charToString (c);
    }
    return result;
}

juce::String readOsReleaseFile()
{
    // The standard place, then the vendor's fallback.
    for (auto* path : { "/etc/os-release", "/usr/lib/os-release" })
    {
        const juce::File file (path);
        // The first file that exists wins, even if it holds none of the name keys.
        if (file.existsAsFile())
            return file.loadFileAsString();
    }

    return {};
}

juce::String kernelName()
{
    struct utsname names
    {};
    // If uname fails the result is an empty string, and the caller moves on to "Unknown OS".
    if (::uname (&names) != 0)
        return {};

    return (juce::String (names.sysname) + " " + juce::String (names.release)).trim();
}
} // namespace

//==============================================================================
ZuWindowsVersion readWindowsVersion()
{
    // There is no Windows version here; the record stays all zero.
    return {};
}

int getOperatingSystemType (int major, int minor, int build) noexcept
{
    namespace T = ZuOperatingSystemType;

    switch (major)
    {
        case 10:
            // Windows 10 and 11 share major 10 and differ by build: 19045 gives windows10, and
            // 22631 gives windows11.
            return build < 22000 ? T::windows10 : T::windows11;

        case 6:
            switch (minor)
            {
                case 0:
                    return T::windowsVista;
                case 1:
                    return T::windows7;
                case 2:
                    return T::windows80;
                case 3:
                    return T::windows81;
                default:
                    return T::unknown;
            }

        case 5:
            switch (minor)
            {
                case 0:
                    return T::windows2000;
                case 1:
                    return T::windowsXP;
                default:
                    return T::unknown;
            }

        default:
            return T::unknown;
    }
}

int getOperatingSystemType()
{
    const auto version = readWindowsVersion();
    return getOperatingSystemType (version.major, version.minor, version.build);
}

juce::String getOperatingSystemName (int type)
{
    namespace T = ZuOperatingSystemType;

    switch (type)
    {
        case T::windows2000:
            return "Windows 2000";
        case T::windowsXP:
            return "Windows XP";
        case T::windowsVista:
            return "Windows Vista";
        case T::windows7:
            return "Windows 7";
        case T::windows80:
            return "Windows 8.0";
        case T::windows81:
            return "Windows 8.1";
        case T::windows10:
            return "Windows 10";
        case T::windows11:
            return "Windows 11";
        default:
            return "Unknown OS";
    }
}

juce::String getOperatingSystemName()
{
    if (const auto type = getOperatingSystemType(); type != ZuOperatingSystemType::unknown)
        return getOperatingSystemName (type);

    if (auto name = parseOsReleaseName (readOsReleaseFile()); name.isNotEmpty())
        return name;

    if (auto name = kernelName(); name.isNotEmpty())
        return name;

    return getOperatingSystemName (ZuOperatingSystemType::unknown);
}

juce::String parseOsReleaseName (const juce::String& osReleaseText)
{
    juce::String prettyName, name, versionId;

    for (const auto& line : juce::StringArray::fromLines (osReleaseText))
    {
        // A line without "=" becomes a key that is the whole line with an empty value, so blank
        // and comment lines match no key; when a key repeats, its last value is kept.
        const auto key = line.upToFirstOccurrenceOf ("=", false, false).trim();
        const auto value = unquote (line.fromFirstOccurrenceOf ("=", false, false));

        if (key == "PRETTY_NAME")
            prettyName = value;
        else if (key == "NAME")
            name = value;
        else if (key == "VERSION_ID")
            versionId = value;
    }

    if (prettyName.isNotEmpty())
        return prettyName;

    // Without PRETTY_NAME, NAME="Foo" and VERSION_ID="2" give "Foo 2"; when only one of the two is
    // present, the trim removes the spare space.
    return (name + " " + versionId).trim();
}
