#include "gui/widgets/ZuJuceSelectorPopUp.h"

#include "gui/opengl/ZuJuceColourRoutines.h"
#include "gui/widgets/ZuJuceSelectorControl.h"

using namespace juce::gl;

ZuJuceSelectorPopUp::ZuJuceSelectorPopUp()
    : ZuJuceControlWithHelpers (".m_Popup")
{
    constexpr juce::uint32 background = 0xF0404040;
    setBackgroundColour (background);
    setRowColours (addColoursSaturated (background, 0xFF141414), addColoursSaturated (background, 0xFF323232));
}

ZuJuceSelectorPopUp::~ZuJuceSelectorPopUp() = default;

void ZuJuceSelectorPopUp::setRowColours (juce::uint32 selected, juce::uint32 hovered) noexcept
{
    m_selectedRowColour.store (selected, std::memory_order_relaxed);
    m_hoverRowColour.store (hovered, std::memory_order_relaxed);
}

int ZuJuceSelectorPopUp::rowAt (int y) const noexcept
{
    const int height = getRowHeight();
    return height > 0 ? y / height : getHoveredRow();
}

//==============================================================================
void ZuJuceSelectorPopUp::paintGL (juce::uint32)
{
    if (getWidth() < 1 || getHeight() < 1)
        return;

    setCapability (GL_TEXTURE_2D, false);
    fillRect (getLocalBounds(), getBackgroundColour());

    auto* owner = getOwner();
    const int rowHeight = getRowHeight();
    if (owner == nullptr || rowHeight <= 0)
        return;

    const int selected = owner->getSelectedIndex();
    const int hovered = getHoveredRow();
    for (int row = 0; row < owner->getNumRows(); ++row)
    {
        const juce::Rectangle<int> area (0, row * rowHeight, getWidth(), rowHeight);
        const bool disabled = owner->isItemDisabled (row);

        if (row == selected)
        {
            setCapability (GL_TEXTURE_2D, false);
            fillRect (area, getSelectedRowColour());
        }
        if (row == hovered && ! disabled)
        {
            setCapability (GL_TEXTURE_2D, false);
            fillRect (area, getHoverRowColour());
        }

        auto colour = juce::Colour (owner->getItemColour (row));
        if (disabled && owner->isItemDimmedWhenDisabled (row))
            colour = colour.darker (0.4f);
        drawTextWithOwnFont (owner->getRowText (row), area, colour.getARGB());
    }
}

void ZuJuceSelectorPopUp::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (getBackgroundColour()));

    auto* owner = getOwner();
    const int rowHeight = getRowHeight();
    if (owner == nullptr || rowHeight <= 0)
        return;

    g.setFont (11.0f);
    const int selected = owner->getSelectedIndex();
    for (int row = 0; row < owner->getNumRows(); ++row)
    {
        const juce::Rectangle<int> area (0, row * rowHeight, getWidth(), rowHeight);
        const bool disabled = owner->isItemDisabled (row);
        if (row == selected)
        {
            g.setColour (juce::Colour (getSelectedRowColour()));
            g.fillRect (area);
        }
        if (row == getHoveredRow() && ! disabled)
        {
            g.setColour (juce::Colour (getHoverRowColour()));
            g.fillRect (area);
        }

        auto colour = juce::Colour (owner->getItemColour (row));
        g.setColour (disabled ? colour.darker (0.4f) : colour);
        g.drawText (owner->getRowText (row), area, juce::Justification (juce::Justification::centred), false);
    }
}

//==============================================================================
void ZuJuceSelectorPopUp::mouseMove (const juce::MouseEvent& event)
{
    if (getRowHeight() > 0)
        m_hoveredRow.store (rowAt (event.y), std::memory_order_relaxed);
}

void ZuJuceSelectorPopUp::mouseExit (const juce::MouseEvent&)
{
    m_hoveredRow.store (-1, std::memory_order_relaxed);
}

void ZuJuceSelectorPopUp::mouseDown (const juce::MouseEvent& event)
{
    storeGroupPressPosition (event);

    const int row = rowAt (event.y);
    m_hoveredRow.store (row, std::memory_order_relaxed);

    auto* owner = getOwner();
    if (owner == nullptr || ! juce::isPositiveAndBelow (row, owner->getNumItems()) || owner->isItemDisabled (row))
        return;

    setValue (1.0f, true);
}
