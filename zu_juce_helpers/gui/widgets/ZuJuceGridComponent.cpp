/*
 * Lays out child components in a table of rows and columns, each cell holding at most one
 * component and one background object. Row and column tracks carry a size (pixels when fixed,
 * otherwise a weight), limits and a hidden flag. updateLayout turns these into pixel sizes with
 * distributeSpace, builds each cell's rectangle with getLayoutRect, and places the objects by a
 * placement code. With animation on, placeObject only records the targets; each paint steps the
 * objects towards them, posts the bounds as messages and tells listeners asynchronously when a
 * cell settles. m_lock guards the cells between layout, component changes, animation steps and
 * painting.
 */
#include "gui/widgets/ZuJuceGridComponent.h"

#include <algorithm>
#include <cmath>

namespace
{
bool isDegenerate (juce::Rectangle<int> r) noexcept
{
    // Zero width or zero height, whatever the position.
    return r.getWidth() == 0 || r.getHeight() == 0;
}

/** Each edge clamped into the area; width and height from the clamped edges. */
juce::Rectangle<int> clampInto (juce::Rectangle<int> r, juce::Rectangle<int> area) noexcept
{
    // Example: r (-5, 0, 20, 10) in area (0, 0, 10, 10) keeps left 0 and right 10, giving (0, 0,
    // 10, 10).
    const int left = juce::jlimit (area.getX(), area.getRight(), r.getX());
    const int right = juce::jlimit (area.getX(), area.getRight(), r.getRight());
    const int top = juce::jlimit (area.getY(), area.getBottom(), r.getY());
    const int bottom = juce::jlimit (area.getY(), area.getBottom(), r.getBottom());
    return { left, top, right - left, bottom - top };
}

int roundToNearest (float v) noexcept
{
    // Halves round up: 2.5 gives 3, and -2.5 gives -2.
    return (int) std::floor (v + 0.5f);
}

int unsettledMinimum (const ZuJuceGridComponent::Track& t) noexcept
{
    // A min of 0 or below means no minimum.
    return t.min > 0 ? t.min : 0;
}

bool isGrowable (const ZuJuceGridComponent::Track& t) noexcept
{
    // A track can take more leftover pixels only when it is flexible, has a positive weight, is
    // shown, and is below its max. -1 means no max; a max of 0 makes the track never growable.
    return ! t.fixed && t.size > 0 && ! t.hidden && (t.max == -1 || t.computed < t.max);
}
} // namespace

//==============================================================================
ZuJuceGridComponent::ResizeMessage::ResizeMessage (juce::WeakReference<juce::Component> target, juce::Rectangle<int> bounds)
    : m_target (std::move (target)), m_bounds (bounds)
{
}

void ZuJuceGridComponent::ResizeMessage::messageCallback()
{
    // The weak reference skips a component that was deleted before the message arrived.
    if (auto* component = m_target.get())
        component->setBounds (m_bounds);
}

//==============================================================================
ZuJuceGridComponent::ZuJuceGridComponent()
{
    // The self-reference lets postAnimationEnded's asynchronous calls check whether the grid still
    // exists.
    m_selfRef = this;
    // Starts at 1 x 1. Listening to itself makes every move or resize of the grid lay out again
    // through componentMovedOrResized.
    setBounds (0, 0, 1, 1);
    addComponentListener (this);
}

ZuJuceGridComponent::~ZuJuceGridComponent()
{
    removeComponentListener (this);

    // Each cell's owned background is deleted. setComponent with null then deletes the component
    // when the grid owns its components, and otherwise only removes it as a child.
    for (int row = 0; row < getNumRows(); ++row)
    {
        for (int column = 0; column < getNumColumns(); ++column)
        {
            auto& cell = m_cells[(size_t) row][(size_t) column];
            if (cell.ownsBackground)
                delete cell.background.get();
            cell.background = {};
            setComponent (column, row, nullptr);
        }
    }

    // The grid's own background is deleted only when it was set as owned.
    if (m_ownsBackground)
        delete m_background.get();
}

//==============================================================================
ZuJuceGridComponent::Cell* ZuJuceGridComponent::getCell (int column, int row) noexcept
{
    // An out-of-range column or row gives null; every setter checks for it before changing
    // anything.
    if (! juce::isPositiveAndBelow (row, getNumRows()) || ! juce::isPositiveAndBelow (column, getNumColumns()))
        return nullptr;
    return &m_cells[(size_t) row][(size_t) column];
}

const ZuJuceGridComponent::Cell* ZuJuceGridComponent::getCell (int column, int row) const noexcept
{
    return const_cast<ZuJuceGridComponent*> (this)->getCell (column, row);
}

void ZuJuceGridComponent::layoutStep()
{
    // Without auto layout the change only marks the layout dirty; the next updateLayout call
    // applies it.
    m_layoutDirty = true;
    if (m_autoLayout)
        updateLayout();
}

