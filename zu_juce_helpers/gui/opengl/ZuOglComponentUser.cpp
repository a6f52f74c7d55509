/*
 * Implements the shared base for GL-drawing objects. It covers switching editor and root between
 * frames under both roots' render locks, and the scoped render lock for writers. It also holds the
 * small drawing routines. Each routine first writes into the root's wanted state (colour,
 * capabilities, line width, blend factors). It then calls applyState, so the root switches the
 * real GL state before any glBegin or glRecti. Inside glBegin/glEnd only colour changes between
 * vertices, so vertex() can apply state there safely. A null root makes every setter a no-op, and
 * drawing then uses whatever state OpenGL has.
 */
#include "gui/opengl/ZuOglComponentUser.h"

#include "core/processor/ZuJuceProcessorBase.h"
#include "gui/opengl/ZuOglEditor.h"
#include "gui/opengl/ZuOglComponent.h"
#include "gui/opengl/ZuOglComponentTexture.h"

using namespace juce::gl;

namespace
{
// Enters a root's render lock when there is a root.
class OptionalRenderLock
{
public:
    // A null root takes no lock, for objects that are not attached to any root.
    explicit OptionalRenderLock (ZuOglComponent* root) noexcept
        : m_lock (root != nullptr ? &root->getRenderLock() : nullptr)
    {
        if (m_lock != nullptr)
            m_lock->enter();
    }

    ~OptionalRenderLock()
    {
        if (m_lock != nullptr)
            m_lock->exit();
    }

private:
    const juce::CriticalSection* m_lock;

    JUCE_DECLARE_NON_COPYABLE (OptionalRenderLock)
};
} // namespace

ZuOglComponentUser::~ZuOglComponentUser() = default;

void ZuOglComponentUser::setEditor (ZuOglEditor* editor)
{
    auto* const oldEditor = getEditor();
    if (editor == oldEditor)
        return;

    // Frames of the old and of the new root may read this object: change it between frames.
    auto* const oldRoot = getRoot();
    // The new root is computed before any lock, so both locks can be entered before anything
    // changes.
    auto* const newRoot = editor != nullptr ? &editor->getGlRoot() : nullptr;
    const OptionalRenderLock lockOld (oldRoot);
    // When old and new root are the same, its lock is entered only once.
    const OptionalRenderLock lockNew (newRoot != oldRoot ? newRoot : nullptr);

    // An object with no previous editor was never drawn, so there is no frame to wait for.
    if (oldEditor != nullptr)
        waitWhileInRender();

    // Release stores pair with the acquire loads in getEditor and getRoot, which callers on any
    // thread use.
    m_editor.store (editor, std::memory_order_release);
    m_root.store (newRoot, std::memory_order_release);
}

ZuJuceProcessorBase* ZuOglComponentUser::getProcessor() const noexcept
{
    auto* editor = getEditor();
    return editor != nullptr ? editor->getProcessor() : nullptr;
}

void ZuOglComponentUser::waitWhileInRender() const noexcept
{
    // Polls rather than blocks; returns at once when the flag is clear.
    while (isInRender())
        juce::Thread::sleep (1);
}

// The lock is chosen at construction, so the same lock is exited even if the root changes
// meanwhile.
ZuOglComponentUser::ScopedRenderLock::ScopedRenderLock (const ZuOglComponentUser& user) noexcept
    : m_lock (user.getRoot() != nullptr ? &user.getRoot()->getRenderLock() : nullptr)
{
    if (m_lock != nullptr)
        m_lock->enter();
}

ZuOglComponentUser::ScopedRenderLock::~ScopedRenderLock()
{
    if (m_lock != nullptr)
        m_lock->exit();
}

//==============================================================================
void ZuOglComponentUser::applyState()
{
    if (auto* root = getRoot())
        root->applyRenderState();
}

void ZuOglComponentUser::setColour (juce::uint32 colour)
{
    if (auto* root = getRoot())
        root->getWantedState().colour = colour;
}

void ZuOglComponentUser::setCapability (GLenum capability, bool enabled)
{
    auto* root = getRoot();
    if (root == nullptr)
        return;

    auto& wanted = root->getWantedState();
    const juce::uint8 value = enabled ? 1 : 0;
    // Stores 1 or 0 into the matching flag; any other capability leaves the wanted state
    // unchanged.
    if (capability == GL_BLEND)
        wanted.blend = value;
    else if (capability == GL_SCISSOR_TEST)
        wanted.scissor = value;
    else if (capability == GL_TEXTURE_2D)
        wanted.texture = value;
}

void ZuOglComponentUser::setLineWidth (float width)
{
    if (auto* root = getRoot())
        root->getWantedState().lineWidth = width;
}

void ZuOglComponentUser::setBlendFunc (GLenum source, GLenum destination)
{
    if (auto* root = getRoot())
    {
        root->getWantedState().blendSource = (juce::int32) source;
        root->getWantedState().blendDestination = (juce::int32) destination;
    }
}

void ZuOglComponentUser::fillRect (juce::Rectangle<int> area, juce::uint32 colour)
{
    setColour (colour);
    fillRectCurrentColour (area);
}

void ZuOglComponentUser::fillRectCurrentColour (juce::Rectangle<int> area)
{
    applyState();
    // glRecti takes two opposite corners, so right and bottom are exclusive edges.
    ZuOglFunctions::current().glRecti (area.getX(), area.getY(), area.getRight(), area.getBottom());
}

