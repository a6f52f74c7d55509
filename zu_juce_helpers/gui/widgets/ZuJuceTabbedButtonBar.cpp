/*
 * Lays out a row of tab buttons, each owned through a TabInfo record with its name and colour,
 * keeps one current index, and draws a line along the tabs in GL. addTab makes the button through
 * the createTabButton hook, inserts it under the render lock while keeping the same button
 * current, then lays out and makes tab 0 current if none is. setCurrentTabIndex sets every
 * button's value, lays out, sends a change message and then calls currentTabChanged. resized gives
 * all tabs one length and records the line rectangle that paintGL reads on the render thread.
 */
#include "gui/widgets/ZuJuceTabbedButtonBar.h"

#include <cmath>

using namespace juce::gl;

namespace
{
/** Nearest integer, halves to the even one. */
int roundHalfToEven (double value) noexcept
{
    // Example: 2.5 has floor 2 and fraction 0.5, and 2 is even, so it gives 2; 3.5 gives 4; -2.5
    // has floor -3, and fmod(-3, 2) is -1, so it gives -2.
    const double floor = std::floor (value);
    const double fraction = value - floor;
    if (fraction > 0.5)
        return (int) floor + 1;
    if (fraction < 0.5)
        return (int) floor;
    return std::fmod (floor, 2.0) == 0.0 ? (int) floor : (int) floor + 1;
}
} // namespace

ZuJuceTabbedButtonBar::ZuJuceTabbedButtonBar (int orientation)
    : ZuJuceButton ("ZuJuceTabbedButtonBar"),
      m_orientation (orientation)
{
    // The cover passes every click through to the tabs beneath it.
    m_behindFrontTab.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (m_behindFrontTab);
}

ZuJuceTabbedButtonBar::~ZuJuceTabbedButtonBar()
{
    // The buttons are destroyed under the render lock, so the render thread is not drawing them
    // while they go.
    const ScopedRenderLock lock (*this);
    m_tabs.clear();
    m_extraTabsButton.reset();
}

//==============================================================================
void ZuJuceTabbedButtonBar::currentTabChanged (int, const juce::String&) {}

void ZuJuceTabbedButtonBar::popupMenuClickOnTab (int, const juce::String&) {}

ZuJuceTabBarButton* ZuJuceTabbedButtonBar::createTabButton (const juce::String& name, int)
{
    return new ZuJuceTabBarButton (name, *this);
}

//==============================================================================
void ZuJuceTabbedButtonBar::addTab (const juce::String& name, juce::uint32 colour, int insertIndex)
{
    // An empty name adds nothing, and the hook is not called.
    if (name.isEmpty())
        return;

    // Any index outside 0..count-1, -1 included, appends: with 3 tabs, both 7 and 3 become 3.
    if (! juce::isPositiveAndBelow (insertIndex, getNumTabs()))
        insertIndex = getNumTabs();

    auto tab = std::make_unique<TabInfo>();
    tab->name = name;
    tab->colour = colour;
    tab->button.reset (createTabButton (name, insertIndex));
    // When the hook returns null the record is dropped and the bar is unchanged.
    if (tab->button == nullptr)
        return;

    // Behind the current tab, a tab shows a little darker.
    auto& button = *tab->button;
    button.setStateColour (juce::Colour (colour).withMultipliedBrightness (0.75f).getARGB(), 0);
    button.setStateColour (colour, 1);
    button.setStateColour (colour, 3);
    button.setStateColour (juce::Colour (colour).withMultipliedBrightness (0.75f).getARGB(), 2);

    {
        const ScopedRenderLock lock (*this);
        // The current button is taken before the insert and found again after it, so an insert
        // before it moves the index: with current 1, inserting at 0 makes it 2. With no current
        // tab, the search is for null and gives -1.
        auto* current = getTabButton (getCurrentTabIndex());
        m_tabs.insert (m_tabs.begin() + insertIndex, std::move (tab));
        m_currentIndex.store (indexOfTabButton (current), std::memory_order_relaxed);
        addAndMakeVisible (button, insertIndex);
    }
    // The editor is set outside the lock, after the button is a child.
    button.setEditor (getEditor());

    resized();

    // This makes the first tab added current, with the change message and the hook.
    if (getCurrentTabIndex() < 0)
        setCurrentTabIndex (0);
}

void ZuJuceTabbedButtonBar::setCurrentTabIndex (int index)
{
    if (index == getCurrentTabIndex())
        return;

    if (! juce::isPositiveAndBelow (index, getNumTabs()))
        index = -1;
    // The index is stored before the loop, so code run by a button's notification already reads
    // the new one.
    m_currentIndex.store (index, std::memory_order_relaxed);

    const juce::Component::BailOutChecker checker (this);
    for (int i = 0; i < getNumTabs(); ++i)
    {
        m_tabs[(size_t) i]->button->setValue (i == index ? 1.0f : 0.0f, true);
        // A notification may delete the bar, and after that no member may be touched.
        if (checker.shouldBailOut())
            return;
    }

    resized();
    sendChangeMessage();
    currentTabChanged (index, getCurrentTabName());
}

void ZuJuceTabbedButtonBar::clearTabs()
{
    {
        const ScopedRenderLock lock (*this);
        m_tabs.clear();
        m_extraTabsButton.reset();
    }
    // This runs after the lock is released. With a current tab it sends the change message and
    // calls the hook with -1 and an empty name; with none it returns early.
    setCurrentTabIndex (-1);
}

juce::String ZuJuceTabbedButtonBar::getCurrentTabName() const
{
    return getTabName (getCurrentTabIndex());
}

