// Taking and giving back plans: the lowest free slot, -1 when a size is used
// up, one row of flags per size.

#include "dsp/FftPlanPool.h"

#include <gtest/gtest.h>

namespace
{
std::vector<bool> flagsOf (int log2Size)
{
    std::vector<bool> flags;
    for (int slot = 0; slot < FftPlanPool::plansPerSize; ++slot)
        flags.push_back (FftPlanPool::isBusy (log2Size, slot));
    return flags;
}

/** Gives back every slot of the size that a test took. */
struct ReleaseAll
{
    int log2Size;
    ~ReleaseAll()
    {
        for (int slot = 0; slot < FftPlanPool::plansPerSize; ++slot)
            FftPlanPool::release (log2Size, slot);
    }
};
} // namespace

TEST (FftPlanPoolTest, AcquireTakesTheLowestFreeSlotUntilAllSixteenAreTaken)
{
    ReleaseAll cleanUp { 9 };

    for (int expected = 0; expected < 16; ++expected)
    {
        EXPECT_EQ (FftPlanPool::acquire (9), expected);
        EXPECT_TRUE (FftPlanPool::isBusy (9, expected));
    }

    const auto before = flagsOf (9);
    EXPECT_EQ (FftPlanPool::acquire (9), -1);
    EXPECT_EQ (FftPlanPool::acquire (9), -1);
    EXPECT_EQ (flagsOf (9), before);
    EXPECT_FALSE (FftPlanPool::isLocked());

    // A cleared flag is the one taken next; with two free, the lower one.
    FftPlanPool::release (9, 11);
    EXPECT_FALSE (FftPlanPool::isBusy (9, 11));
    EXPECT_EQ (FftPlanPool::acquire (9), 11);
    FftPlanPool::release (9, 13);
    FftPlanPool::release (9, 4);
    EXPECT_EQ (FftPlanPool::acquire (9), 4);
    EXPECT_EQ (FftPlanPool::acquire (9), 13);
    EXPECT_EQ (FftPlanPool::acquire (9), -1);
}

TEST (FftPlanPoolTest, EachSizeHasItsOwnRowOfFlags)
{
    ReleaseAll cleanUp8 { 8 };
    ReleaseAll cleanUp17 { 17 };

    for (int i = 0; i < 16; ++i)
        ASSERT_EQ (FftPlanPool::acquire (8), i);
    EXPECT_EQ (FftPlanPool::acquire (8), -1);

    for (int log2 = 9; log2 <= 17; ++log2)
        EXPECT_EQ (flagsOf (log2), std::vector<bool> (16, false)) << log2;

    EXPECT_EQ (FftPlanPool::acquire (17), 0);
    EXPECT_EQ (FftPlanPool::acquire (17), 1);
    FftPlanPool::release (17, 0);
    EXPECT_EQ (flagsOf (8), std::vector<bool> (16, true));
}
