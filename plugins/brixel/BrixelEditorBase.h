#pragma once

#include "BrixelRoundedButton.h"

#include <editor/ZuJuceEditorBase.h>
#include <gui/buttons/ZuJuceRoundedRadioButton.h>
#include <gui/gradients/ZuJuceMultiGradient.h>
#include <gui/widgets/ZuJuceOglGridComponent.h>

/**
    What every Brixel64 editor is made of before it is laid out: the shaded
    background, the five layout grids (the whole window, the meters, the
    test screen's vote count and Choose button, the reveal screen's tally,
    the trim) and the blind test's buttons: four radio buttons (A and B on
    ToggleAB, X and Y on ToggleXY) and six momentary command buttons. Their
    component names are the ones the editor's debug displays list.

    Threads: the message thread (construction, destruction); the members are
    drawn on the render thread inside the root's frames.
*/
class BrixelEditorBase : public ZuJuceEditorBase
{
public:
    explicit BrixelEditorBase (ZuJuceProcessorBase& processor);
    ~BrixelEditorBase() override;

protected:
    ZuJuceMultiGradient m_shadedBackground { "Shaded Background" };
    ZuJuceOglGridComponent m_mainGrid { "Main Grid" };
    ZuJuceOglGridComponent m_levelMeterGrid { "Level Meter Grid" };
    ZuJuceOglGridComponent m_chooseButtonGrid { "ChooseButton Grid" };
    ZuJuceOglGridComponent m_statisticsGrid { "Statistics Grid" };
    ZuJuceOglGridComponent m_gainControlGrid { "Gain Control Grid" };

    ZuJuceRoundedRadioButton m_btnSelectA { "Select A Radio Button" };
    ZuJuceRoundedRadioButton m_btnSelectB { "Select B Radio Button" };
    ZuJuceRoundedRadioButton m_btnSelectX { "Select X Radio Button" };
    ZuJuceRoundedRadioButton m_btnSelectY { "Select Y Radio Button" };

    BrixelRoundedButton m_btnStartTest { "Start Test Button " };
    BrixelRoundedButton m_btnRevealResults { "Reveal Results Button" };
    BrixelRoundedButton m_btnCancelTest { "Cancel Test Button" };
    BrixelRoundedButton m_btnChoose { "Choose Answer button" };
    BrixelRoundedButton m_btnResumeTest { "Resume Test Button" };
    BrixelRoundedButton m_btnEndTest { "End Test Button" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrixelEditorBase)
};
