// The front end: sizes it refuses, the exact rescale, the complex adapters,
// and what a transform costs (no allocation).

#include "FftTestSupport.h"
#include "ZuAllocationCounter.h"
#include "ZuThreadWait.h"
#include "dsp/FixedRealFft.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using zu::test::forEachFftSize;
using zu::test::randomSignal;
using zu::test::relativeRms;
using zu::test::sameBits;

namespace
{
constexpr double pi = 3.14159265358979323846;

std::vector<double> forward (int n, const std::vector<double>& signal)
{
    std::vector<double> spectrum ((size_t) n);
    FixedRealFft::forward (n, spectrum.data(), signal.data());
    return spectrum;
}
} // namespace

TEST (FixedRealFftTest, OtherSizesTouchNothing)
{
    for (int n : { 300, 0, 262144, 128, 4095, -256 })
    {
        SCOPED_TRACE (n);
        const size_t count = 262144;
        auto a = randomSignal ((int) count, 1);
        auto b = randomSignal ((int) count, 2);
        const auto aBefore = a, bBefore = b;

        FixedRealFft::forward (n, a.data(), b.data());
        FixedRealFft::inverse (n, b.data(), a.data());
        FixedRealFft::rescale (n, a.data());
        EXPECT_TRUE (sameBits (a, aBefore));
        EXPECT_TRUE (sameBits (b, bBefore));

        // The adapters still unpack or pack their scratch; the signal stays as it was.
        if (n > 0)
        {
            std::vector<ComplexType<double>> bins (count / 2 + 1, { 7.0, 7.0 });
            fftForwardToComplex (n, bins.data(), b.data(), a.data());
            EXPECT_EQ (bins[1].re, a[1]);
            EXPECT_EQ (bins[1].im, a[(size_t) (n / 2 + 1)]);
            EXPECT_TRUE (sameBits (a, aBefore));

            fftInverseFromComplex (n, bins.data(), b.data(), a.data());
            EXPECT_TRUE (sameBits (b, bBefore));
        }
    }
}

TEST (FixedRealFftTest, AdaptersTouchNothingWithoutPoints)
{
    // N <= 0 would read the scratch at 0 (or write bins at negative indices).
    double split = 3.0, signal = 4.0;
    ComplexType<double> bin { 5.0, 6.0 };
    for (int n : { 0, -2, -256 })
    {
        fftForwardToComplex (n, &bin, &signal, &split);
        fftInverseFromComplex (n, &bin, &signal, &split);
    }
    EXPECT_EQ (split, 3.0);
    EXPECT_EQ (signal, 4.0);
    EXPECT_EQ (bin, (ComplexType<double> { 5.0, 6.0 }));
}

TEST (FixedRealFftTest, RescaleMultipliesByExactlyOneOverN)
{
    forEachFftSize ([] (auto log2) {
        const int n = 1 << decltype (log2)::value;
        auto data = randomSignal (n, 3);
        data[0] = 4.9e-324 * n; // the smallest subnormal times N comes back exactly
        const auto before = data;
        FixedRealFft::rescale (n, data.data());
        for (size_t i = 0; i < data.size(); ++i)
            ASSERT_EQ (data[i], std::ldexp (before[i], -decltype (log2)::value)) << n << " " << i;
    });
}

TEST (FixedRealFftTest, ForwardThenInverseGivesNTimesTheSignal)
{
    forEachFftSize ([] (auto log2) {
        const int n = 1 << decltype (log2)::value;
        const auto signal = randomSignal (n, 4);
        const auto spectrum = forward (n, signal);
        std::vector<double> back ((size_t) n);
        FixedRealFft::inverse (n, spectrum.data(), back.data());

        std::vector<double> nTimesSignal;
        for (double x : signal)
            nTimesSignal.push_back (n * x);
        EXPECT_LE (relativeRms (back, nTimesSignal), zu::test::roundTripTolerance (n)) << n;
    });
}

