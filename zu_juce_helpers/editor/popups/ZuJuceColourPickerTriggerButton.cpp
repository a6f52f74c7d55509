/*
 * Implements a swatch button that opens a palette picker over the editor and draws the chosen
 * colour. The base class's press handling calls buildContent here, which creates the picker once,
 * places it through setPlacement, and adds Close and, when an opacity parameter is set, a label
 * and a numeric field. A pick reaches controlValueChanged, which recolours the trigger and closes.
 * The message thread copies the colour into two atomics, from a 30 ms timer and at opening,
 * closing and picking, and paintGL reads them on the render thread. Bounds and the picker pointer
 * change only under the render lock.
 */
#include "editor/popups/ZuJuceColourPickerTriggerButton.h"

#include "core/processor/ZuJuceProcessorBase.h"
#include "gui/opengl/ZuOglComponent.h"
#include "gui/opengl/ZuOglEditor.h"
#include "gui/widgets/ZuJuceColourPalette.h"

using namespace juce::gl;

namespace
{
// The per-state setters take 4 to mean all four states at once.
constexpr int allStates = 4;

// The Close button sits in the picker's bottom-right corner, over the grid's margin.
constexpr int closeInsetX = 55;
constexpr int closeInsetY = 20;
constexpr int closeWidth = 50;
constexpr int closeHeight = 20;

// The opacity row along the picker's bottom edge.
constexpr int opacityInsetX = 10;
constexpr int opacityInsetY = 25;
constexpr int opacityWidth = 50;
constexpr int opacityHeight = 20;
} // namespace

ZuJuceColourPickerTriggerButton::ZuJuceColourPickerTriggerButton (int colourParameterId, int gridColumns, int gridRows)
    : m_colourParameterId (colourParameterId),
      m_gridColumns (gridColumns),
      m_gridRows (gridRows)
{
    // Picks up parameter changes made outside the picker, every 30 ms.
    m_swatchRefresh.startTimer (30);
}

ZuJuceColourPickerTriggerButton::~ZuJuceColourPickerTriggerButton()
{
    // Stopped first, so no timer callback calls refreshSwatch while the object is being torn down.
    m_swatchRefresh.stopTimer();
    // Gone from the root before frames could reach it through the trigger.
    const ScopedRenderLock lock (*this);
    m_picker.reset();
}

void ZuJuceColourPickerTriggerButton::setOpacityParameter (int parameterId) noexcept
{
    m_opacityParameterId = parameterId;
    // Any non-negative id turns the opacity row on; -1, the default, or any other negative id
    // turns it off.
    m_opacityShown = parameterId >= 0;
}

//==============================================================================
void ZuJuceColourPickerTriggerButton::createPicker()
{
    // One picker per trigger; later openings reuse it.
    if (m_picker != nullptr)
        return;

    // Built and given the editor outside the lock, and only the pointer swap is locked, so a frame
    // sees either no picker or a complete one.
    auto picker = std::make_unique<ZuJuceColourPicker> ("ZuJuceColourPicker", m_gridColumns, m_gridRows);
    picker->setEditor (getEditor());
    const ScopedRenderLock lock (*this);
    m_picker = std::move (picker);
}

// Example: a 300 x 200 picker placed at 490, 20 gives Close at 735, 200, size 50 x 20, so its
// bottom meets the picker's bottom and its right edge is 5 pixels inside.
juce::Rectangle<int> ZuJuceColourPickerTriggerButton::getCloseBounds() const noexcept
{
    return { m_placedX + m_pickerWidth - closeInsetX, m_placedY + m_pickerHeight - closeInsetY, closeWidth, closeHeight };
}

