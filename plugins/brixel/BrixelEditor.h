#pragma once

#include "BrixelEditorBase.h"
#include "BrixelProcessor.h"
#include "BrixelSelectorControl.h"

#include <gui/buttons/ZuJuceButton.h>
#include <gui/buttons/ZuJuceScalableButton.h>
#include <gui/fonts/ZuJuceOglFont.h>
#include <gui/meters/ZuJuceScalableDynamicDisplayLevelMeter.h>
#include <gui/widgets/ZuJuceDragControl.h>
#include <gui/widgets/ZuJuceLines.h>
#include <gui/widgets/ZuJuceResizableCornerComponent.h>
#include <gui/widgets/ZuJuceTextEdit.h>

#include <array>
#include <utility>

/**
    Brixel64's editor, 535 x 267, laid out by grids for three screens:

    - normal: the A and B buttons, the source-A name field, the connection
      selector (the linked Pivlo64), the four meters (A 0, A 1, B 0, B 1),
      the trim of B (typed text read as dB) and Start Test;
    - test: X and Y, the vote count, Choose with a marker under the letter
      that plays, Reveal and Cancel; the name field and the selector give
      way to "Test in progress ";
    - reveal: A and B again (the winner selected, so its lit button is what
      plays), the tally with a marker under the winner, Resume and End.

    The processor keeps which screen is up (BrixelProcessor::getScreen): a
    reopened editor comes back to the test's screen rather than the normal
    one, whose lit A or B would give the blind test away. Releases of Test,
    Resume and Reveal change the screen at once; EndTest's return to 0 (the
    Cancel and End buttons, or a peer that went) at the next GUI refresh.
    The processor makes every draw of the test itself. A pair of buttons
    shows any value but 0 as its second choice lit, so the lit button is
    what plays; a click on a pair writes 0 or 1.0, as the processor and
    hosts do (the buttons themselves light by index, 0 or 0.001).

    Threads: everything on the message thread. Construction and
    updateProductLocked run under the editor lock, the layouts under the
    root's render lock; the GL render thread reads the controls through
    their own locks.
*/
class BrixelEditor : public BrixelEditorBase
{
public:
    static constexpr int editorWidth = 535;
    static constexpr int editorHeight = 267;
    static constexpr int numMeters = 4;
    static constexpr int numLines = 6;

    explicit BrixelEditor (BrixelProcessor& processor);
    ~BrixelEditor() override;

    //==============================================================================
    void resized() override;
    void setupProductResources() override;
    void setupProductControls() override;
    void updateProductLocked() override;
    void updateProductDisplay() override;
    bool hasProfilingOptions() override { return true; }
    void addProductOptions (ZuJuceMenu& menu) override;
    void addProductItemsAfterCredits (ZuJuceMenu& menu) override;
    void controlValueChanged (ZuJuceControl* control) override;

    //==============================================================================
    /** Typed trim text in dB to PivloGain's 0..1 (number / 20 + 0.5, within
        0..1; text without a number reads as 0 dB). */
    static float pivloGainFromText (const juce::String& text);

    /** The screen the grids show now. */
    BrixelProcessor::Screen getShownScreen() const noexcept { return m_shownScreen; }

