/*
 * A writer hands complex spectra to publishSpectrum, and a reader copies the latest one into its
 * own store with readLatestSpectrum and asks readLevelDb for the loudest bin in dB. The first case
 * checks that every read comes back in the observer's own channel and bin counts, with zeros where
 * the published store was smaller and the rest cut where it was larger, plus the no-data and
 * silence levels. The second counts heap allocations over steady publish and read cycles once the
 * reader's store exists. The third runs a writer thread against a reading loop and counts values
 * that differ within one read.
 */
#include "ZuAllocationCounter.h"

#include <core/observers/ZuJuceObserverComplexSpectrum.h>

#include <gtest/gtest.h>

#include <thread>

namespace
{
using Store = ZuJuceObserverComplexSpectrum::ComplexStore;

/** channels × (fftSize / 2 + 1) bins, bin b of channel c = (c + 1, b). */
Store::Ptr makeSpectrum (int channels, int fftSize)
{
    // Each bin holds its channel index plus one as the real part and its bin index as the
    // imaginary part, so any value read back names its source: channel 2, bin 4 is (3, 4).
    Store::Ptr store (new Store (channels, fftSize));
    for (int c = 0; c < channels; ++c)
        for (int b = 0; b < store->getNumBins(); ++b)
            store->getChannelData (c)[b] = { (double) c + 1.0, (double) b };
    return store;
}
} // namespace

TEST (ZuJuceObserverComplexSpectrumTest, ReadersGetTheLatestSpectrumCutOrPaddedToTheObserversShape)
{
    // Three channels of an 8-point transform, 8 / 2 + 1 = 5 bins: every read is brought to this
    // shape.
    ZuJuceObserverComplexSpectrum observer (3, 8); // 5 bins
    Store::Ptr read;
    // Even before anything is published the read hands back a store, all zeros, and the level is
    // the -1000 dB no-data mark.
    observer.readLatestSpectrum (read);
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->getChannelData (2)[4], (ComplexType<double> {})) << "before any spectrum: silence";
    EXPECT_EQ (observer.readLevelDb(), -1000.0f);

    observer.publishSpectrum (*makeSpectrum (3, 8));
    observer.readLatestSpectrum (read);
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->getNumChannels(), 3);
    EXPECT_EQ (read->getNumBins(), 5);
    EXPECT_EQ (read->getChannelData (2)[4], (ComplexType<double> { 3.0, 4.0 }));
    // The loudest bin of makeSpectrum (3, 8) is channel 2, bin 4: sqrt (9 + 16) = 5, so 20 · log10
    // (5) ≈ 13.98 dB.
    EXPECT_NEAR (observer.readLevelDb(), 20.0 * std::log10 (5.0), 1e-4) << "the loudest bin: |3 + 4i|";

    // Two channels of a larger transform: the third is zeroed, bins cut at 5.
    observer.publishSpectrum (*makeSpectrum (2, 64));
    observer.readLatestSpectrum (read);
    // The 64-point source has 33 bins; bin 4 of channel 1 survives as (2, 4) and bins 5 to 32 are
    // dropped.
    EXPECT_EQ (read->getChannelData (1)[4], (ComplexType<double> { 2.0, 4.0 }));
    EXPECT_EQ (read->getChannelData (2)[0], (ComplexType<double> {}));

    // Four channels of a smaller one: bins past its 3 are zero, the fourth channel dropped.
    observer.publishSpectrum (*makeSpectrum (4, 4));
    observer.readLatestSpectrum (read);
    // A 4-point transform has bins 0 to 2 only, so bin 2 keeps (3, 2) and bin 3 of the five is
    // zero.
    EXPECT_EQ (read->getChannelData (2)[2], (ComplexType<double> { 3.0, 2.0 }));
    EXPECT_EQ (read->getChannelData (2)[3], (ComplexType<double> {}));

    observer.reset();
    EXPECT_EQ (observer.getPeakLevelDb(), -1000.0f);
    // An all-zero store has no magnitude to take a logarithm of, so the level floors at a finite
    // value.
    observer.publishSpectrum (Store (3, 8));
    EXPECT_LT (observer.readLevelDb(), -1.0e9f) << "silence: -1e10 dB, never minus infinity";
}

TEST (ZuJuceObserverComplexSpectrumTest, PublishingAndReadingASteadyShapeNeverAllocate)
{
    ZuJuceObserverComplexSpectrum observer (12, 1024);
    const auto spectrum = makeSpectrum (12, 1024);
    Store::Ptr read;
    observer.publishSpectrum (*spectrum);
    // This first read gives the reader its store before the counter starts, so the loop below only
    // copies into it.
    observer.readLatestSpectrum (read); // the reader's store is made once

    // Counts allocations made from here on; the loop repeats a shape that has already been seen.
    zu::test::ZuAllocationCounter counter;
    for (int n = 0; n < 20; ++n)
    {
        observer.publishSpectrum (*spectrum);
        observer.readLatestSpectrum (read);
        observer.readLevelDb();
    }
    EXPECT_EQ (counter.getAllocations(), 0);
}

TEST (ZuJuceObserverComplexSpectrumTest, AReaderOnAnotherThreadSeesOnlyWholeSpectra)
{
    // Every published spectrum holds one value throughout; a torn read would mix two.
    ZuJuceObserverComplexSpectrum observer (4, 256);
    std::atomic<bool> done { false };
    std::thread writer ([&] {
        // One store reused for all 2000 spectra; each pass sets every value to n, so a whole
        // spectrum is uniform.
        Store spectrum (4, 256);
        for (int n = 1; n <= 2000; ++n)
        {
            std::fill (spectrum.getData(), spectrum.getData() + spectrum.getNumValues(), ComplexType<double> { (double) n, 0.0 });
            observer.publishSpectrum (spectrum);
        }
        done = true;
    });

    Store::Ptr read;
    int torn = 0, reads = 0;
    // Keeps reading until the writer is finished and at least ten non-null reads have been
    // checked; a null read is skipped and not counted.
    while (! done.load() || reads < 10)
    {
        observer.readLatestSpectrum (read);
        if (read == nullptr)
            continue;
        ++reads;
        // Any value whose real part differs from the first value of the same read counts as one
        // torn value.
        const double first = read->getData()[0].re;
        for (int i = 1; i < read->getNumValues(); ++i)
            torn += read->getData()[i].re != first ? 1 : 0;
    }
    writer.join();
    EXPECT_EQ (torn, 0);
    EXPECT_GE (reads, 10);
}
