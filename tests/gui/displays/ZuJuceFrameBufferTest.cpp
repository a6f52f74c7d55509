#include "ZuOglRecordingRig.h"

#include <gui/displays/ZuJuceFrameBuffer.h>

#include <gtest/gtest.h>

using namespace zu::test;

namespace
{
bool isDefaultState (const ZuOglRenderState& s)
{
    const ZuOglRenderState defaults;
    return s.colour == defaults.colour && s.blend == defaults.blend && s.texture == defaults.texture && s.scissor == defaults.scissor
           && s.blendSource == defaults.blendSource && s.blendDestination == defaults.blendDestination;
}
} // namespace

TEST (ZuJuceFrameBufferTest, BeginTargetsATextureAndEndRestoresTheRootsViewportAndState)
{
    ZuOglRecordingRig rig (300, 200);
    ZuJuceFrameBuffer target;
    target.begin (50, 40);
    EXPECT_EQ (rig.gl.size(), 0u) << "nothing without an editor";

    target.setEditor (rig.editor.get());
    rig.gl.clear();
    target.begin (50, 40);
    const auto begun = rig.gl.takeCalls();
    const std::vector<std::string> wanted {
        "glGenTextures(1, 1)",
        "glTexImage2D(GL_TEXTURE_2D, 0, 32856, 50, 40, 0, GL_RGBA, GL_UNSIGNED_BYTE, null)",
        "glGenFramebuffers(1, 1)",
        "glBindFramebuffer(GL_FRAMEBUFFER, 1)",
        "glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 1, 0)",
        "glDrawBuffer(GL_COLOR_ATTACHMENT0)",
        "glViewport(0, 0, 50, 40)",
        "glPushMatrix()",
        "glLoadMatrixf(0.04, 0, 0, 0, 0, -0.05, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1)",
        "glPushMatrix()",
        "glLoadIdentity()",
    };
    for (const auto& call : wanted)
        EXPECT_NE (std::find (begun.begin(), begun.end(), call), begun.end()) << call << " in " << ::testing::PrintToString (begun);
    EXPECT_EQ (std::count_if (begun.begin(), begun.end(), [] (const std::string& c) { return c.rfind ("glClear(", 0) == 0; }), 1) << "a new target starts transparent";
    EXPECT_EQ (target.getArea(), juce::Rectangle<int> (0, 0, 50, 40));

    // Something drawn in between leaves its state; end puts everything back.
    rig.root().getWantedState().texture = 1;
    rig.root().getWantedState().blendDestination = (juce::int32) juce::gl::GL_ONE;
    rig.root().applyRenderState();
    rig.gl.clear();
    target.end();
    const auto ended = rig.gl.takeCalls();
    ASSERT_GE (ended.size(), 6u);
    EXPECT_EQ (ended[0], "glBindFramebuffer(GL_FRAMEBUFFER, 0)");
    EXPECT_EQ (std::count (ended.begin(), ended.end(), "glPopMatrix()"), 2);
    EXPECT_NE (std::find (ended.begin(), ended.end(), "glViewport(0, 0, 300, 200)"), ended.end());
    EXPECT_TRUE (isDefaultState (rig.root().getAppliedState())) << "the cache as a frame starts";

    // Same size: the texture stays and is not cleared; another size or a scale: made again.
    target.begin (50, 40);
    EXPECT_EQ (rig.gl.count ("glGenTextures"), 0);
    EXPECT_EQ (rig.gl.count ("glClear"), 0) << "what was drawn stays";
    target.end();
    rig.gl.clear();

    target.setScale (2.0);
    target.begin (60, 40);
    EXPECT_EQ (rig.gl.callsTo ("glDeleteTextures"), std::vector<std::string> { "glDeleteTextures(1, 1)" });
    EXPECT_EQ (rig.gl.callsTo ("glViewport"), std::vector<std::string> { "glViewport(0, 0, 120, 80)" });
    EXPECT_EQ (rig.gl.count ("glGenFramebuffers"), 0) << "one frame-buffer object for good";
    target.end();

    // Drawn flipped: texture (0, 0) at the rectangle's bottom left.
    rig.gl.clear();
    target.bindTexture();
    target.draw ({ 10, 20, 30, 40 });
    const auto drawn = rig.gl.getCalls();
    const auto quad = std::find (drawn.begin(), drawn.end(), "glBegin(GL_QUADS)");
    ASSERT_NE (quad, drawn.end());
    EXPECT_EQ (*(quad + 1), "glTexCoord2f(0, 0)");
    EXPECT_EQ (*(quad + 2), "glVertex2f(10, 60)");
    EXPECT_EQ (*(quad + 4), "glVertex2f(10, 20)");
    EXPECT_NE (std::find (drawn.begin(), drawn.end(), "glBindTexture(GL_TEXTURE_2D, 2)"), drawn.end());

    target.deleteTexture();
    EXPECT_EQ (rig.gl.count ("glDeleteFramebuffers"), 1);
}
