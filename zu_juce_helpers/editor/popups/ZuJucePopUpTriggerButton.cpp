/*
 * Implements a momentary button that opens a popup made of overlays on its editor. A press calls
 * openPopup, which, under the render lock, shows a background over the whole editor, a panel and
 * an optional Close button, then calls buildContent so subclasses can add their content.
 * Subclasses add children with addPopupLabel or addPopupButton, which register the trigger as a
 * listener. controlValueChanged then decides whether a click closes the popup. closePopup hides
 * the base's three overlays and calls popupClosed only if the popup was open.
 */
#include "editor/popups/ZuJucePopUpTriggerButton.h"

#include "gui/fonts/ZuJuceOglFont.h"
#include "gui/opengl/ZuOglComponent.h"
#include "gui/opengl/ZuOglEditor.h"

namespace
{
// Index 4 of the button's per-state setters: all four states.
constexpr int allStates = 4;

// Close is 52 x 16.
constexpr int closeWidth = 52;
constexpr int closeHeight = 16;

// The Close button's top-left corner, from the panel's bottom-right one.
constexpr int closeOffsetX = 74;
// Example: a panel at 100, 100, 400 x 300 puts Close at 426, 372, so it ends 22 pixels inside the
// right edge and 12 above the bottom.
constexpr int closeOffsetY = 28;

// From the trigger's root: a child may not have been given the editor yet.
void chooseFont (ZuJuceControlWithHelpers& control, const ZuOglComponentUser& owner, int slot)
{
    // Without a root the font is set to null.
    auto* root = owner.getRoot();
    control.setFont (root != nullptr ? root->getFont (slot) : nullptr);
    control.fontChanged();
}
} // namespace

ZuJucePopUpTriggerButton::ZuJucePopUpTriggerButton()
    : ZuJuceButton (juce::String()),
      m_background (getName() + " popup background"),
      m_popup (getName() + " popup"),
      m_close (juce::String())
{
    // Momentary, so the trigger does not stay latched after opening.
    setMomentary (true);
}

ZuJucePopUpTriggerButton::~ZuJucePopUpTriggerButton() = default;

//==============================================================================
juce::Rectangle<int> ZuJucePopUpTriggerButton::getEditorArea() const
{
    auto* editor = getEditor();
    // Without an editor, the area is an empty rectangle at 0, 0.
    return editor != nullptr ? editor->getEditorComponent().getLocalBounds() : juce::Rectangle<int>();
}

void ZuJucePopUpTriggerButton::setBackgroundBounds()
{
    m_background.setBounds (getEditorArea());
}

void ZuJucePopUpTriggerButton::setDefaultPanelBounds()
{
    // A panel that already has a width keeps its bounds, so a subclass that placed it earlier is
    // not overridden.
    if (m_popup.getWidth() != 0)
        return;

    const auto area = getEditorArea();
    // For example, a 30-pixel margin on an 800 x 600 editor gives 30, 30, 740 x 540; jmax keeps
    // the size at 0 if the editor is smaller than two margins.
    m_popup.setBounds (area.getX() + defaultPanelMargin,
                       area.getY() + defaultPanelMargin,
                       juce::jmax (0, area.getWidth() - 2 * defaultPanelMargin),
                       juce::jmax (0, area.getHeight() - 2 * defaultPanelMargin));
}

void ZuJucePopUpTriggerButton::layoutPopup()
{
    const ScopedRenderLock lock (*this);
    setBackgroundBounds();
    setDefaultPanelBounds();
}

juce::uint32 ZuJucePopUpTriggerButton::getPopupBackgroundColour() const noexcept
{
    // A transparent background still takes clicks, because its listener stays registered.
    return m_transparentBackground ? 0x00000000 : backgroundColour;
}

