#include "editor/menu/ZuJuceMenu.h"

#include "core/product/ZuProductInfo.h"
#include "editor/ZuJuceEditorBase.h"
#include "editor/menu/ZuMenuWebLinks.h"
#include "editor/menu/pages/ZuJuceMenuScreenMainMenu.h"
#include "gui/fonts/ZuJuceOglFont.h"
#include "gui/widgets/ZuJuceSelectorControl.h"

#include <zu_platform/ZuLauncher.h>

namespace
{
constexpr int allStates = 4;
constexpr int centred = 2;
constexpr int rightJustified = 1;

// Rows follow each other with this gap; the title starts this far into the panel.
constexpr int rowGap = 3;
constexpr int titleInset = 15;

// The wrapped text keeps this far from the panel's (or editor's) edges, in total.
constexpr int wrapMargin = 40;

// A selector row's box is at least this wide.
constexpr int selectorMinWidth = 30;

std::atomic<int>& menuRowWidth()
{
    static std::atomic<int> width { ZuJuceMenu::defaultRowWidth };
    return width;
}

/** Locks the editor's GL root's render lock for one step of a page. */
struct RootLock
{
    explicit RootLock (ZuJuceEditorBase& editor) : lock (editor.getGlRoot()) {}
    ZuOglComponentUser::ScopedRenderLock lock;
};

void setTextRowLook (ZuJuceButton& item, const juce::String& text, juce::uint32 colour, ZuJuceOglFont* font)
{
    item.setTextUnclipped (text, allStates);
    item.setStateTextColour (colour, allStates);
    item.updateAppearance();
    item.setFont (font);
    item.fontChanged();
}
} // namespace

//==============================================================================
ZuJuceMenu::ZuJuceMenu() : m_webTimeoutMs (zu::menu::defaultWebTimeoutMs)
{
    for (int i = 0; i < numItems; ++i)
    {
        auto& item = m_items[(size_t) i];
        item = std::make_unique<ZuJuceButton> (juce::String());
        item->addListener (this);
        item->getProperties().set ("menu_item", i);
        item->setName ("Menu item " + juce::String (i));
    }
}

ZuJuceMenu::~ZuJuceMenu()
{
    stopTimer();
    clear();
}

int ZuJuceMenu::getMenuRowWidth() noexcept { return menuRowWidth().load (std::memory_order_relaxed); }

void ZuJuceMenu::setMenuRowWidth (int width) noexcept { menuRowWidth().store (width, std::memory_order_relaxed); }

ZuJuceOglFont* ZuJuceMenu::getRootFont (int slot) const
{
    return m_editor != nullptr ? m_editor->getGlRoot().getFont (slot) : nullptr;
}

ZuJuceOglFont* ZuJuceMenu::getItemFont() const { return getRootFont (ZuOglComponent::fontText11); }

ZuJuceOglFont* ZuJuceMenu::getHeadingFont() const { return getRootFont (ZuOglComponent::fontText14); }

ZuJuceOglFont* ZuJuceMenu::getTitleFont() const { return getRootFont (ZuOglComponent::fontText18); }

int ZuJuceMenu::clampRowWidth() const
{
    const int width = juce::jmin (getMenuRowWidth(), m_editor != nullptr ? m_editor->getWidth() : 0);
    setMenuRowWidth (width);
    return width;
}

int ZuJuceMenu::getEditorCentre() const
{
    return m_editor != nullptr ? m_editor->getWidth() / 2 : 0;
}

juce::Random& ZuJuceMenu::getRandomSource() const
{
    return m_random != nullptr ? *m_random : juce::Random::getSystemRandom();
}

//==============================================================================
void ZuJuceMenu::setOpen (bool shouldBeOpen)
{
    if (shouldBeOpen == m_open)
        return;

    m_background.layout (m_editor);
    m_background.setShown (m_editor, shouldBeOpen);
    if (shouldBeOpen)
        showPage (std::make_unique<ZuJuceMenuScreenMainMenu> (this));
    else
        clear();

    m_open = shouldBeOpen;
}

void ZuJuceMenu::resized()
{
    if (! m_open)
        return;

    m_background.layout (m_editor);
    if (m_background.isShown() && m_editor != nullptr)
        m_background.setShown (m_editor, false);

    clear();
    m_open = false;
    setOpen (true);
}

void ZuJuceMenu::showPage (std::unique_ptr<ZuJuceMenuScreen> page)
{
    if (page == nullptr)
        return;

    m_nextPage = std::move (page);
    while (m_nextPage != nullptr)
    {
        clear();
        m_currentPage = std::move (m_nextPage);
        m_rowCursor = m_background.getPanelBounds().getY() + titleInset;
        m_currentPage->show();
        fitToPanel();
    }
}

