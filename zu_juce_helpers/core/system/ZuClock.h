#pragma once

#include <juce_core/juce_core.h>

/**
    The time source of the framework's measurements: a monotonic tick counter
    and its rate.

    Everything that measures time on the audio side (the profiler items, the
    CPU-load histogram of the block frame) reads it through the processor's
    clock, so that a test can hand in a clock it moves by hand instead of
    sleeping. The default clock is JUCE's high-resolution counter.

    Threads: implementations must be callable from any thread, including the
    audio thread: no locks, no allocation. The default clock lives for the
    whole process.
*/
class ZuClock
{
public:
    virtual ~ZuClock() = default;

    /** Ticks of a monotonic counter with an arbitrary origin. */
    virtual juce::int64 getTicks() const noexcept = 0;

    /** Ticks per second of getTicks(); always above 0. */
    virtual juce::int64 getTicksPerSecond() const noexcept = 0;

    /** getTicks() in milliseconds, the unit of the profiler. */
    double getMilliseconds() const noexcept;

    /** JUCE's high-resolution counter (Time::getHighResolutionTicks), whose
        milliseconds are those of Time::getMillisecondCounterHiRes(). Lives
        for the whole process.
    */
    static const ZuClock& getDefault() noexcept;
};
