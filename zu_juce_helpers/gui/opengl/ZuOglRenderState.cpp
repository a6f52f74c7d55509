#include "gui/opengl/ZuOglRenderState.h"

#include <cmath>
#include <limits>

using namespace juce::gl;

namespace
{
void applySwitch (ZuOglFunctions& gl, GLenum capability, juce::uint8 wanted, juce::uint8 applied) noexcept
{
    if (wanted == applied)
        return;

    if (wanted != 0)
        gl.glEnable (capability);
    else
        gl.glDisable (capability);
}

bool floatDiffers (float wanted, float applied) noexcept
{
    return wanted != applied || std::isnan (wanted) || std::isnan (applied);
}
} // namespace

void ZuOglRenderStateCache::apply (ZuOglFunctions& gl) noexcept
{
    auto& w = m_wanted;
    auto& a = m_applied;

    if (w.colour != a.colour)
    {
        const juce::Colour c (w.colour);
        gl.glColor4ub (c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha());
    }

    applySwitch (gl, GL_BLEND, w.blend, a.blend);
    applySwitch (gl, GL_TEXTURE_2D, w.texture, a.texture);
    applySwitch (gl, GL_SCISSOR_TEST, w.scissor, a.scissor);

    if (w.blendSource != a.blendSource || w.blendDestination != a.blendDestination)
        gl.glBlendFunc ((GLenum) w.blendSource, (GLenum) w.blendDestination);

    // A width of 0 or less is not a width OpenGL accepts: it stays 1 from now on.
    if (floatDiffers (w.lineWidth, a.lineWidth))
    {
        if (w.lineWidth <= 0.0f)
            w.lineWidth = 1.0f;
        gl.glLineWidth (w.lineWidth);
    }

    if (floatDiffers (w.pointSize, a.pointSize))
    {
        if (w.pointSize <= 0.0f)
            w.pointSize = 1.0f;
        gl.glPointSize (w.pointSize);
    }

    a = w;
}

void ZuOglRenderStateCache::reset (ZuOglFunctions& gl) noexcept
{
    m_wanted = { 0, 0, 0, 0, 0, 0, 0.0f, 0.0f };
    apply (gl);
    m_wanted = ZuOglRenderState();
}

void ZuOglRenderStateCache::invalidate (ZuOglFunctions& gl) noexcept
{
    const auto unknown = std::numeric_limits<float>::quiet_NaN();
    m_applied = { 0xFFFFFFFF, 0xFF, 0xFF, 0xFF, -1, -1, unknown, unknown };
    reset (gl);
    apply (gl);
}