    // What the tests and the debug displays look at.
    ZuJuceOglGridComponent& getMainGrid() noexcept { return m_mainGrid; }
    ZuJuceOglGridComponent& getLevelMeterGrid() noexcept { return m_levelMeterGrid; }
    ZuJuceOglGridComponent& getChooseButtonGrid() noexcept { return m_chooseButtonGrid; }
    ZuJuceOglGridComponent& getStatisticsGrid() noexcept { return m_statisticsGrid; }
    ZuJuceOglGridComponent& getGainControlGrid() noexcept { return m_gainControlGrid; }
    ZuJuceRoundedRadioButton& getButtonA() noexcept { return m_btnSelectA; }
    ZuJuceRoundedRadioButton& getButtonB() noexcept { return m_btnSelectB; }
    ZuJuceRoundedRadioButton& getButtonX() noexcept { return m_btnSelectX; }
    ZuJuceRoundedRadioButton& getButtonY() noexcept { return m_btnSelectY; }
    BrixelRoundedButton& getStartTestButton() noexcept { return m_btnStartTest; }
    BrixelRoundedButton& getRevealButton() noexcept { return m_btnRevealResults; }
    BrixelRoundedButton& getCancelButton() noexcept { return m_btnCancelTest; }
    BrixelRoundedButton& getChooseButton() noexcept { return m_btnChoose; }
    BrixelRoundedButton& getResumeButton() noexcept { return m_btnResumeTest; }
    BrixelRoundedButton& getEndButton() noexcept { return m_btnEndTest; }
    ZuJuceButton& getTitle() noexcept { return m_btnTitle; }
    ZuJuceScalableButton& getNameBackground() noexcept { return m_btnNameDisplayBackground; }
    ZuJuceScalableButton& getSelectorBackground() noexcept { return m_btnVornDisplayBackground; }
    ZuJuceTextEdit& getNameField() noexcept { return m_btnNameDisplay; }
    ZuJuceDragControl& getTrim() noexcept { return m_btnPivloGain; }
    ZuJuceButton& getTrimLabel() noexcept { return m_btnPivloGainLabel; }
    ZuJuceButton& getVoteCount() noexcept { return m_textNumOfVotes; }
    ZuJuceButton& getStatisticsText() noexcept { return m_textStatistics; }
    ZuJuceButton& getStatsA() noexcept { return m_textStats_A; }
    ZuJuceButton& getStatsB() noexcept { return m_textStats_B; }
    ZuJuceScalableDynamicDisplayLevelMeter& getMeterDisplay (int index) noexcept { return *m_meters[(size_t) index]; }
    ZuJuceLines& getLine (int index) noexcept { return *m_lines[(size_t) index]; }
    BrixelSelectorControl& getSelector() noexcept { return m_selector; }
    ZuJuceResizableCornerComponent& getResizeCorner() noexcept { return m_resizeCorner; }
    ZuJuceOglFont& getBigLetterFont() noexcept { return m_bigLetterFont; }
    ZuJuceOglFont& getTextFont44() noexcept { return m_textFont44; }

private:
    void setupGridSizes();
    void bindControls();
    void setupMeters();
    void layoutNormal();
    void layoutTest();
    /** With selectWinner, the side with the larger share plays (its button lit). */
    void layoutReveal (bool selectWinner);
    void updateStatistics();
    /** The layout of the processor's screen, without touching what plays. */
    void layoutScreen (BrixelProcessor::Screen screen);

    void setCaption (ZuJuceRoundedButton& button, const juce::String& text);
    void setDisplayBackgroundText (const juce::String& text);
    /** A and B, the name field and the selector in their cells (normal and reveal screens). */
    void showSourceControls();
    void updateSelector();
    void updateDimming();
    void flashTestButtons();
    void updateMarkers();
    /** A and B, or X and Y, when the control is one of them; else nulls. */
    std::pair<ZuJuceRoundedRadioButton*, ZuJuceRoundedRadioButton*> getChoicePair (const ZuJuceControl* control) noexcept;
    /** Both buttons of a pair show the choice at once (no notification). */
    void showChoice (ZuJuceRoundedRadioButton& first, ZuJuceRoundedRadioButton& second, bool secondChosen);
    /** The parameters' values on the pairs: any value but 0 is the second. */
    void showChoices();

    BrixelProcessor& m_brixel;

    ZuJuceButton m_btnTitle { "m_btnTitle" };
    ZuJuceScalableButton m_btnNameDisplayBackground { "m_btnNameDisplayBackground", "ButtonVSmall" };
    ZuJuceScalableButton m_btnVornDisplayBackground { "m_btnVornDisplayBackground", "ButtonVSmall" };
    ZuJuceTextEdit m_btnNameDisplay { "m_btnNameDisplay" };
    ZuJuceDragControl m_btnPivloGain { "m_btnPivloGain" };
    ZuJuceButton m_btnPivloGainLabel { "m_btnPivloGainLabel" };
    ZuJuceButton m_textNumOfVotes { "m_textNumOfVotes" };
    ZuJuceButton m_textStatistics { "m_textStatistics" };
    ZuJuceButton m_textStats_A { "m_textStats_A" };
    ZuJuceButton m_textStats_B { "m_textStats_B" };
    std::array<std::unique_ptr<ZuJuceScalableDynamicDisplayLevelMeter>, numMeters> m_meters;
    juce::ComponentBoundsConstrainer m_constrainer;
    ZuJuceResizableCornerComponent m_resizeCorner;
    ZuJuceOglFont m_bigLetterFont;
    ZuJuceOglFont m_textFont44;
    std::array<std::unique_ptr<ZuJuceLines>, numLines> m_lines;
    BrixelSelectorControl m_selector;

    BrixelProcessor::Screen m_shownScreen = BrixelProcessor::Screen::normal;
    juce::StringArray m_shownConnectionNames;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrixelEditor)
};
