#include "spectral/display/ComplexSpectrumObserver.h"

#include "ZuAllocationCounter.h"

#include <gtest/gtest.h>

using zu::spectral::ComplexSpectrumObserver;

namespace
{
ComplexSpectrumObserver::ComplexStore::Ptr spectrumOf (int channels, int fftSize, double value)
{
    ComplexSpectrumObserver::ComplexStore::Ptr store (new ComplexSpectrumObserver::ComplexStore (channels, fftSize));
    for (int c = 0; c < channels; ++c)
        for (int k = 0; k < store->getNumBins(); ++k)
            store->getChannelData (c)[k] = { value + c, -(double) k };
    return store;
}
} // namespace

TEST (ComplexSpectrumObserverTest, PublishesTheObservedChannelsOfTheLatestSpectrum)
{
    ComplexSpectrumObserver observer (2, 1024);
    ComplexSpectrumObserver::ComplexStore::Ptr out;

    observer.onSpectrum (spectrumOf (3, 1024, 1.0));
    observer.onSpectrum (spectrumOf (3, 1024, 5.0));
    EXPECT_EQ (observer.getDisplayFlags(), 2u);

    observer.readLatestDisplayData (out);
    ASSERT_NE (out, nullptr);
    EXPECT_EQ (out->getNumChannels(), 2);
    EXPECT_EQ (out->getChannelData (1)[9], (ComplexType<double> { 6.0, -9.0 }));

    // A reset zeroes what the next spectrum does not cover.
    observer.requestReset();
    observer.onSpectrum (spectrumOf (1, 1024, 2.0));
    observer.readLatestDisplayData (out);
    EXPECT_EQ (out->getChannelData (0)[9], (ComplexType<double> { 2.0, -9.0 }));
    EXPECT_EQ (out->getChannelData (1)[9], (ComplexType<double> {}));
}

TEST (ComplexSpectrumObserverTest, FollowsANewBinCountAndAllocatesNothingOtherwise)
{
    ComplexSpectrumObserver observer (1, 1024);
    const auto same = spectrumOf (1, 1024, 1.0);
    {
        const zu::test::ZuAllocationCounter counter;
        for (int i = 0; i < 10; ++i)
            observer.onSpectrum (same);
        EXPECT_EQ (counter.getAllocations(), 0);
    }

    observer.onSpectrum (spectrumOf (1, 4096, 3.0));
    ComplexSpectrumObserver::ComplexStore::Ptr out;
    observer.readLatestDisplayData (out);
    EXPECT_EQ (out->getNumBins(), 2049);
    EXPECT_EQ (out->getChannelData (0)[2048], (ComplexType<double> { 3.0, -2048.0 }));
}
