#include "dsp/FftTwiddles.h"

#include "dsp/FftSize.h"

#include <cassert>

namespace
{
/** The pairs (cos, sin) of one stage for i = 1, 2, ... in turn, as the
    stage-by-stage transform forms them in each block. */
class StagePairs
{
public:
    StagePairs (int log2Size, int stage, const double* cosTable, const FftOscillator<double>* oscillators)
        : m_quarter (1 << (stage - 2)),
          m_fromTable ((1 << stage) <= FftSize::maxTableBlock),
          m_stride (4 * FftSize::tableCount (log2Size) / (1 << stage)),
          m_cosTable (cosTable),
          m_oscillator (m_fromTable ? nullptr : &oscillators[stage - 13])
    {
    }

    void next (double& c, double& s) noexcept
    {
        ++m_index;
        if (m_fromTable)
        {
            // The sine is the mirrored cosine entry, never computed on its own.
            c = m_cosTable[m_index * m_stride];
            s = m_cosTable[(m_quarter - m_index) * m_stride];
            return;
        }

        // The stage's oscillator, started at {1, 0} and turned before each i,
        // both new values from the old pair.
        const double nextCos = m_cos * m_oscillator->stepCos - m_sin * m_oscillator->stepSin;
        const double nextSin = m_cos * m_oscillator->stepSin + m_sin * m_oscillator->stepCos;
        c = m_cos = nextCos;
        s = m_sin = nextSin;
    }

private:
    int m_quarter;
    bool m_fromTable;
    int m_stride;
    const double* m_cosTable;
    const FftOscillator<double>* m_oscillator;
    int m_index = 0;
    double m_cos = 1.0;
    double m_sin = 0.0;
};
} // namespace

FftTwiddles::FftTwiddles (int log2Size, const double* cosTable, const FftOscillator<double>* oscillators)
    : m_log2Size (log2Size)
{
    for (int stage = 4; stage <= (hasSingleStage (log2Size) ? 5 : 4); ++stage)
    {
        StagePairs pairs (log2Size, stage, cosTable, oscillators);
        const int quarter = 1 << (stage - 2);
        double* values = stage == 4 ? m_stage4 : m_stage5;
        for (int i = 1; i < quarter; ++i)
            pairs.next (values[i], values[quarter + i]);
    }

    const int passes = passCount (log2Size);
    size_t total = 0;
    for (int p = 1; p <= passes; ++p)
    {
        const int quarter = 1 << (firstStageOfPass (log2Size, p) - 2);
        total += (isTablePass (quarter) ? 4 : 6) * (size_t) quarter;
    }

    m_values.assign (total, 0.0);
    m_passes.resize ((size_t) passes + 1);

    double* next = m_values.data();
    for (int p = 1; p <= passes; ++p)
    {
        const int stage = firstStageOfPass (log2Size, p);
        const int quarter = 1 << (stage - 2);
        const bool table = isTablePass (quarter);
        double* c1 = next;
        double* s1 = c1 + quarter;
        double* c2 = s1 + quarter;
        double* s2 = c2 + quarter;
        double* c3 = s2 + quarter;
        double* s3 = c3 + quarter;
        next = table ? c3 : s3 + quarter;

        StagePairs lower (log2Size, stage, cosTable, oscillators);
        for (int i = 1; i < quarter; ++i)
            lower.next (c1[i], s1[i]);

        // Stage s + 1 runs to 2Q - 1: pairs i < Q, the middle one, then the
        // pairs 2Q - i for i = Q - 1 down to 1.
        StagePairs upper (log2Size, stage + 1, cosTable, oscillators);
        for (int i = 1; i < quarter; ++i)
            upper.next (c2[i], s2[i]);

        auto& pass = m_passes[(size_t) p];
        pass.quarter = quarter;
        pass.values = c1;
        upper.next (pass.cMid, pass.sMid);

        for (int i = quarter - 1; i >= 1; --i)
        {
            double c, s;
            upper.next (c, s);
            if (table)
            {
                assert (c == s2[i] && s == c2[i]);
            }
            else
            {
                c3[i] = c;
                s3[i] = s;
            }
        }
    }
}
