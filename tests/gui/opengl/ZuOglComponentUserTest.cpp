#include "ZuOglRecordingRig.h"
#include "ZuOglTestChildren.h"
#include "ZuThreadWait.h"

#include <gtest/gtest.h>

using namespace juce::gl;
using namespace zu::test;
using Calls = std::vector<std::string>;

namespace
{
// A child drawn by hand: its routines run outside a frame, with the state applied once first.
struct DrawingRig : ZuOglRecordingRig
{
    DrawingRig()
    {
        add (child, { 0, 0, 100, 100 });
        root().invalidateRenderState();
        gl.clear();
    }

    std::vector<std::string> log;
    LoggingChild child { "drawn", log };
};
} // namespace

TEST (ZuOglComponentUserTest, DrawRectIsFourStripsTopBottomLeftRight)
{
    DrawingRig rig;
    rig.child.setColour (0xFF102030);
    rig.child.drawRect ({ 10, 20, 30, 40 });

    EXPECT_EQ (rig.gl.takeCalls(), (Calls { "glColor4ub(16, 32, 48, 255)", "glRecti(10, 20, 40, 21)", "glRecti(10, 59, 40, 60)", "glRecti(10, 20, 11, 60)", "glRecti(39, 20, 40, 60)" }));
}

TEST (ZuOglComponentUserTest, FillsSetTheColourFirstAndLinesAndGradientsColourEachVertex)
{
    DrawingRig rig;
    rig.child.fillRect ({ 1, 2, 3, 4 }, 0xFFFF0000);
    rig.child.fillRectCurrentColour ({ 5, 5, 1, 1 });
    EXPECT_EQ (rig.gl.takeCalls(), (Calls { "glColor4ub(255, 0, 0, 255)", "glRecti(1, 2, 4, 6)", "glRecti(5, 5, 6, 6)" }));

    rig.child.drawGradientLine ({ 0, 0 }, 0xFF0000FF, { 9, 9 }, 0xFF00FF00);
    EXPECT_EQ (rig.gl.takeCalls(), (Calls { "glColor4ub(0, 0, 255, 255)", "glBegin(GL_LINES)", "glVertex2i(0, 0)", "glColor4ub(0, 255, 0, 255)", "glVertex2i(9, 9)", "glEnd()" }));

    rig.child.fillGradientRect ({ 0, 0, 10, 5 }, 0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004);
    EXPECT_EQ (rig.gl.takeCalls(),
               (Calls { "glColor4ub(0, 0, 1, 255)", "glBegin(GL_QUADS)", "glVertex2i(0, 0)", "glColor4ub(0, 0, 2, 255)", "glVertex2i(10, 0)", "glColor4ub(0, 0, 4, 255)", "glVertex2i(10, 5)", "glColor4ub(0, 0, 3, 255)", "glVertex2i(0, 5)", "glEnd()" }));
}

TEST (ZuOglComponentUserTest, StateSettersWriteTheWantedStateAndIgnoreOtherCapabilities)
{
    DrawingRig rig;
    rig.child.setCapability (GL_SCISSOR_TEST, true);
    rig.child.setCapability (GL_TEXTURE_2D, true);
    rig.child.setCapability (GL_DEPTH_TEST, true);
    rig.child.setBlendFunc (GL_ONE, GL_ONE);
    rig.child.setLineWidth (2.0f);
    rig.child.applyState();
    EXPECT_EQ (rig.gl.takeCalls(), (Calls { "glEnable(GL_TEXTURE_2D)", "glEnable(GL_SCISSOR_TEST)", "glBlendFunc(GL_ONE, GL_ONE)", "glLineWidth(2)" }));

    setClearColour (0x80FF0000);
    EXPECT_EQ (rig.gl.takeCalls(), (Calls { "glClearColor(1, 0, 0, 0.501961)" }));
}

