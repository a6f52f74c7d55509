#include <core/text/ZuTimecode.h>

#include <gtest/gtest.h>
#include <limits>

namespace
{
struct TimecodeCase
{
    int type;
    double seconds;
    const char* expected;
};

// Counts per second of time for each type, as a timecode reader of that rate would count.
constexpr double countRates[zuNumTimecodeTypes] = { 24, 24, 25, 29.97, 29.97, 30, 30, 48, 50, 59.94, 59.94, 60, 60, 100, 119.88, 119.88, 120, 120 };
} // namespace

TEST (ZuTimecodeTest, EveryTypeFormatsTheSameTime)
{
    // 3661.5 s = 1 h 1 min 1.5 s. Drop-frame numbers run ahead of the count: for the
    // true-rate drop-frame types (0, 5, 11, 16) the text runs ahead of the clock too.
    const TimecodeCase cases[] = {
        { 0, 3661.5, "01:01:06;02" },
        { 1, 3661.5, "01:01:01:12" },
        { 2, 3661.5, "01:01:01:12" },
        { 3, 3661.5, "01:01:01;15" },
        { 4, 3661.5, "01:00:57:25" },
        { 5, 3661.5, "01:01:05;05" },
        { 6, 3661.5, "01:01:01:15" },
        { 7, 3661.5, "01:01:01:24" },
        { 8, 3661.5, "01:01:01:25" },
        { 9, 3661.5, "01:01:01;30" },
        { 10, 3661.5, "01:00:57:50" },
        { 11, 3661.5, "01:01:05;10" },
        { 12, 3661.5, "01:01:01:30" },
        { 13, 3661.5, "01:01:01:050" },
        { 14, 3661.5, "01:01:01;060" },
        { 15, 3661.5, "01:00:57:100" },
        { 16, 3661.5, "01:01:05;020" },
        { 17, 3661.5, "01:01:01:060" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.type);
        EXPECT_EQ (formatTimecode (c.seconds, c.type), c.expected);
        EXPECT_EQ (formatTimecodeDefault (c.seconds, c.type), c.expected);
    }
}

TEST (ZuTimecodeTest, KnownValuesAndEdges)
{
    const TimecodeCase cases[] = {
        // One hour of the 1000/1001 drop-frame rates shows one hour.
        { 3, 3600.0, "01:00:00;00" },
        { 9, 3600.0, "01:00:00;00" },
        { 14, 3600.0, "01:00:00;000" },
        { 3, 600.0, "00:10:00;00" },
        { 3, 60.0, "00:00:59;28" },
        { 9, 60.0, "00:00:59;56" },
        { 1, 3600.0, "01:00:00:00" },
        { 0, 3600.0, "01:00:04;12" },
        // 29.97 DF around the first minute: counts 1799 and 1800.
        { 3, 1799.5 / 29.97, "00:00:59;29" },
        { 3, 1800.5 / 29.97, "00:01:00;02" },
        // 59.94 DF skips four numbers.
        { 9, 3599.5 / 59.94, "00:00:59;59" },
        { 9, 3600.5 / 59.94, "00:01:00;04" },
        { 1, 0.0, "00:00:00:00" },
        { 13, 0.0, "00:00:00:000" },
        { 2, -1.0, "-00:00:01:00" },
        { 6, 90000.0, "01:00:00:00" }, // hours wrap at 24
        { 18, 3661.5, "00:00:00:000" }, // unknown types count nothing
        { 1000, 12.0, "00:00:00:000" },
        { -1, 3661.5, "00:00:00:00" },
        { 6, std::numeric_limits<double>::quiet_NaN(), "00:00:00:00" },
        { 6, std::numeric_limits<double>::infinity(), "00:00:00:00" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.type) + " at " + juce::String (c.seconds));
        EXPECT_EQ (formatTimecode (c.seconds, c.type), c.expected);
    }

    // Absurd times stay defined and print a valid text.
    EXPECT_EQ (formatTimecode (1.0e300, 17).length(), 12);
}

