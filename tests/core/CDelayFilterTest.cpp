/*
 * Checks CDelayFilter<float>. setDelay clamps requests into 0 to 65536, and each processSample
 * returns the input from that many calls earlier, with silence before it. reset zeroes the history
 * but keeps the delay. After construction, neither setDelay nor processSample may allocate.
 */
#include "core/CDelayFilter.h"

#include "ZuAllocationCounter.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

TEST (CDelayFilterTest, OutputsTheInputDelaySamplesLate)
{
    struct Case
    {
        const char* name;
        int requested;
        int delay;
    };
    // Requests above 65536 clamp to it, and negative ones, down to the most negative int, clamp to
    // 0.
    const Case cases[] = {
        { "none", 0, 0 },
        { "three", 3, 3 },
        { "longest", 65536, 65536 },
        { "above the longest", 70000, 65536 },
        { "negative", -5, 0 },
        { "most negative", std::numeric_limits<int>::min(), 0 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto line = std::make_unique<CDelayFilter<float>>();
        line->setDelay (c.requested);
        ASSERT_EQ (line->getDelay(), c.delay);

        // Two passes through the buffer, so the wrap is crossed.
        for (int t = 0; t < 2 * (CDelayFilter<float>::maximumDelay + 1) + 10; ++t)
        {
            const float out = line->processSample ((float) (t + 1));
            // Inputs are t + 1, never 0, so silence is told apart from input: with delay 3, sample
            // 5 returns 3.
            ASSERT_EQ (out, t < c.delay ? 0.0f : (float) (t + 1 - c.delay)) << "sample " << t;
        }
    }
}

TEST (CDelayFilterTest, ResetSilencesTheLine)
{
    auto line = std::make_unique<CDelayFilter<float>>();
    line->setDelay (2);

    for (int t = 0; t < 5; ++t)
        line->processSample (1.0f);

    line->reset();
    EXPECT_EQ (line->getDelay(), 2);
    EXPECT_EQ (line->processSample (5.0f), 0.0f);
    EXPECT_EQ (line->processSample (6.0f), 0.0f);
    // The two silent outputs fill the delay of 2, so the third call returns the first input after
    // the reset, 5.
    EXPECT_EQ (line->processSample (7.0f), 5.0f);
}

TEST (CDelayFilterTest, AllocatesOnlyWhenConstructed)
{
    zu::test::ZuAllocationCounter construction;
    auto line = std::make_unique<CDelayFilter<float>>();
    EXPECT_GE (construction.getAllocations(), 1);

    zu::test::ZuAllocationCounter running;
    float sum = 0.0f;

    for (int t = 0; t < 100000; ++t)
    {
        // Delays step up to 9990 while the line runs, and none of these changes may allocate.
        if (t % 1000 == 0)
            line->setDelay (t / 10);
        sum += line->processSample (1.0f);
    }

    EXPECT_GT (sum, 0.0f);
    EXPECT_EQ (running.getAllocations(), 0);
}
