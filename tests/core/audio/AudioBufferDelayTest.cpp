/*
 * Tests AudioBufferDelay, a multichannel delay line fed by push and read by readDelayed, against
 * DelayModel. A 60000-sample stream runs through several block sizes while the delay changes on a
 * schedule. Prepared lines must match the model and allocate nothing; lines that grow as they go
 * must match while forgetting what their old ring could not hold. Further tests cover a delay
 * equal to the capacity, latency on a fresh line, reads outside the ring, processInPlace and a
 * channel count change.
 */
#include "core/audio/AudioBufferDelay.h"

#include "ZuAllocationCounter.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <vector>

namespace
{

// Input sample t of channel c; never 0, so silence is told apart from input.
float inputSample (int channel, juce::int64 t)
{
    // The largest value is 1060000 (channel 1, t = 59999), below 2^24, so floats hold every value
    // exactly and outputs can be compared with ==.
    return (float) (t + 1 + 1000000 * channel);
}

/** What a delay line must output: input(t - delay), where input the line
    cannot hold (before time 0, or dropped when the ring grew) is silence.
*/
struct DelayModel
{
    // Stream time before which input is lost to growth; 0 means nothing was lost.
    juce::int64 forgottenBefore = 0;

    /** Call around any operation that may grow the ring, at the time of its
        first sample: growing keeps only what the old capacity held.
    */
    void noteGrowth (int capacityBefore, int capacityAfter, juce::int64 time)
    {
        // A ring of capacityBefore held only the last capacityBefore samples before time, so
        // growing at t = 2048 from 612 forgets everything before 1436. jmax keeps the latest such
        // point across several growths.
        if (capacityAfter > capacityBefore)
            forgottenBefore = juce::jmax (forgottenBefore, time - capacityBefore);
    }

    float expected (int channel, juce::int64 t, int delay) const
    {
        const auto source = t - delay;
        // The delay passed in is the line's current one, so after a change the model looks back by
        // the new delay at once.
        return source < 0 || source < forgottenBefore ? 0.0f : inputSample (channel, source);
    }
};

struct Scenario
{
    const char* name;
    std::vector<int> blockSizes; // repeated in turn
    bool prepared;
};

// Delay changes, each taking effect before the first block at or after its time.
const std::map<juce::int64, int> delaySchedule = {
    { 0, 0 },
    { 3000, 4096 }, // grows
    { 9000, 100 }, // shrinks
    { 15000, 7000 }, // grows past what the ring held
    { 22000, 1 },
    { 26000, 0 },
    { 30000, 4095 },
    { 36000, 40 },
    { 41000, 6999 },
};
constexpr juce::int64 totalSamples = 60000;
// The largest delay in the schedule, so a line prepared for it never has to grow.
constexpr int maximumDelay = 7000;
constexpr int numChannels = 2;

struct Outcome
{
    int mismatches = 0; // output samples that differ from the model
    juce::int64 allocations = 0; // while streaming
};

/** Runs the stream block by block through push + readDelayed. */
Outcome runScenario (const Scenario& scenario, AudioBufferDelay& line, DelayModel& model)
{
    int maximumBlock = 0;
    for (int n : scenario.blockSizes)
        maximumBlock = juce::jmax (maximumBlock, n);

    juce::AudioBuffer<float> inputStorage (numChannels, maximumBlock);
    juce::AudioBuffer<float> outputStorage (numChannels, maximumBlock);
    Outcome outcome;
    // Starts after the storage exists, so only allocations made while streaming are counted.
    zu::test::ZuAllocationCounter counter;
    size_t blockIndex = 0;
    auto nextChange = delaySchedule.begin();

    for (juce::int64 t = 0; t < totalSamples;)
    {
        // Applies every change due at or before this block's start, in time order. With
        // 4096-sample blocks, the change at 3000 takes effect at t = 4096.
        for (; nextChange != delaySchedule.end() && nextChange->first <= t; ++nextChange)
        {
            const int before = line.getCapacity();
            line.setDelay (nextChange->second);
            // setDelay may itself grow the ring, so growth is noted here as well as around push.
            model.noteGrowth (before, line.getCapacity(), t);
        }

        // Block sizes cycle, so the mixed lists repeat after their eighth block.
        const int n = scenario.blockSizes[blockIndex++ % scenario.blockSizes.size()];

        // Blocks that refer to the storage: no allocation per block in the test either.
        juce::AudioBuffer<float> input (inputStorage.getArrayOfWritePointers(), numChannels, n);
        juce::AudioBuffer<float> output (outputStorage.getArrayOfWritePointers(), numChannels, n);

        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < n; ++i)
                input.setSample (c, i, inputSample (c, t + i));

        // In unprepared scenarios push may grow the ring when the block and delay no longer fit.
        const int before = line.getCapacity();
        line.push (input);
        model.noteGrowth (before, line.getCapacity(), t);

        // Cleared first, so a sample that readDelayed leaves unwritten reads as 0, which passes
        // only where the model expects silence.
        output.clear();
        line.readDelayed (output);

        // Mismatches are counted rather than asserted, so a scenario keeps streaming after the
        // first bad sample.
        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < n; ++i)
                if (output.getSample (c, i) != model.expected (c, t + i, line.getDelay()))
                    ++outcome.mismatches;

