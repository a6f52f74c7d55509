#include "ZuControlTestSupport.h"

#include <gui/gradients/ZuJuceGradient.h>
#include <gui/gradients/ZuJuceMultiGradient.h>

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

using namespace zu::test;
using Calls = std::vector<std::string>;

namespace
{
// Colours and vertices only, from the first colour a component draws in to its last vertex.
Calls colourAndVertexCalls (const ZuOglRecorder& gl, juce::uint32 firstColour)
{
    Calls calls;
    for (const auto& call : callsFrom (gl.getCalls(), colourCall (firstColour)))
        if (call.rfind ("glColor4ub", 0) == 0 || call.rfind ("glVertex", 0) == 0 || call.rfind ("glRecti", 0) == 0)
            calls.push_back (call);
    while (! calls.empty() && calls.back().rfind ("glColor4ub", 0) == 0)
        calls.pop_back(); // the reset after the component
    return calls;
}

juce::Image paintedBy (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paint (g);
    return image;
}

/** Paints the component and keeps what went to stderr meanwhile, where a
    debug build's JUCE reports its assertions. */
juce::Image paintedBy (juce::Component& component, std::string& stderrText)
{
    std::ostringstream captured;
    auto* const previous = std::cerr.rdbuf (captured.rdbuf());
    auto image = paintedBy (component);
    std::cerr.rdbuf (previous);
    stderrText = captured.str();
    return image;
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return a.getBounds() == b.getBounds();
}

::testing::AssertionResult near (juce::Colour actual, juce::uint32 expected)
{
    const juce::Colour e (expected);
    if (std::abs (actual.getRed() - e.getRed()) <= 8 && std::abs (actual.getGreen() - e.getGreen()) <= 8 && std::abs (actual.getBlue() - e.getBlue()) <= 8)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.toDisplayString (true) << " is not " << e.toDisplayString (true);
}
} // namespace

TEST (ZuJuceGradientTest, OneQuadWithACornerColourPerVertexAndABorderInsideTheBounds)
{
    ZuOglRecordingRig rig;
    ZuJuceGradient gradient;
    gradient.setCornerColours (0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004);
    gradient.setBorder (true, 0xFFFF0000);
    rig.add (gradient, { 10, 10, 40, 20 });

    rig.frame();
    EXPECT_EQ (colourAndVertexCalls (rig.gl, 0xFF000001),
               (Calls { colourCall (0xFF000001), "glVertex2i(0, 0)", colourCall (0xFF000002), "glVertex2i(40, 0)", colourCall (0xFF000004), "glVertex2i(40, 20)", colourCall (0xFF000003), "glVertex2i(0, 20)", colourCall (0xFFFF0000), "glRecti(0, 0, 40, 1)", "glRecti(0, 19, 40, 20)", "glRecti(0, 0, 1, 20)", "glRecti(39, 0, 40, 20)" }));
    EXPECT_EQ (gradient.getTypeName(), "ZuJuceGradient");
}

TEST (ZuJuceGradientTest, TheSoftwarePaintDrawsOnlyTheTwoColourCases)
{
    ZuJuceGradient gradient;
    gradient.setBounds (0, 0, 40, 40);

    // Equal bottom colours: top to bottom.
    gradient.setCornerColours (0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF);
    auto image = paintedBy (gradient);
    EXPECT_GT (image.getPixelAt (20, 0).getRed(), 240);
    EXPECT_GT (image.getPixelAt (20, 39).getBlue(), 240);

    // Equal left colours: left to right, towards the bottom-right colour.
    gradient.setCornerColours (0xFFFF0000, 0xFF00FF00, 0xFFFF0000, 0xFF0000FF);
    image = paintedBy (gradient);
    EXPECT_GT (image.getPixelAt (0, 20).getRed(), 240);
    EXPECT_GT (image.getPixelAt (39, 20).getBlue(), 240);

    // Four different colours: OpenGL only.
    gradient.setCornerColours (0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF);
    image = paintedBy (gradient);
    EXPECT_EQ (image.getPixelAt (20, 20).getAlpha(), 0);
}