void ZuJucePopUpTriggerButton::openPopup()
{
    auto* editor = getEditor();
    // Without an editor nothing is shown and buildContent is not called.
    if (editor == nullptr)
        return;

    {
        // The render thread walks the root's children: no frame while they change.
        const ScopedRenderLock lock (*this);

        setBackgroundBounds();
        // Background clicks reach controlValueChanged through this listener, where
        // m_closeOnBackgroundClick decides whether they close.
        m_background.addListener (this);
        m_background.setStateColour (getPopupBackgroundColour(), allStates);
        editor->showOverlay (m_background);

        setDefaultPanelBounds();
        m_popup.setStateColour (panelColour, allStates);
        m_popup.addListener (this);
        editor->showOverlay (m_popup);

        if (m_showCloseButton)
            showCloseButton();
    }

    // Called after the lock is released; subclass content takes the lock itself where it changes
    // bounds.
    buildContent();
}

void ZuJucePopUpTriggerButton::showCloseButton()
{
    const auto panel = m_popup.getBounds();
    m_close.setVisible (true);
    m_close.addListener (this);
    // Placed from the panel's bounds, so the panel must be sized before this call.
    m_close.setBounds (panel.getRight() - closeOffsetX, panel.getBottom() - closeOffsetY, closeWidth, closeHeight);
    m_close.setTextUnclipped ("Close", allStates);
    m_close.setMomentary (true);

    addPopupLabel (m_close);
    chooseFont (m_close, *this, ZuOglComponent::fontText11);
    // Comes after addPopupLabel so this colour and justification replace the label defaults it
    // sets.
    m_close.setStateColour (closeButtonColour, allStates);
    m_close.setJustification (2);
}

void ZuJucePopUpTriggerButton::closePopup()
{
    // Read before hiding, because the base test depends on the background's visibility and would
    // report closed afterwards.
    const bool wasOpen = isPopupOpen();
    {
        const ScopedRenderLock lock (*this);
        m_background.setVisible (false);
        m_popup.setVisible (false);
        m_close.setVisible (false);
    }

    if (wasOpen)
        popupClosed();
}

bool ZuJucePopUpTriggerButton::isPopupOpen() const
{
    // Both tests are needed: a background that was never shown has no parent.
    return m_background.isVisible() && m_background.getParentComponent() != nullptr;
}

// Empty hooks for subclasses: content after opening, clean-up after closing.
void ZuJucePopUpTriggerButton::buildContent() {}

void ZuJucePopUpTriggerButton::popupClosed() {}

//==============================================================================
void ZuJucePopUpTriggerButton::addPopupLabel (ZuJuceButton& child)
{
    chooseFont (child, *this, ZuOglComponent::fontText10);
    child.addListener (this);
    // Labels get a transparent background, white text in every state and justification 0.
    child.setStateColour (0x00000000, allStates);
    child.setStateTextColour (0xFFFFFFFF, allStates);
    child.updateAppearance();
    child.setJustification (0);

    if (auto* editor = getEditor())
        editor->showOverlay (child);
}

void ZuJucePopUpTriggerButton::addPopupButton (ZuJuceControlWithHelpers& child)
{
    // Buttons get the shared popup colour, the 11 font slot and white text.
    child.setBackgroundColour (popupButtonColour);
    chooseFont (child, *this, ZuOglComponent::fontText11);
    child.setTextColour (0xFFFFFFFF);

    auto* editor = getEditor();
    if (editor != nullptr)
        editor->showOverlay (child);

    // Listeners are called last first: the editor sets the parameter before
    // the trigger decides whether to close.
    child.addListener (this);
    if (editor != nullptr)
        editor->listenToControl (child);
}

//==============================================================================
void ZuJucePopUpTriggerButton::controlValueChanged (ZuJuceControl* control)
{
    if (control == nullptr)
        return;

    // Close always closes; the background closes only when allowed; with close-on-any set, any
    // child except the panel itself closes.
    const bool closes = control == &m_close
                        || (control == &m_background && m_closeOnBackgroundClick)
                        || (m_closeOnAnyControl && control != &m_popup);
    if (closes)
        closePopup();
}

void ZuJucePopUpTriggerButton::mouseDown (const juce::MouseEvent& event)
{
    // Checks afterwards whether the base's mouseDown deleted this button, for example through a
    // listener, before touching members.
    const juce::Component::BailOutChecker checker (this);
    ZuJuceButton::mouseDown (event);
    // Dimmed triggers take the press but open nothing.
    if (checker.shouldBailOut() || isDimmed())
        return;

    openPopup();
}
