#pragma once

#include "gui/controls/ZuJuceControlWithHelpers.h"

#include <functional>

/**
    The framework's push button, toggle, multi-step switch and radio button
    in one control, drawn with OpenGL (a juce::Graphics paint serves without
    a root). Its value is the control value, so a bound button reports every
    press to the editor.

    What a press does:
    - radio index n (not -1): the value becomes n / 1000 (a radio group is
      several buttons on one parameter); with switching off allowed, pressing
      the lit button gives 0 (0.001 for index 0);
    - no radio index, empty step range: toggles between 0 and 1;
    - a step range start..end: the next choice index, back to the start past
      the end (and from below the start).
    A momentary button returns to 0 (with notification) when the gesture
    ends. A dimmed button ignores presses. A link opens on a click without
    movement, through the link launcher (URL::launchInDefaultBrowser unless
    the owner sets another).

    Each shown state (0 off, 1 on; getStateIndex) has a fill colour, a text
    colour, a text, a main image (the state images of
    ZuJuceControlWithHelpers, drawn over the button in the fill colour) and
    an optional placed image (setPlacedImage) drawn in place of the text.
    Without a state image, or in plain colour mode, the button is a filled
    rectangle. Blinking exchanges the on and off images on the clock's
    time; pulse text makes the text breathe while a hovered control
    highlights the button's group.

    Threads: setters on the message thread; setText and the other setters of
    what frames read take the root's render lock (never a wait on the
    in-render flag, so code inside a frame may call them too). paintGL on
    the render thread under the paint lock (recursive; the only other taker
    is a derived class's own drawing). Colours, flags and step settings are
    relaxed atomics. paint (software) on the message thread.

    @see ZuJuceRoundedButton, ZuJuceScalableButton
*/
class ZuJuceButton : public ZuJuceControlWithHelpers
{
public:
    enum Flags : juce::uint8
    {
        momentaryFlag = 1, ///< endGesture returns the value to 0
        plainColourFlag = 2 ///< a filled rectangle instead of the state image
    };

    /** Image placement bits (setPlacedImage): horizontal 0 centre, 1 left,
        2 right; vertical 0 centre, 4 top, 8 bottom. */
    enum Placement
    {
        placeCentre = 0,
        placeLeft = 1,
        placeRight = 2,
        placeTop = 4,
        placeBottom = 8
    };

    explicit ZuJuceButton (const juce::String& name);
    ~ZuJuceButton() override;

    void setEditor (ZuOglEditor* editor) override;

    //==============================================================================
    /** 1 when on, else 0: for a radio button, whether the value's choice
        index is its radio index (a NaN set as the value is no index);
        otherwise whether the value is not 0. */
    virtual int getStateIndex() const;

    /** Fill colour of state index (0-3, 4 = all), then updateAppearance. */
    virtual void setStateColour (juce::uint32 colour, int index);

    /** Render thread: the main texture at the state's image position, at the button's size. */
    virtual void drawMainImage();

    /** Render thread: the placed image of the state. */
    virtual void drawStateImage();

    /** Software: the main image over the same rectangle as drawMainImage. */
    virtual void paintMainImage (juce::Graphics& g, bool fillAlphaWithBrush);

    /** Software: the placed image as in drawStateImage. */
    virtual void paintStateImage (juce::Graphics& g);

    //==============================================================================
    /** Text of state index (0-3, 4 = all); plain colour mode exactly when
        state image 0 is null; then updateAppearance. */
    void setText (const juce::String& text, int index);

    /** The text of state 0. */
    juce::String getText() const;
    juce::String getStateText (int index) const;

    /** setText, plain colour mode, and painting that may leave the bounds. */
    void setTextUnclipped (const juce::String& text, int index);

    /** Text colour of state index (0-3, 4 = all), then updateAppearance. */
    void setStateTextColour (juce::uint32 colour, int index);

    /** Colour that tints the placed image of state index (0-3, 4 = all). */
    void setImageColour (juce::uint32 colour, int index);

    /** Fill and text colours of states 0 and 1 := opaque white. */
    void resetStateColours();

    juce::uint32 getStateColour (int index) const noexcept;
    juce::uint32 getStateTextColour (int index) const noexcept;
    juce::uint32 getImageColour (int index) const noexcept;

    /** Exchanges the on and off images and the overlays; @returns the new phase. */
    bool toggleBlinkPhase();

    /** The image drawn for state index (0-3, 4 = all) instead of the text,
        placed by the Placement bits plus an offset. */
    void setPlacedImage (const juce::Image& image, int index, int placement, juce::Point<int> offset = {});
    void setDrawStateImage (int index, bool shouldDraw);

    /** Top-left corner of the main image of state index (0-3, 4 = all). */
    void setImagePosition (int index, juce::Point<int> position);

    /** Where the placed image of a state lands (button-local pixels). */
    juce::Rectangle<int> getPlacedImageBounds (int index) const;

