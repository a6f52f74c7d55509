#pragma once

#include "spectral/shapes/SpectralShape.h"

namespace zu::spectral
{

/** The complement of another shape, rotated in phase: each bin z of the
    inner target becomes (1 - z) e^(i rotation). Without an inner shape every
    bin of every row is 1.

    Threads: as SpectralShape; the inner shape is used by the same thread. */
class InvertedShape : public SpectralShape
{
public:
    using SpectralShape::SpectralShape;

    void computeResponse (ComplexStore::Ptr store) override;

    /** The shape to complement (not owned; null for a flat 1). */
    void setInner (SpectralShape* inner) noexcept { m_inner = inner; }

    /** The phase rotation in radians. */
    void setRotation (float rotation) noexcept { m_rotation = rotation; }

private:
    SpectralShape* m_inner = nullptr;
    float m_rotation = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InvertedShape)
};

} // namespace zu::spectral
