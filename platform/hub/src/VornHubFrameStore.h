#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace vorncom::hub
{

/** Multichannel frames kept under 64-bit stamps in a ring of fixed length: the
    frame of stamp s sits at place s modulo the length. The ring is cut into
    pages of pageLength places; each page knows which stamps it holds (its first
    stamp and one run of filled places), so frames are copied page-wise with
    plain memory copies, and a read returns the frames stored under exactly the
    stamps it asks for and zeros for the others. A page holds stamps of one lap
    of the ring: the frames of at least the newest getCapacity() stamps written
    are there.

    Threads: one writer and any number of readers at once, without locks,
    waiting or allocation. A reader holds each page it copies from (a count on
    the page); the writer writes beside a page's filled run at any time (no
    reader looks there) but replaces frames only in a page no reader holds.
    When a reader holds a page the writer would replace, the writer drops those
    frames instead of waiting: the page keeps what it held. So every frame a
    reader gets is whole, all channels from one write, and the writer never
    waits. Construction and destruction belong to the owner alone.
*/
class FrameStore
{
public:
    /** @param length a power of two, at least pageLength */
    FrameStore (int32_t numChannels, int32_t length);

    FrameStore (const FrameStore&) = delete;
    FrameStore& operator= (const FrameStore&) = delete;

    int32_t getNumChannels() const noexcept { return m_numChannels; }
    int32_t getLength() const noexcept { return m_length; }

    /** The length less a page: how far back from the newest stamp written every frame is kept. */
    int32_t getCapacity() const noexcept { return m_length - pageLength; }

    /** Places per page: a few pages per block of usual sizes. */
    static constexpr int32_t pageLength = 256;

    /** Writer: stores frame i of source (getNumChannels() pointers, a null one
        is silence) under stamp first + i. Of a block longer than getCapacity()
        only its last getCapacity() frames stay. */
    void write (const float* const* source, int32_t numSamples, int64_t first) noexcept;

    /** Reader: fills channels 0 .. numChannels - 1 of dest (at most
        getNumChannels(); null pointers are skipped) with the frames stored
        under stamps first ... first + numSamples - 1, zeros for the others.
        @returns how many of the frames were stored (between two frames of one
        page, the stamps never written count as stored silence). */
    int32_t read (float* const* dest, int32_t numChannels, int32_t numSamples, int64_t first) const noexcept;

private:
    // 64: a cache line, so that readers holding one page do not slow the writer on the next.
    struct alignas (64) Page
    {
        std::atomic<int64_t> first; // stamp of the page's first place; noStamp while replaced or never written
        std::atomic<uint32_t> filled { 0 }; // places begin .. end - 1 hold frames: begin << 16 | end
        mutable std::atomic<int32_t> readers { 0 };
    };

    Page& pageFor (int64_t pageFirst) const noexcept;
    void writePage (const float* const* source, int32_t offset, int64_t pageFirst, int32_t begin, int32_t end) noexcept;
    int32_t readPage (float* const* dest, int32_t numChannels, int32_t offset, int64_t pageFirst, int32_t begin, int32_t end) const noexcept;
    void copyIn (const float* const* source, int32_t offset, int64_t pageFirst, int32_t begin, int32_t end) noexcept;
    void clearPlaces (int64_t pageFirst, int32_t begin, int32_t end) noexcept;

    const int32_t m_numChannels;
    const int32_t m_length;
    std::unique_ptr<Page[]> m_pages;
    std::unique_ptr<float[]> m_samples; // channel c, place i at [c * length + i]
};

} // namespace vorncom::hub
