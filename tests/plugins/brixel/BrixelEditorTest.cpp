// Brixel64's editor in-process: a seeded processor on the stand-in hub with
// fake Pivlo64 instances; GL calls go to a recorder, so no window is needed.

#include "BrixelEditor.h"
#include "BrixelHubTestSupport.h"

#include <ZuControlTestSupport.h>
#include <ZuOglRecorder.h>
#include <editor/menu/ZuJuceMenu.h>

#include <gtest/gtest.h>

using brixel::test::FakePivlo;
using namespace zu::test;
using Screen = BrixelProcessor::Screen;

namespace
{
constexpr std::uint64_t seed = 0x5eed;

class BrixelEditorTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { installTestHub(); }

    void SetUp() override
    {
        processor = std::make_unique<BrixelProcessor>();
        processor->setRateAndBufferSizeDetails (48000.0, 512);
        processor->prepareToPlay (48000.0, 512);
        processor->setBlindTestSeed (seed);
    }

    void TearDown() override
    {
        editor.reset();
        processor.reset();
    }

    void open()
    {
        editor.reset (dynamic_cast<BrixelEditor*> (processor->createEditor()));
        ASSERT_NE (editor, nullptr);
        gl.setCurrentContext (&editor->getGlRoot().getContext());
    }

    /** The processor's timer tick, then the editor's (with a GUI refresh when asked). */
    void tick (bool refresh = false)
    {
        processor->timerCallback();
        if (refresh)
            processor->setGuiRefreshNeeded (true);
        editor->timerCallback();
    }

    /** A Pivlo on the hub, linked by the next tick. */
    void link()
    {
        pivlo = std::make_unique<FakePivlo> ("Pivlo Main");
        tick (true);
        ASSERT_EQ (processor->getLinkedId(), pivlo->getUniqueId());
    }

    /** A vote for the source that plays now (A or B), as Choose's release gives it. */
    void vote (bool forB)
    {
        processor->setParam (BrixelParam::toggleAB, forB ? 1.0f : 0.0f);
        processor->setParam (BrixelParam::choose, 1.0f);
        processor->setParam (BrixelParam::choose, 0.0f);
    }

    float value (int id) const { return processor->getParameterRecord (id).value; }

    juce::Component* cell (ZuJuceGridComponent& grid, int column, int row) { return grid.getComponent (column, row); }

    /** The cells every screen changes, as (grid, column, row) -> component. */
    void expectNormalCells()
    {
        auto& main = editor->getMainGrid();
        EXPECT_EQ (cell (main, 1, 3), &editor->getButtonA());
        EXPECT_EQ (cell (main, 3, 3), &editor->getButtonB());
        EXPECT_EQ (cell (main, 1, 1), &editor->getNameField());
        EXPECT_EQ (cell (main, 3, 1), &editor->getSelector());
        EXPECT_EQ (cell (main, 2, 5), &editor->getTitle());
        EXPECT_EQ (cell (main, 1, 5), &editor->getStartTestButton());
        EXPECT_EQ (cell (main, 3, 5), &editor->getGainControlGrid());
        EXPECT_EQ (cell (main, 2, 1), &editor->getLevelMeterGrid());
        EXPECT_EQ (main.getCellSpan (3, 5), juce::Point<int> (1, 2));
        EXPECT_EQ (cell (editor->getGainControlGrid(), 5, 0), &editor->getTrim());
        EXPECT_EQ (cell (editor->getGainControlGrid(), 5, 1), &editor->getTrimLabel());
        auto& meters = editor->getLevelMeterGrid();
        EXPECT_EQ (cell (meters, 1, 0), &editor->getMeterDisplay (0));
        EXPECT_EQ (cell (meters, 3, 0), &editor->getMeterDisplay (2));
        EXPECT_EQ (cell (meters, 5, 0), &editor->getMeterDisplay (1));
        EXPECT_EQ (cell (meters, 7, 0), &editor->getMeterDisplay (3));
        EXPECT_TRUE (editor->getNameField().isVisible());
        EXPECT_TRUE (editor->getSelector().isVisible());
        EXPECT_EQ (editor->getNameBackground().getText(), "");
    }