void ZuOglComponentUser::drawRect (juce::Rectangle<int> area)
{
    auto& gl = ZuOglFunctions::current();
    const int x = area.getX(), y = area.getY(), r = area.getRight(), b = area.getBottom();

    // For area (x 10, y 20, w 30, h 40): top (10,20)-(40,21), bottom (10,59)-(40,60), left
    // (10,20)-(11,60), right (39,20)-(40,60). The corner pixels are covered twice.
    applyState();
    gl.glRecti (x, y, r, y + 1);
    applyState();
    gl.glRecti (x, b - 1, r, b);
    applyState();
    gl.glRecti (x, y, x + 1, b);
    applyState();
    gl.glRecti (r - 1, y, r, b);
}

void ZuOglComponentUser::drawGlLine (juce::Point<int> from, juce::Point<int> to)
{
    auto& gl = ZuOglFunctions::current();
    applyState();
    gl.glBegin (GL_LINES);
    gl.glVertex2i (from.x, from.y);
    gl.glVertex2i (to.x, to.y);
    gl.glEnd();
}

void ZuOglComponentUser::drawGradientLine (juce::Point<int> from, juce::uint32 fromColour, juce::Point<int> to, juce::uint32 toColour)
{
    auto& gl = ZuOglFunctions::current();

    // Only colours may change between glBegin and glEnd: the rest goes first.
    setColour (fromColour);
    applyState();
    gl.glBegin (GL_LINES);
    vertex (from);
    setColour (toColour);
    vertex (to);
    gl.glEnd();
}

void ZuOglComponentUser::fillGradientRect (juce::Rectangle<int> area, juce::uint32 topLeft, juce::uint32 topRight, juce::uint32 bottomLeft, juce::uint32 bottomRight)
{
    auto& gl = ZuOglFunctions::current();

    setColour (topLeft);
    applyState();
    gl.glBegin (GL_QUADS);
    vertex (area.getTopLeft());
    setColour (topRight);
    vertex (area.getTopRight());
    setColour (bottomRight);
    vertex (area.getBottomRight());
    setColour (bottomLeft);
    vertex (area.getBottomLeft());
    gl.glEnd();
}

void ZuOglComponentUser::vertex (juce::Point<float> point)
{
    // Forwards to the float overload, which applies the state.
    vertex (point.x, point.y);
}

void ZuOglComponentUser::vertex (juce::Point<int> point)
{
    applyState();
    ZuOglFunctions::current().glVertex2i (point.x, point.y);
}

void ZuOglComponentUser::vertex (float x, float y)
{
    applyState();
    ZuOglFunctions::current().glVertex2f (x, y);
}

void ZuOglComponentUser::drawTextureNinePatch (ZuOglComponentTexture& texture, int cornerWidth, int cornerHeight, juce::Rectangle<int> area)
{
    const auto& image = texture.getImage();
    const auto imageWidth = (float) image.getWidth();
    const auto imageHeight = (float) image.getHeight();
    // Returns before upload(), so an empty image neither binds nor changes the wanted state.
    if (imageWidth < 1.0f || imageHeight < 1.0f)
        return;

    // upload() binds the texture and wants texturing; applyState then switches GL to that state
    // before glBegin.
    texture.upload (getRoot());
    applyState();

    // For a 32-pixel-wide image with corner 8 over x 0..100: xs = 0, 8, 92, 100 and us = 0, 0.25,
    // 0.75, 1. The corner columns thus keep 8 texels over 8 pixels. The full 0..1 range is used,
    // whatever setUsedSize says.
    const int xs[] = { area.getX(), area.getX() + cornerWidth, area.getRight() - cornerWidth, area.getRight() };
    const int ys[] = { area.getY(), area.getY() + cornerHeight, area.getBottom() - cornerHeight, area.getBottom() };
    const float us[] = { 0.0f, (float) cornerWidth / imageWidth, (imageWidth - (float) cornerWidth) / imageWidth, 1.0f };
    const float vs[] = { 0.0f, (float) cornerHeight / imageHeight, (imageHeight - (float) cornerHeight) / imageHeight, 1.0f };

    auto& gl = ZuOglFunctions::current();
    gl.glBegin (GL_QUADS);
    // Nine quads of four vertices, 36 vertices in one glBegin/glEnd.
    for (int column = 0; column < 3; ++column)
    {
        for (int row = 0; row < 3; ++row)
        {
            gl.glTexCoord2f (us[column], vs[row]);
            gl.glVertex2i (xs[column], ys[row]);
            gl.glTexCoord2f (us[column + 1], vs[row]);
            gl.glVertex2i (xs[column + 1], ys[row]);
            gl.glTexCoord2f (us[column + 1], vs[row + 1]);
            gl.glVertex2i (xs[column + 1], ys[row + 1]);
            gl.glTexCoord2f (us[column], vs[row + 1]);
            gl.glVertex2i (xs[column], ys[row + 1]);
        }
    }
    gl.glEnd();
}

void setClearColour (juce::uint32 colour)
{
    // For example, 0xff336699 gives red 0.2, green 0.4, blue 0.6, alpha 1.0.
    const juce::Colour c (colour);
    ZuOglFunctions::current().glClearColor (c.getFloatRed(), c.getFloatGreen(), c.getFloatBlue(), c.getFloatAlpha());
}
