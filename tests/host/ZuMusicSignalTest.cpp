#include "ZuMusicSignal.h"

#include <gtest/gtest.h>

using zu::host::MusicSignal;

TEST (ZuMusicSignalTest, ASmoothSignalThatDiffersPerChannelAndCanBeComputedAgain)
{
    constexpr double rate = 48000.0;
    const struct
    {
        const char* name;
        MusicSignal signal;
    } cases[] = { { "arpeggio", MusicSignal::arpeggio (rate) }, { "bass line", MusicSignal::bassLine (rate) } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        // Four seconds: every note of both patterns starts and ends in them.
        const int length = 4 * (int) rate;
        juce::AudioBuffer<float> block (2, length);
        c.signal.render (block, 0);

        float peak = 0.0f, largestStep = 0.0f;
        int differingSamples = 0;
        for (int i = 0; i < length; ++i)
        {
            for (int ch = 0; ch < 2; ++ch)
            {
                const float s = block.getSample (ch, i);
                ASSERT_EQ (s, c.signal.getSample (ch, i)) << "sample " << i;
                peak = std::max (peak, std::abs (s));
                if (i > 0)
                    largestStep = std::max (largestStep, std::abs (s - block.getSample (ch, i - 1)));
            }
            differingSamples += block.getSample (0, i) != block.getSample (1, i) ? 1 : 0;
        }

        EXPECT_GT (peak, 0.1f);
        EXPECT_LT (peak, 1.0f);
        EXPECT_LT (largestStep, 0.05f) << "no clicks at note boundaries";
        EXPECT_GT (differingSamples, length * 9 / 10) << "the channels carry different samples";
        EXPECT_EQ (c.signal.getSample (0, -1), 0.0f);
        EXPECT_EQ (c.signal.getSample (1, -4096), 0.0f);
    }
}