        t += n;
    }

    outcome.allocations = counter.getAllocations();
    return outcome;
}

} // namespace

TEST (AudioBufferDelayTest, OutputIsTheInputDelayedForEveryBlockSizeAndDelayChange)
{
    // Prepared scenarios size the line up front; the last two start with only a channel count and
    // grow as blocks and delays arrive.
    const Scenario scenarios[] = {
        { "1-sample blocks", { 1 }, true },
        { "64-sample blocks", { 64 }, true },
        { "512-sample blocks", { 512 }, true },
        { "4096-sample blocks", { 4096 }, true },
        { "mixed blocks", { 1, 64, 512, 4096, 37, 1000, 3, 777 }, true },
        { "512-sample blocks, growing as it goes", { 512 }, false },
        { "mixed blocks, growing as it goes", { 4096, 1, 777, 64, 3, 512, 1000, 37 }, false },
    };

    for (auto& scenario : scenarios)
    {
        SCOPED_TRACE (scenario.name);

        AudioBufferDelay line;
        DelayModel model;

        if (scenario.prepared)
        {
            int maximumBlock = 0;
            for (int n : scenario.blockSizes)
                maximumBlock = juce::jmax (maximumBlock, n);

            // Room for the longest delay: every change is exact and nothing is forgotten.
            line.prepare (numChannels, maximumBlock, maximumDelay);
            // The schedule's first entry also sets 0; the channel test below shows that a prepared
            // line otherwise delays by the maximum it was given.
            line.setDelay (0);
        }
        else
        {
            // With no prepare, the test expects the jumps to longer delays to grow the ring past
            // what it held.
            line.setNumChannels (numChannels);
        }

        const auto outcome = runScenario (scenario, line, model);
        EXPECT_EQ (outcome.mismatches, 0);

        if (scenario.prepared)
        {
            // Zero means no growth happened while streaming, since the ring was prepared for the
            // longest delay.
            EXPECT_EQ (model.forgottenBefore, 0);
            EXPECT_EQ (outcome.allocations, 0) << "a prepared line allocates nothing per block";
        }
        else
        {
            EXPECT_GT (model.forgottenBefore, 0) << "the scenario should grow past what the ring held";
        }
    }
}

// prepare (2, 512, 100) gives 612, the block plus the maximum delay. At block 4 (t = 2048) the
// delay is set to that whole capacity, and the output must still be the input 612 samples late,
// allowing for whatever a growth forgets.
TEST (AudioBufferDelayTest, DelayEqualToTheCapacityStillDelays)
{
    AudioBufferDelay line;
    line.prepare (numChannels, 512, 100);
    ASSERT_EQ (line.getCapacity(), 612);

    DelayModel model;
    juce::AudioBuffer<float> block (numChannels, 512);
    juce::int64 t = 0;

    for (int blockIndex = 0; blockIndex < 12; ++blockIndex, t += 512)
    {
        if (blockIndex == 4)
        {
            const int before = line.getCapacity();
            line.setDelay (line.getCapacity());
            model.noteGrowth (before, line.getCapacity(), t);
            ASSERT_EQ (line.getDelay(), 612);
        }

        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < 512; ++i)
                block.setSample (c, i, inputSample (c, t + i));

        const int before = line.getCapacity();
        line.push (block);
        model.noteGrowth (before, line.getCapacity(), t);
        // Reads back into the same buffer; push has already stored this block's input.
        line.readDelayed (block);

        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (block.getSample (c, i), model.expected (c, t + i, line.getDelay()))
                    << "block " << blockIndex << " channel " << c << " sample " << i;
    }
}

// setDelay (4096) on a fresh line makes 4096 samples of silence ready. After block b, reading 512
// samples at offset 4096 gives times (b + 1) * 512 - 4608 onward. So blocks 0 to 7 read silence,
// and block 8 reads the first block's input, times 0 to 511.
TEST (AudioBufferDelayTest, NewLineWithLatencyOutputsSilenceThenTheFirstBlock)
{
    AudioBufferDelay line;
    line.setDelay (4096);
    EXPECT_EQ (line.getNumReady(), 4096);

    juce::AudioBuffer<float> out (2, 512);

    for (int block = 0; block < 9; ++block)
    {
        juce::AudioBuffer<float> in (2, 512);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                in.setSample (c, i, inputSample (c, block * 512 + i));

        line.push (in);
        EXPECT_EQ (line.getNumReady(), 4096) << "push keeps the delay's worth ready";
        line.readDelayed (out, 4096);

        for (int i = 0; i < 512; ++i)
        {
            const float expected = block < 8 ? 0.0f : inputSample (1, i);
            ASSERT_EQ (out.getSample (1, i), expected) << "block " << block << " sample " << i;
        }
    }
}

