#pragma once

#include "spectral/shapes/FftScratch.h"

namespace zu::spectral
{

/** Takes a scratch out of its slot for one scope and puts it back after.
    get() is null when another user holds it.

    Threads: any; the exchange is the only synchronisation. */
class ScopedFftScratch
{
public:
    explicit ScopedFftScratch (std::atomic<FftScratch*>& slot) noexcept
        : m_slot (slot), m_scratch (slot.exchange (nullptr, std::memory_order_acquire))
    {
    }

    ~ScopedFftScratch()
    {
        if (m_scratch != nullptr)
            m_slot.exchange (m_scratch, std::memory_order_release);
    }

    FftScratch* get() const noexcept { return m_scratch; }

private:
    std::atomic<FftScratch*>& m_slot;
    FftScratch* m_scratch;

    JUCE_DECLARE_NON_COPYABLE (ScopedFftScratch)
};

} // namespace zu::spectral
