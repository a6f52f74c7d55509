#pragma once

#include "gui/buttons/ZuJuceButton.h"
#include "gui/widgets/ZuJuceSelectorPopUp.h"

/**
    The drop-down list of the toolkit: shows the text of the item its value
    selects and, when clicked, opens its list (ZuJuceSelectorPopUp) over a
    dimming background that covers the editor. Picking a row sets the value
    (reported to the listeners, so a bound selector changes its parameter);
    clicking the background closes the list unchanged. Opening begins a
    gesture and closing ends it.

    Values: row i stands for (i + index offset) / 1000, or, with explicit
    item values, for itemValues[i] / 1000; so a selector binds to any choice
    parameter. A custom text, when shown, replaces the item text and
    selects no row.

    The list opens below the control; when it would end within 10 pixels of
    the editor's bottom it opens above (ending at the control's bottom edge),
    and when it would then start within 10 pixels of the editor's top it is
    centred on that edge. Positions are editor-local: the list and the
    background are children of the GL root, which fills the editor.

    Drag mode: a vertical drag steps through the rows (10 pixels a row,
    upwards forward) and sets each row's value as a pick does; a click
    without movement opens the list. The drag's gesture ends with the mouse.

    Seams for owners (the overlay menu's selector rows, product selectors):
    setItems, the setters below (prefix, explicit values, row height,
    custom text, per-row flags and colours, drag mode), the inherited
    justification, text colour, font, background colour and parameter
    binding; openPopup and closePopup; getDrawAlpha and the other
    ZuJuceControl virtuals may be overridden.

    Threads: everything on the message thread except paintGL (and the
    list's paintGL), which run on the render thread. Everything a frame reads
    (items, row texts, colours, flags, the texts fitted to the width) is
    prepared on the message thread and changed under the root's render lock,
    so steady frames allocate nothing. The list and the background are
    members; the selector removes them from the root (under the render lock)
    before it goes.

    @see ZuJuceSelectorPopUp, ZuJuceEditorBase::showOverlay
*/
class ZuJuceSelectorControl : public ZuJuceControlWithHelpers,
                              public ZuJuceControl::Listener
{
public:
    /** The value steps of 0..1: row values are indexes / (steps - 1). */
    static constexpr int steps = 1001;

    /** Unnamed, so that its children are named ".m_btnPopupBackground" and ".m_Popup". */
    ZuJuceSelectorControl();
    ~ZuJuceSelectorControl() override;

    //==============================================================================
    /** Prefix + the selected item's text. */
    virtual juce::String getDisplayText() const;

    /** The items and index offset. New texts (not equal to the current ones)
        reset the per-row flags (enabled, dimmed when disabled) and colours
        (the text colour); the same texts keep them. */
    virtual void setItems (const juce::StringArray& items, int indexOffset);

    /** The custom text when shown; else the selected item, or empty when no
        row is selected. */
    virtual juce::String getSelectedItemText() const;

    //==============================================================================
    /** The selected row (see the class notes), or -1; may lie outside the
        items without explicit values. Any thread. */
    int getSelectedIndex() const noexcept;

    /** The value a row stands for, clamped to 0..1. */
    float getValueForRow (int row) const noexcept;

    /** Shows the list over the dimmed editor (nothing without a font or an
        editor, or while it is open: one gesture per opening). */
    void openPopup();

    /** Hides the list and the background and ends the gesture; only while open. */
    void closePopup();

    /** The least width, not below minimumWidth, at which every item (with
        the prefix) shows whole in the chosen font, hovered or not. */
    int getWidthShowingEveryItem (int minimumWidth) const;

    /** The display text as frames draw it now, fitted to the width (an
        ellipsis where it is cut), hovered or not. Message thread. */
    juce::String getShownText (bool hovered) const;

    bool isPopupOpen() const noexcept { return m_popupOpen.load (std::memory_order_relaxed); }

    //==============================================================================
    void setPrefix (const juce::String& prefix);
    juce::String getPrefix() const { return m_prefix; }

    /** Explicit values (indexes of steps) per row; empty: rows follow the index offset. */
    void setItemValues (const juce::Array<int>& values);

    /** 0: the font's line height + 2. */
    void setRowHeight (int height) noexcept { m_rowHeight = height; }
    int getRowHeight() const noexcept { return m_rowHeight; }

    /** The rows show the bare items, without the prefix. */
    void setRowsWithoutPrefix (bool withoutPrefix);

    void setCustomText (const juce::String& text, bool shown);
    bool isCustomTextShown() const noexcept { return m_customTextShown.load (std::memory_order_relaxed); }

    /** Per-row flags and colours; an index outside the items does nothing. */
    void setItemDisabled (int index, bool disabled);
    void setItemDimmedWhenDisabled (int index, bool dimmed);
    void setItemColour (int index, juce::uint32 colour);

    /** A row's text colour (the text colour for an index outside the items). */
    juce::uint32 getItemColour (int index) const noexcept;
    bool isItemDisabled (int index) const noexcept;
    bool isItemDimmedWhenDisabled (int index) const noexcept;

    void setDragMode (bool shouldDrag) noexcept { m_dragMode = shouldDrag; }
    bool isInDragMode() const noexcept { return m_dragMode; }

    /** The border colours the hover fades between (grey and white by default). */
    void setBorderColours (juce::Colour normal, juce::Colour hovered) noexcept;

    //==============================================================================
    // What the list draws (render thread, inside a frame).
    int getNumItems() const noexcept { return m_items.size(); }
    int getNumRows() const noexcept { return m_rowTexts.size(); }

    /** A row's text (prefix + item unless rows go without prefix); empty out of range. */
    juce::String getRowText (int row) const noexcept { return m_rowTexts[row]; }
    int getIndexOffset() const noexcept { return m_indexOffset.load (std::memory_order_relaxed); }

    ZuJuceButton& getPopupBackground() noexcept { return m_background; }
    ZuJuceSelectorPopUp& getPopup() noexcept { return m_popup; }

    //==============================================================================
    void controlValueChanged (ZuJuceControl* control) override;
    void valueChanged() override;

    /** Takes the root's default font when none was chosen. */
    void setEditor (ZuOglEditor* editor) override;
    void fontChanged() override;
    void resized() override;

    void paintGL (juce::uint32 elapsedMs) override;
    void paint (juce::Graphics& g) override;
    juce::String getTypeName() const override { return "ZuJuceSelectorControl"; }

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

private:
    /** The texts frames draw (rows, the display text fitted both ways). */
    void refreshTexts();

    /** Arrow geometry for a line height: a, e, and the text x offset while hovered. */
    struct ArrowMetrics
    {
        int a, e, hoveredTextX;
    };
    ArrowMetrics getArrowMetrics (int lineHeight, int textWidth) const noexcept;
    static ArrowMetrics getArrowMetrics (int lineHeight, int textWidth, int width) noexcept;

    /** The width a display text may take at this control width, hovered (beside the arrow) or not. */
    static int getRoomForText (int lineHeight, int textWidth, int width, bool hovered) noexcept;

    juce::StringArray m_items;
    juce::Array<int> m_itemValues;
    std::atomic<int> m_indexOffset { 0 };
    juce::String m_prefix;
    juce::Array<juce::uint32> m_itemColours;
    ZuJuceButton m_background { ".m_btnPopupBackground" };
    ZuJuceSelectorPopUp m_popup;
    int m_rowHeight = 0;
    bool m_rowsWithoutPrefix = false;
    std::atomic<bool> m_customTextShown { false };
    juce::String m_customText;
    std::atomic<bool> m_popupOpen { false };
    juce::Array<bool> m_dimWhenDisabled;
    juce::Array<bool> m_disabled;
    bool m_dragMode = false;
    int m_dragStartIndex = 0;
    juce::Colour m_normalBorderColour { 0xFF808080 };
    juce::Colour m_hoverBorderColour { 0xFFFFFFFF };

    // Prepared for frames: row texts, the display text fitted to the width
    // (0 not hovered, 1 hovered) and its width.
    juce::StringArray m_rowTexts;
    std::array<juce::String, 2> m_fittedText;
    int m_displayTextWidth = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceSelectorControl)
};
