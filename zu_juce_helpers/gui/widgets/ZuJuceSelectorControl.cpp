#include "gui/widgets/ZuJuceSelectorControl.h"

#include "core/processor/ZuJuceProcessorBase.h"
#include "gui/opengl/ZuOglEditor.h"
#include "gui/opengl/ZuJuceColourRoutines.h"
#include "gui/fonts/ZuJuceOglFont.h"
#include "gui/opengl/ZuOglComponent.h"

using namespace juce::gl;

namespace
{
constexpr juce::uint32 popupBackgroundColour = 0xF0404040;
constexpr juce::uint32 dimmingColour = 0x64000000; // black at alpha 100
constexpr int borderFadeMs = 100;
constexpr int editorEdgeMargin = 10;
constexpr int dragPixelsPerRow = 10;
} // namespace

ZuJuceSelectorControl::ZuJuceSelectorControl()
    : ZuJuceControlWithHelpers ({})
{
    setName ({});
}

ZuJuceSelectorControl::~ZuJuceSelectorControl()
{
    // The list and the background are the root's children: out of its tree
    // before they go, so that no frame reaches them.
    m_popup.setOwner (nullptr);
    for (juce::Component* overlay : { (juce::Component*) &m_popup, (juce::Component*) &m_background })
    {
        if (auto* parent = overlay->getParentComponent())
        {
            const ScopedRenderLock lock (m_popup);
            parent->removeChildComponent (overlay);
        }
    }
}

//==============================================================================
juce::String ZuJuceSelectorControl::getDisplayText() const
{
    return m_prefix + getSelectedItemText();
}

void ZuJuceSelectorControl::setItems (const juce::StringArray& items, int indexOffset)
{
    m_indexOffset.store (indexOffset, std::memory_order_relaxed);

    if (items != m_items)
    {
        const int count = items.size();
        juce::Array<bool> disabled, dimWhenDisabled;
        juce::Array<juce::uint32> colours;
        disabled.insertMultiple (0, false, count);
        dimWhenDisabled.insertMultiple (0, true, count);
        colours.insertMultiple (0, getTextColour(), count);

        const ScopedRenderLock lock (*this);
        m_items = items;
        m_disabled.swapWith (disabled);
        m_dimWhenDisabled.swapWith (dimWhenDisabled);
        m_itemColours.swapWith (colours);
    }

    refreshTexts();
    updateAppearance();
}

juce::String ZuJuceSelectorControl::getSelectedItemText() const
{
    if (isCustomTextShown())
        return m_customText;
    return m_items[getSelectedIndex()];
}

int ZuJuceSelectorControl::getSelectedIndex() const noexcept
{
    if (isCustomTextShown())
        return -1;

    constexpr int s = steps - 1;
    const int c = (int) ((double) s * (double) getValue() + 0.5);
    const int offset = getIndexOffset();

    if (m_itemValues.isEmpty())
        return c < 0 ? -offset : juce::jmin (c, s) - offset;

    if (m_items.isEmpty())
        return -1;

    const int clamped = juce::jlimit (0, s, c);
    for (int row = 0; row < m_items.size(); ++row)
        if ((row < m_itemValues.size() ? m_itemValues.getUnchecked (row) : 0) == clamped)
            return row;
    return -1;
}

float ZuJuceSelectorControl::getValueForRow (int row) const noexcept
{
    constexpr float s = (float) (steps - 1);
    const float value = m_itemValues.isEmpty() ? (float) (row + getIndexOffset()) / s
                                               : (float) (juce::isPositiveAndBelow (row, m_itemValues.size()) ? m_itemValues.getUnchecked (row) : 0) / s;
    return juce::jlimit (0.0f, 1.0f, value);
}

