#pragma once

#include "dsp/FftTwiddles.h"

#include <cstdint>

/** The steps of the real FFT transforms (FftPlan::forwardTransform and
    inverseTransform). Every value is computed from the same operands, with the
    same groupings and without fused multiply-adds, as in the stage-by-stage
    algorithm, so the results are equal bit for bit; only the order of the work
    differs: the gather and scatter do stages 1 to 4 of several blocks at
    once, and the passes do two stages at a time, several indices at once
    (four with AVX2, two on the x86-64 baseline).

    Arrays hold split-layout blocks: for a block of B values, entries 0 to B/2
    are the cosine sums of bins 0 to B/2 and entries B/2 + k the sine sums of
    bins k = 1 to B/2 - 1. The passes and stage 5 work in place (dst == src)
    or from one array into another that does not overlap it; the gather and
    scatter need distinct arrays.

    Threads: any thread; each call works only on the arrays it is given.
*/
namespace zu::detail
{

/** Forward stages 1 to 4 of a whole signal of N values: N/16 blocks of 16 in dst. */
void fftGather (double* dst, const double* signal, const std::int32_t* bitReverse, int numPoints, const FftTwiddles& twiddles) noexcept;

/** Forward stage 5 alone (odd sizes): numBlocks blocks of 32 from the 16-value
    blocks of src. */
void fftForwardStage5 (double* dst, const double* src, const FftTwiddles& twiddles, int numBlocks) noexcept;

/** Forward stages s and s + 1: numBlocks blocks of 8Q values in dst from the
    same range of src (blocks of 2Q values). */
void fftForwardPass (double* dst, const double* src, const FftTwiddles::Pass& pass, int numBlocks) noexcept;

/** Inverse stages s + 1 and s: numBlocks blocks of 8Q values of src split into
    blocks of 2Q values in dst, each holding twice its spectrum. */
void fftInversePass (double* dst, const double* src, const FftTwiddles::Pass& pass, int numBlocks) noexcept;

/** Inverse stage 5 alone: 32-value blocks into pairs of 16-value blocks. */
void fftInverseStage5 (double* dst, const double* src, const FftTwiddles& twiddles, int numBlocks) noexcept;

/** Inverse stages 4 to 1: all N/16 blocks of src scattered to the N samples. */
void fftScatter (double* signal, const double* src, const std::int32_t* bitReverse, int numPoints, const FftTwiddles& twiddles) noexcept;

} // namespace zu::detail
