#pragma once

#include <editor/popups/ZuJucePopUpTriggerButton.h>

class ZuJuceEditorBase;

/**
    Pivlo64's about box: an invisible 128 x 37 hotspot on the editor's
    background whose pop-up (at (80, 0), 270 x 117, in 0xe6282828) shows the
    logo, "Tovian Audio PIVLO", the version, the rights notice and the
    technology of the wrapper that hosts the plug-in. A click on the
    background closes it and hides the lines.

    Threads: the message thread only (a popup trigger).
*/
class VornInfoScreen : public ZuJucePopUpTriggerButton
{
public:
    static constexpr juce::uint32 panelColour = 0xe6282828;
    static constexpr juce::uint32 lineColour = 0xffc8c8c8;

    VornInfoScreen();
    ~VornInfoScreen() override;

    /** The editor whose processor the box describes; nothing opens without one. */
    void setOwnerEditor (ZuJuceEditorBase* editor) noexcept { m_ownerEditor = editor; }

    /** The technology line for a wrapper number in this system's numbering
        (1 VST ... 6 AAX); empty for any other. */
    static juce::String getTechnologyLine (int wrapperTypeNumber);

    /** The rights notice of the about box (the menu's rights line). */
    static juce::String getRightsNotice();

    ZuJuceButton& getTitleLine() noexcept { return m_title; }
    ZuJuceButton& getVersionLine() noexcept { return m_version; }
    ZuJuceButton& getTechnologyLineButton() noexcept { return m_technology; }
    ZuJuceButton& getNoticeLine() noexcept { return m_notice; }

    //==============================================================================
    void buildContent() override;
    void controlValueChanged (ZuJuceControl* control) override;

private:
    void showLine (ZuJuceButton& line, const juce::String& text, juce::Rectangle<int> bounds);
    void hideContent();

    ZuJuceButton m_logo { "about logo" };
    ZuJuceButton m_title { "about title" };
    ZuJuceButton m_version { "about version" };
    ZuJuceButton m_technology { "about technology" };
    ZuJuceButton m_notice { "about notice" };
    ZuJuceEditorBase* m_ownerEditor = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornInfoScreen)
};
