#pragma once

#include "gui/opengl/ZuOglFunctions.h"

#include <atomic>

class ZuOglEditor;
class ZuJuceProcessorBase;
class ZuOglComponent;
class ZuOglComponentTexture;

/**
    The mix-in of every object that draws with OpenGL (child components,
    textures, fonts, the root itself): the editor it belongs to, that editor's
    GL root, the in-render flag, and the small drawing routines that the
    controls and displays share.

    Every drawing routine writes the root's wanted render state and applies it
    (ZuOglComponent::applyRenderState) before it emits anything; without a
    root it draws with whatever state OpenGL has. Coordinates are integer
    pixels in the current, component-local space; colours are packed ARGB.

    A class holding other users as members (textures, fonts, inner parts)
    overrides setEditor, calls this one and passes the editor on to each.

    Threads: setEditor on the message thread (and from a texture's first
    upload inside a frame); the drawing routines on the render thread inside a
    frame; getEditor, getRoot and getProcessor anywhere. Writers on other
    threads that change what a frame reads of this object (its texts, images,
    items, children, visibility, bounds) hold the root's render lock while
    they do it (ScopedRenderLock); a frame only tries that lock and is
    skipped while a writer holds it, so a writer waits one frame at most.

    @see ZuOglChildComponent, ZuOglComponent
*/
class ZuOglComponentUser
{
public:
    ZuOglComponentUser() = default;
    virtual ~ZuOglComponentUser();

    //==============================================================================
    /** Stores the editor and root := the editor's GL root (both null for
        null). Nothing happens when the editor is unchanged. Otherwise the
        change is made under the render lock of the old and the new root, so
        that no frame of either reads this object meanwhile. */
    virtual void setEditor (ZuOglEditor* editor);

    ZuOglEditor* getEditor() const noexcept { return m_editor.load (std::memory_order_acquire); }
    ZuOglComponent* getRoot() const noexcept { return m_root.load (std::memory_order_acquire); }

    /** The editor's processor, or null without an editor (or after the
        processor detached itself from the editor). */
    ZuJuceProcessorBase* getProcessor() const noexcept;

    /** Set by the render thread while this object's own drawing code runs. */
    bool isInRender() const noexcept { return m_inRender.load (std::memory_order_acquire); }

    /** Sleeps in 1 ms steps while the in-render flag is set. A poll, not a
        lock: writers use ScopedRenderLock. */
    void waitWhileInRender() const noexcept;

    /** Holds the render lock of the object's root, if it has one, for a
        writer that changes what frames read. Re-entrant. */
    class ScopedRenderLock
    {
    public:
        explicit ScopedRenderLock (const ZuOglComponentUser& user) noexcept;
        ~ScopedRenderLock();

    private:
        const juce::CriticalSection* m_lock;

        JUCE_DECLARE_NON_COPYABLE (ScopedRenderLock)
    };

    //==============================================================================
    // Drawing routines (render thread, inside a frame).

    /** wanted colour := colour, then the rectangle with glRecti. */
    void fillRect (juce::Rectangle<int> area, juce::uint32 colour);

    /** The rectangle with glRecti in the wanted colour. */
    void fillRectCurrentColour (juce::Rectangle<int> area);

    /** A 1-pixel outline in the wanted colour: four glRecti strips, top,
        bottom, left, right, the state applied before each. */
    void drawRect (juce::Rectangle<int> area);

    /** One GL_LINES line in the wanted colour. */
    void drawGlLine (juce::Point<int> from, juce::Point<int> to);

    /** One GL_LINES line whose ends have their own colours. */
    void drawGradientLine (juce::Point<int> from, juce::uint32 fromColour, juce::Point<int> to, juce::uint32 toColour);

    /** One GL_QUADS quad, vertices top-left, top-right, bottom-right,
        bottom-left, each in its corner's colour. */
    void fillGradientRect (juce::Rectangle<int> area, juce::uint32 topLeft, juce::uint32 topRight, juce::uint32 bottomLeft, juce::uint32 bottomRight);

    /** Applies the state, then one vertex: for code between its own
        glBegin and glEnd, where applying can only change the colour. */
    void vertex (juce::Point<float> point);
    void vertex (juce::Point<int> point);
    void vertex (float x, float y);

    /** applyRenderState on the root, if any. */
    void applyState();

    /** Wanted colour (packed ARGB). */
    void setColour (juce::uint32 colour);

    /** GL_BLEND, GL_SCISSOR_TEST or GL_TEXTURE_2D in the wanted state; other
        capabilities are ignored. */
    void setCapability (GLenum capability, bool enabled);

    void setLineWidth (float width);
    void setBlendFunc (GLenum source, GLenum destination);

    /** Uploads and binds the texture, then draws it stretched over the area
        as nine cells cut at the corner width and height: corners keep their
        size, edges stretch one way, the centre both. Cells go column by
        column, left first, each column top to bottom. Nothing without an
        image. */
    void drawTextureNinePatch (ZuOglComponentTexture& texture, int cornerWidth, int cornerHeight, juce::Rectangle<int> area);

protected:
    /** Frames set it around the object's own drawing (see ZuOglChildComponent::renderGL). */
    void setInRender (bool inRender) noexcept { m_inRender.store (inRender, std::memory_order_release); }

private:
    std::atomic<ZuOglComponent*> m_root { nullptr };
    std::atomic<ZuOglEditor*> m_editor { nullptr };
    std::atomic<bool> m_inRender { false };

    JUCE_DECLARE_NON_COPYABLE (ZuOglComponentUser)
};

/** glClearColor of a packed ARGB colour, each channel / 255 (render thread). */
void setClearColour (juce::uint32 colour);
