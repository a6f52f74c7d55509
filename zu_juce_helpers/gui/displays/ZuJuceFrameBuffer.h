#pragma once

#include "core/processor/ZuJuceChannelUser.h"
#include "gui/opengl/ZuOglComponentUser.h"

/**
    An off-screen OpenGL target: a frame-buffer object with one RGBA colour
    texture. Drawing between begin and end lands in the texture, in the same
    top-left pixel space as the component that owns it; draw then shows the
    texture over a rectangle. What was drawn stays until drawn over, so a
    display can fade its previous frames instead of clearing them.

    begin and end leave the GL state as the root expects it: the render-state
    cache is reset to the defaults around the target, the projection and
    model-view matrices are pushed and popped, and end restores the root's
    viewport.

    Threads: begin, end, draw and bindTexture on the render thread inside a
    frame; setScale on the message thread under the root's render lock;
    the destructor where the GL objects may go (the owner's contextClosing or
    a frame), otherwise the names are dropped with the context.
*/
class ZuJuceFrameBuffer : public virtual ZuOglComponentUser,
                          public virtual ZuJuceChannelUser
{
public:
    ZuJuceFrameBuffer();
    ~ZuJuceFrameBuffer() override;

    /** Makes the target current for a width × height area (texture re-made
        when the size changed or it was marked dirty). Nothing without an editor. */
    void begin (int width, int height);

    /** Back to the screen: matrices popped, the root's viewport restored. */
    void end();

    /** One textured quad over the rectangle, texture (0, 0) at its bottom left. */
    void draw (juce::Rectangle<int> area);

    /** Texturing on and the target's texture bound (when there is one). */
    void bindTexture();

    /** Pixel scale of the texture and viewport; a change re-makes the texture. */
    void setScale (double newScale) noexcept;
    double getScale() const noexcept { return m_scale.load (std::memory_order_relaxed); }
    void markDirty() noexcept { m_dirty.store (true, std::memory_order_relaxed); }

    /** Releases the GL objects (render thread, or with the context current). */
    void deleteTexture();

    juce::Rectangle<int> getArea() const noexcept { return m_area; }
    GLuint getFramebufferId() const noexcept { return m_framebufferId; }
    GLuint getTextureId() const noexcept { return m_textureId; }

protected:
    /** An empty RGBA8 texture of the scaled size, bound. */
    virtual void createTexture (int width, int height);

    /** The target to transparent black. */
    virtual void clear();

private:
    juce::Rectangle<int> m_area;
    GLuint m_framebufferId = 0;
    GLuint m_textureId = 0;
    std::atomic<double> m_scale { 1.0 };
    std::atomic<bool> m_dirty { false };

    JUCE_DECLARE_NON_COPYABLE (ZuJuceFrameBuffer)
};
