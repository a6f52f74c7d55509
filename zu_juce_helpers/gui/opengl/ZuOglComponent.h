#pragma once

#include "core/system/ZuClock.h"
#include "gui/opengl/ZuOglComponentUser.h"
#include "gui/opengl/ZuOglContextStarter.h"
#include "gui/opengl/ZuOglFramePacer.h"
#include "gui/opengl/ZuOglRenderState.h"
#include "gui/opengl/ZuOglScreenWatcher.h"

#include <array>
#include <memory>
#include <vector>

class ZuJuceOglFont;
class ZuJuceOglFontMetrics;

/**
    The one OpenGL surface of an editor: owns the juce::OpenGLContext attached
    to itself and renders it, drawing the editor's background texture and then
    every ZuOglChildComponent among its children, depth first, with
    immediate-mode OpenGL 1.x (JUCE's default compatibility context).

    It also owns what every drawn object shares: the nine bitmap fonts (made
    by setEditor), the registry of textures that hold a GL name in this
    context, the render lock, the render-state cache, and the clock that all
    frame times come from.

    The editor (ZuJuceEditorBase) holds the root as a member that fills it. It
    enables rendering once its controls exist, raises the viewport refresh
    flag when it is resized, holds the render lock while it changes what
    frames read, and provides the frame's hooks (startGuiTimer,
    renderBeforeChildren, renderOverlay). A product editor's destructor calls
    detachContext() first of all.

    Repainting is continuous, and the render loop paces itself
    (ZuOglFramePacer): renderOpenGL waits until the next frame is due, at
    most one per display refresh whatever the driver does with the swap
    interval, and draws nothing while the root is off screen (its window
    hidden or minimised: ZuOglScreenWatcher). The first frame after it comes
    back is drawn at once; each frame's elapsed time covers all the time
    since the last one drawn, so what moves with the clock shows the present.

    The context is not attached by the constructor: ZuOglContextStarter does
    it once the root is on screen and the driver probe says that OpenGL
    works, and makes it again while it fails. Without OpenGL the root draws
    nothing and the editor shows what it can without it.

    Threads:
    - JUCE's render thread: newOpenGLContextCreated, renderOpenGL and, through
      them, every child's renderGL and the editor's render hooks. A frame only
      tries the render lock and is skipped (counted in getNumFramesSkipped)
      while another thread holds it; the next frame's elapsed time then covers
      the skipped ones. The render thread never waits for another thread:
      its only wait is the pacer's timed one, which the message thread cuts
      short but never prolongs.
    - openGLContextClosing: wherever JUCE closes the context (with JUCE 7 the
      message thread inside detach, with the context current), under the
      render lock.
    - Message thread: construction, destruction, setEditor, the fonts,
      setBackgroundTexture, detachContext, updateScreenState, and the flags
      below (which are atomic, so any thread may set them).
    - The texture registry has its own lock; any thread.
    - getNumFramesDrawn / getNumFramesSkipped / getNumFramesOffScreen: any
      thread.

    @see ZuOglChildComponent, ZuOglComponentTexture, ZuJuceOglFont
*/
class ZuOglComponent : public juce::Component,
                       public ZuOglComponentUser,
                       public juce::OpenGLRenderer
{
public:
    /** The nine fonts, by slot: pixel sizes 10, 11, 12, 14, 18, 20, 22, 24, 28. */
    enum FontSlot
    {
        fontText10 = 0,
        fontText11,
        fontText12,
        fontText14,
        fontText18,
        fontText20,
        fontText22,
        fontText24,
        fontText28,
        numFonts
    };

    // Both bases have a setColour: JUCE's by colour id, ours the wanted GL colour.
    using juce::Component::setColour;
    using ZuOglComponentUser::setColour;

    /** Builds the context and attaches it to this component.
        @param clock the time source of every frame; must outlive the root. */
    explicit ZuOglComponent (const ZuClock& clock = ZuClock::getDefault());
    ~ZuOglComponent() override;

    //==============================================================================
    /** Returns null; nothing calls it. */
    virtual void* reservedQuery();

    /** Detaches the OpenGL context under the render lock, for good: children
        release their GL resources and every registered texture is deleted
        (openGLContextClosing) before this returns, and the context is never
        attached again. */
    virtual void detachContext();

    /** Does nothing; nothing calls it. */
    virtual void reservedHook();

    /** Returns true; nothing calls it. */
    virtual bool reservedFlag();

    /** Viewport over the component, and a projection with the origin at the
        top left and y growing downwards, in component pixels (an identity
        projection while the width or height is 0). */
    virtual void setupViewport();

    /** Draws the background texture over the whole component, if one is set. */
    virtual void drawBackground (juce::uint32 elapsedMs);

    //==============================================================================
    // juce::OpenGLRenderer
    void newOpenGLContextCreated() override;

    /** JUCE's render callback: waits for the pacer (until the next frame is
        due; off screen, a period, drawing nothing), then renderFrame(). */
    void renderOpenGL() override;

    void openGLContextClosing() override;

    /** One frame now, without pacing: what renderOpenGL draws once a frame is
        due. Benchmarks and tests that draw frames on their own call it. */
    void renderFrame();

    //==============================================================================
    /** Stores the editor (root := this), then deletes the nine fonts and makes
        them anew, each with its metrics and its sheet decoded from the
        product's resources; under the render lock. The editor base calls it
        once, from its constructor. */
    void setEditor (ZuOglEditor* editor) override;

    /** Drawn over the whole root first in every frame; not owned. A texture
        is named "<ZuOglComponent background>". Under the render lock. */
    void setBackgroundTexture (ZuOglComponentTexture* texture);
    ZuOglComponentTexture* getBackgroundTexture() const noexcept { return m_backgroundTexture; }

    /** A font by slot, or null before setEditor (or for a slot out of range). */
    ZuJuceOglFont* getFont (int slot) const noexcept;

    /** The font of a font user that chose none: the 14-pixel one. */
    ZuJuceOglFont* getDefaultFont() const noexcept { return getFont (fontText14); }

    /** Pixel size, resource name and metrics of a slot (0 .. numFonts - 1). */
    static int getFontPixelSize (int slot) noexcept;
    static const char* getFontResourceName (int slot) noexcept;
    static const ZuJuceOglFontMetrics& getFontMetrics (int slot) noexcept;

    //==============================================================================
    /** Frames draw nothing until the product editor enables them, last thing
        in its constructor. */
    void setRenderingEnabled (bool shouldRender) noexcept { m_renderingEnabled.store (shouldRender, std::memory_order_release); }
    bool isRenderingEnabled() const noexcept { return m_renderingEnabled.load (std::memory_order_acquire); }

    /** Makes the next frame redo the context set-up (viewport, projection,
        fixed settings, every texture uploaded again). The editor raises it in
        resized. The frame takes the flag with one exchange, so a resize during
        a frame is never lost. */
    void setViewportRefreshPending() noexcept { m_viewportRefreshPending.store (true, std::memory_order_release); }
    bool isViewportRefreshPending() const noexcept { return m_viewportRefreshPending.load (std::memory_order_acquire); }

    /** Held by every frame (tried) and by writers that change what frames
        read (entered). Re-entrant. */
    const juce::CriticalSection& getRenderLock() const noexcept { return m_renderLock; }

    juce::OpenGLContext& getContext() noexcept { return m_context; }

    /** Attaches the context once the root is on screen and the driver works,
        and again while it fails (ZuOglContextStarter): its state, its reason,
        and onStateChanged for the editor. */
    ZuOglContextStarter& getContextStarter() noexcept { return m_starter; }

    /** Whether this root's context is current on the calling thread (through
        the GL table): the check before any GL object is made or deleted. */
    bool isContextCurrent() const noexcept;

    const ZuClock& getClock() const noexcept { return m_clock; }

    /** The render loop's pacer: its on-screen state and frame period. */
    ZuOglFramePacer& getFramePacer() noexcept { return m_pacer; }

    /** Works out again whether the root is on screen (the editor calls it as
        it paints: a window shown again is exposed, then painted, and its
        first frame follows at once). Message thread. */
    void updateScreenState() { m_screenWatcher.update(); }

    juce::uint64 getNumFramesDrawn() const noexcept { return m_framesDrawn.load (std::memory_order_acquire); }
    juce::uint64 getNumFramesSkipped() const noexcept { return m_framesSkipped.load (std::memory_order_acquire); }

    /** Render callbacks that waited a period off screen and drew nothing. */
    juce::uint64 getNumFramesOffScreen() const noexcept { return m_framesOffScreen.load (std::memory_order_acquire); }

    //==============================================================================
    // The texture registry: textures holding a GL name made in this context.

    /** False for null or a texture already registered. */
    bool registerTexture (ZuOglComponentTexture* texture);

    /** Removes the first entry equal to the texture; false for null or absent. */
    bool unregisterTexture (ZuOglComponentTexture* texture);

    int getNumRegisteredTextures() const;
    bool isTextureRegistered (const ZuOglComponentTexture* texture) const;

    //==============================================================================
    // The render-state cache (render thread, inside a frame); see ZuOglRenderStateCache.
    void applyRenderState() noexcept { m_renderState.apply (ZuOglFunctions::current()); }
    void resetRenderState() noexcept { m_renderState.reset (ZuOglFunctions::current()); }
    void invalidateRenderState() noexcept { m_renderState.invalidate (ZuOglFunctions::current()); }
    void saveRenderState() noexcept { m_renderState.save(); }
    void restoreRenderState() noexcept { m_renderState.restore(); }

    /** What the next draw call wants; drawing code writes it, then applies. */
    ZuOglRenderState& getWantedState() noexcept { return m_renderState.getWanted(); }
    const ZuOglRenderState& getAppliedState() const noexcept { return m_renderState.getApplied(); }

private:
    void detachUnderRenderLock();
    juce::String describeOwner() const;

    const ZuClock& m_clock;
    ZuOglComponentTexture* m_backgroundTexture = nullptr;
    double m_lastFrameMs;
    juce::CriticalSection m_textureRegistryLock;
    std::vector<ZuOglComponentTexture*> m_textures;
    std::array<std::unique_ptr<ZuJuceOglFont>, numFonts> m_fonts;
    std::atomic<bool> m_viewportRefreshPending { false };
    juce::CriticalSection m_renderLock;
    std::atomic<bool> m_renderingEnabled { false };
    std::atomic<juce::uint64> m_framesDrawn { 0 };
    std::atomic<juce::uint64> m_framesSkipped { 0 };
    std::atomic<juce::uint64> m_framesOffScreen { 0 };
    ZuOglFramePacer m_pacer;
    juce::OpenGLContext m_context;
    ZuOglRenderStateCache m_renderState;
    ZuOglScreenWatcher m_screenWatcher { *this, m_pacer };
    ZuOglContextStarter m_starter { *this,
                                    { [this] { m_context.attachTo (*this); }, [this] { detachUnderRenderLock(); } },
                                    [this] { return describeOwner(); },
                                    ZuOglContextStarter::getDefaultClock() };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuOglComponent)
};
