// The transforms of all ten sizes: exact cases, leftovers that must not
// matter, bit-for-bit equality with the stage-by-stage reference, and
// accuracy against a long-double DFT and against FFTW.

#include "FftReference.h"
#include "FftTestSupport.h"

#include <fftw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using zu::test::forEachFftSize;
using zu::test::HeldPlan;
using zu::test::randomSignal;
using zu::test::relativeRms;
using zu::test::sameBits;

namespace
{
// A garbage value that makes any result depending on it differ in its bits.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

enum class Direction
{
    forward,
    inverse
};

/** One exactly known transform: the input and the exact output for size N. */
struct ExactCase
{
    const char* name;
    Direction direction;
    double (*input) (int index, int n);
    double (*output) (int index, int n);
};

// Spectra use the split layout: entries 0 … N/2 hold the cosine sums, and entries N/2 + k for 0 <
// k < N/2 hold the sine sums. For an impulse at 0, every cosine entry is 1 and every sine entry is
// 0.
const ExactCase exactCases[] = {
    { "impulse at 0", Direction::forward, //
      [] (int i, int) { return i == 0 ? 1.0 : 0.0; },
      [] (int k, int n) { return k <= n / 2 ? 1.0 : 0.0; } },
    { "constant 0.75", Direction::forward, //
      [] (int, int) { return 0.75; },
      [] (int k, int n) { return k == 0 ? 0.75 * n : 0.0; } },
    { "alternating", Direction::forward, //
      [] (int i, int) { return i % 2 == 0 ? 1.0 : -1.0; },
      [] (int k, int n) { return k == n / 2 ? (double) n : 0.0; } },
    { "inverse of s[0] = 1", Direction::inverse, //
      [] (int k, int) { return k == 0 ? 1.0 : 0.0; },
      [] (int, int) { return 1.0; } },
    { "inverse of s[N/2] = 1", Direction::inverse, //
      [] (int k, int n) { return k == n / 2 ? 1.0 : 0.0; },
      [] (int i, int) { return i % 2 == 0 ? 1.0 : -1.0; } },
};

// Holds a plan for this single call and gives it back on return. Note that the forward call takes
// the output first, while the inverse takes the input first.
template <int L>
std::vector<double> transform (Direction direction, const std::vector<double>& input)
{
    HeldPlan<L> plan;
    std::vector<double> output ((size_t) 1 << L);
    if (direction == Direction::forward)
        plan->forwardTransform (output.data(), input.data());
    else
        plan->inverseTransform (input.data(), output.data());
    return output;
}

/** Fills the output, the work buffer and the running oscillator pairs with
    garbage, then transforms. */
template <int L>
std::vector<double> transformOverGarbage (Direction direction, const std::vector<double>& input, double garbage)
{
    // A fresh HeldPlan may be the same slot the plain transform just used, so leftovers are set
    // explicitly rather than relied on.
    HeldPlan<L> plan;
    std::vector<double> output ((size_t) 1 << L, garbage);
    std::fill (plan->workBuffer().data(), plan->workBuffer().data() + plan->workBuffer().size(), garbage);
    // Only the running cos and sin are overwritten. The steps stay as built, because the transform
    // resets the running pair and keeps the steps.
    for (auto& o : plan->oscillators())
        o.cos = o.sin = garbage;

    if (direction == Direction::forward)
        plan->forwardTransform (output.data(), input.data());
    else
        plan->inverseTransform (input.data(), output.data());
    return output;
}

/** Accuracy bound: the table sizes, and the sizes whose oscillators drift. */
double toleranceFor (int n) { return n <= 4096 ? 1e-14 : 1e-11; }
} // namespace

// Every exact case at every size must match its formula exactly, sign included, must leave its
// input untouched, and must not depend on leftovers.
TEST (FftTransformTest, ExactCasesAtEverySize)
{
    forEachFftSize ([] (auto log2) {
        constexpr int L = decltype (log2)::value;
        const int n = 1 << L;

        for (const auto& c : exactCases)
        {
            SCOPED_TRACE (testing::Message() << c.name << ", N = " << n);
            std::vector<double> input ((size_t) n);
            for (int i = 0; i < n; ++i)
                input[(size_t) i] = c.input (i, n);
            // A copy, so the check below can show that the transform did not write its input.
            const auto inputBefore = input;

            const auto output = transform<L> (c.direction, input);
            EXPECT_TRUE (sameBits (input, inputBefore)) << "the input was written";

            int wrong = 0;
            for (int i = 0; i < n; ++i)
            {
                const double expected = c.output (i, n);
                // The sign bit is compared as well, because == treats -0 and +0 as equal.
                if (output[(size_t) i] != expected || std::signbit (output[(size_t) i]) != std::signbit (expected))
                    if (wrong++ < 3)
                        ADD_FAILURE() << "entry " << i << ": " << output[(size_t) i] << ", expected " << expected;
            }
            EXPECT_EQ (wrong, 0);

            // Leftovers in the output, the work buffer and the oscillators change nothing.
            EXPECT_TRUE (sameBits (transformOverGarbage<L> (c.direction, input, notANumber), output));
            // A second garbage value catches code that reads a leftover but whose NaN happened to
            // be masked.
            EXPECT_TRUE (sameBits (transformOverGarbage<L> (c.direction, input, -1.0e300), output));
        }
    });
}

