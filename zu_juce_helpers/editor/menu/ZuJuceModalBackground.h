#pragma once

#include "gui/buttons/ZuJuceButton.h"

class ZuJuceEditorBase;

/**
    The two backgrounds of the open overlay menu: a half-transparent black
    cover over the whole editor ("Modal Background 1", which also takes the
    clicks meant for the controls beneath) and a nearly opaque dark grey panel
    420 pixels wide in its middle ("Modal Background 2"), on which the
    menu's rows stand. The panel is as high as the editor, at most 550
    pixels, centred. Geometry in the editor's local coordinates.

    Threads: the message thread; bounds and visibility change under the
    editor's GL root's render lock.

    @see ZuJuceMenu
*/
class ZuJuceModalBackground
{
public:
    static constexpr juce::uint32 coverColour = 0x80000000;
    static constexpr juce::uint32 panelColour = 0xf0404040;
    static constexpr int panelWidth = 420;
    static constexpr int maxPanelHeight = 550;

    ZuJuceModalBackground();
    virtual ~ZuJuceModalBackground();

    /** Fits the cover to the editor and places the panel; nothing without an editor. */
    void layout (ZuJuceEditorBase* editor);

    /** Shows (cover, then panel, in front) or hides (panel, then cover) the
        backgrounds when that changes and an editor is given; the flag
        follows in every case. */
    void setShown (ZuJuceEditorBase* editor, bool shouldBeShown);

    bool isShown() const noexcept { return m_shown; }

    /** The panel's bounds, where the menu lays out its rows. */
    juce::Rectangle<int> getPanelBounds() const { return m_panel.getBounds(); }

    ZuJuceButton& getCover() noexcept { return m_cover; }
    ZuJuceButton& getPanel() noexcept { return m_panel; }

private:
    bool m_shown = false;
    ZuJuceButton m_cover { "Modal Background 1" };
    ZuJuceButton m_panel { "Modal Background 2" };

    JUCE_DECLARE_NON_COPYABLE (ZuJuceModalBackground)
};
