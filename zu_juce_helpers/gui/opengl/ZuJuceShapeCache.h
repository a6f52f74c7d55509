#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

/**
    Process-wide caches of the white rounded shapes that rounded buttons and
    sliders stretch as nine-patches: a square image of 2r x 2r per corner
    radius r and square-corners mask, drawn once at twice the size and scaled
    down (smooth edges), then kept until the process ends. Equal requests
    share one image.

    The mask names the sides whose two corners stay square: 1 left, 2 right,
    4 top, 8 bottom (0..15; anything else counts as 0). A radius below 1
    gives a null image (nothing to draw).

    filled(): a filled ellipse with square corners filled in.
    outline(): an ellipse outline of a line thickness (in the doubled
    drawing), with straight edges at the square corners.

    Threads: any; each cache has its own lock. Images are reference counted.
*/
class ZuJuceShapeCache
{
public:
    /** Draws the doubled shape into a clear square ARGB image. */
    using Painter = void (*) (juce::Image& doubled, int mask, float thickness);

    explicit ZuJuceShapeCache (Painter painter) noexcept : m_painter (painter) {}

    /** The cached image of 2r x 2r, made on first request. */
    juce::Image getImage (int radius, int mask, float thickness = 1.0f);

    /** How many images the cache holds. */
    int getNumImages() const;

    static ZuJuceShapeCache& filled();
    static ZuJuceShapeCache& outline();

private:
    struct Entry
    {
        int width;
        float thickness;
        juce::Image image;
    };

    Painter m_painter;
    juce::CriticalSection m_lock;
    std::array<std::vector<Entry>, 16> m_rows;

    JUCE_DECLARE_NON_COPYABLE (ZuJuceShapeCache)
};
