/*
 * Lists preset files on disk in two columns: folders on the left, and the selected folder's
 * presets in a paged grid on the right. A name box, Save, Close, a status line and modal dialogs
 * share the same panel. refreshLists reads folders and files through the processor, keeps the
 * selection on the same folder name, and swaps the new lists in under the render lock. layoutList
 * and layoutLabels then work out every rectangle from the base class's metrics. updateHover turns
 * the mouse position into a hover id for a preset row, a folder row, a label or a dialog button.
 * activateHovered acts on that id directly or opens a dialog, whose Ok/Yes button runs
 * performDialogAction. While the panel is open, a timer keeps the name box and the current-preset
 * mark in step with the processor.
 */
#include "editor/presets/ZuJucePresetFileBrowser.h"

#include "core/presets/ZuJucePreset.h"
#include "core/presets/ZuPresetEntryActions.h"
#include "core/presets/ZuPresetFolders.h"
#include "core/processor/ZuJuceProcessorBase.h"
#include "core/processor/ZuJuceUndoableAction.h"
#include "core/system/ZuHost.h"
#include "gui/fonts/ZuJuceOglFont.h"
#include "gui/opengl/ZuOglComponent.h"
#include "gui/opengl/ZuOglEditor.h"

#include <zu_platform/ZuLauncher.h>

using namespace juce::gl;

namespace
{
// Justification codes as drawLabelGL takes them.
constexpr int leftJustified = 0;
constexpr int centred = 2;
constexpr int rightJustified = 1;

// "Set current as default" tells of a restart only where the host needs one.
constexpr int proToolsHostType = 16;

// The name box sits this far from the panel's top; the "..." label takes
// the rightmost pixels of the highlighted row; dialog buttons are this wide.
constexpr int nameBoxTop = 8;
constexpr int moreWidth = 15;
constexpr int dialogButtonWidth = 80;
// Pixels between the Save label and the Close label it sits left of.
constexpr int saveGap = 5;

// How often the name box and the current preset mark follow the processor.
constexpr int followIntervalMs = 30;

// The default preset is saved and loaded under this name with an empty folder name.
const juce::String defaultPresetName ("Default");
// In this folder, Save is neither drawn nor hoverable.
const juce::String installedFolderName ("Installed");

bool isFactoryName (const juce::String& folderName)
{
    return isFactoryPresetFolder (folderName);
}

// A name missing from the factory list counts as enabled. For a listed name, the first entry with
// that name decides.
bool isDisabledFactoryFolder (const juce::String& folderName)
{
    for (const auto& folder : getFactoryPresetFolders())
        if (folder.name == folderName)
            return ! folder.enabled;
    return false;
}

/** A name as the status line shows it: quoted and cut short. */
juce::String shown (const juce::String& name)
{
    // First 40 characters, then quoted, so a 50-character name shows only its first 40 inside the
    // quotes.
    return name.substring (0, 40).quoted();
}

// Kinds stored per folder row: paintGL draws factory rows in factoryFolderColour, and disabled
// ones darker and not hoverable.
constexpr int userFolder = 0;
constexpr int factoryFolder = 1;
constexpr int disabledFactoryFolder = 2;

int folderKindOf (const juce::String& folderName)
{
    if (! isFactoryName (folderName))
        return userFolder;
    return isDisabledFactoryFolder (folderName) ? disabledFactoryFolder : factoryFolder;
}
} // namespace

//==============================================================================
ZuJucePresetFileBrowser::ZuJucePresetFileBrowser (ZuJucePresetBrowserTriggerButton* owner, ZuOglEditor* editor, const juce::String& name)
    : ZuJucePresetBrowser (owner, editor, name),
      m_workPreset (std::make_unique<ZuJucePreset>())
{
    // No rows until refreshLists runs at opening.
    m_productCount = 0;
    m_programCount = 0;
    m_visibleCount = 0;

    m_nameBox.setBackgroundColour (0x00000000);

    for (auto* button : { &m_closeButton, &m_saveButton, &m_cancelButton })
    {
        button->setMomentary (true);
        // The same text goes into each of the four states the loop sets, so the label does not
        // change with the button's state.
        const auto text = button == &m_closeButton ? "Close" : (button == &m_saveButton ? "Save" : "Cancel");
        for (int state = 0; state < 4; ++state)
            button->setText (text, state);
    }

    for (int state = 0; state < 4; ++state)
    {
        m_statusLine.setStateColour (0x00000000, state);
        m_statusLine.setStateTextColour (statusOrange, state);
    }

    // With noDialog this attaches the child controls and clears the dialog's button layout.
    setDialogMode (noDialog, false);
}

ZuJucePresetFileBrowser::~ZuJucePresetFileBrowser()
{
    // The timer stops first, so followProcessor cannot run while the members are being torn down.
    stopTimer();

    // Out of the root and of this panel before any of them goes.
    const ScopedRenderLock lock (*this);
    // Each child leaves whichever parent holds it: the dialog text box is on the editor's overlay,
    // the rest on this panel.
    for (auto* child : std::initializer_list<juce::Component*> { &m_statusLine, &m_cancelButton, &m_saveButton, &m_closeButton, &m_dialogTextBox, &m_nameBox })
        if (auto* parent = child->getParentComponent())
            parent->removeChildComponent (child);
}

//==============================================================================
juce::String ZuJucePresetFileBrowser::getSelectedName() const
{
    // Out-of-range selections, such as any index while the folder list is empty, give an empty
    // name.
    return juce::isPositiveAndBelow (m_selectedFolder, m_folderNames.size()) ? m_folderNames[m_selectedFolder] : juce::String();
}

juce::StringArray ZuJucePresetFileBrowser::getFolderNames() const
{
    return m_folderNames;
}

juce::StringArray ZuJucePresetFileBrowser::getPresetNames() const
{
    return m_presetNames;
}

bool ZuJucePresetFileBrowser::isSelectedFolderEditable()
{
    // Editability goes by folder name alone, so disabled factory folders are not editable either.
    return ! isFactoryName (getSelectedName());
}

