#pragma once

#include "core/observers/ZuJuceObserver.h"

/** The family of observers that look at the audio samples themselves, as
    opposed to observers of spectra. Adds nothing but the common type; never
    instantiated on its own.

    Threads: as ZuJuceObserver: process() on the audio thread, the reads on
    the reader's thread.

    @see ZuJuceObserverTimeDomainLevel
*/
class ZuJuceObserverTimeDomain : public ZuJuceObserver
{
protected:
    ZuJuceObserverTimeDomain() = default;
};
