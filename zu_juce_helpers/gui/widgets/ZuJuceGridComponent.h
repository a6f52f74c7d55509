#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/**
    Lays child components out in rows and columns.

    Every row and column is a track: fixed (a size in pixels) or flexible (a
    weight of the space the fixed tracks leave), with an optional minimum and
    maximum, a hidden state (size 0, no gap) and a default placement. Every
    cell holds at most one component (a child of the grid) and one background
    (painted by the grid, not a child), may span further tracks, and places
    its component by one of 16 placement codes (nine anchors, fill, full
    width or full height), inherited cell > column > row > grid.

    Every mutator ends with the layout step: the layout becomes dirty and,
    with auto layout on, updateLayout runs at once; without it the owner calls
    updateLayout. The grid listens to its own resizes the same way.

    Animated layout: instead of jumping, a placed object keeps its present
    bounds and each updateAnimations step moves it a fixed fraction of the way
    (5 % slow, 20 % fast), posting the new bounds as a ResizeMessage that the
    message thread applies. Owners drive the steps (a GL render or a timer);
    the software paint runs one step too. Grid listeners hear when a cell's
    animation has ended, on the message thread through its message loop
    (after the bounds of that last step).

    The grid draws nothing of its own but its backgrounds and, with the debug
    outline on, a frame round every cell (red: holds a component, green:
    empty; 2 pixels for a cell that spans).

    Ownership: with ownsComponents, a component that leaves a cell (replaced,
    cleared, its track removed, the grid destroyed) is deleted; otherwise it
    is only taken off the grid. A component moved into another grid is never
    deleted on the way. Backgrounds are deleted only when given as owned.

    Threads: everything on the message thread, except updateAnimations, which
    may also run on a render thread: it touches no component, posts
    ResizeMessages (whose weak references the message thread made in
    updateLayout) and hands the listener calls to the message thread. The
    grid's tables are guarded by getLock(): the message thread's mutators
    hold it, and updateAnimations only tries it (a busy grid skips the step).
    The grid takes no GL render lock: an owner whose cells hold OpenGL-drawn
    children holds the root's render lock around mutators and updateLayout.

    @see ZuJuceGridComponent::ResizeMessage
