#pragma once

#include "gui/controls/ZuJuceAnimatedColour.h"
#include "gui/controls/ZuJuceControlWithHelpers.h"
#include "gui/widgets/ModalTextEditorUser.h"

#include <atomic>

/**
    A value control the user drags (up or right raises it), turns with the
    wheel, or types into after a double click (a ModalTextEditor over it,
    when text entry is on and a text-to-value converter is set). Drawn flat
    (a fill in its fading colour with the bound parameter's value text) or
    as one frame of an image strip chosen by the value.

    Values: continuous 0..1, or discrete choices index / 1000 for
    0..steps - 1; with wrap, a value past either end restarts at the other;
    with limits on, user changes (those that notify) stay inside them.
    Drag: value per pixel = sensitivity (0.005, so 200 pixels for the whole
    range), times 0.1 with the fine modifier, times 0.004 for discrete
    controls (one choice per 50 pixels); the larger of the two mouse moves
    counts (a tie is horizontal). The reset modifier resets on the press
    and stops the drag. Gestures: one per press (down to up), one per wheel
    step, one per typed value (double click to accepted text).

    Typical use (Brixel64's B trim):
    @code
    trim.setFlatStyle (true);
    trim.setTextEntryOff (false);
    trim.setConvertStringToParam (&BrixelValueConverters::pivloGainFromText);
    trim.attachToParameter (BrixelParameters::PivloGain, editor);
    @endcode

    Threads: the message thread (mouse, setters, text entry); paintGL on the
    render thread inside a frame. What frames read is atomic (flags,
    colours) or changed under the root's render lock (the value text, the
    fade, the state images).

    @see ModalTextEditor, ZuJuceControlWithHelpers
*/
class ZuJuceDragControl : public ZuJuceControlWithHelpers,
                          public ModalTextEditorUser
{
public:
    /** Turns a typed text into a parameter value (0..1). */
    using ConvertStringToParam = float (*) (const juce::String& text);

    explicit ZuJuceDragControl (const juce::String& name);
    ~ZuJuceDragControl() override;

    //==============================================================================
    // The control's own operations, in the order of their slots.
    /** Value per pixel := s x 0.005 (1 is the default). */
    virtual void setSensitivity (float s);
    /** 1 while a gesture is active and a state-1 image exists, else 0. */
    virtual int getPressedState() const;
    /** The text the modal editor opens with [empty]. */
    virtual juce::String getEditText() const;
    /** Null turns text entry into a logged warning. */
    virtual void setConvertStringToParam (ConvertStringToParam converter);
    /** 1 when continuous; else (steps - 1) / 1000, and 1 from 1002 steps. */
    virtual float getMaximumValue() const;

    //==============================================================================
    /** Limits (notify only), then past the top: 0 with wrap, else the top;
        below 0 with wrap: the top; then the control's own setValue. */
    void setValue (float value, bool notify) override;
    void beginGesture() override;
    void endGesture() override;
    /** The frame of strip image k (0..3) for the value, into the main texture. */
    void selectMainTexture (int index) override;

    //==============================================================================
    // Settings [constructed values].
    void setNumSteps (int steps); ///< [1] frames of the strip; choices when discrete
    int getNumSteps() const noexcept { return m_steps.load (std::memory_order_relaxed); }
    void setContinuous (bool continuous) noexcept { m_continuous.store (continuous, std::memory_order_relaxed); } ///< [true]
    bool isContinuous() const noexcept { return m_continuous.load (std::memory_order_relaxed); }
    void setWrap (bool wrap) noexcept { m_wrap.store (wrap, std::memory_order_relaxed); } ///< [false]
    float getSensitivity() const noexcept { return m_sensitivity.load (std::memory_order_relaxed); }
    void setFlatStyle (bool flat) noexcept { m_flatStyle.store (flat, std::memory_order_relaxed); } ///< [false: the image strip]
    bool isFlatStyle() const noexcept { return m_flatStyle.load (std::memory_order_relaxed); }
    void setTextEntryOff (bool off) noexcept { m_textEntryOff = off; } ///< [true]
    void setDragEnabled (bool enabled) noexcept { m_dragEnabled = enabled; } ///< [true]
    void setEditorBackground (juce::uint32 colour) noexcept { m_editorBackground = colour; } ///< [0xFF141414]
    void setImageTint (bool on, juce::uint32 tint) noexcept; ///< [off, 0]
    void setLimits (bool on, float lower, float upper) noexcept; ///< [off, -100, 100]
    /** The flat style's fill when normal and when hovered [0xFF303030, 0xFF505050]. */
    void setFillColours (juce::uint32 normal, juce::uint32 hover);

    /** The flat style's value text as the next frame draws it. */
    juce::String getValueText() const;

    //==============================================================================
    void paintGL (juce::uint32 elapsedMs) override;
    juce::String getTypeName() const override { return "ZuJuceDragControl"; }
    void setEditor (ZuOglEditor* editor) override;

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void setVisible (bool shouldBeVisible) override;

    //==============================================================================
    // ModalTextEditorUser
    /** Over the control (inside its border), its text colour on the editor
        background, DejaVu Sans at the font's line height + 2 (11 without a
        font), read-only while dimmed. */
    void prepareEditor() override;
    /** A typed value through the converter (with notification), then the
        fade back and the end of the gesture the double click began. */
    void editFinished (const juce::String& text) override;

    /** The value changed: the flat style's text and the strip frame follow. */
    void valueChanged() override;

private:
    void updateValueText();
    void fadeTo (bool hovered);
    bool isResetModifierHeld (const juce::MouseEvent& event) const;

    std::atomic<int> m_steps { 1 };
    std::atomic<bool> m_continuous { true };
    std::atomic<bool> m_wrap { false };
    float m_dragValue = 0.0f;
    int m_lastX = 0, m_lastY = 0;
    std::atomic<float> m_sensitivity { 0.005f };
    std::atomic<bool> m_flatStyle { false };
    bool m_textEntryOff = true;
    bool m_dragEnabled = true;
    juce::uint32 m_editorBackground = 0xFF141414;
    ConvertStringToParam m_fnpConvertStringToParam = nullptr;
    std::atomic<bool> m_imageTintOn { false };
    std::atomic<juce::uint32> m_imageTint { 0 };
    float m_upperLimit = 100.0f, m_lowerLimit = -100.0f;
    bool m_limitsOn = false;

    // Under the render lock: what the flat style draws.
    juce::uint32 m_normalColour = 0xFF303030, m_hoverColour = 0xFF505050;
    ZuJuceAnimatedColour m_fade;
    juce::String m_valueText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceDragControl)
};
