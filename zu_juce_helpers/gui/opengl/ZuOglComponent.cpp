#include "gui/opengl/ZuOglComponent.h"

#include "core/processor/ZuJuceProcessorBase.h"
#include "gui/opengl/ZuOglEditor.h"
#include "gui/fonts/ZuJuceOglFont.h"
#include "gui/fonts/ZuJuceOglFontTables.h"
#include "gui/opengl/ZuOglChildComponent.h"
#include "gui/opengl/ZuOglComponentTexture.h"

#include <algorithm>

using namespace juce::gl;

namespace
{
struct FontSlotInfo
{
    int pixelSize;
    const char* resourceName;
    const ZuJuceOglFontMetrics& metrics;
};

const FontSlotInfo fontSlots[ZuOglComponent::numFonts] = {
    { 10, "FONT_FontText10_png", zu::fonts::fontText10 },
    { 11, "FONT_FontText11_png", zu::fonts::fontText11 },
    { 12, "FONT_FontText12_png", zu::fonts::fontText12 },
    { 14, "FONT_FontText14_png", zu::fonts::fontText14 },
    { 18, "FONT_FontText18_png", zu::fonts::fontText18 },
    { 20, "FONT_FontText20_png", zu::fonts::fontText20 },
    { 22, "FONT_FontText22_png", zu::fonts::fontText22 },
    { 24, "FONT_FontText24_png", zu::fonts::fontText24 },
    { 28, "FONT_FontText28_png", zu::fonts::fontText28 },
};

// Room for every texture an editor uploads, so that registering in a frame
// does not allocate.
constexpr size_t expectedTextures = 256;
} // namespace

ZuOglComponent::ZuOglComponent (const ZuClock& clock)
    : m_clock (clock),
      m_lastFrameMs (clock.getMilliseconds()),
      m_pacer (clock)
{
    m_textures.reserve (expectedTextures);

    // Attached by the starter, once the root is on screen and the driver works.
    m_context.setRenderer (this);
    m_context.setComponentPaintingEnabled (false);
    m_context.setContinuousRepainting (true);

    // A host that unmaps the window and maps it again tells JUCE nothing:
    // the screen watcher finds out, and the starter may try again.
    m_screenWatcher.onScreenChanged = [this] (bool) { m_starter.update(); };
}

ZuOglComponent::~ZuOglComponent()
{
    // Normally detached already by the editor; then there is nothing left to do.
    m_screenWatcher.onScreenChanged = nullptr;
    m_starter.stop();
}

//==============================================================================
void* ZuOglComponent::reservedQuery() { return nullptr; }

void ZuOglComponent::reservedHook() {}

bool ZuOglComponent::reservedFlag() { return true; }

void ZuOglComponent::detachContext()
{
    m_starter.stop();
}

void ZuOglComponent::detachUnderRenderLock()
{
    // The render thread may be waiting for its next frame: detach waits for
    // it, so cut the wait short first.
    m_pacer.wake();
    const juce::ScopedLock lock (m_renderLock);
    m_context.detach();
}

juce::String ZuOglComponent::describeOwner() const
{
    auto* editor = getEditor();
    auto* processor = editor != nullptr ? editor->getProcessor() : nullptr;
    return processor != nullptr ? "the editor of " + processor->getName() : juce::String ("an editor");
}

void ZuOglComponent::setupViewport()
{
    auto& gl = ZuOglFunctions::current();
    const int w = getWidth(), h = getHeight();

    // The surface has the component's size times the display scale; the
    // projection below stays in component pixels.
    const auto scale = m_context.getRenderingScale();
    gl.glViewport (0, 0, juce::roundToInt (w * scale), juce::roundToInt (h * scale));
    gl.glMatrixMode (GL_PROJECTION);
    gl.glLoadIdentity();

    if (w != 0 && h != 0)
    {
        // Column-major: origin at the top left, y growing downwards.
        const GLfloat pixelsToViewport[16] = { 2.0f / (float) w, 0, 0, 0, 0, -2.0f / (float) h, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1 };
        gl.glLoadMatrixf (pixelsToViewport);
        gl.glTranslatef ((float) -getX(), (float) -getY(), 0.0f);
    }

    gl.glMatrixMode (GL_MODELVIEW);
}

