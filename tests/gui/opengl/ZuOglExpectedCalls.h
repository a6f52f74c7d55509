#pragma once

#include <string>
#include <vector>

namespace zu::test
{

/** What the render-state cache issues, as the recorder prints it. */
struct ZuOglExpectedCalls
{
    /** invalidate: the all-zero state over an unknown one, then the defaults. */
    static std::vector<std::string> invalidate()
    {
        return { "glColor4ub(0, 0, 0, 0)", "glDisable(GL_BLEND)", "glDisable(GL_TEXTURE_2D)", "glDisable(GL_SCISSOR_TEST)", "glBlendFunc(GL_ZERO, GL_ZERO)", "glLineWidth(1)", "glPointSize(1)", "glColor4ub(255, 255, 255, 255)", "glEnable(GL_BLEND)", "glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)" };
    }

    /** reset over the applied defaults: the all-zero state (widths stay 1). */
    static std::vector<std::string> resetFromDefaults()
    {
        return { "glColor4ub(0, 0, 0, 0)", "glDisable(GL_BLEND)", "glBlendFunc(GL_ZERO, GL_ZERO)", "glLineWidth(1)", "glPointSize(1)" };
    }

    /** apply of the defaults over a reset state. */
    static std::vector<std::string> defaultsAfterReset()
    {
        return { "glColor4ub(255, 255, 255, 255)", "glEnable(GL_BLEND)", "glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)" };
    }
};

} // namespace zu::test
