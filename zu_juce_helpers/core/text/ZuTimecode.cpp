#include "core/text/ZuTimecode.h"

#include <cmath>
#include <cstdio>

namespace
{
struct FrameRate
{
    int nominalFps; // splits the count into frames and seconds
    double countRate; // frames counted per second of time
    int droppedPerMinute; // frame numbers skipped at each minute but every tenth; 0 = no drop-frame
};

constexpr FrameRate frameRates[zuNumTimecodeTypes] = {
    { 24, 24.0, 2 }, // 0  "23.976 fps"
    { 24, 24.0, 0 }, // 1  "24 fps"
    { 25, 25.0, 0 }, // 2  "25 fps"
    { 30, 29.97, 2 }, // 3  "29.97 fps DF"
    { 30, 29.97, 0 }, // 4  "29.97 fps"
    { 30, 30.0, 2 }, // 5  "30 fps DF"
    { 30, 30.0, 0 }, // 6  "30 fps"
    { 48, 48.0, 0 }, // 7  "48 fps"
    { 50, 50.0, 0 }, // 8  "50 fps"
    { 60, 59.94, 4 }, // 9  "59.94 fps DF"
    { 60, 59.94, 0 }, // 10 "59.94 fps"
    { 60, 60.0, 4 }, // 11 "60 fps DF"
    { 60, 60.0, 0 }, // 12 "60 fps"
    { 100, 100.0, 0 }, // 13
    { 120, 119.88, 8 }, // 14
    { 120, 119.88, 0 }, // 15
    { 120, 120.0, 8 }, // 16
    { 120, 120.0, 0 }, // 17
};

constexpr const char* frameRateNames[] = {
    "23.976 fps",
    "24 fps",
    "25 fps",
    "29.97 fps DF",
    "29.97 fps",
    "30 fps DF",
    "30 fps",
    "48 fps",
    "50 fps",
    "59.94 fps DF",
    "59.94 fps",
    "60 fps DF",
    "60 fps"
};

constexpr int numNamedTypes = (int) (sizeof (frameRateNames) / sizeof (frameRateNames[0]));

constexpr int unknownTypeFps = 30;

// Far beyond any session length; keeps the conversion to int64 defined for absurd host times.
constexpr double maxFrameCount = 1.0e15;

bool isKnownType (int type) noexcept { return type >= 0 && type < zuNumTimecodeTypes; }

/** Drop-frame numbering: d frame numbers are skipped at the start of every
    minute except each tenth, so a minute holds 60n - d numbers and ten
    minutes 600n - 9d. */
juce::int64 dropFrameNumber (juce::int64 count, int nominalFps, int dropped) noexcept
{
    const juce::int64 perMinute = 60 * (juce::int64) nominalFps - dropped;
    const juce::int64 perTenMinutes = 600 * (juce::int64) nominalFps - 9 * dropped;
    const juce::int64 tens = count / perTenMinutes;
    const juce::int64 rest = count % perTenMinutes;

    // Truncating division: nothing is skipped in the first d frames of a ten-minute block.
    return count + 9 * dropped * tens + dropped * ((rest - dropped) / perMinute);
}

struct Fields
{
    bool negative = false;
    int fps = unknownTypeFps;
    int hours = 0, minutes = 0, seconds = 0, frames = 0;
};

Fields splitFields (double seconds, int type) noexcept
{
    Fields f;
    f.negative = seconds < 0.0;
    const auto count = timecodeFrameCount (std::abs (seconds), type, f.fps);
    const auto wholeSeconds = count / f.fps;
    f.frames = (int) (count % f.fps);
    f.seconds = (int) (wholeSeconds % 60);
    f.minutes = (int) ((wholeSeconds / 60) % 60);
    f.hours = (int) ((wholeSeconds / 3600) % 24);
    return f;
}
} // namespace

//==============================================================================
bool isDropFrameType (int type) noexcept
{
    return isKnownType (type) && frameRates[type].droppedPerMinute != 0;
}

juce::int64 timecodeFrameCount (double seconds, int type, int& nominalFps) noexcept
{
    if (! isKnownType (type))
    {
        nominalFps = unknownTypeFps;
        return 0;
    }

    const auto& rate = frameRates[type];
    nominalFps = rate.nominalFps;

    if (! std::isfinite (seconds))
        return 0;

    const double frames = juce::jmin (std::abs (seconds) * rate.countRate, maxFrameCount);
    auto count = (juce::int64) frames;

    if (rate.droppedPerMinute != 0)
        count = dropFrameNumber (count, rate.nominalFps, rate.droppedPerMinute);

    return seconds < 0.0 ? -count : count;
}

juce::String formatTimecode (double seconds, int type)
{
    const auto f = splitFields (seconds, type);
    const char separator = isDropFrameType (type) ? ';' : ':';
    const char* format = type > 12 ? "%s%.2d:%.2d:%.2d%c%.3d" : "%s%.2d:%.2d:%.2d%c%.2d";

    char text[48];
    std::snprintf (text, sizeof (text), format, f.negative ? "-" : "", f.hours, f.minutes, f.seconds, separator, f.frames);
    return text;
}

juce::String formatTimecodeDefault (double seconds, int type)
{
    return formatTimecode (seconds, type);
}

void splitTimecode (double seconds, int type, bool& negative, int& hours, int& minutes, int& secs, int& milliseconds, int& frames) noexcept
{
    const auto f = splitFields (seconds, type);
    negative = f.negative;
    hours = f.hours;
    minutes = f.minutes;
    secs = f.seconds;
    frames = f.frames;
    milliseconds = f.frames * 1000 / f.fps;
}

juce::String timecodeFrameCountText (double seconds, int type)
{
    int fps = 0;
    return juce::String (timecodeFrameCount (seconds, type, fps));
}

juce::String secondsToClockText (double seconds)
{
    if (! std::isfinite (seconds))
        seconds = 0.0;

    // Whole milliseconds first, so that rounding never prints "60.000" seconds.
    const auto totalMs = (juce::int64) std::llround (juce::jmin (std::abs (seconds), maxFrameCount) * 1000.0);
    const auto hours = totalMs / 3600000;
    const auto minutes = (totalMs / 60000) % 60;
    const auto ms = totalMs % 60000;

    char text[64];
    std::snprintf (text, sizeof (text), "%s%lld:%lld:%lld.%03lld", seconds < 0.0 && totalMs != 0 ? "-" : "", (long long) hours, (long long) minutes, (long long) (ms / 1000), (long long) (ms % 1000));
    return text;
}

juce::String getTimecodeFrameRateName (int type)
{
    if (type < 0 || type >= numNamedTypes)
        return {};

    return frameRateNames[type];
}

//==============================================================================
const juce::StringArray TIMECODE_SUPPORT_CHOICES { "Detect", "Off", "On" };
const juce::StringArray METER_BALLISTICS_CHOICES { "Instant", "DIN", "Nordic", "PPM I", "PPM II" };
const juce::StringArray METER_FACTOR_CHOICES { "none", "2", "4", "8", "16" };
