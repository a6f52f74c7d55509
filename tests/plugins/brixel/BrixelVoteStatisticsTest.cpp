/*
 * Checks BrixelVoteStatistics::compute, which turns a vote total and the counts for A and B into
 * rounded percentages, a shown percent and a mark for each side. A table of cases runs through one
 * loop, and a separate test covers zero votes.
 */
#include "BrixelVoteStatistics.h"

#include <gtest/gtest.h>

#include <string>

TEST (BrixelVoteStatisticsTest, SharesRoundHalfUpAndNeverPassOneHundred)
{
    struct Case
    {
        int total, a, b;
        int percentA, percentB, shown;
        bool markA, markB;
    };
    const Case cases[] = {
        { 8, 5, 3, 63, 37, 63, true, false }, // 62.5 and 37.5 round to 101: B gives way
        { 10, 7, 3, 70, 30, 70, true, false },
        { 3, 2, 1, 67, 33, 67, true, false },
        { 3, 1, 2, 33, 67, 67, false, true },
        { 2, 1, 1, 50, 50, 50, true, true },
        { 4, 0, 4, 0, 100, 100, false, true },
        { 7, 7, 0, 100, 0, 100, true, false },
        { 8, 3, 5, 38, 62, 62, false, true }, // the rounding up favours A here, and B keeps 62
    };

    for (auto& c : cases)
    {
        // Naming the row in the trace tells which case failed.
        SCOPED_TRACE (std::to_string (c.a) + " A, " + std::to_string (c.b) + " B of " + std::to_string (c.total));
        const auto s = BrixelVoteStatistics::compute (c.total, c.a, c.b);
        EXPECT_TRUE (s.hasVotes);
        EXPECT_EQ (s.percentA, c.percentA);
        EXPECT_EQ (s.percentB, c.percentB);
        // The shown percent is the larger share, and a tie marks both sides, as in the one-each
        // case at 50.
        EXPECT_EQ (s.shownPercent, c.shown);
        EXPECT_EQ (s.markA, c.markA);
        EXPECT_EQ (s.markB, c.markB);
    }
}

TEST (BrixelVoteStatisticsTest, NoVotesShowNothing)
{
    const auto s = BrixelVoteStatistics::compute (0, 0, 0);
    EXPECT_FALSE (s.hasVotes);
    EXPECT_EQ (s.percentA, 0);
    EXPECT_EQ (s.percentB, 0);
    EXPECT_FALSE (s.markA);
    EXPECT_FALSE (s.markB);
}
