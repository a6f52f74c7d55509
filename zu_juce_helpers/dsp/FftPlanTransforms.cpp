#include "dsp/FftPasses.h"
#include "dsp/FftPlan.h"

#include <type_traits>

namespace
{
using namespace zu::detail;

/** Blocks up to this many values (32 KB) go through all their passes while
    they sit in the cache; larger ones are built depth first from finished
    sub-blocks. */
constexpr int cacheBlock = 4096;

/** The pass order of one size. Pass 0 is the gather (forward) or scatter
    (inverse) step, stages 1 to 4 over blocks of 16; odd sizes then have pass
    1 for stage 5 alone (blocks of 32); every further pass merges two stages
    and so quadruples the block, up to pass last, whose block is the whole
    transform.

    The forward gather writes the spectrum, and every pass then works in place
    there. The inverse's first pass (last) reads the spectrum into the work
    buffer, the others work in place there, and the scatter writes the signal.
    No pass copies. */
template <int L>
struct Passes
{
    static constexpr int numPoints = 1 << L;
    static constexpr bool single = FftTwiddles::hasSingleStage (L);
    static constexpr int last = (single ? 1 : 0) + FftTwiddles::passCount (L);

    static constexpr bool isStage5 (int k) { return single && k == 1; }
    static constexpr int pairedPass (int k) { return single ? k - 1 : k; }
    static constexpr int blockSize (int k) { return k == 0 ? 16 : (single ? 32 << (2 * (k - 1)) : 16 << (2 * k)); }

    static_assert (blockSize (last) == numPoints);
};

struct ForwardArrays
{
    double* spectrum;
    const double* signal;
    const std::int32_t* bitReverse;
    const FftTwiddles& twiddles;
};

struct InverseArrays
{
    const double* spectrum;
    double* signal;
    double* work;
    const std::int32_t* bitReverse;
    const FftTwiddles& twiddles;
};

/** Forward pass K (1 or more) over the values offset ... offset + length - 1. */
template <int L, int K>
void runPass (const ForwardArrays& a, int offset, int length) noexcept
{
    using S = Passes<L>;
    double* data = a.spectrum + offset;

    if constexpr (S::isStage5 (K))
        fftForwardStage5 (data, data, a.twiddles, length / 32);
    else
        fftForwardPass (data, data, a.twiddles.getPass (S::pairedPass (K)), length / S::blockSize (K));
}

/** Inverse pass K over the values offset ... offset + length - 1. */
template <int L, int K>
void runPass (const InverseArrays& a, int offset, int length) noexcept
{
    using S = Passes<L>;
    double* dst = a.work + offset;
    const double* src = K == S::last ? a.spectrum + offset : dst;

    if constexpr (S::isStage5 (K))
        fftInverseStage5 (dst, src, a.twiddles, length / 32);
    else
        fftInversePass (dst, src, a.twiddles.getPass (S::pairedPass (K)), length / S::blockSize (K));
}

/** Whether the passes run upwards (forward: 1 ... K) or downwards (inverse). */
template <typename Arrays>
constexpr bool upwards = std::is_same_v<Arrays, ForwardArrays>;

/** Passes 1 ... K over a range that fits the cache, one after the other. */
template <int L, int K, typename Arrays>
void breadthFirst (const Arrays& a, int offset, int length) noexcept
{
    if constexpr (upwards<Arrays> && K > 1)
        breadthFirst<L, K - 1> (a, offset, length);

    runPass<L, K> (a, offset, length);

    if constexpr (! upwards<Arrays> && K > 1)
        breadthFirst<L, K - 1> (a, offset, length);
}

/** Passes 1 ... K of the block of pass K at offset: its four sub-blocks, then
    the block (forward), or the other way round (inverse). */
template <int L, int K, typename Arrays>
void depthFirst (const Arrays& a, int offset) noexcept
{
    constexpr int block = Passes<L>::blockSize (K);

    if constexpr (block <= cacheBlock)
    {
        breadthFirst<L, K> (a, offset, block);
    }
    else
    {
        if constexpr (! upwards<Arrays>)
            runPass<L, K> (a, offset, block);

        for (int sub = 0; sub < 4; ++sub)
            depthFirst<L, K - 1> (a, offset + sub * (block / 4));

        if constexpr (upwards<Arrays>)
            runPass<L, K> (a, offset, block);
    }
}
} // namespace

template <typename Sample, int Log2Size>
void FftPlan<Sample, Log2Size>::forwardTransform (double* spectrum, const double* signal) noexcept
{
    static_assert (std::is_same_v<Sample, double>, "only double-precision plans transform");
    using S = Passes<Log2Size>;

    // The gather reads samples from all over the signal, so it runs over the
    // whole transform before the passes.
    const ForwardArrays arrays { spectrum, signal, m_bitReverse.data(), *m_twiddles };
    fftGather (spectrum, signal, arrays.bitReverse, S::numPoints, arrays.twiddles);
    depthFirst<Log2Size, S::last> (arrays, 0);
}

template <typename Sample, int Log2Size>
void FftPlan<Sample, Log2Size>::inverseTransform (const double* spectrum, double* signal) noexcept
{
    static_assert (std::is_same_v<Sample, double>, "only double-precision plans transform");
    using S = Passes<Log2Size>;

    // The scatter writes samples all over the signal, so it runs over the
    // whole transform after the passes.
    const InverseArrays arrays { spectrum, signal, m_workBuffer.data(), m_bitReverse.data(), *m_twiddles };
    depthFirst<Log2Size, S::last> (arrays, 0);
    fftScatter (signal, arrays.work, arrays.bitReverse, S::numPoints, arrays.twiddles);
}

template void FftPlan<double, 8>::forwardTransform (double*, const double*) noexcept;
template void FftPlan<double, 9>::forwardTransform (double*, const double*) noexcept;
template void FftPlan<double, 10>::forwardTransform (double*, const double*) noexcept;
template void FftPlan<double, 11>::forwardTransform (double*, const double*) noexcept;
template void FftPlan<double, 12>::forwardTransform (double*, const double*) noexcept;
template void FftPlan<double, 13>::forwardTransform (double*, const double*) noexcept;
template void FftPlan<double, 14>::forwardTransform (double*, const double*) noexcept;
template void FftPlan<double, 15>::forwardTransform (double*, const double*) noexcept;
template void FftPlan<double, 16>::forwardTransform (double*, const double*) noexcept;
template void FftPlan<double, 17>::forwardTransform (double*, const double*) noexcept;

template void FftPlan<double, 8>::inverseTransform (const double*, double*) noexcept;
template void FftPlan<double, 9>::inverseTransform (const double*, double*) noexcept;
template void FftPlan<double, 10>::inverseTransform (const double*, double*) noexcept;
template void FftPlan<double, 11>::inverseTransform (const double*, double*) noexcept;
template void FftPlan<double, 12>::inverseTransform (const double*, double*) noexcept;
template void FftPlan<double, 13>::inverseTransform (const double*, double*) noexcept;
template void FftPlan<double, 14>::inverseTransform (const double*, double*) noexcept;
template void FftPlan<double, 15>::inverseTransform (const double*, double*) noexcept;
template void FftPlan<double, 16>::inverseTransform (const double*, double*) noexcept;
template void FftPlan<double, 17>::inverseTransform (const double*, double*) noexcept;
