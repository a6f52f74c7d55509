/*
 * A multichannel ring buffer over one juce::AudioBuffer. Writers copy or add blocks at the write
 * position, and readers peek, read or discard from the read position. m_numReady counts the
 * samples between the two positions, so read position + ready equals write position modulo the
 * capacity. Writes grow the ring before they would overrun unread samples. Reads zero what they
 * consume, so a later add() onto those slots starts from silence. The storage's cleared flag marks
 * a ring of zeros, which lets add() copy and clearAhead() skip work.
 */
#include "core/audio/CircularAudioBuffer.h"

// The ring starts with two channels, a capacity of 1 and all samples zero.
CircularAudioBuffer::CircularAudioBuffer()
    : m_storage (2, 1)
{
    m_storage.clear();
}

CircularAudioBuffer::~CircularAudioBuffer() = default;

//==============================================================================
void CircularAudioBuffer::setNumChannels (int numChannels)
{
    numChannels = juce::jmax (0, numChannels);

    // setSize keeps the existing samples and zeroes the added ones, so extra channels start
    // silent.
    if (numChannels != getNumChannels())
        m_storage.setSize (numChannels, getCapacity(), true, true);
}

void CircularAudioBuffer::ensureCapacity (int numSamples)
{
    const int capacity = getCapacity();

    if (numSamples <= capacity)
        return;

    juce::AudioBuffer<float> grown (getNumChannels(), numSamples);
    grown.clear();

    if (! m_storage.hasBeenCleared())
    {
        // Unrolled from the read position: the ready samples come first, in order.
        const int toEnd = capacity - m_readPosition;

        for (int channel = 0; channel < getNumChannels(); ++channel)
        {
            grown.copyFrom (channel, 0, m_storage, channel, m_readPosition, toEnd);
            grown.copyFrom (channel, toEnd, m_storage, channel, 0, m_readPosition);
        }
    }

    m_storage = std::move (grown);
    // After unrolling, the ready samples occupy 0 .. ready - 1. For example, capacity 4, read 3,
    // ready 2: slot 3 moves to 0 and slots 0..2 to 1..3, leaving read 0 and write 2.
    m_writePosition = m_numReady;
    m_readPosition = 0;
}

void CircularAudioBuffer::advanceWrite (int numSamples) noexcept
{
    if (numSamples < 0)
        return;

    m_writePosition = wrap ((juce::int64) m_writePosition + numSamples);

    const auto ready = (juce::int64) m_numReady + numSamples;

    // Example: capacity 8, ready 6, writing 5 gives 11. Ready caps at 8 and the read position
    // jumps to the write position, so the oldest samples are the ones lost.
    if (ready > getCapacity())
    {
        // Overrun: the oldest unread samples were overwritten.
        m_numReady = getCapacity();
        m_readPosition = m_writePosition;
    }
    else
    {
        m_numReady = (int) ready;
    }
}

void CircularAudioBuffer::advanceRead (int numSamples) noexcept
{
    // Stopping at "nothing ready" / "everything ready" keeps read position + ready == write position.
    const auto step = (int) juce::jlimit ((juce::int64) m_numReady - getCapacity(), (juce::int64) m_numReady, (juce::int64) numSamples);

    m_readPosition = wrap ((juce::int64) m_readPosition + step);
    m_numReady -= step;
}

//==============================================================================
template <typename CopyFunction>
bool CircularAudioBuffer::transfer (const float* const* channels, int numChannels, int numSamples, bool advance, CopyFunction&& copy)
{
    if (numSamples > 0)
    {
        // Growing to hold the block plus the ready samples keeps this write from overwriting
        // unread ones. ensureCapacity is virtual, so a derived ring decides how it grows.
        ensureCapacity (numSamples + m_numReady);

        // The block splits at the ring's end: with capacity 8, write position 6 and 5 samples, 2
        // go to 6..7 and 3 to 0..2.
        const int first = juce::jmin (numSamples, getCapacity() - m_writePosition);
        const int numToWrite = juce::jmin (numChannels, getNumChannels());

        for (int channel = 0; channel < numToWrite; ++channel)
        {
            copy (m_storage.getWritePointer (channel, m_writePosition), channels[channel], first);
            copy (m_storage.getWritePointer (channel), channels[channel] + first, numSamples - first);
        }

        // Without advance the samples land in the ring but the write position and ready count stay
        // put.
        if (advance)
            advanceWrite (numSamples);
    }

    // Surplus source channels are dropped and missing ones left untouched; the result reports
    // whether the counts matched.
    return numChannels == getNumChannels();
}