void ZuJuceGridComponent::deleteCellContents (Cell& cell)
{
    // A component the grid does not own stays a child where it is.
    if (m_ownsComponents)
        delete cell.component.get();
    if (cell.ownsBackground)
        delete cell.background.get();
}

//==============================================================================
bool ZuJuceGridComponent::insertRow (int index)
{
    // An index equal to the row count appends a row. The new row gets one default cell per column,
    // and the scratch vector is kept at one entry per cell.
    if (index < 0 || index > getNumRows())
        return false;

    changeAndLayOut ([&] {
        m_rows.insert (m_rows.begin() + index, Track());
        m_cells.insert (m_cells.begin() + index, std::vector<Cell> ((size_t) getNumColumns()));
        m_settledScratch.resize ((size_t) (getNumRows() * getNumColumns()));
    });
    return true;
}

bool ZuJuceGridComponent::insertColumn (int index)
{
    // An index equal to the column count appends a column, with a default cell added to every row.
    if (index < 0 || index > getNumColumns())
        return false;

    changeAndLayOut ([&] {
        m_columns.insert (m_columns.begin() + index, Track());
        for (auto& cells : m_cells)
            cells.insert (cells.begin() + index, Cell());
        m_settledScratch.resize ((size_t) (getNumRows() * getNumColumns()));
    });
    return true;
}

bool ZuJuceGridComponent::removeRow (int index)
{
    // The row's owned contents are deleted before its cells and its track are erased.
    if (! juce::isPositiveAndBelow (index, getNumRows()))
        return false;

    changeAndLayOut ([&] {
        for (auto& cell : m_cells[(size_t) index])
            deleteCellContents (cell);
        m_cells.erase (m_cells.begin() + index);
        m_rows.erase (m_rows.begin() + index);
        m_settledScratch.resize ((size_t) (getNumRows() * getNumColumns()));
    });
    return true;
}

bool ZuJuceGridComponent::removeColumn (int index)
{
    if (! juce::isPositiveAndBelow (index, getNumColumns()))
        return false;

    changeAndLayOut ([&] {
        for (auto& cells : m_cells)
        {
            deleteCellContents (cells[(size_t) index]);
            cells.erase (cells.begin() + index);
        }
        m_columns.erase (m_columns.begin() + index);
        m_settledScratch.resize ((size_t) (getNumRows() * getNumColumns()));
    });
    return true;
}

bool ZuJuceGridComponent::setComponent (int column, int row, juce::Component* component)
{
    // False only for a cell outside the grid. Placing the component that already sits in this cell
    // changes nothing and returns true.
    if (getCell (column, row) == nullptr)
        return false;

    if (getCell (column, row)->component.get() == component && component != nullptr)
        return true;

    // Out of the cell it sits in (this grid or another), never deleted on the way.
    if (component != nullptr)
    {
        // When the component's parent is a grid (this one included), it is first taken out of the
        // cell holding it. That grid's ownership is switched off for the call, so the move never
        // deletes the component; moving between two cells of this grid works the same way.
        if (auto* other = dynamic_cast<ZuJuceGridComponent*> (component->getParentComponent()))
        {
            int otherColumn = 0, otherRow = 0;
            if (other->findComponent (component, otherColumn, otherRow))
            {
                const bool owns = other->m_ownsComponents;
                other->m_ownsComponents = false;
                other->setComponent (otherColumn, otherRow, nullptr);
                other->m_ownsComponents = owns;
            }
        }
    }

    // From here the cell is changed under the lock that paint and the animation step also take.
    const juce::ScopedLock sl (m_lock);
    auto& cell = *getCell (column, row);

    if (auto* old = cell.component.get())
    {
        cell.component = {};
        // Only the background's motion now decides whether the cell still animates.
        cell.animating = cell.background.moving;
        if (m_ownsComponents)
            delete old;
        else
            removeChildComponent (old);
    }

    // Clearing a cell does not lay the grid out again.
    if (component == nullptr)
        return true;

    // The new component is made a visible child, and the layout is marked dirty (and run when auto
    // layout is on).
    cell.component.ref = component;
    addAndMakeVisible (component);
    layoutStep();
    return true;
}

juce::Component* ZuJuceGridComponent::getComponent (int column, int row) const
{
    const auto* cell = getCell (column, row);
    return cell != nullptr ? cell->component.get() : nullptr;
}

bool ZuJuceGridComponent::removeComponent (juce::Component* component)
{
    int column = 0, row = 0;
    // Null, or a component in no cell of this grid, gives false.
    if (component == nullptr || ! findComponent (component, column, row))
        return false;
    return setComponent (column, row, nullptr);
}

void ZuJuceGridComponent::setCellBackground (int column, int row, juce::Component* component, bool owned, bool visible)
{
    if (getCell (column, row) == nullptr)
        return;

    changeAndLayOut ([&] {
        auto& cell = *getCell (column, row);
        auto* previous = cell.background.get();
        // The previous background is deleted only when it was owned and is not the same object.
        // Setting the same object again keeps it alive, and the ownership flag takes the new
        // value.
        if (cell.ownsBackground && previous != component)
            delete previous;

        cell.background = {};
        // This code never makes backgrounds children: paint draws them by calling their paint
        // directly, and only while they are visible.
        cell.background.ref = component;
        cell.ownsBackground = owned;
        // The background's motion was reset, so the cell's animating flag now follows only the
        // component.
        cell.animating = cell.component.moving;
        if (component != nullptr)
            component->setVisible (visible);
    });
}

