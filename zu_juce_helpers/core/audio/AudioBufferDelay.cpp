#include "core/audio/AudioBufferDelay.h"

AudioBufferDelay::AudioBufferDelay() = default;

AudioBufferDelay::~AudioBufferDelay() = default;

//==============================================================================
void AudioBufferDelay::prepare (int numChannels, int maximumBlockSize, int delaySamples)
{
    setNumChannels (numChannels);
    setDelay (delaySamples);

    // push() writes a block on top of the delay's worth of ready samples.
    ensureCapacity (juce::jmax (0, maximumBlockSize) + m_delay);
}

void AudioBufferDelay::setDelay (int delaySamples)
{
    const int delay = juce::jmax (0, delaySamples);

    ensureCapacity (delay);

    // Exactly `delay` samples ready: the next push() then grows the ring, if it
    // must, to a block plus the delay, and readDelayed() finds them in place.
    // This includes a delay equal to the capacity.
    advanceRead (getNumReady() - delay);
    m_delay = delay;
}

void AudioBufferDelay::ensureCapacity (int numSamples)
{
    if (numSamples <= getCapacity())
        return;

    // The base class unrolls from the read position, so silence from the growth
    // would land just behind the ready samples, inside the history a longer
    // delay reads. Treat the whole ring as ready while it grows instead: the
    // silence then lands behind the oldest sample the line ever held.
    const int ready = getNumReady();

    advanceRead (ready - getCapacity());
    CircularAudioBuffer::ensureCapacity (numSamples);
    advanceRead (getNumReady() - ready);
}

//==============================================================================
int AudioBufferDelay::processInPlace (float* const* channels, int numChannels, int numSamples)
{
    write (channels, numChannels, numSamples, true);
    return read (channels, numChannels, numSamples);
}

int AudioBufferDelay::processInPlace (juce::AudioBuffer<float>& buffer)
{
    buffer.setNotClear();
    return processInPlace (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), buffer.getNumSamples());
}

void AudioBufferDelay::push (const float* const* channels, int numChannels, int numSamples)
{
    write (channels, numChannels, numSamples, true);
    advanceRead (juce::jmin (numSamples, getNumReady()));
}

void AudioBufferDelay::push (const juce::AudioBuffer<float>& buffer)
{
    push (buffer.getArrayOfReadPointers(), buffer.getNumChannels(), buffer.getNumSamples());
}

void AudioBufferDelay::readDelayed (juce::AudioBuffer<float>& destination) const
{
    readDelayed (destination, m_delay);
}

void AudioBufferDelay::readDelayed (juce::AudioBuffer<float>& destination, int offset) const
{
    const int length = destination.getNumSamples();
    const int capacity = getCapacity();
    const int numChannels = juce::jmin (destination.getNumChannels(), getNumChannels());

    // Destination sample i is the ring sample of age offset + length - 1 - i
    // (age 0: the newest). Only ages 0 .. capacity - 1 are in the ring.
    const auto lastAge = (juce::int64) offset + length - 1;
    const auto begin = (int) juce::jlimit ((juce::int64) 0, (juce::int64) length, lastAge - capacity + 1);
    const auto end = (int) juce::jlimit ((juce::int64) begin, (juce::int64) length, lastAge + 1);
    const int count = end - begin;

    const int start = wrap ((juce::int64) getWritePosition() - 1 - lastAge + begin);
    const int first = juce::jmin (count, capacity - start);
    const auto& ring = getStorage();

    for (int channel = 0; channel < numChannels; ++channel)
    {
        destination.clear (channel, 0, begin);
        destination.copyFrom (channel, begin, ring, channel, start, first);
        destination.copyFrom (channel, begin + first, ring, channel, 0, count - first);
        destination.clear (channel, end, length - end);
    }
}
