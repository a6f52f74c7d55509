/*
 * Wraps the grid's layout mutators so each runs under the render lock and then the grid lock;
 * paintGL also takes the grid lock, so a frame never sees a half-changed grid. Components placed
 * in cells or as backgrounds receive this grid's editor when they are GL children. paintGL draws
 * the grid-wide background tree, then each cell background without its children, then an optional
 * debug overlay. The overlay tints each cell or span and blinks any that leave the bounds. A
 * process-wide atomic flag turns the overlay on for every grid.
 */
#include "gui/widgets/ZuJuceOglGridComponent.h"

#include "gui/opengl/ZuOglComponent.h"
#include "gui/opengl/ZuOglFunctions.h"

using namespace juce::gl;

namespace
{
// Shared by all instances; relaxed ordering, as it only switches debug drawing.
std::atomic<bool> allGridsDebug { false };
} // namespace

ZuJuceOglGridComponent::ZuJuceOglGridComponent (const juce::String& name)
    : juce::Component (name), ZuOglChildComponent (name), ZuJuceGridComponent()
{
}

ZuJuceOglGridComponent::~ZuJuceOglGridComponent() = default;

void ZuJuceOglGridComponent::setAllGridsDebug (bool shouldDebug) noexcept
{
    allGridsDebug.store (shouldDebug, std::memory_order_relaxed);
}

bool ZuJuceOglGridComponent::isAllGridsDebug() noexcept
{
    return allGridsDebug.load (std::memory_order_relaxed);
}

//==============================================================================
template <typename Operation>
auto ZuJuceOglGridComponent::locked (Operation&& operation)
{
    // Every mutator here takes the render lock before the grid lock, in this same order.
    const ScopedRenderLock renderLock (*this);
    const juce::ScopedLock gridLock (m_gridLock);
    return operation();
}

void ZuJuceOglGridComponent::handOver (juce::Component* component)
{
    // Components that are not GL children, and null, pass through untouched.
    if (auto* glComponent = dynamic_cast<ZuOglChildComponent*> (component))
        glComponent->setEditor (getEditor());
}

bool ZuJuceOglGridComponent::insertRow (int index)
{
    return locked ([&] { return ZuJuceGridComponent::insertRow (index); });
}

bool ZuJuceOglGridComponent::insertColumn (int index)
{
    return locked ([&] { return ZuJuceGridComponent::insertColumn (index); });
}

bool ZuJuceOglGridComponent::removeRow (int index)
{
    return locked ([&] { return ZuJuceGridComponent::removeRow (index); });
}

bool ZuJuceOglGridComponent::removeColumn (int index)
{
    return locked ([&] { return ZuJuceGridComponent::removeColumn (index); });
}

bool ZuJuceOglGridComponent::setComponent (int column, int row, juce::Component* component)
{
    const ScopedRenderLock renderLock (*this);

    // Out of another grid first, under that grid's lock alone (never deleted
    // on the way): two grid locks are never held together, in either order.
    auto* other = component != nullptr ? dynamic_cast<ZuJuceGridComponent*> (component->getParentComponent()) : nullptr;
    int otherColumn = 0, otherRow = 0;
    // Moves the component out of another grid only when the target cell is in range and that grid
    // actually holds it.
    if (other != nullptr && other != this && juce::isPositiveAndBelow (column, getNumColumns()) && juce::isPositiveAndBelow (row, getNumRows())
        && other->findComponent (component, otherColumn, otherRow))
    {
        // Ownership is switched off while the cell is cleared so the component is not deleted,
        // then restored.
        const bool owns = other->ownsComponents();
        other->setOwnsComponents (false);
        other->setComponent (otherColumn, otherRow, nullptr);
        other->setOwnsComponents (owns);
    }

    return locked ([&] {
        // handOver runs whether or not the placement succeeded.
        const bool placed = ZuJuceGridComponent::setComponent (column, row, component);
        handOver (component);
        return placed;
    });
}

void ZuJuceOglGridComponent::setCellBackground (int column, int row, juce::Component* component, bool owned, bool visible)
{
    locked ([&] {
        ZuJuceGridComponent::setCellBackground (column, row, component, owned, visible);
        handOver (component);
    });
}

void ZuJuceOglGridComponent::setBackgroundComponent (juce::Component* component, bool owned, bool visible)
{
    locked ([&] {
        ZuJuceGridComponent::setBackgroundComponent (component, owned, visible);
        handOver (component);
    });
}

void ZuJuceOglGridComponent::setCellSpan (int column, int row, int columnSpan, int rowSpan)
{
    locked ([&] { ZuJuceGridComponent::setCellSpan (column, row, columnSpan, rowSpan); });
}

void ZuJuceOglGridComponent::resetAllSpans()
{
    locked ([&] { ZuJuceGridComponent::resetAllSpans(); });
}

void ZuJuceOglGridComponent::resetSpans (int column, int row, int columnCount, int rowCount)
{
    locked ([&] { ZuJuceGridComponent::resetSpans (column, row, columnCount, rowCount); });
}

