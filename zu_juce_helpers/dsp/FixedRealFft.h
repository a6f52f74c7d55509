#pragma once

#include "dsp/ComplexType.h"

/** The way into the FFT engine: real FFTs of the ten sizes N = 256, 512, ...
    131072; any other N does nothing.

    Spectra are in the split layout: N doubles, entries 0 to N/2 the real parts
    of bins 0 to N/2, entry N/2 + k (k = 1 to N/2 - 1) the imaginary part of
    bin k with the kernel e^(+i 2 pi k n / N), which is the negated imaginary
    part of the usual DFT. The transforms are unscaled: inverse (forward (x))
    gives N x until rescale() multiplies by 1/N.

    Each call takes a free plan of its size from the pools (FftPlanPool), runs
    the plan's transform and gives it back. Input arrays are never written.

    Threads: any thread; calls share nothing but the pools. Up to 16 transforms
    of one size run at once; a 17th caller of that size waits (yielding) until
    one of them has finished. They allocate nothing and take no lock but the
    pools' brief spin lock. The caller owns the arrays and must not share one
    with another transform running at the same time.

    @see FftPlanPool, fftForwardToComplex, fftInverseFromComplex
*/
class FixedRealFft
{
public:
    /** Forward FFT of N samples of signal into the N values of spectrum. */
    static void forward (int numPoints, double* spectrum, const double* signal) noexcept;

    /** Inverse FFT of the split spectrum into N samples, N times too large. */
    static void inverse (int numPoints, const double* spectrum, double* signal) noexcept;

    /** Multiplies N values by the exact power of two 1/N. */
    static void rescale (int numPoints, double* data) noexcept;

    FixedRealFft() = delete;
};

/** Forward FFT of signal (N values) into bins (N/2 + 1), through split (N
    values of scratch): bin k = {split[k], split[N/2 + k]}, with 0 as the
    imaginary part of bins 0 and N/2. Nothing is negated or scaled. For another
    N (N > 0) the transform does nothing and split is unpacked as it was. */
void fftForwardToComplex (int numPoints, ComplexType<double>* bins, const double* signal, double* split) noexcept;

/** Inverse of fftForwardToComplex, rescaled: bins (N/2 + 1) packed into split
    (the imaginary parts of bins 0 and N/2 are ignored), inverse FFT into
    signal (N values), then times 1/N. For another N (N > 0) only split is
    written. */
void fftInverseFromComplex (int numPoints, const ComplexType<double>* bins, double* signal, double* split) noexcept;
