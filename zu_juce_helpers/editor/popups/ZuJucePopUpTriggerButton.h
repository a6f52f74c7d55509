#pragma once

#include "gui/buttons/ZuJuceButton.h"

/**
    A button that, when pressed, dims the whole editor with a background
    and shows a panel in front of it, which a subclass fills (buildContent).
    The base of every popup: about boxes, notices, pickers, browsers.

    The background, the panel and the "Close" button are children of the
    editor's GL root (brought to the front with ZuOglEditor::showOverlay),
    made once with the trigger and only shown and hidden afterwards. Their
    geometry is in the editor's local coordinates. By default the panel
    covers the editor less 30 pixels on every side; a subclass that sets the
    panel's bounds before opening keeps them.

    The trigger listens to its children: the Close button and a click on the
    background close the popup (each can be turned off), and with
    closeOnAnyControl any listened child but the panel does too. Children
    added with addPopupLabel report to the trigger only; those added with
    addPopupButton also to the editor, so a control bound to a parameter
    inside a popup still sets its parameter.

    @code
    struct About : ZuJucePopUpTriggerButton
    {
        void buildContent() override
        {
            line.setText ("Version 1.0", 4);
            line.setBounds (getPopupPanel().getBounds().withHeight (15));
            addPopupLabel (line);
        }
        ZuJuceButton line { "about line" };
    };
    @endcode

    Threads: the message thread only. Opening and closing change the root's
    children under the root's render lock (a frame in progress finishes
    first); buildContent and popupClosed run outside that lock, so a
    subclass may take the editor lock there (lock order: editor lock, then
    render lock).

    @see ZuJuceButton, ZuOglEditor::showOverlay
*/
class ZuJucePopUpTriggerButton : public ZuJuceButton,
                                 public ZuJuceControl::Listener
{
public:
    static constexpr juce::uint32 backgroundColour = 0x80000000;
    static constexpr juce::uint32 panelColour = 0xF0404040;
    static constexpr juce::uint32 closeButtonColour = 0x64FF8040;
    static constexpr juce::uint32 popupButtonColour = 0x64969696;

    /** Margin of the default panel inside the editor, on every side. */
    static constexpr int defaultPanelMargin = 30;

    /** Momentary, with an empty name; the children are named " popup
        background" and " popup" after it. */
    ZuJucePopUpTriggerButton();
    ~ZuJucePopUpTriggerButton() override;

    //==============================================================================
    /** Shows the background over the whole editor, the panel and (unless
        turned off) the Close button, in front of everything, then calls
        buildContent. Opening an open popup brings it to the front again and
        builds its content again. Nothing without an editor. */
    void openPopup();

    /** The same as openPopup. */
    void showPopup() { openPopup(); }

    /** Hides the background, the panel and the Close button; then, when the
        popup was open, calls popupClosed. */
    void closePopup();

    /** Whether the popup is shown (its background is visible). */
    bool isPopupOpen() const;

    //==============================================================================
    /** Background := the editor's area; a panel of width 0 := the editor's
        area less the margin. */
    virtual void layoutPopup();

    /** Fills the panel; called last by openPopup, on a panel that may
        already hold the children of an earlier opening. Empty here. */
    virtual void buildContent();

    /** Called last by closePopup when the popup was open. Empty here. */
    virtual void popupClosed();

    /** Makes the child a label of the panel: 10-pixel font, transparent
        fill, white text, left-justified, in front, reporting to the trigger. */
    virtual void addPopupLabel (ZuJuceButton& child);

    /** Makes the child a control of the panel: grey background, 11-pixel
        font, white text, in front, reporting to the trigger and to the
        editor. */
    virtual void addPopupButton (ZuJuceControlWithHelpers& child);

    /** The background's fill: transparent or half-transparent black. */
    juce::uint32 getPopupBackgroundColour() const noexcept;

    //==============================================================================
    void setCloseOnAnyControl (bool shouldClose) noexcept { m_closeOnAnyControl = shouldClose; }
    bool closesOnAnyControl() const noexcept { return m_closeOnAnyControl; }

    void setCloseOnBackgroundClick (bool shouldClose) noexcept { m_closeOnBackgroundClick = shouldClose; }
    bool closesOnBackgroundClick() const noexcept { return m_closeOnBackgroundClick; }

    void setShowCloseButton (bool shouldShow) noexcept { m_showCloseButton = shouldShow; }
    bool showsCloseButton() const noexcept { return m_showCloseButton; }

    void setTransparentBackground (bool shouldBeTransparent) noexcept { m_transparentBackground = shouldBeTransparent; }
    bool hasTransparentBackground() const noexcept { return m_transparentBackground; }

    ZuJuceButton& getPopupBackground() noexcept { return m_background; }
    ZuJuceButton& getPopupPanel() noexcept { return m_popup; }
    ZuJuceButton& getCloseButton() noexcept { return m_close; }

    //==============================================================================
    /** Closes the popup for the Close button, for the background (when a
        background click closes), or for any control but the panel (with
        closeOnAnyControl). */
    void controlValueChanged (ZuJuceControl* control) override;
    void controlGestureBegan (ZuJuceControl*) override {}
    void controlGestureEnded (ZuJuceControl*) override {}

    /** The button's own press first; then, unless dimmed, opens the popup. */
    void mouseDown (const juce::MouseEvent& event) override;

    juce::String getTypeName() const override { return "ZuJucePopUpTriggerButton"; }

private:
    /** The editor's area in its own coordinates, or empty without an editor. */
    juce::Rectangle<int> getEditorArea() const;

    void setBackgroundBounds();
    void setDefaultPanelBounds();
    void showCloseButton();

    bool m_closeOnAnyControl = false;
    bool m_closeOnBackgroundClick = true;
    bool m_showCloseButton = true;
    bool m_transparentBackground = false;

    // Destroyed in reverse: Close, panel, background.
    ZuJuceButton m_background;
    ZuJuceButton m_popup;
    ZuJuceButton m_close;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJucePopUpTriggerButton)
};
