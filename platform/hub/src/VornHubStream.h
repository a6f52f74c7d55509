#pragma once

#include "VornHubFrameStore.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace vorncom::hub
{

/** The audio that one connection publishes: its frames in the order it
    processed them, each under its place in that order (the count of frames
    pushed before it), with a record of every push (where its frames start,
    how many, the stamp the publisher gave them, when it came).

    Readers find their way in it by place: a reader's pulls follow the
    publisher's processing, so a place in the stream is a moment of the host's
    processing, whatever the transport did. The records tie places to stamps
    (which tell where the transport stood) and to moments of the clock (which
    tell what the publisher has processed of the host's current cycle).

    Threads: one writer (the owner's audio thread) and any number of readers
    (other instances' audio threads) at once, without locks, waiting or
    allocation. The frames are a FrameStore (no frame reaches a reader torn);
    a record is written with a sequence number around it, and a reader that
    finds the number changed under it takes the record as gone. The shape
    (channels, lengths) is fixed at construction: the hub makes a new stream
    when a connection's channel count or block size changes, on the message
    thread.
*/
class Stream
{
public:
    Stream (int32_t numChannels, int32_t blockSize, uint64_t generation);

    Stream (const Stream&) = delete;
    Stream& operator= (const Stream&) = delete;

    int32_t getNumChannels() const noexcept { return m_numChannels; }
    int32_t getLength() const noexcept { return m_frames.getLength(); }

    /** How far back from the newest frame every frame is kept. */
    int32_t getCapacity() const noexcept { return m_frames.getCapacity(); }

    /** The largest block the stream was made for. */
    int32_t getBlockSize() const noexcept { return m_blockSize; }

    /** Distinguishes this stream from earlier ones of the same connection (readers start afresh). */
    uint64_t getGeneration() const noexcept { return m_generation; }

    /** The length (a power of two) for a largest block of blockSize samples. */
    static int32_t lengthFor (int32_t blockSize) noexcept;

    /** Stamps this far from zero are not kept (keeps stamp arithmetic from overflowing). */
    static constexpr int64_t maxStampMagnitude = int64_t (1) << 62;

    //==============================================================================
    /** Writer: appends numSamples frames (null channel pointers are silence),
        stamped stamp, stamp + 1, ... when stamped. The places advance by the
        whole block; of a block longer than the capacity only its newest frames stay.
        @param timeNs when the block came (the steady clock) */
    void write (const float* const* source, int32_t numSamples, bool stamped, int64_t stamp, int64_t timeNs) noexcept;

    /** Frames pushed so far: the place of the next one. Any thread. */
    int64_t getWritten() const noexcept { return m_written.load (std::memory_order_acquire); }

    /** Frames pushed before this call are no longer read (the publisher starts
        afresh). Message thread, while the writer does not push. */
    void startAfresh() noexcept { m_floor.store (getWritten(), std::memory_order_release); }

    /** The place of the first frame a reader may get (since the last startAfresh). */
    int64_t getFloor() const noexcept { return m_floor.load (std::memory_order_acquire); }

    //==============================================================================
    /** Reader: fills channels 0 .. numChannels - 1 of dest (null pointers are
        skipped) with the frames at places first ... first + numSamples - 1;
        zeros for places below floor or getFloor(), places not pushed yet and
        places overwritten since, and in channels the stream does not carry. */
    void read (float* const* dest, int32_t numChannels, int32_t numSamples, int64_t first, int64_t floor) const noexcept;

    /** Reader: the place of the newest frame stamped stamp, when it and the
        numSamples - 1 frames after it came in pushes that follow one another
        both in place and in stamp (and are still kept). */
    bool findStamped (int64_t stamp, int32_t numSamples, int64_t& place) const noexcept;

    /** Reader: the place of the first frame pushed at or after sinceNs (the
        place of the next frame when none was; the oldest known when all were). */
    int64_t firstPlaceSince (int64_t sinceNs) const noexcept;

    /** Reader: the place of the publisher's first frame of the host's current
        cycle, judged from the clock: the newest pushes that came less than half
        a cycle before nowNs belong to it (a cycle lasting the newest push, or
        the reader's block when longer, at sampleRate), as many as make no more
        than the reader's block. The place after the newest push when none
        came since; false when nothing was pushed. */
    bool findCycleStart (int64_t nowNs, double sampleRate, int32_t readerBlock, int64_t& place) const noexcept;

private:
    struct Record
    {
        // The number of the push (1, 2, ...) once the record is whole; 0 while it is written.
        std::atomic<int64_t> number { 0 };
        std::atomic<int64_t> first { 0 };
        std::atomic<int64_t> stamp { 0 };
        std::atomic<int64_t> timeNs { 0 };
        std::atomic<int32_t> numSamples { 0 };
        std::atomic<bool> stamped { false };
    };

    struct RecordCopy
    {
        int64_t first, stamp, timeNs;
        int32_t numSamples;
        bool stamped;
    };

    /** Push number n (from 1), when it is still kept whole. */
    bool readRecord (int64_t n, RecordCopy& copy) const noexcept;

    const int32_t m_numChannels;
    const int32_t m_blockSize;
    const uint64_t m_generation;

    FrameStore m_frames; // under their places
    const int32_t m_numRecords;
    std::unique_ptr<Record[]> m_records; // push n at n % m_numRecords
    std::atomic<int64_t> m_pushes { 0 }; // records written (only the writer stores it)
    std::atomic<int64_t> m_written { 0 };
    std::atomic<int64_t> m_floor { 0 };
};

} // namespace vorncom::hub
