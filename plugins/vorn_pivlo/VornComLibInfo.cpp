/*
 * Fills and empties the pop-up that reports a missing or mismatched hub library. Building it
 * places five fixed text lines and a web-site button on the panel, all under the render lock.
 * Closing it hides them again. A click on the web-site button hands the maker's web address to the
 * URL launcher, then the base class handles the click. The launcher opens the desktop's default
 * application unless setUrlLauncher replaced it, which lets the click path run without opening
 * anything.
 */
#include "VornComLibInfo.h"

#include <editor/ZuJuceEditorBase.h>
#include <editor/menu/ZuMenuWebLinks.h>
#include <zu_platform/ZuLauncher.h>
#include <zu_platform/ZuWebService.h>

namespace
{
// Passed to every per-state setter, so that one colour or text covers all of a button's states.
constexpr int allStates = 4;
constexpr int lineWidth = 170;
constexpr int lineHeight = 15;

// Blanks included: the lines are centred as they are.
const char* const messageTexts[VornComLibInfo::numMessageLines] = {
    " ERROR ",
    " A required library is either missing or does",
    " not match the version of PIVLO plugin. ",
    " Please download the latest versions",
    " from our website below. ",
};
} // namespace

VornComLibInfo::VornComLibInfo()
    : m_launchUrl ([] (const juce::String& url) { zu::platform::openWithDefaultApplication (url.toStdString()); })
{
}

juce::String VornComLibInfo::getWebAddress()
{
    return zu::platform::webServiceAddress();
}

VornComLibInfo::~VornComLibInfo() = default;

void VornComLibInfo::buildContent()
{
    // Without an owner editor nothing is built, and the pop-up stays empty.
    if (m_ownerEditor == nullptr)
        return;

    // Frames read these items: none while they change.
    const ScopedRenderLock lock (*this);

    auto& panel = getPopupPanel();
    panel.setStateColour (panelColour, allStates);
    // Items sit 50 pixels right of the panel's x. The lines step down 15 pixels from y 10 (10, 25,
    // 40, 55, 70), and the web-site button sits at y 90.
    const int x = panel.getX() + 50;

    for (int i = 0; i < numMessageLines; ++i)
    {
        auto& line = m_lines[(size_t) i];
        line.setText (messageTexts[i], allStates);
        line.setBounds (x, 10 + 15 * i, lineWidth, lineHeight);
        addPopupLabel (line);
        line.setStateTextColour (lineColour, allStates);
        line.setImageColour (0x00000000, allStates);
        // The message lines are dimmed text; the web-site button below is explicitly left
        // undimmed.
        line.setDimmed (true);
        line.setJustification (2);
    }

    m_webSite.setText (zu::menu::webSiteLabel, allStates);
    m_webSite.setBounds (x, 90, lineWidth, lineHeight);
    m_webSite.setDimmed (false);
    addPopupLabel (m_webSite);
    m_webSite.setJustification (2);
}

void VornComLibInfo::popupClosed()
{
    // Hides the items under the same render lock that building them took, so no frame draws a
    // half-hidden set.
    const ScopedRenderLock lock (*this);
    for (auto& line : m_lines)
        line.setVisible (false);
    m_webSite.setVisible (false);
}

void VornComLibInfo::controlValueChanged (ZuJuceControl* control)
{
    // An empty launcher makes the click do nothing here. The base class still gets the click,
    // which closes the pop-up when close-on-any-control is set.
    if (control == &m_webSite && m_launchUrl)
        m_launchUrl (getWebAddress());

    ZuJucePopUpTriggerButton::controlValueChanged (control);
}