// An impulse at sample 1 makes each bin's value the twiddle of its angle, so the spectrum can be
// compared with the plan's own tables.
TEST (FftTransformTest, ImpulseAtSampleOneGivesTheTableAndOscillatorValues)
{
    {
        HeldPlan<8> plan;
        std::vector<double> x (256, 0.0), spectrum (256);
        x[1] = 1.0;
        plan->forwardTransform (spectrum.data(), x.data());
        // For 256 points the table has 64 entries, so the sine of bin 1 is the mirrored entry 63,
        // and bin 64 of the sine half is exactly 1.
        EXPECT_EQ (spectrum[1], plan->cosTable()[1]);
        EXPECT_EQ (spectrum[128 + 1], plan->cosTable()[63]); // the mirrored entry, not sin()
        EXPECT_EQ (spectrum[128 + 64], 1.0);
    }
    {
        HeldPlan<13> plan;
        std::vector<double> x (8192, 0.0), spectrum (8192);
        x[1] = 1.0;
        plan->forwardTransform (spectrum.data(), x.data());
        // At 8192 points, bin 1 lies in the oscillator stage, and its twiddle is one rotation from
        // (1, 0), which is the step pair itself.
        EXPECT_EQ (spectrum[1], plan->oscillators()[0].stepCos);
        EXPECT_EQ (spectrum[4096 + 1], plan->oscillators()[0].stepSin);
    }
}

// The reference runs on a separate plan, so the two transforms share no work buffer or oscillator
// state.
TEST (FftTransformTest, EqualsTheStageByStageReferenceBitForBit)
{
    forEachFftSize ([] (auto log2) {
        constexpr int L = decltype (log2)::value;
        const int n = 1 << L;
        SCOPED_TRACE (n);

        HeldPlan<L> plan;
        HeldPlan<L> referencePlan;

        for (unsigned seed = 1; seed <= 3; ++seed)
        {
            auto signal = randomSignal (n, seed);
            // Large, tiny and special values as well as noise.
            if (seed == 3)
            {
                // The values are huge, a negative subnormal, a negative zero and tiny, so the
                // operation order must match exactly for the bits to agree.
                signal[1] = 1.0e300;
                signal[2] = -4.9e-324;
                signal[5] = -0.0;
                signal[(size_t) n - 1] = 1.0e-300;
            }

            std::vector<double> spectrum ((size_t) n), expectedSpectrum ((size_t) n);
            plan->forwardTransform (spectrum.data(), signal.data());
            zu::test::referenceForward (*referencePlan, expectedSpectrum.data(), signal.data());
            ASSERT_TRUE (sameBits (spectrum, expectedSpectrum)) << "forward, seed " << seed;

            std::vector<double> back ((size_t) n), expectedBack ((size_t) n);
            plan->inverseTransform (spectrum.data(), back.data());
            zu::test::referenceInverse (*referencePlan, spectrum.data(), expectedBack.data());
            ASSERT_TRUE (sameBits (back, expectedBack)) << "inverse, seed " << seed;

            // Any split spectrum, not only one that a signal produced.
            const auto anySpectrum = randomSignal (n, seed + 100);
            plan->inverseTransform (anySpectrum.data(), back.data());
            zu::test::referenceInverse (*referencePlan, anySpectrum.data(), expectedBack.data());
            ASSERT_TRUE (sameBits (back, expectedBack)) << "inverse of noise, seed " << seed;
        }
    });
}