TEST (ZuTimecodeTest, DropFrameNumbersSkipTheFirstOfEveryMinuteButTheTenth)
{
    // Frame numbers counted the long way: after each frame the next number, but
    // a new minute that is not a tenth one starts at frame d instead of 0.
    struct DropType
    {
        int type, nominalFps, dropped;
    };
    const DropType dropTypes[] = { { 0, 24, 2 }, { 3, 30, 2 }, { 5, 30, 2 }, { 9, 60, 4 }, { 11, 60, 4 }, { 14, 120, 8 }, { 16, 120, 8 } };

    for (const auto& d : dropTypes)
    {
        SCOPED_TRACE (d.type);
        ASSERT_TRUE (isDropFrameType (d.type));

        const juce::int64 framesPerMinute = 60 * d.nominalFps;
        const juce::int64 countsInElevenMinutes = 11 * 60 * (juce::int64) countRates[d.type];

        juce::int64 expected = 0;
        for (juce::int64 count = 0; count < countsInElevenMinutes; ++count)
        {
            // Mid-frame, so that rounding of the time cannot move the count.
            int fps = 0;
            const auto number = timecodeFrameCount (((double) count + 0.5) / countRates[d.type], d.type, fps);
            ASSERT_EQ (fps, d.nominalFps);
            ASSERT_EQ (number, expected) << "count " << count;

            ++expected;
            if (expected % framesPerMinute == 0 && (expected / framesPerMinute) % 10 != 0)
                expected += d.dropped;
        }
    }
}

TEST (ZuTimecodeTest, DropFrameTypesAndNames)
{
    const int dropTypes[] = { 0, 3, 5, 9, 11, 14, 16 };
    for (int type = -2; type < 20; ++type)
        EXPECT_EQ (isDropFrameType (type), std::find (std::begin (dropTypes), std::end (dropTypes), type) != std::end (dropTypes)) << type;

    const char* names[] = { "23.976 fps", "24 fps", "25 fps", "29.97 fps DF", "29.97 fps", "30 fps DF", "30 fps", "48 fps", "50 fps", "59.94 fps DF", "59.94 fps", "60 fps DF", "60 fps" };
    for (int type = 0; type < 13; ++type)
        EXPECT_EQ (getTimecodeFrameRateName (type), names[type]);

    // No name outside the table, whatever the type.
    for (int type : { 13, 14, 15, 16, 17, 18, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max() })
        EXPECT_EQ (getTimecodeFrameRateName (type), "") << type;
}

TEST (ZuTimecodeTest, SplitCountAndClockTexts)
{
    bool negative = false;
    int hours = 0, minutes = 0, secs = 0, ms = 0, frames = 0;
    splitTimecode (-3661.5, 6, negative, hours, minutes, secs, ms, frames);
    EXPECT_TRUE (negative);
    EXPECT_EQ (hours, 1);
    EXPECT_EQ (minutes, 1);
    EXPECT_EQ (secs, 1);
    EXPECT_EQ (frames, 15);
    EXPECT_EQ (ms, 500);

    splitTimecode (3661.5, 3, negative, hours, minutes, secs, ms, frames);
    EXPECT_FALSE (negative);
    EXPECT_EQ (frames, 15);
    EXPECT_EQ (ms, 500);

    EXPECT_EQ (timecodeFrameCountText (3661.5, 3), "109845");
    EXPECT_EQ (timecodeFrameCountText (-1.0, 2), "-25");
    EXPECT_EQ (timecodeFrameCountText (5.0, 99), "0");

    EXPECT_EQ (secondsToClockText (3725.5), "1:2:5.500");
    EXPECT_EQ (secondsToClockText (0.0), "0:0:0.000");
    EXPECT_EQ (secondsToClockText (59.9999), "0:1:0.000");
    EXPECT_EQ (secondsToClockText (-61.25), "-0:1:1.250");
}

TEST (ZuTimecodeTest, ChoiceLists)
{
    EXPECT_EQ (TIMECODE_SUPPORT_CHOICES, juce::StringArray ({ "Detect", "Off", "On" }));
    EXPECT_EQ (METER_BALLISTICS_CHOICES, juce::StringArray ({ "Instant", "DIN", "Nordic", "PPM I", "PPM II" }));
    EXPECT_EQ (METER_FACTOR_CHOICES, juce::StringArray ({ "none", "2", "4", "8", "16" }));
}