//==============================================================================
void ZuJuceSelectorControl::openPopup()
{
    // The chosen font (the current one is the frames' copy of it).
    auto* font = getLayoutFont();
    auto* editor = getEditor();
    if (font == nullptr || editor == nullptr || isPopupOpen())
        return;

    const juce::Component::BailOutChecker checker (this);
    beginGesture();
    if (checker.shouldBailOut())
        return;
    m_popupOpen.store (true, std::memory_order_relaxed);

    m_background.addListener (this);
    m_background.setStateColour (dimmingColour, 4);
    {
        const ScopedRenderLock lock (*this);
        m_background.setBounds (editor->getEditorComponent().getLocalBounds());
    }
    editor->showOverlay (m_background);

    const int rowHeight = m_rowHeight > 0 ? m_rowHeight : font->getLineHeight() + 2;
    m_popup.setRowHeight (rowHeight);

    // Editor-local: below the control, else above it, else centred on its bottom edge.
    const auto origin = editor->getEditorComponent().getLocalPoint (this, juce::Point<int>());
    const int listHeight = m_items.size() * rowHeight;
    const int bottomEdge = origin.y + getHeight();
    int y = bottomEdge;
    if (y + listHeight > editor->getEditorComponent().getHeight() - editorEdgeMargin)
        y = bottomEdge - listHeight;
    if (y < editorEdgeMargin)
        y = bottomEdge - listHeight / 2;

    {
        const ScopedRenderLock lock (*this);
        m_popup.setBounds (origin.x, y, getWidth(), listHeight);
        m_popup.setTextColour (getTextColour());
        m_popup.setFont (font);
        m_popup.setBackgroundColour (popupBackgroundColour);
        m_popup.setOwner (this);
    }
    m_popup.fontChanged();
    m_popup.setValue (0.0f, true);
    m_popup.addListener (this);
    editor->showOverlay (m_popup);
}

void ZuJuceSelectorControl::closePopup()
{
    if (! isPopupOpen())
        return;

    m_popup.setVisible (false);
    m_background.setVisible (false);
    m_popupOpen.store (false, std::memory_order_relaxed);
    endGestureIfActive();
}

//==============================================================================
void ZuJuceSelectorControl::setPrefix (const juce::String& prefix)
{
    m_prefix = prefix;
    refreshTexts();
}

void ZuJuceSelectorControl::setItemValues (const juce::Array<int>& values)
{
    {
        const ScopedRenderLock lock (*this);
        m_itemValues = values;
    }
    refreshTexts();
}

void ZuJuceSelectorControl::setRowsWithoutPrefix (bool withoutPrefix)
{
    m_rowsWithoutPrefix = withoutPrefix;
    refreshTexts();
}

void ZuJuceSelectorControl::setCustomText (const juce::String& text, bool shown)
{
    {
        const ScopedRenderLock lock (*this);
        m_customText = text;
        m_customTextShown.store (shown, std::memory_order_relaxed);
    }
    refreshTexts();
}

void ZuJuceSelectorControl::setItemDisabled (int index, bool disabled)
{
    const ScopedRenderLock lock (*this);
    if (juce::isPositiveAndBelow (index, m_disabled.size()))
        m_disabled.set (index, disabled);
}

void ZuJuceSelectorControl::setItemDimmedWhenDisabled (int index, bool dimmed)
{
    const ScopedRenderLock lock (*this);
    if (juce::isPositiveAndBelow (index, m_dimWhenDisabled.size()))
        m_dimWhenDisabled.set (index, dimmed);
}

void ZuJuceSelectorControl::setItemColour (int index, juce::uint32 colour)
{
    const ScopedRenderLock lock (*this);
    if (juce::isPositiveAndBelow (index, m_itemColours.size()))
        m_itemColours.set (index, colour);
}

juce::uint32 ZuJuceSelectorControl::getItemColour (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, m_itemColours.size()) ? m_itemColours.getUnchecked (index) : getTextColour();
}

bool ZuJuceSelectorControl::isItemDisabled (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, m_disabled.size()) && m_disabled.getUnchecked (index);
}

bool ZuJuceSelectorControl::isItemDimmedWhenDisabled (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, m_dimWhenDisabled.size()) && m_dimWhenDisabled.getUnchecked (index);
}

