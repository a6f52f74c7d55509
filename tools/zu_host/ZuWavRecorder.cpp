#include "ZuWavRecorder.h"

namespace zu::host
{

WavRecorder::~WavRecorder()
{
    close();
}

bool WavRecorder::open (const juce::File& file, double sampleRate, int numChannels, juce::String& error)
{
    close();
    error.clear();

    if (! file.getParentDirectory().createDirectory())
    {
        error = "cannot make the folder " + file.getParentDirectory().getFullPathName();
        return false;
    }

    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
    {
        error = "cannot write " + file.getFullPathName();
        return false;
    }

    // 32 bits: the WAV format's float samples.
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate, (unsigned int) numChannels, 32, {}, 0));
    if (writer == nullptr)
    {
        error = "the WAV writer refused " + juce::String (numChannels) + " channels at " + juce::String (sampleRate) + " Hz";
        return false;
    }

    stream.release(); // the writer owns it now
    m_writer = std::move (writer);
    m_file = file;
    m_numChannels = numChannels;
    m_samplesWritten = 0;
    return true;
}

bool WavRecorder::write (const juce::AudioBuffer<float>& block)
{
    if (m_writer == nullptr || block.getNumChannels() < m_numChannels)
        return false;

    if (! m_writer->writeFromFloatArrays (block.getArrayOfReadPointers(), m_numChannels, block.getNumSamples()))
        return false;

    m_samplesWritten += block.getNumSamples();
    return true;
}

void WavRecorder::close()
{
    m_writer.reset();
}

} // namespace zu::host
