#pragma once

#include "spectral/shapes/SpectralShape.h"

namespace zu::spectral
{

/** A band of gain 1 between centreFrequency x 2^-halfWidthOctaves and
    centreFrequency x 2^halfWidthOctaves (both edge bins included), 0 elsewhere.

    Threads: as SpectralShape. */
class BandPassShape : public SpectralShape
{
public:
    using SpectralShape::SpectralShape;

    void computeResponse (ComplexStore::Ptr store) override;

    /** The band: its centre in hertz and its half width in octaves. */
    void setBand (float centreFrequency, float halfWidthOctaves) noexcept
    {
        m_centreFrequency = centreFrequency;
        m_halfWidthOctaves = halfWidthOctaves;
    }

private:
    float m_centreFrequency = 1000.0f;
    float m_halfWidthOctaves = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandPassShape)
};

} // namespace zu::spectral
