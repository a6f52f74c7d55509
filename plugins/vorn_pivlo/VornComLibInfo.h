#pragma once

#include <editor/popups/ZuJucePopUpTriggerButton.h>

#include <array>
#include <functional>

class ZuJuceEditorBase;

/**
    The notice that the hub library is missing: a "(?)" trigger on Pivlo64's
    editor (shown only while the processor has no hub) whose pop-up (at
    (80, 0), 270 x 117, in 0xe6282828) says so in five lines and offers the
    maker's web site. Any click on one of its items closes it; the web-site
    button first opens the site through the URL launcher (the desktop's
    default application unless a test sets its own).

    Threads: the message thread only (a popup trigger).
*/
class VornComLibInfo : public ZuJucePopUpTriggerButton
{
public:
    static constexpr juce::uint32 panelColour = 0xe6282828;
    static constexpr juce::uint32 lineColour = 0xffc8c8c8;
    static constexpr int numMessageLines = 5;

    /** Where the web-site button leads: the maker's web service. */
    static juce::String getWebAddress();

    using UrlLauncher = std::function<void (const juce::String& url)>;

    VornComLibInfo();
    ~VornComLibInfo() override;

    /** The editor the notice belongs to; nothing opens without one. */
    void setOwnerEditor (ZuJuceEditorBase* editor) noexcept { m_ownerEditor = editor; }

    /** Replaces the launcher of the web site (default: the desktop's default
        application, zu::platform::openWithDefaultApplication). */
    void setUrlLauncher (UrlLauncher launcher) { m_launchUrl = std::move (launcher); }

    ZuJuceButton& getMessageLine (int index) noexcept { return m_lines[(size_t) index]; }
    ZuJuceButton& getWebSiteButton() noexcept { return m_webSite; }

    //==============================================================================
    void buildContent() override;
    void popupClosed() override;
    void controlValueChanged (ZuJuceControl* control) override;

private:
    std::array<ZuJuceButton, numMessageLines> m_lines {
        ZuJuceButton ("notice line 1"),
        ZuJuceButton ("notice line 2"),
        ZuJuceButton ("notice line 3"),
        ZuJuceButton ("notice line 4"),
        ZuJuceButton ("notice line 5")
    };
    ZuJuceButton m_webSite { "notice web site" };
    ZuJuceEditorBase* m_ownerEditor = nullptr;
    UrlLauncher m_launchUrl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornComLibInfo)
};
