#pragma once

#include "editor/presets/ZuJucePresetBrowser.h"
#include "gui/buttons/ZuJuceRoundedButton.h"
#include "gui/widgets/ZuJuceTextEdit.h"

#include <array>
#include <memory>

class ZuJucePreset;

/**
    The preset browser of a processor that keeps its presets as files: a
    column of preset folders on the left (paged, "+" makes a folder), the
    presets of the selected folder on the right (the base's rows, columns
    and pages, one row per file), a name box at the top that names the
    current program, "Save", "Close" and optionally "Set current as default"
    labels, and a status line under the lists. A "..." label on the hovered
    folder or preset opens a small dialog: Delete, Rename, Move, Copy, Browse.

    The name box only renames the current program; only a click on a preset
    loads one, so typing never replaces unsaved settings. A press counts only
    when its click began after the dialog last opened, changed or closed: the
    second press of a double click never answers a dialog that its first
    press opened, nor acts on what a closing dialog uncovers. A save that
    writes nothing says why on the status line; only a preset file is ever
    offered for overwriting. A name whose file name would leave no room for
    the temporary file of a save (maxPresetNameBytes) is refused on every
    road that makes one: typed into the name box, saved, or given to a new,
    renamed, moved or copied entry. The folder and
    preset actions go through ZuPresetEntryActions, which act only on the
    entry listed under a name and never replace an existing file; what they
    refuse shows in red on the status line until it is clicked.

    Threads: construction, layout, hover, clicks, dialogs, the disk and the
    processor on the message thread. paintGL on the render thread reads
    the lists, rectangles, dialog state and the copy of the current preset
    mark, which the message thread changes only under the root's render
    lock; frames never call into the processor or the disk. A timer on the
    message thread, running while the panel is open, keeps the name box and
    the current preset mark in step with the processor.

    @see ZuJucePresetBrowser, ZuPresetEntryActions.h, ZuPresetFolders.h
*/
class ZuJucePresetFileBrowser : public ZuJucePresetBrowser,
                                public ZuJuceControl::Listener,
                                private juce::Timer
{
public:
    /** Hover ids of this panel, besides the preset rows and the base's labels. */
    static constexpr int hoverSave = -2000;
    static constexpr int hoverCloseLabel = -1999;
    static constexpr int hoverFirstDialogButton = -1998; ///< dialog buttons 0 .. 7 count up from here
    static constexpr int hoverNewFolder = -1991; ///< "+" while no dialog is open
    static constexpr int hoverSetDefaultLabel = -1990;
    static constexpr int hoverFolderNext = -1989;
    static constexpr int hoverFolderPrevious = -1988;
    static constexpr int hoverFirstFolder = -1987; ///< folder k is -1987 + k
    static constexpr int dialogMessageId = -2;

    /** Folders from this index on get no hover id: theirs would reach the
        base's label ids (-1000 and up). */
    static constexpr int maxHoverableFolders = 987 - 1;

    static constexpr int maxDialogButtons = 8;

    /** The dialogs. */
    enum DialogMode
    {
        noDialog = 0,
        confirmDelete = 1,
        newFolder = 2,
        confirmOverwrite = 3,
        itemMenu = 4,
        renameItem = 5,
        moveItem = 6
    };

    /** What the status line says. */
    enum StatusCode
    {
        noStatus = 0,
        defaultChanged = 1,
        emptyPresetName = 2,
        actionRefused = 3 ///< the refusal text of a folder or preset action
    };

    static constexpr juce::uint32 statusOrange = 0xFFFFA500;
    static constexpr juce::uint32 statusRed = 0xFFFF0000;
    static constexpr juce::uint32 factoryFolderColour = 0xFFFFFFFF;

    ZuJucePresetFileBrowser (ZuJucePresetBrowserTriggerButton* owner, ZuOglEditor* editor, const juce::String& name);
    ~ZuJucePresetFileBrowser() override;

    //==============================================================================
    // Virtual operations, after those of ZuJucePresetBrowser, in slot order.

    /** False when the selected folder is a registered factory folder. */
    virtual bool isSelectedFolderEditable();

    /** Reads the folder and preset lists again, then layoutList. */
    virtual void refreshLists();

    /** Writes the current program to the selected folder under its name and loads it. */
    virtual void saveCurrentProgram();

    /** Loads a preset of the selected folder as one undoable step. */
    virtual void selectPreset (int index);

    /** Opens a dialog (or none) and shows the dialog's text box or not. */
    virtual void setDialogMode (int mode, bool showTextBox);

    //==============================================================================
    /** The selected folder's name, "" when none is selected. */
    juce::String getSelectedName() const;

    int getSelectedFolder() const noexcept { return m_selectedFolder; }
    juce::StringArray getFolderNames() const;
    juce::StringArray getPresetNames() const;
    int getDialogMode() const noexcept { return m_dialogMode; }
    int getMenuTarget() const noexcept { return m_menuTarget; }
    bool isMenuPending() const noexcept { return m_menuPending; }
    int getStatusCode() const noexcept { return m_statusCode; }
    bool isStatusPending() const noexcept { return m_statusPending; }
    int getFolderRowsPerPage() const noexcept { return m_folderRowsPerPage; }
    int getFolderPageCount() const noexcept { return m_folderPageCount; }
    int getFolderPage() const noexcept { return m_folderPage; }
    juce::Rectangle<int> getFolderRowRect (int index) const;
    juce::Rectangle<int> getPresetRowRect (int row) const;
    juce::Rectangle<int> getPlusRect() const noexcept { return m_plusRect; }
    juce::Rectangle<int> getSaveRect() const noexcept { return m_saveRect; }
    juce::Rectangle<int> getMoreRect() const;
    juce::Rectangle<int> getFolderNextRect() const noexcept { return m_folderNextRect; }
    juce::Rectangle<int> getFolderPreviousRect() const noexcept { return m_folderPreviousRect; }
    juce::Rectangle<int> getDialogButtonRect (int index) const;
    juce::String getDialogButtonText (int index) const;
    juce::String getDialogMessage() const;

    /** Whether the row is the processor's current preset, as frames mark it:
        in the selected folder, under the name the preset lists as. */
    bool isCurrentPresetRow (int row) const;

    ZuJuceTextEdit& getNameBox() noexcept { return m_nameBox; }
    ZuJuceTextEdit& getDialogTextBox() noexcept { return m_dialogTextBox; }
    ZuJuceButton& getStatusLine() noexcept { return m_statusLine; }
    ZuJuceRoundedButton& getCloseButton() noexcept { return m_closeButton; }
    ZuJuceRoundedButton& getSaveButton() noexcept { return m_saveButton; }
    ZuJuceRoundedButton& getCancelButton() noexcept { return m_cancelButton; }

    //==============================================================================
    // ZuJucePresetBrowser
    void updateHover (juce::Point<int> position) override;
    juce::String getRowName (int row) override;
    bool activateHovered() override;
    int countVisibleRows() override;
    void opened() override;
    void closed() override;
    void layoutList() override;
    void layoutLabels() override;
    void drawRowGL (juce::Rectangle<int> area, int row) override;
    int rowToProgram (int row) override;

    void paintGL (juce::uint32 elapsedMs) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    juce::String getTypeName() const override { return "ZuJucePresetFileBrowser"; }

    //==============================================================================
    // ZuJuceControl::Listener (the name box, the rounded buttons, the status line)
    void controlValueChanged (ZuJuceControl* control) override;
    void controlGestureBegan (ZuJuceControl*) override {}
    void controlGestureEnded (ZuJuceControl*) override {}

private:
    void timerCallback() override;

    /** The processor's current program name and preset record, copied for frames. */
    void followProcessor();

    void saveSequence();
    void setDefaultPreset();
    void showSaveFailure();
    void activateFolderRow (int index);
    bool activateItemMenuButton (int button);
    void performDialogAction();
    void browseTarget();
    void showStatus (int code, const juce::String& text = {});
    void closeDialog();
    void layoutDialog();
    void placeDialogTextBox (int width);
    void attachChildren();
    bool offersMenu (int hoverId) const;
    juce::String getTargetName() const;
    bool isFolderTarget() const noexcept { return folderIndexOf (m_menuTarget) >= 0; }

    /** The folder index of a hover id, or -1 when it names no folder. */
    static int folderIndexOf (int hoverId) noexcept;
    juce::StringArray dialogButtonTexts (int mode) const;
    juce::Rectangle<int> hoveredItemRect (int hoverId) const;

    //==============================================================================
    int m_selectedFolder = 0;
    juce::StringArray m_folderNames;
    juce::StringArray m_presetNames;

    // Per folder, for frames: 0 a user folder, 1 a factory folder, 2 a disabled one.
    juce::Array<int> m_folderKinds;
    ZuJuceTextEdit m_nameBox { "m_textEditPresetFileBrowserName" };
    ZuJuceTextEdit m_dialogTextBox { "m_textEditPresetFileBrowserDialog" };
    std::atomic<bool> m_menuPending { false };
    std::atomic<int> m_dialogMode { noDialog };
    int m_menuTarget = -1;
    ZuJuceRoundedButton m_closeButton { "m_btnPresetFileBrowserClose" };
    ZuJuceRoundedButton m_saveButton { "m_btnPresetFileBrowserSave" };
    ZuJuceRoundedButton m_cancelButton { "m_btnPresetFileBrowserCancel" };
    ZuJuceButton m_statusLine { "m_btnFeedback" };
    std::atomic<bool> m_statusPending { false };
    std::atomic<int> m_statusCode { noStatus };
    int m_folderX = 0, m_folderY = 0, m_folderWidth = 0, m_folderColumnWidth = 0, m_folderListHeight = 0;
    int m_folderGap = 5;
    int m_folderTextWidth = 0;
    int m_folderRowsPerPage = 1;
    int m_folderPageCount = 1;
    std::atomic<int> m_folderPage { 0 };
    juce::Rectangle<int> m_plusRect, m_moreRect, m_saveRect;
    std::array<juce::Rectangle<int>, maxDialogButtons> m_dialogButtonRects;
    juce::StringArray m_dialogButtonTexts;
    int m_dialogMessageY = 0;
    juce::Rectangle<int> m_folderNextRect, m_folderPreviousRect;
    std::unique_ptr<ZuJucePreset> m_workPreset;

    // Presses on this panel, counted; the press that began the click run of
    // the latest press (a double click's second press belongs to the run of
    // its first); the count when a dialog last opened, changed or closed.
    int m_pressCount = 0;
    int m_clickRunStart = 0;
    int m_dialogChangedAtPress = 0;

    // What frames mark as the current preset (copied on the message thread).
    juce::String m_markedFolder;
    juce::String m_markedName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJucePresetFileBrowser)
};