//==============================================================================
void ZuJuceOglGridComponent::paintGL (juce::uint32 elapsedMs)
{
    // The grid lock is held for the whole frame, so the mutators wait until it ends.
    const juce::ScopedLock gridLock (m_gridLock);

    // Animations are advanced first, so this frame draws current positions.
    updateAnimations();
    paintBackgroundTree (getBackgroundComponent(), elapsedMs);

    // The cell backgrounds alone (not their children), row by row.
    auto& gl = ZuOglFunctions::current();
    auto* root = getRoot();
    for (int row = 0; row < getNumRows(); ++row)
    {
        for (int column = 0; column < getNumColumns(); ++column)
        {
            auto* background = dynamic_cast<ZuOglChildComponent*> (getCellBackground (column, row));
            if (background == nullptr || ! background->isVisible())
                continue;

            // Translates to the background's position and pops afterwards. The render state is
            // reset after each background so one background's GL state does not carry into the
            // next.
            gl.glPushMatrix();
            gl.glTranslatef ((float) background->getX(), (float) background->getY(), 0.0f);
            background->paintGL (elapsedMs);
            gl.glPopMatrix();
            if (root != nullptr)
                root->resetRenderState();
        }
    }

    if (isAllGridsDebug() || hasDebugOutline())
        paintDebugOverlay();
}

void ZuJuceOglGridComponent::paintBackgroundTree (juce::Component* component, juce::uint32 elapsedMs)
{
    if (component == nullptr || ! component->isVisible())
        return;

    auto& gl = ZuOglFunctions::current();
    gl.glPushMatrix();
    gl.glTranslatef ((float) component->getX(), (float) component->getY(), 0.0f);

    if (auto* glComponent = dynamic_cast<ZuOglChildComponent*> (component))
        glComponent->paintGL (elapsedMs);
    // Depth first: a parent is drawn before its children, and translations nest, so child
    // positions are relative to the parent.
    for (auto* child : component->getChildren())
        paintBackgroundTree (child, elapsedMs);

    gl.glPopMatrix();
    if (auto* root = getRoot())
        root->resetRenderState();
}

void ZuJuceOglGridComponent::paintDebugOverlay()
{
    const int columns = getNumColumns(), rows = getNumRows();
    setCapability (GL_TEXTURE_2D, false);
    setCapability (GL_BLEND, true);

    // Cells under another cell's span.
    m_spanMarks.assign ((size_t) (columns * rows), 0);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
        {
            const auto span = getCellSpan (column, row);
            if (span.x > 0 && (span.x > 1 || span.y > 1))
                for (int i = 0; i < span.y && row + i < rows; ++i)
                    for (int j = 0; j < span.x && column + j < columns; ++j)
                        m_spanMarks[(size_t) ((row + i) * columns + column + j)] = 1;
        }

    const auto area = getLocalBounds();
    const auto* root = getRoot();
    const auto nowMs = (juce::int64) (root != nullptr ? root->getClock() : ZuClock::getDefault()).getMilliseconds();
    const juce::uint8 blinkAlpha = nowMs % 1000 < 500 ? 64 : 128;
    const int columnGap = getColumnGap(), rowGap = getRowGap();
    const auto columnWidth = [this] (int c) { return juce::jmax (0, getColumnWidth (c)); }; // -1 before a layout
    const auto rowHeight = [this] (int r) { return juce::jmax (0, getRowHeight (r)); };
    bool overflowing = false;

    int y = getRowOffset();
    for (int row = 0; row < rows; ++row)
    {
        int x = getColumnOffset();
        for (int column = 0; column < columns; ++column)
        {
            const auto span = getCellSpan (column, row);
            // A marked 1×1 cell lies under another cell's span and is skipped. For example, (0, 0)
            // with span 2×1 marks (0, 0) and (1, 0), so (1, 0) is not drawn while (0, 0) is still
            // drawn at full width.
            if (! (span.x == 1 && span.y == 1 && m_spanMarks[(size_t) (row * columns + column)] != 0))
            {
                int width = columnWidth (column);
                // A gap is added before a spanned column only when its size is positive, the same
                // rule the x advance below uses.
                for (int j = 1; j < span.x && column + j < columns; ++j)
                    width += (getColumnSize (column + j) > 0 ? columnGap : 0) + columnWidth (column + j);
                int height = rowHeight (row);
                for (int i = 1; i < span.y && row + i < rows; ++i)
                    height += (getRowSize (row + i) > 0 ? rowGap : 0) + rowHeight (row + i);

                const auto cell = juce::Rectangle<int>::leftTopRightBottom (juce::jmin (x, x + width), juce::jmin (y, y + height), juce::jmax (x, x + width), juce::jmax (y, y + height));
                juce::uint8 alpha = 64;
                // A cell outside the bounds blinks between alpha 64 and 128, 500 ms each.
                if (! area.contains (cell))
                {
                    alpha = blinkAlpha;
                    overflowing = true;
                }

                // Fixed rows or columns raise the otherwise zero channel to 200. Cells alternate
                // in a checkerboard by the parity of row plus column.
                const juce::uint8 light = isRowFixed (row) || isColumnFixed (column) ? 200 : 0;
                const auto colour = (row + column) % 2 != 0 ? juce::Colour (255, light, 255, alpha) : juce::Colour (light, 255, 255, alpha);
                fillRect (cell.reduced (1), colour.getARGB()); // reduced() never goes below 0
            }

            // x advances by this column alone, not the span, so the next column starts in its own
            // place.
            x += columnWidth (column) + (column + 1 < columns && getColumnSize (column + 1) > 0 ? columnGap : 0);
        }
        y += rowHeight (row) + (row + 1 < rows && getRowSize (row + 1) > 0 ? rowGap : 0);
    }

    // Published for other threads. When any cell overflows, the pad's bounds are outlined in red.
    m_overflowing.store (overflowing, std::memory_order_relaxed);
    if (overflowing)
    {
        setColour (0xFFFF0000);
        drawRect (area);
    }
}