juce::String ZuJucePresetFileBrowser::getRowName (int row)
{
    return juce::isPositiveAndBelow (row, m_presetNames.size()) ? m_presetNames[row] : juce::String();
}

int ZuJucePresetFileBrowser::rowToProgram (int row)
{
    // Rows map one-to-one onto presets; getRowName does the range check.
    return row;
}

int ZuJucePresetFileBrowser::countVisibleRows()
{
    m_visibleCount = m_presetNames.size();
    return m_visibleCount;
}

//==============================================================================
void ZuJucePresetFileBrowser::refreshLists()
{
    auto* processor = getProcessor();
    auto folders = listPresetFolders (processor);

    // The first listing of an empty root makes "User" but does not list it yet.
    if (folders.isEmpty())
        folders = listPresetFolders (processor);

    // The selection stays on its folder when others come or go before it.
    const auto wanted = getSelectedName();
    // The name is looked up in the new list, so a folder added before the selection moves its
    // index rather than the selection. If the name is gone, the old index is clamped into the new
    // list.
    int selected = wanted.isNotEmpty() ? folders.indexOf (wanted) : -1;
    if (selected < 0)
        selected = folders.isEmpty() ? 0 : juce::jlimit (0, folders.size() - 1, m_selectedFolder);
    const auto selectedName = juce::isPositiveAndBelow (selected, folders.size()) ? folders[selected] : juce::String();
    auto presets = listPresetFiles (processor, selectedName);

    // Frames draw factory folders their own way without reading the registry.
    juce::Array<int> kinds;
    for (const auto& folder : folders)
        kinds.add (folderKindOf (folder));

    {
        // Lists, kinds, selection and counts change together under the lock, so a frame never
        // pairs new folders with old kinds or presets.
        const ScopedRenderLock lock (*this);
        m_folderNames.swapWith (folders);
        m_folderKinds.swapWith (kinds);
        m_presetNames.swapWith (presets);
        m_selectedFolder = selected;
        m_programCount = m_visibleCount = m_presetNames.size();
    }

    // Save is shown again only outside a dialog and hidden on factory folders. During a dialog it
    // stays hidden, as setDialogMode left it.
    if (m_dialogMode == noDialog)
    {
        m_saveButton.setVisible (true);
        if (isFactoryName (selectedName))
            m_saveButton.setVisible (false);
    }

    layoutList();
}

void ZuJucePresetFileBrowser::layoutList()
{
    const ScopedRenderLock lock (*this);
    // A font is set only when there is neither a font nor a current font, taking the root's
    // 14-pixel text font.
    if (getFont() == nullptr && getCurrentFont() == nullptr)
        if (auto* root = getRoot())
        {
            setFont (root->getFont (ZuOglComponent::fontText14));
            fontChanged();
        }
    ensureFont();

    layoutMetrics();

    if (auto* font = getMeasuringFont())
    {
        // The folder column fits the widest folder name plus the inset. When "Set current as
        // default" is shown, it is at least that label's width.
        if (m_showSetDefault)
            m_setDefaultWidth = font->getTextWidth ("Set current as default") + 2 * m_textInset;
        m_folderTextWidth = juce::jmax (m_folderTextWidth, m_setDefaultWidth);
        for (const auto& folder : m_folderNames)
            m_folderTextWidth = juce::jmax (m_folderTextWidth, font->getTextWidth (folder) + m_textInset);
    }

    // At least 1 so the divisions below never divide by zero.
    const int rowHeight = juce::jmax (1, m_rowHeight);
    m_folderX = m_listLeft;
    m_folderY = m_listTop;
    m_folderGap = 5;
    // The folder column takes at most half the list's width.
    m_folderWidth = juce::jmin ((m_listRight - m_listLeft) / 2, m_folderTextWidth + m_columnGap + m_columnExtra);
    m_folderColumnWidth = m_folderWidth;
    // Two rows are held back for "+" and "Set current as default", and one when that label is
    // hidden. E.g. 300 px at 20 px rows gives 15 - 2 = 13 folder rows, or 14 without the label.
    m_folderRowsPerPage = juce::jmax (1, (m_listBottom - m_listTop) / rowHeight - 2 + (m_showSetDefault ? 0 : 1));
    m_folderListHeight = rowHeight * m_folderRowsPerPage;

    // The presets: the last line is kept free for "Save" and "Close", so a row
    // under them can never take their clicks.
    m_gridTop = m_listTop;
    m_gridLeft = m_listLeft + m_folderWidth + m_folderGap;
    const int free = m_listRight - m_listLeft - m_folderWidth;
    m_columnWidth = juce::jmin (free, m_columnGap + m_rowTextWidth + m_columnExtra);
    // E.g. free 400, gap 5, column 120 gives (400 - 5) / 120 = 3 columns. With more than one
    // column they then widen to share the space: 395 / 3 = 131 each.
    m_columns = m_columnWidth > 0 ? juce::jmax (1, (free - m_folderGap) / m_columnWidth) : 1;
    m_rowsPerColumn = juce::jmax (0, (m_listBottom - m_textHeight - m_listTop) / rowHeight);
    if (m_columns > 1)
        m_columnWidth = (free - m_folderGap) / m_columns;
    m_gridWidth = m_columns * m_columnWidth;
    m_gridHeight = rowHeight * m_rowsPerColumn;

    const int folders = m_folderNames.size();
    // E.g. 30 folders at 13 per page give 29 / 13 + 1 = 3 pages. A page left over from a longer
    // list is clamped into range.
    m_folderPageCount = folders > m_folderRowsPerPage ? (folders - 1) / m_folderRowsPerPage + 1 : 1;
    m_folderPage = juce::jlimit (0, m_folderPageCount - 1, m_folderPage.load());

    layoutLabels();
}