    void expectTestCells()
    {
        auto& main = editor->getMainGrid();
        EXPECT_EQ (cell (main, 1, 3), &editor->getButtonX());
        EXPECT_EQ (cell (main, 3, 3), &editor->getButtonY());
        EXPECT_EQ (cell (main, 2, 1), &editor->getChooseButtonGrid());
        EXPECT_EQ (cell (main, 1, 5), &editor->getRevealButton());
        EXPECT_EQ (cell (main, 3, 5), &editor->getCancelButton());
        EXPECT_EQ (main.getCellSpan (3, 5), juce::Point<int> (1, 1));
        auto& choose = editor->getChooseButtonGrid();
        EXPECT_EQ (cell (choose, 1, 0), &editor->getVoteCount());
        EXPECT_EQ (cell (choose, 1, 2), &editor->getChooseButton());
        EXPECT_EQ (cell (choose, 0, 2), &editor->getLine (2));
        EXPECT_EQ (cell (choose, 2, 2), &editor->getLine (3));
        EXPECT_FALSE (editor->getNameField().isVisible());
        EXPECT_FALSE (editor->getSelector().isVisible());
        EXPECT_EQ (editor->getNameBackground().getText(), "Test in progress ");
        EXPECT_EQ (editor->getSelectorBackground().getText(), "Test in progress ");
        // Nothing on the test screen tells A from B.
        EXPECT_EQ (editor->getButtonA().getParentComponent(), nullptr);
        EXPECT_EQ (editor->getButtonB().getParentComponent(), nullptr);
    }

    void expectRevealCells()
    {
        auto& main = editor->getMainGrid();
        EXPECT_EQ (cell (main, 1, 3), &editor->getButtonA());
        EXPECT_EQ (cell (main, 3, 3), &editor->getButtonB());
        EXPECT_EQ (cell (main, 1, 1), &editor->getNameField());
        EXPECT_EQ (cell (main, 3, 1), &editor->getSelector());
        EXPECT_EQ (cell (main, 1, 5), &editor->getResumeButton());
        EXPECT_EQ (cell (main, 3, 5), &editor->getEndButton());
        EXPECT_EQ (cell (main, 2, 1), &editor->getStatisticsGrid());
        auto& stats = editor->getStatisticsGrid();
        EXPECT_EQ (cell (stats, 1, 0), &editor->getStatsA());
        EXPECT_EQ (cell (stats, 3, 0), &editor->getStatsB());
        EXPECT_EQ (cell (stats, 2, 2), &editor->getStatisticsText());
        EXPECT_EQ (cell (stats, 0, 2), &editor->getLine (4));
        EXPECT_EQ (cell (stats, 4, 2), &editor->getLine (5));
        EXPECT_TRUE (editor->getSelector().isDimmed());
        EXPECT_EQ (editor->getSelector().getDrawAlpha(), 1.0f) << "never drawn dimmed";
    }

    ZuOglRecorder gl;
    ZuOglFunctions::ScopedBinding binding { gl };
    std::unique_ptr<BrixelProcessor> processor;
    std::unique_ptr<FakePivlo> pivlo;
    std::unique_ptr<BrixelEditor> editor;
};

/** The draws a processor with this seed makes: true means B. */
std::vector<bool> drawsOf (std::uint64_t s, int n)
{
    BrixelRandom random (s);
    std::vector<bool> draws;
    for (int i = 0; i < n; ++i)
        draws.push_back (random.nextBool());
    return draws;
}
} // namespace