void ZuJuceSelectorControl::setBorderColours (juce::Colour normal, juce::Colour hovered) noexcept
{
    m_normalBorderColour = normal;
    m_hoverBorderColour = hovered;
}

//==============================================================================
ZuJuceSelectorControl::ArrowMetrics ZuJuceSelectorControl::getArrowMetrics (int lineHeight, int textWidth) const noexcept
{
    return getArrowMetrics (lineHeight, textWidth, getWidth());
}

ZuJuceSelectorControl::ArrowMetrics ZuJuceSelectorControl::getArrowMetrics (int lineHeight, int textWidth, int w) noexcept
{
    const int a = lineHeight - 5;
    const int e = (lineHeight + 1) / 2;

    // Hovered, a centred text that would touch the arrow moves left.
    const bool touches = (w - e - a) - (textWidth + w) / 2 <= 2;
    return { a, e, touches ? 2 - a : 1 };
}

int ZuJuceSelectorControl::getRoomForText (int lineHeight, int textWidth, int w, bool hovered) noexcept
{
    if (! hovered)
        return w - 3 + 1;
    const auto arrow = getArrowMetrics (lineHeight, textWidth, w);
    return w - 3 + arrow.hoveredTextX - (arrow.e + arrow.a);
}

int ZuJuceSelectorControl::getWidthShowingEveryItem (int minimumWidth) const
{
    const auto* font = getLayoutFont();
    if (font == nullptr)
        return minimumWidth;

    const int lineHeight = font->getLineHeight();
    int width = minimumWidth;
    for (const auto& item : m_items)
    {
        const int textWidth = font->getTextWidth (m_prefix + item);
        // Past this the text fits beside the arrow however it is placed.
        const int enough = textWidth + 3 + 2 * std::abs (lineHeight) + 2 * std::abs (lineHeight - 5);
        while (width < enough && (getRoomForText (lineHeight, textWidth, width, false) < textWidth || getRoomForText (lineHeight, textWidth, width, true) < textWidth))
            ++width;
    }
    return width;
}

juce::String ZuJuceSelectorControl::getShownText (bool hovered) const
{
    return m_fittedText[hovered ? 1 : 0];
}

void ZuJuceSelectorControl::refreshTexts()
{
    juce::StringArray rows;
    for (const auto& item : m_items)
        rows.add (m_rowsWithoutPrefix ? item : m_prefix + item);

    const auto display = getDisplayText();
    std::array<juce::String, 2> fitted { display, display };
    int width = 0;
    if (const auto* font = getLayoutFont())
    {
        width = font->getTextWidth (display);
        fitted[0] = font->fitText (display, getRoomForText (font->getLineHeight(), width, getWidth(), false));
        fitted[1] = font->fitText (display, getRoomForText (font->getLineHeight(), width, getWidth(), true));
    }

    const ScopedRenderLock lock (*this);
    m_displayTextWidth = width;
    if (rows != m_rowTexts)
        m_rowTexts = rows;
    for (size_t i = 0; i < fitted.size(); ++i)
        assignIfDifferent (m_fittedText[i], fitted[i]);
}

//==============================================================================
void ZuJuceSelectorControl::controlValueChanged (ZuJuceControl* control)
{
    if (control == &m_popup && m_popup.getValue() == 1.0f)
    {
        const juce::Component::BailOutChecker checker (this);
        m_customTextShown.store (false, std::memory_order_relaxed);
        setValue (getValueForRow (m_popup.getHoveredRow()), true);
        if (checker.shouldBailOut())
            return;
        refreshTexts();
        closePopup();
    }
    else if (control == &m_background)
    {
        closePopup();
    }
}

void ZuJuceSelectorControl::valueChanged()
{
    refreshTexts();
}

void ZuJuceSelectorControl::setEditor (ZuOglEditor* editor)
{
    ZuJuceControlWithHelpers::setEditor (editor);
    chooseDefaultFont();
}

void ZuJuceSelectorControl::fontChanged()
{
    refreshTexts();
}

