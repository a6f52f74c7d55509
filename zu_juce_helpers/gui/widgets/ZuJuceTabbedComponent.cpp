/*
 * Shows one content component per tab beneath a private ButtonBar, which hands its hooks and
 * button creation to this component. Contents are weak references kept at the same indices as the
 * bar's tabs, and m_panel is the one that is shown. When the bar's current tab changes,
 * changeCallback swaps the shown panel under the render lock. resized, paint and paintGL all
 * derive their geometry from getTabArea, the outline and the indent, and the colours are cached as
 * atomics for the render thread.
 */
#include "gui/widgets/ZuJuceTabbedComponent.h"

using namespace juce::gl;

const juce::Identifier ZuJuceTabbedComponent::deleteByTabCompProperty ("deleteByTabComp_");

/** The tabbed component's own bar: passes its changes, hook calls and
    button creation to the component, as JUCE's does. */
class ZuJuceTabbedComponent::ButtonBar : public ZuJuceTabbedButtonBar
{
public:
    ButtonBar (ZuJuceTabbedComponent& owner, int orientation)
        : ZuJuceTabbedButtonBar (orientation), m_owner (owner)
    {
    }

    // The bar's change runs changeCallback, which swaps the content before this component's own
    // currentTabChanged hook runs.
    void currentTabChanged (int index, const juce::String& name) override { m_owner.changeCallback (index, name); }
    void popupMenuClickOnTab (int index, const juce::String& name) override { m_owner.popupMenuClickOnTab (index, name); }
    ZuJuceTabBarButton* createTabButton (const juce::String& name, int index) override { return m_owner.createTabButton (name, index); }

private:
    ZuJuceTabbedComponent& m_owner;
};

namespace
{
void deleteIfMarked (juce::Component* component)
{
    // An unset property reads as false, so unmarked content is left to whoever owns it.
    if (component != nullptr && (bool) component->getProperties()[ZuJuceTabbedComponent::deleteByTabCompProperty])
        delete component;
}
} // namespace

ZuJuceTabbedComponent::ZuJuceTabbedComponent (int orientation)
    : ZuJuceButton ("ZuJuceTabbedComponent"),
      m_tabs (std::make_unique<ButtonBar> (*this, orientation))
{
    addAndMakeVisible (*m_tabs);
    // The theme colours are cached now, because paintGL never calls findColour.
    colourChanged();
}

ZuJuceTabbedComponent::~ZuJuceTabbedComponent()
{
    // Clearing comes before the bar is reset, because the bar's clearTabs calls back into
    // changeCallback through m_tabs.
    clearTabs();
    const ScopedRenderLock lock (*this);
    m_tabs.reset();
}

//==============================================================================
void ZuJuceTabbedComponent::currentTabChanged (int, const juce::String&) {}

void ZuJuceTabbedComponent::popupMenuClickOnTab (int, const juce::String&) {}

ZuJuceTabBarButton* ZuJuceTabbedComponent::createTabButton (const juce::String& name, int)
{
    // The button is tied to the bar, not to this component.
    return new ZuJuceTabBarButton (name, *m_tabs);
}

//==============================================================================
void ZuJuceTabbedComponent::addTab (const juce::String& name, juce::uint32 colour, juce::Component* content, bool deleteWhenNotNeeded, int insertIndex)
{
    // An empty name stores nothing and marks nothing, so that content is never deleted here.
    if (name.isEmpty())
        return;

    // The bar clamps with the same rule, so a content component and its tab share an index.
    const int index = juce::isPositiveAndBelow (insertIndex, m_contents.size()) ? insertIndex : m_contents.size();
    m_contents.insert (index, content);
    if (deleteWhenNotNeeded && content != nullptr)
        content->getProperties().set (deleteByTabCompProperty, true);

    // The content is inserted first because the bar's addTab may make this the current tab, and
    // changeCallback then looks its content up by index.
    m_tabs->addTab (name, colour, index);
    resized();
}

juce::Component* ZuJuceTabbedComponent::getTabContentComponent (int index) const
{
    // An out-of-range index, -1 included, gives a null weak reference, and so does content deleted
    // elsewhere.
    return m_contents[index].get();
}

void ZuJuceTabbedComponent::clearTabs()
{
    if (auto* panel = m_panel.get())
    {
        const ScopedRenderLock lock (*this);
        panel->setVisible (false);
        removeChildComponent (panel);
    }
    // The panel is forgotten before the bar is cleared, so the callback for index -1 finds null
    // equal to null and swaps nothing.
    m_panel = nullptr;

    m_tabs->clearTabs();

    for (int i = m_contents.size(); --i >= 0;)
        deleteIfMarked (m_contents.getReference (i).get());
    m_contents.clear();
}

void ZuJuceTabbedComponent::changeCallback (int index, const juce::String& name)
{
    auto* newPanel = getTabContentComponent (index);
    // Selecting a tab whose content is already shown skips the swap but still lays out and calls
    // the hook.
    if (newPanel != m_panel.get())
    {
        {
            const ScopedRenderLock lock (*this);
            if (auto* old = m_panel.get())
            {
                old->setVisible (false);
                removeChildComponent (old);
            }
            m_panel = newPanel;
            if (newPanel != nullptr)
                addChildComponent (newPanel);
        }

        if (newPanel != nullptr)
        {
            // The editor is set outside the lock, before the panel becomes visible.
            if (auto* user = dynamic_cast<ZuOglComponentUser*> (newPanel))
                user->setEditor (getEditor());
            const ScopedRenderLock lock (*this);
            newPanel->setVisible (true);
            // In JUCE, true also asks for keyboard focus.
            newPanel->toFront (true);
        }
    }

    resized();
    currentTabChanged (index, name);
}

