#pragma once

namespace zu::spectral
{

/** The power gain of the A, B, C or D weighting filter (type 1 to 4) at a
    frequency in hertz: |H(j 2 pi f)|^2 of the standard transfer functions
    (IEC 61672-1 for A and C), 1 at 1 kHz; 1 for any other type.

    Threads: a pure function; any thread. */
double weightingPowerGain (int type, double frequency) noexcept;

/** The power gain of a tilt of dBPerOctave about the bin of 1 kHz:
    (bin / binOf1kHz)^(dBPerOctave / (10 log10 2)), computed in single
    precision; 0 for bin 0.

    Threads: a pure function; any thread. */
float tiltPowerGain (int bin, float binOf1kHz, float dBPerOctave) noexcept;

} // namespace zu::spectral
