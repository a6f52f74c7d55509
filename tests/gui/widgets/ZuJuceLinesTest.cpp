// The line plot through the recording GL table: nothing without two points
// or a size, one-pixel strokes (and the one-pixel shift of a stroke back),
// graded lines, the mapping of (1, 1), and points added during frames.

#include "ZuControlTestSupport.h"
#include "ZuOglRecordingRig.h"

#include <gui/widgets/ZuJuceLines.h>

#include <gtest/gtest.h>

using namespace zu::test;

namespace
{
/** The bounds of every GL_QUADS quad of the calls, in order. */
std::vector<juce::Rectangle<int>> quads (const std::vector<std::string>& calls)
{
    std::vector<juce::Rectangle<int>> found;
    std::vector<juce::Point<int>> corners;
    bool open = false;
    for (const auto& call : calls)
    {
        float x = 0, y = 0;
        if (call == "glBegin(GL_QUADS)")
        {
            open = true;
            corners.clear();
        }
        else if (open && (std::sscanf (call.c_str(), "glVertex2f(%f, %f)", &x, &y) == 2 || std::sscanf (call.c_str(), "glVertex2i(%f, %f)", &x, &y) == 2))
            corners.push_back ({ (int) x, (int) y });
        else if (open && call == "glEnd()")
        {
            open = false;
            if (corners.size() == 4)
                found.push_back (juce::Rectangle<int>::leftTopRightBottom (corners[0].x, corners[0].y, corners[2].x, corners[2].y));
        }
    }
    return found;
}

std::vector<std::string> frameCalls (ZuOglRecordingRig& rig)
{
    rig.gl.clear();
    rig.frame();
    return rig.gl.takeCalls();
}
} // namespace

TEST (ZuJuceLinesTest, StrokesAndWhatDrawsNothing)
{
    ZuOglRecordingRig rig (200, 100);
    ZuJuceLines lines;
    EXPECT_TRUE (lines.isDimmed()) << "takes no input";
    EXPECT_EQ (lines.getDrawAlpha(), 1.0f) << "yet draws at the normal alpha";
    EXPECT_EQ (lines.getTypeName(), "ZuJuceLines");

    rig.add (lines, { 10, 10, 150, 50 });
    lines.addPoint (0.1f, 0.5f, 0xFF00FF00);
    EXPECT_TRUE (quads (frameCalls (rig)).empty()) << "one point";

    lines.addPoint (0.9f, 0.5f, 0xFFFF0000);
    const auto calls = frameCalls (rig);
    EXPECT_EQ (quads (calls), (std::vector<juce::Rectangle<int>> { { 15, 25, 120, 1 } }));
    // Top corners in this point's colour (set before the quad), bottom ones in the previous point's.
    const auto from = callsFrom (calls, "glBegin(GL_QUADS)");
    EXPECT_EQ (std::vector<std::string> (from.begin(), from.begin() + 7),
               (std::vector<std::string> { "glBegin(GL_QUADS)", "glVertex2i(15, 25)", "glVertex2i(135, 25)", colourCall (0xFF00FF00), "glVertex2i(135, 26)", "glVertex2i(15, 26)", "glEnd()" }));
    const auto beforeQuad = std::find (calls.rbegin() + (std::ptrdiff_t) from.size(), calls.rend(), colourCall (0xFFFF0000));
    EXPECT_NE (beforeQuad, calls.rend());

    lines.setSize (0, 50);
    EXPECT_TRUE (quads (frameCalls (rig)).empty()) << "no width";
}

TEST (ZuJuceLinesTest, TheMarkerBarIsTwoRowsThick)
{
    ZuOglRecordingRig rig;
    ZuJuceLines marker;
    rig.add (marker, { 0, 0, 28, 4 });
    for (auto [x, y] : { std::pair { 0.2f, 0.5f }, { 0.8f, 0.5f }, { 0.2f, 0.51f }, { 0.8f, 0.51f } })
        marker.addPoint (x, y, 0xFFFFFFFF);

    EXPECT_EQ (quads (frameCalls (rig)), (std::vector<juce::Rectangle<int>> { { 6, 2, 16, 1 }, { 6, 1, 16, 1 }, { 6, 2, 16, 1 } }));
}

TEST (ZuJuceLinesTest, DiagonalsAreGradedLinesAndOneOneIsTheFarCorner)
{
    ZuOglRecordingRig rig;
    ZuJuceLines lines;
    rig.add (lines, { 0, 0, 10, 10 });
    lines.addPoint (0.0f, 0.0f, 0xFF0000FF);
    lines.addPoint (1.0f, 1.0f, 0xFFFFFF00);
    lines.addPoint (1.0f, 0.0f, 0xFFFFFF00);

    const auto calls = frameCalls (rig);
    const auto line = callsFrom (calls, "glBegin(GL_LINES)");
    ASSERT_GE (line.size(), 5u);
    EXPECT_EQ (line[1], "glVertex2i(0, 0)");
    EXPECT_EQ (line[2], colourCall (0xFFFFFF00));
    EXPECT_EQ (line[3], "glVertex2i(10, 10)") << "(1, 1) is (width, height)";
    EXPECT_EQ (quads (calls), (std::vector<juce::Rectangle<int>> { { 9, 0, 1, 10 } })) << "back up the column: one pixel left";
}

TEST (ZuJuceLinesTest, PointsAddedDuringFrames)
{
    ZuOglRecordingRig rig;
    ZuJuceLines lines;
    rig.add (lines, { 0, 0, 100, 20 });
    {
        ZuOglFrameThread frames (rig);
        std::thread other ([&lines] {
            for (int i = 0; i < 200; ++i)
                lines.addPoint ((float) i / 200.0f, 0.5f, 0xFF00FF00);
        });
        for (int i = 0; i < 200; ++i)
            lines.addPoint ((float) i / 200.0f, 0.25f, 0xFF00FF00);
        other.join();
    }
    EXPECT_EQ (lines.getPoints().size(), 400u);
}