void ZuJucePresetFileBrowser::layoutLabels()
{
    const ScopedRenderLock lock (*this);
    const bool showSetDefault = m_showSetDefault;

    // The base places "Set current as default" under the list; here it
    // belongs to the folder column and takes no row of the list.
    m_showSetDefault = false;
    ZuJucePresetBrowser::layoutLabels();
    m_showSetDefault = showSetDefault;

    // The folder Next and Previous labels sit one row above the list: Previous at the column's
    // left, Next flush with its right edge including the gap.
    m_folderNextRect = { m_folderX + m_folderWidth + m_folderGap - m_nextWidth, m_listTop - m_rowHeight, m_nextWidth, m_textHeight };
    m_folderPreviousRect = { m_folderX, m_listTop - m_rowHeight, m_previousWidth, m_textHeight };
    // The grid's Previous label starts where the grid does, not at the panel's edge.
    m_previousRect.setX (m_gridLeft);
    // Save sits one Close width plus saveGap to the left of Close.
    m_saveRect = m_closeRect.translated (-(m_closeWidth + saveGap), 0);

    // "+" follows the last folder row of the page; "Set current as default" one row below it.
    const int onPage = juce::jlimit (0, m_folderRowsPerPage, m_folderNames.size() - m_folderPage * m_folderRowsPerPage);
    m_plusRect = { m_folderX, m_listTop + onPage * m_rowHeight, m_folderWidth, m_textHeight };
    m_setDefaultRect = m_showSetDefault ? m_plusRect.translated (0, m_rowHeight) : juce::Rectangle<int>();

    // The name box gets its width here: without one it is never drawn.
    m_nameBox.setBounds ((getWidth() - m_textBoxWidth) / 2, nameBoxTop, m_textBoxWidth, m_rowHeight + 4);
    // The status line spans the whole width of the bottom margin.
    m_statusLine.setBounds (0, m_listBottom, getWidth(), m_marginBottom);

    layoutDialog();
}

void ZuJucePresetFileBrowser::resized()
{
    layoutList();
}

//==============================================================================
juce::Rectangle<int> ZuJucePresetFileBrowser::getFolderRowRect (int index) const
{
    // Only rows on the current folder page get a rectangle. Others get an empty one, which
    // contains no point.
    const int line = index - m_folderPage * m_folderRowsPerPage;
    if (! juce::isPositiveAndBelow (line, m_folderRowsPerPage) || ! juce::isPositiveAndBelow (index, m_folderNames.size()))
        return {};
    return { m_folderX, m_listTop + line * m_rowHeight, m_folderWidth, m_textHeight };
}

juce::Rectangle<int> ZuJucePresetFileBrowser::getPresetRowRect (int row) const
{
    const int perPage = m_columns * m_rowsPerColumn;
    const int onPage = row - m_page * perPage;
    if (perPage <= 0 || ! juce::isPositiveAndBelow (onPage, perPage) || ! juce::isPositiveAndBelow (row, m_presetNames.size()))
        return {};
    return { m_gridLeft + (onPage / m_rowsPerColumn) * m_columnWidth, m_gridTop + (onPage % m_rowsPerColumn) * m_rowHeight, m_columnWidth, m_textHeight };
}

juce::Rectangle<int> ZuJucePresetFileBrowser::getMoreRect() const
{
    // Read under the lock, since updateHover writes it under the lock.
    const ScopedRenderLock lock (*this);
    return m_moreRect;
}

juce::Rectangle<int> ZuJucePresetFileBrowser::getDialogButtonRect (int index) const
{
    // Indices outside the button array give an empty rectangle.
    return juce::isPositiveAndBelow (index, maxDialogButtons) ? m_dialogButtonRects[(size_t) index] : juce::Rectangle<int>();
}

juce::String ZuJucePresetFileBrowser::getDialogButtonText (int index) const
{
    return m_dialogButtonTexts[index];
}

juce::String ZuJucePresetFileBrowser::getDialogMessage() const
{
    switch (m_dialogMode.load())
    {
        case confirmDelete:
            return "Are you sure you want to delete this?";
        case newFolder:
            return "Please enter the new folder name";
        case confirmOverwrite:
            return "Overwrite existing preset?";
        case itemMenu:
            return "What would you like to do?";
        case renameItem:
            return "Please enter the new name";
        case moveItem:
            return "Please enter the name of the new folder";
        default:
            return {};
    }
}

juce::StringArray ZuJucePresetFileBrowser::dialogButtonTexts (int mode) const
{
    switch (mode)
    {
        case newFolder:
        case renameItem:
        case moveItem:
            return { "Ok", "Cancel" };
        case itemMenu:
            // A folder target offers no Move or Copy.
            if (isFolderTarget())
                return { "Delete", "Rename", "Browse", "Cancel" };
            return { "Delete", "Rename", "Move", "Copy", "Browse", "Cancel" };
        case noDialog:
            return {};
        default:
            // Modes such as confirmDelete and confirmOverwrite get a yes/no pair. Yes is index 0,
            // the button activateHovered sends to performDialogAction.
            return { "Yes", "No - cancel" };
    }
}

void ZuJucePresetFileBrowser::layoutDialog()
{
    const ScopedRenderLock lock (*this);
    const int mode = m_dialogMode;
    // Texts are rebuilt at each layout, so they follow the current mode and target kind.
    m_dialogButtonTexts = dialogButtonTexts (mode);
    m_dialogButtonRects.fill ({});
    if (mode == noDialog)
        return;

    const bool withTextBox = mode == newFolder || mode == renameItem || mode == moveItem;
    // Rows below the message: none for a yes/no confirm, 2 with a text box, otherwise one per
    // button.
    const int lines = (mode == confirmDelete || mode == confirmOverwrite) ? 0 : (withTextBox ? 2 : m_dialogButtonTexts.size());

    int y = m_listTop;
    // When the list top leaves too little height for the message and the rows, the block is
    // centred vertically instead.
    if (getHeight() < (lines + 2) * m_rowHeight + y)
        y = (getHeight() - (lines + 2) * m_rowHeight) / 2;

    m_dialogMessageY = y;
    y += 2 * m_rowHeight;

    int buttonHeight = m_textHeight;
    if (withTextBox)
    {
        // The text box sits on the overlay in parent coordinates. Subtracting this panel's y gives
        // its panel position, and the buttons start two rows below it, as tall as the box.
        y = m_dialogTextBox.getY() - getY() + 2 * m_rowHeight;
        buttonHeight = m_dialogTextBox.getHeight();
    }

    // At most maxDialogButtons rectangles; any texts beyond that get none.
    for (int i = 0; i < juce::jmin (maxDialogButtons, m_dialogButtonTexts.size()); ++i)
    {
        m_dialogButtonRects[(size_t) i] = { getWidth() / 2 - dialogButtonWidth / 2, y, dialogButtonWidth, buttonHeight };
        y += m_rowHeight;
    }
}

