#pragma once

#include <juce_core/juce_core.h>

/** Transport positions as SMPTE-style timecode, for the eighteen frame-rate
    types that the TimecodeFramerate parameter selects.

    Types 0-12 are the named rates ("23.976 fps" ... "60 fps"); 13-17 are the
    high rates (100, 119.88 DF, 119.88, 120 DF, 120) with three-digit frames.
    Drop-frame types (0, 3, 5, 9, 11, 14, 16) print ";" before the frames and
    skip frame numbers at the start of every minute except each tenth: two for
    24- and 30-frame rates, four for 60, eight for 120. Type 0 counts 24 frames
    per second of time and numbers them the 2-per-minute drop-frame way.
    Any other type counts no frames.

    Threads: pure functions without state: any thread may call them (the
    audio thread too, except those that return a juce::String).
*/

/** The number of frame-rate types (0 .. 17). */
constexpr int zuNumTimecodeTypes = 18;

/** True for 0, 3, 5, 9, 11, 14 and 16. */
bool isDropFrameType (int type) noexcept;

/** The frame number that the time shows (drop-frame numbering applied), negative for a negative time.
    @param nominalFps receives the frames per second that split the count into frames and seconds
                      (30 for an unknown type, whose count is 0). */
juce::int64 timecodeFrameCount (double seconds, int type, int& nominalFps) noexcept;

/** "hh:mm:ss:ff" (";ff" for drop-frame, three frame digits from type 13 on), "-" in front for a
    negative time; hours wrap at 24. */
juce::String formatTimecode (double seconds, int type);

/** The formatter the framework calls; the same as formatTimecode. */
juce::String formatTimecodeDefault (double seconds, int type);

/** The fields of the same text as numbers, the sign separately; milliseconds are the frames as
    a fraction of a second. */
void splitTimecode (double seconds, int type, bool& negative, int& hours, int& minutes, int& secs, int& milliseconds, int& frames) noexcept;

/** timecodeFrameCount as decimal text. */
juce::String timecodeFrameCountText (double seconds, int type);

/** Hours, minutes and seconds with three decimals, without zero-filling: 3725.5 gives "1:2:5.500". */
juce::String secondsToClockText (double seconds);

/** The name of types 0-12 ("29.97 fps DF"); empty for every other type. */
juce::String getTimecodeFrameRateName (int type);

//==============================================================================
/** "Detect", "Off", "On": whether the host's timecode is used when it offers one, never, or always. */
extern const juce::StringArray TIMECODE_SUPPORT_CHOICES;

/** "Instant", "DIN", "Nordic", "PPM I", "PPM II": meter ballistics (no product reads it). */
extern const juce::StringArray METER_BALLISTICS_CHOICES;

/** "none", "2", "4", "8", "16": a meter option (no product reads it). */
extern const juce::StringArray METER_FACTOR_CHOICES;
