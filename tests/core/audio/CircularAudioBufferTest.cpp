/*
 * Tests CircularAudioBuffer, a growable multichannel ring with a read position, a write position
 * and a count of ready samples between them. Write, add and writeSilence fill from the write
 * position and may advance it; read, peek, discard and advanceRead consume or inspect ready
 * samples. The tests check growth that keeps order, clamping of both positions, FIFO behaviour
 * against a queue, channel mismatches, overlap-add, silence after consumption or clearing, and
 * that the raw pointer forms allocate nothing once the ring is sized.
 */
#include "core/audio/CircularAudioBuffer.h"

#include "ZuAllocationCounter.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <vector>

namespace
{

// Sample i of channel c holds first + i + 1000 c: every sample tells where it came from.
juce::AudioBuffer<float> ramp (int numChannels, int numSamples, int first)
{
    juce::AudioBuffer<float> block (numChannels, numSamples);

    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < numSamples; ++i)
            block.setSample (c, i, (float) (first + i + 1000 * c));

    return block;
}

juce::AudioBuffer<float> constant (int numChannels, int numSamples, float value)
{
    juce::AudioBuffer<float> block (numChannels, numSamples);

    for (int c = 0; c < numChannels; ++c)
        juce::FloatVectorOperations::fill (block.getWritePointer (c), value, numSamples);

    return block;
}

std::vector<float> channelOf (const juce::AudioBuffer<float>& block, int channel, int numSamples)
{
    const float* data = block.getReadPointer (channel);
    return std::vector<float> (data, data + numSamples);
}

std::vector<float> peekAll (CircularAudioBuffer& ring, int channel)
{
    // At least one sample, so an empty ring still gets a usable buffer; the count that peek
    // returns trims the copy.
    juce::AudioBuffer<float> out (ring.getNumChannels(), juce::jmax (1, ring.getNumReady()));
    const int n = ring.peek (out, ring.getNumReady());
    return channelOf (out, channel, n);
}

/** A ring of the given capacity whose read position is at readPosition, with nothing ready. */
void moveTo (CircularAudioBuffer& ring, int capacity, int readPosition)
{
    // On a fresh ring, writing and then discarding the same count moves both positions to
    // readPosition. moveTo (ring, 8, 6) writes zeros to positions 0 to 5 and consumes them,
    // leaving read and write at 6.
    ring.ensureCapacity (capacity);
    ring.writeSilence (readPosition);
    ring.discard (readPosition);
}

} // namespace

TEST (CircularAudioBufferTest, NewRingHasTwoChannelsOneSampleAndNothingReady)
{
    CircularAudioBuffer ring;

    EXPECT_EQ (ring.getNumChannels(), 2);
    EXPECT_EQ (ring.getCapacity(), 1);
    EXPECT_EQ (ring.getNumReady(), 0);
    EXPECT_EQ (ring.getReadPosition(), 0);
    EXPECT_EQ (ring.getWritePosition(), 0);
}

TEST (CircularAudioBufferTest, GrowingUnrollsTheReadySamplesToTheStart)
{
    CircularAudioBuffer ring;
    moveTo (ring, 8, 6);
    ring.write (ramp (2, 4, 10), true); // wraps: positions 6, 7, 0, 1

    ASSERT_EQ (ring.getReadPosition(), 6);
    ASSERT_EQ (ring.getWritePosition(), 2);
    ASSERT_EQ (ring.getNumReady(), 4);

    // Growing copies the four wrapped samples, at positions 6, 7, 0 and 1, to positions 0 to 3, so
    // read moves to 0 and write to 4.
    ring.ensureCapacity (16);

    EXPECT_EQ (ring.getCapacity(), 16);
    EXPECT_EQ (ring.getReadPosition(), 0);
    EXPECT_EQ (ring.getWritePosition(), 4);
    EXPECT_EQ (ring.getNumReady(), 4);
    EXPECT_EQ (peekAll (ring, 0), (std::vector<float> { 10, 11, 12, 13 }));
    EXPECT_EQ (peekAll (ring, 1), (std::vector<float> { 1010, 1011, 1012, 1013 }));

    // The rest of the new ring is free: 12 more fit without growing.
    ring.write (ramp (2, 12, 14), true);
    EXPECT_EQ (ring.getCapacity(), 16);
    EXPECT_EQ (peekAll (ring, 0).back(), 25.0f);

    ring.ensureCapacity (10);
    EXPECT_EQ (ring.getCapacity(), 16) << "never shrinks";
}

