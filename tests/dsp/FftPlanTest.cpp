// The plans as the pools build them at load: table sizes and contents of all
// 320 plans, the bit reversal, the cosine table and the oscillators.

#include "FftTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using zu::test::forEachFftSize;

namespace
{
// Written out here so the expected cosines come from the same double expression that the test uses
// for each table index.
constexpr double twoPi = 2.0 * 3.14159265358979323846;

// A plan of n points has a work buffer of n, a bit-reversal table of n/4 and a cosine table of t
// entries. A null data pointer would mean the array was never allocated.
template <typename Plan>
void expectArraysOf (Plan& plan, int n, int t)
{
    EXPECT_NE (plan.workBuffer().data(), nullptr);
    EXPECT_EQ (plan.workBuffer().size(), n);
    EXPECT_NE (plan.bitReverse().data(), nullptr);
    EXPECT_EQ (plan.bitReverse().size(), n / 4);
    EXPECT_NE (plan.cosTable().data(), nullptr);
    EXPECT_EQ (plan.cosTable().size(), t);
}
} // namespace

// Ten sizes (L = 8 to 17) × 16 slots × two precisions give the 320 plans checked. Every slot must
// also be free, because no test has taken one yet.
TEST (FftPlanTest, AfterLoadAll320PlansHoldTheirArraysAndNothingIsTaken)
{
    EXPECT_FALSE (FftPlanPool::isLocked());

    int plans = 0;
    forEachFftSize ([&] (auto log2) {
        constexpr int L = decltype (log2)::value;
        const int n = 1 << L;
        // The cosine table holds n/4 entries, up to 1024. For n = 256 that is 64 entries, and for
        // n = 4096 and above it is 1024.
        const int t = std::min (n / 4, 1024);
        SCOPED_TRACE (n);

        for (int slot = 0; slot < FftPlanPool::plansPerSize; ++slot)
        {
            EXPECT_FALSE (FftPlanPool::isBusy (L, slot));
            expectArraysOf (FftPlanPool::doublePlan<L> (slot), n, t);
            expectArraysOf (FftPlanPool::singlePlan<L> (slot), n, t);
            plans += 2;
        }

        // Every plan owns its arrays.
        EXPECT_NE (FftPlanPool::doublePlan<L> (0).bitReverse().data(), FftPlanPool::doublePlan<L> (1).bitReverse().data());
        // The casts are needed because one buffer holds doubles and the other floats. The check
        // shows that the double and single plans of one slot do not share a work buffer.
        EXPECT_NE ((void*) FftPlanPool::doublePlan<L> (0).workBuffer().data(), (void*) FftPlanPool::singlePlan<L> (0).workBuffer().data());
    });
    EXPECT_EQ (plans, 320);
}

TEST (FftPlanTest, BitReverseIsTheReversedIndexTimesFour)
{
    const auto& table = FftPlanPool::doublePlan<8> (0).bitReverse();
    // For L = 8 each entry reverses its index over 6 bits. Index 1 becomes binary 100000, which is
    // 32, and index 2 becomes 16.
    const int expectedStart[] = { 0, 32, 16, 48, 8, 40, 24, 56, 4, 36, 20, 52 };
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (table[i], expectedStart[i]) << i;

    forEachFftSize ([] (auto log2) {
        constexpr int L = decltype (log2)::value;
        // Two different slots of the two precisions must hold identical tables.
        const auto& doubles = FftPlanPool::doublePlan<L> (15).bitReverse();
        const auto& singles = FftPlanPool::singlePlan<L> (7).bitReverse();

        // Each entry i is i reversed over L - 2 bits: a permutation of 0 ... N/4 - 1.
        std::vector<bool> seen ((size_t) (1 << (L - 2)));
        for (int i = 0; i < doubles.size(); ++i)
        {
            int reversed = 0;
            for (int bit = 0; bit < L - 2; ++bit)
                reversed |= ((i >> bit) & 1) << (L - 3 - bit);

            ASSERT_EQ (doubles[i], reversed) << "L " << L << " entry " << i;
            ASSERT_EQ (singles[i], reversed);
            seen[(size_t) reversed] = true;
        }
        // Every reversed value is marked in seen. If all 2^(L-2) are marked, the table is a
        // permutation.
        EXPECT_EQ (std::count (seen.begin(), seen.end(), true), 1 << (L - 2));
    });
}

