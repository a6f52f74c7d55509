#pragma once

#include "spectral/shapes/SpectralShape.h"

namespace zu::spectral
{

/** The settings shared by the sloped high- and low-pass shapes: a cutoff,
    the span of the sloped transition (0 for a step) and the gain outside the
    pass band.

    Threads: as SpectralShape. */
class SlopeShape : public SpectralShape
{
public:
    using SpectralShape::SpectralShape;

    /** Cutoff in hertz, slope span 0 to 1, floor gain (linear). */
    void setSlope (float cutoffFrequency, float slopeSpan, float floorGain) noexcept
    {
        m_cutoffFrequency = cutoffFrequency;
        m_slopeSpan = slopeSpan;
        m_floorGain = floorGain;
    }

    float getCutoffFrequency() const noexcept { return m_cutoffFrequency; }
    float getSlopeSpan() const noexcept { return m_slopeSpan; }
    float getFloorGain() const noexcept { return m_floorGain; }

private:
    float m_cutoffFrequency = 1000.0f;
    float m_slopeSpan = 0.0f;
    float m_floorGain = 0.0f;
};

} // namespace zu::spectral
