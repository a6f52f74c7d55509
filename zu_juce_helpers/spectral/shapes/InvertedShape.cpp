/*
 * Takes another shape's response in row 0, complements it and rotates it in phase. Without an
 * inner shape it fills every row with 1.
 */
#include "spectral/shapes/InvertedShape.h"

#include <cmath>

namespace zu::spectral
{

void InvertedShape::computeResponse (ComplexStore::Ptr store)
{
    if (store == nullptr || store->getNumValues() <= 0)
        return;

    if (m_inner == nullptr)
    {
        std::fill (store->getData(), store->getData() + store->getNumValues(), ComplexType<double> { 1.0, 0.0 });
        return;
    }

    m_inner->computeResponse (store);

    const float c = std::cos (m_rotation);
    const float s = std::sin (m_rotation);
    auto* bins = store->getChannelData (0);
    const int last = juce::jmin (getFftSize() / 2, store->getNumBins() - 1);

    for (int k = 0; k <= last; ++k)
    {
        const auto z = bins[k];
        const double re = 1.0 - z.re;
        // This is (1 - z)(cos r + i sin r), with 1 - z = re - i z.im. With rotation 0, z = 1
        // becomes 0 and z = 0 becomes 1.
        bins[k] = { re * c + z.im * s, -z.im * c + re * s };
    }
}

} // namespace zu::spectral