void ZuOglComponent::drawBackground (juce::uint32)
{
    if (m_backgroundTexture == nullptr)
        return;

    m_backgroundTexture->upload (this);
    if (m_backgroundTexture->getTextureName() != 0)
        m_backgroundTexture->draw ({ 0, 0, getWidth(), getHeight() });
}

//==============================================================================
void ZuOglComponent::newOpenGLContextCreated()
{
    m_starter.contextMade();

    // JUCE calls this outside any frame: a writer may hold the lock (a
    // resize, say). Never wait for it; let the next frame do the set-up.
    const juce::ScopedTryLock lock (m_renderLock);
    if (! lock.isLocked())
    {
        setViewportRefreshPending();
        return;
    }

    auto& gl = ZuOglFunctions::current();
    setupViewport();
    gl.glMatrixMode (GL_MODELVIEW);
    gl.glLoadIdentity();
    gl.glClearColor (0.0f, 0.0f, 0.0f, 1.0f);
    gl.glEnable (GL_LINE_SMOOTH);
    getWantedState().blendSource = (juce::int32) GL_SRC_ALPHA;
    getWantedState().blendDestination = (juce::int32) GL_ONE_MINUS_SRC_ALPHA;
    gl.glHint (GL_LINE_SMOOTH_HINT, GL_NICEST);
    gl.glTexEnvf (GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, (GLfloat) GL_MODULATE);
    gl.glPixelStorei (GL_UNPACK_ALIGNMENT, 4);

    const juce::ScopedLock registryLock (m_textureRegistryLock);
    for (auto* texture : m_textures)
        texture->markForUpload();
}

void ZuOglComponent::renderOpenGL()
{
    // Before the frame and its profiling: the wait is no part of the frame's
    // time (the info overlay's GUI graph shows what a frame costs).
    if (m_pacer.waitForFrame())
        renderFrame();
    else
        m_framesOffScreen.fetch_add (1, std::memory_order_release);
}

void ZuOglComponent::renderFrame()
{
    // 1. Nothing before the product editor enabled rendering.
    auto* editor = getEditor();
    if (! isRenderingEnabled() || editor == nullptr)
        return;

    // 2. A writer holds the lock: skip; the next frame's elapsed time covers this one.
    const juce::ScopedTryLock lock (m_renderLock);
    if (! lock.isLocked())
    {
        m_framesSkipped.fetch_add (1, std::memory_order_relaxed);
        m_pacer.retrySoon();
        return;
    }

    // 3.
    ZuJuceProfilerItem* profilerItem = nullptr;
    if (auto* processor = editor->getProcessor())
    {
        profilerItem = &processor->getProfiler().getItem (ZuJuceProfiler::editorRenderItem);
        profilerItem->start();
    }

    // 4. - 6.
    const double now = m_clock.getMilliseconds();
    if (! editor->isGuiTimerRunning())
        editor->startGuiTimer();
    if (m_viewportRefreshPending.exchange (false, std::memory_order_acq_rel))
        newOpenGLContextCreated();

    // 7. - 9.
    auto& gl = ZuOglFunctions::current();
    invalidateRenderState();
    gl.glLoadIdentity();
    editor->renderBeforeChildren();

    // 10. - 12. A clock set back gives 0, not four billion.
    const auto elapsed = (juce::uint32) juce::jmax ((juce::int64) 0, (juce::int64) (now - m_lastFrameMs));
    drawBackground (elapsed);
    for (auto* child : getChildren())
        if (auto* glChild = dynamic_cast<ZuOglChildComponent*> (child))
            glChild->renderGL (elapsed);

    // 13.
    if (getEditor() != nullptr)
    {
        resetRenderState();
        gl.glLoadIdentity();
        editor->renderOverlay();
    }

    // 14. - 16.
    m_lastFrameMs = now;
    if (profilerItem != nullptr)
        profilerItem->stop();
    m_framesDrawn.fetch_add (1, std::memory_order_release);
}

