#include "VornHubStream.h"

#include <algorithm>

namespace vorncom::hub
{
namespace
{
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
      m_generation (generation),
      m_stamped (m_numChannels, stampedLengthFor (blockSize)),
      m_fifo (m_numChannels, fifoLengthFor (blockSize))
{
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
void Stream::writeStamped (const float* const* source, int32_t numSamples, int64_t samplePosition) noexcept
{
    if (samplePosition < -maxStampMagnitude || samplePosition > maxStampMagnitude)
        return;

    m_stamped.write (source, numSamples, samplePosition);
}

void Stream::readStamped (float* const* dest, int32_t numChannels, int32_t numSamples, int64_t samplePosition) const noexcept
{
    if (dest == nullptr || numSamples <= 0 || numChannels <= 0)
        return;

    const int32_t carried = std::min (numChannels, m_numChannels);
    if (samplePosition < -maxStampMagnitude || samplePosition > maxStampMagnitude)
        clearChannels (dest, 0, carried, 0, numSamples);
    else
        m_stamped.read (dest, carried, numSamples, samplePosition);

    clearChannels (dest, carried, numChannels, 0, numSamples);
}

//==============================================================================
void Stream::writeFifo (const float* const* source, int32_t numSamples) noexcept
{
    if (source == nullptr || numSamples <= 0)
        return;

    // Of a block longer than the FIFO's capacity only its last frames are pushed.
    const int32_t count = std::min (numSamples, m_fifo.getCapacity());
    const int64_t first = m_fifoWritten.load (std::memory_order_relaxed); // only this thread writes it

    m_fifo.write (source, numSamples, first + count - numSamples);
    m_fifoWritten.store (first + count, std::memory_order_release);
}

int64_t Stream::readFifo (float* const* dest, int32_t numChannels, int32_t numSamples, int64_t position) const noexcept
{
    if (dest == nullptr || numSamples <= 0 || numChannels <= 0)
        return position;

    const int64_t written = m_fifoWritten.load (std::memory_order_acquire);
    const int32_t capacity = m_fifo.getCapacity();

    if (position < 0 || position > written || written - position > capacity)
        position = written - std::min<int64_t> ({ written, numSamples, capacity });

    const int32_t available = (int32_t) std::min<int64_t> (numSamples, written - position);
    const int32_t carried = std::min (numChannels, m_numChannels);

    // Frames below written that are gone were overwritten meanwhile (the reader
    // fell a whole FIFO behind while it copied): drop the block and start afresh.
    if (m_fifo.read (dest, carried, available, position) != available)
    {
        clearChannels (dest, 0, numChannels, 0, numSamples);
        return -1;
    }

    clearChannels (dest, 0, carried, available, numSamples);
    clearChannels (dest, carried, numChannels, 0, numSamples);
    return position + available;
}

} // namespace vorncom::hub