void ZuJuceGridComponent::setBackgroundComponent (juce::Component* component, bool owned, bool visible)
{
    auto* previous = m_background.get();
    if (m_ownsBackground && previous != component)
        delete previous;

    // No lock and no layout here. The background takes the grid's current size at once, and again
    // on every updateLayout, while keeping its own position.
    m_background = component;
    m_ownsBackground = owned;
    if (component != nullptr)
    {
        component->setBounds (component->getX(), component->getY(), getWidth(), getHeight());
        component->setVisible (visible);
    }
}

void ZuJuceGridComponent::setCellSpan (int column, int row, int columnSpan, int rowSpan)
{
    // Spans must fit inside the grid: column 2 with a span of 3 in 4 columns is ignored (2 + 3 >
    // 4). Cells under a span keep their own rectangles and contents.
    if (getCell (column, row) == nullptr || columnSpan < 1 || rowSpan < 1
        || column + columnSpan > getNumColumns() || row + rowSpan > getNumRows())
        return;

    changeAndLayOut ([&] {
        auto& cell = *getCell (column, row);
        cell.columnSpan = columnSpan;
        cell.rowSpan = rowSpan;
    });
}

void ZuJuceGridComponent::resetAllSpans()
{
    if (getNumColumns() > 0 && getNumRows() > 0)
        resetSpans (0, 0, getNumColumns(), getNumRows());
}

void ZuJuceGridComponent::resetSpans (int column, int row, int columnCount, int rowCount)
{
    if (column < 0 || row < 0 || columnCount <= 0 || rowCount <= 0)
        return;

    changeAndLayOut ([&] {
        // The range is clipped to the grid, so a count past the end stops at the last row and
        // column.
        const int lastColumn = juce::jmin (getNumColumns(), column + columnCount);
        const int lastRow = juce::jmin (getNumRows(), row + rowCount);
        for (int r = row; r < lastRow; ++r)
        {
            for (int c = column; c < lastColumn; ++c)
            {
                auto& cell = m_cells[(size_t) r][(size_t) c];
                cell.columnSpan = 1;
                cell.rowSpan = 1;
            }
        }
    });
}

//==============================================================================
void ZuJuceGridComponent::setNumColumns (int n)
{
    // Negative counts become 0. Columns are appended at the end or removed from it one at a time,
    // each step laying out, and removed columns delete their owned contents.
    n = juce::jmax (0, n);
    while (getNumColumns() < n)
        insertColumn (getNumColumns());
    while (getNumColumns() > n)
        removeColumn (getNumColumns() - 1);
}

void ZuJuceGridComponent::setNumRows (int n)
{
    n = juce::jmax (0, n);
    while (getNumRows() < n)
        insertRow (getNumRows());
    while (getNumRows() > n)
        removeRow (getNumRows() - 1);
}

bool ZuJuceGridComponent::setTrackField (std::vector<Track>& tracks, int index, const std::function<void (Track&)>& change)
{
    // An index outside the track list leaves everything unchanged and returns false.
    if (! juce::isPositiveAndBelow (index, (int) tracks.size()))
        return false;

    changeAndLayOut ([&] { change (tracks[(size_t) index]); });
    return true;
}

bool ZuJuceGridComponent::setColumnWidth (int column, int size, bool fixed)
{
    // Negative sizes become 0. A fixed track's size is in pixels; a flexible track's size is its
    // weight against the other flexible tracks, and a size of 0 gives it no space.
    return setTrackField (m_columns, column, [=] (Track& t) { t.size = juce::jmax (0, size); t.fixed = fixed; });
}

bool ZuJuceGridComponent::setRowHeight (int row, int size, bool fixed)
{
    return setTrackField (m_rows, row, [=] (Track& t) { t.size = juce::jmax (0, size); t.fixed = fixed; });
}

bool ZuJuceGridComponent::setColumnLimits (int column, int min, int max)
{
    // Neither limit is checked. A min of 0 or below means none, and distributeSpace clamps only to
    // a max above 0.
    return setTrackField (m_columns, column, [=] (Track& t) { t.min = min; t.max = max; });
}

bool ZuJuceGridComponent::setRowLimits (int row, int min, int max)
{
    return setTrackField (m_rows, row, [=] (Track& t) { t.min = min; t.max = max; });
}

bool ZuJuceGridComponent::setColumnHidden (int column, bool hidden)
{
    return setTrackField (m_columns, column, [=] (Track& t) { t.hidden = hidden; });
}

bool ZuJuceGridComponent::setRowHidden (int row, bool hidden)
{
    return setTrackField (m_rows, row, [=] (Track& t) { t.hidden = hidden; });
}

