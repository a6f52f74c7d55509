#include "ZuControlTestSupport.h"
#include "ZuThreadWait.h"

#include <gui/buttons/ZuJuceScalableButton.h>

#include <gtest/gtest.h>

#include <map>
#include <thread>

using namespace zu::test;

namespace
{
// Exposes the render-slot hand-off, as a frame uses it.
struct SlotHolder : ZuJuceScalableButton
{
    SlotHolder() : ZuJuceScalableButton ("holder") {}
    using ZuJuceScalableButton::returnMesh;
    using ZuJuceScalableButton::takeMesh;
};

juce::Image solid (int w, int h)
{
    juce::Image image (juce::Image::ARGB, w, h, false);
    image.clear (image.getBounds(), juce::Colours::white);
    return image;
}

// Texture coordinate per grid line, read from a mesh's vertices: u by x, or v by y.
std::map<float, float> gridLines (const ZuJuceScalableButton::ImageInfo& mesh, bool alongX)
{
    std::map<float, float> lines;
    for (const auto& quad : mesh.quads)
        for (const auto& corner : quad.corners)
            lines[alongX ? corner.x : corner.y] = alongX ? corner.u : corner.v;
    return lines;
}

std::map<float, float> uByX (const ZuJuceScalableButton::ImageInfo& mesh) { return gridLines (mesh, true); }
std::map<float, float> vByY (const ZuJuceScalableButton::ImageInfo& mesh) { return gridLines (mesh, false); }
} // namespace

TEST (ZuJuceScalableButtonTest, TheNinePatchKeepsTheBordersAndStretchesTheMiddle)
{
    ZuJuceScalableButton button ("scalable");
    button.setImage (solid (20, 10), 0);
    button.setBounds (0, 0, 100, 30);

    const auto mesh = button.getMesh (0);
    EXPECT_EQ (mesh->quads.size(), 9);
    EXPECT_EQ (uByX (*mesh), (std::map<float, float> { { 0.0f, 0.0f }, { 4.0f, 0.2f }, { 96.0f, 0.8f }, { 100.0f, 1.0f } }));
    EXPECT_EQ (vByY (*mesh), (std::map<float, float> { { 0.0f, 0.0f }, { 4.0f, 0.4f }, { 26.0f, 0.6f }, { 30.0f, 1.0f } }));
    EXPECT_EQ (mesh->quads[0].corners[2].colour, 0xFFFFFFFFu) << "plain mesh: the fill colour";

    button.setStateColour (0xFF102030, 1);
    EXPECT_EQ (button.getMesh (1)->quads[4].corners[0].colour, 0xFF102030u);
    EXPECT_EQ (button.getTypeName(), "ZuJuceScalableButton");
    EXPECT_EQ (button.getKindName(), "ResizableButton");
}

TEST (ZuJuceScalableButtonTest, StopsInsideTheGradientAddGridLinesWithStretchedCoordinates)
{
    ZuJuceScalableButton button ("stops");
    button.setImage (solid (20, 10), 0);
    auto& gradient = button.getStateGradient (0);
    gradient.setHorizontal (true);
    for (auto [position, colour] : { std::pair { 0.0f, 0xFF000000u }, { 0.02f, 0xFF0000FFu }, { 0.5f, 0xFF00FF00u }, { 0.98f, 0xFFFF0000u }, { 1.0f, 0xFFFFFFFFu } })
        gradient.addStop (position, colour);
    button.setUseGradient (0, true);
    button.setFourCornerColours (0, false);
    button.setBounds (0, 0, 100, 30);

    const auto mesh = button.getMesh (0);
    const auto lines = uByX (*mesh);
    const std::map<float, float> expected { { 0.0f, 0.0f }, { 2.0f, 0.1f }, { 4.0f, 0.2f }, { 50.0f, 0.5f }, { 96.0f, 0.8f }, { 98.0f, 0.9f }, { 100.0f, 1.0f } };
    ASSERT_EQ (lines.size(), expected.size()) << "stops at 0 and 1 add nothing";
    for (const auto& [x, u] : expected)
        EXPECT_NEAR (lines.at (x), u, 1.0e-6f) << "x = " << x;
    EXPECT_EQ (mesh->quads.size(), 6 * 3);

    // Vertex colours are the gradient's colour at x / width.
    for (const auto& quad : mesh->quads)
        for (const auto& corner : quad.corners)
            EXPECT_EQ (corner.colour, gradient.colourGradientAt (corner.x / 100.0f));
}

