#pragma once

#include "gui/controls/ZuJuceAnimatedColour.h"
#include "gui/controls/ZuJuceControl.h"
#include "gui/fonts/ZuJuceOglFontUser.h"
#include "gui/opengl/ZuOglComponentTexture.h"

#include <array>
#include <vector>

/**
    A control that can show things: text in the bitmap fonts, up to four
    state images as textures, a hover cross-fade of overlay images, a
    one-pixel border in a fading colour, and a background colour for derived
    classes. Buttons, text fields and selectors derive from it.

    State images follow one convention in the whole family: 0 the look of
    state 0 ("off"), 1 of state 1 ("on"), 2 the hover overlay of state 0,
    3 the hover overlay of state 1. updateAppearance (derived classes) puts
    the right ones into the main and overlay textures.

    The overlay fade moves once per drawn frame: up by the fade-in step while
    hovered, down by the fade-out step otherwise (10 frames at 0.1). A flash
    (startFlash) rises to full and falls back on its own.

    Hovering a control highlights the buttons of its hover group (the owner
    fills it), unless hover effects are off or the control is dimmed.

    Threads: setters on the message thread; those that change what frames
    read (images, the fade area, the hover group, texts of derived classes)
    take the root's render lock themselves. drawFadeImage, drawText and
    paintBorderGL on the render thread inside the owner's paintGL; the
    software paints (paintText, paintBorder) on the message thread. The
    hover flags and the fade level are relaxed atomics shared by both.

    @see ZuJuceButton
*/
class ZuJuceControlWithHelpers : public ZuJuceControl,
                                 public ZuJuceOglFontUser
{
public:
    explicit ZuJuceControlWithHelpers (const juce::String& name);
    ~ZuJuceControlWithHelpers() override;

    // Both bases have a setColour: JUCE's by colour id, ours the wanted GL colour.
    using juce::Component::setColour;
    using ZuOglComponentUser::setColour;

    /** Passes the editor on to the textures; a first root starts the border
        fade (white to grey over 100 ms on that root's clock). */
    void setEditor (ZuOglEditor* editor) override;

    //==============================================================================
    /** Index 0-3: that state image, then updateAppearance; 4: each of 0-3 in
        turn; any other index: nothing. */
    virtual void setImage (const juce::Image& image, int index);

    virtual void setBackgroundColour (juce::uint32 colour);

    /** Render thread: one step of the overlay fade, then the overlay of the
        off (true) or on state over the fade area at the fade level. */
    virtual void drawFadeImage (bool stateIsOff);

    /** Software counterpart of drawFadeImage; empty. */
    virtual void paintFadeImage (bool stateIsOff, juce::Graphics& g);

    /** Main texture := state image index, or image 0 when that one is null;
        nothing when both are null or the index is outside 0-3. */
    virtual void selectMainTexture (int index);

    /** Overlay textures := images 2 and 3 when state image index is set;
        else main texture := image 0 when that is set. */
    virtual void selectOverlayTextures (int index);

    /** Render thread: the text with the bitmap font over the control (or its
        inset area), in the given colour or the text colour, at the draw
        alpha while dimmed or disabled. */
    virtual void drawText (const juce::String& text, const juce::uint32* colour);

    /** Software: the text with juce::Graphics, centred in an area 140 pixels
        wider and 80 taller than the control (justification code 0: left in
        the bounds). */
    virtual void paintText (juce::Graphics& g, const juce::String& text, const juce::uint32* colour);

    //==============================================================================
    /** The 1-pixel border in the border fade's colour (render thread). */
    void paintBorderGL();

    /** The border with juce::Graphics. */
    void paintBorder (juce::Graphics& g);

    /** Frames 0 and 1 of a two-frame strip become state images 0 and 1. */
    void setFilmStripImage (const juce::Image& strip);

    /** State images 0 and 1 trade places (blinking). */
    void swapOnOffImages();

    /** State images 2 and 3 trade places, then updateAppearance. */
    void swapOverlayImages();

    /** Sets or clears the group highlight of every button in the hover group. */
    void setGroupHighlight (bool highlighted);

    /** Uploads (and binds) a texture with this control's root. */
    void uploadTexture (ZuOglComponentTexture& texture);

    /** Puts state image 0 (or nothing) back into the main texture, between frames. */
    void resetMainTexture();

    /** A one-shot overlay: rises at inStep per frame to full, falls at
        outStep to 0, then the normal steps return. */
    void startFlash (float inStep, float outStep);

    //==============================================================================
    /** A state image (a null image for an index outside 0-3). */
    juce::Image getStateImage (int index) const;
    bool hasStateImage (int index) const noexcept { return juce::isPositiveAndBelow (index, 4) && m_stateImages[(size_t) index].isValid(); }
    ZuOglComponentTexture& getMainTexture() noexcept { return m_mainTexture; }
    const ZuOglComponentTexture& getMainTexture() const noexcept { return m_mainTexture; }
    ZuOglComponentTexture& getOverlayTexture (bool stateIsOff) noexcept { return stateIsOff ? m_overlayTextureOff : m_overlayTextureOn; }

    bool hasBorder() const noexcept { return m_border.load (std::memory_order_relaxed); }
    void setBorder (bool shouldDraw) noexcept { m_border.store (shouldDraw, std::memory_order_relaxed); }

    bool isHovered() const noexcept { return m_hovered.load (std::memory_order_relaxed); }
    bool isFlashing() const noexcept { return m_flash.load (std::memory_order_relaxed); }
    float getFadeLevel() const noexcept { return m_fadeLevel.load (std::memory_order_relaxed); }

    bool areHoverEffectsOff() const noexcept { return m_hoverEffectsOff.load (std::memory_order_relaxed); }
    void setHoverEffectsOff (bool shouldBeOff) noexcept { m_hoverEffectsOff.store (shouldBeOff, std::memory_order_relaxed); }

    bool pulsesText() const noexcept { return m_pulseText.load (std::memory_order_relaxed); }
    void setPulseText (bool shouldPulse) noexcept { m_pulseText.store (shouldPulse, std::memory_order_relaxed); }

    void setFadeSteps (float inStep, float outStep) noexcept;
    float getFadeInStep() const noexcept { return m_fadeInStep.load (std::memory_order_relaxed); }
    float getFadeOutStep() const noexcept { return m_fadeOutStep.load (std::memory_order_relaxed); }

    /** Where the overlay is drawn; empty (the default) draws none. */
    void setFadeArea (juce::Rectangle<int> area);
    juce::Rectangle<int> getFadeArea() const noexcept { return m_fadeArea; }

    juce::uint32 getBackgroundColour() const noexcept { return m_backgroundColour.load (std::memory_order_relaxed); }

    /** Text 10 pixels in from the sides and 2 down from the top. */
    void setInsetText (bool shouldInset) noexcept { m_insetText.store (shouldInset, std::memory_order_relaxed); }
    bool hasInsetText() const noexcept { return m_insetText.load (std::memory_order_relaxed); }

    /** Added to the text area; (0, 1) by default. */
    void setTextOffset (juce::Point<int> offset);
    juce::Point<int> getTextOffset() const noexcept { return m_textOffset; }

    /** Not owned; buttons among them follow this control's hover. */
    void addToHoverGroup (juce::Component* component);
    const std::vector<juce::Component*>& getHoverGroup() const noexcept { return m_hoverGroup; }

    /** The border colour now (render thread, or under the render lock). */
    juce::Colour getBorderColour();

    /** The border fades from its colour now to this one (hover borders). */
    void fadeBorderTo (juce::Colour colour, int durationMs);

    //==============================================================================
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

protected:
    /** One frame of the overlay fade (drawFadeImage and its overrides). */
    void stepOverlayFade() noexcept;

    /** The text area of drawText before the text offset: the local bounds,
        or their inset part. */
    juce::Rectangle<int> getTextArea() const noexcept;

    /** For controls that prepare their texts on the message thread: without
        a chosen font, takes the root's default one (under the render lock)
        and calls fontChanged, so that no frame has to choose it. */
    void chooseDefaultFont();

    /** The chosen font, else the root's default one (null without a root). */
    ZuJuceOglFont* getLayoutFont() const noexcept;

private:
    std::atomic<bool> m_border { false };
    std::atomic<float> m_savedFadeInStep { 0.1f };
    std::atomic<float> m_savedFadeOutStep { 0.1f };
    std::atomic<bool> m_flash { false };
    std::atomic<bool> m_pulseText { false };
    std::atomic<bool> m_hoverEffectsOff { false };
    std::atomic<bool> m_hovered { false };
    std::atomic<float> m_fadeLevel { 0.0f };
    juce::Rectangle<int> m_fadeArea;
    std::atomic<float> m_fadeOutStep { 0.1f };
    std::atomic<float> m_fadeInStep { 0.1f };
    std::atomic<juce::uint32> m_backgroundColour { 0 };
    ZuOglComponentTexture m_mainTexture;
    std::array<juce::Image, 4> m_stateImages;
    ZuOglComponentTexture m_overlayTextureOff;
    ZuOglComponentTexture m_overlayTextureOn;
    ZuJuceAnimatedColour m_borderFade;
    std::atomic<bool> m_insetText { false };
    juce::Point<int> m_textOffset { 0, 1 };
    std::vector<juce::Component*> m_hoverGroup;
    ZuJuceOglTextMarkup m_drawMarkup; // drawText's copy, kept so that frames reuse its room

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceControlWithHelpers)
};
