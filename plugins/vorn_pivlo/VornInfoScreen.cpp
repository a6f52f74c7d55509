/*
 * Fills the about box's pop-up when it opens and clears it on close. buildContent lays out the
 * logo and four text lines at fixed offsets from the panel's left edge and needs an owner editor
 * set beforehand. showLine gives every text line the same colours, centring and registration as a
 * popup label. controlValueChanged lets the trigger base handle each click first, then hides the
 * items when the click closed the box. Building and hiding both hold the render lock.
 */
#include "VornInfoScreen.h"
#include "VornProductInfo.h"

#include <core/processor/ZuWrapperType.h>
#include <core/system/ZuImageResources.h>
#include <editor/ZuJuceEditorBase.h>
#include <editor/menu/ZuMenuWebLinks.h>

namespace
{
constexpr int allStates = 4;
constexpr int lineHeight = 15;
} // namespace

VornInfoScreen::VornInfoScreen() = default;

VornInfoScreen::~VornInfoScreen() = default;

juce::String VornInfoScreen::getTechnologyLine (int wrapperTypeNumber)
{
    switch (wrapperTypeNumber)
    {
        case zu::wrapperTypeVST:
            return "VST by Steinberg Media Technologies GmbH";
        case zu::wrapperTypeVST3:
            return "VST3 by Steinberg Media Technologies GmbH";
        case zu::wrapperTypeAU:
        case zu::wrapperTypeAUv3:
            return "AU by Apple Computer Inc";
        case zu::wrapperTypeRTAS:
            return "AudioSuite and RTAS technology by Avid";
        case zu::wrapperTypeAAX:
            return "AAX technology by Avid";
        default:
            return {};
    }
}

juce::String VornInfoScreen::getRightsNotice()
{
    return zu::menu::rightsLine;
}

void VornInfoScreen::buildContent()
{
    // Without an owner editor there is no processor to describe, so the pop-up stays empty.
    if (m_ownerEditor == nullptr)
        return;

    // Frames read these items: none while they change.
    const ScopedRenderLock lock (*this);

    auto& panel = getPopupPanel();
    panel.setStateColour (panelColour, allStates);
    const auto area = panel.getBounds();

    // The same logo image goes into states 0 and 1 so the hotspot looks the same either way.
    m_logo.setImage (loadImageResource ("logo_48x48"), 0);
    m_logo.setImage (loadImageResource ("logo_48x48"), 1);
    m_logo.setImageColour (0x00000000, allStates);
    m_logo.setBounds (area.getX() + 20, 5, 48, 48);
    m_logo.setDimmed (true);
    addPopupLabel (m_logo);
    m_logo.setStateColour (0xffffffff, allStates); // the image's own colours

    auto* processor = m_ownerEditor->getProcessor();
    // With no processor the wrapper number is 0, which getTechnologyLine maps to an empty line.
    const int wrapperType = processor != nullptr ? processor->getWrapperTypeNumber() : 0;

    showLine (m_title, "Tovian Audio PIVLO", { area.getX() + 83, 20, 170, lineHeight });
    // The version, notice and technology lines span the whole panel width and sit 20 pixels apart
    // (y 60, 80, 100), each 15 pixels high.
    showLine (m_version, "Version " + getVornProductInfo().version + " 64bit", { area.getX() + 10, 60, area.getWidth(), lineHeight });
    showLine (m_notice, getRightsNotice(), { area.getX() + 10, 80, area.getWidth(), lineHeight });
    showLine (m_technology, getTechnologyLine (wrapperType), { area.getX() + 10, 100, area.getWidth(), lineHeight });
}

void VornInfoScreen::showLine (ZuJuceButton& line, const juce::String& text, juce::Rectangle<int> bounds)
{
    line.setText (text, allStates);
    line.setBounds (bounds);
    addPopupLabel (line);
    line.setStateTextColour (lineColour, allStates);
    line.setImageColour (0x00000000, allStates);
    line.setJustification (2);
}

void VornInfoScreen::controlValueChanged (ZuJuceControl* control)
{
    // Decided before the base class reacts, so it rests only on which control was clicked.
    const bool closing = control == &getPopupBackground() || control == &getCloseButton();
    ZuJucePopUpTriggerButton::controlValueChanged (control);

    if (closing)
        hideContent();
}

void VornInfoScreen::hideContent()
{
    const ScopedRenderLock lock (*this);
    for (auto* item : { &m_logo, &m_title, &m_version, &m_technology, &m_notice })
        item->setVisible (false);
}
