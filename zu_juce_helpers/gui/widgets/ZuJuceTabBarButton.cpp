/*
 * Implements one tab of a bar. It asks the owner bar for its index and orientation, narrows its
 * clickable region to the active area less the overlap, and sends presses to the bar either as a
 * selection or to the popup hook. An owned extra component lives as a child, and replacing it or
 * moving it makes the bar and then the tab lay out again.
 */
#include "gui/widgets/ZuJuceTabBarButton.h"

#include "gui/widgets/ZuJuceTabbedButtonBar.h"
#include "gui/opengl/ZuOglComponent.h"

#include <cmath>

ZuJuceTabBarButton::ZuJuceTabBarButton (const juce::String& text, ZuJuceTabbedButtonBar& owner, const juce::String& componentName)
    : ZuJuceScalableButton (componentName),
      m_owner (owner)
{
    setButtonText (text);
    setName (componentName);
}

ZuJuceTabBarButton::~ZuJuceTabBarButton() = default;

//==============================================================================
void ZuJuceTabBarButton::setButtonText (const juce::String& text)
{
    setTextUnclipped (text, 4);
    setPlainColourMode (false);
}

int ZuJuceTabBarButton::getBestTabLength (int depth)
{
    // The font height is 0.6 × depth, clamped to 0.1–10000. Example: depth 30 gives an 18-pixel
    // font; a text width of 41.3 rounds up to 42, plus 20 gives 62.
    const juce::Font font (juce::jlimit (0.1f, 10000.0f, (float) depth * 0.6f));
    return (int) std::ceil (font.getStringWidthFloat (getText().trim())) + 20;
}

int ZuJuceTabBarButton::getIndex() const
{
    return m_owner.indexOfTabButton (this);
}

juce::Rectangle<int> ZuJuceTabBarButton::getActiveArea() const
{
    auto area = getLocalBounds();
    const int space = getLookAndFeel().getTabButtonSpaceAroundImage();
    const int orientation = m_owner.getOrientation();

    // Space is taken from every side except the one facing the content. For example, tabsAtTop
    // keeps its bottom edge.
    if (orientation != ZuJuceTabbedButtonBar::tabsAtLeft)
        area.removeFromRight (space);
    if (orientation != ZuJuceTabbedButtonBar::tabsAtRight)
        area.removeFromLeft (space);
    if (orientation != ZuJuceTabbedButtonBar::tabsAtBottom)
        area.removeFromTop (space);
    if (orientation != ZuJuceTabbedButtonBar::tabsAtTop)
        area.removeFromBottom (space);
    return area;
}

void ZuJuceTabBarButton::setExtraComponent (std::unique_ptr<juce::Component> component)
{
    {
        // The child is swapped under the render lock so frames never draw it mid-swap. The
        // previous child is destroyed by the assignment.
        const ScopedRenderLock lock (*this);
        m_extraComponent = std::move (component);
        if (m_extraComponent != nullptr)
            addAndMakeVisible (*m_extraComponent);
    }
    m_owner.resized();
    resized();
}

//==============================================================================
void ZuJuceTabBarButton::setEditor (ZuOglEditor* editor)
{
    ZuJuceScalableButton::setEditor (editor);
    // The font is set only once a root exists, and fontChanged runs after the lock is released.
    if (auto* root = getRoot())
    {
        {
            const ScopedRenderLock lock (*this);
            setFont (root->getFont (ZuOglComponent::fontText12));
        }
        fontChanged();
    }
    setStateTextColour (0xFF000000, 4);
    updateAppearance();
}

bool ZuJuceTabBarButton::hitTest (int x, int y)
{
    const auto area = getActiveArea();
    if (m_owner.isVertical())
        return x >= 0 && x < getWidth() && y >= area.getY() + m_overlapPixels && y < area.getBottom() - m_overlapPixels;
    return y >= 0 && y < getHeight() && x >= area.getX() + m_overlapPixels && x < area.getRight() - m_overlapPixels;
}

void ZuJuceTabBarButton::mouseDown (const juce::MouseEvent&)
{
    if (m_selectOnClick)
        m_owner.setCurrentTabIndex (getIndex());
    else
        m_owner.popupMenuClickOnTab (getIndex(), getText());
}

void ZuJuceTabBarButton::childBoundsChanged (juce::Component* child)
{
    // Only bounds changes of the extra component trigger a new layout.
    if (child != nullptr && child == m_extraComponent.get())
    {
        m_owner.resized();
        resized();
    }
}