    //==============================================================================
    void setRadioIndex (int index) noexcept { m_radioIndex.store (index, std::memory_order_relaxed); }
    int getRadioIndex() const noexcept { return m_radioIndex.load (std::memory_order_relaxed); }
    void setRadioCanSwitchOff (bool canSwitchOff) noexcept { m_radioCanSwitchOff.store (canSwitchOff, std::memory_order_relaxed); }

    /** Choices start..end (equal: a toggle). */
    void setStepRange (int start, int end) noexcept;

    void setMomentary (bool shouldBeMomentary) noexcept;
    bool isMomentary() const noexcept { return (getFlags() & momentaryFlag) != 0; }
    void setPlainColourMode (bool shouldBePlain) noexcept;
    bool isPlainColourMode() const noexcept { return (getFlags() & plainColourFlag) != 0; }
    juce::uint8 getFlags() const noexcept { return m_flags.load (std::memory_order_relaxed); }

    void setLink (const juce::String& url);
    juce::String getLink() const;

    /** What opens a link; URL::launchInDefaultBrowser by default. */
    void setLinkLauncher (std::function<void (const juce::String&)> launcher);

    /** Blinking exchanges the images for (1 - duty) of every interval; an
        interval of 0 or less does not blink. */
    void setBlinking (bool shouldBlink, int intervalMs, float duty = 0.5f) noexcept;
    bool isBlinking() const noexcept { return m_blinking.load (std::memory_order_relaxed); }
    bool getBlinkPhase() const noexcept { return m_blinkPhase.load (std::memory_order_relaxed); }

    void setGroupHighlighted (bool highlighted) noexcept { m_groupHighlighted.store (highlighted, std::memory_order_relaxed); }
    bool isGroupHighlighted() const noexcept { return m_groupHighlighted.load (std::memory_order_relaxed); }
    float getHighlightLevel() const noexcept { return m_highlightLevel.load (std::memory_order_relaxed); }

    /** Passed on to the main texture at the next frame. */
    void setOpaqueUpload (bool shouldDropAlpha) noexcept { m_opaqueUpload.store (shouldDropAlpha, std::memory_order_relaxed); }
    void markMainImageForUpload() noexcept { m_needsUpload.store (true, std::memory_order_relaxed); }

    juce::CriticalSection& getPaintLock() noexcept { return m_paintLock; }

    //==============================================================================
    void paintGL (juce::uint32 elapsedMs) override;
    void endGesture() override;
    void valueChanged() override;
    void updateAppearance() override;
    void dimmedChanged() override;
    juce::String getTypeName() const override { return "ZuJuceButton"; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

protected:
    /** The value a press gives (mouseDown's rule). */
    float getPressedValue() const noexcept;

    /** Brings the blink phase to the clock's time (render thread). */
    void updateBlinkPhase (juce::int64 nowMs);

    /** The main texture's upload flags from the button's own. */
    void passUploadFlagsToMainTexture();

    /** Foreground colour of a state with its alpha replaced by the draw alpha. */
    juce::uint32 getDrawTextColour (int state) const;

private:
    static constexpr int numStates = 4;
    using ColourSet = std::array<std::atomic<juce::uint32>, numStates>;

    void setColours (ColourSet& colours, juce::uint32 colour, int index) noexcept;
    static bool isStateOrAll (int index) noexcept { return index >= 0 && index <= numStates; }

    std::atomic<juce::uint8> m_flags { 0 };
    ColourSet m_fillColours;
    ColourSet m_foregroundColours;
    ColourSet m_imageColours;
    std::array<juce::String, numStates> m_texts;
    std::atomic<int> m_radioIndex { -1 };
    std::atomic<bool> m_radioCanSwitchOff { false };
    std::atomic<int> m_stepRangeStart { 0 };
    std::atomic<int> m_stepRangeEnd { 0 };
    juce::String m_link;
    std::function<void (const juce::String&)> m_linkLauncher;
    std::array<ZuOglComponentTexture, numStates> m_stateTextures;
    std::array<juce::Point<int>, numStates> m_imageOffsets;
    std::array<juce::Point<int>, numStates> m_imagePositions;
    std::array<std::atomic<int>, numStates> m_imagePlacements;
    std::array<std::atomic<bool>, numStates> m_drawStateImage;
    std::atomic<bool> m_blinking { false };
    std::atomic<int> m_blinkIntervalMs { 0 };
    juce::int64 m_lastBlinkTimeMs = 0;
    std::atomic<bool> m_blinkPhase { false };
    std::atomic<float> m_blinkDuty { 0.5f };
    std::atomic<bool> m_groupHighlighted { false };
    std::atomic<float> m_highlightLevel { 1.0f };
    std::atomic<bool> m_opaqueUpload { false };
    std::atomic<bool> m_needsUpload { false };
    juce::CriticalSection m_paintLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceButton)
};
