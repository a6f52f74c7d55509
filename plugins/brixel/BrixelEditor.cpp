#include "BrixelEditor.h"
#include "BrixelFontTables.h"
#include "BrixelVoteStatistics.h"

#include <BrixelBinaryData.h>
#include <core/system/ZuImageResources.h>
#include <editor/menu/ZuJuceMenu.h>
#include <gui/opengl/ZuJuceColourRoutines.h>

namespace
{
constexpr int allStates = 4;
constexpr int noParameter = ZJ_NO_PARAM_ID;

constexpr juce::uint32 black = 0xff000000;
constexpr juce::uint32 white = 0xffffffff;
constexpr juce::uint32 unlitFill = 0xff808080;
constexpr juce::uint32 litFill = 0xffe3d23c;
constexpr juce::uint32 markerColour = 0xff0068b2;
constexpr juce::uint32 statisticsTextColour = 0xffaaaaaa;
constexpr juce::uint32 fieldTextColour = 0xffdcdcdc;
constexpr juce::uint32 trimFadeColour = 0xff555555;
constexpr juce::uint32 shadeTop = 0xff373737;
constexpr juce::uint32 meterGrey = 0xffc0c0c0;
constexpr juce::uint32 meterTickColour = 0xff969696;
constexpr juce::uint32 meterLabelColour = 0xffd3d3d3;

const juce::String testInProgressText = "Test in progress ";

// Placement codes of the grids' cells.
constexpr int topCentre = 2;
constexpr int middleLeft = 4;
constexpr int centre = 5;
constexpr int middleRight = 6;
constexpr int fillCell = 10;

constexpr float meterFallDbPerSecond = 13.333333f;
constexpr int selectorRowHeight = 20; // the list of Pivlo64 instances, easy to hit

juce::uint32 towardsWhite (juce::uint32 colour)
{
    return juce::Colour (colour).interpolatedWith (juce::Colours::white, 0.2f).getARGB();
}

template <size_t N>
void setTracks (ZuJuceGridComponent& grid, const int (&sizes)[N], bool columns)
{
    for (int i = 0; i < (int) N; ++i)
        if (sizes[i] > 0)
            columns ? grid.setColumnWidth (i, sizes[i], true) : grid.setRowHeight (i, sizes[i], true);
}
} // namespace

BrixelEditor::BrixelEditor (BrixelProcessor& processor)
    : BrixelEditorBase (processor),
      m_brixel (processor)
{
    for (auto& meter : m_meters)
        meter = std::make_unique<ZuJuceScalableDynamicDisplayLevelMeter> ("Scalable level meter");
    for (auto& line : m_lines)
        line = std::make_unique<ZuJuceLines>();

    // Built but never shown: the editor keeps its size.
    m_resizeCorner.setConstrainer (&m_constrainer);
    m_resizeCorner.setMouseCursor (juce::MouseCursor::BottomRightCornerResizeCursor);

    const juce::ScopedLock editorLock (getEditorLock());

    setupProductResources();

    // The controls reach the screen only through the grids' cells: one the
    // current screen has no place for is drawn nowhere.
    const auto title = decodeImageResource (BrixelBinaryData::BrixelTitle_png, BrixelBinaryData::BrixelTitle_pngSize);
    m_btnTitle.attachToParameter (BrixelParam::showBaseMenu, this);
    for (int state = 0; state < allStates; ++state)
        m_btnTitle.setImage (title, state);
    m_btnTitle.setBounds (0, 0, title.getWidth(), title.getHeight());

    for (auto* background : { &m_btnNameDisplayBackground, &m_btnVornDisplayBackground })
    {
        background->attachToParameter (noParameter, this);
        background->setBounds (26, 26, 10, 10);
    }

    m_btnNameDisplay.attachToParameter (noParameter, this);
    m_btnNameDisplay.setSize (136, 15);

    m_btnPivloGain.attachToParameter (BrixelParam::pivloGain, this);
    m_btnPivloGain.setSize (60, 23);

    m_btnPivloGainLabel.attachToParameter (noParameter, this);
    m_btnPivloGainLabel.setSize (60, 23);

    const std::pair<ZuJuceButton*, juce::Point<int>> texts[] = {
        { &m_textNumOfVotes, { 92, 33 } },
        // Wider than its 21-pixel cell, centred on it: "100%" in the large fonts.
        { &m_textStatistics, { 130, 50 } },
        { &m_textStats_A, { 100, 50 } },
        { &m_textStats_B, { 100, 50 } },
    };
    for (const auto& [text, size] : texts)
    {
        text->attachToParameter (noParameter, this);
        text->setSize (size.x, size.y);
    }

    setupProductControls();
    getGlRoot().setRenderingEnabled (true);
    updateFromProcessor();
    setInitialBounds (getLocalBounds());
}

