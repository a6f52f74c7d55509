#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace zu::host
{

/** Writes the blocks it is given into a WAV file as they come: 32-bit float,
    so that what a plug-in put out is kept bit for bit.

    Use it from one thread (the host's); the file is complete once the
    recorder is closed or destroyed.
*/
class WavRecorder
{
public:
    WavRecorder() = default;
    ~WavRecorder();

    /** Creates (replaces) the file. @returns false and sets error when it cannot. */
    bool open (const juce::File& file, double sampleRate, int numChannels, juce::String& error);

    /** Appends the block (its first numChannels channels). */
    bool write (const juce::AudioBuffer<float>& block);

    /** Finishes the file; nothing more is written. */
    void close();

    bool isOpen() const { return m_writer != nullptr; }
    const juce::File& getFile() const { return m_file; }
    juce::int64 getNumSamplesWritten() const { return m_samplesWritten; }

private:
    juce::File m_file;
    std::unique_ptr<juce::AudioFormatWriter> m_writer;
    int m_numChannels = 0;
    juce::int64 m_samplesWritten = 0;

    JUCE_DECLARE_NON_COPYABLE (WavRecorder)
};

} // namespace zu::host
