/*
 * Builds a symmetric window table for a count and type, then multiplies blocks or buffer channels
 * by it. The constructor and setCountAndType() both clamp the count to at least 0 and call fill().
 * fill() frees and reallocates the very table that apply() reads.
 */
#include "spectral/shapes/FFTWindow.h"

#include <cmath>

namespace zu::spectral
{
namespace
{
// The coefficients are single-precision constants; the sum is formed in double.
double coefficient (int type, double x) noexcept
{
    // An unknown type returns 0 for every x, which gives a table of zeros.
    switch (type)
    {
        case FFTWindow::rectangular:
            return 1.0;
        case FFTWindow::hamming:
            return (double) 0.53836f - (double) 0.46164f * std::cos (x);
        case FFTWindow::hann:
            return 0.5 - 0.5 * std::cos (x);
        case FFTWindow::blackman:
            return (double) 0.42f - 0.5 * std::cos (x) + (double) 0.08f * std::cos (2.0 * x);
        case FFTWindow::blackmanHarris:
            return (double) 0.35875f - (double) 0.48829f * std::cos (x) + (double) 0.14128f * std::cos (2.0 * x)
                   - (double) 0.01168f * std::cos (3.0 * x);
        default:
            return 0.0;
    }
}
} // namespace

FFTWindow::FFTWindow (int count, int type)
    : m_count (juce::jmax (0, count)), m_type (type)
{
    fill();
}

FFTWindow::~FFTWindow() = default;

void FFTWindow::setCountAndType (int count, int type)
{
    m_count = juce::jmax (0, count);
    m_type = type;
    fill();
}

void FFTWindow::fill()
{
    m_table.free();
    // A count of 0 leaves no table. apply() then multiplies nothing, because it stops at m_count.
    if (m_count <= 0)
        return;

    m_table.calloc ((size_t) m_count);

    if (m_count == 1)
    {
        // The period 2 pi / (count - 1) is infinite: take the centre (x = pi).
        m_table[0] = (float) coefficient (m_type, juce::MathConstants<double>::pi);
        return;
    }

    // Example: count 5 with Hann gives a step of pi/2 and the values 0, 0.5, 1, 0.5, 0; both ends
    // are included.
    const double step = juce::MathConstants<double>::twoPi / (double) (m_count - 1);
    for (int i = 0; i < m_count; ++i)
        m_table[i] = (float) coefficient (m_type, step * (double) i);
}

void FFTWindow::apply (float* samples, int numSamples) const noexcept
{
    if (samples == nullptr)
        return;

    // Samples beyond the table's length keep their values.
    const int n = juce::jmin (m_count, numSamples);
    for (int i = 0; i < n; ++i)
        samples[i] *= m_table[i];
}

void FFTWindow::applyToBuffer (juce::AudioBuffer<float>& buffer) const noexcept
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        apply (buffer.getWritePointer (channel), buffer.getNumSamples());
}

} // namespace zu::spectral