*/
class ZuJuceGridComponent : public juce::ComponentListener,
                            public virtual juce::Component
{
public:
    /** One row or column. */
    struct Track
    {
        bool fixed = false; ///< size is in pixels (else a weight)
        int size = 100; ///< pixels, or the weight; a weight of 0 acts as a fixed 0
        int computed = -1; ///< pixels from the last distribution
        int min = -1; ///< minimum in pixels; 0 or less: none
        int max = -1; ///< maximum in pixels; -1: none
        int defaultPlacement = 0; ///< for cells of this track whose own placement is 0
        bool hidden = false; ///< size 0 and no gap
    };

    /** Placement codes: the nine anchors (x from the cell's left, y from its
        top; halves truncate), fill, full width at top / middle / bottom and
        full height at left / centre / right. 0 and codes above 16 give empty
        bounds (0, 0, 0, 0). */
    enum Placement
    {
        inherit = 0,
        topLeft = 1,
        topCentre,
        topRight,
        middleLeft,
        centre,
        middleRight,
        bottomLeft,
        bottomCentre,
        bottomRight,
        fill = 10,
        fullWidthTop,
        fullWidthMiddle,
        fullWidthBottom,
        fullHeightLeft,
        fullHeightCentre,
        fullHeightRight
    };

    /** Distribution modes (how the pixels left after the tracks are used):
        4, the default, spreads the last few pixels one by one over the
        flexible tracks; 0 and 2 put the tracks at the end, 5 in the middle;
        1, 3, 4 and any other value at the start. */
    static constexpr int spreadEvenly = 4;

    /** Hears when a cell's animation has ended (message thread). Held by weak
        reference: a listener that goes is simply not called. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** The cell's component, or its background when it has no component. */
        virtual void gridAnimationEnded (ZuJuceGridComponent& grid, juce::Component* component) = 0;

    private:
        JUCE_DECLARE_WEAK_REFERENCEABLE (Listener)
    };

    /** Bounds for a component, applied on the message thread when the
        component still exists. Any thread may post one. */
    class ResizeMessage : public juce::Message
    {
    public:
        ResizeMessage (juce::WeakReference<juce::Component> target, juce::Rectangle<int> bounds);
        void messageCallback() override;

    private:
        juce::WeakReference<juce::Component> m_target;
        juce::Rectangle<int> m_bounds;
    };

    ZuJuceGridComponent();

    /** Deletes owned backgrounds, clears every cell (deleting components when
        it owns them) and the owned grid background. */
    ~ZuJuceGridComponent() override;

    //==============================================================================
    /** A default track and its default cells at index (0..count); false out of range. */
    virtual bool insertRow (int index);
    virtual bool insertColumn (int index);

    /** Deletes the track and its cells (their owned components and
        backgrounds with them); false out of range. */
    virtual bool removeRow (int index);
    virtual bool removeColumn (int index);

    /** Puts a component (or null) into a cell; false when the cell does not
        exist. A component that sits in a cell of a grid (this or another)
        leaves that cell first without being deleted. The cell's previous
        component is deleted when the grid owns its components, else removed
        from the grid. A new component becomes a visible child on top. */
    virtual bool setComponent (int column, int row, juce::Component* component);

    /** The cell's component, or null. */
    virtual juce::Component* getComponent (int column, int row) const;

    /** Clears the first cell (rows, then columns) holding the component;
        false when none does. */
    virtual bool removeComponent (juce::Component* component);

    /** The cell's background; an owned previous one (not this one) is deleted.
        Ignored when the cell does not exist. */
    virtual void setCellBackground (int column, int row, juce::Component* component, bool owned, bool visible);

    /** The grid's background, sized to the grid; an owned previous one is deleted. */
    virtual void setBackgroundComponent (juce::Component* component, bool owned, bool visible);

    /** Ignored unless the cell exists, both spans are above 0 and the span
        stays inside the table. */
    virtual void setCellSpan (int column, int row, int columnSpan, int rowSpan);

    /** Every span := 1 x 1. */
    virtual void resetAllSpans();

    /** Spans in the range (clamped to the table) := 1 x 1; ignored for a
        negative start or a count of 0 or less. */
    virtual void resetSpans (int column, int row, int columnCount, int rowCount);

    //==============================================================================
    /** Inserts or removes tracks at the end until there are n. */
    void setNumColumns (int n);
    void setNumRows (int n);

    /** Fixed: size in pixels; else a weight. A negative size counts as 0. */
    bool setColumnWidth (int column, int size, bool fixed);
    bool setRowHeight (int row, int size, bool fixed);

    /** Minimum (0 or less: none) and maximum (-1: none) in pixels. */
    bool setColumnLimits (int column, int min, int max);
    bool setRowLimits (int row, int min, int max);

    bool setColumnHidden (int column, bool hidden);
    bool setRowHidden (int row, bool hidden);

    bool setColumnPlacement (int column, int placement);
    bool setRowPlacement (int row, int placement);
    bool setCellPlacement (int column, int row, int placement);

    /** Whether the cell takes part in animated layout (on by default). */
    bool setCellAnimates (int column, int row, bool animates);

    void setDefaultPlacement (int placement);
    void setGaps (int columnGap, int rowGap);
    void setDistributionModes (int columnMode, int rowMode);
    void setOwnsComponents (bool owns) noexcept { m_ownsComponents = owns; }

    /** True: lays the grid out now and after every later change. */
    void setAutoLayout (bool shouldLayOutAutomatically);

    void setDebugOutline (bool shouldDraw);

    /** Animated layout; axes 0 horizontal, 1 vertical, 2 both; speed 0 slow,
        1 fast. */
    void setAnimateLayout (bool shouldAnimate, int axes = 2, int speed = 0);

    /** Placed bounds are clamped into each object's parent. */
    void setClipToParent (bool shouldClip);

    void addGridListener (Listener* listener);
    void removeGridListener (Listener* listener);

    //==============================================================================
    /** Distributes the tracks and places every cell's component and
        background; only when the layout is dirty and there is a row and a
        column. */
    void updateLayout();

    /** One animation step of every animating cell (any thread; see Threads). */
    void updateAnimations();

    //==============================================================================
    int getNumColumns() const noexcept { return (int) m_columns.size(); }
    int getNumRows() const noexcept { return (int) m_rows.size(); }

    /** The size field, or 0 out of range. */
    int getColumnSize (int column) const;
    int getRowSize (int row) const;

    /** Whether the track is fixed in pixels; false out of range. */
    bool isColumnFixed (int column) const;
    bool isRowFixed (int row) const;

    int getColumnGap() const noexcept { return m_columnGap; }
    int getRowGap() const noexcept { return m_rowGap; }

    /** The cell's background, or null. */
    juce::Component* getCellBackground (int column, int row) const;

    /** The cell's (column span, row span), or (0, 0) out of range. */
    juce::Point<int> getCellSpan (int column, int row) const;

    /** The grid's background, or null. */
    juce::Component* getBackgroundComponent() const noexcept { return m_background.get(); }

    /** (min, max), or (-1, -1) out of range. */
    juce::Point<int> getColumnLimits (int column) const;
    juce::Point<int> getRowLimits (int row) const;

    /** Pixels from the last distribution, or -1. */
    int getColumnWidth (int column) const;
    int getRowHeight (int row) const;

    /** The effective placement (cell, column, row, grid: first non-zero), 0 out of range. */
    int getCellPlacement (int column, int row) const;

    /** The cell's rectangle from the last layout (spans included), or empty. */
    juce::Rectangle<int> getCellBounds (int column, int row) const;

    /** The first cell (rows, then columns) whose last rectangle holds the point. */
    bool getCellAt (juce::Point<int> point, int& column, int& row) const;

    bool findComponent (const juce::Component* component, int& column, int& row) const;

    int getColumnOffset() const noexcept { return m_columnOffset; }
    int getRowOffset() const noexcept { return m_rowOffset; }
    bool isLayoutDirty() const noexcept { return m_layoutDirty; }
    bool isAnimating() const noexcept { return m_animating.load (std::memory_order_acquire); }
    bool hasDebugOutline() const noexcept { return m_debugOutline; }
    bool ownsComponents() const noexcept { return m_ownsComponents; }

    juce::CriticalSection& getLock() noexcept { return m_lock; }

    //==============================================================================
    /** Shares the available pixels among the tracks (their computed field)
        by the mode; @returns the offset of the first track. */
    static int distributeSpace (std::vector<Track>& tracks, int available, int mode);

    /** Where a component of the given size lands in a cell by a placement
        code (absolute (0, 0, 0, 0) for 0 and codes above 16). */
    static juce::Rectangle<int> placeInCell (int placement, juce::Rectangle<int> cell, int width, int height);

    //==============================================================================
    /** The layout step when the grid itself was resized. */
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

    /** Runs one animation step, then paints the grid background and every
        visible cell background (each through its own paint), then the debug
        outlines. */
    void paint (juce::Graphics& g) override;

    /** Nothing: children come and go through the cells. */
    void childrenChanged() override;