//==============================================================================
int ZuJucePresetFileBrowser::folderIndexOf (int hoverId) noexcept
{
    // Folder hover ids run from hoverFirstFolder for maxHoverableFolders ids; every other id gives
    // -1.
    const int index = hoverId - hoverFirstFolder;
    return juce::isPositiveAndBelow (index, maxHoverableFolders) ? index : -1;
}

bool ZuJucePresetFileBrowser::offersMenu (int hoverId) const
{
    // Non-negative ids are preset rows, which offer "..." only in a non-factory folder. Negative
    // ids offer it only for a non-factory folder row.
    if (hoverId >= 0)
        return hoverId < m_presetNames.size() && ! isFactoryName (getSelectedName());

    const int folder = folderIndexOf (hoverId);
    return folder >= 0 && folder < m_folderNames.size() && ! isFactoryName (m_folderNames[folder]);
}

juce::Rectangle<int> ZuJucePresetFileBrowser::hoveredItemRect (int hoverId) const
{
    return hoverId >= 0 ? getPresetRowRect (hoverId) : getFolderRowRect (folderIndexOf (hoverId));
}

void ZuJucePresetFileBrowser::updateHover (juce::Point<int> position)
{
    const ScopedRenderLock lock (*this);
    // Cleared first, so a position over nothing leaves no stale hover or pending menu.
    m_hoverId = hoverNothing;
    m_menuPending = false;

    // Dialog buttons are checked first; the list, labels and folders count only with no dialog
    // open and no button hit.
    for (int i = 0; i < maxDialogButtons; ++i)
        if (m_dialogButtonRects[(size_t) i].contains (position))
            m_hoverId = hoverFirstDialogButton + i;

    if (m_dialogMode == noDialog && m_hoverId == hoverNothing)
    {
        // The base sets preset rows and its own labels first. The checks below override that with
        // this panel's labels, and folder rows are tried only when nothing else was hit.
        ZuJucePresetBrowser::updateHover (position);

        if (m_plusRect.contains (position))
            m_hoverId = hoverNewFolder;
        else if (m_showSetDefault && m_setDefaultRect.contains (position))
            m_hoverId = hoverSetDefaultLabel;
        else if (m_folderPageCount > 1 && m_folderPage < m_folderPageCount - 1 && m_folderNextRect.contains (position))
            m_hoverId = hoverFolderNext;
        else if (m_folderPageCount > 1 && m_folderPage > 0 && m_folderPreviousRect.contains (position))
            m_hoverId = hoverFolderPrevious;
        else if (m_closeRect.contains (position))
            m_hoverId = hoverCloseLabel;
        else if (m_saveRect.contains (position) && getSelectedName() != installedFolderName)
            m_hoverId = hoverSave;
        else if (m_hoverId == hoverNothing && position.x > m_folderX && position.x < m_folderX + m_folderWidth && position.y > m_folderY
                 && position.y < m_folderY + m_folderListHeight && m_rowHeight > 0)
        {
            // The line is checked against the folder count, and the index against
            // maxHoverableFolders, so folders past that limit cannot be hovered.
            const int line = (position.y - m_listTop) / m_rowHeight;
            if (line >= 0 && line < m_folderNames.size())
            {
                const int index = m_folderPage * m_folderRowsPerPage + line;
                if (index < juce::jmin (m_folderNames.size(), maxHoverableFolders))
                    m_hoverId = hoverFirstFolder + index;
            }
        }
    }

    // "..." on the hovered row, when it offers one: worked out here, where
    // clicks are read, rather than by the frame that draws it.
    const int hovered = m_hoverId;
    m_moreRect = {};
    if (m_dialogMode == noDialog && offersMenu (hovered))
    {
        const auto item = hoveredItemRect (hovered);
        // "..." is the rightmost moreWidth pixels of the item: a row 120 pixels wide at x 0 gives
        // x 105 to 120.
        m_moreRect = item.withTrimmedLeft (juce::jmax (0, item.getWidth() - moreWidth));
    }
    // A click opens the item menu only if the mouse lay inside "..." at this update.
    m_menuPending = m_moreRect.contains (position);
}

void ZuJucePresetFileBrowser::mouseDown (const juce::MouseEvent& event)
{
    // The second press of a double click (or a third) belongs to the click
    // of its first press: when that click opened, changed or closed a
    // dialog, what lies under the mouse now is not what the user clicked at.
    ++m_pressCount;
    if (event.getNumberOfClicks() <= 1)
        m_clickRunStart = m_pressCount;
    // E.g. press 7 opens a dialog, so m_dialogChangedAtPress is 7. Press 8 of the same double
    // click keeps run start 7, and 7 <= 7 drops it. A fresh single press 9 starts a new run and
    // goes through.
    if (m_clickRunStart <= m_dialogChangedAtPress)
        return;

    ZuJucePresetBrowser::mouseDown (event);
}

void ZuJucePresetFileBrowser::mouseExit (const juce::MouseEvent& event)
{
    ZuJucePresetBrowser::mouseExit (event);
    const ScopedRenderLock lock (*this);
    // The "..." belongs to a hovered row, so it goes when the mouse leaves.
    m_moreRect = {};
    m_menuPending = false;
}

