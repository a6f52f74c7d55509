#pragma once

#include "spectral/shapes/SlopeShape.h"

namespace zu::spectral
{

/** A high-pass with a sloped transition: from max (floorGain, 0.04) at the
    cutoff bin the gain rises along a straight line in log gain over log
    frequency to 1 at the bin a fraction slopeSpan of the way (logarithmically)
    from the cutoff bin to the Nyquist bin; clamped to [floorGain, 1], starting
    5 bins below the cutoff. With slopeSpan 0 it is a step at the cutoff bin.

    Threads: as SpectralShape. */
class HighPassSlopeShape : public SlopeShape
{
public:
    using SlopeShape::SlopeShape;

    void computeResponse (ComplexStore::Ptr store) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HighPassSlopeShape)
};

} // namespace zu::spectral
