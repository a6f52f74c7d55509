#pragma once

#include "gui/controls/ZuJuceControlWithHelpers.h"
#include "gui/controls/ZuJuceHighlightLevel.h"

/**
    A linear slider: a rounded track (the shape cache's nine-patch), a filled
    part up to the value, and a thumb (state image 0) that follows the
    pointer. Horizontal sliders fill from the left, vertical ones from the
    bottom; inverted ones from the far end, centred ones from the middle.

    The track is the bounds less half the thumb at each end, so the thumb's
    centre covers the whole track; setSliderBounds widens given bounds by the
    thumb (and may choose the orientation from their shape). Dragging moves
    the value by the pointer's travel (times 0.1 with the fine modifier),
    the wheel by 35 × delta over the track height; the reset modifier sets
    the default. Hovering fades the fill to its highlight and lights the
    thumb (ZuJuceHighlightLevel: 1 while hovered, then 50 ms, then 200 ms
    down to 0).

    A slider bound to nothing (9999) may name a linked parameter: its hint
    and reset follow that one.

    Threads: setters and mouse handling on the message thread (setters of
    what frames read under the render lock, colours as relaxed atomics);
    paintGL on the render thread; paint (software) on the message thread.
*/
class ZuJuceSlider : public ZuJuceControlWithHelpers
{
public:
    enum Orientation
    {
        horizontal = 0,
        vertical = 1
    };

    explicit ZuJuceSlider (const juce::String& name, int orientation = horizontal);
    ~ZuJuceSlider() override;

    void setEditor (ZuOglEditor* editor) override;

    //==============================================================================
    /** Sets the bounds widened by the thumb along the orientation (half on
        each side), after choosing vertical when asked and the area is at
        least as high as wide. */
    void setSliderBounds (juce::Rectangle<int> area, bool chooseOrientation);

    /** Track rectangle, corner size and the shape for it (after any change of size or thumb). */
    void updateTrack();

    juce::Rectangle<int> getTrack() const noexcept { return m_track; }
    int getCornerSize() const noexcept { return m_cornerSize; }
    int getOrientation() const noexcept { return m_orientation.load (std::memory_order_relaxed); }
    void setOrientation (int orientation);

    /** Length along the orientation (0 for another orientation). */
    int getTrackLength() const noexcept;

    /** Where the thumb's top-left corner is for the current value. */
    juce::Rectangle<int> getThumbBounds() const;

    //==============================================================================
    void setTrackColours (juce::uint32 colour, juce::uint32 secondColour = 0) noexcept;
    void setFillColours (juce::uint32 colour, juce::uint32 secondColour = 0);

    /** Two thumb tints mixed by the highlight level... */
    void setThumbColours (juce::uint32 normal, juce::uint32 highlighted) noexcept;

    /** ... or one tint whose alpha runs from minAlpha to maxAlpha with it. */
    void setThumbAlphaRange (juce::uint32 colour, float minAlpha, float maxAlpha) noexcept;

    void setThumbOffset (juce::Point<int> offset);
    void setCentred (bool fillsFromCentre) noexcept { m_centred.store (fillsFromCentre, std::memory_order_relaxed); }
    void setLinkedParameterId (int parameterId) noexcept { m_linkedParameterId = parameterId; }
    void setDebugOutlines (bool shouldDraw) noexcept { m_debugOutlines.store (shouldDraw, std::memory_order_relaxed); }

    float getHighlightLevel() const noexcept { return m_highlight.getLevel (getNowMs()); }

    /** The fill colour now (render thread, or under the render lock). */
    juce::Colour getCurrentFillColour();

    //==============================================================================
    void paintGL (juce::uint32 elapsedMs) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void updateAppearance() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

private:
    juce::Rectangle<int> getFilledPart() const noexcept;
    juce::Colour getThumbTint (float level) const noexcept;
    void setValueFromPointer (const juce::MouseEvent& event);

    std::atomic<int> m_orientation;
    juce::Rectangle<int> m_track;
    int m_cornerSize = 0;
    ZuOglComponentTexture m_shapeTexture;
    std::atomic<juce::uint32> m_trackColour { 0 }, m_secondTrackColour { 0 };
    std::atomic<juce::uint32> m_fillColour { 0 }, m_secondFillColour { 0 };
    ZuJuceAnimatedColour m_fillFade;
    std::atomic<juce::uint32> m_thumbColour { 0xFFFFFFFF }, m_thumbHighlightColour { 0xFFFFFFFF };
    std::atomic<bool> m_thumbUsesAlphaRange { false };
    std::atomic<float> m_thumbMinAlpha { 1.0f }, m_thumbMaxAlpha { 1.0f };
    juce::Point<int> m_thumbOffset;
    std::atomic<bool> m_centred { false };
    std::atomic<bool> m_debugOutlines { false };
    ZuJuceHighlightLevel m_highlight;
    int m_linkedParameterId = ZJ_NO_PARAM_ID;
    juce::Point<float> m_pressPoint;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceSlider)
};
