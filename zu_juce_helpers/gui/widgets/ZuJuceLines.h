#pragma once

#include "gui/controls/ZuJuceControl.h"

#include <vector>

/**
    A polyline in coordinates relative to the component's size, each point in
    its own colour: horizontal and vertical strokes are one-pixel rectangles
    graded from the previous point's colour to this one's (a stroke back
    along the same row or column is drawn one pixel up or left, so a
    there-and-back pair of points makes a 2-pixel bar), other strokes graded
    GL lines. A point at (1, 1) maps to (width, height), just outside the
    last pixel. It takes no input (dimmed) yet draws at the normal alpha.

    Threads: addPoint on any thread; paintGL on the render thread inside a
    frame, the software paint on the message thread. The points sit under a
    lock of their own; a frame copies them (into room it keeps), so a point
    added during a frame is drawn from the next frame on.
*/
class ZuJuceLines : public ZuJuceControl
{
public:
    struct Point
    {
        float x, y; ///< 0..1 of the width and the height
        juce::uint32 colour; ///< ARGB; its alpha is replaced by the draw alpha
    };

    ZuJuceLines();
    ~ZuJuceLines() override;

    void addPoint (float x, float y, juce::uint32 colour);
    std::vector<Point> getPoints() const;

    void paintGL (juce::uint32 elapsedMs) override;
    void paint (juce::Graphics& g) override;
    juce::String getTypeName() const override { return "ZuJuceLines"; }

private:
    enum class Stroke
    {
        row,
        column,
        line
    };

    /** Calls draw (kind, area, previous, this) for every stroke of the points (pixel points in the rectangle's corners for lines). */
    template <typename Draw>
    void forEachStroke (const std::vector<Point>& points, Draw&& draw) const;

    void copyPoints (std::vector<Point>& into) const;

    mutable juce::CriticalSection m_pointsLock;
    std::vector<Point> m_points;
    std::vector<Point> m_frameCopy; // render thread only
    std::vector<Point> m_paintCopy; // message thread only

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceLines)
};
