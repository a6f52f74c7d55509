#pragma once

#include "gui/opengl/ZuOglChildComponent.h"
#include "gui/widgets/ZuJuceGridComponent.h"

#include <atomic>
#include <vector>

/**
    The row-and-column grid as a child of an OpenGL-drawn editor: the one
    juce::Component is both the GL child and the grid container, so cell
    components are its children (drawn by the usual children pass) while the
    grid background and the cell backgrounds, which are not children, are
    drawn by its paintGL: the background tree parents first, then the GL
    cell backgrounds row by row, then, with debugging on (the grid's own
    debug outline or the process-wide switch), a translucent overlay of the
    cells: cyan and magenta alternating, lighter in fixed tracks, one fill
    per spanning cell; a cell that reaches outside the grid blinks (alpha 64
    and 128 by half second) and the grid gets a red outline.

    The ten structural operations (insert and remove a row or a column, set a
    component, a cell background or the background, set or reset spans) hold
    the root's render lock and then the grid's own recursive lock, which a
    frame's paintGL holds too; a GL component placed by them (as a cell
    component, a cell background or the background) is handed this grid's
    editor (null while the grid has none: place it again later).

    Threads: the structural operations and everything else on the message
    thread; paintGL on the render thread inside a frame (holding the root's
    render lock, then the grid lock). Lock order: render lock, then one
    grid lock: a grid that takes a component out of another grid does that
    before it takes its own lock. The other setters (track sizes, gaps,
    placements) and updateLayout move the cells' bounds without these
    locks: owners hold the root's render lock around them, as for any grid
    with GL children.

    @see ZuJuceGridComponent
*/
class ZuJuceOglGridComponent : public ZuOglChildComponent,
                               public ZuJuceGridComponent
{
public:
    explicit ZuJuceOglGridComponent (const juce::String& name);
    ~ZuJuceOglGridComponent() override;

    //==============================================================================
    // The structural operations, locked; GL components get the grid's editor.
    bool insertRow (int index) override;
    bool insertColumn (int index) override;
    bool removeRow (int index) override;
    bool removeColumn (int index) override;
    bool setComponent (int column, int row, juce::Component* component) override;
    void setCellBackground (int column, int row, juce::Component* component, bool owned, bool visible) override;
    void setBackgroundComponent (juce::Component* component, bool owned, bool visible) override;
    void setCellSpan (int column, int row, int columnSpan, int rowSpan) override;
    void resetAllSpans() override;
    void resetSpans (int column, int row, int columnCount, int rowCount) override;

    //==============================================================================
    /** Animations, the background tree, the cell backgrounds, the debug overlay. */
    void paintGL (juce::uint32 elapsedMs) override;
    void paintOverChildrenGL (juce::uint32) override {}
    void releaseGL() override {}
    juce::String getTypeName() const override { return "ZuJuceOglGridComponent"; }

    /** The debug overlay for every GL grid of the process [off]. */
    static void setAllGridsDebug (bool shouldDebug) noexcept;
    static bool isAllGridsDebug() noexcept;

    /** Whether the last overlay found a cell outside the grid (render thread, or after frames). */
    bool wasOverflowing() const noexcept { return m_overflowing.load (std::memory_order_relaxed); }

    juce::CriticalSection& getGridLock() noexcept { return m_gridLock; }

private:
    /** The operation under the render lock and the grid lock. */
    template <typename Operation>
    auto locked (Operation&& operation);

    void handOver (juce::Component* component);
    void paintBackgroundTree (juce::Component* component, juce::uint32 elapsedMs);
    void paintDebugOverlay();

    std::vector<juce::uint8> m_spanMarks; // the overlay's table, kept so that frames reuse its room
    std::atomic<bool> m_overflowing { false };
    juce::CriticalSection m_gridLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceOglGridComponent)
};
