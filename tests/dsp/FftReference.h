#pragma once

#include "dsp/FftPlan.h"

namespace zu::test
{

/** The real FFT step by step, as plainly as the algorithm is stated: the
    gather (stages 1 and 2), stage 3, then one step per stage 4 ... L with the
    twiddles read from the cosine table or turned by the plan's oscillators in
    every block, ping-ponging between the output and the plan's work buffer by
    the parity of L. The product's transforms must equal it bit for bit.

    Threads: the caller holds the plan. */
void referenceForward (int log2Size, double* work, const std::int32_t* bitReverse, const double* cosTable, FftOscillator<double>* oscillators, double* spectrum, const double* signal);

void referenceInverse (int log2Size, double* work, const std::int32_t* bitReverse, const double* cosTable, FftOscillator<double>* oscillators, const double* spectrum, double* signal);

template <int L>
void referenceForward (FftPlan<double, L>& plan, double* spectrum, const double* signal)
{
    referenceForward (L, plan.workBuffer().data(), plan.bitReverse().data(), plan.cosTable().data(), plan.oscillators().data(), spectrum, signal);
}

template <int L>
void referenceInverse (FftPlan<double, L>& plan, const double* spectrum, double* signal)
{
    referenceInverse (L, plan.workBuffer().data(), plan.bitReverse().data(), plan.cosTable().data(), plan.oscillators().data(), spectrum, signal);
}

} // namespace zu::test