//==============================================================================
TEST_F (BrixelEditorTest, TracksFillTheWindowAndEachScreenHasItsCells)
{
    open();
    EXPECT_TRUE (processor->hasEditor());
    EXPECT_EQ (editor->getWidth(), 535);
    EXPECT_EQ (editor->getHeight(), 267);
    EXPECT_EQ (editor->getMainGrid().getBounds(), juce::Rectangle<int> (0, 0, 535, 267));

    EXPECT_EQ (editor->getButtonA().getBounds(), juce::Rectangle<int> (38, 83, 150, 81));
    EXPECT_EQ (editor->getButtonB().getBounds(), juce::Rectangle<int> (347, 83, 150, 81));
    EXPECT_EQ (editor->getStartTestButton().getBounds().getCentre(), juce::Point<int> (113, 215));
    EXPECT_EQ (editor->getLevelMeterGrid().getBounds(), juce::Rectangle<int> (188, 29, 159, 135));
    EXPECT_EQ (editor->getTrim().getWidth(), 60);
    EXPECT_EQ (editor->getTitle().getBounds(), juce::Rectangle<int> (209, 191, 117, 48));
    EXPECT_EQ (editor->getResizeCorner().getParentComponent(), nullptr) << "never shown";
    EXPECT_EQ (editor->getLine (0).getParentComponent(), nullptr);
    EXPECT_EQ (editor->getLine (1).getParentComponent(), nullptr);
    expectNormalCells();

    link();
    click (editor->getStartTestButton());
    EXPECT_EQ (editor->getShownScreen(), Screen::test);
    expectTestCells();
    EXPECT_EQ (editor->getCancelButton().getBounds().getCentre(), juce::Point<int> (422, 215));

    click (editor->getRevealButton());
    EXPECT_EQ (editor->getShownScreen(), Screen::reveal);
    expectRevealCells();

    click (editor->getEndButton());
    tick (true);
    EXPECT_EQ (editor->getShownScreen(), Screen::normal);
    expectNormalCells();
    EXPECT_EQ (editor->getButtonA().getBounds(), juce::Rectangle<int> (38, 83, 150, 81));
}

TEST_F (BrixelEditorTest, MetersShowTheProcessorsObserversWithTheirScale)
{
    open();
    // Left to right A 0, A 1, B 0, B 1: columns 1, 3, 5 and 7 of the meter grid.
    const int xOf[] = { 31, 102, 43, 114 };
    for (int k = 0; k < 4; ++k)
    {
        auto& meter = editor->getMeterDisplay (k);
        SCOPED_TRACE (k);
        EXPECT_EQ (meter.getName(), "Scalable level meter");
        EXPECT_EQ (meter.getObserver().get(), processor->getMeter (k).get());
        EXPECT_NEAR (processor->getMeter (k)->getFallRateDbPerSecond(), 13.333333f, 1e-4f);
        EXPECT_EQ (meter.getMaxDb(), 0.0f);
        EXPECT_EQ (meter.getStepDb(), 0.5f);
        EXPECT_EQ (meter.getOrientation(), ZuJuceDynamicDisplayLevelMeter::vertical);
        EXPECT_EQ (meter.getLabelMarks(), juce::Array<int> ({ 0, -3, -6, -9, -12, -15, -18, -21, -24 }));
        EXPECT_EQ (meter.getLabelStyle().shown, k == 3);
        EXPECT_EQ (meter.getLabelStyle().distance, k == 3 ? 30 : 10);
        const auto ticks = meter.getTickStyle();
        EXPECT_EQ (ticks.sides[ZuJuceScalableDynamicDisplayLevelMeter::TickStyle::innerLeft], k == 3);
        EXPECT_EQ (ticks.sides[ZuJuceScalableDynamicDisplayLevelMeter::TickStyle::innerRight], k == 0);
        EXPECT_EQ (ticks.colour, 0xff969696u);
        EXPECT_EQ (meter.getBounds(), juce::Rectangle<int> (xOf[k], 0, 10, 135));
    }
}