TEST (CircularAudioBufferTest, WritingMoreThanFitsGrowsAndKeepsOrder)
{
    CircularAudioBuffer ring;
    moveTo (ring, 8, 5);
    ring.write (ramp (2, 6, 0), true);
    // Read at 5 with 6 ready puts write at 3. Seven more make 13 in a ring of 8, so it grows to
    // exactly 13, and the samples still come out as 0 to 12.
    ring.write (ramp (2, 7, 6), true); // 13 ready: grows

    EXPECT_EQ (ring.getCapacity(), 13);
    std::vector<float> expected;
    for (int i = 0; i < 13; ++i)
        expected.push_back ((float) i);
    EXPECT_EQ (peekAll (ring, 0), expected);
}

TEST (CircularAudioBufferTest, AdvanceReadMovesEitherWayAndStopsAtTheEnds)
{
    CircularAudioBuffer ring;
    moveTo (ring, 8, 1);
    ring.writeSilence (4);
    ASSERT_EQ (ring.getReadPosition(), 1);
    ASSERT_EQ (ring.getNumReady(), 4);

    // Stepping back 3 from read position 1 wraps to 6, and the ready count rises from 4 to 7.
    ring.advanceRead (-3);
    EXPECT_EQ (ring.getReadPosition(), 6);
    EXPECT_EQ (ring.getNumReady(), 7);

    // Clamped to the 7 ready samples, read lands on the write position, 5.
    ring.advanceRead (10); // only 7 ready
    EXPECT_EQ (ring.getNumReady(), 0);
    EXPECT_EQ (ring.getReadPosition(), ring.getWritePosition()) << "an empty ring reads where it writes next";

    // At most the capacity, 8, can become ready, and with a full ring the read and write positions
    // coincide.
    ring.advanceRead (-20); // at most the whole ring becomes ready again
    EXPECT_EQ (ring.getNumReady(), 8);
    EXPECT_EQ (ring.getReadPosition(), ring.getWritePosition());
}

TEST (CircularAudioBufferTest, AdvanceWriteIgnoresNegativeAndOverrunsTheOldest)
{
    CircularAudioBuffer ring;
    moveTo (ring, 8, 3);

    ring.advanceWrite (-2);
    EXPECT_EQ (ring.getWritePosition(), 3);
    EXPECT_EQ (ring.getNumReady(), 0);

    // 3 + 5 = 8 wraps to position 0.
    ring.advanceWrite (5);
    EXPECT_EQ (ring.getWritePosition(), 0);
    EXPECT_EQ (ring.getNumReady(), 5);

    // 5 + 6 = 11 ready clamps to 8: write moves to 6 and read is pushed along with it, dropping
    // the three oldest samples.
    ring.advanceWrite (6); // 11 would be more than the ring holds
    EXPECT_EQ (ring.getNumReady(), 8);
    EXPECT_EQ (ring.getWritePosition(), 6);
    EXPECT_EQ (ring.getReadPosition(), 6);
}

TEST (CircularAudioBufferTest, WorksAsAFifoForAnyBlockSizes)
{
    // Random writes and reads against a plain queue, through many wraps and growths.
    CircularAudioBuffer ring;
    std::deque<float> model;
    // A fixed seed, so every run takes the same path; blocks of 0 to 299 samples include empty
    // writes and reads.
    std::mt19937 random (7);
    int next = 0;

    for (int step = 0; step < 2000; ++step)
    {
        const int n = (int) (random() % 300);

        if (random() % 2 == 0)
        {
            ASSERT_TRUE (ring.write (ramp (2, n, next), true));
            for (int i = 0; i < n; ++i)
                model.push_back ((float) (next + i));
            next += n;
        }
        else
        {
            juce::AudioBuffer<float> out (2, n);
            const int got = ring.read (out, n);
            // read returns the smaller of the request and what is ready.
            ASSERT_EQ (got, juce::jmin (n, (int) model.size()));

            for (int i = 0; i < got; ++i)
            {
                ASSERT_EQ (out.getSample (0, i), model.front()) << "step " << step;
                ASSERT_EQ (out.getSample (1, i), model.front() + 1000.0f);
                model.pop_front();
            }
        }

        ASSERT_EQ (ring.getNumReady(), (int) model.size());
    }
}

