#pragma once

#include "gui/buttons/ZuJuceButton.h"
#include "gui/widgets/ZuJuceTabBarButton.h"

#include <memory>
#include <vector>

/**
    The row of tabs of the GL toolkit, with the behaviour of JUCE's
    TabbedButtonBar: orientation (0 top, 1 bottom, 2 left, 3 right), one
    current tab (-1 none), a change message and currentTabChanged when it
    changes, and a line along the tabs.

    Layout: every tab gets the length of the longest (its best length, or
    the fixed tab length), shrunk together when they do not fit (never below
    the minimum scale), each rounded half to even; centred (justification
    0) when they fit, from the start offset (1), else from 0. The line runs
    from start offset + 1 over the total length less 2, from depth - 2 to
    depth + 1 (the bar's last two pixels and one below).

    addTab is ours (JUCE's order of things): a tab is inserted at an index
    (the end for an index out of range), the current tab stays current, and
    the first tab added becomes current.

    Seams: derived bars override currentTabChanged, popupMenuClickOnTab and
    createTabButton (ZuJuceTabbedComponent's does, to hear tab changes).

    Threads: the message thread; changes of the tabs, their order, bounds
    and the line take the root's render lock; paintGL (the line) on the
    render thread. The change message is asynchronous (ChangeBroadcaster).

    @see ZuJuceTabbedComponent, ZuJuceTabBarButton
*/
class ZuJuceTabbedButtonBar : public ZuJuceButton,
                              public juce::ChangeBroadcaster
{
public:
    enum Orientation
    {
        tabsAtTop = 0,
        tabsAtBottom = 1,
        tabsAtLeft = 2,
        tabsAtRight = 3
    };

    explicit ZuJuceTabbedButtonBar (int orientation = tabsAtTop);
    ~ZuJuceTabbedButtonBar() override;

    //==============================================================================
    /** Hook after the current tab changed; empty. */
    virtual void currentTabChanged (int index, const juce::String& name);

    /** Hook for a press on a tab that does not select on click; empty. */
    virtual void popupMenuClickOnTab (int index, const juce::String& name);

    /** A new tab button for a tab (owned by this bar). */
    virtual ZuJuceTabBarButton* createTabButton (const juce::String& name, int index);

    //==============================================================================
    /** A tab with a (non-empty) name and a colour at the index (-1: the end). */
    void addTab (const juce::String& name, juce::uint32 colour, int insertIndex = -1);

    /** Nothing when unchanged; an index outside the tabs selects none (-1).
        Every tab's value becomes 1 (current) or 0 (with notification), the
        bar lays out, a change message goes out and currentTabChanged runs. */
    void setCurrentTabIndex (int index);

    /** Deletes every tab, then selects none. */
    void clearTabs();

    int getCurrentTabIndex() const noexcept { return m_currentIndex.load (std::memory_order_relaxed); }
    juce::String getCurrentTabName() const;
    int getNumTabs() const noexcept { return (int) m_tabs.size(); }
    juce::String getTabName (int index) const;
    ZuJuceTabBarButton* getTabButton (int index) const;

    /** The index of the button, searching from the last; -1 when absent. */
    int indexOfTabButton (const ZuJuceTabBarButton* button) const;

    /** The tab's colour; opaque white outside the tabs. */
    juce::uint32 getTabBackgroundColour (int index) const;

    //==============================================================================
    void setOrientation (int orientation);
    int getOrientation() const noexcept { return m_orientation; }
    bool isVertical() const noexcept { return m_orientation == tabsAtLeft || m_orientation == tabsAtRight; }

    void setMinimumTabScaleFactor (double scale);
    void setUseBestLength (bool useBest);
    void setFixedTabLength (int length);
    void setFixedTotalLength (bool useFixedTotal, int total);

    /** 0 centred, 1 from the start offset, other values from 0. */
    void setJustification (int justification);
    void setStartOffset (int offset);
    void setLineColour (juce::uint32 colour) noexcept { m_lineColour.store (colour, std::memory_order_relaxed); }

    /** (x, y, width, depth) of the line, from the last layout. */
    juce::Rectangle<int> getLineRect() const noexcept { return m_lineRect; }

    //==============================================================================
    /** Its own editor, then every tab's. */
    void setEditor (ZuOglEditor* editor) override;

    void resized() override;
    void lookAndFeelChanged() override;

    /** The line, in the line colour. */
    void paintGL (juce::uint32 elapsedMs) override;
    juce::String getTypeName() const override { return "ZuJuceTabbedButtonBar"; }

private:
    struct TabInfo
    {
        std::unique_ptr<ZuJuceTabBarButton> button;
        juce::String name;
        juce::uint32 colour = 0;
    };

    int m_orientation;
    std::vector<std::unique_ptr<TabInfo>> m_tabs;
    std::atomic<int> m_currentIndex { -1 };
    double m_minimumScale = 0.7;
    bool m_useBestLength = true;
    int m_fixedTabLength = 80;
    std::atomic<juce::uint32> m_lineColour { 0xFF808080 };
    bool m_useFixedTotal = false;
    int m_fixedTotal = 0;
    int m_justification = 0;
    int m_startOffset = 0;
    juce::Rectangle<int> m_lineRect;
    juce::Component m_behindFrontTab;
    std::unique_ptr<juce::Component> m_extraTabsButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceTabbedButtonBar)
};
