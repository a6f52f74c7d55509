/*
 * Builds and caches the white corner images of ZuJuceShapeCache. getImage searches the cache's
 * per-mask row, which is kept sorted by width and then thickness. On a miss, the cache's painter
 * draws the shape at twice the width, the image is scaled down and inserted in sorted place, all
 * under the cache lock. Both painters draw an ellipse and then square the corners the mask names.
 * filled() and outline() pair each painter with its own function-local static cache.
 */
#include "gui/opengl/ZuJuceShapeCache.h"

#include <algorithm>

namespace
{
// Corners of the doubled image that stay square, by mask bits.
struct Corner
{
    int maskBits;
    int column, row; // 0 or 1: which half
};

// A corner is squared when either of its two sides is in the mask. For example, mask 1 (left)
// squares the top-left and bottom-left quarters.
const Corner corners[] = {
    { 1 | 4, 0, 0 }, // left or top: top-left
    { 2 | 4, 1, 0 }, // right or top: top-right
    { 1 | 8, 0, 1 }, // left or bottom: bottom-left
    { 2 | 8, 1, 1 }, // right or bottom: bottom-right
};

void paintFilled (juce::Image& doubled, int mask, float)
{
    const int size = doubled.getWidth(), half = size / 2;
    juce::Graphics g (doubled);
    g.setColour (juce::Colours::white);
    g.fillEllipse (0.0f, 0.0f, (float) size, (float) size);

    for (const auto& corner : corners)
        if ((mask & corner.maskBits) != 0)
            g.fillRect (corner.column * half, corner.row * half, half, half);
}

void paintOutline (juce::Image& doubled, int mask, float thickness)
{
    const int size = doubled.getWidth(), half = size / 2;
    const int line = juce::jmax (1, juce::roundToInt (thickness));
    {
        juce::Graphics g (doubled);
        g.setColour (juce::Colours::white);
        g.drawEllipse (thickness * 0.5f, thickness * 0.5f, (float) size - thickness, (float) size - thickness, thickness);
    }

    for (const auto& corner : corners)
    {
        if ((mask & corner.maskBits) == 0)
            continue;

        // The arc goes; two straight edges meet in the corner instead.
        const juce::Rectangle<int> quarter (corner.column * half, corner.row * half, half, half);
        // Clearing the quarter removes the arc inside it, so only the two edge strips, each line
        // pixels thick, remain there.
        doubled.clear (quarter);
        juce::Graphics g (doubled);
        g.setColour (juce::Colours::white);
        g.fillRect (quarter.getX(), corner.row == 0 ? 0 : size - line, half, line);
        g.fillRect (corner.column == 0 ? 0 : size - line, quarter.getY(), line, half);
    }
}
} // namespace

juce::Image ZuJuceShapeCache::getImage (int radius, int mask, float thickness)
{
    if (radius < 1)
        return {};

    // An out-of-range mask, such as 16 or -1, falls back to row 0, the fully rounded shape.
    const int row = juce::isPositiveAndBelow (mask, 16) ? mask : 0;
    const int width = 2 * radius;

    const juce::ScopedLock lock (m_lock);
    auto& entries = m_rows[(size_t) row];
    const auto before = [] (const Entry& e, std::pair<int, float> key) { return e.width != key.first ? e.width < key.first : e.thickness < key.second; };
    // The comparator orders by width and then by thickness, so one position serves both the hit
    // test and the sorted insert.
    const auto place = std::lower_bound (entries.begin(), entries.end(), std::make_pair (width, thickness), before);
    if (place != entries.end() && place->width == width && place->thickness == thickness)
        return place->image;

    juce::Image doubled (juce::Image::ARGB, 2 * width, 2 * width, true);
    m_painter (doubled, row, thickness);
    const auto image = doubled.rescaled (width, width);
    entries.insert (place, { width, thickness, image });
    return image;
}

int ZuJuceShapeCache::getNumImages() const
{
    const juce::ScopedLock lock (m_lock);
    int count = 0;
    for (const auto& entries : m_rows)
        count += (int) entries.size();
    return count;
}

ZuJuceShapeCache& ZuJuceShapeCache::filled()
{
    static ZuJuceShapeCache cache (paintFilled);
    return cache;
}

ZuJuceShapeCache& ZuJuceShapeCache::outline()
{
    static ZuJuceShapeCache cache (paintOutline);
    return cache;
}