bool ZuJuceGridComponent::setColumnPlacement (int column, int placement)
{
    // 0 means no default here, so getCellPlacement falls through to the row's placement and then
    // to the grid's.
    return setTrackField (m_columns, column, [=] (Track& t) { t.defaultPlacement = placement; });
}

bool ZuJuceGridComponent::setRowPlacement (int row, int placement)
{
    return setTrackField (m_rows, row, [=] (Track& t) { t.defaultPlacement = placement; });
}

bool ZuJuceGridComponent::setCellPlacement (int column, int row, int placement)
{
    if (getCell (column, row) == nullptr)
        return false;

    changeAndLayOut ([&] {
        getCell (column, row)->placement = placement;
    });
    return true;
}

bool ZuJuceGridComponent::setCellAnimates (int column, int row, bool animates)
{
    if (getCell (column, row) == nullptr)
        return false;

    changeAndLayOut ([&] {
        getCell (column, row)->animate = animates;
    });
    return true;
}

void ZuJuceGridComponent::setDefaultPlacement (int placement)
{
    m_defaultPlacement = placement;
    layoutStep();
}

void ZuJuceGridComponent::setGaps (int columnGap, int rowGap)
{
    // Gaps below 0 become 0.
    m_columnGap = juce::jmax (0, columnGap);
    m_rowGap = juce::jmax (0, rowGap);
    layoutStep();
}

void ZuJuceGridComponent::setDistributionModes (int columnMode, int rowMode)
{
    m_columnMode = columnMode;
    m_rowMode = rowMode;
    layoutStep();
}

void ZuJuceGridComponent::setAutoLayout (bool shouldLayOutAutomatically)
{
    m_autoLayout = shouldLayOutAutomatically;
    // Turning auto layout off defers the layouts; turning it on runs one at once.
    if (shouldLayOutAutomatically)
        layoutStep();
}

void ZuJuceGridComponent::setDebugOutline (bool shouldDraw)
{
    m_debugOutline = shouldDraw;
    repaint();
}

void ZuJuceGridComponent::setAnimateLayout (bool shouldAnimate, int axes, int speed)
{
    m_animateLayout = shouldAnimate;
    m_animationAxes = axes;
    m_animationSpeed = speed;
    layoutStep();
}

void ZuJuceGridComponent::setClipToParent (bool shouldClip)
{
    m_clipToParent = shouldClip;
    layoutStep();
}

void ZuJuceGridComponent::addGridListener (Listener* listener)
{
    // Null and repeated listeners are ignored.
    if (listener == nullptr)
        return;
    for (auto& existing : m_listeners)
        if (existing.get() == listener)
            return;
    m_listeners.emplace_back (listener);
}

void ZuJuceGridComponent::removeGridListener (Listener* listener)
{
    // Also drops entries whose listener has since been deleted.
    m_listeners.erase (std::remove_if (m_listeners.begin(), m_listeners.end(), [listener] (const auto& l) { return l.get() == listener || l.get() == nullptr; }),
                       m_listeners.end());
}

//==============================================================================
int ZuJuceGridComponent::distributeSpace (std::vector<Track>& tracks, int available, int mode)
{
    // A local scratch vector for callers outside updateLayout.
    std::vector<bool> settled;
    return distributeSpace (tracks, available, mode, settled);
}

