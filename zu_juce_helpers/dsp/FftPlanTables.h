#pragma once

#include "dsp/FftOscillator.h"

#include <cstdint>
#include <vector>

/** The tables of one FFT size, computed once in double precision when the
    plan pools are built and then copied into each of the size's 32 plans
    (16 double, 16 single precision), so that load time stays short.

    - bitReverse: N/4 entries; entry i is the L-bit reversal of 4i.
    - cosTable: T entries cos (2 pi k / M), a quarter period.
    - oscillators: E entries {1, 0, 1, 0}; for L >= 13 entry k steps by the
      angle 2 pi / 2^(13 + k).

    Threads: built and read on the loading thread; read-only afterwards.
*/
struct FftPlanTables
{
    explicit FftPlanTables (int log2Size);

    int log2Size;
    std::vector<std::int32_t> bitReverse;
    std::vector<double> cosTable;
    std::vector<FftOscillator<double>> oscillators;
};
