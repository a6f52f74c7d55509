#pragma once

#include "dsp/FftOscillator.h"

#include <cstddef>
#include <vector>

/** The twiddle factors of one FFT size, laid out contiguously in the order in
    which the transforms' passes read them. Built once per size when the plan
    pools are built, and shared read-only by the size's double-precision plans.

    The transforms do stages 1 to 4 in their gather (forward) or scatter
    (inverse) step, stage 5 alone when L is odd, and the remaining stages two
    at a time: pass p merges stages s = firstStageOfPass() and s + 1. Each pair
    (cos, sin) of angle 2 pi i / B is exactly the value the stage-by-stage
    algorithm uses: for B <= 4096 the plan's cosine table entries i t and
    (B/4 - i) t, for larger B the plan's rotation oscillator turned i steps
    from {1, 0}. That recurrence restarts at every block, so all blocks of a
    stage share one sequence, which is why it can be run once here instead of
    in every block.

    Threads: built on the loading thread; read-only afterwards, by any thread.
*/
class FftTwiddles
{
public:
    /** Odd sizes do stage 5 on its own, so that the stages left pair up. */
    static constexpr bool hasSingleStage (int log2Size) noexcept { return log2Size % 2 != 0; }

    /** Two-stage passes after the gather step (and stage 5). */
    static constexpr int passCount (int log2Size) noexcept { return (log2Size - (hasSingleStage (log2Size) ? 5 : 4)) / 2; }

    /** Whether both stages of the pass with Q = quarter take their twiddles
        from the cosine table (its blocks hold at most 4096 values). */
    static constexpr bool isTablePass (int quarter) noexcept { return 8 * quarter <= 4096; }

    /** The first of the two stages of pass p (1 to passCount()). */
    static constexpr int firstStageOfPass (int log2Size, int pass) noexcept { return (hasSingleStage (log2Size) ? 6 : 5) + 2 * (pass - 1); }

    /** Twiddles of one pass over stages s and s + 1, with Q = 2^(s - 2) (the
        output blocks hold 8Q values): arrays of Q values one after the other,
        c1, s1, c2, s2 and, unless isTablePass (Q), c3, s3, where for i = 1 to
        Q - 1 (entry 0 is unused) (c1, s1)[i] is stage s's pair i, (c2, s2)[i]
        stage s + 1's pair i and (c3, s3)[i] stage s + 1's pair 2Q - i;
        (cMid, sMid) is stage s + 1's pair Q. In a table pass, stage s + 1's
        pair 2Q - i is its pair i swapped (the same two table entries), so
        (c3, s3) = (s2, c2) and is not stored. */
    struct Pass
    {
        int quarter = 0;
        const double* values = nullptr;
        double cMid = 0.0;
        double sMid = 0.0;
    };

    /** cosTable and oscillators are the plan tables of the size (double). */
    FftTwiddles (int log2Size, const double* cosTable, const FftOscillator<double>* oscillators);

    FftTwiddles (const FftTwiddles&) = delete;
    FftTwiddles& operator= (const FftTwiddles&) = delete;

    int getLog2Size() const noexcept { return m_log2Size; }

    /** Stage 4's pairs: cosines at 1 to 3, sines at 5 to 7 (0 and 4 unused). */
    const double* getStage4() const noexcept { return m_stage4; }

    /** Stage 5's pairs (odd sizes): cosines at 1 to 7, sines at 9 to 15. */
    const double* getStage5() const noexcept { return m_stage5; }

    /** Pass p, 1 to passCount(). */
    const Pass& getPass (int pass) const noexcept { return m_passes[(size_t) pass]; }

private:
    int m_log2Size;
    std::vector<double> m_values;
    std::vector<Pass> m_passes;
    double m_stage4[8] {};
    double m_stage5[16] {};
};
