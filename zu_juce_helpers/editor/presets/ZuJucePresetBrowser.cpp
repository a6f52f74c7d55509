/*
 * Lists the processor's programs as rows of a paged, multi-column panel and recalls the one
 * clicked. A row is a program index that passes the category mask: the second bank's product
 * programs come first, then the program slots. rowToProgram finds a row by walking the programs on
 * each call, and the visible count is cached until a mask change resets it. layoutList runs on
 * resize and on opening: layoutMetrics copies the row names and programs and measures them, the
 * grid is sized, then layoutLabels places the labels and clamps the page. Mouse moves set hoverId
 * and mouseDown acts on it through activateHovered; paintGL draws from the row copy, while paint
 * asks the processor for each row.
 */
#include "editor/presets/ZuJucePresetBrowser.h"

#include "core/processor/ZuJuceProcessorBase.h"
#include "core/processor/ZuJuceUndoableAction.h"
#include "editor/presets/ZuJucePresetBrowserTriggerButton.h"
#include "gui/fonts/ZuJuceOglFont.h"
#include "gui/opengl/ZuOglEditor.h"

using namespace juce::gl;

namespace
{
// Returned by reference from getDrawnRowName, so it lives at namespace scope rather than as a
// temporary.
const juce::String errorRowName ("ERROR");

// Justification codes of the GL text calls: 0 left, 2 centred, any other value right (see
// toJuceJustification).
constexpr int centred = 2;
constexpr int leftJustified = 0;

// The restart notice: two lines of 12 pixels, 10 and 23 pixels down.
constexpr int noticeLineHeight = 12;
constexpr int noticeFirstLineY = 10;
constexpr int noticeSecondLineY = 23;

// JUCE's paint uses a font of this height (the GL path uses the bitmap fonts).
constexpr float paintFontHeight = 11.0f;

// "Set current as default" must end this far left of "Close" to share its row.
constexpr int setDefaultClearance = 3;

// Maps those codes to JUCE's for paint; code 1, which the slot numbers use, falls through to
// centredRight.
juce::Justification toJuceJustification (int justification)
{
    if (justification == leftJustified)
        return juce::Justification::centredLeft;
    if (justification == centred)
        return juce::Justification::centred;
    return juce::Justification::centredRight;
}
} // namespace

ZuJucePresetBrowser::ZuJucePresetBrowser (ZuJucePresetBrowserTriggerButton* owner, ZuOglEditor* editor, const juce::String& name)
    : ZuJuceControlWithHelpers (name),
      m_owner (owner)
{
    // Without an editor every count stays 0 and the table stays null, so no row is listed and
    // nothing can be recalled.
    if (editor == nullptr)
        return;

    setEditor (editor);
    if (auto* processor = getProcessor())
    {
        // jmax keeps negative counts from the processor at 0. With 10 product programs and 32
        // slots, indices 0-9 are product programs and 10-41 are slots.
        m_productCount = juce::jmax (0, processor->getProductProgramCount());
        m_slotCount = juce::jmax (0, processor->getNumUserPrograms());
        m_productTable = &processor->getProductPresetTable();
    }
    m_programCount = m_productCount + m_slotCount;
}

ZuJucePresetBrowser::~ZuJucePresetBrowser() = default;

//==============================================================================
void ZuJucePresetBrowser::applySettings (const Settings& settings)
{
    // Compared before the copy below, which makes the masks equal; only the mask changes which
    // rows pass.
    const bool rowsChange = settings.categoryMask != m_categoryMask;
    {
        // Frames read these flags (showSetDefault, showNumbers), so they are written under the
        // render lock.
        const ScopedRenderLock lock (*this);
        m_closeOnSelect = settings.closeOnSelect;
        m_showSetDefault = settings.showSetDefault;
        m_recallFirst = settings.recallFirst;
        m_recallEnd = settings.recallEnd;
        m_categoryMask = settings.categoryMask;
        m_showNumbers = settings.showNumbers;
        m_mirrorProgramName = settings.mirrorProgramName;
    }

    // Another filter lists other rows: they are counted again at the next use.
    if (rowsChange)
        m_visibleCount = -1;
}

