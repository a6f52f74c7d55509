/*
 * A button drawn as a colour grid. When m_layoutOnPaint is set, each paint lays the grid out for
 * the current size. The grid is drawn through OpenGL in paintGL or through juce::Graphics in
 * paint, and is covered when the picker or any parent is disabled. A press on a cell sets the
 * value to that cell's palette index / 1000.
 */
#include "gui/widgets/ZuJuceColourPicker.h"

using namespace juce::gl;

namespace
{
// Pixels kept below the grid for each reserved row; with both rows reserved, 30 are kept.
constexpr int reserveRowHeight = 15;
// Stored on exit: a position whose hit test falls outside the grid.
constexpr int mouseGone = -10;
} // namespace

ZuJuceColourPicker::ZuJuceColourPicker (const juce::String& name, int columns, int rows)
    : ZuJuceButton (name),
      m_grid (columns, rows)
{
}

ZuJuceColourPicker::~ZuJuceColourPicker() = default;

void ZuJuceColourPicker::setEditor (ZuOglEditor* editor)
{
    ZuJuceButton::setEditor (editor);
    m_grid.setEditor (editor);
}

float ZuJuceColourPicker::valueAt (juce::Point<int> point) const
{
    const int index = m_grid.cellIndexAt (point);
    // Gives -1 for a point off the grid, which mouseDown tests for.
    if (index < 0)
        return (float) index;
    // Example: index 300 gives 0.3.
    return (float) juce::jmin (index, 1000) / 1000.0f;
}

void ZuJuceColourPicker::layoutForPaint()
{
    if (! m_layoutOnPaint.load (std::memory_order_relaxed))
        return;

    const int reserved = (isReserveA() ? reserveRowHeight : 0) + (m_reserveB.load (std::memory_order_relaxed) ? reserveRowHeight : 0);
    m_grid.layout (reserved, { getWidth(), getHeight() });
    setReserveA (false);
}

bool ZuJuceColourPicker::isEnabledWithParents() const
{
    // A disabled ancestor dims the picker as well.
    for (const auto* component = static_cast<const juce::Component*> (this); component != nullptr; component = component->getParentComponent())
        if (! component->isEnabled())
            return false;
    return true;
}

void ZuJuceColourPicker::paintGL (juce::uint32)
{
    const juce::ScopedLock paintLock (getPaintLock());

    // The grid follows the picker's editor even when it was handed on late.
    m_grid.setEditor (getEditor());
    setCapability (GL_TEXTURE_2D, false);
    if (m_backgroundShown.load (std::memory_order_relaxed))
        fillRect (getLocalBounds(), backgroundColour);

    // Layout runs inside the frame before the grid draws, so the drawing uses this size.
    layoutForPaint();
    const auto mouse = getMousePosition();
    m_grid.draw (mouse.x, mouse.y, getValue());

    // The cover is drawn last, over the swatches and outlines.
    if (! isEnabledWithParents())
        fillRect (getLocalBounds(), disabledCover);
}

void ZuJuceColourPicker::paint (juce::Graphics& g)
{
    if (m_backgroundShown.load (std::memory_order_relaxed))
        g.fillAll (juce::Colour (backgroundColour));

    layoutForPaint();
    const auto mouse = getMousePosition();
    m_grid.drawSoftware (g, mouse.x, mouse.y, getValue());

    if (! isEnabledWithParents())
        g.fillAll (juce::Colour (disabledCover));
}

void ZuJuceColourPicker::mouseMove (const juce::MouseEvent& event)
{
    m_mouseX.store (event.x, std::memory_order_relaxed);
    m_mouseY.store (event.y, std::memory_order_relaxed);
}

void ZuJuceColourPicker::mouseExit (const juce::MouseEvent& event)
{
    m_mouseX.store (mouseGone, std::memory_order_relaxed);
    m_mouseY.store (mouseGone, std::memory_order_relaxed);
    ZuJuceButton::mouseExit (event);
}

void ZuJuceColourPicker::mouseDown (const juce::MouseEvent& event)
{
    // A press the button does not accept changes nothing.
    if (! beginPressGesture (event))
        return;

    // Beside the grid the value stays; the press still ends its gesture on mouseUp.
    if (const float value = valueAt (event.getPosition()); value != -1.0f)
        setValue (value, true);
}