TEST (FftPlanTest, CosineTableIsAQuarterOfAtMost4096Points)
{
    forEachFftSize ([] (auto log2) {
        constexpr int L = decltype (log2)::value;
        // Tables of sizes above 4096 points are sampled on a 4096-point circle, so the period is
        // capped.
        const int period = std::min (1 << L, 4096);
        const auto& doubles = FftPlanPool::doublePlan<L> (3).cosTable();
        const auto& singles = FftPlanPool::singlePlan<L> (3).cosTable();
        SCOPED_TRACE (L);

        // Index 0 is the angle zero.
        EXPECT_EQ (doubles[0], 1.0);
        for (int k = 0; k < doubles.size(); ++k)
        {
            const double expected = std::cos ((double) k * twoPi / period);
            ASSERT_EQ (doubles[k], expected) << k;
            // The float table must equal the double value rounded to float, not a separate float
            // computation.
            ASSERT_EQ (singles[k], (float) expected) << k;
        }
        // With t = period / 4 entries, the last index stops one step short of a quarter turn, so
        // its cosine is still positive.
        EXPECT_GT (doubles[doubles.size() - 1], 0.0);
    });

    // Above 4096 points the table stays the 4096-point quarter circle.
    const auto& large = FftPlanPool::doublePlan<16> (0).cosTable();
    const auto& small = FftPlanPool::doublePlan<12> (0).cosTable();
    ASSERT_EQ (large.size(), 1024);
    ASSERT_EQ (small.size(), 1024);
    // Comparing with memcmp demands identical bits for the sizes 2^16 and 2^12, not just close
    // values.
    EXPECT_EQ (std::memcmp (large.data(), small.data(), 1024 * sizeof (double)), 0);
}

// Stages whose blocks are larger than 4096 points step their twiddles with an oscillator, one for
// each stage from 13 upward. Smaller sizes still carry one oscillator, left idle at angle zero
// with a unit step.
TEST (FftPlanTest, OscillatorsStepByTheAngleOfTheirStage)
{
    auto expectIdle = [] (const auto& o) {
        EXPECT_EQ (o.cos, 1);
        EXPECT_EQ (o.sin, 0);
        EXPECT_EQ (o.stepCos, 1);
        EXPECT_EQ (o.stepSin, 0);
    };

    // Size 4096 uses only the table, yet its oscillator array still has one element, which must be
    // idle.
    ASSERT_EQ (FftPlanPool::doublePlan<12> (0).oscillators().size(), 1u);
    expectIdle (FftPlanPool::doublePlan<12> (0).oscillators()[0]);
    expectIdle (FftPlanPool::singlePlan<8> (0).oscillators()[0]);

    // Slot 15: no other test turns its oscillators.
    const auto& o8192 = FftPlanPool::doublePlan<13> (15).oscillators();
    ASSERT_EQ (o8192.size(), 1u);
    EXPECT_EQ (o8192[0].cos, 1.0);
    EXPECT_EQ (o8192[0].sin, 0.0);
    // Stage 13 steps by 2π / 8192, which is the same angle as π / 4096.
    EXPECT_EQ (o8192[0].stepCos, std::cos (3.14159265358979323846 / 4096));
    EXPECT_EQ (o8192[0].stepSin, std::sin (3.14159265358979323846 / 4096));
    EXPECT_EQ (o8192[0].stepSin, std::sin (0.0007669903939428206));

    const auto& o131072 = FftPlanPool::doublePlan<17> (9).oscillators();
    const auto& single131072 = FftPlanPool::singlePlan<17> (9).oscillators();
    // Stages 13 to 17 give five oscillators for 2^17 points.
    ASSERT_EQ (o131072.size(), 5u);
    for (size_t k = 0; k < 5; ++k)
    {
        // Oscillator k serves the stage with blocks of 8192 × 2^k points, so each step angle is
        // half the one before it.
        const double angle = twoPi / (double) (8192 << k);
        EXPECT_EQ (o131072[k].stepCos, std::cos (angle)) << k;
        EXPECT_EQ (o131072[k].stepSin, std::sin (angle)) << k;
        EXPECT_EQ (single131072[k].stepSin, (float) std::sin (angle)) << k;
    }
    // The last oscillator steps by 2π / 131072, the finest angle of the largest size.
    EXPECT_EQ (o131072[4].stepSin, std::sin (twoPi / 131072));
}