void ZuJuceMenu::setNextPage (std::unique_ptr<ZuJuceMenuScreen> page)
{
    m_nextPage = std::move (page);
}

void ZuJuceMenu::showPageLater (std::unique_ptr<ZuJuceMenuScreen> page)
{
    m_deferredPage = std::move (page);
    startTimer (deferredPageDelayMs);
}

void ZuJuceMenu::timerCallback()
{
    stopTimer();
    showPage (std::move (m_deferredPage));
}

void ZuJuceMenu::clear()
{
    // The rows are the root's children: no frame walks them while they go.
    std::optional<RootLock> lock;
    if (m_editor != nullptr)
        lock.emplace (*m_editor);

    m_currentPage.reset();

    for (int i = 0; i < numItems; ++i)
    {
        auto& item = *m_items[(size_t) i];
        if (item.getParentComponent() != nullptr)
        {
            item.setVisible (false);

            // Unbound (the editor drops it from its bound controls), yet the
            // editor stays its listener as for any control of the root.
            item.attachToParameter (ZJ_NO_PARAM_ID, m_editor);
            item.setValue (0.0f, false);
        }
        m_targets[(size_t) i].reset();
    }

    for (int i = m_extraComponents.size(); --i >= 0;)
        m_extraComponents.remove (i);

    m_itemCount = 0;
}

//==============================================================================
ZuJuceButton* ZuJuceMenu::placeNextItem (int height)
{
    if (m_editor == nullptr)
        return nullptr;

    if (m_itemCount >= numItems)
    {
        juce::Logger::writeToLog ("ERROR: menu page has more than " + juce::String (numItems) + " rows; the rest is left out");
        return nullptr;
    }

    const int width = clampRowWidth();
    auto& item = *m_items[(size_t) m_itemCount++];
    m_editor->showOverlay (item);

    const RootLock lock (*m_editor);
    item.setBounds (getEditorCentre() - width / 2, m_rowCursor, width, height);
    item.setJustification (centred);
    m_rowCursor += height + rowGap;
    return &item;
}

ZuJuceButton* ZuJuceMenu::addTextItem (const juce::String& text, int height)
{
    auto* item = placeNextItem (height);
    if (item == nullptr)
        return nullptr;

    const RootLock lock (*m_editor);
    setTextRowLook (*item, text, textColour, getItemFont());
    item->setStateColour (0x00000000, allStates);
    return item;
}

void ZuJuceMenu::addTitle()
{
    const int y = m_rowCursor;
    auto* product = m_editor != nullptr && m_editor->getProcessor() != nullptr ? &m_editor->getProcessor()->getProductInfo() : nullptr;
    auto* item = addTextItem ("Tovian Audio " + (product != nullptr ? product->menuName : juce::String()), textRowHeight);
    if (item == nullptr)
        return;

    const RootLock lock (*m_editor);
    auto* font = getTitleFont();
    const int lineHeight = font != nullptr ? font->getLineHeight() : textRowHeight;
    item->setStateTextColour (titleColour, allStates);
    item->updateAppearance();
    item->setFont (font);
    item->fontChanged();
    item->setBounds (0, y, m_editor->getWidth(), lineHeight);
    m_rowCursor = y + textRowHeight + lineHeight;
}

ZuJuceButton* ZuJuceMenu::addHeading (const juce::String& text)
{
    auto* item = addTextItem (text, textRowHeight);
    if (item != nullptr)
    {
        const RootLock lock (*m_editor);
        item->setFont (getHeadingFont());
        item->fontChanged();
    }
    return item;
}

ZuJuceButton* ZuJuceMenu::addButtonItem (const juce::String& text)
{
    auto* item = addTextItem (text, buttonRowHeight);
    if (item == nullptr)
        return nullptr;

    const RootLock lock (*m_editor);
    auto* font = item->getFont();
    const int width = (font != nullptr ? font->getTextWidth (text) : 0) + 10;
    const auto row = item->getBounds();
    item->setBounds (row.getX() + row.getWidth() / 2 - width / 2, row.getY(), width, row.getHeight());
    item->setStateColour (linkColourOff, 0);
    item->setStateColour (linkColourOn, 1);
    item->setMomentary (true);
    item->addListener (this);
    return item;
}

ZuJuceButton* ZuJuceMenu::addLinkItem (const juce::String& text, std::unique_ptr<ZuJuceMenuScreen> page)
{
    auto* item = addButtonItem (text);
    const int index = getItemIndex (item);
    if (juce::isPositiveAndBelow (index, numItems))
        m_targets[(size_t) index] = std::move (page);
    return item;
}

