#include <core/system/ZuHost.h>

#include <gtest/gtest.h>

TEST (ZuHostTest, HostTypeTable)
{
    struct Case
    {
        const char* path;
        int code;
    };

    const Case cases[] = {
        { "/opt/Ableton/Live 10.1.exe", 5 },
        { "/opt/Ableton/Ableton Live 11 Suite.exe", 7 }, // no "Live 11." in it
        { "/opt/Ableton/Live 11.3.exe", 6 },
        { "/opt/Ableton/Live 6.0.exe", 1 },
        { "/usr/bin/reaper", 23 },
        { "/opt/REAPER/REAPER.exe", 23 }, // ignoring case
        { "/opt/Image-Line/FLEngine.exe", 19 },
        { "/opt/Image-Line/fl.exe", 0 }, // "FL" is case-sensitive
        { "/opt/Image-Line/ilbridge.exe", 19 },
        { "/opt/Image-Line/ILBridge.exe", 0 }, // "ilbridge." is case-sensitive
        { "/opt/Blackmagic/Resolve.exe", 15 },
        { "/opt/Steinberg/Cubase6.exe", 28 }, // before "Cubase"
        { "/opt/Steinberg/Cubase.exe", 31 },
        { "/opt/Steinberg/Cubase12.exe", 31 },
        { "/opt/Steinberg/Nuendo 4/Nuendo.exe", 35 },
        { "/opt/Steinberg/WaveLab 7/WaveLab.exe", 38 },
        { "/opt/Steinberg/WaveLab Pro 10/WaveLab.exe", 40 },
        { "/opt/Steinberg/VSTBridgeApp", 27 },
        { "/opt/Cakewalk/SONAR 8/Sonar.exe", 13 },
        { "/opt/Cakewalk/SONAR X3/Sonar.exe", 14 },
        { "/opt/Tracktion 3/Tracktion.exe", 43 },
        { "/opt/Waveform/Tracktion.exe", 44 },
        { "/opt/Avid/ProTools.exe", 16 },
        { "/opt/Avid/Pro Tools.exe", 0 }, // only "ProTools" is in the table
        { "/opt/Apple/Logic Pro X", 10 },
        { "/opt/Adobe/Audition.exe", 8 },
        { "/opt/Adobe/Adobe Premiere Pro.exe", 9 },
        { "/opt/PreSonus/Studio One 5/Studio One.exe", 42 },
        { "/opt/MOTU/Digital Performer/DP.exe", 17 },
        { "/opt/Merging Technologies/Pyramix/Pyramix.exe", 21 },
        { "/opt/Magix/Samplitude.exe", 20 },
        { "/opt/Magix/SAMPLITUDE.exe", 20 },
        { "/opt/Renoise/renoise", 24 },
        { "/opt/Bitwig Studio/bitwig-studio", 12 },
        { "/opt/bitwig-studio/bitwig-studio", 0 },
        { "/opt/hosts/rm-host", 22 },
        { "/opt/hosts/TestHost", 41 },
        { "/opt/hosts/VST_Scanner", 45 },
        { "/usr/bin/ardour8", 0 },
        { "", 0 },
        // Only the file name counts for the name rows, not the folders above it.
        { "/home/u/Live 9.7/reaper", 23 },
        { "/home/u/ProTools/ardour8", 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        EXPECT_EQ (getHostType (c.path), c.code);
    }
}

TEST (ZuHostTest, AppNameAndHostFamilies)
{
    EXPECT_EQ (getHostAppName ("/opt/Hosts/Pro Tools.exe"), "Pro Tools");
    EXPECT_EQ (getHostAppName ("/opt/Ableton/Live 10.1.exe"), "Live 10");
    EXPECT_EQ (getHostAppName ("/usr/bin/reaper"), "reaper");
    EXPECT_EQ (getHostAppName ("/home/u/v1.2/host"), "host");
    EXPECT_EQ (getHostAppName (""), "");

    EXPECT_TRUE (isHostProTools ("/opt/Avid/Pro Tools.exe"));
    EXPECT_TRUE (isHostProTools ("/opt/Avid/PROTOOLS"));
    EXPECT_FALSE (isHostProTools ("/opt/Pro Tools/reaper"));

    EXPECT_TRUE (isHostAbleton ("/opt/Ableton/Ableton Live 11 Suite.exe"));
    EXPECT_TRUE (isHostAbleton ("/opt/x/live"));
    EXPECT_FALSE (isHostAbleton ("/opt/Ableton Live/reaper"));
}

TEST (ZuHostTest, TheRunningHostIsThisTestProgram)
{
    const auto path = getHostPath();
    EXPECT_TRUE (juce::File (path).existsAsFile()) << path;
    EXPECT_EQ (getHostAppName(), juce::File (path).getFileName());
    EXPECT_EQ (getHostType(), getHostType (path));
}