ZuJucePresetBrowser::Settings ZuJucePresetBrowser::getSettings() const noexcept
{
    Settings s;
    s.closeOnSelect = m_closeOnSelect;
    s.showSetDefault = m_showSetDefault;
    s.recallFirst = m_recallFirst;
    s.recallEnd = m_recallEnd;
    s.categoryMask = m_categoryMask;
    s.showNumbers = m_showNumbers;
    s.mirrorProgramName = m_mirrorProgramName;
    return s;
}

//==============================================================================
ZuJuceParamSnapshot* ZuJucePresetBrowser::getProgramSnapshot (int program)
{
    // Null for a missing processor or an index outside 0..m_programCount-1; a null snapshot is
    // never listed.
    auto* processor = getProcessor();
    if (processor == nullptr || ! juce::isPositiveAndBelow (program, m_programCount))
        return nullptr;

    if (program < m_productCount)
        return processor->getSecondBankEntry (program);

    // The processor reads an index past its slots as slot 0: such a row
    // would show and recall the wrong program.
    const int slot = program - m_productCount;
    return juce::isPositiveAndBelow (slot, ZuJuceProcessorBase::numProgramSlots) ? &processor->getProgramSlot (slot) : nullptr;
}

bool ZuJucePresetBrowser::isProductProgramRow (int row)
{
    const int program = rowToProgram (row);
    return program >= 0 && program < m_productCount;
}

// Linear walk over all programs on every call; row 0 is the first program that passes the filter.
// With mask 2 and flags 1, 2, 3, row 0 is program 1 and row 1 is program 2.
int ZuJucePresetBrowser::rowToProgram (int row)
{
    if (row < 0)
        return -1;

    int listed = 0;
    for (int program = 0; program < m_programCount; ++program)
    {
        auto* snapshot = getProgramSnapshot (program);
        // Thanks to short-circuiting, listed only grows for programs that pass, so null snapshots
        // and filtered programs never take a row number.
        if (snapshot != nullptr && (snapshot->flags & m_categoryMask) != 0 && ++listed == row + 1)
            return program;
    }
    return -1;
}

// Applies the same test as rowToProgram, so rows 0..count-1 are exactly the rows rowToProgram
// resolves.
int ZuJucePresetBrowser::countVisibleRows()
{
    int listed = 0;
    for (int program = 0; program < m_programCount; ++program)
        if (auto* snapshot = getProgramSnapshot (program))
            if ((snapshot->flags & m_categoryMask) != 0)
                ++listed;

    m_visibleCount = listed;
    return listed;
}

int ZuJucePresetBrowser::getVisibleRowCount()
{
    // -1 means not counted yet; applySettings sets it when the mask changes.
    if (m_visibleCount < 0)
        countVisibleRows();
    return m_visibleCount;
}

juce::String ZuJucePresetBrowser::getRowName (int row)
{
    // A row that maps to no program gives -1, hence a null snapshot and "ERROR".
    auto* snapshot = getProgramSnapshot (rowToProgram (row));
    return snapshot != nullptr ? snapshot->name : errorRowName;
}

bool ZuJucePresetBrowser::rowMatchesCurrentState (int row)
{
    auto* processor = getProcessor();
    const int program = rowToProgram (row);
    // The product table is indexed by program index, so a row whose program lies past the table's
    // size never matches.
    if (processor == nullptr || program < 0 || m_productTable == nullptr || ! juce::isPositiveAndBelow (program, m_productTable->size()))
        return false;

    const auto* pair = m_productTable->getReference (program).pairs;
    if (pair == nullptr)
        return false;

    // Bounded: a list that lacks its end marker is read no further.
    const auto* const end = pair + zuMaxParamPairs;
    // The pairs are taken in ascending id order. With pairs {3: 0.5}, {7: 1.0} and an end id of
    // -1, id 3 must be 0.5, id 7 must be 1.0, and the other compared ids must be at their
    // defaults.
    for (int id = 0; id < processor->getParameters().size(); ++id)
    {
        // Listed ids that the walk passed (excluded ones) must not hold up the rest.
        while (pair != end && pair->id != -1 && pair->id < id)
            ++pair;

        // A pair for an excluded id is not consumed here; the next id's while loop steps past it
        // because its id is then smaller.
        if (processor->isExcludedFromPresets (id))
            continue;

        float wanted;
        if (pair != end && pair->id == id)
            wanted = (pair++)->value;
        else if (processor->isComparedForModification (id))
            wanted = processor->getParameterRecord (id).defaultValue;
        else
            continue;

        // Any difference above 1e-6 ends the check with no match; ids neither listed nor compared
        // are ignored.
        if (std::abs (processor->getParameterRecord (id).value - wanted) > 1.0e-6f)
            return false;
    }
    return true;
}