TEST (ZuJuceScalableButtonTest, FourCornerColoursGoToTheGridLinesAcrossTheAxis)
{
    ZuJuceScalableButton button ("corners");
    auto& gradient = button.getStateGradient (0);
    for (auto colour : { 0xFF000001u, 0xFF000002u, 0xFF000003u })
        gradient.addStop (0.5f, colour);
    button.setUseGradient (0, true);
    button.setBounds (0, 0, 100, 30);

    // Vertical (the default): by row; the missing fourth stop is transparent black.
    std::map<float, juce::uint32> byRow;
    for (const auto& quad : button.getMesh (0)->quads)
        for (const auto& corner : quad.corners)
            byRow[corner.y] = corner.colour;
    EXPECT_EQ (byRow, (std::map<float, juce::uint32> { { 0.0f, 0xFF000001u }, { 4.0f, 0xFF000002u }, { 26.0f, 0xFF000003u }, { 30.0f, 0u } }));

    for (const auto& quad : button.getMesh (0)->quads)
        for (const auto& corner : quad.corners)
            EXPECT_EQ (corner.u, 0.0f) << "no state image: texture coordinates 0, no division by 0";
}

TEST (ZuJuceScalableButtonTest, MeshesDrawAtTheDrawAlphaOverlaysAtTheFadeLevelAndWireframeInLines)
{
    ZuOglRecordingRig rig;
    ZuJuceScalableButton button ("alpha");
    button.setImage (solid (20, 10), 4);
    rig.add (button, { 0, 0, 100, 30 });

    button.setDimmed (true);
    rig.frame();
    EXPECT_TRUE (hasCall (rig.gl.getCalls(), colourCall (0x80FFFFFF))) << "main mesh at the draw alpha";

    button.setDimmed (false);
    button.setHoverEffectsOff (false);
    button.setFadeSteps (0.5f, 0.5f);
    button.mouseEnter (mouseEventAt (button, {}));
    rig.gl.clear();
    rig.frame();
    EXPECT_TRUE (button.isHovered());
    EXPECT_EQ (rig.gl.count ("glTexCoord2f"), 2 * 9 * 4) << "main and overlay meshes";
    EXPECT_TRUE (hasCall (rig.gl.getCalls(), colourCall (0x80FFFFFF))) << "overlay at the fade level 0.5";

    button.setWireframe (true);
    rig.gl.clear();
    rig.frame();
    const auto modes = rig.gl.callsTo ("glPolygonMode");
    ASSERT_EQ (modes.size(), 4u);
    EXPECT_EQ (modes[0], "glPolygonMode(GL_FRONT_AND_BACK, GL_LINE)");
    EXPECT_EQ (modes[1], "glPolygonMode(GL_FRONT_AND_BACK, GL_FILL)");
}

TEST (ZuJuceScalableButtonTest, AnImageLessMeshDrawsUntexturedAndATooWideTextIsLeftOut)
{
    ZuOglRecordingRig rig;
    ZuJuceScalableButton button ("text");
    rig.add (button, { 0, 0, 30, 30 });
    button.setText ("A far too wide text", 4);

    rig.frame();
    EXPECT_EQ (rig.gl.count ("glVertex2f"), 0) << "the text does not fit: nothing drawn";

    button.setAlwaysDrawText (true);
    rig.gl.clear();
    rig.frame();
    EXPECT_GT (rig.gl.count ("glVertex2f"), 0);

    // Drawn directly, a mesh without a texture switches texturing off first.
    rig.gl.clear();
    button.drawMainImage();
    const auto calls = rig.gl.getCalls();
    ASSERT_FALSE (calls.empty());
    EXPECT_EQ (rig.gl.count ("glBindTexture"), 0);
    EXPECT_EQ (rig.gl.count ("glTexCoord2f"), 9 * 4);
}

TEST (ZuJuceScalableButtonTest, ARebuildWaitsWhileAFrameHoldsTheMesh)
{
    SlotHolder button;
    button.setBounds (0, 0, 50, 20);
    const auto before = button.getMesh (0);

    std::atomic<bool> holding { false }, released { false }, rebuilt { false };
    const auto rebuilder = pthread_self();
    // The frame gives the mesh back once the rebuild is seen spinning for it
    // (CPU time used since the frame took it), or is done.
    std::thread frame ([&] {
        auto* mesh = button.takeMesh (0);
        const auto cpuBefore = cpuMilliseconds (rebuilder);
        holding = true;
        EXPECT_TRUE (waitUntil ([&] { return rebuilt || cpuMilliseconds (rebuilder) - cpuBefore > spinningCpuMs; }));
        released = true;
        button.returnMesh (0, mesh);
    });

    EXPECT_TRUE (waitUntil ([&] { return holding.load(); }));
    button.setStateColour (0xFF123456, 0); // rebuilds mesh 0
    rebuilt = true;
    EXPECT_TRUE (released.load()) << "the swap waited for the mesh to come back";
    frame.join();

    auto* drawn = button.takeMesh (0);
    EXPECT_EQ (drawn, button.getMesh (0).get());
    EXPECT_NE (drawn, before.get());
    EXPECT_EQ (drawn->quads[0].corners[0].colour, 0xFF123456u);
    button.returnMesh (0, drawn);
}