int ZuJuceGridComponent::distributeSpace (std::vector<Track>& tracks, int available, int mode, std::vector<bool>& settled)
{
    // 64 bits: pixels times weights.
    juce::int64 a = available;
    juce::int64 sum = 0;
    settled.assign (tracks.size(), false);

    for (size_t i = 0; i < tracks.size(); ++i)
    {
        auto& t = tracks[i];
        // Hidden tracks get nothing. Fixed tracks and tracks with no weight take their size in
        // pixels off the available space. The rest add their weight to sum.
        if (t.hidden)
        {
            t.computed = 0;
            settled[i] = true;
        }
        else if (t.fixed || t.size <= 0)
        {
            t.computed = juce::jmax (0, t.size);
            a -= t.computed;
            settled[i] = true;
        }
        else
        {
            sum += t.size;
        }
    }

    // When the space runs out, every unsettled track drops to its minimum (or 0), and the offset
    // is 0.
    const auto finishAtMinimums = [&] {
        for (size_t i = 0; i < tracks.size(); ++i)
            if (! settled[i])
                tracks[i].computed = unsettledMinimum (tracks[i]);
        return 0;
    };

    if (a <= 0)
        return finishAtMinimums();

    // Share example: 300 pixels over weights 1, 2 and 3 give 50, 100 and 150.
    const auto share = [&] (const Track& t) { return (int) (sum > 0 ? a * t.size / sum : 0); };

    // Minimum pass, then maximum pass: each clamp settles the track and starts over.
    for (size_t i = 0; i < tracks.size(); ++i)
    {
        if (settled[i])
            continue;
        auto& t = tracks[i];
        const int s = share (t);
        // Example: weights 1 and 1 over 300, with a min of 200 on the first. Its share of 150 is
        // too small, so it takes 200; that leaves 100 for a weight sum of 1, and the second track
        // gets 100.
        if (t.min > 0 && s < t.min)
        {
            t.computed = t.min;
            settled[i] = true;
            sum -= t.size;
            a -= t.min;
            if (a < 1)
                return finishAtMinimums();
            // Wraps to the largest size_t, so the loop's ++i starts again at 0 with the new sum
            // and space; the max pass below restarts the same way.
            i = (size_t) -1;
            continue;
        }
        t.computed = s;
    }

    for (size_t i = 0; i < tracks.size(); ++i)
    {
        if (settled[i])
            continue;
        auto& t = tracks[i];
        const int s = share (t);
        // Unsettled tracks keep their share from the minimum pass. Only a track over its max is
        // reset, and the leftover loop below hands on what its clamp frees. Example: weights 1 and
        // 1 over 300 with a max of 100 on the first: it takes 100, the second keeps 150 and later
        // gains the free 50.
        if (t.max > 0 && s > t.max)
        {
            t.computed = t.max;
            settled[i] = true;
            sum -= t.size;
            a -= t.max;
            if (a < 1)
                return finishAtMinimums();
            i = (size_t) -1;
        }
    }

    // Whatever the shares left unassigned, often rounding: 100 pixels over three equal weights
    // give 33 each and leave 1.
    for (size_t i = 0; i < tracks.size(); ++i)
        if (! settled[i])
            a -= tracks[i].computed;
    if (a <= 0)
        return 0;

    // The leftover: whole pixels to every growable track while they go round;
    // in mode 4 the last few one by one, spread evenly (Bresenham).
    const auto countGrowable = [&] { return (int) std::count_if (tracks.begin(), tracks.end(), isGrowable); };
    for (int growable = countGrowable(); growable > 0 && a > 0; growable = countGrowable())
    {
        const auto before = a;
        const auto growableBefore = growable;
        const int per = (int) (a / growable);
        const int rest = (int) (a % growable);
        // With fewer leftover pixels than growable tracks the loop ends, except in mode 4.
        if (per == 0 && mode != spreadEvenly)
            break;

        int accumulator = 0, carry = 0;
        for (auto& t : tracks)
        {
            if (! isGrowable (t))
                continue;

            int step = per;
            if (per == 0)
            {
                // Spread example, 2 pixels over 3 tracks: the accumulator goes 2, 4, 3, so the
                // second and third tracks each get one pixel.
                accumulator += rest;
                step = carry;
                if (accumulator >= growableBefore)
                {
                    accumulator -= growableBefore;
                    step = carry + 1;
                }
            }

            // With whole shares (per > 0), what a track cannot take stays in a for the next round;
            // the carry is added only in the one-by-one spread.
            if (t.max > 0 && t.computed + step > t.max)
            {
                // What this track cannot take goes on to the next one.
                const int taken = t.max - t.computed;
                t.computed = t.max;
                a -= taken;
                carry = step - taken;
            }
            else
            {
                t.computed += step;
                a -= step;
                carry = 0;
            }

            if (a <= 0)
                break;
        }

        if (a == before && countGrowable() == growableBefore)
            break; // nothing moved: nothing more will
    }

    // The return value is the offset of the first track: the whole leftover for modes 0 and 2,
    // half of it for mode 5 (7 pixels give 3), and 0 otherwise.
    switch (mode)
    {
        case 0:
        case 2:
            return (int) a;
        case 5:
            return (int) (a / 2);
        default:
            return 0;
    }
}

juce::Rectangle<int> ZuJuceGridComponent::placeInCell (int placement, juce::Rectangle<int> cell, int width, int height)
{
    // Codes 1 to 9 keep the object's size and anchor it to a corner, an edge midpoint or the
    // centre (1 top-left, 5 centre, 9 bottom-right). 10 fills the cell. 11, 12 and 13 take the
    // full width at the top, middle or bottom; 14, 15 and 16 take the full height at the left,
    // centre or right. Any other code gives an empty rectangle.
    if (placement < 1 || placement > 16)
        return {};

    const int cw = cell.getWidth(), ch = cell.getHeight();
    int x = 0, y = 0, w = width, h = height;

    switch (placement)
    {
        case 2:
        case 5:
        case 8:
        case 15:
            x = cw / 2 - width / 2;
            break;
        case 3:
        case 6:
        case 9:
        case 16:
            x = cw - width;
            break;
        default:
            break;
    }
    switch (placement)
    {
        case 4:
        case 5:
        case 6:
        case 12:
            y = ch / 2 - height / 2;
            break;
        case 7:
        case 8:
        case 9:
        case 13:
            y = ch - height;
            break;
        default:
            break;
    }
    if (placement >= 10 && placement <= 13)
        w = cw;
    if (placement == 10 || placement >= 14)
        h = ch;

    // Example: cell (10, 20, 100, 50), a 30 x 10 object and code 5 give x = 50 - 15 = 35 and y =
    // 25 - 5 = 20, so (45, 40, 30, 10); odd sizes halve towards zero.
    return { cell.getX() + x, cell.getY() + y, w, h };
}