private:
    /** One placed object of a cell (its component or its background). The
        weak reference is made on the message thread (when the object is
        stored), so that render-thread steps only copy it. */
    struct Placed
    {
        juce::WeakReference<juce::Component> ref;
        juce::Rectangle<float> current;
        juce::Rectangle<int> target;
        juce::Rectangle<int> clip; ///< the parent's local bounds at layout; empty: none
        bool moving = false;

        juce::Component* get() const noexcept { return ref.get(); }
    };

    struct Cell
    {
        int placement = 0;
        Placed component;
        Placed background;
        bool ownsBackground = false;
        int columnSpan = 1;
        int rowSpan = 1;
        juce::Rectangle<int> bounds;
        bool animating = false;
        bool animate = true;
    };

    static int distributeSpace (std::vector<Track>& tracks, int available, int mode, std::vector<bool>& settled);

    Cell* getCell (int column, int row) noexcept;
    const Cell* getCell (int column, int row) const noexcept;
    bool setTrackField (std::vector<Track>& tracks, int index, const std::function<void (Track&)>& change);
    void layoutStep();

    /** The change under the grid's lock, then the layout step. */
    template <typename Change>
    void changeAndLayOut (Change&& change)
    {
        {
            const juce::ScopedLock sl (m_lock);
            change();
        }
        layoutStep();
    }
    void deleteCellContents (Cell& cell);
    static int countGaps (const std::vector<Track>& tracks, int gap);

    /** The cell's rectangle by the layout's rule (spans and gaps included). */
    juce::Rectangle<int> getLayoutRect (int column, int row) const;
    void placeObject (const Cell& cell, Placed& placed, int placement);

    /** One step of a placed object; @returns whether it still moves. */
    static bool stepObject (Placed& placed, int axes, bool clip, int speed);
    void postAnimationEnded (const Cell& cell);
    void callListeners (juce::Component* component);

    std::vector<Track> m_rows;
    std::vector<Track> m_columns;
    std::vector<std::vector<Cell>> m_cells; // [row][column]
    bool m_ownsComponents = false;
    int m_defaultPlacement = fill;
    bool m_layoutDirty = false;
    bool m_autoLayout = false;
    int m_rowMode = spreadEvenly;
    int m_columnMode = spreadEvenly;
    std::vector<bool> m_settledScratch;
    juce::WeakReference<juce::Component> m_background;
    bool m_ownsBackground = false;
    int m_columnGap = 0;
    int m_rowGap = 0;
    bool m_debugOutline = false;
    bool m_animateLayout = false;
    std::atomic<bool> m_animating { false };
    int m_animationAxes = 2;
    int m_animationSpeed = 0;
    bool m_clipToParent = false;
    std::vector<juce::WeakReference<Listener>> m_listeners;
    int m_columnOffset = 0;
    int m_rowOffset = 0;
    juce::WeakReference<juce::Component> m_selfRef;
    juce::CriticalSection m_lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceGridComponent)
};