TEST (CircularAudioBufferTest, WriteCopiesTheChannelsBothSidesHave)
{
    CircularAudioBuffer ring;

    // A one-channel block in a two-channel ring returns false, copies channel 0 and leaves channel
    // 1 silent. A three-channel block also returns false, and its third channel is dropped.
    EXPECT_FALSE (ring.write (ramp (1, 3, 0), true));
    EXPECT_EQ (peekAll (ring, 0), (std::vector<float> { 0, 1, 2 }));
    EXPECT_EQ (peekAll (ring, 1), (std::vector<float> { 0, 0, 0 }));

    EXPECT_FALSE (ring.write (ramp (3, 2, 3), true));
    EXPECT_EQ (peekAll (ring, 1), (std::vector<float> { 0, 0, 0, 1003, 1004 }));

    EXPECT_TRUE (ring.write (ramp (2, 0, 0), true)) << "an empty block matches and writes nothing";
    EXPECT_EQ (ring.getNumReady(), 5);

    // Without advance the samples are in place but not ready.
    ring.write (ramp (2, 2, 50), false);
    EXPECT_EQ (ring.getNumReady(), 5);
    ring.advanceWrite (2);
    EXPECT_EQ (peekAll (ring, 0), (std::vector<float> { 0, 1, 2, 3, 4, 50, 51 }));
}

TEST (CircularAudioBufferTest, AddSumsOverlappingFrames)
{
    // Overlap-add: frames of 8 added one hop of 4 apart, each consumed as it completes.
    CircularAudioBuffer ring;
    ring.setNumChannels (1);
    const auto frame = constant (1, 8, 1.0f);
    std::vector<float> output;

    for (int hop = 0; hop < 10; ++hop)
    {
        // Each hop adds an 8-sample frame at the write position without advancing, then advances 4
        // and reads 4. The first read gets one frame's 1s; every later read gets the previous
        // frame's tail plus the next frame's head, 2.
        ring.add (frame, false);
        ring.advanceWrite (4);

        juce::AudioBuffer<float> out (1, 4);
        ASSERT_EQ (ring.read (out, 4), 4);
        for (int i = 0; i < 4; ++i)
            output.push_back (out.getSample (0, i));
    }

    for (int i = 0; i < (int) output.size(); ++i)
        EXPECT_EQ (output[(size_t) i], i < 4 ? 1.0f : 2.0f) << "sample " << i;
}

TEST (CircularAudioBufferTest, AddMixesIntoSilenceWhereSamplesWereConsumed)
{
    CircularAudioBuffer ring;
    ring.ensureCapacity (8);
    ring.write (constant (2, 8, 5.0f), true);

    juce::AudioBuffer<float> out (2, 8);
    // Consumes all 8 ready samples, so the add below covers the same positions, which must then
    // hold 1, not 5 + 1.
    ring.read (out, 8);

    // The same space again: the consumed 5s must not come back.
    ring.add (constant (2, 8, 1.0f), true);
    EXPECT_EQ (peekAll (ring, 0), std::vector<float> (8, 1.0f));
    EXPECT_EQ (peekAll (ring, 1), std::vector<float> (8, 1.0f));
}

TEST (CircularAudioBufferTest, AddToAClearedRingCopies)
{
    CircularAudioBuffer ring;
    ring.write (constant (2, 4, 7.0f), true);
    // clear silences the four ready samples and discard consumes them, leaving nothing ready.
    ring.clear();
    ring.discard (4);

    // Adding where nothing is ready gives a plain copy of the ramp.
    ring.add (ramp (2, 4, 1), true);
    EXPECT_EQ (peekAll (ring, 0), (std::vector<float> { 1, 2, 3, 4 }));
    // An empty block changes nothing.
    ring.add (constant (2, 0, 0.0f), true);

    // Added without advancing, the 1s sit after the ramp and become ready only with advanceWrite.
    ring.add (constant (2, 4, 1.0f), false);
    ring.advanceWrite (4);
    EXPECT_EQ (peekAll (ring, 0), (std::vector<float> { 1, 2, 3, 4, 1, 1, 1, 1 }));
}

TEST (CircularAudioBufferTest, DiscardAndClearAheadSilence)
{
    CircularAudioBuffer ring;
    ring.write (constant (2, 6, 3.0f), true);

    // Zeroes the first 2 ready samples of both channels; channel 1 is the one checked.
    ring.clearAhead (2);
    EXPECT_EQ (ring.getNumReady(), 6) << "clearAhead consumes nothing";
    EXPECT_EQ (peekAll (ring, 1), (std::vector<float> { 0, 0, 3, 3, 3, 3 }));

    EXPECT_EQ (ring.discard (4), 4);
    EXPECT_EQ (ring.getNumReady(), 2);
    // Clamped to the 2 left, and a negative count discards nothing.
    EXPECT_EQ (ring.discard (10), 2);
    EXPECT_EQ (ring.discard (-1), 0);
    EXPECT_EQ (ring.getNumReady(), 0);

    // Step back over what was discarded: silence.
    ring.advanceRead (-6);
    EXPECT_EQ (peekAll (ring, 0), std::vector<float> (6, 0.0f));
}