// Bins are compared with a direct long double DFT, using the relative rms error over the checked
// bins.
TEST (FftTransformTest, MatchesALongDoubleDft)
{
    forEachFftSize ([] (auto log2) {
        constexpr int L = decltype (log2)::value;
        const int n = 1 << L;
        SCOPED_TRACE (n);

        const auto signal = randomSignal (n, 7);
        std::vector<double> spectrum ((size_t) n);
        HeldPlan<L> plan;
        plan->forwardTransform (spectrum.data(), signal.data());

        // Tables over one full period, indexed by k × i mod n, so each term uses an exactly
        // reduced angle.
        std::vector<long double> cosine ((size_t) n), sine ((size_t) n);
        const long double twoPi = 6.283185307179586476925286766559L;
        for (int j = 0; j < n; ++j)
        {
            cosine[(size_t) j] = std::cos (twoPi * j / n);
            sine[(size_t) j] = std::sin (twoPi * j / n);
        }

        // Every bin up to 4096 points, 64 bins (the ends and a spread) above.
        std::vector<int> bins;
        if (n <= 4096)
        {
            for (int k = 0; k <= n / 2; ++k)
                bins.push_back (k);
        }
        else
        {
            // Fixed bins are DC, the low bins, the quarter point and the edges around Nyquist.
            // Random bins from seed 11 fill the list up to 64, and repeats are allowed.
            for (int k : { 0, 1, 2, 3, 5, n / 4, n / 2 - 1, n / 2 })
                bins.push_back (k);
            std::mt19937 random (11);
            while (bins.size() < 64)
                bins.push_back ((int) (random() % (unsigned) (n / 2)));
        }

        std::vector<double> actual;
        std::vector<long double> expected;
        for (int k : bins)
        {
            long double c = 0, s = 0;
            for (int i = 0; i < n; ++i)
            {
                // The product is taken in long long. At k = 65536 and i = 131071 it is about
                // 8.6e9, which is beyond int.
                const auto j = (size_t) (((long long) k * i) % n);
                c += signal[(size_t) i] * cosine[j];
                s += signal[(size_t) i] * sine[j];
            }
            actual.push_back (spectrum[(size_t) k]);
            expected.push_back (c);
            // DC and Nyquist have no sine entry in the split layout.
            if (k > 0 && k < n / 2)
            {
                actual.push_back (spectrum[(size_t) (n / 2 + k)]);
                expected.push_back (s);
            }
        }

        const double error = relativeRms (actual, expected);
        EXPECT_LE (error, toleranceFor (n));
        // The error is recorded for each size as a test property, next to the pass or fail bound.
        RecordProperty ("dft_error_" + std::to_string (n), (testing::Message() << error).GetString());
    });
}

TEST (FftTransformTest, MatchesFftwBothWaysAndRoundTrips)
{
    forEachFftSize ([] (auto log2) {
        constexpr int L = decltype (log2)::value;
        const int n = 1 << L;
        SCOPED_TRACE (n);

        auto* real = fftw_alloc_real ((size_t) n);
        // A real transform of n points has n/2 + 1 complex bins.
        auto* complex = fftw_alloc_complex ((size_t) n / 2 + 1);
        // FFTW_ESTIMATE builds the plans without timing trial runs.
        auto* r2c = fftw_plan_dft_r2c_1d (n, real, complex, FFTW_ESTIMATE);
        auto* c2r = fftw_plan_dft_c2r_1d (n, complex, real, FFTW_ESTIMATE);

        const auto signal = randomSignal (n, 21);
        HeldPlan<L> plan;
        std::vector<double> spectrum ((size_t) n);
        plan->forwardTransform (spectrum.data(), signal.data());

        // r2c: X[k] = sum x e^(-i...), so spectrum[k] = Re X[k] and spectrum[N/2 + k] = -Im X[k].
        std::copy (signal.begin(), signal.end(), real);
        fftw_execute (r2c);
        std::vector<double> fromFftw ((size_t) n);
        for (int k = 0; k <= n / 2; ++k)
            fromFftw[(size_t) k] = complex[k][0];
        // The sine half stores the negated imaginary parts of bins 1 … N/2 - 1.
        for (int k = 1; k < n / 2; ++k)
            fromFftw[(size_t) (n / 2 + k)] = -complex[k][1];
        EXPECT_LE (relativeRms (spectrum, fromFftw), toleranceFor (n)) << "forward";

        // c2r of the same spectrum, unscaled like ours.
        const auto anySpectrum = randomSignal (n, 22);
        std::vector<double> samples ((size_t) n);
        plan->inverseTransform (anySpectrum.data(), samples.data());
        for (int k = 0; k <= n / 2; ++k)
        {
            complex[k][0] = anySpectrum[(size_t) k];
            // The imaginary parts of DC and Nyquist are set to zero, and the others are negated
            // back from the split layout.
            complex[k][1] = (k == 0 || k == n / 2) ? 0.0 : -anySpectrum[(size_t) (n / 2 + k)];
        }
        fftw_execute (c2r);
        // Both inverses are unscaled, so they are compared without dividing by N.
        EXPECT_LE (relativeRms (samples, std::vector<double> (real, real + n)), toleranceFor (n)) << "inverse";

        // Forward then inverse gives N times the signal.
        plan->inverseTransform (spectrum.data(), samples.data());
        // Dividing by N undoes the N × signal that the unscaled round trip produces.
        for (auto& x : samples)
            x /= n;
        const double roundTrip = relativeRms (samples, signal);
        EXPECT_LE (roundTrip, zu::test::roundTripTolerance (n)) << "round trip";
        RecordProperty ("round_trip_" + std::to_string (n), (testing::Message() << roundTrip).GetString());
        RecordProperty ("fftw_forward_" + std::to_string (n), (testing::Message() << relativeRms (spectrum, fromFftw)).GetString());

        // The plans are destroyed before freeing the arrays they were created on.
        fftw_destroy_plan (c2r);
        fftw_destroy_plan (r2c);
        fftw_free (complex);
        fftw_free (real);
    });
}
