#include "VornHubStream.h"

#include <algorithm>
#include <limits>

namespace vorncom::hub
{
namespace
{
constexpr int64_t noStamp = std::numeric_limits<int64_t>::min();

// Largest block the store lengths follow; bigger blocks keep their newest frames.
constexpr int32_t largestSizedBlock = 1 << 16;

int32_t nextPowerOfTwo (int32_t value) noexcept
{
    int32_t result = 1;
    while (result < value)
        result <<= 1;
    return result;
}

int32_t sizingBlock (int32_t blockSize) noexcept
{
    return std::clamp (blockSize, 1, largestSizedBlock);
}

void clearChannels (float* const* dest, int32_t fromChannel, int32_t numChannels, int32_t fromSample, int32_t numSamples) noexcept
{
    for (int32_t c = fromChannel; c < numChannels; ++c)
        if (dest[c] != nullptr)
            std::fill (dest[c] + fromSample, dest[c] + numSamples, 0.0f);
}
} // namespace

Stream::Stream (int32_t numChannels, int32_t blockSize, uint64_t generation)
    : m_numChannels (std::max (numChannels, 0)),
      m_stampedLength (stampedLengthFor (blockSize)),
      m_fifoLength (fifoLengthFor (blockSize)),
      m_generation (generation),
      // () value-initialises: every sample starts at 0.
      m_stamped (new std::atomic<float>[(size_t) m_numChannels * (size_t) m_stampedLength]()),
      m_stamps (new std::atomic<int64_t>[(size_t) m_stampedLength]),
      m_fifo (new std::atomic<float>[(size_t) m_numChannels * (size_t) m_fifoLength]())
{
    for (int32_t i = 0; i < m_stampedLength; ++i)
        m_stamps[i].store (noStamp, std::memory_order_relaxed);
}

// The time-stamped store must hold the publisher's latency (4096 samples in the
// products) plus a few blocks of scheduling difference between two audio threads.
int32_t Stream::stampedLengthFor (int32_t blockSize) noexcept
{
    return nextPowerOfTwo (std::max (32768, 8 * sizingBlock (blockSize)));
}

int32_t Stream::fifoLengthFor (int32_t blockSize) noexcept
{
    return nextPowerOfTwo (std::max (8192, 8 * sizingBlock (blockSize)));
}

//==============================================================================
// Each place of the time-stamped store works as a small sequence lock: the writer
// first clears the place's stamp, then (after a release fence) writes the samples,
// then (after another) sets the new stamp. A reader that finds the stamp it wants
// before and after copying the samples got the samples of that stamp.

void Stream::writeStamped (const float* const* source, int32_t numSamples, int64_t samplePosition) noexcept
{
    if (source == nullptr || numSamples <= 0 || samplePosition < -maxStampMagnitude || samplePosition > maxStampMagnitude)
        return;

    const int32_t skipped = std::max (0, numSamples - m_stampedLength);
    const int32_t count = numSamples - skipped;
    const int64_t first = samplePosition + skipped;
    const int64_t mask = m_stampedLength - 1;

    for (int32_t i = 0; i < count; ++i)
        m_stamps[(first + i) & mask].store (noStamp, std::memory_order_relaxed);

    std::atomic_thread_fence (std::memory_order_release);

    for (int32_t c = 0; c < m_numChannels; ++c)
    {
        const float* in = source[c];
        std::atomic<float>* store = m_stamped.get() + (size_t) c * (size_t) m_stampedLength;
        for (int32_t i = 0; i < count; ++i)
            store[(first + i) & mask].store (in != nullptr ? in[skipped + i] : 0.0f, std::memory_order_relaxed);
    }

    std::atomic_thread_fence (std::memory_order_release);

    for (int32_t i = 0; i < count; ++i)
        m_stamps[(first + i) & mask].store (first + i, std::memory_order_relaxed);
}

void Stream::readStamped (float* const* dest, int32_t numChannels, int32_t numSamples, int64_t samplePosition) const noexcept
{
    if (dest == nullptr || numSamples <= 0 || numChannels <= 0)
        return;

    if (samplePosition < -maxStampMagnitude || samplePosition > maxStampMagnitude)
    {
        clearChannels (dest, 0, numChannels, 0, numSamples);
        return;
    }

    const int32_t carried = std::min (numChannels, m_numChannels);
    const int64_t mask = m_stampedLength - 1;

    for (int32_t i = 0; i < numSamples; ++i)
    {
        const int64_t stamp = samplePosition + i;
        const int64_t place = stamp & mask;
        bool valid = m_stamps[place].load (std::memory_order_acquire) == stamp;

        if (valid)
        {
            for (int32_t c = 0; c < carried; ++c)
                if (dest[c] != nullptr)
                    dest[c][i] = m_stamped[(size_t) c * (size_t) m_stampedLength + (size_t) place].load (std::memory_order_relaxed);

            std::atomic_thread_fence (std::memory_order_acquire);
            valid = m_stamps[place].load (std::memory_order_relaxed) == stamp;
        }

        if (! valid)
            for (int32_t c = 0; c < carried; ++c)
                if (dest[c] != nullptr)
                    dest[c][i] = 0.0f;
    }

    clearChannels (dest, carried, numChannels, 0, numSamples);
}

//==============================================================================
// The FIFO's writer announces the frames it is about to overwrite (reserved) before
// writing them and publishes them (written) after. A reader copies frames below
// written, then checks reserved: if the writer has meanwhile reached the places it
// copied from, the copy is dropped.

void Stream::writeFifo (const float* const* source, int32_t numSamples) noexcept
{
    if (source == nullptr || numSamples <= 0)
        return;

    const int32_t skipped = std::max (0, numSamples - m_fifoLength);
    const int32_t count = numSamples - skipped;
    const int64_t first = m_fifoWritten.load (std::memory_order_relaxed); // only this thread writes it
    const int64_t mask = m_fifoLength - 1;

    m_fifoReserved.store (first + count, std::memory_order_relaxed);
    std::atomic_thread_fence (std::memory_order_release);

    for (int32_t c = 0; c < m_numChannels; ++c)
    {
        const float* in = source[c];
        std::atomic<float>* store = m_fifo.get() + (size_t) c * (size_t) m_fifoLength;
        for (int32_t i = 0; i < count; ++i)
            store[(first + i) & mask].store (in != nullptr ? in[skipped + i] : 0.0f, std::memory_order_relaxed);
    }

    m_fifoWritten.store (first + count, std::memory_order_release);
}

int64_t Stream::readFifo (float* const* dest, int32_t numChannels, int32_t numSamples, int64_t position) const noexcept
{
    if (dest == nullptr || numSamples <= 0 || numChannels <= 0)
        return position;

    const int64_t written = m_fifoWritten.load (std::memory_order_acquire);

    if (position < 0 || position > written || written - position > m_fifoLength)
        position = written - std::min<int64_t> ({ written, numSamples, m_fifoLength });

    const int32_t available = (int32_t) std::min<int64_t> (numSamples, written - position);
    const int32_t carried = std::min (numChannels, m_numChannels);
    const int64_t mask = m_fifoLength - 1;

    for (int32_t c = 0; c < carried; ++c)
    {
        if (dest[c] == nullptr)
            continue;

        const std::atomic<float>* store = m_fifo.get() + (size_t) c * (size_t) m_fifoLength;
        for (int32_t i = 0; i < available; ++i)
            dest[c][i] = store[(position + i) & mask].load (std::memory_order_relaxed);
    }

    std::atomic_thread_fence (std::memory_order_acquire);
    if (position < m_fifoReserved.load (std::memory_order_relaxed) - m_fifoLength)
    {
        // Overtaken while copying: drop the block and start afresh next time.
        clearChannels (dest, 0, numChannels, 0, numSamples);
        return -1;
    }

    clearChannels (dest, 0, carried, available, numSamples);
    clearChannels (dest, carried, numChannels, 0, numSamples);
    return position + available;
}

} // namespace vorncom::hub