TEST (ZuOglComponentUserTest, NinePatchEmitsNineCellsColumnByColumnTopToBottom)
{
    DrawingRig rig;
    ZuOglComponentTexture texture;
    texture.setImage (juce::Image (juce::Image::ARGB, 16, 8, true));

    rig.child.drawTextureNinePatch (texture, 4, 2, { 10, 20, 40, 30 });
    const auto calls = rig.gl.takeCalls();
    const auto begin = std::find (calls.begin(), calls.end(), "glBegin(GL_QUADS)");
    ASSERT_NE (begin, calls.end());
    ASSERT_NE (std::find (calls.begin(), begin, "glTexImage2D(GL_TEXTURE_2D, 0, 4, 16, 8, 0, GL_BGRA, GL_UNSIGNED_BYTE, data)"), begin) << "uploaded and bound first";

    const Calls quads (begin + 1, calls.end() - 1);
    ASSERT_EQ (quads.size(), 9u * 8u);
    EXPECT_EQ (calls.back(), "glEnd()");

    // Cell 0: the top-left corner at its own size.
    EXPECT_EQ (Calls (quads.begin(), quads.begin() + 8),
               (Calls { "glTexCoord2f(0, 0)", "glVertex2i(10, 20)", "glTexCoord2f(0.25, 0)", "glVertex2i(14, 20)", "glTexCoord2f(0.25, 0.25)", "glVertex2i(14, 22)", "glTexCoord2f(0, 0.25)", "glVertex2i(10, 22)" }));
    // Cell 1: the left edge below it, stretched downwards.
    EXPECT_EQ (Calls (quads.begin() + 8, quads.begin() + 16),
               (Calls { "glTexCoord2f(0, 0.25)", "glVertex2i(10, 22)", "glTexCoord2f(0.25, 0.25)", "glVertex2i(14, 22)", "glTexCoord2f(0.25, 0.75)", "glVertex2i(14, 48)", "glTexCoord2f(0, 0.75)", "glVertex2i(10, 48)" }));
    // Cell 4: the centre, stretched both ways.
    EXPECT_EQ (Calls (quads.begin() + 32, quads.begin() + 40),
               (Calls { "glTexCoord2f(0.25, 0.25)", "glVertex2i(14, 22)", "glTexCoord2f(0.75, 0.25)", "glVertex2i(46, 22)", "glTexCoord2f(0.75, 0.75)", "glVertex2i(46, 48)", "glTexCoord2f(0.25, 0.75)", "glVertex2i(14, 48)" }));
    // Cell 8: the bottom-right corner.
    EXPECT_EQ (Calls (quads.end() - 8, quads.end()),
               (Calls { "glTexCoord2f(0.75, 0.75)", "glVertex2i(46, 48)", "glTexCoord2f(1, 0.75)", "glVertex2i(50, 48)", "glTexCoord2f(1, 1)", "glVertex2i(50, 50)", "glTexCoord2f(0.75, 1)", "glVertex2i(46, 50)" }));
}

TEST (ZuOglComponentUserTest, NinePatchNarrowerThanTwoCornersStillEmitsNineCells)
{
    DrawingRig rig;
    ZuOglComponentTexture texture;
    texture.setImage (juce::Image (juce::Image::ARGB, 16, 16, true));

    rig.child.drawTextureNinePatch (texture, 4, 4, { 0, 0, 6, 20 });
    const auto vertices = rig.gl.callsTo ("glVertex2i");
    ASSERT_EQ (vertices.size(), 36u);
    // The middle column runs backwards, from x 4 to x 2.
    EXPECT_EQ (vertices[12], "glVertex2i(4, 0)");
    EXPECT_EQ (vertices[13], "glVertex2i(2, 0)");
}

TEST (ZuOglComponentUserTest, DebugFrameOutlinesAndPulsesOncePerSecond)
{
    DrawingRig rig;
    rig.child.setBounds (0, 0, 20, 10);

    auto fillColourNow = [&] {
        rig.gl.clear();
        drawControlDebugFrame (rig.child);
        const auto calls = rig.gl.getCalls();
        EXPECT_EQ (calls.back(), "glRecti(1, 1, 19, 9)");
        EXPECT_EQ (rig.gl.callsTo ("glRecti").size(), 5u) << "four strips and the fill";
        return rig.gl.callsTo ("glColor4ub").back();
    };

    const auto first = fillColourNow();
    EXPECT_EQ (rig.gl.callsTo ("glColor4ub").front(), "glColor4ub(255, 128, 255, 200)");
    EXPECT_NE (first.find (", 50)"), std::string::npos) << first;

    rig.clock.advanceMilliseconds (500);
    EXPECT_NE (fillColourNow(), first);
    rig.clock.advanceMilliseconds (500);
    EXPECT_EQ (fillColourNow(), first);
}

TEST (ZuOglComponentUserTest, SetEditorStoresTheEditorsRootAndForgetsItForNull)
{
    ZuOglRecordingRig rig;
    ZuOglComponentTexture user;
    EXPECT_EQ (user.getRoot(), nullptr);
    EXPECT_EQ (user.getProcessor(), nullptr);

    user.setEditor (rig.editor.get());
    EXPECT_EQ (user.getRoot(), &rig.root());
    EXPECT_EQ (user.getEditor(), rig.editor.get());
    EXPECT_EQ (user.getProcessor(), rig.processor.get());

    user.setEditor (nullptr);
    EXPECT_EQ (user.getRoot(), nullptr);
    EXPECT_EQ (user.getEditor(), nullptr);
}

TEST (ZuOglComponentUserTest, SetEditorWaitsForAFrameThatAnotherThreadHolds)
{
    ZuOglRecordingRig rig;
    ZuOglComponentTexture user;
    std::atomic<bool> locked { false }, release { false };

    std::thread frame ([&] {
        const juce::ScopedLock lock (rig.root().getRenderLock());
        locked = true;
        while (! release)
            juce::Thread::sleep (1);
    });
    EXPECT_TRUE (waitUntil ([&] { return locked.load(); }));

    std::atomic<bool> written { false };
    std::atomic<pid_t> writerId { 0 };
    std::thread writer ([&] {
        writerId = currentThreadId();
        user.setEditor (rig.editor.get());
        written = true;
    });
    // Until the writer is seen blocked (on the frame's lock) or is done.
    EXPECT_TRUE (waitUntil ([&] { return written || (writerId != 0 && isBlockedOnFutex (writerId)); }));
    EXPECT_FALSE (written.load()) << "returned while a frame held the root";
    EXPECT_EQ (user.getEditor(), nullptr) << "changed while a frame held the root";

    release = true;
    frame.join();
    writer.join();
    EXPECT_EQ (user.getEditor(), rig.editor.get());
}
