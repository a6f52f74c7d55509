#pragma once

#include <core/observers/ZuJuceObserverLevelMeter.h>
#include <gui/meters/ZuJuceDynamicDisplayLevelMeter.h>

#include <memory>

/** One of the Pivlo64 editor's twelve channel bars: a vertical meter named
    "ZuJuceDynamicDisplayLevelMeter" from -40 to 0 dB in 20 dB segments with
    a 1-pixel gap, lit in 0xff019a01, without a marker, whose own hold falls
    at 13.333 dB/s after 2 s. The observer (the processor's meter of that
    channel, may be null) is switched to follow the level at once (noFall),
    because the bar's hold does the falling.

    Threads: the message thread (it sets up a GL control and the observer's
    fall rate). */
std::unique_ptr<ZuJuceDynamicDisplayLevelMeter> makeVornEditorMeter (ZuJuceObserverLevelMeter* observer);