//==============================================================================
ZuJuceOglFont* ZuJucePresetBrowser::getMeasuringFont() const noexcept
{
    // May still return null; layoutMetrics then keeps its earlier metrics.
    if (auto* font = getFont())
        return font;
    return getCurrentFont();
}

// Built outside the lock because getRowName and rowToProgram call into the processor; only the
// swap is locked, so a frame never sees a half-built vector. The lock is released before rows, now
// holding the old contents, is destroyed.
void ZuJucePresetBrowser::takeRowCopy()
{
    const int count = getVisibleRowCount();
    std::vector<DrawnRow> rows ((size_t) juce::jmax (0, count));
    for (int row = 0; row < count; ++row)
        rows[(size_t) row] = { getRowName (row), rowToProgram (row) };

    const ScopedRenderLock lock (*this);
    m_drawnRows.swap (rows);
}

void ZuJucePresetBrowser::layoutMetrics()
{
    // Taken first so that the widths below measure the new names.
    takeRowCopy();

    const ScopedRenderLock lock (*this);
    auto* font = getMeasuringFont();
    if (font == nullptr)
        return;

    // A line height of 12 gives a text height of 14 and a row height of 12 / 4 + 12 + 2 = 17.
    const int lineHeight = font->getLineHeight();
    m_textHeight = lineHeight + 2;
    m_rowHeight = lineHeight / 4 + lineHeight + 2;

    // With the default margins on a 400 by 300 panel: left 20, right 380, top 25, bottom 280.
    m_listLeft = m_marginLeft;
    m_listRight = getWidth() - m_marginRight;
    m_listTop = m_marginTop;
    m_listBottom = getHeight() - m_marginBottom;

    // At least two digits are reserved, so that the column does not jump
    // between lists of fewer and more than nine rows.
    if (m_showNumbers)
        m_numberWidth = font->getTextWidth (juce::String (juce::jmax ((int) m_drawnRows.size(), 10)));

    // Starts at 1 so that an empty list still gives a positive name width.
    int widest = 1;
    for (const auto& row : m_drawnRows)
        widest = juce::jmax (widest, font->getTextWidth (row.name));
    m_maxNameWidth = widest;
    // When numbers are off, m_numberWidth keeps its earlier value (initially 1) and still counts
    // here. For example 5 + 14 + 80 + 2 = 101.
    m_rowTextWidth = m_numberGap + m_numberWidth + m_maxNameWidth + m_textInset;
}

void ZuJucePresetBrowser::layoutList()
{
    const ScopedRenderLock lock (*this);
    layoutMetrics();

    m_gridLeft = m_listLeft;
    m_gridTop = m_listTop;
    // Measured from the content only to count the columns; 15 + 101 + 0 = 116 fits 3 times in 360.
    m_columnWidth = m_columnGap + m_rowTextWidth + m_columnExtra;

    const int listWidth = m_listRight - m_listLeft;
    // The inner jmax prevents a division by zero, the outer one keeps one column even on a list
    // narrower than a column.
    m_columns = juce::jmax (1, listWidth / juce::jmax (1, m_columnWidth));
    // One text height at the bottom is left for the Close row: (280 - 14 - 25) / 17 = 14 rows.
    m_rowsPerColumn = juce::jmax (0, (m_listBottom - m_textHeight - m_listTop) / juce::jmax (1, m_rowHeight));
    m_gridHeight = m_rowHeight * m_rowsPerColumn;

    // The free width is spread over the columns.
    m_columnWidth = listWidth / m_columns;
    m_gridWidth = m_columns * m_columnWidth;

    layoutLabels();
}