BrixelEditor::~BrixelEditor()
{
    stopTimer();
    // No frame may run while the members below go.
    getGlRoot().detachContext();
    const juce::ScopedLock editorLock (getEditorLock());
}

//==============================================================================
float BrixelEditor::pivloGainFromText (const juce::String& text)
{
    const float decibels = text.trim().getFloatValue();
    return std::isfinite (decibels) ? juce::jlimit (0.0f, 1.0f, decibels / 20.0f + 0.5f) : 0.5f;
}

//==============================================================================
void BrixelEditor::setupProductResources()
{
    m_bigLetterFont.init ("FONT_BrixelBigLetters_png", &BrixelFonts::bigLetters, &getGlRoot());
    m_textFont44.init ("FONT_FontText44_png", &BrixelFonts::fontText44, &getGlRoot());

    const auto& background = getBackgroundTexture().getImage();
    if (background.isValid())
        setSize (background.getWidth(), background.getHeight());
    else
        setSize (editorWidth, editorHeight);
}

void BrixelEditor::setupProductControls()
{
    auto& root = getGlRoot();

    m_btnPivloGain.setFlatStyle (true);
    m_btnPivloGain.setTextEntryOff (false);
    m_btnPivloGain.setConvertStringToParam (&BrixelEditor::pivloGainFromText);
    m_btnPivloGain.setBorder (true);
    m_btnPivloGain.setTextOffset ({ 0, -1 });

    m_btnPivloGainLabel.setText ("Trim", allStates);
    m_btnPivloGainLabel.setStateColour (ZJ_NO_COLOUR, allStates);
    m_btnPivloGainLabel.setStateTextColour (fieldTextColour, allStates);
    m_btnPivloGainLabel.setFont (root.getFont (ZuOglComponent::fontText11));

    showOverlay (m_mainGrid);
    m_shadedBackground.setStops ({ { 0.0f, shadeTop }, { 1.0f, black } });
    m_mainGrid.setBackgroundComponent (&m_shadedBackground, false, true);
    m_mainGrid.setDefaultPlacement (fillCell);

    setupGridSizes();
    bindControls();
    setupMeters();

    m_selector.setFont (root.getFont (ZuOglComponent::fontText14));
    m_selector.setBackgroundColour (black);
    m_selector.setRowHeight (selectorRowHeight);
    m_selector.addListener (this);
    m_selector.setEditor (this);

    m_btnNameDisplay.setBackgroundColour (black);
    m_btnNameDisplay.setEditingBackgroundColour (black);
    m_btnNameDisplay.setTextColour (fieldTextColour);
    m_btnNameDisplay.setFont (root.getFont (ZuOglComponent::fontText14));
    const auto name = m_brixel.getAName();
    m_btnNameDisplay.setText (name.isEmpty() ? juce::String ("Self") : name);

    // The display backgrounds fill the name field's and the selector's cells
    // behind them, and speak for them while a test runs.
    m_mainGrid.setCellBackground (1, 1, &m_btnNameDisplayBackground, false, true);
    m_mainGrid.setCellBackground (3, 1, &m_btnVornDisplayBackground, false, true);

    layoutNormal();
    if (m_brixel.getScreen() != BrixelProcessor::Screen::normal)
        layoutScreen (m_brixel.getScreen());
}