ZuJuceButton* ZuJuceMenu::addToggleItem (const juce::String& label, int parameterId, int layout)
{
    if (m_editor == nullptr)
        return nullptr;

    const int width = clampRowWidth();
    const int centre = getEditorCentre();
    int offset = 0;
    if (layout == 0)
    {
        m_rowCursor += 10;
        offset = -35;
    }
    else if (layout == 1)
    {
        // Beside the previous toggle, on its row.
        m_rowCursor -= textRowHeight + rowGap;
        offset = width / 2 + 5;
    }
    const int y = m_rowCursor;

    auto* labelItem = addTextItem (label, textRowHeight);
    if (labelItem == nullptr)
        return nullptr;

    {
        const RootLock lock (*m_editor);
        labelItem->setBounds (centre + offset - width / 2, y, width / 2 - 5, textRowHeight);
        labelItem->setJustification (rightJustified);
        if (layout == 1)
        {
            auto* font = labelItem->getFont();
            const int textWidth = font != nullptr ? font->getTextWidth (label) : 0;
            labelItem->setBounds (centre + offset - width / 2, y, textWidth, textRowHeight);
            offset = textWidth + 5;
        }
    }

    m_rowCursor -= textRowHeight + rowGap;
    auto* toggle = addTextItem ("Off", textRowHeight);
    if (toggle == nullptr)
        return nullptr;

    const RootLock lock (*m_editor);
    toggle->resetStateColours();
    toggle->setStateColour (toggleColourOff, 0);
    toggle->setStateColour (toggleColourOn, 1);
    toggle->setTextUnclipped ("On", 1);
    toggle->attachToParameter (parameterId, m_editor);
    toggle->setBounds (centre + offset, y, 30, textRowHeight);
    toggle->setMomentary (false);
    return toggle;
}

ZuJuceSelectorControl* ZuJuceMenu::addSelectorItem (const juce::String& label, int parameterId, const juce::StringArray& choices)
{
    if (m_editor == nullptr)
        return nullptr;

    int width = clampRowWidth();
    const int centre = getEditorCentre();
    const int y = m_rowCursor;

    if (auto* labelItem = addTextItem (label, textRowHeight))
    {
        const RootLock lock (*m_editor);
        labelItem->setBounds (centre - width / 2, y, width / 2 - 5, textRowHeight);
        labelItem->setJustification (rightJustified);
    }
    m_rowCursor -= textRowHeight + rowGap;
    width = clampRowWidth();

    // Not a pooled row: it carries no "menu_item", so a change of choice
    // runs no row's link.
    auto* selector = new ZuJuceSelectorControl();
    m_extraComponents.add (selector);
    selector->setName ("Menu item " + juce::String (m_itemCount));
    m_editor->showOverlay (*selector);

    const RootLock lock (*m_editor);
    selector->setBounds (centre - width / 2, y, width, textRowHeight);
    selector->setJustification (centred);
    m_rowCursor += textRowHeight + rowGap;
    selector->setItems (choices, 0);
    selector->setTextColour (0xffffffff);
    selector->setFont (getItemFont());
    selector->fontChanged();
    selector->setBackgroundColour (selectorBackgroundColour);
    selector->attachToParameter (parameterId, m_editor);

    // Last: just right of the row's centre, 30 pixels or as wide as its
    // widest choice needs (within the row's right half), so that every
    // choice shows whole.
    const int selectorWidth = juce::jlimit (selectorMinWidth, juce::jmax (selectorMinWidth, width / 2), selector->getWidthShowingEveryItem (selectorMinWidth));
    selector->setBounds (centre, y, selectorWidth, textRowHeight);
    return selector;
}

void ZuJuceMenu::addWrappedText (const juce::String& text)
{
    auto* font = getItemFont();
    if (m_editor == nullptr || font == nullptr)
        return;

    const int limit = juce::jmin (m_editor->getWidth(), m_background.getPanelBounds().getWidth()) - wrapMargin;

    juce::StringArray lines;
    lines.addTokens (text, "\n", "");
    if (lines.size() >= 2)
    {
        for (const auto& line : lines)
            addWrappedText (line);
        return;
    }

    if (font->getTextWidth (text) <= limit)
    {
        addTextItem (text, textRowHeight);
        return;
    }

    juce::StringArray words;
    words.addTokens (text, " \n\r\t", "\"");
    while (! words.isEmpty())
    {
        // The most words that fit, tried from one upwards; a word too wide on its own gets a row.
        int count = 1;
        while (count < words.size() && font->getTextWidth (words.joinIntoString (" ", 0, count + 1)) <= limit)
            ++count;

        addTextItem (words.joinIntoString (" ", 0, count), textRowHeight);
        words.removeRange (0, count);
    }
}