void ZuJucePresetBrowser::layoutLabels()
{
    const ScopedRenderLock lock (*this);
    // Without a font the widths keep their earlier values, initially 0; the resulting empty
    // rectangles are skipped by drawLabelGL and paintLabel.
    if (auto* font = getMeasuringFont())
    {
        m_nextWidth = font->getTextWidth ("Next") + 2 * m_textInset;
        m_previousWidth = font->getTextWidth ("Previous") + 2 * m_textInset;
        m_closeWidth = font->getTextWidth ("Close") + 2 * m_textInset;
        if (m_showSetDefault)
            m_setDefaultWidth = font->getTextWidth ("Set current as default") + 2 * m_textInset;
    }

    // The paging labels sit one row height above the list, in the top margin (y 25 - 17 = 8);
    // Close sits on the list's bottom text line (y 280 - 14 = 266).
    m_nextRect = { m_listRight - m_nextWidth, m_listTop - m_rowHeight, m_nextWidth, m_textHeight };
    m_previousRect = { m_listLeft, m_listTop - m_rowHeight, m_previousWidth, m_textHeight };
    m_closeRect = { m_listRight - m_closeWidth, m_listBottom - m_textHeight, m_closeWidth, m_textHeight };

    if (m_showSetDefault)
    {
        m_setDefaultRect = { m_listLeft, m_listBottom - m_textHeight, m_setDefaultWidth, m_textHeight };

        // Too wide to share the row with "Close": it takes the list's last row.
        if (m_listLeft + m_setDefaultWidth >= m_closeRect.getX() - setDefaultClearance)
        {
            // The grid loses its last line so that the moved label does not cover a row.
            m_rowsPerColumn = juce::jmax (0, m_rowsPerColumn - 1);
            m_gridHeight = m_rowHeight * m_rowsPerColumn;
            m_setDefaultRect.translate (0, -m_rowHeight);
        }
    }
    else
    {
        m_setDefaultRect = {};
    }

    // jmax keeps the division below at least 1 when no row fits. 100 rows at 3 x 14 = 42 per page
    // give (100 - 1) / 42 + 1 = 3 pages.
    const int perPage = juce::jmax (1, m_columns * m_rowsPerColumn);
    const int count = getVisibleRowCount();
    if (count > perPage)
    {
        m_pageCount = (count - 1) / perPage + 1;
    }
    else
    {
        m_pageCount = 1;
        m_page = 0;
    }
    // Keeps the current page across a resize when it still exists, else the last one.
    m_page = juce::jlimit (0, m_pageCount - 1, m_page.load());
}

void ZuJucePresetBrowser::resized()
{
    layoutList();
}

//==============================================================================
void ZuJucePresetBrowser::updateHover (juce::Point<int> position)
{
    const int x = position.x;
    const int y = position.y;

    // Only points right of the grid's left edge count; for points left of it, integer division
    // would round toward 0 and give column 0.
    const int column = x > m_gridLeft && m_columnWidth > 0 ? (x - m_gridLeft) / m_columnWidth : -1;
    const int line = y > m_gridTop && m_rowHeight > 0 ? (y - m_gridTop) / m_rowHeight : -1;

    if (column >= 0 && column < m_columns && line >= 0 && line < m_rowsPerColumn)
    {
        // Rows run down each column, columns left to right, pages after each other.
        const int row = line + (column + m_columns * m_page) * m_rowsPerColumn;
        if (row < getVisibleRowCount())
        {
            m_hoverId = row;
            return;
        }
    }

    // Label rectangles are half-open: right and bottom edges lie outside.
    if (m_closeRect.contains (position))
        m_hoverId = hoverClose;
    else if (m_showSetDefault && m_setDefaultRect.contains (position))
        m_hoverId = hoverSetDefault;
    else if (m_nextRect.contains (position))
        m_hoverId = hoverNext;
    else if (m_previousRect.contains (position))
        m_hoverId = hoverPrevious;
    else
        m_hoverId = hoverNothing;
}

