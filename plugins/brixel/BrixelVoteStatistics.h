#pragma once

/** The blind test's tally as the reveal screen shows it: each side's share of
    the votes in whole per cent, rounded half up in single precision, with B
    giving way when the two round to more than 100 (5 of 8 gives 63 and 37).

    A pure calculation; any thread.
*/
struct BrixelVoteStatistics
{
    bool hasVotes = false;
    int percentA = 0;
    int percentB = 0;

    /** The larger share (B's when they are equal): the big number on the screen. */
    int shownPercent = 0;

    /** The marker under A shows when A has at least B's share, and the other way round. */
    bool markA = false;
    bool markB = false;

    static BrixelVoteStatistics compute (int totalVotes, int votesA, int votesB) noexcept;
};