void ZuJuceColourPickerTriggerButton::setPlacement (int mode, int x, int y, int width, int height)
{
    m_placementMode = mode;
    m_placementX = x;
    m_placementY = y;
    m_pickerWidth = width;
    m_pickerHeight = height;

    // Overlays live in the editor's own coordinates: its left edge is 0.
    int placedX = 0;
    if (auto* editor = getEditor())
    {
        const auto area = editor->getEditorComponent().getLocalBounds();
        // On an 800-wide editor with x 10 and width 300, fromLeft gives 10, fromRight gives 800 -
        // 10 - 300 = 490, and centred gives 400 - 150 = 250.
        if (mode == fromLeft)
            placedX = area.getX() + x;
        else if (mode == fromRight)
            placedX = area.getWidth() - x - width;
        else if (mode == centred)
            placedX = area.getWidth() / 2 - width / 2;
    }
    m_placedX = placedX;
    // y is used as given in every mode.
    m_placedY = y;

    // Frames read these bounds: move them only between frames.
    const ScopedRenderLock lock (*this);
    auto& panel = getPopupPanel();
    panel.setBounds (m_placedX, m_placedY, width, height);
    // Before the first opening there is no picker, so only the panel moves; buildContent places
    // the picker and Close itself.
    if (m_picker != nullptr)
    {
        m_picker->setBounds (panel.getBounds());
        getCloseButton().setBounds (getCloseBounds());
    }
}

//==============================================================================
void ZuJuceColourPickerTriggerButton::buildContent()
{
    // Set before anything else, so isPopupOpen reports open throughout building.
    m_popupOpen = true;
    {
        const ScopedRenderLock lock (*this);
        // Reordering the trigger changes what frames walk, so it takes the lock.
        toFront (false);
    }

    createPicker();
    auto* editor = getEditor();
    if (m_picker == nullptr || editor == nullptr)
        return;

    // Placed again with the stored values, so the picker follows the editor's current width, for
    // example after a resize while closed.
    setPlacement (m_placementMode, m_placementX, m_placementY, m_pickerWidth, m_pickerHeight);
    {
        const ScopedRenderLock lock (*this);
        m_picker->setBounds (getPopupPanel().getBounds());
        // The opacity row stays free in every layout, not only the first after
        // opening: otherwise the grid would jump on the second frame and its
        // bottom row lie under the field.
        m_picker->setReserveA (false);
        m_picker->setReserveB (m_opacityShown);
    }
    // Picks arrive at controlValueChanged through this listener.
    m_picker->addListener (this);
    m_picker->attachToParameter (m_colourParameterId, editor);
    editor->showOverlay (*m_picker);

    auto& close = getCloseButton();
    // Close gets one colour in every state.
    close.setStateColour (closeColour, allStates);
    {
        const ScopedRenderLock lock (*this);
        close.setBounds (getCloseBounds());
    }
    editor->showOverlay (close);

    if (m_opacityShown)
        addOpacityControls();
    // With the picker now shown, the swatch includes the field's opacity.
    refreshSwatch();
}

void ZuJuceColourPickerTriggerButton::addOpacityControls()
{
    auto* editor = getEditor();
    // Nothing to add without an opacity parameter or an editor.
    if (m_opacityParameterId < 0 || editor == nullptr)
        return;

    auto* root = getRoot();
    const auto font = [root] (int slot) { return root != nullptr ? root->getFont (slot) : nullptr; };
    // Example: with the picker at 490, 20 and 200 high, rowY is 195, the label sits at 500, 195
    // and the field at 550, 195, each 50 x 20.
    const int rowY = m_placedY + m_pickerHeight - opacityInsetY;

    {
        const ScopedRenderLock lock (*this);
        m_opacityLabel.setBounds (m_placedX + opacityInsetX, rowY, opacityWidth, opacityHeight);
        m_opacityField.setBounds (m_opacityLabel.getRight(), rowY, opacityWidth, opacityHeight);
    }
    // Text is set only where it differs, so a later opening does not wait on a frame again.
    for (int state = 0; state < 4; ++state)
        if (m_opacityLabel.getStateText (state) != "Opacity")
            m_opacityLabel.setText ("Opacity", state); // waits out a frame drawing the label
    m_opacityLabel.setFont (font (ZuOglComponent::fontText11));
    m_opacityLabel.fontChanged();
    // A transparent background lets the picker panel show through the label.
    m_opacityLabel.setStateColour (0x00000000, allStates);
    m_opacityLabel.repaint();
    editor->showOverlay (m_opacityLabel);

    m_opacityField.attachToParameter (m_opacityParameterId, editor);
    m_opacityField.setFont (font (ZuOglComponent::fontText10));
    m_opacityField.fontChanged();
    m_opacityField.setBackgroundColour (opacityFieldColour);
    {
        const ScopedRenderLock lock (*this);
        // popupClosed hides the field, so each opening has to show it again, under the lock
        // because frames read visibility.
        m_opacityField.setVisible (true);
    }
    // Typed text is read as a decimal number.
    m_opacityField.setNumericMode (ZuJuceTextEdit::decimalNumber);
    editor->showOverlay (m_opacityField);
}

