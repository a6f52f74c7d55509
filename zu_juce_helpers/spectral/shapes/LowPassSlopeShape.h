#pragma once

#include "spectral/shapes/SlopeShape.h"

namespace zu::spectral
{

/** A low-pass with a sloped transition: gain 1 up to bin (1 - slopeSpan) x the
    cutoff bin, then falling by 0.0005 (-66 dB) per 1 / c bins, c = (1 /
    slopeSpan) / (cutoff bin - that bin), never below floorGain; floorGain
    above the cutoff bin. With slopeSpan 0 it is a step at the cutoff bin.

    Threads: as SpectralShape. */
class LowPassSlopeShape : public SlopeShape
{
public:
    using SlopeShape::SlopeShape;

    void computeResponse (ComplexStore::Ptr store) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LowPassSlopeShape)
};

} // namespace zu::spectral