void BrixelEditor::setupGridSizes()
{
    const juce::ScopedLock renderLock (getGlRoot().getRenderLock());

    m_mainGrid.setNumColumns (5);
    m_mainGrid.setNumRows (7);
    setTracks (m_mainGrid, { 38, 150, 159, 150, 38 }, true);
    setTracks (m_mainGrid, { 29, 33, 21, 81, 28, 46, 29 }, false);

    m_gainControlGrid.setNumColumns (7);
    m_gainControlGrid.setNumRows (3);
    setTracks (m_gainControlGrid, { 0, 0, 0, 0, 45, 60, 45 }, true);
    setTracks (m_gainControlGrid, { 23, 30, 20 }, false);

    m_levelMeterGrid.setNumColumns (9);
    m_levelMeterGrid.setNumRows (1);
    setTracks (m_levelMeterGrid, { 31, 10, 2, 10, 49, 10, 2, 10, 31 }, true);

    m_chooseButtonGrid.setNumColumns (3);
    m_chooseButtonGrid.setNumRows (4);
    setTracks (m_chooseButtonGrid, { 27, 104, 27 }, true);
    setTracks (m_chooseButtonGrid, { 33, 37, 47, 13 }, false);

    m_statisticsGrid.setNumColumns (5);
    m_statisticsGrid.setNumRows (3);
    setTracks (m_statisticsGrid, { 13, 56, 21, 56, 13 }, true);
    setTracks (m_statisticsGrid, { 33, 22, 76 }, false);

    for (auto* grid : { &m_mainGrid, &m_gainControlGrid, &m_levelMeterGrid, &m_chooseButtonGrid, &m_statisticsGrid })
        grid->setAutoLayout (true);
}

void BrixelEditor::setCaption (ZuJuceRoundedButton& button, const juce::String& text)
{
    button.setText (text, allStates);
    button.setFont (getGlRoot().getFont (ZuOglComponent::fontText18));
    button.setLookColour (ZuJuceRoundedButton::offLook, unlitFill);
    button.setLookColour (ZuJuceRoundedButton::onLook, litFill);
    button.setLookColour (ZuJuceRoundedButton::offHoveredLook, towardsWhite (unlitFill));
    button.setLookColour (ZuJuceRoundedButton::onHoveredLook, towardsWhite (litFill));
}

void BrixelEditor::bindControls()
{
    const std::tuple<ZuJuceRoundedRadioButton*, int, int, const char*> radios[] = {
        { &m_btnSelectA, BrixelParam::toggleAB, 0, "A" },
        { &m_btnSelectB, BrixelParam::toggleAB, 1, "B" },
        { &m_btnSelectX, BrixelParam::toggleXY, 0, "X" },
        { &m_btnSelectY, BrixelParam::toggleXY, 1, "Y" },
    };
    for (const auto& [button, parameter, index, caption] : radios)
    {
        button->setRadioIndex (index);
        button->setRadioCanSwitchOff (true);
        button->attachToParameter (parameter, this);
        setCaption (*button, caption);
        button->setFont (&m_bigLetterFont);
        button->setTextOffset ({ 0, -5 });
    }

    const std::tuple<BrixelRoundedButton*, int, const char*> commands[] = {
        { &m_btnStartTest, BrixelParam::test, "Test" },
        { &m_btnChoose, BrixelParam::choose, "Choose" },
        { &m_btnCancelTest, BrixelParam::endTest, "Cancel" },
        { &m_btnEndTest, BrixelParam::endTest, "End" },
        { &m_btnRevealResults, BrixelParam::reveal, "Reveal" },
        { &m_btnResumeTest, BrixelParam::resume, "Resume" },
    };
    for (const auto& [button, parameter, caption] : commands)
    {
        button->attachToParameter (parameter, this);
        setCaption (*button, caption);
        if (button != &m_btnChoose)
            button->setSize (102, 46);
    }

    // Dimmed, these take no clicks but keep their full colours.
    for (ZuJuceControl* control : { (ZuJuceControl*) &m_btnSelectA, (ZuJuceControl*) &m_btnChoose, (ZuJuceControl*) &m_btnSelectX, (ZuJuceControl*) &m_btnSelectY })
        control->setDimsWhenDimmed (false);

    m_btnPivloGain.setTextColour (white);
    m_btnPivloGain.setFillColours (black, trimFadeColour);

    for (auto* background : { &m_btnNameDisplayBackground, &m_btnVornDisplayBackground })
    {
        background->setStateColour (black, allStates);
        background->setStateTextColour (fieldTextColour, allStates);
        background->setFont (getGlRoot().getFont (ZuOglComponent::fontText14));
    }

    m_textNumOfVotes.setText ("0", allStates);
    m_textNumOfVotes.setFont (getGlRoot().getFont (ZuOglComponent::fontText14));
    m_textNumOfVotes.setStateTextColour (white, allStates);
    m_textNumOfVotes.setStateColour (black, allStates);

    m_textStatistics.setFont (&m_bigLetterFont);
    m_textStatistics.setTextOffset ({ 0, -5 });
    m_textStatistics.setStateTextColour (statisticsTextColour, allStates);
    m_textStatistics.setStateColour (ZJ_NO_COLOUR, allStates);

    for (auto* tally : { &m_textStats_A, &m_textStats_B })
    {
        tally->setFont (getGlRoot().getFont (ZuOglComponent::fontText22));
        tally->setStateTextColour (white, allStates);
        tally->setStateColour (black, allStates);
    }

    for (int i = 2; i < numLines; ++i)
    {
        auto& marker = *m_lines[(size_t) i];
        for (auto [x, y] : { std::pair { 0.2f, 0.5f }, { 0.8f, 0.5f }, { 0.2f, 0.51f }, { 0.8f, 0.51f } })
            marker.addPoint (x, y, markerColour);
        marker.setSize (28, 4);
    }
    m_lines[0]->addPoint (0.1f, 0.5f, markerColour);
    m_lines[0]->addPoint (0.9f, 0.5f, markerColour);
    m_lines[0]->setBounds (100, 100, 150, 50);
}

