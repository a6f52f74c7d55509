#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/**
    A growable multichannel ring of float samples with separate write and read
    positions, used as a FIFO (and by AudioBufferDelay as a delay line).

    The samples written and not yet read are "ready": they run from the read
    position up to the write position, wrapping at the end of the ring, and
    there are never more of them than the ring holds. Writing more than there is
    room for grows the ring with the ready samples kept in order; call
    ensureCapacity() in set-up (prepareToPlay) so that the audio thread never
    has to. Reading or discarding leaves silence behind, so add() always mixes
    into silence or into what was added before.

    The storage's "is clear" flag is honoured: a ring marked clear is known to
    hold only zeros and is read without touching its samples.

    Threads: one thread at a time, normally the audio thread (after set-up on
    the preparing thread); no locks. Memory is allocated only when the channel
    count changes or the ring grows.
*/
class CircularAudioBuffer
{
public:
    /** Two channels, capacity 1, nothing ready. */
    CircularAudioBuffer();
    virtual ~CircularAudioBuffer();

    //==============================================================================
    /** Resizes to n channels at the same capacity: content kept, new channels silent. */
    virtual void setNumChannels (int numChannels);

    /** Grows the ring to hold at least numSamples (it never shrinks). The ready
        samples move to the start of the new storage in order: read position 0,
        write position = number ready.
    */
    virtual void ensureCapacity (int numSamples);

    /** Moves the write position on by n (ignored for n < 0); n more samples are
        ready. Writing past unread samples overruns them: at most the capacity is
        ready, and the read position then follows the write position.
    */
    virtual void advanceWrite (int numSamples) noexcept;

    /** Moves the read position by n, backwards for n < 0, and counts n fewer
        samples ready. The move stops where nothing (or the whole ring) is ready.
        The samples passed over keep their values (see discard()).
    */
    virtual void advanceRead (int numSamples) noexcept;

    //==============================================================================
    /** Copies numSamples of each channel in at the write position, growing the
        ring to hold them and what is ready; moves the write position on when
        advance is set. Only as many channels as both sides have are written.
        @returns whether numChannels equals the ring's channel count
    */
    virtual bool write (const float* const* channels, int numChannels, int numSamples, bool advance);
    virtual bool write (const juce::AudioBuffer<float>& source, bool advance);

    /** Like write(), but mixes into what is in the ring. */
    virtual bool add (const float* const* channels, int numChannels, int numSamples, bool advance);
    virtual bool add (const juce::AudioBuffer<float>& source, bool advance);

    /** Writes n silent samples to every channel and moves the write position on. */
    virtual void writeSilence (int numSamples);

    //==============================================================================
    /** peek(), then consumes what was copied (as discard() does).
        @returns the number of samples copied: at most what is ready
    */
    virtual int read (float* const* channels, int numChannels, int numSamples);
    virtual int read (juce::AudioBuffer<float>& destination, int numSamples);

    /** Copies up to numSamples ready samples from the read position into the
        start of the destination, without consuming them. A destination shorter
        than that is resized first (its content is not kept); its samples beyond
        the copied ones keep their values.
        @returns the number of samples copied: at most what is ready
    */
    virtual int peek (float* const* channels, int numChannels, int numSamples);
    virtual int peek (juce::AudioBuffer<float>& destination, int numSamples);

    /** Consumes up to n ready samples, leaving silence in their place.
        @returns the number consumed
    */
    virtual int discard (int numSamples) noexcept;

    /** Silences up to n ready samples from the read position on (they stay ready). */
    virtual void clearAhead (int numSamples) noexcept;

    /** Silences the whole ring and marks it clear. Positions are kept. */
    virtual void clear() noexcept;

    //==============================================================================
    virtual int getNumReady() const noexcept { return m_numReady; }
    virtual int getCapacity() const noexcept { return m_storage.getNumSamples(); }
    virtual int getNumChannels() const noexcept { return m_storage.getNumChannels(); }

    int getReadPosition() const noexcept { return m_readPosition; }
    int getWritePosition() const noexcept { return m_writePosition; }

protected:
    const juce::AudioBuffer<float>& getStorage() const noexcept { return m_storage; }

    /** position wrapped into 0 .. capacity - 1. */
    int wrap (juce::int64 position) const noexcept;

private:
    template <typename CopyFunction>
    bool transfer (const float* const* channels, int numChannels, int numSamples, bool advance, CopyFunction&& copy);

    juce::AudioBuffer<float> m_storage;
    int m_numReady = 0;
    int m_writePosition = 0;
    int m_readPosition = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CircularAudioBuffer)
};
