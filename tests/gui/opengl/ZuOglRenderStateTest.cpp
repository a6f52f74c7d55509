#include "ZuOglExpectedCalls.h"
#include "ZuOglRecorder.h"

#include <gui/opengl/ZuOglRenderState.h>

#include <gtest/gtest.h>

using namespace juce::gl;
using zu::test::ZuOglRecorder;
using Calls = std::vector<std::string>;

namespace
{
const Calls issuesAllThenDefaults = zu::test::ZuOglExpectedCalls::invalidate();
} // namespace

TEST (ZuOglRenderStateTest, InvalidateIssuesEveryFieldEvenWhenGlHadItAndASecondApplyIssuesNothing)
{
    ZuOglRecorder gl;
    ZuOglRenderStateCache cache;

    cache.invalidate (gl);
    EXPECT_EQ (gl.takeCalls(), issuesAllThenDefaults);

    cache.apply (gl);
    EXPECT_TRUE (gl.takeCalls().empty());

    // OpenGL already has exactly this state: invalidating issues it all again.
    cache.invalidate (gl);
    EXPECT_EQ (gl.takeCalls(), issuesAllThenDefaults);
}

TEST (ZuOglRenderStateTest, ApplyIssuesOnlyWhatChangedInFieldOrder)
{
    ZuOglRecorder gl;
    ZuOglRenderStateCache cache;
    cache.invalidate (gl);
    gl.clear();

    auto& wanted = cache.getWanted();
    wanted.pointSize = 3.0f;
    wanted.scissor = 1;
    wanted.colour = 0x80FF0010;
    wanted.texture = 1;
    wanted.blendDestination = (juce::int32) GL_ONE;
    cache.apply (gl);

    EXPECT_EQ (gl.takeCalls(), (Calls { "glColor4ub(255, 0, 16, 128)", "glEnable(GL_TEXTURE_2D)", "glEnable(GL_SCISSOR_TEST)", "glBlendFunc(GL_SRC_ALPHA, GL_ONE)", "glPointSize(3)" }));

    wanted.blend = 0;
    cache.apply (gl);
    cache.apply (gl);
    EXPECT_EQ (gl.takeCalls(), (Calls { "glDisable(GL_BLEND)" }));
}

TEST (ZuOglRenderStateTest, WidthsOfZeroOrLessAreIssuedAsOneAndStayOne)
{
    for (float bad : { 0.0f, -2.5f })
    {
        SCOPED_TRACE (bad);
        ZuOglRecorder gl;
        ZuOglRenderStateCache cache;
        cache.invalidate (gl);
        cache.getWanted().lineWidth = 2.0f;
        cache.getWanted().pointSize = 4.0f;
        cache.apply (gl);
        gl.clear();

        cache.getWanted().lineWidth = bad;
        cache.getWanted().pointSize = bad;
        cache.apply (gl);
        EXPECT_EQ (gl.takeCalls(), (Calls { "glLineWidth(1)", "glPointSize(1)" }));
        EXPECT_EQ (cache.getWanted().lineWidth, 1.0f);
        EXPECT_EQ (cache.getWanted().pointSize, 1.0f);

        cache.apply (gl);
        EXPECT_TRUE (gl.takeCalls().empty());
    }
}

TEST (ZuOglRenderStateTest, ResetIssuesTheZeroStateAndLeavesTheDefaultsWantedForTheNextApply)
{
    ZuOglRecorder gl;
    ZuOglRenderStateCache cache;
    cache.invalidate (gl);
    gl.clear();

    cache.reset (gl);
    EXPECT_EQ (gl.takeCalls(), zu::test::ZuOglExpectedCalls::resetFromDefaults());
    EXPECT_EQ (cache.getWanted().colour, 0xFFFFFFFFu);
    EXPECT_EQ (cache.getApplied().colour, 0u);

    cache.apply (gl);
    EXPECT_EQ (gl.takeCalls(), zu::test::ZuOglExpectedCalls::defaultsAfterReset());
}

TEST (ZuOglRenderStateTest, RestoreBringsBackTheSavedWantedState)
{
    ZuOglRenderStateCache cache;
    cache.getWanted().colour = 0xFF00FF00;
    cache.save();
    cache.getWanted().colour = 0xFF0000FF;
    cache.getWanted().texture = 1;
    cache.restore();
    EXPECT_EQ (cache.getWanted().colour, 0xFF00FF00u);
    EXPECT_EQ (cache.getWanted().texture, 0);
}
