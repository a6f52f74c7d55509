/*
 * Turns the vote counts into the reveal screen's rounded shares, its big number and its markers.
 */
#include "BrixelVoteStatistics.h"

namespace
{
int roundedShare (int votes, int total) noexcept
{
    // Divides first, then scales and adds 0.5 before truncating. For 5 of 8: 0.625 * 100 + 0.5 =
    // 63.0, giving 63.
    return (int) ((float) votes / (float) total * 100.0f + 0.5f);
}
} // namespace

BrixelVoteStatistics BrixelVoteStatistics::compute (int totalVotes, int votesA, int votesB) noexcept
{
    BrixelVoteStatistics s;
    // With no votes every field keeps its default, so roundedShare never divides by a zero total.
    if (totalVotes <= 0)
        return s;

    s.hasVotes = true;
    s.percentA = roundedShare (votesA, totalVotes);
    s.percentB = roundedShare (votesB, totalVotes);

    // Both shares can round up: 5 and 3 of 8 give 63 and 38 (101), so B drops to 37.
    if (s.percentA + s.percentB > 100)
        s.percentB = 100 - s.percentA;

    s.shownPercent = s.percentA > s.percentB ? s.percentA : s.percentB;
    // On a tie both markers show.
    s.markA = s.percentA >= s.percentB;
    s.markB = s.percentB >= s.percentA;
    return s;
}
