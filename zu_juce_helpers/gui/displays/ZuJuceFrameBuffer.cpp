/*
 * Draws into an off-screen texture through a frame-buffer object and later shows that texture as a
 * quad. begin remakes the texture when the area changed or a scale change marked it dirty, binds
 * the FBO, sets a scaled viewport and pushes a pixel projection. end unbinds it, pops both
 * matrices and restores the root's viewport. The root's render-state cache is invalidated in both.
 * The texture keeps its contents between frames and is cleared only when it is new. deleteTexture
 * frees the GL names.
 */
#include "gui/displays/ZuJuceFrameBuffer.h"

#include "gui/opengl/ZuOglComponent.h"
#include "gui/opengl/ZuOglFunctions.h"

using namespace juce::gl;

ZuJuceFrameBuffer::ZuJuceFrameBuffer() = default;

ZuJuceFrameBuffer::~ZuJuceFrameBuffer()
{
    // GL names only go where a context is current; otherwise they went with it.
    if (auto* root = getRoot(); root != nullptr && ZuOglFunctions::current().getCurrentContext() == &root->getContext())
        deleteTexture();
}

void ZuJuceFrameBuffer::setScale (double newScale) noexcept
{
    // exchange returns the old value, so only a real change marks dirty; setting 2.0 twice marks
    // once, and non-positive scales are ignored.
    if (newScale > 0.0 && m_scale.exchange (newScale, std::memory_order_relaxed) != newScale)
        markDirty();
}

void ZuJuceFrameBuffer::deleteTexture()
{
    auto& gl = ZuOglFunctions::current();
    // Zero names are skipped. Both ids return to 0 so the next begin generates new ones.
    if (m_textureId != 0)
        gl.glDeleteTextures (1, &m_textureId);
    if (m_framebufferId != 0)
        gl.glDeleteFramebuffers (1, &m_framebufferId);
    m_textureId = 0;
    m_framebufferId = 0;
}

void ZuJuceFrameBuffer::createTexture (int width, int height)
{
    auto& gl = ZuOglFunctions::current();
    // The texture starts with undefined contents (null data) and stays bound. Clamping keeps
    // samples at an edge from wrapping to the opposite side.
    gl.glGenTextures (1, &m_textureId);
    gl.glBindTexture (GL_TEXTURE_2D, m_textureId);
    gl.glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.glTexImage2D (GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

void ZuJuceFrameBuffer::clear()
{
    auto& gl = ZuOglFunctions::current();
    // Transparent black gives an empty target for displays that fade earlier frames.
    gl.glClearColor (0.0f, 0.0f, 0.0f, 0.0f);
    gl.glClear (GL_COLOR_BUFFER_BIT);
    gl.glClearColor (0.0f, 0.0f, 0.0f, 1.0f); // the root's
}

void ZuJuceFrameBuffer::begin (int width, int height)
{
    auto* root = getRoot();
    if (getEditor() == nullptr || root == nullptr || width <= 0 || height <= 0)
        return;

    auto& gl = ZuOglFunctions::current();
    // The root's cached GL state is invalidated before the target is bound.
    root->invalidateRenderState();

    const juce::Rectangle<int> wanted (0, 0, width, height);
    // Through short-circuiting, the dirty flag is read only when the area is unchanged. When the
    // area differs, the flag stays set for the next begin. Only the texture is remade; the
    // frame-buffer object is kept.
    if (m_area != wanted || m_dirty.exchange (false, std::memory_order_relaxed))
    {
        if (m_textureId != 0)
            gl.glDeleteTextures (1, &m_textureId);
        m_textureId = 0;
    }
    m_area = wanted;

    const double scale = getScale();
    // Width 300 at scale 1.5 gives a 450-pixel-wide texture and viewport.
    const int scaledWidth = juce::roundToInt (width * scale), scaledHeight = juce::roundToInt (height * scale);
    // Read before createTexture, so the clear at the end runs once for each new texture.
    const bool isNew = m_textureId == 0;
    if (isNew)
        createTexture (scaledWidth, scaledHeight);
    if (m_framebufferId == 0)
        gl.glGenFramebuffers (1, &m_framebufferId);

    gl.glBindFramebuffer (GL_FRAMEBUFFER, m_framebufferId);
    // Attached on every begin, because the texture id may have just changed.
    gl.glFramebufferTexture2D (GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_textureId, 0);
    gl.glDrawBuffer (GL_COLOR_ATTACHMENT0);
    gl.glViewport (0, 0, scaledWidth, scaledHeight);

    // Column-major: x 0..width to -1..1, y 0..height to 1..-1 (origin top left).
    const GLfloat pixelsToViewport[16] = { 2.0f / (float) width, 0, 0, 0, 0, -2.0f / (float) height, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1 };
    // Both matrices are pushed so end can pop them. In the projection below, x = width maps to 2 /
    // width × width − 1 = 1.
    gl.glMatrixMode (GL_PROJECTION);
    gl.glPushMatrix();
    gl.glLoadMatrixf (pixelsToViewport);
    gl.glMatrixMode (GL_MODELVIEW);
    gl.glPushMatrix();
    gl.glLoadIdentity();

    // An older texture keeps what was drawn into it, so displays can draw over their previous
    // frames.
    if (isNew)
        clear();
}

void ZuJuceFrameBuffer::end()
{
    auto* root = getRoot();
    if (getEditor() == nullptr || root == nullptr || m_framebufferId == 0)
        return;

    auto& gl = ZuOglFunctions::current();
    gl.glBindFramebuffer (GL_FRAMEBUFFER, 0);
    gl.glMatrixMode (GL_PROJECTION);
    gl.glPopMatrix();
    gl.glMatrixMode (GL_MODELVIEW);
    gl.glPopMatrix();

    // The root's own viewport: its size at the context's scale.
    const double scale = root->getContext().getRenderingScale();
    // A root of 400 × 300 at rendering scale 2 gets an 800 × 600 viewport.
    gl.glViewport (0, 0, juce::roundToInt (root->getWidth() * scale), juce::roundToInt (root->getHeight() * scale));
    root->invalidateRenderState();
}

void ZuJuceFrameBuffer::bindTexture()
{
    auto* root = getRoot();
    if (m_textureId == 0 || root == nullptr)
        return;

    // Texturing goes into the wanted state and is applied before the bind, so the cache records
    // texturing on.
    root->getWantedState().texture = 1;
    root->applyRenderState();
    ZuOglFunctions::current().glBindTexture (GL_TEXTURE_2D, m_textureId);
}

void ZuJuceFrameBuffer::draw (juce::Rectangle<int> area)
{
    if (m_textureId == 0)
        return;

    applyState();
    auto& gl = ZuOglFunctions::current();
    const auto x = (float) area.getX(), y = (float) area.getY(), r = (float) area.getRight(), b = (float) area.getBottom();
    // Rows of the target run bottom-up: its first row is the area's bottom edge.
    gl.glBegin (GL_QUADS);
    gl.glTexCoord2f (0.0f, 0.0f);
    gl.glVertex2f (x, b);
    gl.glTexCoord2f (0.0f, 1.0f);
    gl.glVertex2f (x, y);
    gl.glTexCoord2f (1.0f, 1.0f);
    gl.glVertex2f (r, y);
    gl.glTexCoord2f (1.0f, 0.0f);
    gl.glVertex2f (r, b);
    gl.glEnd();
}
