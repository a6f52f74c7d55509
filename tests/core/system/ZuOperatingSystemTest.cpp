#include <core/system/ZuOperatingSystem.h>

#include <gtest/gtest.h>

TEST (ZuOperatingSystemTest, WindowsVersionsMapToTypesAndNames)
{
    struct Case
    {
        int major, minor, build;
        int type;
        const char* name;
    };

    const Case cases[] = {
        { 10, 0, 19045, 0x207, "Windows 10" },
        { 10, 0, 21999, 0x207, "Windows 10" },
        { 10, 0, 22000, 0x208, "Windows 11" },
        { 10, 0, 22621, 0x208, "Windows 11" },
        { 6, 0, 6002, 0x203, "Windows Vista" },
        { 6, 1, 7601, 0x204, "Windows 7" },
        { 6, 2, 9200, 0x205, "Windows 8.0" },
        { 6, 3, 9600, 0x206, "Windows 8.1" },
        { 6, 4, 0, 0, "Unknown OS" },
        { 5, 0, 2195, 0x201, "Windows 2000" },
        { 5, 1, 2600, 0x202, "Windows XP" },
        { 5, 2, 3790, 0, "Unknown OS" },
        { 0, 0, 0, 0, "Unknown OS" },
        { 11, 0, 30000, 0, "Unknown OS" },
        { -1, -1, -1, 0, "Unknown OS" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.major) + "." + juce::String (c.minor) + "." + juce::String (c.build));
        const int type = getOperatingSystemType (c.major, c.minor, c.build);
        EXPECT_EQ (type, c.type);
        EXPECT_EQ (getOperatingSystemName (type), c.name);
    }
}

TEST (ZuOperatingSystemTest, OsReleaseNames)
{
    EXPECT_EQ (parseOsReleaseName ("NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
               "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ (parseOsReleaseName ("NAME=Fedora\nVERSION_ID=39\n"), "Fedora 39");
    EXPECT_EQ (parseOsReleaseName ("PRETTY_NAME='Say \\\"hi\\\"'\n"), "Say \"hi\"");
    EXPECT_EQ (parseOsReleaseName ("# comment only\n"), "");
    EXPECT_EQ (parseOsReleaseName (""), "");
}

TEST (ZuOperatingSystemTest, TheRunningSystemIsNamedByItself)
{
    // No Windows version here: type 0, and the system's own name instead of "Unknown OS".
    EXPECT_EQ (getOperatingSystemType(), 0);

    const auto name = getOperatingSystemName();
    EXPECT_TRUE (name.isNotEmpty());
    EXPECT_FALSE (name.startsWith ("Windows"));

    const juce::File osRelease ("/etc/os-release");
    if (osRelease.existsAsFile())
    {
        EXPECT_EQ (name, parseOsReleaseName (osRelease.loadFileAsString()));
    }
}