bool ZuJucePresetBrowser::activateHovered()
{
    auto* processor = getProcessor();
    // With no editor or processor nothing can act, and true lets the popup close.
    if (getEditor() == nullptr || processor == nullptr)
        return true;

    const int hovered = m_hoverId;
    switch (hovered)
    {
        case hoverClose:
            // Back to the list, so that the next opening does not show the notice.
            m_mode = 0;
            return true;

        case hoverSetDefault:
            // The two hooks run around the save, in this order.
            processor->onBeforeSaveAsDefault();
            processor->saveAsDefault();
            processor->onAfterSaveAsDefault();
            return true;

        case hoverPrevious:
        case hoverNext:
            // Clamped so that Next on the last page and Previous on the first change nothing;
            // false keeps the popup open.
            m_page = juce::jlimit (0, m_pageCount - 1, m_page + (hovered == hoverNext ? 1 : -1));
            return false;

        default:
            break;
    }

    // hoverNothing and a row id left over from a longer list do nothing.
    if (hovered < 0 || hovered >= getVisibleRowCount())
        return false;

    const int program = rowToProgram (hovered);
    if (program < 0)
        return false;

    if (program < m_productCount)
    {
        // A product program sets only the ids from m_recallFirst to before m_recallEnd; on failure
        // the control value stays as it is.
        if (! processor->recallProgramSlot (program, m_recallFirst, m_recallEnd))
            return false;
    }
    else
    {
        const int slot = program - m_productCount;
        if (! juce::isPositiveAndBelow (slot, ZuJuceProcessorBase::numProgramSlots))
            return false;

        // The current slot holds the live values: going to it again changes
        // nothing, and an undo step that does nothing (the second press of a
        // double click) would only confuse.
        const int current = processor->getCurrentProgram();
        if (slot != current)
        {
            // Its own transaction: one undo takes back the recall and nothing before it.
            processor->beginNewTransaction();
            // The action receives the target slot and the program that was current before it.
            processor->performUndoable (new ZuJucePresetNavUndoableAction (processor, slot, current, ZuJucePresetNavUndoableAction::storedTarget));
        }
        processor->setGuiRefreshNeeded (true);
    }

    processor->updateHostDisplay();
    processor->setGuiRefreshNeeded (true);

    // A recall names the current program after it: the drawn names follow.
    takeRowCopy();

    // setValue notifies the listeners, and one of them may delete this browser; the checker stops
    // any member access after that.
    const juce::Component::BailOutChecker checker (this);
    // Program 12 gives 0.012; every program of 1000 or more gives 1.0.
    setValue ((float) juce::jmin (program, 1000) / 1000.0f, true);
    if (checker.shouldBailOut())
        return false;

    // For a row, the closeOnSelect setting decides whether the popup closes.
    return m_closeOnSelect;
}

//==============================================================================
void ZuJucePresetBrowser::opened()
{
    // The gesture lasts until closed, around every recall made while the popup is open; layoutList
    // also refreshes the drawn row copy.
    beginGesture();
    layoutList();
}

void ZuJucePresetBrowser::closed()
{
    endGesture();
}

void ZuJucePresetBrowser::closeOwnerPopup()
{
    if (m_owner != nullptr)
        m_owner->closePopup();
}

//==============================================================================
const juce::String& ZuJucePresetBrowser::getDrawnRowName (int row) const noexcept
{
    // The reference points into m_drawnRows, so it stays valid only until the next swap in
    // takeRowCopy.
    return juce::isPositiveAndBelow (row, (int) m_drawnRows.size()) ? m_drawnRows[(size_t) row].name : errorRowName;
}

int ZuJucePresetBrowser::getDrawnRowProgram (int row) const noexcept
{
    return juce::isPositiveAndBelow (row, (int) m_drawnRows.size()) ? m_drawnRows[(size_t) row].program : -1;
}

void ZuJucePresetBrowser::paintGL (juce::uint32)
{
    // Both modes draw the labels below, so the notice can still be closed.
    if (m_mode == 1)
        drawRestartNoticeGL();
    else
        drawListGL();

    drawLabelsGL();
}

void ZuJucePresetBrowser::drawLabelsGL()
{
    if (m_showClose)
        drawLabelGL ("Close", m_closeRect, hoverClose, centred, std::nullopt, true);
    if (m_showSetDefault)
        drawLabelGL ("Set current as default", m_setDefaultRect, hoverSetDefault, leftJustified, std::nullopt, true);
}

void ZuJucePresetBrowser::drawListRows()
{
    const int count = (int) m_drawnRows.size();
    // Read once so that a page change on the message thread cannot mix two pages in one frame.
    const int page = m_page;
    // The first row of the page: page 2 with 3 columns of 14 rows starts at row 84.
    int row = page * m_columns * m_rowsPerColumn;

    for (int column = 0; column < m_columns && row < count; ++column)
    {
        const int x = m_gridLeft + column * m_columnWidth;
        int y = m_gridTop;
        for (int line = 0; line < m_rowsPerColumn && row < count; ++line)
        {
            drawRowGL ({ x, y, m_columnWidth, m_textHeight }, row++);

            // The last line that fits leaves the rest of the column empty.
            if (y + 2 * m_rowHeight > m_listBottom)
                break;
            y += m_rowHeight;
        }
    }
}

