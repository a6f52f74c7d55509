#pragma once

#include "dsp/FftArray.h"
#include "dsp/FftOscillator.h"
#include "dsp/FftPlanTables.h"
#include "dsp/FftSize.h"

#include <algorithm>
#include <array>
#include <cstdint>

class FftTwiddles;

/** The precomputed state of one FFT size N = 2^Log2Size in one sample type:
    a work buffer of N values, the bit-reversal table (N/4 entries), the
    quarter-wave cosine table (T entries) and the rotation oscillators.

    The double-precision plans run the transforms; their output is the split
    layout (N values: the cosine sums of bins 0 to N/2, then the sine sums of
    bins 1 to N/2 - 1), unscaled, so that inverse (forward (x)) = N x. Both
    transforms are bit for bit those of the stage-by-stage algorithm with these
    tables; they read the size's twiddles (FftTwiddles), which are copies of the
    same table entries and oscillator rotations in the order the passes use them.

    Plans live in the process-wide pools (FftPlanPool) and are built there once,
    from tables computed once per size; a caller takes one with
    FftPlanPool::acquire() for one transform.

    Threads: a plan serves one thread at a time, its holder in the pool; the
    transforms allocate nothing, lock nothing and call nothing.

    @see FftPlanPool, FixedRealFft
*/
template <typename Sample, int Log2Size>
class FftPlan
{
public:
    static_assert (FftSize::isValidLog2 (Log2Size), "FFT sizes are 256 to 131072 points");

    static constexpr int log2Size = Log2Size;
    static constexpr int size = 1 << Log2Size;
    static constexpr int tableCount = FftSize::tableCount (Log2Size);
    static constexpr int oscillatorCount = FftSize::oscillatorCount (Log2Size);

    /** Copies the size's tables, converted to the sample type; the work buffer
        is allocated and left uninitialised. twiddles is the size's shared
        twiddle layout (double plans; null for single precision). Throws
        std::bad_alloc, having freed what it held. */
    FftPlan (const FftPlanTables& tables, const FftTwiddles* twiddles)
        : m_workBuffer (size),
          m_bitReverse (size / 4),
          m_cosTable (tableCount),
          m_twiddles (twiddles)
    {
        std::copy (tables.bitReverse.begin(), tables.bitReverse.end(), m_bitReverse.data());

        for (int k = 0; k < tableCount; ++k)
            m_cosTable[k] = (Sample) tables.cosTable[(size_t) k];

        for (int k = 0; k < oscillatorCount; ++k)
        {
            m_oscillators[(size_t) k].stepCos = (Sample) tables.oscillators[(size_t) k].stepCos;
            m_oscillators[(size_t) k].stepSin = (Sample) tables.oscillators[(size_t) k].stepSin;
        }
    }

    FftPlan (const FftPlan&) = delete;
    FftPlan& operator= (const FftPlan&) = delete;

    //==============================================================================
    /** Forward real FFT of N samples into the split spectrum (double plans).
        spectrum and signal are distinct arrays of N values; signal is only read. */
    void forwardTransform (double* spectrum, const double* signal) noexcept;

    /** Inverse real FFT of a split spectrum, unscaled (N times the signal).
        spectrum and signal are distinct arrays of N values; spectrum is only read. */
    void inverseTransform (const double* spectrum, double* signal) noexcept;

    //==============================================================================
    FftArray<Sample>& workBuffer() noexcept { return m_workBuffer; }
    const FftArray<std::int32_t>& bitReverse() const noexcept { return m_bitReverse; }
    const FftArray<Sample>& cosTable() const noexcept { return m_cosTable; }
    std::array<FftOscillator<Sample>, oscillatorCount>& oscillators() noexcept { return m_oscillators; }

private:
    // Destroyed in reverse: the cosine table, the bit-reverse table, the work buffer.
    FftArray<Sample> m_workBuffer;
    FftArray<std::int32_t> m_bitReverse;
    FftArray<Sample> m_cosTable;
    std::array<FftOscillator<Sample>, oscillatorCount> m_oscillators {};
    const FftTwiddles* m_twiddles;
};
