// The resizable corner: its hit triangle, the shared 100 ms throttle, the
// constrainer, the swap-interval requests with and without a target, and
// its eight grip lines.

#include "ZuControlTestSupport.h"
#include "ZuOglRecordingRig.h"

#include <gui/widgets/ZuJuceResizableCornerComponent.h>

#include <gtest/gtest.h>

using namespace zu::test;

namespace
{
/** Records the swap intervals it is asked for instead of asking a context. */
struct RecordingCorner : ZuJuceResizableCornerComponent
{
    void requestSwapInterval (int interval) override { intervals.push_back (interval); }
    std::vector<int> intervals;
};

// A recording corner in the rig, plus a 100 x 100 target that is not in the rig. The press, drag
// and release helpers are all anchored at (15, 15) inside the corner.
struct CornerRig
{
    CornerRig()
    {
        rig.add (corner, { 180, 80, 20, 20 });
        target.setBounds (0, 0, 100, 100);
        rig.clock.advanceMilliseconds (1000.0); // clear of any earlier test's throttle
    }

    void down() { corner.mouseDown (mouseEventAt (corner, start)); }
    // The event gives start as the mouse-down position, so the corner sees an offset of exactly
    // (dx, dy).
    void dragBy (float dx, float dy) { corner.mouseDrag (mouseEventAt (corner, start + juce::Point<float> (dx, dy), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), true, start)); }
    void up() { corner.mouseUp (mouseEventAt (corner, start)); }

    ZuOglRecordingRig rig;
    RecordingCorner corner;
    juce::Component target;
    const juce::Point<float> start { 15.0f, 15.0f };
};
} // namespace

TEST (ZuJuceResizableCornerComponentTest, OnlyTheLowerRightTriangleHits)
{
    ZuJuceResizableCornerComponent corner;
    EXPECT_EQ (corner.getName(), "");
    EXPECT_FALSE (corner.hitTest (0, 0)) << "no width yet";
    corner.setSize (20, 20);
    struct Case
    {
        int x, y;
        bool hits;
    };
    // The hits follow x + y >= 15 on a 20 x 20 corner: (2, 13) hits but (2, 12) misses, and (0,
    // 15) hits but (0, 14) misses.
    for (auto c : { Case { 19, 19, true }, Case { 2, 5, false }, Case { 2, 13, true }, Case { 2, 12, false }, Case { 19, 0, true }, Case { 0, 14, false }, Case { 0, 15, true } })
        EXPECT_EQ (corner.hitTest (c.x, c.y), c.hits) << c.x << ", " << c.y;
}

// The first drag grows the target by (10, 5). A drag 50 ms later is throttled. One 110 ms after
// the first applies the latest offset (30, -10) to the original 100 x 100, giving 130 x 90.
TEST (ZuJuceResizableCornerComponentTest, DragsFiftyMillisecondsApartResizeOnce)
{
    CornerRig r;
    r.corner.setTarget (&r.target);
    r.down();
    r.dragBy (10.0f, 5.0f);
    EXPECT_EQ (r.target.getBounds(), juce::Rectangle<int> (0, 0, 110, 105));
    r.rig.clock.advanceMilliseconds (50.0);
    r.dragBy (20.0f, 20.0f);
    EXPECT_EQ (r.target.getBounds(), juce::Rectangle<int> (0, 0, 110, 105)) << "throttled";
    r.rig.clock.advanceMilliseconds (60.0);
    r.dragBy (30.0f, -10.0f);
    EXPECT_EQ (r.target.getBounds(), juce::Rectangle<int> (0, 0, 130, 90));
    r.up();
    // One gesture makes two requests: interval 0 first, then 1.
    EXPECT_EQ (r.corner.intervals, (std::vector<int> { 0, 1 }));
}

// A 2:1 constrainer on a 200 x 100 target. Dragging 60 to the right must keep the width twice the
// height and grow it past 200.
TEST (ZuJuceResizableCornerComponentTest, AFixedAspectConstrainerKeepsTheAspect)
{
    CornerRig r;
    r.target.setBounds (0, 0, 200, 100);
    juce::ComponentBoundsConstrainer constrainer;
    constrainer.setFixedAspectRatio (2.0);
    r.corner.setTarget (&r.target);
    r.corner.setConstrainer (&constrainer);
    r.down();
    r.dragBy (60.0f, 0.0f);
    EXPECT_EQ (r.target.getWidth(), 2 * r.target.getHeight());
    EXPECT_GT (r.target.getWidth(), 200);
    r.up();
}

// With no target the drag resizes nothing, but the swap-interval requests still come, 0 then 1.
TEST (ZuJuceResizableCornerComponentTest, WithoutATargetVsyncStillToggles)
{
    CornerRig r;
    r.down();
    r.dragBy (40.0f, 40.0f);
    r.up();
    EXPECT_EQ (r.corner.intervals, (std::vector<int> { 0, 1 }));
    EXPECT_EQ (r.target.getBounds(), juce::Rectangle<int> (0, 0, 100, 100));
}

// One frame of the corner alone must draw eight separate GL_LINES batches.
TEST (ZuJuceResizableCornerComponentTest, EightGripLines)
{
    CornerRig r;
    r.rig.gl.clear();
    r.rig.frame();
    const auto calls = r.rig.gl.getCalls();
    EXPECT_EQ (std::count (calls.begin(), calls.end(), "glBegin(GL_LINES)"), 8);
    // e = 0 on 20 x 20, f = 1.5: light (0, 21) to (21, 0), dark (1, 21) to (21, 1).
    const auto first = callsFrom (calls, "glBegin(GL_LINES)");
    ASSERT_GE (first.size(), 9u);
    EXPECT_EQ (first[1], "glVertex2i(0, 21)");
    EXPECT_EQ (first[2], "glVertex2i(21, 0)");
    // Both grip colours appear in the frame: a lighter grey and a darker one.
    EXPECT_TRUE (hasCall (calls, colourCall (0xFF808080)));
    EXPECT_TRUE (hasCall (calls, colourCall (0xFF505050)));
}