void BrixelEditor::setupMeters()
{
    using Meter = ZuJuceScalableDynamicDisplayLevelMeter;
    const juce::Array<int> marks { 0, -3, -6, -9, -12, -15, -18, -21, -24 };
    const std::pair<float, juce::uint32> zones[] = { { -21.0f, meterGrey }, { -9.0f, meterGrey }, { -3.0f, 0xffffff00 }, { 0.0f, 0xffff0000 } };

    for (int k : { 0, 2, 1, 3 })
    {
        auto& meter = *m_meters[(size_t) k];
        meter.setEditor (this);
        const auto observer = m_brixel.getMeter (k);
        meter.setObserver (observer.get());
        if (observer != nullptr)
            observer->setFallRateDbPerSecond (meterFallDbPerSecond);

        meter.setOrientation (Meter::vertical);
        meter.setMaxDb (0.0f);
        meter.setMinDb (-20.0f);
        meter.setStepDb (0.5f);
        meter.setSegmentGap (1);
        meter.setShowHoldA (true);
        meter.setHoldBallistics (Meter::holdA, meterFallDbPerSecond, 2.0f);
        for (int i = 0; i < 4; ++i)
        {
            meter.setZoneThreshold (i, zones[i].first);
            meter.setZoneColour (i, zones[i].second);
        }
        meter.setLabelMarks (marks);
        meter.setTickMarks (marks);

        auto labels = meter.getLabelStyle();
        labels.colour = meterLabelColour;
        labels.shown = k == 3;
        labels.distance = k == 3 ? 30 : 10;
        meter.setLabelStyle (labels);

        auto ticks = meter.getTickStyle();
        ticks.colour = meterTickColour;
        ticks.sides[Meter::TickStyle::innerLeft] = k == 3;
        ticks.sides[Meter::TickStyle::innerRight] = k == 0;
        if (k == 3)
            ticks.leftTopOffset = { 10, 0 };
        if (k == 0)
            ticks.rightBottomOffset = { 12, 0 };
        meter.setTickStyle (ticks);
    }

    // The labels of two digits and a sign sit a little further out.
    for (int i = 0; i < 4; ++i)
        m_meters[3]->setLabelOffset (i, { -2, 0 });
}

//==============================================================================
void BrixelEditor::setDisplayBackgroundText (const juce::String& text)
{
    m_btnNameDisplayBackground.setText (text, allStates);
    m_btnVornDisplayBackground.setText (text, allStates);
}

void BrixelEditor::showSourceControls()
{
    m_mainGrid.setComponent (1, 3, &m_btnSelectA);
    m_mainGrid.setComponent (3, 3, &m_btnSelectB);
    m_mainGrid.setComponent (1, 1, &m_btnNameDisplay);
    m_mainGrid.setComponent (3, 1, &m_selector);
    setDisplayBackgroundText ({});
    m_selector.setVisible (true);
    m_btnNameDisplay.setVisible (true);
}