void ZuJuceMenu::addMarkupText (const juce::String& markup)
{
    static const juce::String closingTag ("</textline>");
    auto remaining = markup;

    while (remaining.isNotEmpty())
    {
        const int end = remaining.indexOfIgnoreCase (closingTag);
        const auto element = end >= 0 ? remaining.substring (0, end) : remaining;
        remaining = end >= 0 ? remaining.substring (end + closingTag.length()).trim() : juce::String();

        const auto head = element.upToFirstOccurrenceOf (">", false, false);
        const auto text = element.fromFirstOccurrenceOf (">", false, false);

        juce::uint32 colour = textColour;
        if (head.contains ("color="))
        {
            const auto red = head.fromFirstOccurrenceOf ("color=", false, false);
            const auto green = red.fromFirstOccurrenceOf (",", false, false);
            const auto blue = green.fromFirstOccurrenceOf (",", false, false);
            const auto byte = [] (const juce::String& s) { return (juce::uint8) (zu::menu::parseLeadingInt (s) & 0xff); };
            colour = juce::Colour (byte (red), byte (green), byte (blue)).getARGB();
        }

        if (auto* item = addTextItem (text, textRowHeight))
        {
            const RootLock lock (*m_editor);
            item->setStateTextColour (colour, allStates);
            item->updateAppearance();
        }
    }
}

void ZuJuceMenu::fitToPanel()
{
    const int bottom = m_background.getPanelBounds().getBottom();
    if (m_rowCursor <= bottom || m_editor == nullptr)
        return;

    const float scale = (float) (bottom - 5) / (float) m_rowCursor;
    const RootLock lock (*m_editor);

    for (int i = 0; i < m_itemCount; ++i)
    {
        auto& item = *m_items[(size_t) i];
        item.setTopLeftPosition (item.getX(), (int) ((float) item.getY() * scale));
    }

    for (auto* extra : m_extraComponents)
        extra->setBounds (extra->getX(), (int) ((float) extra->getY() * scale), extra->getWidth(), (int) ((float) extra->getHeight() * scale));
}

//==============================================================================
int ZuJuceMenu::getItemIndex (const juce::Component* component)
{
    if (component == nullptr)
        return -1;

    const auto* value = component->getProperties().getVarPointer ("menu_item");
    return value != nullptr ? (int) *value : -1;
}

void ZuJuceMenu::controlValueChanged (ZuJuceControl* control)
{
    if (m_editor == nullptr)
        return;

    const int index = getItemIndex (control);
    if (! juce::isPositiveAndBelow (index, numItems) || m_targets[(size_t) index] == nullptr)
        return;

    // Taken out of the targets, so the clear at the start of the page loop keeps it.
    auto page = std::move (m_targets[(size_t) index]);
    showPage (std::move (page));
}

//==============================================================================
juce::String ZuJuceMenu::buildHotlinkUrl (const juce::String& key) const
{
    auto* processor = m_editor != nullptr ? m_editor->getProcessor() : nullptr;
    return processor != nullptr ? zu::menu::buildHotlinkUrl (*processor, key) : juce::String();
}

juce::String ZuJuceMenu::openHotlink (const juce::String& key, bool shouldOpen, bool shouldFetch)
{
    const auto url = buildHotlinkUrl (key);
    if (url.isEmpty())
        return {};

    if (shouldOpen)
        zu::platform::openWithDefaultApplication (url.toStdString());

    if (! shouldFetch)
        return {};

    return zu::menu::fetchWebText (url, m_webTimeoutMs).value_or (juce::String());
}

void ZuJuceMenu::openFeedbackPage()
{
    auto* processor = m_editor != nullptr ? m_editor->getProcessor() : nullptr;
    if (processor == nullptr)
        return;

    // The driver's texts exist once a frame has run.
    std::optional<zu::menu::GlDescription> gl;
    if (ZuJuceEditorBase::getGlVersionText().isNotEmpty())
        gl = zu::menu::GlDescription { ZuJuceEditorBase::getGlVendorText(), ZuJuceEditorBase::getGlRendererText(), ZuJuceEditorBase::getGlVersionText() };

    zu::platform::openWithDefaultApplication (zu::menu::buildFeedbackUrl (*processor, gl).toString (true).toStdString());
}
