// The immersive displays' related routines: the radial mask with its blur,
// the compact ring display, the height dots, the connection lines.

#include "ZuOglRecordingRig.h"

#include <gui/displays/SpatialHazeDynamicDisplay.h>
#include <gui/displays/SurroundRadialMask.h>

#include <gtest/gtest.h>

using namespace zu::test;

TEST (SurroundRadialMaskTest, TheBlurTreatsTheOutsideAsBlack)
{
    constexpr float side = SurroundRadialMask::kernelSide, centre = SurroundRadialMask::kernelCentre;
    EXPECT_FLOAT_EQ (2.0f * side + centre, 1.0f) << "the kernel keeps a flat area as it is";

    std::vector<float> row { 0.0f, 0.0f, 0.0f };
    SurroundRadialMask::blurAlpha (row, { 3, 1 }, true);
    EXPECT_EQ (row, (std::vector<float> { side, 0.0f, side }));

    std::vector<float> column { 0.0f, 1.0f, 0.0f, 0.0f };
    SurroundRadialMask::blurAlpha (column, { 1, 4 }, false);
    EXPECT_FLOAT_EQ (column[0], side + side);
    EXPECT_FLOAT_EQ (column[1], centre);
    EXPECT_FLOAT_EQ (column[2], side);
    EXPECT_FLOAT_EQ (column[3], side);

    std::vector<float> wrongSize { 0.0f, 0.0f };
    SurroundRadialMask::blurAlpha (wrongSize, { 3, 1 }, true);
    EXPECT_EQ (wrongSize, (std::vector<float> { 0.0f, 0.0f })) << "a map of another size is left alone";
}

TEST (SurroundRadialMaskTest, TheMaskIsBlackOutsideTheCircleClearInsideAndSoftBetween)
{
    const auto alpha = SurroundRadialMask::makeAlpha ({ 21, 21 }, { 10.5f, 10.5f }, 8.0f);
    const auto at = [&] (int x, int y) { return alpha[(size_t) (y * 21 + x)]; };
    EXPECT_FLOAT_EQ (at (10, 10), 0.0f) << "the centre";
    EXPECT_FLOAT_EQ (at (0, 0), 1.0f) << "a corner";
    EXPECT_FLOAT_EQ (at (10, 0), 1.0f) << "outside, away from the edge";

    // Across the edge on the middle row: clear, softened, black.
    EXPECT_FLOAT_EQ (at (4, 10), 0.0f);
    EXPECT_GT (at (3, 10), 0.0f);
    EXPECT_LT (at (3, 10), 0.5f);
    EXPECT_GT (at (2, 10), 0.5f);
    EXPECT_LT (at (2, 10), 1.0f);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x)
            ASSERT_FLOAT_EQ (at (x, y), at (20 - x, y)) << "symmetric: " << x << ", " << y;
}

TEST (SurroundRadialMaskTest, TheMaskUploadsOnlyWhenItsGeometryChanged)
{
    ZuOglRecordingRig rig;
    SurroundRadialMask mask;
    mask.setEditor (rig.editor.get());
    mask.setGeometry ({ 40, 30 }, { 20.0f, 15.0f }, 14.0f);
    mask.drawOver ({ 0, 0, 40, 30 });
    mask.setGeometry ({ 40, 30 }, { 20.0f, 15.0f }, 14.0f);
    mask.drawOver ({ 0, 0, 40, 30 });
    EXPECT_EQ (rig.gl.count ("glTexImage2D"), 1);
    EXPECT_EQ (rig.gl.count ("glBegin"), 2) << "drawn over the display each time";

    mask.setGeometry ({ 40, 30 }, { 20.0f, 15.0f }, 10.0f);
    mask.drawOver ({ 0, 0, 40, 30 });
    EXPECT_EQ (rig.gl.count ("glTexImage2D"), 2);
}

