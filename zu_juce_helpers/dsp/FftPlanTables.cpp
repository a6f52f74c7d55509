/*
 * Computes one FFT size's tables in double precision: bit-reversal entries, a quarter period of
 * cosines and the step pairs of the rotation oscillators.
 */
#include "dsp/FftPlanTables.h"

#include "dsp/FftSize.h"

#include <cmath>

namespace
{
constexpr double twoPi = 2.0 * 3.14159265358979323846;
}

FftPlanTables::FftPlanTables (int log2)
    : log2Size (log2)
{
    const int n = 1 << log2;

    bitReverse.resize ((size_t) n / 4);
    // Entry 0 is left at 0 from resize, since 0 reversed is 0. For L = 8 and i = 1, x = 4
    // (00000100) reverses to 00100000, or 32.
    for (int i = 1; i < n / 4; ++i)
    {
        unsigned x = 4u * (unsigned) i;
        unsigned reversed = 0;
        for (int bit = 0; bit < log2; ++bit)
        {
            reversed = reversed * 2u + (x & 1u);
            x /= 2u;
        }
        bitReverse[(size_t) i] = (std::int32_t) reversed;
    }

    const int period = FftSize::tablePeriod (log2);
    cosTable.resize ((size_t) FftSize::tableCount (log2));
    for (size_t k = 0; k < cosTable.size(); ++k)
        cosTable[k] = std::cos ((double) k * twoPi / period);

    oscillators.resize ((size_t) FftSize::oscillatorCount (log2));
    // Below L = 13 this loop does not run, and the one entry keeps its default. For L = 13, entry
    // 0 steps by 2 pi / 8192.
    for (int k = 0; k <= log2 - 13; ++k)
    {
        const double angle = twoPi / (double) (1 << (13 + k));
        oscillators[(size_t) k].stepCos = std::cos (angle);
        oscillators[(size_t) k].stepSin = std::sin (angle);
    }
}