//==============================================================================
int ZuJuceGridComponent::countGaps (const std::vector<Track>& tracks, int gap)
{
    // One gap before each shown track after the first that has a positive size: three such tracks
    // with a gap of 4 take 8 pixels.
    int total = 0;
    for (size_t i = 1; i < tracks.size(); ++i)
        if (tracks[i].size > 0 && ! tracks[i].hidden)
            total += gap;
    return total;
}

juce::Rectangle<int> ZuJuceGridComponent::getLayoutRect (int column, int row) const
{
    const auto computed = [] (const Track& t) { return juce::jmax (0, t.computed); };

    // A gap follows a track only when the next one has pixels.
    int x = m_columnOffset;
    // Column c + 1 always exists, since c stays below the cell's own column; rows work the same
    // way.
    for (int c = 0; c < column; ++c)
        x += computed (m_columns[(size_t) c]) + (computed (m_columns[(size_t) c + 1]) > 0 ? m_columnGap : 0);
    int y = m_rowOffset;
    for (int r = 0; r < row; ++r)
        y += computed (m_rows[(size_t) r]) + (computed (m_rows[(size_t) r + 1]) > 0 ? m_rowGap : 0);

    const auto& cell = m_cells[(size_t) row][(size_t) column];
    // A span adds each further track's pixels, plus a gap before every one that has pixels, and
    // stops at the last track.
    const auto spanned = [] (const std::vector<Track>& tracks, int first, int span, int gap) {
        int size = juce::jmax (0, tracks[(size_t) first].computed);
        for (int i = first + 1; i < first + span && i < (int) tracks.size(); ++i)
        {
            const auto& t = tracks[(size_t) i];
            if (t.computed > 0 && ! t.hidden)
                size += gap;
            size += juce::jmax (0, t.computed);
        }
        return size;
    };

    return { x, y, spanned (m_columns, column, cell.columnSpan, m_columnGap), spanned (m_rows, row, cell.rowSpan, m_rowGap) };
}

void ZuJuceGridComponent::placeObject (const Cell& cell, Placed& placed, int placement)
{
    auto* object = placed.get();
    // Cleared before anything else, so an empty slot never animates.
    placed.moving = false;
    if (object == nullptr)
        return;

    auto target = placeInCell (placement, cell.bounds, object->getWidth(), object->getHeight());
    // No animation when both the current and the target bounds have zero width or height, e.g. a
    // collapsed object placed with code 10 into a cell of width 0.
    const bool animate = m_animateLayout && cell.animate && ! (isDegenerate (object->getBounds()) && isDegenerate (target));

    auto* parent = object->getParentComponent();
    // The parent's bounds are kept for stepObject's clamping, even while clipping is off.
    placed.clip = parent != nullptr ? parent->getLocalBounds() : juce::Rectangle<int>();
    if (m_clipToParent && parent != nullptr)
        target = clampInto (target, placed.clip);

    if (animate)
    {
        // An animated object stays where it is; stepObject moves it from these current bounds
        // towards the target on later paints.
        placed.current = object->getBounds().toFloat();
        placed.target = target;
        placed.moving = true;
    }
    else
    {
        object->setBounds (target);
    }
}

void ZuJuceGridComponent::updateLayout()
{
    // Nothing happens when the layout is clean or there are no rows or columns; a grid with no
    // tracks keeps its dirty flag set.
    if (! m_layoutDirty || m_rows.empty() || m_columns.empty())
        return;

    const juce::ScopedLock sl (m_lock);

    // The background is stretched to the grid's size and keeps its own position.
    if (auto* background = m_background.get())
        background->setBounds (background->getX(), background->getY(), getWidth(), getHeight());

    // Rows first, then columns, reusing one scratch vector that distributeSpace refills each time.
    // The gaps come off before sharing: 200 pixels over three rows with a gap of 5 leave 190 to
    // share.
    m_rowOffset = distributeSpace (m_rows, getHeight() - countGaps (m_rows, m_rowGap), m_rowMode, m_settledScratch);
    m_columnOffset = distributeSpace (m_columns, getWidth() - countGaps (m_columns, m_columnGap), m_columnMode, m_settledScratch);

    for (int row = 0; row < getNumRows(); ++row)
    {
        for (int column = 0; column < getNumColumns(); ++column)
        {
            auto& cell = m_cells[(size_t) row][(size_t) column];
            cell.bounds = getLayoutRect (column, row);
            const int placement = getCellPlacement (column, row);
            placeObject (cell, cell.component, placement);
            placeObject (cell, cell.background, placement);
            // Each object moves on its own: one that does not animate never holds back the other.
            cell.animating = cell.component.moving || cell.background.moving;
        }
    }

    // The flag is published after the cells are written, for the acquire load in updateAnimations.
    if (m_animateLayout)
        m_animating.store (true, std::memory_order_release);
    m_layoutDirty = false;
}