TEST_F (BrixelEditorTest, TheRevealShowsTheTallyAndSelectsTheWinner)
{
    struct Case
    {
        int votesA, votesB;
        const char* shown;
        bool markA, markB, font44;
    };
    const Case cases[] = {
        { 0, 0, "-", false, false, false },
        { 7, 3, "70%", true, false, false },
        { 2, 1, "67%", true, false, false },
        { 1, 1, "50%", true, true, false },
        { 5, 3, "63%", true, false, false },
        { 0, 4, "100%", false, true, true },
        { 6, 0, "100%", true, false, true },
    };

    open();
    link();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.votesA) + " of " + juce::String (c.votesA + c.votesB));
        click (editor->getStartTestButton());
        tick (true);
        for (int i = 0; i < c.votesA; ++i)
            vote (false);
        for (int i = 0; i < c.votesB; ++i)
            vote (true);
        tick (true);
        EXPECT_EQ (editor->getVoteCount().getText(), juce::String (c.votesA + c.votesB));

        // Before the reveal, the side that plays is the last vote's: set it
        // against the winner, so that only the reveal can select the winner.
        const bool bWins = c.votesB > c.votesA;
        processor->setParam (BrixelParam::toggleAB, bWins ? 0.0f : 1.0f);
        const float before = value (BrixelParam::toggleAB);
        click (editor->getRevealButton());

        const bool hasVotes = c.votesA + c.votesB > 0;
        EXPECT_EQ (editor->getStatisticsText().getText(), c.shown);
        EXPECT_EQ (editor->getStatsA().getText(), hasVotes ? juce::String (c.votesA) : "-");
        EXPECT_EQ (editor->getStatsB().getText(), hasVotes ? juce::String (c.votesB) : "-");
        EXPECT_EQ (editor->getLine (4).isVisible(), c.markA);
        EXPECT_EQ (editor->getLine (5).isVisible(), c.markB);
        EXPECT_EQ (editor->getStatisticsText().getFont(), c.font44 ? &editor->getTextFont44() : &editor->getBigLetterFont());

        // The lit button is what plays: the winner; a tie leaves the choice alone.
        if (c.votesA == c.votesB)
        {
            EXPECT_EQ (value (BrixelParam::toggleAB), before);
        }
        else
        {
            EXPECT_EQ (value (BrixelParam::toggleAB) != 0.0f, bWins);
            EXPECT_EQ (processor->isBSelected(), bWins);
            EXPECT_EQ (editor->getButtonA().isLit(), ! bWins);
            EXPECT_EQ (editor->getButtonB().isLit(), bWins);
        }

        click (editor->getEndButton());
        tick (true);
        ASSERT_EQ (editor->getShownScreen(), Screen::normal);
        ASSERT_EQ (processor->getTotalVotes(), 0);
    }
}

TEST_F (BrixelEditorTest, WithoutAPivloOnlyNotConnectedIsListedAndTheTestIsDimmed)
{
    open();
    tick (true);
    EXPECT_EQ (editor->getSelector().getNumItems(), 1);
    EXPECT_EQ (editor->getSelector().getSelectedItemText(), "Not Connected");
    EXPECT_EQ (editor->getSelector().getValue(), 0.0f);

    EXPECT_TRUE (editor->getStartTestButton().isDimmed());
    EXPECT_TRUE (editor->getButtonA().isDimmed());
    EXPECT_TRUE (editor->getButtonB().isDimmed());
    EXPECT_LT (editor->getStartTestButton().getDrawAlpha(), 1.0f) << "drawn dimmed";
    EXPECT_LT (editor->getButtonB().getDrawAlpha(), 1.0f) << "drawn dimmed";
    EXPECT_EQ (editor->getButtonA().getDrawAlpha(), 1.0f) << "A keeps its colours";

    click (editor->getStartTestButton());
    EXPECT_EQ (editor->getShownScreen(), Screen::normal) << "no test without B";

    // Two Pivlos: the next tick links the first; the selector follows.
    FakePivlo first ("Pivlo One"), second ("Pivlo Two");
    tick (true);
    EXPECT_EQ (processor->getLinkedId(), first.getUniqueId());
    EXPECT_EQ (editor->getSelector().getNumItems(), 3);
    EXPECT_EQ (editor->getSelector().getSelectedItemText(), "Pivlo One");
    EXPECT_FALSE (editor->getStartTestButton().isDimmed());
    EXPECT_FALSE (editor->getButtonB().isDimmed());

    // Choosing an entry links it; "Not Connected" unlinks, and the next tick links the first again.
    editor->getSelector().setValue (0.002f, true);
    EXPECT_EQ (processor->getLinkedId(), second.getUniqueId());
    tick();
    EXPECT_EQ (editor->getSelector().getSelectedItemText(), "Pivlo Two");
    editor->getSelector().setValue (0.0f, true);
    EXPECT_EQ (processor->getLinkedId(), -1);
    tick();
    EXPECT_EQ (processor->getLinkedId(), first.getUniqueId());
    EXPECT_EQ (editor->getSelector().getSelectedItemText(), "Pivlo One");
}

