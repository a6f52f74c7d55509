#pragma once

#include "gui/buttons/ZuJuceButton.h"

/**
    A button drawn as a rounded rectangle in a fading background colour, with
    an optional centred image and a text in black or white, whichever reads
    better on the background (contrastTextColourFor).

    Four looks: off, on, off hovered, on hovered, each with a background
    colour, an image colour (used when image colour is on, else the image
    takes the text colour) and an image. The background and image colours
    fade to the look's colours over 100 ms on the toolkit's clock. Which
    colours are lit is isLit (derived buttons override it); which image is lit
    is whether the value is not 0.

    The rounded shape is a white nine-patch from the process-wide shape cache
    (ZuJuceShapeCache::filled) for the corner radius and square-corners mask
    (1 left, 2 right, 4 top, 8 bottom: those sides keep square corners).

    Threads: as ZuJuceButton. The look setters are message-thread and take
    the render lock; the fades live on the render thread.

    @see ZuJuceShapeCache
*/
class ZuJuceRoundedButton : public ZuJuceButton
{
public:
    /** The four looks. */
    enum Look
    {
        offLook = 0,
        onLook,
        offHoveredLook,
        onHoveredLook,
        numLooks
    };

    explicit ZuJuceRoundedButton (const juce::String& name, int cornerRadius = 4);
    ~ZuJuceRoundedButton() override;

    void setEditor (ZuOglEditor* editor) override;

    //==============================================================================
    /** Takes the shape for the radius and mask from the cache when it is dirty. */
    virtual void rebuildShape();

    /** The text of the current state in the given colour (render thread). */
    virtual void drawStateText (const juce::uint32* colour);

    /** Whether the lit colours show: the value is not 0. */
    virtual bool isLit() const;

    //==============================================================================
    void setCornerRadius (int radius) noexcept;
    int getCornerRadius() const noexcept { return m_cornerRadius.load (std::memory_order_relaxed); }

    /** Sides that keep square corners (1 left, 2 right, 4 top, 8 bottom). */
    void setSquareCornersMask (int mask) noexcept;
    int getSquareCornersMask() const noexcept { return m_squareCornersMask.load (std::memory_order_relaxed); }

    bool isShapeDirty() const noexcept { return m_shapeDirty.load (std::memory_order_relaxed); }

    void setLookColour (Look look, juce::uint32 background) noexcept;
    void setLookImageColour (Look look, juce::uint32 imageColour) noexcept;
    void setLookImage (Look look, const juce::Image& image);
    void setImageColourUsed (bool shouldUse) noexcept { m_imageColourUsed.store (shouldUse, std::memory_order_relaxed); }

    juce::uint32 getLookColour (Look look) const noexcept;

    /** The current faded background colour (render thread). */
    juce::Colour getCurrentBackground();

    /** The shape nine-patch texture (for tests and derived drawing). */
    ZuOglComponentTexture& getShapeTexture() noexcept { return m_shapeTexture; }

    //==============================================================================
    void paintGL (juce::uint32 elapsedMs) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    /** The process-wide filled shape (ZuJuceShapeCache::filled) of 2r x 2r. */
    static juce::Image getShapeImage (int radius, int squareCornersMask);

private:
    std::atomic<int> m_cornerRadius;
    std::atomic<int> m_squareCornersMask { 0 };
    std::atomic<bool> m_shapeDirty { true };
    std::atomic<bool> m_roundedHovered { false };
    ZuOglComponentTexture m_shapeTexture;
    std::array<std::atomic<juce::uint32>, numLooks> m_backgroundColours;
    std::atomic<bool> m_imageColourUsed { false };
    std::array<std::atomic<juce::uint32>, numLooks> m_imageColours;
    std::array<ZuOglComponentTexture, numLooks> m_imageTextures;
    ZuJuceAnimatedColour m_backgroundFade;
    ZuJuceAnimatedColour m_imageFade;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceRoundedButton)
};

/** Opaque white or opaque black, whichever reads better on the colour:
    white while the perceived brightness, trunc (sqrt (0.241 R² + 0.691 G² +
    0.068 B²) × 255) with channels in 0..1, is 130 or less. */
juce::Colour contrastTextColourFor (juce::Colour background) noexcept;