TEST (CircularAudioBufferTest, WriteSilenceWritesZerosAndAdvances)
{
    CircularAudioBuffer ring;
    ring.write (constant (2, 3, 2.0f), true);
    // Counts of 0 and below write nothing and leave the write position where it is.
    ring.writeSilence (3);
    ring.writeSilence (0);
    ring.writeSilence (-4);

    EXPECT_EQ (ring.getNumReady(), 6);
    EXPECT_EQ (peekAll (ring, 1), (std::vector<float> { 2, 2, 2, 0, 0, 0 }));
}

TEST (CircularAudioBufferTest, PeekLeavesTheRingAndReadResizesAShortDestination)
{
    CircularAudioBuffer ring;
    ring.write (ramp (2, 5, 0), true);

    juce::AudioBuffer<float> small (2, 0);
    // A destination that is too short is resized to the request, here from 0 to 3; peek leaves all
    // 5 samples ready.
    EXPECT_EQ (ring.peek (small, 3), 3);
    EXPECT_EQ (small.getNumSamples(), 3);
    EXPECT_EQ (ring.getNumReady(), 5);
    EXPECT_EQ (ring.peek (small, 3), 3);
    EXPECT_EQ (channelOf (small, 0, 3), (std::vector<float> { 0, 1, 2 }));

    // Asking for more than is ready: what is ready, and the rest of the destination untouched.
    auto big = constant (2, 10, 9.0f);
    // Only 5 of the 10 asked for are ready, so the last five 9s stay.
    EXPECT_EQ (ring.read (big, 10), 5);
    EXPECT_EQ (channelOf (big, 0, 10), (std::vector<float> { 0, 1, 2, 3, 4, 9, 9, 9, 9, 9 }));
    EXPECT_EQ (ring.getNumReady(), 0);
    // With nothing ready, and for a negative request, read returns 0.
    EXPECT_EQ (ring.read (big, 10), 0);
    EXPECT_EQ (ring.read (big, -3), 0);
}

TEST (CircularAudioBufferTest, ClearedRingReadsAsSilence)
{
    CircularAudioBuffer ring;
    ring.write (ramp (2, 4, 1), true);
    // clear silences the content but keeps the 4 samples ready, so read returns 4 zeros and leaves
    // the last two 9s.
    ring.clear();

    EXPECT_EQ (ring.getNumReady(), 4);
    auto out = constant (2, 6, 9.0f);
    EXPECT_EQ (ring.read (out, 6), 4);
    EXPECT_EQ (channelOf (out, 0, 6), (std::vector<float> { 0, 0, 0, 0, 9, 9 }));
}

TEST (CircularAudioBufferTest, ChannelCountChangeKeepsContent)
{
    CircularAudioBuffer ring;
    ring.write (ramp (2, 4, 0), true);

    // Growing keeps the existing channels and adds a silent one.
    ring.setNumChannels (3);
    EXPECT_EQ (ring.getNumChannels(), 3);
    EXPECT_EQ (peekAll (ring, 1), (std::vector<float> { 1000, 1001, 1002, 1003 }));
    EXPECT_EQ (peekAll (ring, 2), std::vector<float> (4, 0.0f));

    ring.setNumChannels (1);
    EXPECT_EQ (peekAll (ring, 0), (std::vector<float> { 0, 1, 2, 3 }));
    // A negative count clamps to 0 channels, and the ready count stays at 4.
    ring.setNumChannels (-1);
    EXPECT_EQ (ring.getNumChannels(), 0);
    EXPECT_EQ (ring.getNumReady(), 4);
}

TEST (CircularAudioBufferTest, RawChannelFormsAllocateNothingOnceSized)
{
    CircularAudioBuffer ring;
    // Sized before the counter starts; each block peaks at 32 ready samples, the 16 written plus
    // the 16 added, within 64.
    ring.ensureCapacity (64);

    float left[16], right[16];
    float* channels[] = { left, right };

    zu::test::ZuAllocationCounter counter;

    for (int block = 0; block < 100; ++block)
    {
        for (int i = 0; i < 16; ++i)
        {
            left[i] = (float) (block * 16 + i);
            right[i] = -left[i];
        }

        ring.write (channels, 2, 16, true);
        // Adds the same 16 at the write position, after the written ones; advanceWrite then makes
        // them ready.
        ring.add (channels, 2, 16, false);
        ring.advanceWrite (16);
        ring.peek (channels, 2, 16);
        // Returns the written block first, so the values match; discard then drops the added copy,
        // leaving nothing ready for the next block.
        ASSERT_EQ (ring.read (channels, 2, 16), 16);
        ASSERT_EQ (left[15], (float) (block * 16 + 15));
        ASSERT_EQ (right[0], -(float) (block * 16));
        ring.discard (16);
    }

    EXPECT_EQ (counter.getAllocations(), 0);
}