TEST (AudioBufferDelayTest, NegativeDelayMeansNone)
{
    AudioBufferDelay line;
    // Negative requests clamp to 0, so the output equals the input of the same block.
    line.setDelay (-5);
    EXPECT_EQ (line.getDelay(), 0);

    juce::AudioBuffer<float> block (2, 8);
    for (int i = 0; i < 8; ++i)
        block.setSample (0, i, inputSample (0, i));

    line.push (block);
    juce::AudioBuffer<float> out (2, 8);
    line.readDelayed (out);
    EXPECT_EQ (out.getSample (0, 0), inputSample (0, 0));
    EXPECT_EQ (out.getSample (0, 7), inputSample (0, 7));
}

TEST (AudioBufferDelayTest, ReadDelayedNeverReadsOutsideTheRing)
{
    AudioBufferDelay line;
    line.prepare (1, 512, 100);
    // With prepare (1, 512, 100) this should be 612, as the test above checks for two channels.
    // After four blocks t = 2048, so the ring holds times 1436 to 2047.
    const int capacity = line.getCapacity();

    juce::AudioBuffer<float> in (1, 512);
    juce::int64 t = 0;
    for (int block = 0; block < 4; ++block, t += 512)
    {
        for (int i = 0; i < 512; ++i)
            in.setSample (0, i, inputSample (0, t + i));
        line.push (in);
    }

    // Destination sample i is the input of time t - 1 - (offset + length - 1 - i).
    struct Case
    {
        const char* name;
        int length;
        int offset;
    };
    // For example, offset capacity - 50 = 562 with 100 samples gives ages 661 - i. Samples 0 to 49
    // are then older than the ring and must be 0, while 50 to 99 are real input.
    const Case cases[] = {
        { "inside", 100, 0 },
        { "reaching past the oldest sample", 100, capacity - 50 },
        { "entirely older than the ring", 100, capacity },
        { "longer than the ring", 2000, 0 },
        { "newer than the newest", 100, -10 },
        { "huge offset", 100, std::numeric_limits<int>::max() },
        { "huge negative offset", 100, std::numeric_limits<int>::min() },
        { "empty destination", 0, 5 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::AudioBuffer<float> out (1, c.length);
        // Filled with -1, a value neither input nor silence has, so any destination sample left
        // unwritten fails.
        juce::FloatVectorOperations::fill (out.getWritePointer (0), -1.0f, c.length);
        line.readDelayed (out, c.offset);

        for (int i = 0; i < c.length; ++i)
        {
            // Computed in 64 bits so the huge offsets do not overflow.
            const auto age = (juce::int64) c.offset + c.length - 1 - i;
            // Ages outside 0 to capacity - 1, newer than the newest or older than the oldest
            // sample, must read as silence.
            const float expected = age >= 0 && age < capacity ? inputSample (0, t - 1 - age) : 0.0f;
            ASSERT_EQ (out.getSample (0, i), expected) << "sample " << i;
        }
    }
}

// Delay 3 with blocks of 1 and 2 first, so the silent lead-in spans three blocks before input
// appears; each call returns the block length.
TEST (AudioBufferDelayTest, ProcessInPlaceDelaysTheBlock)
{
    AudioBufferDelay line;
    line.setDelay (3);

    juce::int64 t = 0;
    for (int n : { 1, 2, 5, 64, 3 })
    {
        juce::AudioBuffer<float> block (2, n);
        for (int i = 0; i < n; ++i)
            block.setSample (1, i, inputSample (1, t + i));

        EXPECT_EQ (line.processInPlace (block), n);

        for (int i = 0; i < n; ++i)
            ASSERT_EQ (block.getSample (1, i), t + i < 3 ? 0.0f : inputSample (1, t + i - 3)) << "time " << t + i;

        t += n;
    }
}

TEST (AudioBufferDelayTest, ChannelCountChangeKeepsTheOtherChannelsAligned)
{
    AudioBufferDelay line;
    // The expected values show this line delaying by 10: sample 0 of the second block is time 64 -
    // 10 = 54.
    line.prepare (2, 64, 10);

    auto feed = [&line] (int channels, juce::int64 t) {
        juce::AudioBuffer<float> block (channels, 64);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < 64; ++i)
                block.setSample (c, i, inputSample (c, t + i));
        line.push (block);
        line.readDelayed (block);
        return block;
    };

    feed (2, 0);
    line.setNumChannels (3);
    const auto out = feed (3, 64);

    EXPECT_EQ (out.getSample (0, 0), inputSample (0, 54));
    EXPECT_EQ (out.getSample (1, 63), inputSample (1, 117));
    // Sample 0 of the new channel is time 54, before the channel existed.
    EXPECT_EQ (out.getSample (2, 0), 0.0f) << "the new channel has no history";
    // Sample 63 is time 117, pushed in this block after the channel was added.
    EXPECT_EQ (out.getSample (2, 63), inputSample (2, 117));
}
