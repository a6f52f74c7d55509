#include "BrixelRandom.h"

#include <chrono>
#include <random>

namespace
{
// splitmix64's increment and output mix.
constexpr std::uint64_t goldenGamma = 0x9e3779b97f4a7c15ull;

std::uint64_t mix (std::uint64_t z) noexcept
{
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

std::uint64_t unpredictableSeed (const void* instance)
{
    std::uint64_t seed = 0;

    // random_device may throw where the system has no entropy source; the
    // clock and the address still differ per instance and per run.
    try
    {
        std::random_device device;
        seed = ((std::uint64_t) device() << 32) ^ device();
    }
    catch (...)
    {
    }

    seed ^= (std::uint64_t) std::chrono::high_resolution_clock::now().time_since_epoch().count();
    seed ^= mix ((std::uint64_t) reinterpret_cast<std::uintptr_t> (instance));
    return mix (seed);
}
} // namespace

BrixelRandom::BrixelRandom()
    : m_state (unpredictableSeed (this))
{
}

std::uint64_t BrixelRandom::nextValue() noexcept
{
    return mix (m_state.fetch_add (goldenGamma, std::memory_order_relaxed) + goldenGamma);
}
