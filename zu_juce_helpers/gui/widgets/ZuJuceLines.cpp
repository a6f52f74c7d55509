/*
 * Points are stored under their own lock. Each painter copies them into its own buffer, so drawing
 * happens outside the lock. forEachStroke turns consecutive point pairs into pixel strokes and is
 * shared by both painters, which differ only in how they draw them. GL fills gradient rectangles
 * or draws gradient lines; the software paint uses the later point's colour alone.
 */
#include "gui/widgets/ZuJuceLines.h"

using namespace juce::gl;

ZuJuceLines::ZuJuceLines() : juce::Component (juce::String()), ZuJuceControl (juce::String())
{
    setDimmed (true); // no input, as a dimmed control
    setDimsWhenDimmed (false); // ... drawn at the normal alpha
}

ZuJuceLines::~ZuJuceLines() = default;

void ZuJuceLines::addPoint (float x, float y, juce::uint32 colour)
{
    const juce::ScopedLock lock (m_pointsLock);
    m_points.push_back ({ x, y, colour });
}

std::vector<ZuJuceLines::Point> ZuJuceLines::getPoints() const
{
    const juce::ScopedLock lock (m_pointsLock);
    // Returns a copy taken under the lock.
    return m_points;
}

void ZuJuceLines::copyPoints (std::vector<Point>& into) const
{
    const juce::ScopedLock lock (m_pointsLock);
    // assign reuses the buffer's existing room when it is large enough.
    into.assign (m_points.begin(), m_points.end());
}

template <typename Draw>
void ZuJuceLines::forEachStroke (const std::vector<Point>& points, Draw&& draw) const
{
    const int width = getWidth(), height = getHeight();
    // A stroke needs two points; zero size or fewer points draws nothing.
    if (width < 1 || height < 1 || points.size() < 2)
        return;

    const auto alpha = getDrawAlpha();
    // Rounds to the nearest pixel: with width 200, x 0.333 gives 66.6 + 0.5, truncated to 67.
    const auto toPixel = [width, height] (const Point& p) { return juce::Point<int> ((int) ((float) width * p.x + 0.5f), (int) ((float) height * p.y + 0.5f)); };
    const auto colourOf = [alpha] (const Point& p) { return juce::Colour (p.colour).withAlpha (alpha).getARGB(); };

    auto from = toPixel (points[0]);
    auto fromColour = colourOf (points[0]);
    for (size_t i = 1; i < points.size(); ++i)
    {
        const auto to = toPixel (points[i]);
        const auto toColour = colourOf (points[i]);

        if (to.y == from.y)
        {
            // From (10, 5) to (4, 5) gives x 4, y 4, width 6 and height 1; the same pair drawn
            // forwards sits at y 5.
            const juce::Rectangle<int> area (juce::jmin (from.x, to.x), to.y - (to.x < from.x ? 1 : 0), std::abs (to.x - from.x), 1);
            draw (Stroke::row, area, from, fromColour, to, toColour);
        }
        else if (to.x == from.x)
        {
            // Same rule on the other axis: a stroke going up moves one pixel left.
            const juce::Rectangle<int> area (to.x - (to.y < from.y ? 1 : 0), juce::jmin (from.y, to.y), 1, std::abs (to.y - from.y));
            draw (Stroke::column, area, from, fromColour, to, toColour);
        }
        else
        {
            // Lines need no rectangle; the two pixel points carry the geometry.
            draw (Stroke::line, juce::Rectangle<int>(), from, fromColour, to, toColour);
        }

        // Each end becomes the start of the next stroke, so the colours chain from point to point.
        from = to;
        fromColour = toColour;
    }
}

void ZuJuceLines::paintGL (juce::uint32)
{
    // Copied into a member buffer that is reused from frame to frame.
    copyPoints (m_frameCopy);
    setCapability (GL_TEXTURE_2D, false);
    forEachStroke (m_frameCopy, [this] (Stroke kind, juce::Rectangle<int> area, juce::Point<int> from, juce::uint32 fromColour, juce::Point<int> to, juce::uint32 toColour) {
        if (kind == Stroke::row) // top in this point's colour, bottom in the previous one's
            fillGradientRect (area, toColour, toColour, fromColour, fromColour);
        else if (kind == Stroke::column) // left in this point's colour, right in the previous one's
            fillGradientRect (area, toColour, fromColour, toColour, fromColour);
        else
            drawGradientLine (from, fromColour, to, toColour);
    });
}

void ZuJuceLines::paint (juce::Graphics& g)
{
    copyPoints (m_paintCopy);
    forEachStroke (m_paintCopy, [&g] (Stroke kind, juce::Rectangle<int> area, juce::Point<int> from, juce::uint32, juce::Point<int> to, juce::uint32 toColour) {
        // The software path draws each whole stroke in this point's colour, with no gradient.
        g.setColour (juce::Colour (toColour));
        if (kind == Stroke::line)
            g.drawLine (juce::Line<int> (from, to).toFloat());
        else
            g.fillRect (area);
    });
}