void ZuOglComponent::openGLContextClosing()
{
    const juce::ScopedLock lock (m_renderLock);

    for (auto* child : getChildren())
        if (auto* glChild = dynamic_cast<ZuOglChildComponent*> (child))
            glChild->contextClosing();

    const juce::ScopedLock registryLock (m_textureRegistryLock);
    for (auto* texture : m_textures)
        texture->deleteTexture();
    m_textures.clear();
}

//==============================================================================
void ZuOglComponent::setEditor (ZuOglEditor* editor)
{
    ZuOglComponentUser::setEditor (editor);

    // Every call, with the same editor or another (or none), makes the fonts anew.
    const juce::ScopedLock lock (m_renderLock);
    for (int slot = 0; slot < numFonts; ++slot)
    {
        m_fonts[(size_t) slot].reset();
        auto font = std::make_unique<ZuJuceOglFont>();
        font->setEditor (editor);
        font->setMetrics (&fontSlots[slot].metrics);
        font->getTexture().loadImage (fontSlots[slot].resourceName);
        m_fonts[(size_t) slot] = std::move (font);
    }
}

void ZuOglComponent::setBackgroundTexture (ZuOglComponentTexture* texture)
{
    const juce::ScopedLock lock (m_renderLock);
    m_backgroundTexture = texture;
    if (texture != nullptr)
        texture->setName ("<ZuOglComponent background>");
}

ZuJuceOglFont* ZuOglComponent::getFont (int slot) const noexcept
{
    return juce::isPositiveAndBelow (slot, (int) numFonts) ? m_fonts[(size_t) slot].get() : nullptr;
}

int ZuOglComponent::getFontPixelSize (int slot) noexcept
{
    return fontSlots[juce::jlimit (0, numFonts - 1, slot)].pixelSize;
}

const char* ZuOglComponent::getFontResourceName (int slot) noexcept
{
    return fontSlots[juce::jlimit (0, numFonts - 1, slot)].resourceName;
}

const ZuJuceOglFontMetrics& ZuOglComponent::getFontMetrics (int slot) noexcept
{
    return fontSlots[juce::jlimit (0, numFonts - 1, slot)].metrics;
}

bool ZuOglComponent::isContextCurrent() const noexcept
{
    return ZuOglFunctions::current().getCurrentContext() == &m_context;
}

//==============================================================================
bool ZuOglComponent::registerTexture (ZuOglComponentTexture* texture)
{
    if (texture == nullptr)
        return false;

    const juce::ScopedLock lock (m_textureRegistryLock);
    if (std::find (m_textures.begin(), m_textures.end(), texture) != m_textures.end())
        return false;

    m_textures.push_back (texture);
    return true;
}

bool ZuOglComponent::unregisterTexture (ZuOglComponentTexture* texture)
{
    if (texture == nullptr)
        return false;

    const juce::ScopedLock lock (m_textureRegistryLock);
    auto entry = std::find (m_textures.begin(), m_textures.end(), texture);
    if (entry == m_textures.end())
        return false;

    m_textures.erase (entry);
    return true;
}

int ZuOglComponent::getNumRegisteredTextures() const
{
    const juce::ScopedLock lock (m_textureRegistryLock);
    return (int) m_textures.size();
}

bool ZuOglComponent::isTextureRegistered (const ZuOglComponentTexture* texture) const
{
    const juce::ScopedLock lock (m_textureRegistryLock);
    return std::find (m_textures.begin(), m_textures.end(), texture) != m_textures.end();
}