bool ZuJuceGridComponent::stepObject (Placed& placed, int axes, bool clip, int speed)
{
    // k is how much of the old position each step keeps: speed 0 keeps 95%, speed 1 keeps 80%, and
    // any other speed jumps straight to the target. Example at speed 1: x going from 0 towards 100
    // gives 20, 36, 48.8 and so on.
    const float k = speed == 0 ? 0.95f : (speed == 1 ? 0.8f : 0.0f);
    const auto t = placed.target.toFloat();
    const auto& c = placed.current;
    // Axes 0 is horizontal, 1 vertical and 2 both. An axis that is not animated takes the target's
    // value at once, so any other code jumps fully.
    const bool horizontal = axes == 0 || axes == 2;
    const bool vertical = axes == 1 || axes == 2;

    const float x = horizontal ? (1.0f - k) * t.getX() + k * c.getX() : t.getX();
    const float w = horizontal ? (1.0f - k) * t.getWidth() + k * c.getWidth() : t.getWidth();
    const float y = vertical ? (1.0f - k) * t.getY() + k * c.getY() : t.getY();
    const float h = vertical ? (1.0f - k) * t.getHeight() + k * c.getHeight() : t.getHeight();

    juce::Rectangle<int> rounded (roundToNearest (x), roundToNearest (y), roundToNearest (w), roundToNearest (h));
    auto finalBounds = placed.target;
    if (clip && ! placed.clip.isEmpty())
    {
        rounded = clampInto (rounded, placed.clip);
        finalBounds = clampInto (finalBounds, placed.clip);
    }

    (new ResizeMessage (placed.ref, rounded))->post();
    placed.current = { x, y, w, h };
    // The object keeps moving until the rounded (and clamped) step equals the final bounds. The
    // unrounded position is stored, so small steps still add up.
    return rounded != finalBounds;
}

void ZuJuceGridComponent::updateAnimations()
{
    if (! m_animating.load (std::memory_order_acquire))
        return;

    // A try lock: when layout or a cell change holds the lock, this step is skipped and
    // m_animating stays set, so a later paint tries again.
    const juce::ScopedTryLock tl (m_lock);
    if (! tl.isLocked())
        return;

    bool anyMoving = false;
    for (auto& cells : m_cells)
    {
        for (auto& cell : cells)
        {
            if (! cell.animating)
                continue;

            if (cell.component.moving)
                cell.component.moving = stepObject (cell.component, m_animationAxes, m_clipToParent, m_animationSpeed);
            if (cell.background.moving)
                cell.background.moving = stepObject (cell.background, m_animationAxes, m_clipToParent, m_animationSpeed);

            cell.animating = cell.component.moving || cell.background.moving;
            if (cell.animating)
                anyMoving = true;
            else
                postAnimationEnded (cell);
        }
    }

    // Cleared only when no cell moves any more.
    m_animating.store (anyMoving, std::memory_order_release);
}

void ZuJuceGridComponent::postAnimationEnded (const Cell& cell)
{
    // The references are copied, so the call still works after the cell changes. The component is
    // reported when its reference is set, otherwise the background; nothing is called when the
    // grid or that object is gone.
    auto component = cell.component.ref;
    auto background = cell.background.ref;

    // The listeners live on the message thread: a step on another thread
    // hands the call over (after the bounds it posted before).
    juce::MessageManager::callAsync ([self = m_selfRef, component, background] {
        auto* grid = dynamic_cast<ZuJuceGridComponent*> (self.get());
        auto* object = component != nullptr ? component.get() : background.get();
        if (grid != nullptr && object != nullptr)
            grid->callListeners (object);
    });
}

void ZuJuceGridComponent::callListeners (juce::Component* component)
{
    // Iterates over a copy, so listeners added or removed during the calls do not disturb the
    // loop; the checker stops it if a listener deletes the grid.
    const auto listeners = m_listeners;
    const juce::Component::BailOutChecker checker (this);
    for (const auto& ref : listeners)
    {
        if (checker.shouldBailOut())
            return;
        if (auto* listener = ref.get())
            listener->gridAnimationEnded (*this, component);
    }
}

//==============================================================================
bool ZuJuceGridComponent::isColumnFixed (int column) const
{
    return juce::isPositiveAndBelow (column, getNumColumns()) && m_columns[(size_t) column].fixed;
}

bool ZuJuceGridComponent::isRowFixed (int row) const
{
    return juce::isPositiveAndBelow (row, getNumRows()) && m_rows[(size_t) row].fixed;
}

juce::Component* ZuJuceGridComponent::getCellBackground (int column, int row) const
{
    const auto* cell = getCell (column, row);
    return cell != nullptr ? cell->background.get() : nullptr;
}

juce::Point<int> ZuJuceGridComponent::getCellSpan (int column, int row) const
{
    const auto* cell = getCell (column, row);
    return cell != nullptr ? juce::Point<int> (cell->columnSpan, cell->rowSpan) : juce::Point<int>();
}