//==============================================================================
bool ZuJucePresetFileBrowser::activateHovered()
{
    auto* processor = getProcessor();
    if (getEditor() == nullptr || processor == nullptr)
        return true;

    const int hovered = m_hoverId;
    // "..." was under the mouse: the hovered item becomes the menu target and the item menu opens.
    if (m_menuPending)
    {
        m_menuTarget = hovered;
        m_menuPending = false;
        setDialogMode (itemMenu, false);
        return false;
    }

    // Dialog button ids lie from hoverFirstDialogButton up to, but not including, hoverNewFolder.
    const bool dialogButton = hovered >= hoverFirstDialogButton && hovered < hoverNewFolder;
    if (! dialogButton)
    {
        // While a dialog is open, anything but its buttons is ignored.
        if (m_dialogMode != noDialog)
            return false;

        switch (hovered)
        {
            case hoverSave:
                saveSequence();
                return false;
            case hoverCloseLabel:
                // Close gives true, as a selection does when m_closeOnSelect is set.
                return true;
            case hoverNewFolder:
                setDialogMode (newFolder, true);
                return false;
            case hoverSetDefaultLabel:
                setDefaultPreset();
                return false;
            case hoverFolderNext:
            case hoverFolderPrevious:
                // The folder page steps by one and stays within the page count.
                m_folderPage = juce::jlimit (0, m_folderPageCount - 1, m_folderPage + (hovered == hoverFolderNext ? 1 : -1));
                layoutList();
                return false;
            default:
                break;
        }

        if (const int folder = folderIndexOf (hovered); folder >= 0 && folder < m_folderNames.size())
        {
            activateFolderRow (folder);
            return false;
        }

        if (juce::isPositiveAndBelow (hovered, m_presetNames.size()))
        {
            selectPreset (hovered);
            // The popup closes after a selection only if the settings ask for it.
            return m_closeOnSelect;
        }

        return ZuJucePresetBrowser::activateHovered();
    }

    const int button = hovered - hoverFirstDialogButton;
    bool closes = true;
    // Item menu buttons decide for themselves whether the dialog closes. In the other dialogs only
    // button 0 (Ok or Yes) acts, and every button closes.
    if (m_dialogMode == itemMenu)
        closes = activateItemMenuButton (button);
    else if (button == 0)
        performDialogAction();

    m_hoverId = hoverNothing;
    if (closes)
        closeDialog();

    // Lists are re-read after any dialog button, since the action may have changed files on disk.
    refreshLists();
    return false;
}

void ZuJucePresetFileBrowser::activateFolderRow (int index)
{
    // Disabled factory folders cannot be selected.
    if (! juce::isPositiveAndBelow (index, m_folderNames.size()) || isDisabledFactoryFolder (m_folderNames[index]))
        return;

    {
        const ScopedRenderLock lock (*this);
        m_selectedFolder = index;
        // A newly selected folder starts on its first preset page.
        m_page = 0;
    }
    refreshLists();
}

bool ZuJucePresetFileBrowser::activateItemMenuButton (int button)
{
    // Dispatch goes by the button's text, as dialogButtonTexts laid the buttons out for this
    // target.
    const auto text = m_dialogButtonTexts[button];
    if (text == "Delete")
    {
        setDialogMode (confirmDelete, false);
        return false;
    }

    if (text == "Rename")
    {
        setDialogMode (renameItem, true);
        const auto name = getTargetName();
        m_dialogTextBox.setText (name);

        int width = m_textBoxWidth;
        if (auto* root = getRoot())
            if (auto* font = root->getFont (ZuOglComponent::fontText14))
                width = juce::jmax (m_textBoxWidth, font->getTextWidth (name) + 10);
        // The box is widened to fit the current name in the root's 14-pixel font plus 10 pixels,
        // but kept 10 pixels narrower than the panel.
        placeDialogTextBox (juce::jmin (width, getWidth() - 10));
        return false;
    }

    if (text == "Move")
    {
        setDialogMode (moveItem, true);
        return false;
    }

    if (text == "Copy")
    {
        const auto result = copyListedPreset (getProcessor(), getSelectedName(), getTargetName());
        if (! result.done)
            showStatus (actionRefused, result.message);
        // Copy closes the menu whether it worked or not; a refusal shows its message.
        return true;
    }

    if (text == "Browse")
    {
        browseTarget();
        return true;
    }

    // Cancel closes; any other text keeps the menu open.
    return text == "Cancel";
}

juce::String ZuJucePresetFileBrowser::getTargetName() const
{
    // Needs a menu target set by activateHovered; negative targets are folders, others preset
    // rows.
    if (isFolderTarget())
        return m_folderNames[folderIndexOf (m_menuTarget)];
    return m_presetNames[m_menuTarget];
}

void ZuJucePresetFileBrowser::performDialogAction()
{
    auto* processor = getProcessor();
    const auto text = m_dialogTextBox.getText();
    const auto target = getTargetName();
    const auto selected = getSelectedName();

    ZuPresetActionResult result;
    // Starts as done, so modes with nothing to report, and empty names, show no error.
    result.done = true;
    switch (m_dialogMode.load())
    {
        case confirmDelete:
            result = isFolderTarget() ? deleteListedFolder (processor, target) : deleteListedPreset (processor, selected, target);
            break;

        case newFolder:
            // An empty name does nothing. A failed create reports getNewPresetNameProblem's
            // reason, or a general message when that gives none.
            if (text.isNotEmpty() && ! createPresetFolder (processor, text))
            {
                const auto problem = getNewPresetNameProblem (text, true);
                result = { false, {}, {}, "Error: " + (problem.isNotEmpty() ? problem : "could not make the folder " + shown (text)) };
            }
            break;

        case confirmOverwrite:
            // The overwrite was confirmed; saveCurrentProgram reports its own failures.
            saveCurrentProgram();
            break;

        case renameItem:
            if (text.isEmpty())
                break;
            if (isFolderTarget())
            {
                result = renameListedFolder (processor, target, text);
                // When the selected folder was renamed, the selection follows it to the new name's
                // index in a fresh listing.
                if (result.done && target == selected)
                    if (const int index = listPresetFolders (processor).indexOf (result.folderName); index >= 0)
                    {
                        const ScopedRenderLock lock (*this);
                        m_selectedFolder = index;
                    }
            }
            else
            {
                result = renameListedPreset (processor, selected, target, text);
            }
            break;

        case moveItem:
            // Folders cannot be moved; an empty folder name does nothing.
            if (text.isNotEmpty() && ! isFolderTarget())
                result = moveListedPreset (processor, selected, target, text);
            break;

        default:
            break;
    }

    if (! result.done)
        showStatus (actionRefused, result.message);
}

