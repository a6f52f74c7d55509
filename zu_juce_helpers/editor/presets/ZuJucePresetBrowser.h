#pragma once

#include "core/presets/ZuJucePresetBrowserTable.h"
#include "core/processor/ZuJuceParamValue.h"
#include "gui/controls/ZuJuceControlWithHelpers.h"

#include <atomic>
#include <optional>
#include <vector>

class ZuJucePresetBrowserTriggerButton;
class ZuJuceOglFont;

/**
    A GL-drawn popup panel that lists the processor's programs in columns and
    pages and recalls the one clicked: the product programs of the second
    program bank first (when the product has any), then the numbered program
    slots. Labels: "Previous" and "Next" above the list when it has several
    pages, "Close" and optionally "Set current as default" below it. A
    second mode shows a notice to restart the host.

    Rows pass a category filter: a program is listed when its category bits
    (the snapshot's flags word; -1 for the numbered slots) AND the category
    mask are not 0. Programs whose index lies outside the 46-entry banks are
    never listed.

    A recall of a product program sets the parameters of one id range from
    the second bank; a recall of a slot is one undoable step (a
    ZuJucePresetNavUndoableAction). Either way the control value becomes
    min (program, 1000) / 1000 and the listeners (the trigger) are told.

    The preset file browser derives from it and reuses its rows, columns,
    pages, hover, labels and highlight; the geometry members are protected
    for it, and the virtual operations below are its override points.

    @code
    // The trigger makes, opens and closes the browser:
    ZuJucePresetBrowserTriggerButton trigger;
    trigger.getSettings().closeOnSelect = true;
    editor.addGlChild (trigger);
    @endcode

    Threads: construction, layout, hover, clicks, recalls and JUCE's paint on
    the message thread. paintGL, drawRowGL and drawLabelGL on the render
    thread inside a frame: they read the geometry and a copy of the row
    names and programs that layoutList takes on the message thread under the
    root's render lock, so frames never call into the processor for names.
    hoverId, page and mode are atomics that both threads read. A derived
    class that changes what frames read does it under ScopedRenderLock too.

    @see ZuJucePresetBrowserTriggerButton, ZuJucePresetBrowserPersistentParams
*/
class ZuJucePresetBrowser : public ZuJuceControlWithHelpers
{
public:
    /** Hover ids besides the rows (0 or more). */
    static constexpr int hoverNothing = -1;
    static constexpr int hoverClose = -1000;
    static constexpr int hoverSetDefault = -999;
    static constexpr int hoverPrevious = -998;
    static constexpr int hoverNext = -997;

    static constexpr juce::uint32 defaultHighlightColour = 0xC8C4BC1C;
    static constexpr juce::uint32 productProgramColour = 0xFFC8C8FF;
    static constexpr juce::uint32 restartNoticeColour = 0x32FFFF00;

    /** What the trigger copies into every browser it makes. */
    struct Settings
    {
        bool closeOnSelect = false; ///< a click on a row asks the owner to close the popup
        bool showSetDefault = false; ///< offer "Set current as default"
        int recallFirst = 0; ///< first parameter id a product-program recall sets
        int recallEnd = ZJ_MAX_PARAMS; ///< end (excluded) of that id range
        int categoryMask = -1; ///< listed: programs whose category bits AND this are not 0
        bool showNumbers = true; ///< number the program slots
        bool mirrorProgramName = true; ///< the file browser's name box follows the current program
    };

    /** @param owner  the trigger that asks to close the popup (not owned; may be null)
        @param editor the editor whose processor the browser lists (may be null:
                      the browser then draws and recalls nothing)
        @param name   the component name */
    ZuJucePresetBrowser (ZuJucePresetBrowserTriggerButton* owner, ZuOglEditor* editor, const juce::String& name);
    ~ZuJucePresetBrowser() override;

    //==============================================================================
    // Virtual operations, in slot order.

    /** Sets hoverId from a point in local coordinates: a row, a label or -1. */
    virtual void updateHover (juce::Point<int> position);

    /** The name of the program a row shows, "ERROR" when it maps to none. */
    virtual juce::String getRowName (int row);

    /** Acts on hoverId. @returns true to ask for the popup to close */
    virtual bool activateHovered();

    /** Counts the programs that pass the category filter into visibleCount. */
    virtual int countVisibleRows();

    /** visibleCount, counting it first when it was not counted yet. */
    virtual int getVisibleRowCount();

    /** The trigger shows the panel: begins a control gesture, lays out. */
    virtual void opened();

    /** The trigger closed the popup: ends the gesture. */
    virtual void closed();

    /** Whether the current parameter values equal the row's product-table
        entry (listed ids at their values, the others at their defaults). */
    virtual bool rowMatchesCurrentState (int row);

    /** Metrics from the font, then the grid and layoutLabels. Also on every
        resize and by opened. */
    virtual void layoutList();

    /** Label rectangles, the set-default row and the page count. */
    virtual void layoutLabels();

    /** One row at a rectangle (render thread). */
    virtual void drawRowGL (juce::Rectangle<int> area, int row);

    /** One label (render thread); justification 0 left, 2 centred, else right;
        without a colour the control's text colour. */
    virtual void drawLabelGL (const juce::String& text, juce::Rectangle<int> area, int id, int justification, std::optional<juce::uint32> colour, bool highlightStyle);

    /** One row with juce::Graphics. */
    virtual void paintRow (juce::Graphics& g, juce::Rectangle<int> area, int row);

