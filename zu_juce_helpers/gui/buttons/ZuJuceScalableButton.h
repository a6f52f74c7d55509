#pragma once

#include "gui/buttons/ZuJuceButton.h"
#include "gui/gradients/ZuJuceMultiGradientHelper.h"

/**
    A button that stretches its state image to any size as a nine-patch
    mesh: borders of fixed width and height keep their pixels, the middle
    stretches. Each of the four meshes (0 off, 1 on, 2 and 3 the hover
    overlays) takes its vertex colours from the button's fill colour of that
    index, or from a gradient (getStateGradient, setUseGradient): either the
    first four stop colours at the four grid lines (four-corner-colour mode),
    or extra grid lines at the stops' positions.

    The text is drawn only when it fits (unless always-draw-text is on).
    Hover effects are off by default. Without a state image the meshes have
    texture coordinates 0 and draw untextured.

    Meshes are built on the message thread (resized, setStateColour,
    rebuildMeshes) and drawn by the render thread without a lock: a frame
    takes a mesh out of its render slot (an atomic exchange with null) and
    puts it back after drawing; a rebuild swaps the new mesh into the slot
    only while the slot holds the current one, so it waits (yielding) while a
    frame draws that mesh. The owning references keep the old mesh alive
    until the swap.

    Threads: as ZuJuceButton; the mesh hand-off as above.

    @see ZuJuceMultiGradientHelper
*/
class ZuJuceScalableButton : public ZuJuceButton
{
public:
    /** One corner of a quad: component pixels, texture coordinates, ARGB. */
    struct Vertex
    {
        float x, y, u, v;
        juce::uint32 colour;
    };

    /** Top-left, top-right, bottom-right, bottom-left. */
    struct Quad
    {
        Vertex corners[4];
    };

    /** A mesh: the quads of one state. */
    class ImageInfo : public juce::ReferenceCountedObject
    {
    public:
        using Ptr = juce::ReferenceCountedObjectPtr<ImageInfo>;
        juce::Array<Quad> quads;
    };

    explicit ZuJuceScalableButton (const juce::String& name);

    /** With the product's image "<imageName>_png" as state image 0 (also
        shown, tinted, for the other states). */
    ZuJuceScalableButton (const juce::String& name, const juce::String& imageName);

    ~ZuJuceScalableButton() override;

    //==============================================================================
    /** "ResizableButton". */
    virtual juce::String getKindName() const;

    /** Fill colour of index (0-3, 4 = all) with use gradient off, then
        updateAppearance and, when the button has a size, that mesh anew. */
    void setStateColour (juce::uint32 colour, int index) override;

    /** The mesh of the state at the draw alpha (the main texture is bound). */
    void drawMainImage() override;

    /** One fade step; the overlay mesh of the state at the fade level. */
    void drawFadeImage (bool stateIsOff) override;

    /** Only a text that fits is drawn (or any, with always-draw-text). */
    void drawText (const juce::String& text, const juce::uint32* colour) override;

    /** Software: each quad's part of the main image into its rectangle. */
    void paintMainImage (juce::Graphics& g, bool fillAlphaWithBrush) override;

    void resized() override;
    juce::String getTypeName() const override { return "ZuJuceScalableButton"; }

    //==============================================================================
    /** Builds the four meshes for the current size (message thread). */
    void rebuildMeshes();

    /** Builds one mesh (0-3) and hands it to the render slot. */
    void rebuildMesh (int index);

    /** Left/right and top/bottom widths that do not stretch; 4 by default. */
    void setBorders (int horizontal, int vertical) noexcept;

    /** The stops of mesh index (0-3); rebuild after changing them. */
    ZuJuceMultiGradientHelper& getStateGradient (int index) noexcept { return m_stateGradients[(size_t) juce::jlimit (0, 3, index)]; }
    void setUseGradient (int index, bool shouldUse) noexcept;
    void setFourCornerColours (int index, bool fourCorners) noexcept;

    void setAlwaysDrawText (bool always) noexcept { m_alwaysDrawText.store (always, std::memory_order_relaxed); }
    void setWireframe (bool shouldDrawWireframe) noexcept { m_wireframe.store (shouldDrawWireframe, std::memory_order_relaxed); }
    bool isDrawingOverlay() const noexcept { return m_drawingOverlay.load (std::memory_order_relaxed); }

    /** The owned mesh of index (message thread). */
    ImageInfo::Ptr getMesh (int index) const;

protected:
    /** Takes mesh index out of its render slot (null while a frame holds it). */
    ImageInfo* takeMesh (int index) noexcept;

    /** Puts a taken mesh back. */
    void returnMesh (int index, ImageInfo* mesh) noexcept;

    /** Draws mesh index with every vertex alpha times alpha (render thread). */
    void drawMesh (int index, float alpha);

private:
    ImageInfo::Ptr buildMesh (int index) const;

    std::atomic<int> m_horizontalBorder { 4 };
    std::atomic<int> m_verticalBorder { 4 };
    std::array<ZuJuceMultiGradientHelper, 4> m_stateGradients;
    std::array<std::atomic<bool>, 4> m_useGradient;
    std::atomic<bool> m_alwaysDrawText { false };
    std::atomic<bool> m_drawingOverlay { false };
    std::atomic<bool> m_wireframe { false };
    std::array<std::atomic<bool>, 4> m_fourCornerColours;
    std::array<ImageInfo::Ptr, 4> m_meshes;
    std::array<std::atomic<ImageInfo*>, 4> m_renderSlots;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceScalableButton)
};
