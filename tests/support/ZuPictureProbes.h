#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <optional>

namespace zu::test
{
/** Pixel probes for the pictures GUI tests check: the first pixel of an
    area that passes a test, and whether two pictures differ in an area.
    Threads: any (pure functions of the images). */
inline std::optional<juce::Point<int>> findPixel (const juce::Image& picture, juce::Rectangle<int> area, const std::function<bool (juce::Colour)>& test)
{
    area = area.getIntersection (picture.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (test (picture.getPixelAt (x, y)))
                return juce::Point<int> (x, y);
    return std::nullopt;
}

inline bool areasDiffer (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return true;
    return false;
}

/** The brightest channel value (red, green or blue) in a square around a point. */
inline int brightestAround (const juce::Image& picture, juce::Point<int> centre, int halfSide)
{
    int brightest = 0;
    for (int y = centre.y - halfSide; y <= centre.y + halfSide; ++y)
        for (int x = centre.x - halfSide; x <= centre.x + halfSide; ++x)
        {
            const auto c = picture.getPixelAt (x, y);
            brightest = juce::jmax (brightest, (int) c.getRed(), (int) c.getGreen(), (int) c.getBlue());
        }
    return brightest;
}

/** The orange of the products' texts and logo (red well above blue). */
inline bool isOrange (juce::Colour c)
{
    return c.getRed() > 120 && c.getRed() > c.getBlue() + 60;
}

/** Within tolerance of an RGB value in each channel. */
inline bool isNear (juce::Colour c, juce::uint32 rgb, int tolerance)
{
    const juce::Colour expected (rgb);
    return std::abs (c.getRed() - expected.getRed()) <= tolerance
           && std::abs (c.getGreen() - expected.getGreen()) <= tolerance
           && std::abs (c.getBlue() - expected.getBlue()) <= tolerance;
}
/** An ARGB colour blended over an opaque one, as GL's usual blend draws it. */
inline juce::Colour blendOver (juce::uint32 top, juce::Colour under)
{
    const juce::Colour c (top);
    return under.interpolatedWith (c.withAlpha (1.0f), c.getFloatAlpha());
}
} // namespace zu::test