//==============================================================================
void ZuJuceTabbedComponent::setOrientation (int orientation)
{
    m_tabs->setOrientation (orientation);
    resized();
}

void ZuJuceTabbedComponent::setTabBarDepth (int depth)
{
    {
        const ScopedRenderLock lock (*this);
        m_tabDepth = depth;
    }
    resized();
}

void ZuJuceTabbedComponent::setOutline (int thickness)
{
    {
        const ScopedRenderLock lock (*this);
        m_outlineThickness = thickness;
    }
    resized();
}

void ZuJuceTabbedComponent::setIndent (int indent)
{
    m_edgeIndent = indent;
    resized();
}

juce::Rectangle<int> ZuJuceTabbedComponent::getTabArea (juce::Rectangle<int>& content, juce::BorderSize<int>& outline, int orientation, int depth)
{
    switch (orientation)
    {
        case ZuJuceTabbedButtonBar::tabsAtTop:
            outline.setTop (0);
            // Example: 200x100 with tabs at top and depth 30 gives a tab area of (0, 0, 200, 30)
            // and content of (0, 30, 200, 70), with no outline on top.
            return content.removeFromTop (depth);
        case ZuJuceTabbedButtonBar::tabsAtBottom:
            outline.setBottom (0);
            return content.removeFromBottom (depth);
        case ZuJuceTabbedButtonBar::tabsAtLeft:
            outline.setLeft (0);
            return content.removeFromLeft (depth);
        case ZuJuceTabbedButtonBar::tabsAtRight:
            outline.setRight (0);
            return content.removeFromRight (depth);
        default:
            // Content and outline are left whole, so the bar gets no room.
            return {};
    }
}

//==============================================================================
void ZuJuceTabbedComponent::setEditor (ZuOglEditor* editor)
{
    ZuJuceButton::setEditor (editor);
    m_tabs->setEditor (editor);
    if (auto* user = dynamic_cast<ZuOglComponentUser*> (m_panel.get()))
        user->setEditor (editor);
}

void ZuJuceTabbedComponent::resized()
{
    auto content = getLocalBounds();
    juce::BorderSize<int> outline (m_outlineThickness);
    const auto tabArea = getTabArea (content, outline, getOrientation(), m_tabDepth);
    // Continuing the example with outline 1 and indent 0: (1, 30, 198, 69).
    content = outline.subtractedFrom (content).reduced (m_edgeIndent);

    const ScopedRenderLock lock (*this);
    m_tabs->setBounds (tabArea);
    for (int i = m_contents.size(); --i >= 0;)
        if (auto* c = m_contents.getReference (i).get())
            c->setBounds (content);
}

void ZuJuceTabbedComponent::lookAndFeelChanged()
{
    for (int i = m_contents.size(); --i >= 0;)
        if (auto* c = m_contents.getReference (i).get())
            c->lookAndFeelChanged();
    colourChanged();
}

void ZuJuceTabbedComponent::colourChanged()
{
    m_backgroundColour.store (findColour (juce::TabbedComponent::backgroundColourId).getARGB(), std::memory_order_relaxed);
    m_outlineColour.store (findColour (juce::TabbedComponent::outlineColourId).getARGB(), std::memory_order_relaxed);
}

void ZuJuceTabbedComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (m_backgroundColour.load (std::memory_order_relaxed)));

    auto content = getLocalBounds();
    juce::BorderSize<int> outline (m_outlineThickness);
    // This is called only for its cuts to the content and the outline.
    getTabArea (content, outline, getOrientation(), m_tabDepth);

    const juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (content);
    // With no current tab the bar returns opaque white.
    g.fillAll (juce::Colour (m_tabs->getTabBackgroundColour (getCurrentTabIndex())));

    if (m_outlineThickness > 0)
    {
        juce::RectangleList<int> ring (content);
        // The ring is the content less its inside.
        ring.subtract (outline.subtractedFrom (content));
        g.reduceClipRegion (ring);
        g.fillAll (juce::Colour (m_outlineColour.load (std::memory_order_relaxed)));
    }
}

void ZuJuceTabbedComponent::paintGL (juce::uint32)
{
    if (getWidth() < 1 || getHeight() < 1)
        return;

    auto content = getLocalBounds();
    juce::BorderSize<int> outline (m_outlineThickness);
    getTabArea (content, outline, getOrientation(), m_tabDepth);

    setCapability (GL_TEXTURE_2D, false);
    fillRect (getLocalBounds(), m_backgroundColour.load (std::memory_order_relaxed));
    fillRect (content, m_tabs->getTabBackgroundColour (getCurrentTabIndex()));

    if (m_outlineThickness > 0)
    {
        // The ring as four strips: top and bottom full width, the sides between.
        setColour (m_outlineColour.load (std::memory_order_relaxed));
        const auto inner = outline.subtractedFrom (content);
        // Example: content (0, 30, 200, 70) with inner (1, 30, 198, 69) gives an empty top strip,
        // bottom (0, 99, 200, 1), left (0, 30, 1, 69) and right (199, 30, 1, 69).
        fillRectCurrentColour (content.withBottom (inner.getY()));
        fillRectCurrentColour (content.withTop (inner.getBottom()));
        fillRectCurrentColour ({ content.getX(), inner.getY(), inner.getX() - content.getX(), inner.getHeight() });
        fillRectCurrentColour ({ inner.getRight(), inner.getY(), content.getRight() - inner.getRight(), inner.getHeight() });
    }
}