int ZuJuceGridComponent::getColumnSize (int column) const
{
    // The size setting (pixels or weight), or 0 out of range; getColumnWidth gives the laid-out
    // pixels, or -1 out of range.
    return juce::isPositiveAndBelow (column, getNumColumns()) ? m_columns[(size_t) column].size : 0;
}

int ZuJuceGridComponent::getRowSize (int row) const
{
    return juce::isPositiveAndBelow (row, getNumRows()) ? m_rows[(size_t) row].size : 0;
}

juce::Point<int> ZuJuceGridComponent::getColumnLimits (int column) const
{
    if (! juce::isPositiveAndBelow (column, getNumColumns()))
        return { -1, -1 };
    return { m_columns[(size_t) column].min, m_columns[(size_t) column].max };
}

juce::Point<int> ZuJuceGridComponent::getRowLimits (int row) const
{
    if (! juce::isPositiveAndBelow (row, getNumRows()))
        return { -1, -1 };
    return { m_rows[(size_t) row].min, m_rows[(size_t) row].max };
}

int ZuJuceGridComponent::getColumnWidth (int column) const
{
    return juce::isPositiveAndBelow (column, getNumColumns()) ? m_columns[(size_t) column].computed : -1;
}

int ZuJuceGridComponent::getRowHeight (int row) const
{
    return juce::isPositiveAndBelow (row, getNumRows()) ? m_rows[(size_t) row].computed : -1;
}

int ZuJuceGridComponent::getCellPlacement (int column, int row) const
{
    const auto* cell = getCell (column, row);
    if (cell == nullptr)
        return 0;

    // The first nonzero placement of the cell, its column, its row and the grid. 0 from all of
    // them makes placeInCell give an empty rectangle.
    for (int placement : { cell->placement, m_columns[(size_t) column].defaultPlacement, m_rows[(size_t) row].defaultPlacement, m_defaultPlacement })
        if (placement != 0)
            return placement;
    return 0;
}

juce::Rectangle<int> ZuJuceGridComponent::getCellBounds (int column, int row) const
{
    const auto* cell = getCell (column, row);
    return cell != nullptr ? cell->bounds : juce::Rectangle<int>();
}

bool ZuJuceGridComponent::getCellAt (juce::Point<int> point, int& column, int& row) const
{
    // A row-major search of the last layout's rectangles. Where a spanning cell overlaps later
    // cells, the cell that comes first in that order wins.
    for (int r = 0; r < getNumRows(); ++r)
    {
        for (int c = 0; c < getNumColumns(); ++c)
        {
            if (m_cells[(size_t) r][(size_t) c].bounds.contains (point))
            {
                column = c;
                row = r;
                return true;
            }
        }
    }
    return false;
}

bool ZuJuceGridComponent::findComponent (const juce::Component* component, int& column, int& row) const
{
    if (component == nullptr)
        return false;

    // Only components are searched, not backgrounds.
    for (int r = 0; r < getNumRows(); ++r)
    {
        for (int c = 0; c < getNumColumns(); ++c)
        {
            if (m_cells[(size_t) r][(size_t) c].component.get() == component)
            {
                column = c;
                row = r;
                return true;
            }
        }
    }
    return false;
}

//==============================================================================
void ZuJuceGridComponent::componentMovedOrResized (juce::Component& component, bool, bool)
{
    // Only the grid's own move or resize lays it out again.
    if (&component == this)
        layoutStep();
}

void ZuJuceGridComponent::paint (juce::Graphics& g)
{
    // Animation is stepped on each paint, before anything is drawn.
    updateAnimations();

    const auto paintObject = [&g] (juce::Component* object) {
        if (object == nullptr || ! object->isVisible())
            return;
        const juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (object->getPosition());
        g.reduceClipRegion (object->getLocalBounds());
        object->paint (g);
    };

    // Under the lock, the grid background is drawn first, then every cell background, each by
    // calling its paint with its own origin and clip. Cell components are children and are not
    // drawn here.
    const juce::ScopedLock sl (m_lock);
    paintObject (m_background.get());
    for (auto& cells : m_cells)
        for (auto& cell : cells)
            paintObject (cell.background.get());

    if (! m_debugOutline)
        return;

    for (int row = 0; row < getNumRows(); ++row)
    {
        for (int column = 0; column < getNumColumns(); ++column)
        {
            const auto& cell = m_cells[(size_t) row][(size_t) column];
            const bool spans = cell.columnSpan > 1 || cell.rowSpan > 1;
            // Debug outline: red for a cell with a component, green for an empty one, and 2 pixels
            // wide when the cell spans.
            g.setColour (juce::Colour (cell.component.get() != nullptr ? 0xFFFF0000 : 0xFF008000));
            g.drawRect (getLayoutRect (column, row), spans ? 2 : 1);
        }
    }
}

void ZuJuceGridComponent::childrenChanged() {}