void ZuJuceColourPickerTriggerButton::popupClosed()
{
    {
        const ScopedRenderLock lock (*this);
        // Hidden rather than destroyed, so the next opening reuses the same picker, label and
        // field.
        if (m_picker != nullptr)
            m_picker->setVisible (false);
        if (m_opacityShown)
        {
            m_opacityField.setVisible (false);
            m_opacityLabel.setVisible (false);
        }
    }
    // An edit still in progress in the field is cancelled when the popup closes.
    if (m_opacityShown && m_opacityField.getModalEditor().isEditing())
        m_opacityField.getModalEditor().cancelEditing();
    m_popupOpen = false;
    // The picker is hidden now, so the swatch drops the opacity; a field of 0.5 no longer halves
    // the alpha.
    refreshSwatch();
}

void ZuJuceColourPickerTriggerButton::controlValueChanged (ZuJuceControl* control)
{
    // Only the picker's own report recolours the trigger; Close or any other reported click just
    // closes.
    if (control != nullptr && control == m_picker.get())
        setStateColour (paletteColourForValue (m_picker->getValue()).getARGB(), allStates);

    // popupClosed runs first and clears the open flag, then closePopup hides the base's
    // background, panel and Close.
    popupClosed();
    closePopup();
    refreshSwatch();
}

void ZuJuceColourPickerTriggerButton::moved()
{
    // The base handles the move first; the picker is then placed again only if following moves.
    ZuJucePopUpTriggerButton::moved();
    if (m_followMoves)
        setPlacement (m_placementMode, m_placementX, m_placementY, m_pickerWidth, m_pickerHeight);
}

//==============================================================================
std::optional<juce::Colour> ZuJuceColourPickerTriggerButton::currentColour() const
{
    auto* processor = getProcessor();
    if (getEditor() == nullptr || processor == nullptr)
        return std::nullopt;

    // Opacity from the field applies only while the picker is visible, clamped so that 1.3 gives
    // 1.0 and -0.2 gives 0.
    auto colour = paletteColourForValue (processor->getParameterRecord (m_colourParameterId).value);
    if (m_opacityShown && m_picker != nullptr && m_picker->isVisible())
        colour = colour.withAlpha (juce::jlimit (0.0f, 1.0f, m_opacityField.getValue()));
    return colour;
}

void ZuJuceColourPickerTriggerButton::refreshSwatch()
{
    const auto colour = currentColour();
    // A missing colour stores 0 and false, so paintGL draws the debug frame instead of a fill.
    m_swatchArgb.store (colour.has_value() ? colour->getARGB() : 0, std::memory_order_relaxed);
    m_hasSwatch.store (colour.has_value(), std::memory_order_relaxed);
}

void ZuJuceColourPickerTriggerButton::paintGL (juce::uint32)
{
    if (! m_hasSwatch.load (std::memory_order_relaxed))
    {
        // Without an editor or processor, only the debug outline is drawn.
        drawControlDebugFrame (*this);
        return;
    }
    // A plain fill: a texture left bound by an earlier draw would tint it.
    setCapability (GL_TEXTURE_2D, false);
    fillRect (getLocalBounds(), m_swatchArgb.load (std::memory_order_relaxed));
    // The border is drawn over the fill.
    paintBorderGL();
}

void ZuJuceColourPickerTriggerButton::paint (juce::Graphics& g)
{
    // The software path asks for the colour directly on the message thread rather than reading the
    // atomics.
    const auto colour = currentColour();
    if (! colour.has_value())
    {
        g.setColour (juce::Colour (0xC8FF80FFu)); // the GL debug frame's outline
        g.drawRect (getLocalBounds());
        return;
    }
    g.fillAll (*colour);
    paintBorder (g);
}