TEST (SurroundDisplayRoutinesTest, TheRingDisplayFitsOrKeepsItsRadius)
{
    ZuOglRecordingRig rig;
    SpatialHazeDynamicDisplay display;
    rig.add (display, { 0, 0, 100, 60 });

    display.paintRingDisplay (display, 100, 60, true, 3);
    auto calls = rig.gl.takeCalls();
    const auto fan = std::find (calls.begin(), calls.end(), "glBegin(GL_TRIANGLE_FAN)");
    ASSERT_NE (fan, calls.end());
    EXPECT_EQ (*(fan + 1), "glVertex2f(50, 30)") << "the centre";
    EXPECT_EQ (*(fan + 2), "glVertex2f(50, 5)") << "(60 - 10) / 2 above it";
    EXPECT_EQ (std::count_if (fan, calls.end(), [] (const std::string& c) { return c.rfind ("glVertex2f", 0) == 0; }) - 150 * 3, 1 + 151);
    EXPECT_EQ (std::count (calls.begin(), calls.end(), "glBegin(GL_LINE_LOOP)"), 3);

    display.paintRingDisplay (display, 100, 60, false, 2);
    calls = rig.gl.takeCalls();
    const auto loop = std::find (calls.begin(), calls.end(), "glBegin(GL_LINE_LOOP)");
    ASSERT_NE (loop, calls.end());
    const auto firstVertex = [&] (std::vector<std::string>::const_iterator from) { return *std::find_if (from, calls.cend(), [] (const std::string& c) { return c.rfind ("glVertex2f", 0) == 0; }); };
    EXPECT_EQ (firstVertex (loop), "glVertex2f(50, -43.5)") << "radius 73.5";
    const auto second = std::find (loop + 1, calls.end(), "glBegin(GL_LINE_LOOP)");
    ASSERT_NE (second, calls.end());
    EXPECT_EQ (firstVertex (second), "glVertex2f(50, -6.75)") << "the second ring at 1 - 1/2";
}

TEST (SurroundDisplayRoutinesTest, HeightDotsFollowTheSpeakerCount)
{
    struct Case
    {
        int layout;
        int dots;
    };
    const Case cases[] = { { 24, 4 }, { 15, 2 }, { 0, 0 } }; // 7.1.4, 7.1.2, 5.1
    for (const auto& c : cases)
    {
        ZuOglRecordingRig rig;
        SpatialHazeDynamicDisplay display;
        rig.add (display, { 0, 0, 200, 200 });
        display.showLayout (c.layout);
        display.paintHeightDots();
        EXPECT_EQ (rig.gl.count ("glBegin"), 0) << "not shown";

        display.setHeightDotsShown (true);
        display.paintHeightDots();
        const auto calls = rig.gl.getCalls();
        EXPECT_EQ (std::count (calls.begin(), calls.end(), "glBegin(GL_POLYGON)"), c.dots) << "layout " << c.layout;
        EXPECT_EQ (std::count (calls.begin(), calls.end(), "glBegin(GL_LINE_LOOP)"), c.dots);
        EXPECT_EQ (rig.gl.count ("glVertex2f"), c.dots * 2 * 17);
        if (c.dots == 4)
        {
            // The first dot's top point: the centre (100, 100.5) less c = sqrt 2 / 3 × 100.5, less the dot's 3.
            const float offset = std::sqrt (2.0f) / 3.0f * 100.5f;
            const auto first = rig.gl.callsTo ("glVertex2f").front();
            char expected[64];
            std::snprintf (expected, sizeof (expected), "glVertex2f(%g, %g)", 100.0f - offset, 100.5f - offset - 3.0f);
            EXPECT_EQ (first, expected);
        }
    }
}

TEST (SurroundDisplayRoutinesTest, ConnectionLinesRunFromTheCentreTowardsLinkedComponents)
{
    ZuOglRecordingRig rig (400, 400);
    SpatialHazeDynamicDisplay display;
    rig.add (display, { 0, 0, 200, 200 }); // centre (100, 100.5), radius 100.5
    juce::Component right, below, diagonal;
    rig.root().addAndMakeVisible (right);
    rig.root().addAndMakeVisible (below);
    rig.root().addAndMakeVisible (diagonal);
    right.setBounds (290, 95, 20, 10); // centre (300, 100)
    below.setBounds (95, 340, 10, 20); // centre (100, 350)
    diagonal.setBounds (290, 290, 20, 20); // centre (300, 300)

    display.setLinkedComponents ({ &right, &below, &diagonal }, false, 0xFF00FF00);
    display.paintConnectionLines();
    EXPECT_EQ (rig.gl.callsTo ("glRecti"), (std::vector<std::string> { "glRecti(100, 100, 300, 101)", "glRecti(100, 100, 101, 350)" })) << "straight lines as thin rectangles";
    EXPECT_EQ (rig.gl.callsTo ("glVertex2i"), (std::vector<std::string> { "glVertex2i(100, 100)", "glVertex2i(300, 300)" }));

    rig.gl.clear();
    display.setLinkedComponents ({ &right, &diagonal }, true, 0xFF00FF00);
    display.paintConnectionLines();
    EXPECT_EQ (rig.gl.callsTo ("glRecti"), std::vector<std::string> { "glRecti(100, 100, 200, 101)" }) << "cut at the circle";
    EXPECT_EQ (rig.gl.callsTo ("glVertex2i").back(), "glVertex2i(171, 171)");

    display.setLinkedComponents ({}, false, 0);
}