void ZuJucePresetBrowser::drawListGL()
{
    drawListRows();

    // Next is hidden on the last page and Previous on the first.
    if (m_pageCount >= 2)
    {
        const int page = m_page;
        if (page < m_pageCount - 1)
            drawLabelGL ("Next", m_nextRect, hoverNext, centred, std::nullopt, true);
        if (page > 0)
            drawLabelGL ("Previous", m_previousRect, hoverPrevious, centred, std::nullopt, true);
    }
}

void ZuJucePresetBrowser::drawRestartNoticeGL()
{
    // Textures off and blending on, so that the half-transparent fill blends over what lies
    // beneath.
    setCapability (GL_TEXTURE_2D, false);
    setCapability (GL_BLEND, true);
    fillRect (getLocalBounds(), restartNoticeColour);

    drawTextWithOwnFont ("Please close and restart the host", { 0, noticeFirstLineY, getWidth(), noticeLineHeight });
    drawTextWithOwnFont ("for default to take effect", { 0, noticeSecondLineY, getWidth(), noticeLineHeight });
}

void ZuJucePresetBrowser::drawRowGL (juce::Rectangle<int> area, int row)
{
    if (row == m_hoverId)
    {
        setCapability (GL_TEXTURE_2D, false);
        setCapability (GL_BLEND, true);
        fillRect (area, m_highlightColour);
        // Records the last highlighted area; drawLabelGL writes it too.
        m_highlightRect = area;
    }

    const int program = getDrawnRowProgram (row);
    const auto& name = getDrawnRowName (row);

    if (program >= 0 && program < m_productCount)
    {
        // Product names are shifted by the number column, so they line up with the slot names but
        // carry no number.
        ZuJuceOglFontUser::drawText ({ area.getX() + m_numberWidth + m_numberGap, area.getY(), m_rowTextWidth, m_textHeight }, name, productProgramColour, leftJustified, {});
    }
    else if (m_showNumbers)
    {
        // Counted from the row: with 10 product rows listed, row 10 shows "01".
        const auto number = juce::String::formatted ("%02i", row - m_productCount + 1);
        const int textY = area.getY() + 1;
        const int textH = m_textHeight - 1;
        ZuJuceOglFontUser::drawText ({ area.getX() + m_textInset, textY, m_numberWidth, textH }, number, getTextColour(), 1, {});
        ZuJuceOglFontUser::drawText ({ area.getX() + m_textInset + m_numberGap + m_numberWidth, textY, m_rowTextWidth - 2 * m_textInset, textH }, name, getTextColour(), leftJustified, {});
    }
    else
    {
        ZuJuceOglFontUser::drawText ({ area.getX() + m_textInset, area.getY() + 1, area.getWidth() - 2 * m_textInset, area.getHeight() }, name, getTextColour(), leftJustified, {});
    }
}

void ZuJucePresetBrowser::drawLabelGL (const juce::String& text, juce::Rectangle<int> area, int id, int justification, std::optional<juce::uint32> colour, bool highlightStyle)
{
    // Also hides labels whose width was never measured (see layoutLabels).
    if (area.isEmpty())
        return;

    if (id == m_hoverId)
    {
        setCapability (GL_TEXTURE_2D, false);
        setCapability (GL_BLEND, true);
        if (highlightStyle)
        {
            fillRect (area, m_highlightColour);
            m_highlightRect = area;
        }
        else
        {
            // Without highlight style a hovered label gets a fully transparent fill, so nothing
            // shows.
            fillRect (area, 0x00000000);
        }
    }

    ZuJuceOglFontUser::drawText ({ area.getX() + m_textInset, area.getY() + 1, area.getWidth() - 2 * m_textInset, area.getHeight() }, text, colour.value_or (getTextColour()), justification, {});
}

