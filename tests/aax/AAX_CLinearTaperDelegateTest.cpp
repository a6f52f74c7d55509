/*
 * Tests AAX_CLinearTaperDelegate, which maps a normalized value onto a straight line from minimum
 * to maximum and back, clamping to the range. It also covers reversed ranges, where minimum is
 * above maximum, an empty range whose ends are equal, and NaN passing through ConstrainRealValue.
 * AAX_CBinaryTaperDelegate turns only strictly positive normalized values into true.
 */
#include "AAX_CBinaryTaperDelegate.h"
#include "AAX_CLinearTaperDelegate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (AAX_CLinearTaperDelegateTest, MapsALineBothWays)
{
    struct Case
    {
        float minimum;
        float maximum;
        double normalized;
        float real;
    };
    // Traced cases: -10..10 at 0.25 gives -10 + 0.25 * 20 = -5; reversed 1..0 at 0.25 gives 1 -
    // 0.25 = 0.75; 1.5 and -0.5 clamp to the ends.
    const Case cases[] {
        { 0.0f, 1.0f, 0.5, 0.5f },
        { 0.0f, 1.0f, 1.5, 1.0f },
        { 0.0f, 1.0f, -0.5, 0.0f },
        { -10.0f, 10.0f, 0.25, -5.0f },
        { 1.0f, 0.0f, 0.25, 0.75f }, // reversed
        { 2.0f, 2.0f, 0.9, 2.0f }, // empty range
    };
    for (const auto& c : cases)
    {
        const AAX_CLinearTaperDelegate<float, 0> taper (c.minimum, c.maximum);
        EXPECT_EQ (taper.NormalizedToReal (c.normalized), c.real) << c.minimum << ".." << c.maximum << " at " << c.normalized;
    }

    const AAX_CLinearTaperDelegate<float, 0> reversed (1.0f, 0.0f);
    EXPECT_DOUBLE_EQ (reversed.RealToNormalized (0.75f), 0.25);
    // 3.0 lies outside the reversed range and clamps to normalized 0.
    EXPECT_DOUBLE_EQ (reversed.RealToNormalized (3.0f), 0.0);

    const AAX_CLinearTaperDelegate<float, 0> empty (2.0f, 2.0f);
    // An empty range has nothing to divide by, and every value maps to the midpoint 0.5.
    for (float value : { -1.0f, 2.0f, 9.0f })
        EXPECT_EQ (empty.RealToNormalized (value), 0.5);

    const AAX_CLinearTaperDelegate<float, 0> unit (0.0f, 1.0f);
    // NaN is not clamped to either bound but comes back as NaN.
    EXPECT_TRUE (std::isnan (unit.ConstrainRealValue (std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ (unit.GetMinimumValue(), 0.0f);
    EXPECT_EQ (unit.GetMaximumValue(), 1.0f);
}

TEST (AAX_CLinearTaperDelegateTest, BinaryTaperIsTrueForAnyPositiveValue)
{
    const AAX_CBinaryTaperDelegate<bool> taper;
    EXPECT_TRUE (taper.NormalizedToReal (1e-9));
    EXPECT_TRUE (taper.NormalizedToReal (7.0));
    EXPECT_FALSE (taper.NormalizedToReal (0.0));
    EXPECT_FALSE (taper.NormalizedToReal (-1.0));
    // NaN compares false with zero, so it reads as false like 0 and negatives.
    EXPECT_FALSE (taper.NormalizedToReal (std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ (taper.RealToNormalized (true), 1.0);
    EXPECT_EQ (taper.RealToNormalized (false), 0.0);
}
