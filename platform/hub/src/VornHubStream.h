#pragma once

#include "VornHubFrameStore.h"

#include <atomic>
#include <cstdint>

namespace vorncom::hub
{

/** The audio that one connection publishes, in two stores:

    - the time-stamped store keeps each frame under its absolute sample stamp
      (stamp modulo the store length picks the place); a read returns the frames
      stored under exactly the stamps it asks for and zeros for the others;
    - the plain FIFO keeps the frames in push order; each reader carries its own
      position (see readFifo).

    Both are FrameStores (the FIFO's stamps count the frames pushed), copied
    block-wise, so no frame reaches a reader torn and the writer never waits.

    Threads: one writer (the owner's audio thread) and any number of readers
    (other instances' audio threads) at once, without locks or allocation. The
    shape (channels, store lengths) is fixed at construction: the hub makes a
    new stream when a connection's channel count or block size changes, on the
    message thread.
*/
class Stream
{
public:
    Stream (int32_t numChannels, int32_t blockSize, uint64_t generation);

    Stream (const Stream&) = delete;
    Stream& operator= (const Stream&) = delete;

    int32_t getNumChannels() const noexcept { return m_numChannels; }
    int32_t getStampedLength() const noexcept { return m_stamped.getLength(); }
    int32_t getFifoLength() const noexcept { return m_fifo.getLength(); }

    /** Distinguishes this stream from earlier ones of the same connection (FIFO readers restart). */
    uint64_t getGeneration() const noexcept { return m_generation; }

    /** Store lengths (powers of two) for a largest block of blockSize samples. */
    static int32_t stampedLengthFor (int32_t blockSize) noexcept;
    static int32_t fifoLengthFor (int32_t blockSize) noexcept;

    //==============================================================================
    /** Writer: stores the frames under stamps samplePosition ... + numSamples - 1. Of a
        block longer than the store less a page only its newest frames stay. */
    void writeStamped (const float* const* source, int32_t numSamples, int64_t samplePosition) noexcept;

    /** Reader: fills numChannels channels of dest with the frames stored under exactly
        those stamps, zeros elsewhere (and in channels this stream does not carry). */
    void readStamped (float* const* dest, int32_t numChannels, int32_t numSamples, int64_t samplePosition) const noexcept;

    //==============================================================================
    /** Writer: appends the frames to the FIFO. */
    void writeFifo (const float* const* source, int32_t numSamples) noexcept;

    /** Reader: fills dest with the frames after position (a reader's own count of frames
        read; negative = start afresh). A fresh reader, or one a whole FIFO behind, starts
        with the newest numSamples frames. Fewer new frames than asked: those, then zeros.
        @returns the position to pass next time. */
    int64_t readFifo (float* const* dest, int32_t numChannels, int32_t numSamples, int64_t position) const noexcept;

    /** Stamps this far from zero are not stored (keeps stamp arithmetic from overflowing). */
    static constexpr int64_t maxStampMagnitude = int64_t (1) << 62;

private:
    const int32_t m_numChannels;
    const uint64_t m_generation;

    FrameStore m_stamped;
    FrameStore m_fifo; // stamped with the count of frames pushed before
    std::atomic<int64_t> m_fifoWritten { 0 }; // frames pushed: those below are in m_fifo
};

} // namespace vorncom::hub
