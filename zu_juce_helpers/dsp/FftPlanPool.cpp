#include "dsp/FftPlanPool.h"

#include "dsp/FftTwiddles.h"

#include <atomic>
#include <thread>
#include <utility>

namespace
{
/** One size: its twiddles, then its 16 double and 16 single-precision plans,
    all copied from tables computed once (a temporary, freed once the plans
    exist). Destroyed in reverse, so the twiddles outlive the plans. */
template <int L>
struct SizePool
{
    SizePool() : SizePool (FftPlanTables (L)) {}

    explicit SizePool (const FftPlanTables& tables)
        : twiddles (L, tables.cosTable.data(), tables.oscillators.data()),
          doublePlans (makePlans<double> (tables, &twiddles, std::make_index_sequence<FftPlanPool::plansPerSize>())),
          singlePlans (makePlans<float> (tables, nullptr, std::make_index_sequence<FftPlanPool::plansPerSize>()))
    {
    }

    template <typename Sample, size_t... Slot>
    static std::array<FftPlan<Sample, L>, sizeof...(Slot)> makePlans (const FftPlanTables& tables, const FftTwiddles* shared, std::index_sequence<Slot...>)
    {
        // Built in place (no copies), in slot order.
        return { { ((void) Slot, FftPlan<Sample, L> (tables, shared))... } };
    }

    FftTwiddles twiddles;
    std::array<FftPlan<double, L>, FftPlanPool::plansPerSize> doublePlans;
    std::array<FftPlan<float, L>, FftPlanPool::plansPerSize> singlePlans;
};

// Built at load, smallest size first; freed at unload.
SizePool<8> pool256;
SizePool<9> pool512;
SizePool<10> pool1024;
SizePool<11> pool2048;
SizePool<12> pool4096;
SizePool<13> pool8192;
SizePool<14> pool16384;
SizePool<15> pool32768;
SizePool<16> pool65536;
SizePool<17> pool131072;

template <int L>
SizePool<L>& poolOf() noexcept
{
    // clang-format off
    if constexpr (L == 8) return pool256;
    else if constexpr (L == 9) return pool512;
    else if constexpr (L == 10) return pool1024;
    else if constexpr (L == 11) return pool2048;
    else if constexpr (L == 12) return pool4096;
    else if constexpr (L == 13) return pool8192;
    else if constexpr (L == 14) return pool16384;
    else if constexpr (L == 15) return pool32768;
    else if constexpr (L == 16) return pool65536;
    else return pool131072;
    // clang-format on
}

// One row of busy flags per size (for its double-precision plans, the only
// ones handed out) and one lock word for all rows. The flags hand a plan from
// one holder to the next: release() stores 0 with release order, the scan
// reads with acquire order, so the next holder sees everything the last one
// wrote into the plan.
std::atomic<std::uint8_t> busy[FftSize::count][FftPlanPool::plansPerSize] {};
std::atomic<std::int32_t> lock { 0 };

// Back-to-back tries before acquire() starts yielding the processor.
constexpr int spinTries = 22;

void takeLock() noexcept
{
    for (int attempt = 0;; ++attempt)
    {
        if (attempt >= spinTries)
            std::this_thread::yield();

        std::int32_t expected = 0;
        if (lock.compare_exchange_weak (expected, 1, std::memory_order_acquire, std::memory_order_relaxed))
            return;
    }
}
} // namespace

int FftPlanPool::acquire (int log2Size) noexcept
{
    auto& row = busy[log2Size - FftSize::minLog2];
    takeLock();

    int taken = -1;
    for (int slot = 0; slot < plansPerSize; ++slot)
    {
        if (row[slot].load (std::memory_order_acquire) == 0)
        {
            row[slot].store (1, std::memory_order_relaxed);
            taken = slot;
            break;
        }
    }

    lock.store (0, std::memory_order_release);
    return taken;
}

void FftPlanPool::release (int log2Size, int slot) noexcept
{
    busy[log2Size - FftSize::minLog2][slot].store (0, std::memory_order_release);
}

bool FftPlanPool::isBusy (int log2Size, int slot) noexcept
{
    return busy[log2Size - FftSize::minLog2][slot].load (std::memory_order_acquire) != 0;
}

bool FftPlanPool::isLocked() noexcept
{
    return lock.load (std::memory_order_acquire) != 0;
}

template <int Log2Size>
FftPlan<double, Log2Size>& FftPlanPool::doublePlan (int slot) noexcept
{
    return poolOf<Log2Size>().doublePlans[(size_t) slot];
}

template <int Log2Size>
FftPlan<float, Log2Size>& FftPlanPool::singlePlan (int slot) noexcept
{
    return poolOf<Log2Size>().singlePlans[(size_t) slot];
}

template FftPlan<double, 8>& FftPlanPool::doublePlan<8> (int) noexcept;
template FftPlan<double, 9>& FftPlanPool::doublePlan<9> (int) noexcept;
template FftPlan<double, 10>& FftPlanPool::doublePlan<10> (int) noexcept;
template FftPlan<double, 11>& FftPlanPool::doublePlan<11> (int) noexcept;
template FftPlan<double, 12>& FftPlanPool::doublePlan<12> (int) noexcept;
template FftPlan<double, 13>& FftPlanPool::doublePlan<13> (int) noexcept;
template FftPlan<double, 14>& FftPlanPool::doublePlan<14> (int) noexcept;
template FftPlan<double, 15>& FftPlanPool::doublePlan<15> (int) noexcept;
template FftPlan<double, 16>& FftPlanPool::doublePlan<16> (int) noexcept;
template FftPlan<double, 17>& FftPlanPool::doublePlan<17> (int) noexcept;

template FftPlan<float, 8>& FftPlanPool::singlePlan<8> (int) noexcept;
template FftPlan<float, 9>& FftPlanPool::singlePlan<9> (int) noexcept;
template FftPlan<float, 10>& FftPlanPool::singlePlan<10> (int) noexcept;
template FftPlan<float, 11>& FftPlanPool::singlePlan<11> (int) noexcept;
template FftPlan<float, 12>& FftPlanPool::singlePlan<12> (int) noexcept;
template FftPlan<float, 13>& FftPlanPool::singlePlan<13> (int) noexcept;
template FftPlan<float, 14>& FftPlanPool::singlePlan<14> (int) noexcept;
template FftPlan<float, 15>& FftPlanPool::singlePlan<15> (int) noexcept;
template FftPlan<float, 16>& FftPlanPool::singlePlan<16> (int) noexcept;
template FftPlan<float, 17>& FftPlanPool::singlePlan<17> (int) noexcept;
