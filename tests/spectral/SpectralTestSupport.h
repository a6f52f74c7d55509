#pragma once

#include "FftTestSupport.h"
#include "dsp/ComplexType.h"

#include <cmath>
#include <vector>

namespace zu::spectral::test
{

/** The plain DFT in the engine's convention (kernel e^(+i 2 pi k n / N)):
    bins 0 to N/2 of a real signal, in long double. */
inline std::vector<ComplexType<double>> naiveForward (const std::vector<double>& signal)
{
    const auto n = signal.size();
    std::vector<ComplexType<double>> bins (n / 2 + 1);
    const long double twoPi = 2.0L * 3.14159265358979323846264338327950288L;

    for (size_t k = 0; k <= n / 2; ++k)
    {
        long double re = 0, im = 0;
        for (size_t i = 0; i < n; ++i)
        {
            const long double angle = twoPi * (long double) ((k * i) % n) / (long double) n;
            re += signal[i] * std::cos (angle);
            im += signal[i] * std::sin (angle);
        }
        bins[k] = { (double) re, (double) im };
    }

    return bins;
}

/** The plain inverse of naiveForward, scaled by 1/N: N real samples. */
inline std::vector<double> naiveInverse (const std::vector<ComplexType<double>>& bins, size_t n)
{
    std::vector<double> signal (n);
    const long double twoPi = 2.0L * 3.14159265358979323846264338327950288L;

    for (size_t i = 0; i < n; ++i)
    {
        long double sum = 0;
        for (size_t k = 0; k <= n / 2; ++k)
        {
            const long double angle = twoPi * (long double) ((k * i) % n) / (long double) n;
            const long double weight = (k == 0 || k == n / 2) ? 1.0L : 2.0L;
            sum += weight * (bins[k].re * std::cos (angle) + bins[k].im * std::sin (angle));
        }
        signal[i] = (double) (sum / (long double) n);
    }

    return signal;
}

/** Uniform noise in [-1, 1) as samples, the same for the same seed. */
inline std::vector<float> noise (int length, unsigned seed)
{
    const auto signal = zu::test::randomSignal (length, seed);
    return { signal.begin(), signal.end() };
}

inline double distance (ComplexType<double> a, ComplexType<double> b)
{
    return std::hypot (a.re - b.re, a.im - b.im);
}

} // namespace zu::spectral::test