TEST (FixedRealFftTest, AdaptersConvertBetweenSplitAndComplexBins)
{
    forEachFftSize ([] (auto log2) {
        const int n = 1 << decltype (log2)::value;
        SCOPED_TRACE (n);
        std::vector<double> split ((size_t) n), signal ((size_t) n);
        std::vector<ComplexType<double>> bins ((size_t) n / 2 + 1);

        // An impulse gives every bin {1, 0}, exactly.
        signal[0] = 1.0;
        fftForwardToComplex (n, bins.data(), signal.data(), split.data());
        for (const auto& bin : bins)
            ASSERT_EQ (bin, (ComplexType<double> { 1.0, 0.0 }));

        // One sine period: bin 1 = {0, +N/2}, the rest near 0.
        for (int i = 0; i < n; ++i)
            signal[(size_t) i] = std::sin (2.0 * pi * i / n);
        fftForwardToComplex (n, bins.data(), signal.data(), split.data());
        EXPECT_NEAR (bins[1].re, 0.0, 1e-9);
        EXPECT_NEAR (bins[1].im, n / 2.0, 1e-9 * n);
        double elsewhere = 0;
        for (size_t k = 0; k < bins.size(); ++k)
            if (k != 1)
                elsewhere = std::max ({ elsewhere, std::abs (bins[k].re), std::abs (bins[k].im) });
        EXPECT_LT (elsewhere, 1e-9);

        // And back, whatever the im of bins 0 and N/2 holds.
        const auto noise = randomSignal (n, 5);
        fftForwardToComplex (n, bins.data(), noise.data(), split.data());
        std::vector<double> back ((size_t) n);
        fftInverseFromComplex (n, bins.data(), back.data(), split.data());
        EXPECT_LE (relativeRms (back, noise), zu::test::roundTripTolerance (n));

        bins[0].im = 123.0;
        bins[(size_t) n / 2].im = -4.5e10;
        std::vector<double> backWithIm ((size_t) n);
        fftInverseFromComplex (n, bins.data(), backWithIm.data(), split.data());
        EXPECT_TRUE (sameBits (backWithIm, back));
    });
}

TEST (FixedRealFftTest, TransformsAllocateNothing)
{
    forEachFftSize ([] (auto log2) {
        const int n = 1 << decltype (log2)::value;
        auto signal = randomSignal (n, 6);
        std::vector<double> spectrum ((size_t) n), split ((size_t) n);
        std::vector<ComplexType<double>> bins ((size_t) n / 2 + 1);

        zu::test::ZuAllocationCounter counter;
        FixedRealFft::forward (n, spectrum.data(), signal.data());
        FixedRealFft::inverse (n, spectrum.data(), signal.data());
        FixedRealFft::rescale (n, signal.data());
        fftForwardToComplex (n, bins.data(), signal.data(), split.data());
        fftInverseFromComplex (n, bins.data(), signal.data(), split.data());
        EXPECT_EQ (counter.getAllocations(), 0) << n;
    });
}

TEST (FixedRealFftTest, ASeventeenthCallWaitsUntilAPlanIsGivenBack)
{
    constexpr int n = 1024;
    int held[16];
    for (int& slot : held)
        slot = FftPlanPool::acquire (10);
    ASSERT_EQ (held[15], 15);

    const auto signal = randomSignal (n, 8);
    std::vector<double> spectrum ((size_t) n);
    std::atomic<bool> done { false };
    std::thread caller ([&] {
        FixedRealFft::forward (n, spectrum.data(), signal.data());
        done = true;
    });

    // The caller spins while it waits: until it has spun a while, or is done.
    EXPECT_TRUE (zu::test::waitUntil ([&] { return done || zu::test::cpuMilliseconds (caller.native_handle()) > zu::test::spinningCpuMs; }));
    EXPECT_FALSE (done) << "ran without a free plan";

    FftPlanPool::release (10, 6);
    caller.join();
    EXPECT_TRUE (done);
    EXPECT_FALSE (FftPlanPool::isBusy (10, 6)) << "the caller gave its plan back";

    for (int slot : held)
        FftPlanPool::release (10, slot);
    EXPECT_TRUE (sameBits (spectrum, forward (n, signal)));
}