TEST (ZuJuceGradientTest, AMultiGradientDrawsAQuadPerPairOfStopsAlongItsAxis)
{
    ZuOglRecordingRig rig;
    ZuJuceMultiGradient gradient;
    gradient.setStops ({ { 0.0f, 0xFF000001 }, { 0.25f, 0xFF000002 }, { 1.0f, 0xFF000003 } });
    gradient.setHorizontal (true);
    rig.add (gradient, { 0, 0, 100, 10 });

    rig.frame();
    EXPECT_EQ (colourAndVertexCalls (rig.gl, 0xFF000001),
               (Calls { colourCall (0xFF000001), "glVertex2f(0, 10)", "glVertex2f(0, 0)", colourCall (0xFF000002), "glVertex2f(25, 0)", "glVertex2f(25, 10)", "glVertex2f(25, 10)", "glVertex2f(25, 0)", colourCall (0xFF000003), "glVertex2f(100, 0)", "glVertex2f(100, 10)" }));

    gradient.setHorizontal (false);
    rig.gl.clear();
    rig.frame();
    const auto vertical = colourAndVertexCalls (rig.gl, 0xFF000001);
    ASSERT_EQ (vertical.size(), 11u);
    EXPECT_EQ (vertical[1], "glVertex2f(0, 0)");
    EXPECT_EQ (vertical[2], "glVertex2f(100, 0)");
    EXPECT_EQ (vertical[4], "glVertex2f(100, 2.5)");

    gradient.setStops ({ { 0.5f, 0xFF00FF00 } });
    rig.gl.clear();
    rig.frame();
    EXPECT_EQ (rig.gl.count ("glVertex2f"), 0) << "one stop: nothing in OpenGL";
    const auto solid = paintedBy (gradient);
    EXPECT_EQ (solid.getPixelAt (50, 5).getARGB(), 0xFF00FF00u) << "and a solid fill in software";
}

TEST (ZuJuceGradientTest, TheSoftwareMultiGradientRunsThroughEveryStop)
{
    ZuJuceMultiGradient gradient;
    gradient.setBounds (0, 0, 100, 10);
    gradient.setHorizontal (true);
    gradient.setStops ({ { 0.0f, 0xFFFF0000 }, { 0.5f, 0xFF00FF00 }, { 1.0f, 0xFF0000FF } });

    const auto image = paintedBy (gradient);
    EXPECT_GT (image.getPixelAt (0, 5).getRed(), 240);
    EXPECT_GT (image.getPixelAt (50, 5).getGreen(), 240);
    EXPECT_GT (image.getPixelAt (99, 5).getBlue(), 240);
}

TEST (ZuJuceGradientTest, TheSoftwareMultiGradientTripsNoAssertionWithoutAStopAtZero)
{
    using Stops = std::vector<ZuJuceMultiGradient::Stop>;
    constexpr juce::uint32 red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF;
    struct Case
    {
        const char* name;
        Stops stops;
        Stops samePictureAs; // with the first colour at 0, where JUCE's table starts it
    };
    const Case cases[] = {
        { "first stop at 0.4", { { 0.4f, red }, { 1.0f, blue } }, { { 0.0f, red }, { 1.0f, blue } } },
        { "three stops from 0.25", { { 0.25f, red }, { 0.5f, green }, { 0.75f, blue } }, { { 0.0f, red }, { 0.5f, green }, { 0.75f, blue } } },
        { "stored from the right", { { 1.0f, blue }, { 0.5f, green }, { 0.3f, red } }, { { 0.0f, red }, { 0.5f, green }, { 1.0f, blue } } },
        { "two stops at 0: the later stays", { { 0.0f, red }, { 0.0f, blue } }, { { 0.0f, blue } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        for (const bool horizontal : { true, false })
        {
            SCOPED_TRACE (horizontal ? "horizontal" : "vertical");
            ZuJuceMultiGradient gradient, reference;
            for (auto* g : { &gradient, &reference })
            {
                g->setBounds (0, 0, 100, 100);
                g->setHorizontal (horizontal);
            }
            gradient.setStops (c.stops);
            reference.setStops (c.samePictureAs);

            std::string reported;
            const auto picture = paintedBy (gradient, reported);
            EXPECT_EQ (reported.find ("JUCE Assertion failure"), std::string::npos) << reported;
            EXPECT_TRUE (samePixels (picture, paintedBy (reference)));
            EXPECT_TRUE (near (picture.getPixelAt (0, 0), c.samePictureAs.front().colour)) << "the first colour at the start";
            EXPECT_TRUE (near (picture.getPixelAt (99, 99), c.samePictureAs.back().colour)) << "the last colour at the end";
        }
    }
}
