#pragma once

#include "core/audio/FreqDataStore.h"

namespace zu::spectral
{

/** Receives each spectrum a SpectralBlockProcessor computes. Changes made to
    the store are what the resynthesising modes transform back.

    Threads: called on the processor's (audio) thread, inside its pass: must
    not allocate, lock or block. A listener that publishes the spectrum to
    another thread copies it into a store of its own. */
class SpectrumListener
{
public:
    virtual ~SpectrumListener() = default;

    /** One spectrum: rows of N/2 + 1 complex bins, one per channel. */
    virtual void spectrumReady (FreqDataStore<ComplexType<double>>::Ptr spectrum) = 0;
};

} // namespace zu::spectral