void BrixelEditor::layoutNormal()
{
    const juce::ScopedLock renderLock (getGlRoot().getRenderLock());

    showSourceControls();
    m_mainGrid.setCellPlacement (2, 5, centre);
    m_mainGrid.setComponent (2, 5, &m_btnTitle);
    m_mainGrid.setCellPlacement (1, 5, topCentre);
    m_mainGrid.setComponent (1, 5, &m_btnStartTest);
    m_mainGrid.setCellSpan (3, 5, 1, 2);
    m_mainGrid.setComponent (3, 5, &m_gainControlGrid);
    m_mainGrid.setCellSpan (2, 1, 1, 3);
    m_mainGrid.setComponent (2, 1, &m_levelMeterGrid);

    m_gainControlGrid.setComponent (5, 0, &m_btnPivloGain);
    m_gainControlGrid.setComponent (5, 1, &m_btnPivloGainLabel);
    m_gainControlGrid.setCellPlacement (5, 1, topCentre);

    m_levelMeterGrid.setComponent (1, 0, m_meters[0].get());
    m_levelMeterGrid.setComponent (3, 0, m_meters[2].get());
    m_levelMeterGrid.setComponent (5, 0, m_meters[1].get());
    m_levelMeterGrid.setComponent (7, 0, m_meters[3].get());

    m_selector.setDimmed (false);

    m_shownScreen = BrixelProcessor::Screen::normal;
}

void BrixelEditor::layoutTest()
{
    const juce::ScopedLock renderLock (getGlRoot().getRenderLock());

    m_textNumOfVotes.setText (juce::String (m_brixel.getTotalVotes()), allStates);

    m_mainGrid.setComponent (1, 3, &m_btnSelectX);
    m_mainGrid.setComponent (3, 3, &m_btnSelectY);
    m_mainGrid.setComponent (2, 1, &m_chooseButtonGrid);
    m_mainGrid.setComponent (1, 5, &m_btnRevealResults);
    m_mainGrid.resetSpans (3, 5, 1, 1);
    m_mainGrid.setCellPlacement (3, 5, topCentre);
    m_mainGrid.setComponent (3, 5, &m_btnCancelTest);

    m_chooseButtonGrid.setCellPlacement (1, 0, centre);
    m_chooseButtonGrid.setComponent (1, 0, &m_textNumOfVotes);
    m_chooseButtonGrid.setComponent (1, 2, &m_btnChoose);
    m_chooseButtonGrid.setCellPlacement (0, 2, middleLeft);
    m_chooseButtonGrid.setCellPlacement (2, 2, middleRight);
    m_chooseButtonGrid.setComponent (0, 2, m_lines[2].get());
    m_chooseButtonGrid.setComponent (2, 2, m_lines[3].get());
    m_lines[2]->setVisible (false);
    m_lines[3]->setVisible (false);

    setDisplayBackgroundText (testInProgressText);
    m_selector.setVisible (false);
    m_btnNameDisplay.setVisible (false);

    m_shownScreen = BrixelProcessor::Screen::test;
    updateMarkers();
}

void BrixelEditor::layoutReveal (bool selectWinner)
{
    {
        const juce::ScopedLock renderLock (getGlRoot().getRenderLock());

        showSourceControls();
        m_mainGrid.setComponent (1, 5, &m_btnResumeTest);
        m_mainGrid.setComponent (3, 5, &m_btnEndTest);
        m_mainGrid.setComponent (2, 1, &m_statisticsGrid);

        m_statisticsGrid.setComponent (1, 0, &m_textStats_A);
        m_statisticsGrid.setComponent (3, 0, &m_textStats_B);
        m_statisticsGrid.setCellPlacement (2, 2, centre);
        m_statisticsGrid.setComponent (2, 2, &m_textStatistics);
        m_statisticsGrid.setCellPlacement (0, 2, middleLeft);
        m_statisticsGrid.setCellPlacement (4, 2, middleRight);
        m_statisticsGrid.setComponent (0, 2, m_lines[4].get());
        m_statisticsGrid.setComponent (4, 2, m_lines[5].get());

        m_selector.setDimmed (true);
        updateStatistics();
        m_shownScreen = BrixelProcessor::Screen::reveal;
    }

    if (! selectWinner)
        return;

    // The winner plays, through its own button, so that the lit button is
    // what is heard; a tie changes nothing.
    const auto tally = BrixelVoteStatistics::compute (m_brixel.getTotalVotes(), m_brixel.getVotesA(), m_brixel.getVotesB());
    if (tally.percentA == tally.percentB)
        return;

    // As a click on it: the value goes to ToggleAB even when the button
    // still shows the parameter's value from before the last refresh.
    auto& winner = tally.percentA > tally.percentB ? m_btnSelectA : m_btnSelectB;
    showChoice (m_btnSelectA, m_btnSelectB, &winner == &m_btnSelectB);
    controlValueChanged (&winner);
}

