#include "BrixelRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

namespace
{
std::vector<bool> coins (BrixelRandom& random, int count)
{
    std::vector<bool> result;
    for (int i = 0; i < count; ++i)
        result.push_back (random.nextBool());
    return result;
}
} // namespace

TEST (BrixelRandomTest, EveryInstanceDrawsItsOwnSequence)
{
    // Two instances made one after the other (same run, nearly the same time)
    // must not repeat each other, as rand() would.
    auto first = std::make_unique<BrixelRandom>();
    auto second = std::make_unique<BrixelRandom>();
    EXPECT_NE (coins (*first, 64), coins (*second, 64));
}

TEST (BrixelRandomTest, ASeedGivesAKnownSequence)
{
    BrixelRandom a (42), b (42), c (43);
    const auto fromA = coins (a, 64);
    EXPECT_EQ (fromA, coins (b, 64));
    EXPECT_NE (fromA, coins (c, 64));

    a.setSeed (42);
    EXPECT_EQ (coins (a, 64), fromA);
}

TEST (BrixelRandomTest, TheCoinIsFair)
{
    BrixelRandom random (7);
    int heads = 0;
    constexpr int draws = 100000;
    for (int i = 0; i < draws; ++i)
        heads += random.nextBool() ? 1 : 0;

    // Five standard deviations (158) either side of half.
    EXPECT_NEAR (heads, draws / 2, 800);
}

TEST (BrixelRandomTest, ThreadsNeverDrawTheSameValue)
{
    // The audio thread and the message thread draw from one generator: each
    // draw takes its own step of the sequence.
    BrixelRandom shared (1);
    std::vector<std::uint64_t> x (10000), y (10000);
    std::thread other ([&] {
        for (auto& v : y)
            v = shared.nextValue();
    });
    for (auto& v : x)
        v = shared.nextValue();
    other.join();

    std::vector<std::uint64_t> all (x);
    all.insert (all.end(), y.begin(), y.end());
    std::sort (all.begin(), all.end());
    EXPECT_EQ (std::adjacent_find (all.begin(), all.end()), all.end());

    BrixelRandom reference (1);
    std::vector<std::uint64_t> expected (20000);
    for (auto& v : expected)
        v = reference.nextValue();
    std::sort (expected.begin(), expected.end());
    EXPECT_EQ (all, expected);
}
