#include "dsp/FixedRealFft.h"

#include "dsp/FftPlanPool.h"

#include <thread>
#include <utility>

namespace
{
template <int L, typename Transform>
void runOnPlan (Transform&& transform) noexcept
{
    int slot;
    // All 16 plans busy: yield between rounds, as the holders may need this core.
    while ((slot = FftPlanPool::acquire (L)) < 0)
        std::this_thread::yield();

    transform (FftPlanPool::doublePlan<L> (slot));
    FftPlanPool::release (L, slot);
}

/** Calls run (std::integral_constant<int, L>()) for the L of numPoints = 2^L;
    nothing for any other count. */
template <typename Run, int... L>
void dispatch (int numPoints, Run&& run, std::integer_sequence<int, L...>) noexcept
{
    // Stops at the first size that matches.
    (void) ((numPoints == (1 << L) ? (run (std::integral_constant<int, L>()), true) : false) || ...);
}

template <typename Run>
void forSize (int numPoints, Run&& run) noexcept
{
    using Sizes = std::integer_sequence<int, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17>;
    static_assert (Sizes::size() == FftSize::count);
    dispatch (numPoints, std::forward<Run> (run), Sizes());
}
} // namespace

void FixedRealFft::forward (int numPoints, double* spectrum, const double* signal) noexcept
{
    forSize (numPoints, [&] (auto log2) {
        runOnPlan<decltype (log2)::value> ([&] (auto& plan) { plan.forwardTransform (spectrum, signal); });
    });
}

void FixedRealFft::inverse (int numPoints, const double* spectrum, double* signal) noexcept
{
    forSize (numPoints, [&] (auto log2) {
        runOnPlan<decltype (log2)::value> ([&] (auto& plan) { plan.inverseTransform (spectrum, signal); });
    });
}

void FixedRealFft::rescale (int numPoints, double* data) noexcept
{
    const int log2 = FftSize::log2Of (numPoints);
    if (log2 < 0)
        return;

    // 2^-L is exact, so the rescale is exact apart from underflow.
    const double scale = 1.0 / (double) numPoints;
    for (int i = 0; i < numPoints; ++i)
        data[i] *= scale;
}

void fftForwardToComplex (int numPoints, ComplexType<double>* bins, const double* signal, double* split) noexcept
{
    // No arrays to read at all for N <= 0 (and negative bin indices otherwise).
    if (numPoints <= 0)
        return;

    FixedRealFft::forward (numPoints, split, signal);

    const int half = numPoints / 2;
    bins[0] = { split[0], 0.0 };
    bins[half] = { split[half], 0.0 };
    for (int k = 1; k < half; ++k)
        bins[k] = { split[k], split[half + k] };
}

void fftInverseFromComplex (int numPoints, const ComplexType<double>* bins, double* signal, double* split) noexcept
{
    if (numPoints <= 0)
        return;

    const int half = numPoints / 2;
    split[0] = bins[0].re;
    split[half] = bins[half].re;
    for (int k = 1; k < half; ++k)
    {
        split[k] = bins[k].re;
        split[half + k] = bins[k].im;
    }

    FixedRealFft::inverse (numPoints, split, signal);
    FixedRealFft::rescale (numPoints, signal);
}
