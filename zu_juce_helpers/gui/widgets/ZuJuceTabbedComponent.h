#pragma once

#include "gui/widgets/ZuJuceTabbedButtonBar.h"

/**
    A tab bar and one content component per tab, with the behaviour of
    JUCE's TabbedComponent rebuilt on the GL toolkit: a click on a tab shows
    that tab's content (the bar reports its changes to changeCallback),
    hiding and removing the previous one.

    Layout: the bar takes the tab depth on its side (orientation 0 top, 1
    bottom, 2 left, 3 right); the outline (of its thickness) runs round the
    rest except on the bar's side; every content component gets what is
    left less the edge indent. The GL paint and the software paint fill the
    component in backgroundColourId, the content area in the current tab's
    colour and the outline ring in outlineColourId (JUCE's
    TabbedComponent colour ids).

    Ownership: content is held by weak reference; addTab with
    deleteWhenNotNeeded marks it ("deleteByTabComp_") so that clearTabs and
    the destructor delete it. A content component that is a GL user gets
    this component's editor when it is shown.

    Seams: addTab (ours), setCurrentTabIndex, clearTabs, the depth, outline
    and indent setters; derived classes override currentTabChanged,
    popupMenuClickOnTab and createTabButton.

    Threads: the message thread; changes of the children, bounds and tabs
    take the root's render lock; paintGL on the render thread reads only
    what those changes guard and the colours (atomics).

    @see ZuJuceTabbedButtonBar
*/
class ZuJuceTabbedComponent : public ZuJuceButton
{
public:
    /** The property that marks content the tabbed component deletes. */
    static const juce::Identifier deleteByTabCompProperty;

    /** Tab depth 30, outline 1, edge indent 0. */
    explicit ZuJuceTabbedComponent (int orientation = ZuJuceTabbedButtonBar::tabsAtTop);

    /** clearTabs (deleting the content it owns). */
    ~ZuJuceTabbedComponent() override;

    //==============================================================================
    /** Hook after the shown tab changed; empty. */
    virtual void currentTabChanged (int index, const juce::String& name);

    /** Hook for a press on a tab that does not select on click; empty. */
    virtual void popupMenuClickOnTab (int index, const juce::String& name);

    /** A new tab button (owned by the tab bar). */
    virtual ZuJuceTabBarButton* createTabButton (const juce::String& name, int index);

    //==============================================================================
    /** A tab and its content (may be null) at the index (-1: the end); the
        first tab added is shown. */
    void addTab (const juce::String& name, juce::uint32 colour, juce::Component* content, bool deleteWhenNotNeeded, int insertIndex = -1);

    void setCurrentTabIndex (int index) { m_tabs->setCurrentTabIndex (index); }
    int getCurrentTabIndex() const noexcept { return m_tabs->getCurrentTabIndex(); }
    int getNumTabs() const noexcept { return m_tabs->getNumTabs(); }
    juce::Component* getTabContentComponent (int index) const;
    juce::Component* getCurrentContentComponent() const noexcept { return m_panel.get(); }

    /** Hides and forgets the shown content, clears the bar, deletes the
        content marked for deletion, forgets the rest. */
    void clearTabs();

    /** The shown content := the content of the current tab, then the
        layout and currentTabChanged. The bar calls it. */
    void changeCallback (int index, const juce::String& name);

    //==============================================================================
    void setOrientation (int orientation);
    int getOrientation() const noexcept { return m_tabs->getOrientation(); }
    void setTabBarDepth (int depth);
    int getTabBarDepth() const noexcept { return m_tabDepth; }
    void setOutline (int thickness);
    void setIndent (int indent);

    ZuJuceTabbedButtonBar& getTabbedButtonBar() noexcept { return *m_tabs; }

    /** The tab area for these bounds, outline and orientation: it is cut
        from the content on the bar's side, and the outline loses that side;
        an orientation outside 0..3 gives an empty area. */
    static juce::Rectangle<int> getTabArea (juce::Rectangle<int>& content, juce::BorderSize<int>& outline, int orientation, int depth);

    //==============================================================================
    /** Its own editor, then the bar's and the shown content's. */
    void setEditor (ZuOglEditor* editor) override;

    void resized() override;
    void lookAndFeelChanged() override;
    void colourChanged() override;
    void paint (juce::Graphics& g) override;
    void paintGL (juce::uint32 elapsedMs) override;
    juce::String getTypeName() const override { return "ZuJuceTabbedComponent"; }

private:
    class ButtonBar;

    std::unique_ptr<ZuJuceTabbedButtonBar> m_tabs;
    juce::Array<juce::WeakReference<juce::Component>> m_contents;
    juce::WeakReference<juce::Component> m_panel;
    int m_tabDepth = 30;
    int m_outlineThickness = 1;
    int m_edgeIndent = 0;
    std::atomic<juce::uint32> m_backgroundColour { 0 };
    std::atomic<juce::uint32> m_outlineColour { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceTabbedComponent)
};