//==============================================================================
void ZuJucePresetBrowser::paint (juce::Graphics& g)
{
    // Draws the same layout as the GL path, but asks the processor for each row, and draws no "Set
    // current as default" label.
    if (getEditor() == nullptr || getProcessor() == nullptr)
        return;

    g.setFont (paintFontHeight);

    if (m_mode == 1)
    {
        g.setColour (juce::Colour (restartNoticeColour));
        g.fillRect (getLocalBounds());
        g.setColour (juce::Colour (getTextColour()));
        g.drawText ("Please close and restart the host", 0, noticeFirstLineY, getWidth(), noticeLineHeight, juce::Justification::centred, false);
        g.drawText ("for default to take effect", 0, noticeSecondLineY, getWidth(), noticeLineHeight, juce::Justification::centred, false);
    }
    else
    {
        const int count = getVisibleRowCount();
        int row = m_page * m_columns * m_rowsPerColumn;
        for (int column = 0; column < m_columns && row < count; ++column)
        {
            const int x = m_gridLeft + column * m_columnWidth;
            int y = m_gridTop;
            for (int line = 0; line < m_rowsPerColumn && row < count; ++line)
            {
                paintRow (g, { x, y, m_columnWidth, m_textHeight }, row++);
                if (y + 2 * m_rowHeight > m_listBottom)
                    break;
                y += m_rowHeight;
            }
        }

        if (m_pageCount >= 2)
        {
            if (m_page < m_pageCount - 1)
                paintLabel (g, "Next", m_nextRect, hoverNext);
            if (m_page > 0)
                paintLabel (g, "Previous", m_previousRect, hoverPrevious);
        }
    }

    if (m_showClose)
        paintLabel (g, "Close", m_closeRect, hoverClose);
}

void ZuJucePresetBrowser::paintRow (juce::Graphics& g, juce::Rectangle<int> area, int row)
{
    if (row == m_hoverId)
    {
        g.setColour (juce::Colour (m_highlightColour));
        g.fillRect (area);
    }

    // rowToProgram and getRowName each walk the programs, so each painted row walks them twice.
    const int program = rowToProgram (row);
    const auto name = getRowName (row);
    const auto left = toJuceJustification (leftJustified);

    if (program >= 0 && program < m_productCount)
    {
        g.setColour (juce::Colour (productProgramColour));
        g.drawText (name, area.getX() + m_numberWidth + m_numberGap, area.getY(), m_rowTextWidth, m_textHeight, left, false);
        return;
    }

    g.setColour (juce::Colour (getTextColour()));
    if (m_showNumbers)
    {
        g.drawText (juce::String::formatted ("%02i", row - m_productCount + 1), area.getX() + m_textInset, area.getY() + 1, m_numberWidth, m_textHeight - 1, toJuceJustification (1), false);
        g.drawText (name, area.getX() + m_textInset + m_numberGap + m_numberWidth, area.getY() + 1, m_rowTextWidth - 2 * m_textInset, m_textHeight - 1, left, false);
    }
    else
    {
        g.drawText (name, area.getX() + m_textInset, area.getY() + 1, area.getWidth() - 2 * m_textInset, area.getHeight(), left, false);
    }
}

void ZuJucePresetBrowser::paintLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, int id)
{
    if (area.isEmpty())
        return;

    if (id == m_hoverId)
    {
        g.setColour (juce::Colour (m_highlightColour));
        g.fillRect (area);
    }

    g.setColour (juce::Colour (getTextColour()));
    // Always centred, whatever the label.
    g.drawText (text, area, juce::Justification::centred, false);
}

//==============================================================================
void ZuJucePresetBrowser::mouseMove (const juce::MouseEvent& event)
{
    updateHover (event.getPosition());
}

void ZuJucePresetBrowser::mouseExit (const juce::MouseEvent&)
{
    // No row or label stays highlighted after the pointer leaves.
    m_hoverId = hoverNothing;
}

void ZuJucePresetBrowser::mouseDown (const juce::MouseEvent& event)
{
    // The group press position is stored even when the control is dimmed.
    if (getGroupId() != -1)
        storeGroupPressPosition (event);
    if (isDimmed())
        return;

    // Hit-tested again at the click, so a click with no earlier move acts on the point under it.
    updateHover (event.getPosition());

    // activateHovered may cause this browser to be deleted, checked before hoverId is read.
    const juce::Component::BailOutChecker checker (this);
    const bool closes = activateHovered();
    if (checker.shouldBailOut())
        return;

    // A double click on a row closes whatever closeOnSelect says.
    const bool doubleClickOnRow = event.getNumberOfClicks() > 1 && m_hoverId >= 0;
    if (closes || doubleClickOnRow)
        closeOwnerPopup();
}

void ZuJucePresetBrowser::mouseUp (const juce::MouseEvent& event)
{
    ZuJuceControl::mouseUp (event);
}
