#include "VornHubStream.h"

#include <vorncom/VornCom.h>

#include <algorithm>

namespace vorncom::hub
{
namespace
{
// Largest block the lengths follow; bigger blocks keep their newest frames.
constexpr int32_t largestSizedBlock = 1 << 16;

// Places per push record: blocks of at least this many samples have their
// records kept as far back as their frames.
constexpr int32_t samplesPerRecord = 16;

// How many of the newest pushes tell what the publisher did of the current cycle.
constexpr int64_t pushesOfACycle = 32;

int32_t nextPowerOfTwo (int32_t value) noexcept
{
    int32_t result = 1;
    while (result < value)
        result <<= 1;
    return result;
}

bool isKeptStamp (int64_t stamp) noexcept
{
    return stamp >= -Stream::maxStampMagnitude && stamp <= Stream::maxStampMagnitude;
}

void clearChannels (float* const* dest, int32_t fromChannel, int32_t numChannels, int32_t fromSample, int32_t toSample) noexcept
{
    if (fromSample < toSample)
        for (int32_t c = fromChannel; c < numChannels; ++c)
            if (dest[c] != nullptr)
                std::fill (dest[c] + fromSample, dest[c] + toSample, 0.0f);
}
} // namespace

Stream::Stream (int32_t numChannels, int32_t blockSize, uint64_t generation)
    : m_numChannels (std::max (numChannels, 0)),
      m_blockSize (std::clamp (blockSize, 1, largestSizedBlock)),
      m_generation (generation),
      m_frames (m_numChannels, lengthFor (blockSize)),
      m_numRecords (m_frames.getLength() / samplesPerRecord),
      m_records (new Record[(size_t) m_numRecords])
{
}

// A reader reads the publisher's latency back from its newest frames, and
// a few blocks more while the two audio threads' cycles differ.
int32_t Stream::lengthFor (int32_t blockSize) noexcept
{
    const int32_t block = std::clamp (blockSize, 1, largestSizedBlock);
    return nextPowerOfTwo (std::max (16384, publisherLatency + 8 * block));
}

//==============================================================================
void Stream::write (const float* const* source, int32_t numSamples, bool stamped, int64_t stamp, int64_t timeNs) noexcept
{
    if (source == nullptr || numSamples <= 0)
        return;

    // Only this thread stores these two.
    const int64_t first = m_written.load (std::memory_order_relaxed);
    const int64_t number = m_pushes.load (std::memory_order_relaxed) + 1;

    m_frames.write (source, numSamples, first);

    // Sequence lock: a reader that sees the same number before and after
    // copying the fields has them whole (the fences order the fields between).
    auto& record = m_records[(size_t) (number % m_numRecords)];
    record.number.store (0, std::memory_order_relaxed);
    std::atomic_thread_fence (std::memory_order_release);
    record.first.store (first, std::memory_order_relaxed);
    record.numSamples.store (numSamples, std::memory_order_relaxed);
    record.stamped.store (stamped && isKeptStamp (stamp) && isKeptStamp (stamp + numSamples), std::memory_order_relaxed);
    record.stamp.store (stamp, std::memory_order_relaxed);
    record.timeNs.store (timeNs, std::memory_order_relaxed);
    record.number.store (number, std::memory_order_release);

    // The frames and the record are there before a reader counts them.
    m_written.store (first + numSamples, std::memory_order_release);
    m_pushes.store (number, std::memory_order_release);
}

bool Stream::readRecord (int64_t n, RecordCopy& copy) const noexcept
{
    if (n < 1)
        return false;

    const auto& record = m_records[(size_t) (n % m_numRecords)];
    if (record.number.load (std::memory_order_acquire) != n)
        return false;

    copy.first = record.first.load (std::memory_order_relaxed);
    copy.numSamples = record.numSamples.load (std::memory_order_relaxed);
    copy.stamped = record.stamped.load (std::memory_order_relaxed);
    copy.stamp = record.stamp.load (std::memory_order_relaxed);
    copy.timeNs = record.timeNs.load (std::memory_order_relaxed);

    std::atomic_thread_fence (std::memory_order_acquire);
    return record.number.load (std::memory_order_relaxed) == n;
}

//==============================================================================
void Stream::read (float* const* dest, int32_t numChannels, int32_t numSamples, int64_t first, int64_t floor) const noexcept
{
    if (dest == nullptr || numSamples <= 0 || numChannels <= 0)
        return;

    const int32_t carried = std::min (numChannels, m_numChannels);
    m_frames.read (dest, carried, numSamples, first);

    // Places before the floors are no longer this reader's.
    const int64_t lowest = std::max (floor, getFloor());
    if (lowest > first)
        clearChannels (dest, 0, carried, 0, (int32_t) std::min<int64_t> (lowest - first, numSamples));

    clearChannels (dest, carried, numChannels, 0, numSamples);
}

bool Stream::findStamped (int64_t stamp, int32_t numSamples, int64_t& place) const noexcept
{
    if (numSamples <= 0 || ! isKeptStamp (stamp) || ! isKeptStamp (stamp + numSamples))
        return false;

    const int64_t pushes = m_pushes.load (std::memory_order_acquire);
    const int64_t oldest = std::max (getWritten() - getCapacity(), getFloor());

    // From the newest push back: runEnd is where the run of pushes that follow
    // this one in place and in stamp ends.
    bool haveNewer = false;
    RecordCopy newer {};
    int64_t runEnd = 0;

    for (int64_t n = pushes; n >= 1 && n > pushes - m_numRecords; --n)
    {
        RecordCopy record;
        if (! readRecord (n, record) || record.first + record.numSamples <= oldest)
            return false;

        const int64_t end = record.first + record.numSamples;
        const bool joinsNewer = haveNewer && record.stamped && newer.stamped
                                && newer.first == end && newer.stamp == record.stamp + record.numSamples;
        runEnd = joinsNewer ? runEnd : end;

        if (record.stamped && stamp >= record.stamp && stamp < record.stamp + record.numSamples)
        {
            // The newest frame so stamped: it counts, or none does.
            const int64_t found = record.first + (stamp - record.stamp);
            if (found < oldest || found + numSamples > runEnd)
                return false;

            place = found;
            return true;
        }

        newer = record;
        haveNewer = true;
    }

    return false;
}

int64_t Stream::firstPlaceSince (int64_t sinceNs) const noexcept
{
    const int64_t pushes = m_pushes.load (std::memory_order_acquire);
    int64_t place = getWritten();

    for (int64_t n = pushes; n >= 1 && n > pushes - m_numRecords; --n)
    {
        RecordCopy record;
        if (! readRecord (n, record) || record.timeNs < sinceNs)
            break;
        place = record.first;
    }

    return place;
}

bool Stream::findCycleStart (int64_t nowNs, double sampleRate, int32_t readerBlock, int64_t& place) const noexcept
{
    const int64_t pushes = m_pushes.load (std::memory_order_acquire);

    RecordCopy record;
    if (! readRecord (pushes, record))
        return false;

    const double rate = sampleRate > 0.0 ? sampleRate : 48000.0;
    const int32_t cycle = std::max (record.numSamples, readerBlock);
    const auto halfCycleNs = (int64_t) (0.5e9 * (double) cycle / rate);
    place = record.first + record.numSamples;

    // Back over the pushes that came since: they belong to the current cycle,
    // as long as they make no more than the reader's block (a host that runs
    // faster than the clock pushes a cycle's worth at a time).
    int64_t frames = 0;
    for (int64_t n = pushes; n >= 1 && n > pushes - pushesOfACycle; --n)
    {
        if (n != pushes && ! readRecord (n, record))
            break;
        frames += record.numSamples;
        if (record.timeNs < nowNs - halfCycleNs || frames > readerBlock)
            break;
        place = record.first;
    }

    return true;
}

} // namespace vorncom::hub
