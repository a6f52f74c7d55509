/*
 * Identifies the host from the path of its executable. getHostType walks an ordered table of text
 * tests, each against the file name or the full path, and returns the code of the first row that
 * matches, or 0 when none does. The functions without a path read the running host's path through
 * JUCE and forward to the path overloads, which do all the matching and so can be tested with any
 * string. The two isHost checks test the file name themselves, apart from the table.
 */
#include "core/system/ZuHost.h"

namespace
{
/** The text after the last separator of a path. */
juce::String fileNameOf (const juce::String& path)
{
    // fromLastOccurrenceOf gives back the whole string when there is no separator. Example with
    // "/": "/opt/x/App 2.1" gives "App 2.1".
    return path.fromLastOccurrenceOf (juce::File::getSeparatorString(), false, false);
}

// How a row's text is compared with the host; "name" means the text after the last separator.
enum class Test
{
    nameContains, // file name, ignoring case
    pathContains, // full path, ignoring case
    nameContainsExactCase,
    nameStartsWithExactCase,
    nameStartsWith // ignoring case
};

// One table row: the test, its text, and the code returned when that row matches first.
struct HostRow
{
    Test test;
    const char* text;
    int code;
};

// First match wins, so the longer texts come before those they contain
// ("Live 10." before "Live ", "Cubase6" before "Cubase").
constexpr HostRow hostTable[] = {
    { Test::nameContains, "Live 6.", 1 },
    { Test::nameContains, "Live 7.", 2 },
    { Test::nameContains, "Live 8.", 3 },
    { Test::nameContains, "Live 9.", 4 },
    { Test::nameContains, "Live 10.", 5 },
    { Test::nameContains, "Live 11.", 6 },
    { Test::nameContains, "Live ", 7 },
    { Test::nameContains, "Audition", 8 },
    { Test::nameContains, "Adobe Premiere", 9 },
    { Test::nameContains, "ProTools", 16 },
    { Test::pathContains, "SONAR 8", 13 },
    { Test::nameContains, "SONAR", 14 },
    { Test::nameContains, "Logic", 10 },
    { Test::pathContains, "Tracktion 3", 43 },
    { Test::nameContains, "Tracktion", 44 },
    { Test::nameContains, "reaper", 23 },
    { Test::nameContains, "Cubase4", 25 },
    { Test::nameContains, "Cubase5", 26 },
    { Test::nameContains, "Cubase6", 28 },
    { Test::nameContains, "Cubase7", 29 },
    { Test::nameContains, "Cubase8", 30 },
    { Test::nameContains, "Cubase", 31 },
    { Test::nameContains, "VSTBridgeApp", 27 },
    { Test::pathContains, "Wavelab 5", 36 },
    { Test::pathContains, "Wavelab 6", 37 },
    { Test::pathContains, "Wavelab 7", 38 },
    { Test::pathContains, "Wavelab 8", 39 },
    { Test::pathContains, "Nuendo", 35 },
    { Test::nameContains, "Wavelab", 40 },
    { Test::nameContains, "TestHost", 41 },
    { Test::nameContains, "rm-host", 22 },
    { Test::nameStartsWithExactCase, "FL", 19 },
    { Test::nameContainsExactCase, "ilbridge.", 19 },
    { Test::pathContains, "Studio One", 42 },
    { Test::pathContains, "Digital Performer", 17 },
    { Test::nameContains, "VST_Scanner", 45 },
    { Test::pathContains, "Merging Technologies", 21 },
    { Test::nameStartsWith, "Sam", 20 },
    { Test::nameContains, "Renoise", 24 },
    { Test::nameContains, "Resolve", 15 },
    { Test::pathContains, "Bitwig Studio", 12 },
};

// Every case returns, so the false at the end is reached only for a Test value outside the enum.
bool matches (const HostRow& row, const juce::String& name, const juce::String& path)
{
    switch (row.test)
    {
        case Test::nameContains:
            return name.containsIgnoreCase (row.text);
        case Test::pathContains:
            return path.containsIgnoreCase (row.text);
        case Test::nameContainsExactCase:
            return name.contains (row.text);
        case Test::nameStartsWithExactCase:
            return name.startsWith (row.text);
        case Test::nameStartsWith:
            return name.startsWithIgnoreCase (row.text);
    }

    return false;
}
} // namespace

//==============================================================================
juce::String getHostPath()
{
    return juce::File::getSpecialLocation (juce::File::hostApplicationPath).getFullPathName();
}

juce::String getHostAppName() { return getHostAppName (getHostPath()); }

juce::String getHostAppName (const juce::String& hostPath)
{
    // Cuts at the first dot, not at the extension. On Windows, "C:\\x\\Foo.v2.exe" gives "Foo".
    return fileNameOf (hostPath).upToFirstOccurrenceOf (".", false, false);
}

int getHostType() { return getHostType (getHostPath()); }

int getHostType (const juce::String& hostPath)
{
    // The name rows see only the file name, while the pathContains rows see the whole path, so a
    // folder in the path can pick a code that the executable name alone cannot.
    const auto name = fileNameOf (hostPath);

    // Row order settles overlaps: a path with the folder "Tracktion 3" gives 43 before the name
    // row for "Tracktion" can give 44. Codes may repeat, as 19 does for the "FL" and "ilbridge."
    // rows.
    for (const auto& row : hostTable)
        if (matches (row, name, hostPath))
            return row.code;

    return 0;
}

bool isHostProTools() { return isHostProTools (getHostPath()); }

bool isHostProTools (const juce::String& hostPath)
{
    const auto name = fileNameOf (hostPath);
    // This is separate from the table, which tests only "ProTools"; here the spaced form also
    // matches.
    return name.containsIgnoreCase ("Pro Tools") || name.containsIgnoreCase ("ProTools");
}

bool isHostAbleton() { return isHostAbleton (getHostPath()); }

bool isHostAbleton (const juce::String& hostPath)
{
    const auto name = fileNameOf (hostPath);
    // Matches any file name that contains "live" in any case, so it accepts more than the table's
    // "Live " rows.
    return name.containsIgnoreCase ("Live") || name.containsIgnoreCase ("Ableton");
}
