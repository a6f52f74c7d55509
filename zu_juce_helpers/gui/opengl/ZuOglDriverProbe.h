#pragma once

#include <juce_core/juce_core.h>

/**
    Asks, before an editor's JUCE context is made, whether OpenGL can draw in
    this process, and keeps the driver it found loaded until a context of
    JUCE's own has drawn.

    Why before: JUCE 7.0.5 crashes its render thread when the X server offers
    no configuration to draw with, and libGL remembers a driver that failed to
    load for the X connection it failed on, for as long as that connection is
    open. JUCE has one connection per copy of JUCE (one per bundle), kept for
    the life of the process: a context made there while the driver cannot load
    leaves every editor of that bundle blank until the host quits. The probe
    asks on a connection of its own, which it closes when the answer is no, so
    a later attempt meets a driver that loads as if for the first time.

    The default probe (getDefault) makes a context on a small window of its
    own, with the configuration JUCE asks for, and reads the renderer's name.
    Its reason comes from what it can check itself: which GLX step failed, the
    X server's error, and for Mesa whether its software driver is in the
    folders Mesa searches (LIBGL_DRIVERS_PATH or its own) and the loader's
    error when it does not load. It leaves the process's stderr alone: libGL
    writes its own lines there, as it would anyway.

    Threads: probe and release on the message thread only. getDefault,
    setOverride and getCurrent anywhere.

    @see ZuOglContextStarter
*/
class ZuOglDriverProbe
{
public:
    struct Result
    {
        bool usable = false;

        /** Why not, in a sentence, with the driver's or the X server's reason; empty when usable. */
        juce::String problem;
    };

    virtual ~ZuOglDriverProbe() = default;

    /** Whether a context can be made and draws, now. */
    virtual Result probe() = 0;

    /** A context of JUCE's own has drawn: what the probe kept (the connection
        that holds the driver loaded) may go, and later probes answer at once. */
    virtual void release() {}

    /** Asks the X server named by $DISPLAY through GLX; lives for the process. */
    static ZuOglDriverProbe& getDefault();

    /** The probe every GL root asks: the override when one is set, else the
        default. Tests set their own; null restores the default.
        @returns the previous override (or null). */
    static ZuOglDriverProbe* setOverride (ZuOglDriverProbe* probe) noexcept;
    static ZuOglDriverProbe& getCurrent() noexcept;
};
