#pragma once

#include "gui/controls/ZuJuceControlWithHelpers.h"

class ZuJuceSelectorControl;

/**
    The open list of a ZuJuceSelectorControl: one row per item, the selected
    row and the hovered row highlighted, disabled rows darkened and deaf. A
    press on an enabled row sets this control's value to 1, which the owner
    (its listener) turns into the choice.

    The owner makes, places and shows it (ZuJuceEditorBase::showOverlay);
    the list draws what the owner holds (rows, colours, flags, selection).

    Threads: mouse handling and setters on the message thread; paintGL on the
    render thread reads the owner's rows without a lock of its own: the
    owner changes them under the root's render lock. The row height, hovered
    row and colours are relaxed atomics.

    @see ZuJuceSelectorControl
*/
class ZuJuceSelectorPopUp : public ZuJuceControlWithHelpers
{
public:
    /** Named ".m_Popup"; background 0xF0404040, selected row 0xFF545454,
        hovered row 0xFF727272. */
    ZuJuceSelectorPopUp();
    ~ZuJuceSelectorPopUp() override;

    //==============================================================================
    void setOwner (ZuJuceSelectorControl* owner) noexcept { m_owner.store (owner, std::memory_order_release); }
    ZuJuceSelectorControl* getOwner() const noexcept { return m_owner.load (std::memory_order_acquire); }

    void setRowHeight (int height) noexcept { m_rowHeight.store (height, std::memory_order_relaxed); }
    int getRowHeight() const noexcept { return m_rowHeight.load (std::memory_order_relaxed); }

    /** The row under the mouse (-1: none). */
    int getHoveredRow() const noexcept { return m_hoveredRow.load (std::memory_order_relaxed); }

    juce::uint32 getSelectedRowColour() const noexcept { return m_selectedRowColour.load (std::memory_order_relaxed); }
    juce::uint32 getHoverRowColour() const noexcept { return m_hoverRowColour.load (std::memory_order_relaxed); }
    void setRowColours (juce::uint32 selected, juce::uint32 hovered) noexcept;

    //==============================================================================
    /** The background, the selected and hovered rows, each row's text in its
        colour (darkened by 0.4 when disabled and dimmed when disabled). */
    void paintGL (juce::uint32 elapsedMs) override;

    /** The same with juce::Graphics (texts at height 11, centred; every
        disabled row darkened). */
    void paint (juce::Graphics& g) override;

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;

    /** Hovered row := the row pressed; an enabled row sets the value to 1. */
    void mouseDown (const juce::MouseEvent& event) override;

    juce::String getTypeName() const override { return "ZuJuceSelectorPopUp"; }

private:
    int rowAt (int y) const noexcept;

    std::atomic<juce::uint32> m_selectedRowColour { 0 };
    std::atomic<juce::uint32> m_hoverRowColour { 0 };
    std::atomic<int> m_rowHeight { 0 };
    std::atomic<int> m_hoveredRow { -1 };
    std::atomic<ZuJuceSelectorControl*> m_owner { nullptr };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceSelectorPopUp)
};