juce::String ZuJuceTabbedButtonBar::getTabName (int index) const
{
    return juce::isPositiveAndBelow (index, getNumTabs()) ? m_tabs[(size_t) index]->name : juce::String();
}

ZuJuceTabBarButton* ZuJuceTabbedButtonBar::getTabButton (int index) const
{
    return juce::isPositiveAndBelow (index, getNumTabs()) ? m_tabs[(size_t) index]->button.get() : nullptr;
}

int ZuJuceTabbedButtonBar::indexOfTabButton (const ZuJuceTabBarButton* button) const
{
    // The search runs from the last tab. A null or foreign button gives -1, because every stored
    // button is non-null.
    for (int i = getNumTabs() - 1; i >= 0; --i)
        if (m_tabs[(size_t) i]->button.get() == button)
            return i;
    return -1;
}

juce::uint32 ZuJuceTabbedButtonBar::getTabBackgroundColour (int index) const
{
    // The tabbed component fills its content area with this, so with no current tab it shows
    // white.
    return juce::isPositiveAndBelow (index, getNumTabs()) ? m_tabs[(size_t) index]->colour : 0xFFFFFFFF;
}

//==============================================================================
void ZuJuceTabbedButtonBar::setOrientation (int orientation)
{
    {
        const ScopedRenderLock lock (*this);
        m_orientation = orientation;
    }
    resized();
}

void ZuJuceTabbedButtonBar::setMinimumTabScaleFactor (double scale)
{
    m_minimumScale = scale;
    resized();
}

void ZuJuceTabbedButtonBar::setUseBestLength (bool useBest)
{
    m_useBestLength = useBest;
    resized();
}

void ZuJuceTabbedButtonBar::setFixedTabLength (int length)
{
    m_fixedTabLength = length;
    resized();
}

void ZuJuceTabbedButtonBar::setFixedTotalLength (bool useFixedTotal, int total)
{
    m_useFixedTotal = useFixedTotal;
    m_fixedTotal = total;
    resized();
}

void ZuJuceTabbedButtonBar::setJustification (int justification)
{
    m_justification = justification;
    resized();
}

void ZuJuceTabbedButtonBar::setStartOffset (int offset)
{
    m_startOffset = offset;
    resized();
}

//==============================================================================
void ZuJuceTabbedButtonBar::setEditor (ZuOglEditor* editor)
{
    ZuJuceButton::setEditor (editor);
    for (auto& tab : m_tabs)
        tab->button->setEditor (editor);
}

void ZuJuceTabbedButtonBar::resized()
{
    const bool vertical = isVertical();
    const int depth = vertical ? getWidth() : getHeight();
    const int length = vertical ? getHeight() : getWidth();

    // Every tab gets the length of the longest.
    int longest = 0;
    for (auto& tab : m_tabs)
    {
        // A fixed tab length ignores the depth; a best length is asked of each button for this
        // depth.
        const int tabLength = m_useBestLength ? tab->button->getBestTabLength (depth) : m_fixedTabLength;
        tab->button->setOverlapPixels (0);
        longest = juce::jmax (longest, tabLength);
    }

    int total = longest * getNumTabs();
    // Example: 4 tabs whose longest is 100 give a total of 400; in a length of 300 the scale is
    // 0.75, and in a length of 200 it is 0.5, raised to the minimum 0.7, so the tabs overrun. With
    // no tabs the total is 0 and the scale is 1.
    const double scale = length < total ? juce::jmax ((double) length / (double) total, m_minimumScale) : 1.0;
    if (m_useFixedTotal)
        total = m_fixedTotal;

    int position = 0;
    if (m_justification == 1)
        position = m_startOffset;
    else if (m_justification == 0 && total <= length)
        position = (length - total) / 2;

    const ScopedRenderLock lock (*this);
    m_extraTabsButton.reset();

    ZuJuceTabBarButton* current = nullptr;
    // Example: a longest of 50 at scale 0.75 gives 37.5, which rounds to 38.
    const int tabLength = roundHalfToEven ((double) longest * scale);
    for (int i = 0; i < getNumTabs(); ++i)
    {
        auto& button = *m_tabs[(size_t) i]->button;
        if (vertical)
            button.setBounds (0, position, getWidth(), tabLength);
        else
            button.setBounds (position, 0, tabLength, getHeight());
        // Sending each tab to the back in turn leaves tab 0 frontmost and the last tab at the
        // back, below every other child.
        button.toBack();
        button.setVisible (true);
        position += tabLength;
        if (i == getCurrentTabIndex())
            current = &button;
    }

    m_behindFrontTab.setBounds (getLocalBounds());
    if (current != nullptr)
    {
        current->toFront (false);
        // The current tab goes to the front with the cover just behind it, so the cover lies over
        // every other tab.
        m_behindFrontTab.toBehind (current);
    }

    // Example: offset 0, total 300 and depth 30 give {1, 0, 298, 30}.
    m_lineRect = { m_startOffset + 1, 0, total - 2, depth };
}

void ZuJuceTabbedButtonBar::lookAndFeelChanged()
{
    {
        const ScopedRenderLock lock (*this);
        m_extraTabsButton.reset();
    }
    resized();
}

void ZuJuceTabbedButtonBar::paintGL (juce::uint32)
{
    // The rectangle is copied once, so one draw uses a single layout.
    const auto line = m_lineRect;
    setCapability (GL_TEXTURE_2D, false);
    setColour (m_lineColour.load (std::memory_order_relaxed));
    fillRectCurrentColour ({ line.getX(), line.getHeight() - 2, line.getWidth(), 3 });
}
