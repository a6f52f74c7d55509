#include "core/audio/CDelayFilter.h"

#include "ZuAllocationCounter.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

TEST (CDelayFilterTest, OutputsTheInputDelaySamplesLate)
{
    struct Case
    {
        const char* name;
        int requested;
        int delay;
    };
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
            ASSERT_EQ (out, t < c.delay ? 0.0f : (float) (t + 1 - c.delay)) << "sample " << t;
        }
    }
}

TEST (CDelayFilterTest, BlocksGiveWhatSampleBySampleGives)
{
    // Delays around the block length and around the ring's length, where the
    // block's writes would meet its reads; blocks long enough to wrap the ring.
    const int delays[] = { 0, 1, 100, 511, 512, 513, 4096, 65000, 65024, 65025, 65535, 65536 };
    const int blockSizes[] = { 1, 7, 512, 1000, 70000 };

    for (int delay : delays)
    {
        for (int blockSize : blockSizes)
        {
            SCOPED_TRACE ("delay " + std::to_string (delay) + ", blocks of " + std::to_string (blockSize));
            auto bySample = std::make_unique<CDelayFilter<float>>();
            auto byBlock = std::make_unique<CDelayFilter<float>>();
            bySample->setDelay (delay);
            byBlock->setDelay (delay);

            std::vector<float> block ((size_t) blockSize);
            float next = 1.0f;
            for (int done = 0; done < 140000; done += blockSize)
            {
                for (auto& sample : block)
                    sample = next++;

                auto expected = block;
                for (auto& sample : expected)
                    sample = bySample->processSample (sample);

                byBlock->processBlock (block.data(), blockSize);
                ASSERT_EQ (block, expected) << "at sample " << done;
            }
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
        if (t % 1000 == 0)
            line->setDelay (t / 10);
        sum += line->processSample (1.0f);
    }

    float block[512] = {};
    for (int t = 0; t < 200; ++t)
    {
        line->setDelay (t * 400);
        line->processBlock (block, 512);
    }

    EXPECT_GT (sum, 0.0f);
    EXPECT_EQ (running.getAllocations(), 0);
}