void ZuJuceSelectorControl::resized()
{
    refreshTexts();
}

//==============================================================================
void ZuJuceSelectorControl::paintGL (juce::uint32)
{
    const int w = getWidth(), h = getHeight();
    auto* font = getCurrentFont() != nullptr ? getCurrentFont() : getFont();
    if (w < 1 || h < 1 || font == nullptr)
        return;

    const auto arrow = getArrowMetrics (font->getLineHeight(), m_displayTextWidth);
    const int top = (h - arrow.a) / 2 - 1;
    const bool hovered = isHovered();
    setTextOffset ({ hovered ? arrow.hoveredTextX : 1, 1 });

    auto background = juce::Colour (getBackgroundColour());
    if (! isEnabled())
        background = background.withMultipliedAlpha (0.5f);
    setCapability (GL_TEXTURE_2D, false);
    fillRect (getLocalBounds(), background.getARGB());

    if (! isPopupOpen() && hovered)
    {
        setColour (getTextColour());
        applyState();
        auto& gl = ZuOglFunctions::current();
        const int left = w - arrow.e - arrow.a;
        gl.glBegin (GL_POLYGON);
        gl.glVertex2i (left, top + 2);
        gl.glVertex2i (w - arrow.e, top + 2);
        gl.glVertex2i (w - arrow.e - arrow.a / 2, h - top);
        gl.glEnd();
    }

    drawText (m_fittedText[hovered ? 1 : 0], nullptr);
    paintBorderGL();
}

void ZuJuceSelectorControl::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (getBackgroundColour()));
    g.fillRect (getLocalBounds());
    paintText (g, getDisplayText(), nullptr);
    paintBorder (g);
}

//==============================================================================
void ZuJuceSelectorControl::mouseEnter (const juce::MouseEvent& event)
{
    if (! isDimmed())
        fadeBorderTo (m_hoverBorderColour, borderFadeMs);
    ZuJuceControlWithHelpers::mouseEnter (event);
}

void ZuJuceSelectorControl::mouseExit (const juce::MouseEvent& event)
{
    fadeBorderTo (m_normalBorderColour, borderFadeMs);
    ZuJuceControlWithHelpers::mouseExit (event);
}

void ZuJuceSelectorControl::mouseDown (const juce::MouseEvent& event)
{
    storeGroupPressPosition (event);
    if (consumeMouseDown (event) || isDimmed())
        return;

    if (! m_dragMode)
    {
        openPopup();
        return;
    }

    const juce::Component::BailOutChecker checker (this);
    beginGesture();
    if (! checker.shouldBailOut())
        m_dragStartIndex = getSelectedIndex();
}

void ZuJuceSelectorControl::mouseDrag (const juce::MouseEvent& event)
{
    const juce::Component::BailOutChecker checker (this);
    ZuJuceControl::mouseDrag (event);
    if (checker.shouldBailOut() || ! m_dragMode || isDimmed() || m_items.isEmpty())
        return;

    // Upwards moves forward; the distance truncates towards zero.
    const int distance = juce::roundToInt (event.getDistanceFromDragStartY());
    int row = m_dragStartIndex - distance / dragPixelsPerRow;
    row = row < 0 ? 0 : juce::jmin (row, m_items.size() - 1, steps - 1);

    m_customTextShown.store (false, std::memory_order_relaxed);
    setValue (getValueForRow (row), true);
    if (! checker.shouldBailOut())
        refreshTexts();
}

void ZuJuceSelectorControl::mouseUp (const juce::MouseEvent& event)
{
    const juce::Component::BailOutChecker checker (this);
    ZuJuceControlWithHelpers::mouseUp (event);
    if (checker.shouldBailOut() || ! m_dragMode || isDimmed())
        return;

    // The drag's gesture ends here; a click without movement opens the list
    // (whose gesture runs until it closes).
    endGestureIfActive();
    if (! checker.shouldBailOut() && ! event.mouseWasDraggedSinceMouseDown())
        openPopup();
}