void BrixelEditor::layoutScreen (BrixelProcessor::Screen screen)
{
    // Each screen is built on the one before it, as the buttons lead there.
    layoutNormal();
    if (screen != BrixelProcessor::Screen::normal)
        layoutTest();
    if (screen == BrixelProcessor::Screen::reveal)
        layoutReveal (false);
}

void BrixelEditor::updateStatistics()
{
    const int total = m_brixel.getTotalVotes();
    const auto tally = BrixelVoteStatistics::compute (total, m_brixel.getVotesA(), m_brixel.getVotesB());

    const juce::ScopedLock renderLock (getGlRoot().getRenderLock());
    m_textNumOfVotes.setText (juce::String (total), allStates);

    if (! tally.hasVotes)
    {
        m_lines[4]->setVisible (false);
        m_lines[5]->setVisible (false);
        for (auto* text : { &m_textStatistics, &m_textStats_A, &m_textStats_B })
            text->setText ("-", allStates);
        m_textStatistics.setFont (&m_bigLetterFont);
        return;
    }

    m_textStats_A.setText (juce::String (m_brixel.getVotesA()), allStates);
    m_textStats_B.setText (juce::String (m_brixel.getVotesB()), allStates);
    m_textStatistics.setText (juce::String (tally.shownPercent) + "%", allStates);
    const bool full = tally.percentA == 100 || tally.percentB == 100;
    m_textStatistics.setFont (full ? &m_textFont44 : &m_bigLetterFont);
    m_lines[4]->setVisible (tally.markA);
    m_lines[5]->setVisible (tally.markB);
}

void BrixelEditor::updateMarkers()
{
    // The marker under the letter that plays, while X and Y are up.
    const bool testShown = m_shownScreen == BrixelProcessor::Screen::test;
    const bool yPlays = m_brixel.getParameterRecord (BrixelParam::toggleXY).value != 0.0f;
    m_lines[2]->setVisible (testShown && ! yPlays);
    m_lines[3]->setVisible (testShown && yPlays);
}

void BrixelEditor::flashTestButtons()
{
    constexpr float step = 0.08f;
    for (auto* button : { (ZuJuceButton*) &m_btnSelectX, (ZuJuceButton*) &m_btnSelectY, (ZuJuceButton*) &m_btnChoose })
        button->startFlash (step, step);
}

//==============================================================================
void BrixelEditor::resized()
{
    m_mainGrid.setBounds (getBounds());
    BrixelEditorBase::resized();
}

std::pair<ZuJuceRoundedRadioButton*, ZuJuceRoundedRadioButton*> BrixelEditor::getChoicePair (const ZuJuceControl* control) noexcept
{
    if (control == &m_btnSelectA || control == &m_btnSelectB)
        return { &m_btnSelectA, &m_btnSelectB };
    if (control == &m_btnSelectX || control == &m_btnSelectY)
        return { &m_btnSelectX, &m_btnSelectY };
    return { nullptr, nullptr };
}

void BrixelEditor::showChoice (ZuJuceRoundedRadioButton& first, ZuJuceRoundedRadioButton& second, bool secondChosen)
{
    // The buttons light by index: the second's is 1.
    const float shown = secondChosen ? 0.001f : 0.0f;
    first.setValue (shown, false);
    second.setValue (shown, false);
}

