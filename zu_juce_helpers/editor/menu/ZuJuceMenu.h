#pragma once

#include "editor/menu/ZuJuceMenuScreen.h"
#include "editor/menu/ZuJuceModalBackground.h"

#include <array>
#include <memory>

class ZuJuceEditorBase;
class ZuJuceOglFont;
class ZuJuceSelectorControl;

/**
    The overlay menu every editor carries. Open, it dims the editor
    (ZuJuceModalBackground) and lays out one page (ZuJuceMenuScreen) over a
    panel in the middle: a title, then text lines, wrapped paragraphs,
    headings, toggles bound to parameters and links that lead to other pages.

    The rows are buttons from a fixed pool of 100 made with the menu, each
    named "Menu item i" with the property "menu_item" = i; a page takes them
    from the top (placeNextItem) and clear gives them all back. Only selector
    rows are made per page. The page on screen and the targets of its links
    are owned by the menu; clicking a link shows its target, which the page
    loop builds after clearing the old page. A page may do its work while it
    is built and name its successor (setNextPage), which the loop builds at
    once. A 101st row is refused with an "ERROR: " log line.

    Rows lie in the editor's local coordinates. Every page show sets the
    process-wide row width to 300 (a page may widen it); each row
    placement clamps it to the editor's width and keeps the clamped value.

    The editor opens and closes it through setOpen (from its ShowBaseMenu
    parameter) and calls resized after its own; a resize brings an open menu
    back to its main page.

    Threads: the message thread. What frames read (the root's children,
    their bounds, texts and visibility) changes under the editor's GL root's
    render lock, taken for each step of a page's build rather than around
    the whole build, so a page that waits for the network does not stop the
    frames.

    @see ZuJuceMenuScreen, ZuJuceModalBackground, ZuJuceEditorBase
*/
class ZuJuceMenu : public ZuJuceControl::Listener,
                   private juce::Timer
{
public:
    static constexpr int numItems = 100;
    static constexpr int defaultRowWidth = 300;

    /** Text colours and fills of the rows (ARGB). */
    static constexpr juce::uint32 textColour = 0xffc8c8c8;
    static constexpr juce::uint32 titleColour = 0xffffffff;
    static constexpr juce::uint32 linkColourOff = 0x64ff8040;
    static constexpr juce::uint32 linkColourOn = 0xffff8040;
    static constexpr juce::uint32 toggleColourOff = 0xff323232;
    static constexpr juce::uint32 toggleColourOn = 0xff505050;
    static constexpr juce::uint32 selectorBackgroundColour = 0xff323232;

    /** Row heights: a text line, and a button or link (taller, for the finger). */
    static constexpr int textRowHeight = 13;
    static constexpr int buttonRowHeight = 17;

    /** The gap pages leave between groups of rows. */
    static constexpr int groupGap = 19;

    /** How long showPageLater waits. */
    static constexpr int deferredPageDelayMs = 500;

    ZuJuceMenu();
    ~ZuJuceMenu() override;

    void setEditor (ZuJuceEditorBase* editor) noexcept { m_editor = editor; }
    ZuJuceEditorBase* getEditor() const noexcept { return m_editor; }

    //==============================================================================
    /** Opens the menu on its main page, or closes it (every page and row goes). */
    void setOpen (bool shouldBeOpen);
    bool isOpen() const noexcept { return m_open; }

    /** After the editor's resize: an open menu is laid out again and shows its main page. */
    void resized();

    /** Shows the page (and any page it names next); the menu takes it. */
    void showPage (std::unique_ptr<ZuJuceMenuScreen> page);

    /** From inside a build: the page to show once this one is built. */
    void setNextPage (std::unique_ptr<ZuJuceMenuScreen> page);

    /** Shows the page 500 ms from now (the menu's timer). */
    void showPageLater (std::unique_ptr<ZuJuceMenuScreen> page);

    /** Deletes the current page and the link targets, gives the rows back
        to the pool (hidden, unbound, value 0) and deletes the selector rows. */
    void clear();

    //==============================================================================
    /** The next pooled row, placed at the row cursor, centred in the editor,
        row-width wide; the cursor moves down by height + 3. Null (and an
        "ERROR: " line) when the pool is used up, or without an editor. */
    ZuJuceButton* placeNextItem (int height);

    /** A row of text in the 11-pixel font and the text colour, on no fill. */
    ZuJuceButton* addTextItem (const juce::String& text, int height);

    /** "Tovian Audio " and the product's menu name across the editor, in the 18-pixel font. */
    void addTitle();

    /** A text row in the 14-pixel font. */
    ZuJuceButton* addHeading (const juce::String& text);

    /** A momentary orange button as wide as its text, centred on its row. */
    ZuJuceButton* addButtonItem (const juce::String& text);

    /** A button that shows the page when clicked; the menu takes the page. */
    ZuJuceButton* addLinkItem (const juce::String& text, std::unique_ptr<ZuJuceMenuScreen> page);

    /** A label and an Off/On toggle bound to the parameter. Layout 0: label
        left of the centre, 10 pixels lower than the cursor; 1: beside the
        previous toggle, on its row; other: label left, toggle right of the
        centre. Returns the toggle. */
    ZuJuceButton* addToggleItem (const juce::String& label, int parameterId, int layout);

    /** A label and a selector of the choices bound to the parameter, just
        right of the row's centre: 30 pixels wide, or wider where a choice
        would not show whole. The selector answers no menu index: changing
        it follows no link. */
    ZuJuceSelectorControl* addSelectorItem (const juce::String& label, int parameterId, const juce::StringArray& choices);

    /** Centred text rows broken at "\n" and, where a line is wider than the
        panel less 40, between words (a double-quoted run is one word). */
    void addWrappedText (const juce::String& text);

    /** Rows of "<textline color=r,g,b,>text</textline>" elements, each in its colour. */
    void addMarkupText (const juce::String& markup);

    /** Moves the row cursor down. */
    void addSpace (int pixels) noexcept { m_rowCursor += pixels; }

    ZuJuceOglFont* getItemFont() const;
    ZuJuceOglFont* getHeadingFont() const;
    ZuJuceOglFont* getTitleFont() const;

    /** Squeezes the rows of a page that ends below the panel: every y scales
        by (panel bottom - 5) / row cursor. */
    void fitToPanel();

    //==============================================================================
    /** The component's "menu_item" property; -1 when absent or for null. */
    static int getItemIndex (const juce::Component* component);

    /** The click handler: a row with a link target shows the target. */
    void controlValueChanged (ZuJuceControl* control) override;

    //==============================================================================
    // The web links of the pages (the texts and addresses: ZuMenuWebLinks.h).

    /** The "hotlink.php" address for the key and this editor's processor; empty without one. */
    juce::String buildHotlinkUrl (const juce::String& key) const;

    /** Builds the hotlink; opens it in the browser when asked; fetches and
        returns its text when asked (empty on any failure). */
    juce::String openHotlink (const juce::String& key, bool shouldOpen, bool shouldFetch);

    /** Opens the feedback page, with the GL driver when the editor saw one. */
    void openFeedbackPage();

    /** How long a fetch may wait (a few seconds; tests shorten it). */
    void setWebTimeoutMs (int timeoutMs) noexcept { m_webTimeoutMs = timeoutMs; }
    int getWebTimeoutMs() const noexcept { return m_webTimeoutMs; }

    /** The random source of the credits' order: the system's when null. */
    void setRandomSource (juce::Random* random) noexcept { m_random = random; }
    juce::Random& getRandomSource() const;

    //==============================================================================
    static int getMenuRowWidth() noexcept;
    static void setMenuRowWidth (int width) noexcept;

    int getRowCursor() const noexcept { return m_rowCursor; }
    int getItemCount() const noexcept { return m_itemCount; }
    ZuJuceButton& getItem (int index) { return *m_items[(size_t) index]; }
    ZuJuceMenuScreen* getCurrentPage() const noexcept { return m_currentPage.get(); }
    ZuJuceModalBackground& getModalBackground() noexcept { return m_background; }
    int getNumExtraComponents() const noexcept { return m_extraComponents.size(); }
    ZuOglChildComponent* getExtraComponent (int index) const noexcept { return m_extraComponents[index]; }

private:
    void timerCallback() override;

    /** The root's font of that slot, or null without an editor. */
    ZuJuceOglFont* getRootFont (int slot) const;

    /** min (row width, editor width), kept as the row width. */
    int clampRowWidth() const;

    /** Centre of the editor, in its coordinates. */
    int getEditorCentre() const;

    ZuJuceEditorBase* m_editor = nullptr;
    bool m_open = false;
    ZuJuceModalBackground m_background;
    std::array<std::unique_ptr<ZuJuceButton>, numItems> m_items;
    juce::OwnedArray<ZuOglChildComponent> m_extraComponents;
    std::array<std::unique_ptr<ZuJuceMenuScreen>, numItems> m_targets;
    std::unique_ptr<ZuJuceMenuScreen> m_currentPage, m_nextPage, m_deferredPage;
    int m_itemCount = 0;
    int m_rowCursor = 0;
    int m_webTimeoutMs;
    juce::Random* m_random = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceMenu)
};
