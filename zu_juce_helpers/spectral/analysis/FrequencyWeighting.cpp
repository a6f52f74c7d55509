#include "spectral/analysis/FrequencyWeighting.h"

#include <cmath>
#include <complex>

namespace zu::spectral
{

double weightingPowerGain (int type, double frequency) noexcept
{
    using C = std::complex<double>;
    // Poles and zeros in rad/s; each gain constant makes |H| = 1 at 1 kHz.
    const C s (0.0, 2.0 * 3.14159265358979323846 * frequency);
    C h (1.0, 0.0);

    switch (type)
    {
        case 1: // A
            h = 7.39705e9 * s * s * s * s / ((s + 129.4) * (s + 129.4) * (s + 676.7) * (s + 4636.0) * (s + 76655.0) * (s + 76655.0));
            break;
        case 2: // B
            h = 5.99185e9 * s * s * s / ((s + 129.4) * (s + 129.4) * (s + 995.9) * (s + 76655.0) * (s + 76655.0));
            break;
        case 3: // C
            h = 5.91797e9 * s * s / ((s + 129.4) * (s + 129.4) * (s + 76655.0) * (s + 76655.0));
            break;
        case 4: // D
            h = 91104.32 * s * (s * s + 6532.0 * s + 4.0975e7) / ((s + 1776.3) * (s + 7288.5) * (s * s + 21514.0 * s + 3.8836e8));
            break;
        default:
            break;
    }

    return std::norm (h);
}

float tiltPowerGain (int bin, float binOf1kHz, float dBPerOctave) noexcept
{
    if (bin <= 0 || binOf1kHz <= 0.0f)
        return 0.0f;

    const float ln10Over10 = std::log (10.0f) / 10.0f;
    return std::exp (std::log ((float) bin / binOf1kHz) * ln10Over10 * dBPerOctave / std::log (2.0f));
}

} // namespace zu::spectral