void BrixelEditor::showChoices()
{
    // Any value but 0 selects the second of a pair: shown as index 1, so
    // that the lit button is what plays.
    for (auto* first : { &m_btnSelectA, &m_btnSelectX })
        if (first->getValue() != 0.0f && first->getValue() != 0.001f)
        {
            const auto pair = getChoicePair (first);
            showChoice (*pair.first, *pair.second, true);
        }
}

void BrixelEditor::updateProductLocked()
{
    showChoices();

    const auto& endTest = m_brixel.getParameterRecord (BrixelParam::endTest);
    // Only when the test is really over: a reopened editor sees every value changed.
    if (endTest.changed != 0 && endTest.value == 0.0f && m_brixel.getScreen() == BrixelProcessor::Screen::normal
        && m_shownScreen != BrixelProcessor::Screen::normal)
    {
        updateStatistics();
        layoutNormal();
    }

    const auto& choose = m_brixel.getParameterRecord (BrixelParam::choose);
    if (choose.changed != 0 && choose.value == 0.0f && m_shownScreen == BrixelProcessor::Screen::test)
    {
        updateStatistics();
        flashTestButtons();
    }

    updateMarkers();

    if (m_brixel.hasANameChanged())
    {
        m_btnNameDisplay.setText (m_brixel.getAName());
        m_brixel.clearANameChanged();
    }
}

void BrixelEditor::updateSelector()
{
    juce::StringArray names;
    int selected = 0;
    {
        const juce::ScopedLock hubLock (m_brixel.getHubLock());
        names = m_brixel.getConnectionNames();
        const auto& ids = m_brixel.getConnectionIds();
        const int linked = m_brixel.getLinkedId();
        for (int j = 0; j < ids.size(); ++j)
            if (ids.getUnchecked (j) == linked)
                selected = j;
    }

    if (names != m_shownConnectionNames)
    {
        m_selector.setItems (names, 0);
        m_shownConnectionNames = names;
    }

    const float value = (float) juce::jmin (selected, 1000) / 1000.0f;
    if (m_selector.getValue() != value)
        m_selector.setValue (value, false);
}

void BrixelEditor::updateDimming()
{
    const bool unlinked = m_brixel.getLinkedId() == -1;
    const bool shuffling = m_brixel.isShuffleActive();

    m_btnStartTest.setDimmed (unlinked);
    m_btnSelectA.setDimmed (unlinked);
    m_btnSelectB.setDimmed (unlinked);
    m_btnChoose.setDimmed (shuffling);
    m_btnSelectX.setDimmed (shuffling);
    m_btnSelectY.setDimmed (shuffling);
}

void BrixelEditor::updateProductDisplay()
{
    updateSelector();
    updateDimming();
}

void BrixelEditor::controlValueChanged (ZuJuceControl* control)
{
    // A pair's second choice (B, Y) goes to its parameter as 1.0, as hosts
    // and the processor write it: a host draws 0.001 next to 0 (A).
    const auto pair = getChoicePair (control);
    if (pair.first != nullptr && control->getValue() != 0.0f)
        control->setValue (1.0f, false);

    BrixelEditorBase::controlValueChanged (control);
    if (control == nullptr)
        return;

    if (pair.first != nullptr)
        showChoice (*pair.first, *pair.second, control->getValue() != 0.0f);

    const bool released = control->getValue() == 0.0f;

    if (control == &m_selector)
    {
        const int index = (int) (m_selector.getValue() * 1000.0f + 0.5f);
        if (index >= 0)
            m_brixel.selectConnection (juce::jmin (index, 1000));
    }
    else if ((control == &m_btnStartTest || control == &m_btnResumeTest) && released)
    {
        // The processor has drawn the round's assignment on this release.
        layoutTest();
    }
    else if (control == &m_btnRevealResults && released)
    {
        layoutReveal (true);
    }
    else if (control == &m_btnNameDisplay)
    {
        m_brixel.setAName (m_btnNameDisplay.getText());
    }
}

//==============================================================================
void BrixelEditor::addProductOptions (ZuJuceMenu& menu)
{
    menu.addSelectorItem ("Host Supports Timecode", BrixelParam::useTimestampedAudio, { "Detect", "Off", "On" });
}

void BrixelEditor::addProductItemsAfterCredits (ZuJuceMenu& menu)
{
    menu.addSpace (19);
    menu.addTextItem ("Special thanks to every blind listener", 13);
}