bool CircularAudioBuffer::write (const float* const* channels, int numChannels, int numSamples, bool advance)
{
    return transfer (channels, numChannels, numSamples, advance, [] (float* dest, const float* src, int num) {
        juce::FloatVectorOperations::copy (dest, src, num);
    });
}

bool CircularAudioBuffer::write (const juce::AudioBuffer<float>& source, bool advance)
{
    return write (source.getArrayOfReadPointers(), source.getNumChannels(), source.getNumSamples(), advance);
}

bool CircularAudioBuffer::add (const float* const* channels, int numChannels, int numSamples, bool advance)
{
    // A ring marked clear holds only zeros: copying is adding, and skips reading them.
    const bool ringIsSilent = m_storage.hasBeenCleared();

    return transfer (channels, numChannels, numSamples, advance, [ringIsSilent] (float* dest, const float* src, int num) {
        if (ringIsSilent)
            juce::FloatVectorOperations::copy (dest, src, num);
        else
            juce::FloatVectorOperations::add (dest, src, num);
    });
}

bool CircularAudioBuffer::add (const juce::AudioBuffer<float>& source, bool advance)
{
    return add (source.getArrayOfReadPointers(), source.getNumChannels(), source.getNumSamples(), advance);
}

void CircularAudioBuffer::writeSilence (int numSamples)
{
    if (numSamples <= 0)
        return;

    // Grows the ring as transfer does, so the silence never overwrites unread samples.
    ensureCapacity (numSamples + m_numReady);

    const int first = juce::jmin (numSamples, getCapacity() - m_writePosition);

    for (int channel = 0; channel < getNumChannels(); ++channel)
    {
        m_storage.clear (channel, m_writePosition, first);
        m_storage.clear (channel, 0, numSamples - first);
    }

    advanceWrite (numSamples);
}

//==============================================================================
int CircularAudioBuffer::read (float* const* channels, int numChannels, int numSamples)
{
    // Consumes exactly the samples peek copied, zeroing them as it goes.
    return discard (peek (channels, numChannels, numSamples));
}

int CircularAudioBuffer::read (juce::AudioBuffer<float>& destination, int numSamples)
{
    return discard (peek (destination, numSamples));
}

int CircularAudioBuffer::peek (float* const* channels, int numChannels, int numSamples)
{
    const int count = juce::jlimit (0, m_numReady, numSamples);

    // Refers to the caller's memory: no allocation up to 32 channels.
    juce::AudioBuffer<float> destination (channels, juce::jmax (0, numChannels), count);
    return peek (destination, count);
}

int CircularAudioBuffer::peek (juce::AudioBuffer<float>& destination, int numSamples)
{
    const int count = juce::jlimit (0, m_numReady, numSamples);

    if (destination.getNumSamples() < count)
        destination.setSize (destination.getNumChannels(), count, false, false, true);

    // Example: capacity 8, read position 6, count 5 gives 2 samples from 6..7, then 3 from 0..2.
    const int first = juce::jmin (count, getCapacity() - m_readPosition);
    const int numToRead = juce::jmin (destination.getNumChannels(), getNumChannels());

    // copyFrom silences the destination instead when the ring is marked clear.
    for (int channel = 0; channel < numToRead; ++channel)
    {
        destination.copyFrom (channel, 0, m_storage, channel, m_readPosition, first);
        destination.copyFrom (channel, first, m_storage, channel, 0, count - first);
    }

    return count;
}

int CircularAudioBuffer::discard (int numSamples) noexcept
{
    const int count = juce::jlimit (0, m_numReady, numSamples);

    clearAhead (count);
    advanceRead (count);
    return count;
}

void CircularAudioBuffer::clearAhead (int numSamples) noexcept
{
    // Zeroes up to the ready count from the read position without moving it.
    const int count = juce::jlimit (0, m_numReady, numSamples);

    if (count == 0 || m_storage.hasBeenCleared())
        return;

    const int first = juce::jmin (count, getCapacity() - m_readPosition);

    for (int channel = 0; channel < getNumChannels(); ++channel)
    {
        m_storage.clear (channel, m_readPosition, first);
        m_storage.clear (channel, 0, count - first);
    }
}

void CircularAudioBuffer::clear() noexcept
{
    // Only the samples are zeroed; the positions and the ready count stay as they were.
    m_storage.clear();
}

int CircularAudioBuffer::wrap (juce::int64 position) const noexcept
{
    const auto capacity = (juce::int64) getCapacity();
    // In C++ the remainder keeps the sign of the dividend, so a negative position gets the
    // capacity added: with capacity 8, wrap (-1) is 7.
    const auto wrapped = position % capacity;
    return (int) (wrapped < 0 ? wrapped + capacity : wrapped);
}
