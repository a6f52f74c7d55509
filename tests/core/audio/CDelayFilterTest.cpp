#include "core/audio/CDelayFilter.h"

#include "ZuAllocationCounter.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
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

TEST (CDelayFilterTest, AtTheRingsEdgeBlocksComeOutTheDelayLate)
{
    // The products' 4096 samples run round a ring of 8192: delays and block
    // lengths where a block's writes meet its reads or the ring's end (the
    // block copy takes at most ring - delay samples), with a short block in
    // between so that the blocks start at every place near the wrap.
    const int delays[] = { 1, 4095, 4096, 4097, 8191, 8192, 16383 };
    const int blockSizes[] = { 1, 4095, 4096, 4097, 8191, 8192 };

    for (int delay : delays)
    {
        for (int blockSize : blockSizes)
        {
            SCOPED_TRACE ("delay " + std::to_string (delay) + ", blocks of " + std::to_string (blockSize));
            auto line = std::make_unique<CDelayFilter<float>>();
            line->setDelay (delay);
            ASSERT_GT (line->getRingLength(), delay);

            std::vector<float> block;
            int t = 0;
            for (int n = 0; t < 6 * line->getRingLength(); ++n)
            {
                const int length = n % 2 == 0 ? blockSize : 1 + n % 7;
                block.resize ((size_t) length);
                for (int i = 0; i < length; ++i)
                    block[(size_t) i] = (float) (t + i + 1);

                line->processBlock (block.data(), length);
                for (int i = 0; i < length; ++i)
                    ASSERT_EQ (block[(size_t) i], t + i < delay ? 0.0f : (float) (t + i + 1 - delay)) << "sample " << t + i;
                t += length;
            }
        }
    }
}

TEST (CDelayFilterTest, PushStoresWhatProcessBlockStores)
{
    // Blocks pushed instead of processed leave the line as processing them
    // would: what comes out later is the same, whatever the block lengths
    // (past the ring's end, longer than the ring) and the delay.
    const int delays[] = { 0, 1, 4096, 8191, 20000 };
    const int blockSizes[] = { 1, 512, 1000, 8192, 20000 };

    for (int delay : delays)
    {
        for (int blockSize : blockSizes)
        {
            SCOPED_TRACE ("delay " + std::to_string (delay) + ", blocks of " + std::to_string (blockSize));
            auto processed = std::make_unique<CDelayFilter<float>>();
            auto pushed = std::make_unique<CDelayFilter<float>>();
            processed->setDelay (delay);
            pushed->setDelay (delay);

            std::vector<float> block ((size_t) blockSize), same ((size_t) blockSize);
            float next = 1.0f;
            for (int done = 0, n = 0; done < 100000; done += blockSize, ++n)
            {
                for (auto& sample : block)
                    sample = next++;
                same = block;

                processed->processBlock (block.data(), blockSize);
                if (n % 3 == 1)
                {
                    pushed->push (same.data(), blockSize);
                    continue;
                }

                pushed->processBlock (same.data(), blockSize);
                ASSERT_EQ (same, block) << "at sample " << done;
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

TEST (CDelayFilterTest, RingFollowsTheLongestDelaySinceTheLastReset)
{
    struct Case
    {
        const char* name;
        int delay;
        int ringLength;
    };
    const Case cases[] = {
        { "none", 0, 8192 },
        { "the products' latency", 4096, 8192 },
        { "the shortest ring's longest", 8191, 8192 },
        { "one more", 8192, 16384 },
        { "the largest power of two", 65535, 65536 },
        { "the longest", 65536, 65537 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto line = std::make_unique<CDelayFilter<float>>();
        line->setDelay (c.delay);
        EXPECT_EQ (line->getRingLength(), c.ringLength);

        // A shorter delay keeps the ring (and what it holds) until a reset.
        line->setDelay (10);
        EXPECT_EQ (line->getRingLength(), c.ringLength);
        line->reset();
        EXPECT_EQ (line->getRingLength(), 8192);
    }
}

TEST (CDelayFilterTest, RaisedDelayPlaysWhatTheRingKeptAndSilenceBeforeIt)
{
    // A line runs with one delay, then the delay is raised while it runs: the
    // output is the input the new delay earlier wherever the ring still held
    // that input (its last getRingLength() samples), silence where it did not.
    struct Case
    {
        const char* name;
        int from, to, blockSize;
    };
    const Case cases[] = {
        { "within the ring", 100, 8000, 512 },
        { "past the ring", 4096, 20000, 512 },
        { "past the ring, sample by sample", 4096, 20000, 1 },
        { "to the longest", 20000, 65536, 700 },
        { "before the ring has gone round once", 10, 30000, 512 },
    };

    for (auto& c : cases)
    {
        for (int before : { 3000, 9000, 70001 })
        {
            SCOPED_TRACE (std::string (c.name) + ", after " + std::to_string (before) + " samples");
            auto line = std::make_unique<CDelayFilter<float>>();
            line->setDelay (c.from);
            for (int t = 0; t < before; ++t)
                line->processSample ((float) (t + 1));

            const int kept = line->getRingLength();
            line->setDelay (c.to);

            std::vector<float> block ((size_t) c.blockSize);
            for (int t = before; t < before + 140000; t += c.blockSize)
            {
                for (int i = 0; i < c.blockSize; ++i)
                    block[(size_t) i] = (float) (t + i + 1);
                line->processBlock (block.data(), c.blockSize);

                for (int i = 0; i < c.blockSize; ++i)
                {
                    const int source = t + i - c.to;
                    const bool held = source >= 0 && source >= before - kept;
                    ASSERT_EQ (block[(size_t) i], held ? (float) (source + 1) : 0.0f) << "sample " << t + i;
                }
            }
        }
    }
}
