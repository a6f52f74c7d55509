#include "VornHubFrameStore.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace vorncom::hub
{
namespace
{
constexpr int64_t noStamp = std::numeric_limits<int64_t>::min();

static_assert ((FrameStore::pageLength & (FrameStore::pageLength - 1)) == 0 && FrameStore::pageLength < (1 << 16),
               "page places are masked and packed into 16 bits");

constexpr uint32_t packRun (int32_t begin, int32_t end) noexcept
{
    return (uint32_t) begin << 16 | (uint32_t) end;
}

constexpr int32_t runBegin (uint32_t run) noexcept { return (int32_t) (run >> 16); }
constexpr int32_t runEnd (uint32_t run) noexcept { return (int32_t) (run & 0xffff); }

void clear (float* const* dest, int32_t numChannels, int32_t from, int32_t to) noexcept
{
    if (from < to)
        for (int32_t c = 0; c < numChannels; ++c)
            if (dest[c] != nullptr)
                std::fill (dest[c] + from, dest[c] + to, 0.0f);
}
} // namespace

FrameStore::FrameStore (int32_t numChannels, int32_t length)
    : m_numChannels (std::max (numChannels, 0)),
      m_length (std::max (length, pageLength)),
      m_pages (new Page[(size_t) (m_length / pageLength)]),
      // () value-initialises: every sample starts at 0.
      m_samples (new float[(size_t) m_numChannels * (size_t) m_length]())
{
    for (int32_t i = 0; i < m_length / pageLength; ++i)
        m_pages[i].first.store (noStamp, std::memory_order_relaxed);
}

FrameStore::Page& FrameStore::pageFor (int64_t pageFirst) const noexcept
{
    return m_pages[(size_t) ((pageFirst & (m_length - 1)) / pageLength)];
}

//==============================================================================
void FrameStore::write (const float* const* source, int32_t numSamples, int64_t first) noexcept
{
    if (source == nullptr || numSamples <= 0)
        return;

    // A page holds stamps of one lap only: keeping a page less than the store,
    // the block's first frames never share a page with its last.
    int32_t offset = std::max (0, numSamples - getCapacity());
    int64_t stamp = first + offset;

    while (offset < numSamples)
    {
        const int64_t pageFirst = stamp & ~int64_t (pageLength - 1);
        const auto begin = (int32_t) (stamp - pageFirst);
        const auto end = std::min (pageLength, begin + (numSamples - offset));
        writePage (source, offset, pageFirst, begin, end);

        offset += end - begin;
        stamp += end - begin;
    }
}

// A page's run only grows while its first stamp stays, so a reader copies only
// places inside the run it loaded, and places beside the run are free to write.
// Anything else rewrites places a reader may be copying: the writer first marks
// the page replaced and then looks for readers, while a reader first counts
// itself in and then looks at the mark (Dekker-style, sequentially consistent
// on both sides). Either the writer sees the reader and leaves the page alone,
// or the reader sees the mark and copies nothing.
void FrameStore::writePage (const float* const* source, int32_t offset, int64_t pageFirst, int32_t begin, int32_t end) noexcept
{
    auto& page = pageFor (pageFirst);
    const int64_t held = page.first.load (std::memory_order_relaxed); // only this thread writes it
    const uint32_t run = page.filled.load (std::memory_order_relaxed);
    const int32_t heldBegin = runBegin (run), heldEnd = runEnd (run);
    const uint32_t joined = packRun (std::min (begin, heldBegin), std::max (end, heldEnd));

    if (held == pageFirst && (begin >= heldEnd || end <= heldBegin))
    {
        // Beside the run; a gap between them holds no stamp, so it reads as silence.
        copyIn (source, offset, pageFirst, begin, end);
        clearPlaces (pageFirst, heldEnd, begin);
        clearPlaces (pageFirst, end, heldBegin);
        page.filled.store (joined, std::memory_order_release);
        return;
    }

    page.first.store (noStamp, std::memory_order_seq_cst);
    if (page.readers.load (std::memory_order_seq_cst) != 0)
    {
        // Unchanged: its readers keep copying what it held; these frames are lost.
        page.first.store (held, std::memory_order_release);
        return;
    }

    copyIn (source, offset, pageFirst, begin, end);
    page.filled.store (held == pageFirst ? joined : packRun (begin, end), std::memory_order_relaxed);
    page.first.store (pageFirst, std::memory_order_release);
}

void FrameStore::clearPlaces (int64_t pageFirst, int32_t begin, int32_t end) noexcept
{
    if (begin >= end)
        return;

    const auto place = (size_t) ((pageFirst & (m_length - 1)) + begin);
    for (int32_t c = 0; c < m_numChannels; ++c)
    {
        float* to = m_samples.get() + (size_t) c * (size_t) m_length + place;
        std::fill (to, to + (end - begin), 0.0f);
    }
}

void FrameStore::copyIn (const float* const* source, int32_t offset, int64_t pageFirst, int32_t begin, int32_t end) noexcept
{
    const auto place = (size_t) ((pageFirst & (m_length - 1)) + begin);
    const auto count = (size_t) (end - begin);

    for (int32_t c = 0; c < m_numChannels; ++c)
    {
        float* to = m_samples.get() + (size_t) c * (size_t) m_length + place;
        if (const float* from = source[c]; from != nullptr)
            std::memcpy (to, from + offset, count * sizeof (float));
        else
            std::fill (to, to + count, 0.0f);
    }
}

//==============================================================================
int32_t FrameStore::read (float* const* dest, int32_t numChannels, int32_t numSamples, int64_t first) const noexcept
{
    if (dest == nullptr || numSamples <= 0)
        return 0;

    numChannels = std::clamp (numChannels, 0, m_numChannels);
    int32_t found = 0;
    int32_t offset = 0;
    int64_t stamp = first;

    while (offset < numSamples)
    {
        const int64_t pageFirst = stamp & ~int64_t (pageLength - 1);
        const auto begin = (int32_t) (stamp - pageFirst);
        const auto end = std::min (pageLength, begin + (numSamples - offset));
        found += readPage (dest, numChannels, offset, pageFirst, begin, end);

        offset += end - begin;
        stamp += end - begin;
    }

    return found;
}

int32_t FrameStore::readPage (float* const* dest, int32_t numChannels, int32_t offset, int64_t pageFirst, int32_t begin, int32_t end) const noexcept
{
    const auto& page = pageFor (pageFirst);
    int32_t from = begin, to = begin; // the places found

    page.readers.fetch_add (1, std::memory_order_seq_cst);
    if (page.first.load (std::memory_order_seq_cst) == pageFirst)
    {
        const uint32_t run = page.filled.load (std::memory_order_acquire);
        from = std::clamp (runBegin (run), begin, end);
        to = std::clamp (runEnd (run), from, end);

        const auto place = (size_t) ((pageFirst & (m_length - 1)) + from);
        for (int32_t c = 0; c < numChannels; ++c)
            if (dest[c] != nullptr)
                std::memcpy (dest[c] + offset + (from - begin), m_samples.get() + (size_t) c * (size_t) m_length + place, (size_t) (to - from) * sizeof (float));
    }
    // Release: the copy is done before the writer, seeing no reader, rewrites the page.
    page.readers.fetch_sub (1, std::memory_order_release);

    clear (dest, numChannels, offset, offset + (from - begin));
    clear (dest, numChannels, offset + (to - begin), offset + (end - begin));
    return to - from;
}

} // namespace vorncom::hub