TEST_F (BrixelEditorTest, CancelTakesEffectAtTheNextTickAndResumeDrawsOnce)
{
    const auto draws = drawsOf (seed, 3);
    open();
    link();

    click (editor->getStartTestButton());
    tick (true);
    EXPECT_EQ (value (BrixelParam::toggleAB) != 0.0f, draws[0]) << "the test's first draw";

    click (editor->getCancelButton());
    EXPECT_EQ (editor->getShownScreen(), Screen::test) << "not at once";
    tick (true);
    EXPECT_EQ (editor->getShownScreen(), Screen::normal);
    expectNormalCells();

    click (editor->getStartTestButton());
    tick (true);
    EXPECT_EQ (value (BrixelParam::toggleAB) != 0.0f, draws[1]);
    click (editor->getRevealButton());
    click (editor->getResumeButton());
    EXPECT_EQ (editor->getShownScreen(), Screen::test);
    expectTestCells();
    tick (true);
    EXPECT_EQ (value (BrixelParam::toggleAB) != 0.0f, draws[2]) << "Resume: the processor's one next draw";
    EXPECT_EQ (processor->isBSelected(), draws[2]);
}

TEST_F (BrixelEditorTest, TheXAndYMarkerFollowsTheLetterThatPlays)
{
    open();
    link();
    click (editor->getStartTestButton());
    tick (true);
    EXPECT_TRUE (editor->getLine (2).isVisible());
    EXPECT_FALSE (editor->getLine (3).isVisible());

    click (editor->getButtonY());
    EXPECT_EQ (value (BrixelParam::toggleXY), 1.0f);
    tick (true);
    EXPECT_FALSE (editor->getLine (2).isVisible());
    EXPECT_TRUE (editor->getLine (3).isVisible());

    click (editor->getChooseButton());
    tick (true);
    EXPECT_EQ (editor->getVoteCount().getText(), "1");
    EXPECT_TRUE (editor->getChooseButton().isFlashing());
}

TEST_F (BrixelEditorTest, TheNameFieldShowsSelfTakesEditsAndShowsARestoredName)
{
    open();
    EXPECT_EQ (editor->getNameField().getText(), "Self");
    EXPECT_EQ (processor->getAName(), "");

    editor->getNameField().editFinished ("Mix bus");
    EXPECT_EQ (processor->getAName(), "Mix bus");

    BrixelProcessor other;
    other.setAName ("Reference");
    juce::MemoryBlock state;
    other.getStateInformation (state);
    processor->setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (editor->getNameField().getText(), "Mix bus") << "not before the next update";
    tick (true);
    EXPECT_EQ (editor->getNameField().getText(), "Reference");
    EXPECT_FALSE (processor->hasANameChanged());
}

TEST_F (BrixelEditorTest, TheOptionsRowSetsTheTimestampedPull)
{
    open();
    editor->addProductOptions (editor->getMenu());

    ZuJuceSelectorControl* row = nullptr;
    for (auto* child : editor->getGlRoot().getChildren())
        if (auto* selector = dynamic_cast<ZuJuceSelectorControl*> (child))
            if (selector->getParameterId() == BrixelParam::useTimestampedAudio)
                row = selector;
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (row->getNumItems(), 3);

    row->setValue (0.002f, true);
    EXPECT_EQ (value (BrixelParam::useTimestampedAudio), 0.002f);
    EXPECT_TRUE (processor->usesTimestampedPull());
    row->setValue (0.001f, true);
    EXPECT_FALSE (processor->usesTimestampedPull());
    EXPECT_TRUE (editor->hasProfilingOptions());
}

TEST_F (BrixelEditorTest, TheLitButtonIsWhatPlaysForEveryValue)
{
    // Any value but 0 is B (or Y): the processor, hosts and the buttons write 1.0.
    open();
    const std::tuple<int, float, bool> cases[] = {
        { BrixelParam::toggleAB, 1.0f, true },
        { BrixelParam::toggleAB, 0.0f, false },
        { BrixelParam::toggleAB, 0.5f, true },
        { BrixelParam::toggleXY, 1.0f, true },
        { BrixelParam::toggleXY, 0.0f, false },
    };
    for (const auto& [id, v, second] : cases)
    {
        SCOPED_TRACE (juce::String (id) + " at " + juce::String (v));
        processor->setParam (id, v);
        tick (true);
        auto& first = id == BrixelParam::toggleAB ? editor->getButtonA() : editor->getButtonX();
        auto& other = id == BrixelParam::toggleAB ? editor->getButtonB() : editor->getButtonY();
        EXPECT_EQ (first.isLit(), ! second);
        EXPECT_EQ (other.isLit(), second);
        EXPECT_EQ (value (id), v) << "the parameter keeps its value";
    }
}