void ZuJucePresetFileBrowser::browseTarget()
{
    const auto folderName = isFolderTarget() ? getTargetName() : getSelectedName();
    // The folder's path comes from the work preset, set with no preset name.
    m_workPreset->setPath (getProcessor(), folderName, {});
    const auto folder = m_workPreset->getFolder();
    if (folder == juce::File() || ! folder.isDirectory())
    {
        showStatus (actionRefused, "Error: cannot open the folder " + shown (folderName));
        return;
    }

    // A failure to open the folder is only logged, not shown in the status line.
    if (! zu::platform::openWithDefaultApplication (folder.getFullPathName().toStdString()))
        juce::Logger::writeToLog ("ERROR: preset browser: could not open the folder " + folder.getFullPathName());
}

void ZuJucePresetFileBrowser::closeDialog()
{
    {
        const ScopedRenderLock lock (*this);
        m_dialogTextBox.setVisible (false);
    }
    setDialogMode (noDialog, false);
    // -1 means no menu target.
    m_menuTarget = -1;
}

//==============================================================================
void ZuJucePresetFileBrowser::saveSequence()
{
    auto* processor = getProcessor();
    // The name saved is the current program's name, which the name box edits.
    const auto name = processor->getProgramName (processor->getCurrentProgram());
    if (name.isEmpty())
    {
        showStatus (emptyPresetName);
        return;
    }

    // Factory folders belong to the installation.
    if (! isSelectedFolderEditable())
    {
        showStatus (actionRefused, "Error: the factory folder " + shown (getSelectedName()) + " cannot be changed");
        return;
    }

    // Only a preset file is offered for overwriting; what cannot be written
    // is refused before anything is asked.
    m_workPreset->setPath (processor, getSelectedName(), name);
    // A write problem is reported at once. An existing file asks first, and its Yes runs
    // saveCurrentProgram; otherwise it saves straight away.
    if (m_workPreset->getWriteProblem().isNotEmpty())
        showSaveFailure();
    else if (m_workPreset->fileExists())
        setDialogMode (confirmOverwrite, false);
    else
        saveCurrentProgram();
}

void ZuJucePresetFileBrowser::showSaveFailure()
{
    // The log has the details; the status line says what went wrong.
    auto problem = m_workPreset->getWriteProblem();
    // Falls back to a general message when the preset gives no reason.
    if (problem.isEmpty())
        problem = "could not write the preset " + shown (m_workPreset->getName());
    showStatus (actionRefused, "Error: " + problem);
}

void ZuJucePresetFileBrowser::saveCurrentProgram()
{
    auto* processor = getProcessor();
    if (processor == nullptr)
        return;

    const auto folder = getSelectedName();
    const auto name = processor->getProgramName (processor->getCurrentProgram());
    // The path is worked out again, since a confirm dialog may have come between saveSequence and
    // this call.
    m_workPreset->setPath (processor, folder, name);
    m_workPreset->captureFromProcessor();
    // After a good write the processor loads the preset just written.
    if (m_workPreset->writeFile())
        processor->loadPreset (folder, name);
    else
        showSaveFailure();
    refreshLists();
    // The mark follows now, without waiting for the timer.
    followProcessor();
}

void ZuJucePresetFileBrowser::setDefaultPreset()
{
    auto* processor = getProcessor();
    // The status is set before the write. Only under the host type that needs a restart does it
    // carry text, and a failed write below replaces it with the error.
    showStatus (defaultChanged);
    // The default preset is written with an empty folder name.
    m_workPreset->setPath (processor, {}, defaultPresetName);
    m_workPreset->captureFromProcessor();
    if (m_workPreset->writeFile())
        processor->loadPreset ({}, defaultPresetName);
    else
        showSaveFailure();
    refreshLists();
    followProcessor();
}

void ZuJucePresetFileBrowser::selectPreset (int index)
{
    auto* processor = getProcessor();
    if (processor == nullptr || ! juce::isPositiveAndBelow (index, m_presetNames.size()))
        return;

    const auto folder = getSelectedName();
    const auto name = m_presetNames[index];

    // A listed name whose file is another ("Bässe" is read from "Bsse.zup")
    // would load that other preset: only the file listed under the name loads.
    m_workPreset->setPath (processor, folder, name);
    const auto file = m_workPreset->getFile();
    // The file must exist, and its name, plus its directory's name when a folder is selected, must
    // unescape back to the listed names.
    if (! m_workPreset->fileExists() || unescapePresetName (file.getFileNameWithoutExtension()) != name
        || (folder.isNotEmpty() && unescapePresetName (file.getParentDirectory().getFileName()) != folder))
    {
        showStatus (actionRefused, "Error: " + shown (name) + " does not match its name on disk; rename it there");
        return;
    }

    auto originFolder = processor->getPresetFolderName();
    auto originName = processor->getPresetName();
    // With no current preset on record, the undo origin is the target itself.
    if (originFolder.isEmpty() || originName.isEmpty())
    {
        originFolder = folder;
        originName = name;
    }

    // A preset that cannot be loaded changes nothing: it says why, as a
    // failed save does, and the current preset keeps its mark.
    processor->beginNewTransaction();
    // The load runs as an undoable action in a new transaction, so undo goes back to the origin
    // preset.
    const bool loaded = processor->performUndoable (new ZuJucePresetNavUndoableAction (processor, folder, name, originFolder, originName));
    // The mark follows before the result is checked, so after a failed load it stays on the preset
    // still current.
    followProcessor();
    if (! loaded)
    {
        const auto problem = processor->getPresetLoadProblem();
        showStatus (actionRefused, "Error: " + (problem.isNotEmpty() ? problem : shown (name) + " cannot be loaded"));
        return;
    }

    // The index is sent as thousandths, clamped at 1000: preset 5 gives 0.005.
    setValue ((float) juce::jmin (index, 1000) / 1000.0f, true);
}

