#pragma once

#include "dsp/FftPlan.h"

/** The process-wide pools of FFT plans: 16 plans of each of the ten sizes in
    double and in single precision, built when the library or bundle that
    contains them is loaded and freed when it is unloaded. A transform takes a
    free double-precision plan of its size with acquire(), runs on it and gives
    it back with release(); the single-precision plans are built but never
    handed out.

    The pools live in their own object file (FftPlanPool.cpp): a bundle links
    that object whole, since nothing in a product refers to it.

    Threads: acquire(), release() and the queries on any thread. acquire()
    takes a spin lock that guards the busy flags of all sizes, only for a scan
    of 16 flags; release() is one atomic byte store outside the lock. A plan
    belongs to the thread that acquired its slot until that thread releases it.

    @see FixedRealFft, FftPlan
*/
class FftPlanPool
{
public:
    static constexpr int plansPerSize = 16;

    /** Takes the lowest free slot of size L (8 to 17) and returns it, or -1
        when all 16 are taken. */
    static int acquire (int log2Size) noexcept;

    /** Gives slot back (its busy flag becomes 0). */
    static void release (int log2Size, int slot) noexcept;

    static bool isBusy (int log2Size, int slot) noexcept;
    static bool isLocked() noexcept;

    /** The plan in slot of size Log2Size: double plans for the slot's holder;
        single-precision plans only for inspection. */
    template <int Log2Size>
    static FftPlan<double, Log2Size>& doublePlan (int slot) noexcept;

    template <int Log2Size>
    static FftPlan<float, Log2Size>& singlePlan (int slot) noexcept;
};