    /** One label with juce::Graphics. */
    virtual void paintLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, int id);

    /** The program index of a row (the (row + 1)th program that passes the
        category filter), or -1. */
    virtual int rowToProgram (int row);

    //==============================================================================
    /** Whether a row shows a product program (program index below productCount). */
    bool isProductProgramRow (int row);

    /** The snapshot a program index names: an entry of the second bank, a
        program slot, or null outside the programs and the banks. */
    ZuJuceParamSnapshot* getProgramSnapshot (int program);

    /** Copies the trigger's settings. */
    void applySettings (const Settings& settings);
    Settings getSettings() const noexcept;

    /** 0 the program list, 1 the restart notice (nothing in the framework sets 1). */
    void setMode (int newMode) noexcept { m_mode = newMode; }
    int getMode() const noexcept { return m_mode; }

    int getHoverId() const noexcept { return m_hoverId; }
    int getPage() const noexcept { return m_page; }
    int getPageCount() const noexcept { return m_pageCount; }
    int getColumns() const noexcept { return m_columns; }
    int getRowsPerColumn() const noexcept { return m_rowsPerColumn; }
    int getRowHeight() const noexcept { return m_rowHeight; }
    int getTextHeight() const noexcept { return m_textHeight; }
    int getNumberWidth() const noexcept { return m_numberWidth; }
    int getColumnWidth() const noexcept { return m_columnWidth; }
    juce::Rectangle<int> getGridBounds() const noexcept { return { m_gridLeft, m_gridTop, m_gridWidth, m_gridHeight }; }
    int getProductCount() const noexcept { return m_productCount; }
    int getSlotCount() const noexcept { return m_slotCount; }
    int getProgramCount() const noexcept { return m_programCount; }
    juce::Rectangle<int> getNextRect() const noexcept { return m_nextRect; }
    juce::Rectangle<int> getPreviousRect() const noexcept { return m_previousRect; }
    juce::Rectangle<int> getCloseRect() const noexcept { return m_closeRect; }
    juce::Rectangle<int> getSetDefaultRect() const noexcept { return m_setDefaultRect; }
    juce::uint32 getHighlightColour() const noexcept { return m_highlightColour; }
    bool showsClose() const noexcept { return m_showClose; }
    void setShowClose (bool shouldShow) noexcept { m_showClose = shouldShow; }

    //==============================================================================
    void paintGL (juce::uint32 elapsedMs) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    juce::String getTypeName() const override { return "ZuJucePresetBrowser"; }

protected:
    /** Step 1 of layoutList: text and row heights, list area, number and
        name widths from the font; also takes the copy of the rows that
        frames draw. Message thread; takes the render lock. */
    void layoutMetrics();

    /** The font layout measures with: the chosen font, else the current one. */
    ZuJuceOglFont* getMeasuringFont() const noexcept;

    /** The copy frames draw from (render thread, or under the render lock):
        the row's name ("ERROR" past the copy) and program (-1 past it). */
    const juce::String& getDrawnRowName (int row) const noexcept;
    int getDrawnRowProgram (int row) const noexcept;

    /** The list and its page labels (render thread), shared with derived paintGL. */
    void drawListGL();

    /** The restart notice (render thread). */
    void drawRestartNoticeGL();

    /** Asks the owner to close the popup, when there is one. */
    void closeOwnerPopup();

    //==============================================================================
    ZuJucePresetBrowserTriggerButton* m_owner;
    bool m_showClose = true;
    std::atomic<int> m_hoverId { hoverNothing };
    int m_marginTop = 25, m_marginBottom = 20, m_marginLeft = 20, m_marginRight = 20;
    int m_listTop = 0, m_listBottom = 0, m_listLeft = 0, m_listRight = 0;
    int m_numberWidth = 1;
    int m_numberGap = 5;
    int m_columnExtra = 0;
    int m_rowTextWidth = 0;
    int m_rowHeight = 15;
    int m_columnGap = 15;
    int m_textHeight = 13;
    int m_textInset = 2;
    int m_rowsPerColumn = 0;
    int m_columns = 1;
    int m_pageCount = 1;
    std::atomic<int> m_page { 0 };
    int m_gridLeft = 0, m_gridTop = 0, m_columnWidth = 0, m_gridWidth = 0, m_gridHeight = 0;
    int m_textBoxWidth = 150;
    int m_maxNameWidth = 1;
    int m_productCount = 0;
    int m_slotCount = 0;
    int m_programCount = 0;
    int m_visibleCount = -1;
    juce::uint32 m_highlightColour = defaultHighlightColour;
    std::atomic<int> m_mode { 0 };
    const ZuJucePresetBrowserTable* m_productTable = nullptr;
    bool m_closeOnSelect = false;
    bool m_showSetDefault = false;
    int m_recallFirst = 0;
    int m_recallEnd = ZJ_MAX_PARAMS;
    int m_categoryMask = -1;
    bool m_showNumbers = true;
    bool m_mirrorProgramName = true;
    int m_nextWidth = 0, m_previousWidth = 0, m_closeWidth = 0, m_setDefaultWidth = 0;
    juce::Rectangle<int> m_highlightRect;
    juce::Rectangle<int> m_nextRect, m_previousRect, m_closeRect, m_setDefaultRect;

private:
    struct DrawnRow
    {
        juce::String name;
        int program = -1;
    };

    void takeRowCopy();
    void drawListRows();
    void drawLabelsGL();

    // Written by layoutMetrics under the render lock, read by frames.
    std::vector<DrawnRow> m_drawnRows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJucePresetBrowser)
};
