#pragma once

#include "gui/buttons/ZuJuceButton.h"
#include "gui/controls/ZuJuceColourParamUser.h"
#include "gui/widgets/ZuJuceColourGridFilter.h"

/**
    A panel of palette swatches (ZuJuceColourGridFilter) whose value is the
    chosen palette index / 1000, the choice encoding of a colour parameter.
    A press on a swatch sets the value with notification (a bound picker
    reports it to the editor); a press beside the grid sets nothing. The
    hovered swatch is outlined in grey, the current value's in white.

    The grid is laid out again on every paint while layout on paint is set;
    reserve A keeps 15 pixels free below the grid in the first layout after
    it was set (the opener sets it for an "Opacity" row), reserve B in every
    layout.

    Threads: as ZuJuceButton. The mouse handlers on the message thread store
    the pointer position that paintGL (render thread) reads; the flags and the
    position are relaxed atomics.
*/
class ZuJuceColourPicker : public ZuJuceButton,
                           public ZuJuceColourParamUser
{
public:
    ZuJuceColourPicker (const juce::String& name, int columns, int rows);
    ~ZuJuceColourPicker() override;

    /** The cell index under a point / 1000 (at most 1), or the negative
        index (-1) when the point is beside the grid. */
    float valueAt (juce::Point<int> point) const;

    void setReserveA (bool reserve) noexcept { m_reserveA.store (reserve, std::memory_order_relaxed); }
    void setReserveB (bool reserve) noexcept { m_reserveB.store (reserve, std::memory_order_relaxed); }
    void setLayoutOnPaint (bool layout) noexcept { m_layoutOnPaint.store (layout, std::memory_order_relaxed); }
    void setBackgroundShown (bool shown) noexcept { m_backgroundShown.store (shown, std::memory_order_relaxed); }
    bool isReserveA() const noexcept { return m_reserveA.load (std::memory_order_relaxed); }

    /** The last pointer position over the picker; (-10, -10) once it left. */
    juce::Point<int> getMousePosition() const noexcept { return { m_mouseX.load (std::memory_order_relaxed), m_mouseY.load (std::memory_order_relaxed) }; }

    ZuJuceColourGridFilter& getGrid() noexcept { return m_grid; }

    static constexpr juce::uint32 backgroundColour = 0xFF555555;
    static constexpr juce::uint32 disabledCover = 0x99000000;

    void setEditor (ZuOglEditor* editor) override;
    void paintGL (juce::uint32 elapsedMs) override;
    juce::String getTypeName() const override { return "ZuJuceColourPicker"; }
    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    /** The layout of a paint, when layout on paint is set (either thread's paint). */
    void layoutForPaint();

    /** The ancestry is enabled (Component::isEnabled reads only this component). */
    bool isEnabledWithParents() const;

    std::atomic<int> m_mouseX { 0 }, m_mouseY { 0 };
    ZuJuceColourGridFilter m_grid;
    std::atomic<bool> m_reserveA { false };
    std::atomic<bool> m_layoutOnPaint { true };
    std::atomic<bool> m_reserveB { false };
    std::atomic<bool> m_backgroundShown { true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceColourPicker)
};
