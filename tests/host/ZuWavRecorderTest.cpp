#include "ZuMusicSignal.h"
#include "ZuWavRecorder.h"

#include <ZuTestEnvironment.h>

#include <gtest/gtest.h>

namespace
{
std::unique_ptr<juce::AudioFormatReader> openWav (const juce::File& file)
{
    juce::WavAudioFormat wav;
    return std::unique_ptr<juce::AudioFormatReader> (wav.createReaderFor (file.createInputStream().release(), true));
}
} // namespace

TEST (ZuWavRecorderTest, KeepsEveryBlockBitForBit)
{
    const juce::File file (zu::test::makeTemporaryFolder ("wav") + "/track.wav");
    const auto signal = zu::host::MusicSignal::arpeggio (48000.0);

    juce::String error;
    zu::host::WavRecorder recorder;
    ASSERT_TRUE (recorder.open (file, 48000.0, 2, error)) << error;

    // Blocks of changing length, as a host may give them; the last one has an extra channel that is not recorded.
    juce::AudioBuffer<float> written (2, 0);
    juce::int64 position = 0;
    for (int length : { 512, 100, 512, 1 })
    {
        juce::AudioBuffer<float> block (3, length);
        signal.render (block, position);
        ASSERT_TRUE (recorder.write (block));

        written.setSize (2, (int) position + length, true);
        for (int ch = 0; ch < 2; ++ch)
            written.copyFrom (ch, (int) position, block, ch, 0, length);
        position += length;
    }
    EXPECT_EQ (recorder.getNumSamplesWritten(), position);
    recorder.close();

    auto reader = openWav (file);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->sampleRate, 48000.0);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_EQ (reader->bitsPerSample, 32u);
    EXPECT_TRUE (reader->usesFloatingPointData);
    ASSERT_EQ (reader->lengthInSamples, position);

    juce::AudioBuffer<float> read (2, (int) position);
    ASSERT_TRUE (reader->read (&read, 0, (int) position, 0, true, true));
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < (int) position; ++i)
            ASSERT_EQ (read.getSample (ch, i), written.getSample (ch, i)) << "channel " << ch << ", sample " << i;
}

TEST (ZuWavRecorderTest, AFolderThatCannotBeMadeIsReported)
{
    const auto blocker = juce::File (zu::test::makeTemporaryFolder ("wav")).getChildFile ("file");
    ASSERT_TRUE (blocker.replaceWithText ("not a folder"));

    juce::String error;
    zu::host::WavRecorder recorder;
    EXPECT_FALSE (recorder.open (blocker.getChildFile ("track.wav"), 48000.0, 2, error));
    EXPECT_TRUE (error.contains ("cannot"));
    EXPECT_FALSE (recorder.isOpen());

    juce::AudioBuffer<float> block (2, 16);
    EXPECT_FALSE (recorder.write (block));
}