TEST_F (BrixelEditorTest, AClickOnAPairWritesZeroOrOneAndLightsItsChoiceAtOnce)
{
    open();
    link();
    auto* hostToggle = processor->getParameters()[BrixelParam::toggleAB];

    struct Step
    {
        const char* name;
        bool clickSecond;
        float written;
    };
    const Step steps[] = {
        { "B", true, 1.0f },
        { "B again: it switches off to A", true, 0.0f },
        { "A while lit: it switches off to B", false, 1.0f },
        { "B while lit", true, 0.0f },
        { "A while lit again", false, 1.0f },
    };
    for (const bool testScreen : { false, true })
    {
        if (testScreen)
        {
            click (editor->getStartTestButton());
            tick (true);
            processor->setParam (BrixelParam::toggleXY, 0.0f);
            tick (true);
        }
        auto& first = testScreen ? editor->getButtonX() : editor->getButtonA();
        auto& second = testScreen ? editor->getButtonY() : editor->getButtonB();
        const int id = testScreen ? BrixelParam::toggleXY : BrixelParam::toggleAB;

        for (const auto& step : steps)
        {
            SCOPED_TRACE (juce::String (testScreen ? "X and Y, " : "A and B, ") + step.name);
            click (step.clickSecond ? second : first);
            EXPECT_EQ (value (id), step.written);
            if (! testScreen)
            {
                EXPECT_EQ (hostToggle->getValue(), step.written) << "what a host draws and saves";
            }
            const bool secondChosen = step.written != 0.0f;
            EXPECT_EQ (second.isLit(), secondChosen) << "at once";
            EXPECT_EQ (first.isLit(), ! secondChosen) << "at once";
            tick (true);
            EXPECT_EQ (second.isLit(), secondChosen) << "after the refresh";
            EXPECT_EQ (first.isLit(), ! secondChosen) << "after the refresh";
        }
    }
}

TEST_F (BrixelEditorTest, TrimTextIsReadAsDecibels)
{
    const std::pair<const char*, float> cases[] = {
        { "0", 0.5f },
        { "3", 0.65f },
        { "-10", 0.0f },
        { "10", 1.0f },
        { " -4.5 dB", 0.275f },
        { "25", 1.0f },
        { "-80", 0.0f },
        { "loud", 0.5f },
        { "", 0.5f },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_NEAR (BrixelEditor::pivloGainFromText (text), expected, 1e-6f) << text;
}

TEST_F (BrixelEditorTest, AReopenedEditorShowsTheScreenTheTestIsIn)
{
    open();
    link();
    click (editor->getStartTestButton());
    tick (true);
    const float playing = value (BrixelParam::toggleAB);

    // Closed and reopened during the test: the test screen, with no A or B on it.
    editor.reset();
    open();
    EXPECT_EQ (processor->getScreen(), Screen::test);
    EXPECT_EQ (editor->getShownScreen(), Screen::test);
    expectTestCells();
    tick (true);
    EXPECT_EQ (editor->getShownScreen(), Screen::test) << "the first refresh keeps it";

    // On the reveal screen: reopened, it stays there and does not change what plays.
    vote (playing != 0.0f);
    click (editor->getRevealButton());
    const float revealed = value (BrixelParam::toggleAB);
    processor->setParam (BrixelParam::toggleAB, revealed != 0.0f ? 0.0f : 0.001f); // the listener switched
    editor.reset();
    open();
    tick (true);
    EXPECT_EQ (editor->getShownScreen(), Screen::reveal);
    expectRevealCells();
    EXPECT_EQ (value (BrixelParam::toggleAB) != 0.0f, revealed == 0.0f);

    click (editor->getEndButton());
    tick (true);
    EXPECT_EQ (processor->getScreen(), Screen::normal);
    editor.reset();
    open();
    expectNormalCells();
}