//==============================================================================
void ZuJucePresetFileBrowser::showStatus (int code, const juce::String& text)
{
    juce::String shown;
    juce::uint32 colour = statusOrange;
    // Only defaultChanged, emptyPresetName and actionRefused can show text. noStatus clears the
    // line, and any other code is logged and shows nothing.
    if (code == defaultChanged)
    {
        if (getHostType() == proToolsHostType)
            shown = "Default preset changed (host restart required)";
    }
    else if (code == emptyPresetName)
    {
        shown = "Error: empty preset name";
        colour = statusRed;
    }
    else if (code == actionRefused)
    {
        shown = text;
        colour = statusRed;
    }
    else if (code != noStatus)
    {
        juce::Logger::outputDebugString ("unknown feedback");
    }

    // Any code but noStatus leaves a status pending until the status line is clicked.
    m_statusPending = code != noStatus;
    m_statusCode = code;
    for (int state = 0; state < 4; ++state)
    {
        m_statusLine.setText (shown, state);
        m_statusLine.setStateTextColour (colour, state);
    }
}

void ZuJucePresetFileBrowser::attachChildren()
{
    auto* editor = getEditor();
    {
        const ScopedRenderLock lock (*this);
        // Only children not already on this panel are added, so repeated calls add none twice.
        // Close, Save and Cancel are added hidden.
        for (auto* child : std::initializer_list<ZuJuceControl*> { &m_nameBox, &m_closeButton, &m_saveButton, &m_cancelButton, &m_statusLine })
            if (child->getParentComponent() != this)
                addChildComponent (child);

        // Save is shown by refreshLists outside factory folders; Close and Cancel stay as they
        // were added.
        m_nameBox.setVisible (true);
        m_statusLine.setVisible (true);
    }

    for (auto* child : std::initializer_list<ZuJuceControl*> { &m_nameBox, &m_closeButton, &m_saveButton, &m_cancelButton, &m_statusLine })
    {
        if (editor != nullptr)
            child->setEditor (editor);
        child->addListener (this);
    }

    if (auto* root = getRoot())
        m_statusLine.setFont (root->getFont (ZuOglComponent::fontText11));
}

void ZuJucePresetFileBrowser::placeDialogTextBox (int width)
{
    // In parent coordinates, as the box is on the overlay: centred, two rows below the list top.
    const juce::Rectangle<int> bounds (getX() + getWidth() / 2 - width / 2, getY() + m_listTop + 2 * m_rowHeight, width, m_textHeight + 4);
    const ScopedRenderLock lock (*this);
    // The bounds are set only when they change.
    if (m_dialogTextBox.getBounds() != bounds)
        m_dialogTextBox.setBounds (bounds);
}

void ZuJucePresetFileBrowser::setDialogMode (int mode, bool showTextBox)
{
    // Any dialog hides all the panel's own controls; leaving one brings them back through
    // attachChildren.
    if (mode != noDialog)
    {
        const ScopedRenderLock lock (*this);
        for (auto* child : std::initializer_list<juce::Component*> { &m_nameBox, &m_closeButton, &m_saveButton, &m_cancelButton, &m_statusLine })
            child->setVisible (false);
    }
    else
    {
        attachChildren();
    }

    if (showTextBox)
    {
        // Only the first showing puts the box on the overlay, listens to it and sizes it; later
        // calls only clear its text.
        if (! m_dialogTextBox.isVisible())
        {
            if (auto* editor = getEditor())
                editor->showOverlay (m_dialogTextBox);
            m_dialogTextBox.addListener (this);
            const juce::Rectangle<int> bounds (getX() + getWidth() / 2 - m_textBoxWidth / 2, getY() + m_listTop + 2 * m_rowHeight, m_textBoxWidth, m_textHeight);
            const ScopedRenderLock lock (*this);
            if (m_dialogTextBox.getBounds() != bounds)
                m_dialogTextBox.setBounds (bounds);
        }
        m_dialogTextBox.setText ({});
    }

    {
        // A "..." from before the dialog would still be drawn and taken.
        const ScopedRenderLock lock (*this);
        m_moreRect = {};
        m_menuPending = false;
        m_dialogMode = mode;
    }
    // mouseDown drops further presses of the click run that caused this change.
    m_dialogChangedAtPress = m_pressCount;
    layoutDialog();
}

//==============================================================================
void ZuJucePresetFileBrowser::opened()
{
    // The gesture opened here is ended in closed().
    beginGesture();
    layoutList();
    // Any dialog left over from the last opening is dropped.
    setDialogMode (noDialog, false);
    refreshLists();
    followProcessor();
    // Follows the processor every 30 ms while open; closed() and the destructor stop it.
    startTimer (followIntervalMs);
}

void ZuJucePresetFileBrowser::closed()
{
    stopTimer();
    {
        const ScopedRenderLock lock (*this);
        for (auto* child : std::initializer_list<juce::Component*> { &m_nameBox, &m_closeButton, &m_saveButton, &m_cancelButton, &m_statusLine })
            child->setVisible (false);

        // The dialog's text box lives on the root: it must not outlive the popup.
        m_dialogTextBox.setVisible (false);
    }
    endGesture();
}

void ZuJucePresetFileBrowser::timerCallback()
{
    followProcessor();
}

