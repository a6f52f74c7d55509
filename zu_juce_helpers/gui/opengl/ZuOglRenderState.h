#pragma once

#include "gui/opengl/ZuOglFunctions.h"

/**
    The OpenGL state that drawing code sets, as one record: vertex colour,
    three switches (blending, texturing, scissor test), the blend function,
    line width and point size.

    The switches are bytes, not bools: an applied record that is invalidated
    holds 0xFF there, a value no wanted record has.
*/
struct ZuOglRenderState
{
    juce::uint32 colour = 0xFFFFFFFF; // packed ARGB, as juce::Colour::getARGB()
    juce::uint8 blend = 1;
    juce::uint8 texture = 0;
    juce::uint8 scissor = 0;
    juce::int32 blendSource = (juce::int32) juce::gl::GL_SRC_ALPHA;
    juce::int32 blendDestination = (juce::int32) juce::gl::GL_ONE_MINUS_SRC_ALPHA;
    float lineWidth = 1.0f;
    float pointSize = 1.0f;
};

/**
    The render-state cache of a GL root: what was last issued to OpenGL
    (applied), what the next draw call wants (wanted) and a copy kept around
    text drawing (saved). Drawing code writes the wanted record and calls
    apply() before it emits vertices; apply() issues only the fields that
    differ, so applying before every vertex costs nothing while the state
    stays the same.

    Threads: the render thread only (inside a frame); no lock.

    @see ZuOglComponent
*/
class ZuOglRenderStateCache
{
public:
    ZuOglRenderStateCache() = default;

    /** Issues the fields of the wanted record that differ from the applied
        one, in the order colour, blend, texture, scissor, blend function,
        line width, point size; a wanted width or size of 0 or less is first
        set to 1. Then applied := wanted. */
    void apply (ZuOglFunctions& gl) noexcept;

    /** Applies an all-zero wanted record (so every switch is off and the
        blend function is (0, 0)), then sets the wanted record to the
        defaults without applying them. */
    void reset (ZuOglFunctions& gl) noexcept;

    /** Makes every applied field differ from any wanted value, then resets
        and applies: afterwards the OpenGL state is exactly the default. */
    void invalidate (ZuOglFunctions& gl) noexcept;

    void save() noexcept { m_saved = m_wanted; }
    void restore() noexcept { m_wanted = m_saved; }

    ZuOglRenderState& getWanted() noexcept { return m_wanted; }
    const ZuOglRenderState& getApplied() const noexcept { return m_applied; }

private:
    ZuOglRenderState m_applied, m_wanted, m_saved;
};
