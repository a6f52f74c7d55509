#pragma once

#include "gui/buttons/ZuJuceScalableButton.h"

class ZuJuceTabbedButtonBar;

/**
    One tab of a ZuJuceTabbedButtonBar: a scalable button showing the tab's
    name in black in the root's 12-pixel font, value 1 while it is the
    current tab. A press makes it current (or, with select-on-click off,
    goes to the bar's popupMenuClickOnTab hook). Only its active area (less
    the look-and-feel's space round the tab, except on the side facing the
    content, and less the overlap at both ends) takes clicks.

    Its best length for a bar depth is the width of its trimmed text in a
    platform font of 0.6 x depth, rounded up, plus 20.

    Threads: the message thread; drawing as ZuJuceScalableButton.

    @see ZuJuceTabbedButtonBar
*/
class ZuJuceTabBarButton : public ZuJuceScalableButton
{
public:
    ZuJuceTabBarButton (const juce::String& text, ZuJuceTabbedButtonBar& owner, const juce::String& componentName = "ZuJuceTabBarButton");
    ~ZuJuceTabBarButton() override;

    //==============================================================================
    /** The text of every state (unclipped), drawn over the button's images. */
    virtual void setButtonText (const juce::String& text);

    virtual int getBestTabLength (int depth);

    //==============================================================================
    /** Its index in the owner's tabs, or -1. */
    int getIndex() const;

    ZuJuceTabbedButtonBar& getTabbedButtonBar() const noexcept { return m_owner; }

    /** The local bounds less the space round the tab, except facing the content. */
    juce::Rectangle<int> getActiveArea() const;

    void setOverlapPixels (int pixels) noexcept { m_overlapPixels = pixels; }
    int getOverlapPixels() const noexcept { return m_overlapPixels; }

    void setSelectsOnClick (bool selects) noexcept { m_selectOnClick = selects; }

    /** A component shown in the tab (owned); the bar lays out again when it moves. */
    void setExtraComponent (std::unique_ptr<juce::Component> component);

    //==============================================================================
    /** The editor and root, then the root's 12-pixel font and black text in every state. */
    void setEditor (ZuOglEditor* editor) override;

    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void childBoundsChanged (juce::Component* child) override;
    juce::String getTypeName() const override { return "ZuJuceTabBarButton"; }

private:
    ZuJuceTabbedButtonBar& m_owner;
    int m_overlapPixels = 0;
    bool m_selectOnClick = true;
    std::unique_ptr<juce::Component> m_extraComponent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceTabBarButton)
};