void ZuJucePresetFileBrowser::followProcessor()
{
    auto* processor = getProcessor();
    if (processor == nullptr)
        return;

    // The name box copies the program name only when mirroring is on, and only when it differs.
    if (m_mirrorProgramName)
    {
        const auto name = processor->getProgramName (processor->getCurrentProgram());
        if (name != m_nameBox.getText())
            m_nameBox.setText (name);
    }

    // Both as they list: the record may hold either form of a name. A name
    // no file can have marks nothing: its escaped form is another name's.
    const auto folder = unescapePresetName (processor->getPresetFolderName());
    const auto name = processor->getPresetName();
    const auto preset = isUsablePresetName (name) ? unescapePresetName (escapePresetName (name)) : juce::String();
    // Written only on change and under the lock, since frames read the mark.
    if (folder != m_markedFolder || preset != m_markedName)
    {
        const ScopedRenderLock lock (*this);
        m_markedFolder = folder;
        m_markedName = preset;
    }
}

//==============================================================================
void ZuJucePresetFileBrowser::controlValueChanged (ZuJuceControl* control)
{
    auto* processor = getProcessor();
    if (control == &m_nameBox)
    {
        // The box names the current program; it never loads a preset, which
        // would replace unsaved settings with a file of the same name. A name
        // too long to be saved is refused here, where it is typed.
        if (processor != nullptr)
        {
            const auto text = m_nameBox.getText();
            m_workPreset->setPath (processor, getSelectedName(), text);
            // The name's length is checked through the work preset's path in the selected folder.
            if (m_workPreset->fitsNameLimit())
            {
                processor->changeProgramName (processor->getCurrentProgram(), text);
            }
            else
            {
                showStatus (actionRefused, "Error: " + getNewPresetNameProblem (text, false));
                // The box goes back to the program's current name, so the refused text is not
                // kept.
                m_nameBox.setText (processor->getProgramName (processor->getCurrentProgram()));
            }
        }
    }
    else if ((control == &m_closeButton || control == &m_cancelButton) && control->getValue() != 0.0f)
    {
        // Close and Cancel act only on press, when their value is non-zero.
        closeOwnerPopup();
    }
    else if (control == &m_saveButton && control->getValue() != 0.0f)
    {
        if (processor != nullptr)
            saveSequence();
    }
    else if (control == &m_statusLine)
    {
        // Clicking the status line clears it.
        showStatus (noStatus);
    }
}

//==============================================================================
bool ZuJucePresetFileBrowser::isCurrentPresetRow (int row) const
{
    // A row is marked only in the current preset's folder, and only when its drawn name equals the
    // marked name.
    return m_markedName.isNotEmpty() && getSelectedName() == m_markedFolder && getDrawnRowName (row) == m_markedName;
}

void ZuJucePresetFileBrowser::drawRowGL (juce::Rectangle<int> area, int row)
{
    if (isCurrentPresetRow (row))
    {
        setCapability (GL_TEXTURE_2D, false);
        setCapability (GL_BLEND, true);
        // The same darker highlight as the selected folder row.
        fillRect (area, juce::Colour (m_highlightColour).darker (0.4f).getARGB());
    }
    ZuJucePresetBrowser::drawRowGL (area, row);
}

void ZuJucePresetFileBrowser::paintGL (juce::uint32)
{
    const int mode = m_dialogMode;
    // A dialog replaces the whole panel's contents: its message and buttons only.
    if (mode != noDialog)
    {
        drawLabelGL (getDialogMessage(), { 0, m_dialogMessageY, getWidth(), m_textHeight }, dialogMessageId, centred, std::nullopt, false);
        for (int i = 0; i < juce::jmin (maxDialogButtons, m_dialogButtonTexts.size()); ++i)
            drawLabelGL (m_dialogButtonTexts[i], m_dialogButtonRects[(size_t) i], hoverFirstDialogButton + i, centred, std::nullopt, true);
        return;
    }

    const int folderPage = m_folderPage;
    if (m_folderPageCount > 1)
    {
        if (folderPage < m_folderPageCount - 1)
            drawLabelGL ("Next", m_folderNextRect, hoverFolderNext, centred, std::nullopt, true);
        if (folderPage > 0)
            drawLabelGL ("Previous", m_folderPreviousRect, hoverFolderPrevious, centred, std::nullopt, true);
    }

    const auto selected = getSelectedName();
    int y = m_listTop;
    // Drawing stops at the page's row count, the end of the folder list, or the list bottom,
    // whichever comes first.
    for (int index = folderPage * m_folderRowsPerPage, line = 0; index < m_folderNames.size() && line < m_folderRowsPerPage && y + m_rowHeight <= m_listBottom; ++index, ++line)
    {
        const juce::Rectangle<int> area (m_folderX, y, m_folderWidth, m_textHeight);
        const auto& name = m_folderNames.getReference (index);
        if (index == m_selectedFolder)
        {
            setCapability (GL_TEXTURE_2D, false);
            setCapability (GL_BLEND, true);
            fillRect (area, juce::Colour (m_highlightColour).darker (0.4f).getARGB());
        }

        if (const int kind = m_folderKinds[index]; kind != userFolder)
        {
            // Disabled factory folders are drawn darker and not hoverable.
            const bool disabled = kind == disabledFactoryFolder;
            const auto colour = disabled ? juce::Colour (factoryFolderColour).darker (0.4f).getARGB() : factoryFolderColour;
            drawLabelGL (name, area, hoverFirstFolder + index, leftJustified, colour, ! disabled);
        }
        else
        {
            drawLabelGL (name, area, hoverFirstFolder + index, leftJustified, std::nullopt, true);
        }
        y += m_rowHeight;
    }

    drawLabelGL ("+", m_plusRect, hoverNewFolder, leftJustified, std::nullopt, true);

    // Save is not drawn in the "Installed" folder, matching updateHover.
    if (selected != installedFolderName)
        drawLabelGL ("Save", m_saveRect, hoverSave, leftJustified, std::nullopt, true);

    drawListGL();

    if (m_showClose)
        drawLabelGL ("Close", m_closeRect, hoverCloseLabel, centred, std::nullopt, true);
    if (m_showSetDefault)
        drawLabelGL ("Set current as default", m_setDefaultRect, hoverSetDefaultLabel, leftJustified, std::nullopt, true);

    if (! m_moreRect.isEmpty())
        drawLabelGL ("...", m_moreRect, m_hoverId, rightJustified, std::nullopt, false);
}
