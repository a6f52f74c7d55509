// Brixel64's editor as a user meets it: both bundles in one host with the
// stand-in hub, Brixel64's editor in a window of the host (EditorWindow), the
// mouse and keyboard synthesised on the X server (EditorInput), its picture
// read back from the X server and saved under the build folder. After each
// click the host runs its message loop, rendering nothing, until the effect
// shows; every output block is then checked sample by sample.

#include "ZuEditorInput.h"
#include "ZuEditorWindow.h"
#include "ZuEndToEndFixture.h"
#include "ZuTextEditorTyping.h"

#include <ZuPictureProbes.h>

#include <limits>

using namespace zu::test;
using namespace zu::test::e2e;
using zu::host::EditorInput;
using zu::host::EditorWindow;
using zu::host::MusicSignal;
using zu::host::PluginHost;

namespace
{
const juce::File screenshots (ZU_SCREENSHOT_DIR);
// Clear of the windows that the other GUI suites open meanwhile: grabs read the screen.
const juce::Point<int> windowPosition { 40, 700 };

// Editor coordinates, from the editor's grid: A and X share the left cell,
// B and Y the right one; the command buttons sit under them.
const juce::Point<int> leftButton { 113, 123 }, rightButton { 422, 123 };
const juce::Point<int> leftProbe { 50, 95 }, rightProbe { 360, 95 };
const juce::Point<int> lowerLeftButton { 113, 215 }, lowerRightButton { 422, 215 };
const juce::Point<int> lowerLeftProbe { 70, 200 };
const juce::Point<int> chooseButton { 267, 122 }, chooseProbe { 228, 106 };
const juce::Point<int> trimCentre { 422, 203 };
const juce::Point<int> nameFieldCentre { 113, 45 }, selectorCentre { 422, 45 };
const juce::Point<int> awayFromControls { 20, 255 };
// In the End button (reveal screen), beside the trim (normal screen).
const juce::Point<int> endProbe { 380, 230 };
// Inside the trim's black box (normal screen), where the End button is lit or grey.
const juce::Point<int> trimProbe { 396, 196 };
const juce::Rectangle<int> trimTextArea { 394, 194, 56, 19 };
const juce::Rectangle<int> nameArea { 40, 31, 146, 29 };
const juce::Rectangle<int> voteCountArea { 222, 29, 92, 33 };
// The selector's open list: a row of 20 pixels each under it.
const juce::Rectangle<int> selectorListArea { 330, 62, 180, 60 };
// The markers: under X and Y on the test screen, under A and B on the reveal screen.
const juce::Rectangle<int> leftMarkerArea { 188, 112, 30, 18 }, rightMarkerArea { 316, 112, 32, 18 };

// The crossfade's weights in single precision against the expectation's in double.
constexpr float crossfadeTolerance = 1.0e-6f;

// The vote's fade down to silence and up again: 100 ms, within 12 blocks.
constexpr int shuffleBlocks = 12;

constexpr juce::uint32 lit = 0xe3d23c, unlit = 0x808080, marker = 0x0068b2;
// Under the pointer, a button that takes clicks is drawn lighter; a dimmed one is not.
constexpr juce::uint32 litHovered = 0xe8db63, unlitHovered = 0x999999;

bool isColour (const juce::Image& p, juce::Point<int> at, juce::uint32 rgb) { return isNear (p.getPixelAt (at.x, at.y), rgb, 2); }
bool hasMarker (const juce::Image& p, juce::Rectangle<int> area)
{
    return findPixel (p, area, [] (juce::Colour c) { return isNear (c, marker, 2); }).has_value();
}

class ZuEndToEndBrixelEditorTest : public EndToEndFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (EditorWindow::hasDisplay()) << "needs an X display: run under xvfb-run -a";
        EndToEndFixture::SetUp();
    }

    void TearDown() override
    {
        if (m_window != nullptr)
            m_window->close();
        m_window.reset();
    }

    /** A Pivlo64 on music and a Brixel64 on a bass line, linked, a few blocks
        rendered; a and b what the Brixel64 plays from each. */
    void startLinked()
    {
        pivlo = addPivlo (music);
        brixel = addBrixel (bass);
        ASSERT_TRUE (waitForLink (brixel, pivlo));
        m_session.renderBlocks (12);
    }

    /** Brixel64's editor in a window, once its buttons are drawn. */
    bool openEditor (const Instance& instance)
    {
        m_window = std::make_unique<EditorWindow> (*instance.plugin().instance, "Brixel64", windowPosition);
        if (! m_window->isOpen())
        {
            ADD_FAILURE() << m_window->getError();
            return false;
        }
        m_input = std::make_unique<EditorInput> ([w = m_window.get()] { return w->getEditor()->getScreenPosition(); });
        m_input->moveTo (awayFromControls);
        const auto drawn = grabUntil ("brixel-host-opened", [] (const juce::Image& p) {
            return isColour (p, leftProbe, lit) || isColour (p, leftProbe, unlit);
        });
        return drawn.isValid() && drawn.getWidth() == 535 && drawn.getHeight() == 267;
    }

    /** Grabs until the condition holds (the message loop runs meanwhile); the
        picture is saved as <name>.png. */
    juce::Image grabUntil (const juce::String& name, std::function<bool (const juce::Image&)> condition, int timeoutMs = 10000)
    {
        auto picture = m_window->grabWhenDrawn (timeoutMs);
        PluginHost::waitUntil ([&] { picture = m_window->grab(); return picture.isValid() && condition (picture); }, timeoutMs);
        save (picture, name);
        return picture;
    }

    /** A click, the pointer taken away again (hovered buttons are lighter). */
    void click (juce::Point<int> at)
    {
        m_input->click (at);
        m_input->moveTo (awayFromControls);
    }

    /** A user's click on a button: the pointer on it until the button shows
        that it takes the click (drawn hovered at probe, which a dimmed button
        never is), then the click, the pointer taken away again. Dimmed are
        the test buttons while no Pivlo64 is linked, Choose and X/Y while the
        vote's fade runs, until an editor tick sees it end. */
    ::testing::AssertionResult clickWhenReady (juce::Point<int> at, juce::Point<int> probe, const juce::String& name)
    {
        m_input->moveTo (at);
        const auto hovered = grabUntil (name + "-hovered", [&] (const juce::Image& p) {
            return isColour (p, probe, unlitHovered) || isColour (p, probe, litHovered);
        });
        if (! (isColour (hovered, probe, unlitHovered) || isColour (hovered, probe, litHovered)))
        {
            m_input->moveTo (awayFromControls);
            return ::testing::AssertionFailure() << name << " never showed that it takes clicks: "
                                                 << hovered.getPixelAt (probe.x, probe.y).toDisplayString (false);
        }
        click (at);
        return ::testing::AssertionSuccess();
    }

    /** The window now, saved as <name>.png. */
    juce::Image grabNow (const juce::String& name)
    {
        auto picture = m_window->grab();
        save (picture, name);
        return picture;
    }

    static void save (const juce::Image& picture, const juce::String& name)
    {
        EXPECT_TRUE (EditorWindow::savePng (picture, screenshots.getChildFile (name + ".png")));
    }

    static bool playsB (const Instance& brixel) { return PluginHost::getParameter (brixel.plugin(), toggleABName) != 0.0f; }

    /** Waits until "Toggle A and B" shows this source. */
    static bool waitForSource (const Instance& brixel, bool b)
    {
        return PluginHost::waitUntil ([&] { return playsB (brixel) == b; }, waitMs);
    }

    /** The next blocks: a crossfade from what plays to the other source, starting with the next block. */
    ::testing::AssertionResult checkSwitch (const Instance& brixel, const Expected& a, const Expected& b, bool toB, int numBlocks = 6)
    {
        return renderAndCheck (numBlocks, { { &brixel, crossfade (toB ? a : b, toB ? b : a, m_session.getPosition()) } }, crossfadeTolerance);
    }

    /** Renders blocks; the one expectation that every block matches sample
        for sample (-1 when none does, or both do). */
    int renderedOneOf (const Instance& brixel, const Expected& first, const Expected& second, int numBlocks = 4)
    {
        bool matchesFirst = true, matchesSecond = true;
        for (int i = 0; i < numBlocks; ++i)
        {
            const auto position = m_session.getPosition();
            m_session.renderBlock();
            matchesFirst = matchesFirst && blockMatches (brixel.output(), position, first, crossfadeTolerance);
            matchesSecond = matchesSecond && blockMatches (brixel.output(), position, second, crossfadeTolerance);
        }
        return matchesFirst == matchesSecond ? -1 : (matchesFirst ? 0 : 1);
    }

    const MusicSignal music = MusicSignal::arpeggio (sampleRate);
    const MusicSignal bass = MusicSignal::bassLine (sampleRate);
    const Expected a = delayed (bass), b = delayed (music);
    Instance pivlo, brixel;
    std::unique_ptr<EditorWindow> m_window;
    std::unique_ptr<EditorInput> m_input;
};
} // namespace

//==============================================================================
TEST_F (ZuEndToEndBrixelEditorTest, ClicksOnBAndACrossfadeFromTheNextBlock)
{
    startLinked();

    ASSERT_TRUE (openEditor (brixel));
    auto normal = grabUntil ("brixel-host-normal", [] (const juce::Image& p) { return isColour (p, rightProbe, unlit); });
    EXPECT_TRUE (isColour (normal, leftProbe, lit)) << "A lit: " << normal.getPixelAt (leftProbe.x, leftProbe.y).toDisplayString (false);
    EXPECT_TRUE (isColour (normal, rightProbe, unlit)) << "B unlit: " << normal.getPixelAt (rightProbe.x, rightProbe.y).toDisplayString (false);

    ASSERT_TRUE (clickWhenReady (rightButton, rightProbe, "brixel-host-b-click"));
    ASSERT_TRUE (waitForSource (brixel, true));
    EXPECT_EQ (PluginHost::getParameter (brixel.plugin(), toggleABName), 1.0f) << "B is 1, as hosts draw it";
    ASSERT_TRUE (checkSwitch (brixel, a, b, true));
    const auto onB = grabUntil ("brixel-host-b", [] (const juce::Image& p) { return isColour (p, rightProbe, lit) && isColour (p, leftProbe, unlit); });
    EXPECT_TRUE (isColour (onB, rightProbe, lit));
    EXPECT_TRUE (isColour (onB, leftProbe, unlit));

    ASSERT_TRUE (clickWhenReady (leftButton, leftProbe, "brixel-host-a-click"));
    ASSERT_TRUE (waitForSource (brixel, false));
    ASSERT_TRUE (checkSwitch (brixel, a, b, false));
}

// A host that sends "Toggle A and B" a value that is no number, or infinite,
// changes nothing, before the editor opens (the plug-in answers from a
// message thread of its own) and while it is open (from the host's run loop):
// the source plays on sample for sample, the host reads it back, the editor
// keeps it lit, and clicks on B and A switch the audio as before.
TEST_F (ZuEndToEndBrixelEditorTest, NonFiniteHostValuesLeaveTheSwitchToTheClicks)
{
    startLinked();
    const float values[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity() };
    auto sendNonFiniteValues = [&] (bool toB) {
        const float kept = toB ? 1.0f : 0.0f;
        for (const float value : values)
        {
            SCOPED_TRACE (value);
            ASSERT_TRUE (PluginHost::setParameter (brixel.plugin(), toggleABName, value));
            ASSERT_TRUE (m_session.renderUntil ([&] { return PluginHost::getParameter (brixel.plugin(), toggleABName) == kept; }, waitMs))
                << "the host reads " << PluginHost::getParameter (brixel.plugin(), toggleABName) << ", not " << kept;
        }
        ASSERT_TRUE (renderAndCheck (8, { { &brixel, toB ? b : a } }, crossfadeTolerance)) << (toB ? "B" : "A") << " plays on";
    };

    // The editor lights what plays, and only that.
    auto expectLit = [&] (bool onB, const juce::String& name) {
        const auto on = onB ? rightProbe : leftProbe, off = onB ? leftProbe : rightProbe;
        const auto picture = grabUntil (name, [&] (const juce::Image& p) { return isColour (p, on, lit) && isColour (p, off, unlit); });
        EXPECT_TRUE (isColour (picture, on, lit)) << (onB ? "B" : "A") << " lit: " << picture.getPixelAt (on.x, on.y).toDisplayString (false);
        EXPECT_TRUE (isColour (picture, off, unlit)) << (onB ? "A" : "B") << " unlit: " << picture.getPixelAt (off.x, off.y).toDisplayString (false);
    };

    sendNonFiniteValues (false);
    ASSERT_FALSE (HasFatalFailure());

    ASSERT_TRUE (openEditor (brixel));
    expectLit (false, "brixel-host-non-finite-a");

    ASSERT_TRUE (clickWhenReady (rightButton, rightProbe, "brixel-host-non-finite-b-click"));
    ASSERT_TRUE (waitForSource (brixel, true));
    ASSERT_TRUE (checkSwitch (brixel, a, b, true));

    sendNonFiniteValues (true);
    ASSERT_FALSE (HasFatalFailure());
    expectLit (true, "brixel-host-non-finite-b");

    ASSERT_TRUE (clickWhenReady (leftButton, leftProbe, "brixel-host-non-finite-a-click"));
    ASSERT_TRUE (waitForSource (brixel, false));
    ASSERT_TRUE (checkSwitch (brixel, a, b, false));
}

TEST_F (ZuEndToEndBrixelEditorTest, TheBlindTestFromTheEditor)
{
    startLinked();
    ASSERT_TRUE (openEditor (brixel));
    const auto normal = grabNow ("brixel-host-before-test-1");

    // Test: its screen, then one of the two draws plays, and the host's switch shows it.
    // What played before, read before the click: the plug-in hands its draw to
    // the host's switch at a tick of its own, which may come before the screen.
    const bool before = playsB (brixel);
    ASSERT_TRUE (clickWhenReady (lowerLeftButton, lowerLeftProbe, "brixel-host-start-test"));
    const auto testScreen = grabUntil ("brixel-host-test-started", [&] (const juce::Image& p) { return areasDiffer (normal, p, nameArea); });
    ASSERT_TRUE (areasDiffer (normal, testScreen, nameArea)) << "\"Test in progress \"";
    {
        // The new draw plays from the next block: the same source on, or a crossfade to the other.
        const auto stays = before ? b : a;
        const auto switches = crossfade (stays, before ? a : b, m_session.getPosition());
        const int heard = renderedOneOf (brixel, stays, switches);
        ASSERT_NE (heard, -1) << "one of the two draws, sample for sample";
        EXPECT_TRUE (waitForSource (brixel, heard == 0 ? before : ! before)) << "the host's switch shows the draw";
    }
    const auto xShown = grabUntil ("brixel-host-test", [] (const juce::Image& p) { return hasMarker (p, leftMarkerArea) && isColour (p, leftProbe, lit) && isColour (p, rightProbe, unlit); });
    EXPECT_TRUE (isColour (xShown, leftProbe, lit)) << "X lit";
    EXPECT_TRUE (isColour (xShown, rightProbe, unlit)) << "Y unlit";
    EXPECT_TRUE (hasMarker (xShown, leftMarkerArea));
    EXPECT_FALSE (hasMarker (xShown, rightMarkerArea));

    // Y: the other source, crossfaded from the next block; the marker moves.
    bool nowB = playsB (brixel);
    ASSERT_TRUE (clickWhenReady (rightButton, rightProbe, "brixel-host-y"));
    ASSERT_TRUE (waitForSource (brixel, ! nowB));
    ASSERT_TRUE (checkSwitch (brixel, a, b, ! nowB));
    const auto yShown = grabUntil ("brixel-host-test-y", [] (const juce::Image& p) { return hasMarker (p, rightMarkerArea) && isColour (p, rightProbe, lit) && isColour (p, leftProbe, unlit); });
    EXPECT_TRUE (isColour (yShown, rightProbe, lit)) << "Y lit";
    EXPECT_TRUE (isColour (yShown, leftProbe, unlit)) << "X unlit";
    EXPECT_FALSE (hasMarker (yShown, leftMarkerArea));

    ASSERT_TRUE (clickWhenReady (leftButton, leftProbe, "brixel-host-x"));
    ASSERT_TRUE (waitForSource (brixel, nowB));
    ASSERT_TRUE (checkSwitch (brixel, a, b, nowB));

    // Four votes: each counted on screen; after each fade-out one of the two draws plays, as the host's switch says.
    int votesForB = 0;
    for (int vote = 1; vote <= 4; ++vote)
    {
        SCOPED_TRACE (vote);
        votesForB += playsB (brixel) ? 1 : 0;
        const auto beforeVote = grabNow ("brixel-host-before-vote-" + juce::String (vote));
        auto isCounted = [&] (const juce::Image& p) { return areasDiffer (beforeVote, p, voteCountArea); };
        ASSERT_TRUE (clickWhenReady (chooseButton, chooseProbe, "brixel-host-choose-" + juce::String (vote)));
        const auto counted = grabUntil ("brixel-host-vote-" + juce::String (vote), isCounted);
        EXPECT_TRUE (areasDiffer (beforeVote, counted, voteCountArea)) << "the vote count";
        m_session.renderBlocks (shuffleBlocks);
        const int heard = renderedOneOf (brixel, a, b);
        ASSERT_NE (heard, -1) << "one source, sample for sample";
        EXPECT_TRUE (waitForSource (brixel, heard == 1)) << "the host's switch shows the draw";
    }

    // Reveal: A and B again, the winner lit and playing, its marker shown.
    ASSERT_TRUE (clickWhenReady (lowerLeftButton, lowerLeftProbe, "brixel-host-reveal-click"));
    auto settled = [] (const juce::Image& p, juce::Point<int> at) { return isColour (p, at, lit) || isColour (p, at, unlit); };
    const auto revealed = grabUntil ("brixel-host-reveal", [&] (const juce::Image& p) {
        return ! areasDiffer (normal, p, nameArea) && isColour (p, endProbe, unlit) && settled (p, leftProbe) && settled (p, rightProbe)
               && isColour (p, playsB (brixel) ? rightProbe : leftProbe, lit);
    });
    ASSERT_TRUE (isColour (revealed, endProbe, unlit)) << "End in place of the trim";
    const int votesForA = 4 - votesForB;
    if (votesForA != votesForB)
    {
        const bool bWins = votesForB > votesForA;
        EXPECT_TRUE (waitForSource (brixel, bWins));
        EXPECT_TRUE (isColour (revealed, bWins ? rightProbe : leftProbe, lit));
        EXPECT_TRUE (isColour (revealed, bWins ? leftProbe : rightProbe, unlit));
        EXPECT_EQ (hasMarker (revealed, leftMarkerArea), ! bWins);
        EXPECT_EQ (hasMarker (revealed, rightMarkerArea), bWins);
    }
    else
    {
        EXPECT_TRUE (hasMarker (revealed, leftMarkerArea) && hasMarker (revealed, rightMarkerArea)) << "a tie marks both";
        const bool onB = playsB (brixel);
        EXPECT_TRUE (isColour (revealed, onB ? rightProbe : leftProbe, lit)) << "a tie leaves what plays, lit";
        EXPECT_TRUE (isColour (revealed, onB ? leftProbe : rightProbe, unlit));
    }

    // End: the normal screen, the votes gone.
    ASSERT_TRUE (clickWhenReady (lowerRightButton, endProbe, "brixel-host-end"));
    const auto ended = grabUntil ("brixel-host-ended", [&] (const juce::Image& p) { return isColour (p, trimProbe, 0x000000); });
    EXPECT_TRUE (isColour (ended, trimProbe, 0x000000)) << "the trim is back";
    EXPECT_FALSE (hasMarker (ended, leftMarkerArea) || hasMarker (ended, rightMarkerArea));
}

TEST_F (ZuEndToEndBrixelEditorTest, TheTrimDraggedThenTypedMovesPivlosGainAndTrimsB)
{
    startLinked();
    auto* audioGain = PluginHost::findParameter (pivlo.plugin(), audioGainName);
    ASSERT_NE (audioGain, nullptr);
    ASSERT_EQ (audioGain->getValue(), 0.5f);
    ASSERT_TRUE (openEditor (brixel));

    // 20 pixels up: +0.1 (2 dB), in Pivlo64's Audio Gain through the hub.
    m_input->drag (trimCentre, trimCentre.translated (0, -20));
    m_input->moveTo (awayFromControls);
    EXPECT_TRUE (PluginHost::waitUntil ([&] { return std::abs (audioGain->getValue() - 0.6f) < 1.0e-4f; }, waitMs)) << audioGain->getValue();

    // Typed "3": +3 dB, 0.65.
    ASSERT_TRUE (typeIntoTextEditor (
        *m_input, [&] { m_input->doubleClick (trimCentre); }, "3", 10));
    m_input->moveTo (awayFromControls);
    ASSERT_TRUE (PluginHost::waitUntil ([&] { return std::abs (audioGain->getValue() - 0.65f) < 1.0e-6f; }, waitMs)) << audioGain->getValue();
    grabNow ("brixel-host-trim");

    // B trimmed by +3 dB, once the crossfade to it is over.
    ASSERT_TRUE (clickWhenReady (rightButton, rightProbe, "brixel-host-b-trimmed"));
    ASSERT_TRUE (waitForSource (brixel, true));
    const auto trimmed = delayed (music, 0, trimForGain (0.65f));
    ASSERT_TRUE (m_session.renderUntil ([&] {
        const auto position = m_session.getPosition() - blockSize;
        return blockMatches (brixel.output(), position, trimmed, crossfadeTolerance);
    },
                                        waitMs))
        << "B takes the trim at Brixel64's next timer tick";
    ASSERT_TRUE (renderAndCheck (10, { { &brixel, trimmed } }, crossfadeTolerance));
}

TEST_F (ZuEndToEndBrixelEditorTest, PivlosGainSetByItsHostShowsInTheTrimAndADragGoesOnFromThere)
{
    startLinked();
    auto* audioGain = PluginHost::findParameter (pivlo.plugin(), audioGainName);
    ASSERT_NE (audioGain, nullptr);
    ASSERT_TRUE (openEditor (brixel));
    const auto before = grabNow ("brixel-host-trim-before");

    // The host's generic view of Pivlo64 sets -5 dB (which reaches Pivlo64's
    // processor with the next block): the trim shows it.
    ASSERT_TRUE (PluginHost::setParameter (pivlo.plugin(), audioGainName, 0.25f));
    ASSERT_TRUE (m_session.renderUntil ([&] { auto c = m_monitor->getConnection (pivlo.hubId); return c && c->gain == 0.25f; }, waitMs));
    const auto followed = grabUntil ("brixel-host-trim-followed", [&] (const juce::Image& p) { return areasDiffer (before, p, trimTextArea); });
    ASSERT_TRUE (areasDiffer (before, followed, trimTextArea)) << "the trim's text";

    // 20 pixels up: +0.1 from what the trim shows, in Pivlo64's Audio Gain
    // through the hub (from 0.5, where the trim stood before, it would be 0.6).
    m_input->drag (trimCentre, trimCentre.translated (0, -20));
    m_input->moveTo (awayFromControls);
    ASSERT_TRUE (PluginHost::waitUntil ([&] { return std::abs (audioGain->getValue() - 0.35f) < 1.0e-4f; }, waitMs)) << audioGain->getValue();
    grabNow ("brixel-host-trim-dragged");

    // B with that trim (about -3 dB), once the crossfade to it is over.
    ASSERT_TRUE (clickWhenReady (rightButton, rightProbe, "brixel-host-b-after-drag"));
    ASSERT_TRUE (waitForSource (brixel, true));
    const auto trimmed = delayed (music, 0, trimForGain (audioGain->getValue()));
    ASSERT_TRUE (m_session.renderUntil ([&] {
        const auto position = m_session.getPosition() - blockSize;
        return blockMatches (brixel.output(), position, trimmed, crossfadeTolerance);
    },
                                        waitMs));
    ASSERT_TRUE (renderAndCheck (10, { { &brixel, trimmed } }, crossfadeTolerance));
}

TEST_F (ZuEndToEndBrixelEditorTest, CancelEndsTheTestAndResumeStartsTheNextRound)
{
    startLinked();
    ASSERT_TRUE (openEditor (brixel));
    const auto normal = grabNow ("brixel-host-before-test-2");
    auto testShown = [&] (const juce::Image& p) { return areasDiffer (normal, p, nameArea); };

    ASSERT_TRUE (clickWhenReady (lowerLeftButton, lowerLeftProbe, "brixel-host-test-click-1"));
    ASSERT_TRUE (testShown (grabUntil ("brixel-host-test-to-cancel", testShown)));
    ASSERT_TRUE (clickWhenReady (lowerRightButton, endProbe, "brixel-host-cancel"));
    const auto cancelled = grabUntil ("brixel-host-cancelled", [&] (const juce::Image& p) { return ! testShown (p) && isColour (p, lowerLeftProbe, unlit); });
    EXPECT_FALSE (testShown (cancelled)) << "the normal screen";
    EXPECT_TRUE (isColour (cancelled, lowerLeftProbe, unlit)) << "Start Test back";

    // Test, Reveal, Resume: the test screen again, and one of the two draws plays.
    ASSERT_TRUE (clickWhenReady (lowerLeftButton, lowerLeftProbe, "brixel-host-test-click-2"));
    ASSERT_TRUE (testShown (grabUntil ("brixel-host-test-to-reveal", testShown)));
    m_session.renderBlocks (4);
    ASSERT_TRUE (clickWhenReady (lowerLeftButton, lowerLeftProbe, "brixel-host-reveal-click-2"));
    ASSERT_FALSE (testShown (grabUntil ("brixel-host-reveal-to-resume", [&] (const juce::Image& p) { return ! testShown (p); })));
    m_session.renderBlocks (4);
    const bool before = playsB (brixel);
    ASSERT_TRUE (clickWhenReady (lowerLeftButton, lowerLeftProbe, "brixel-host-resume"));
    ASSERT_TRUE (testShown (grabUntil ("brixel-host-resumed", testShown))) << "the test screen";
    const auto stays = before ? b : a;
    const int heard = renderedOneOf (brixel, stays, crossfade (stays, before ? a : b, m_session.getPosition()));
    ASSERT_NE (heard, -1) << "one of the two draws, sample for sample";
    EXPECT_TRUE (waitForSource (brixel, heard == 0 ? before : ! before));
}

TEST_F (ZuEndToEndBrixelEditorTest, ATypedNameIsSavedAndShownByANewInstance)
{
    startLinked();
    ASSERT_TRUE (openEditor (brixel));
    const auto self = grabNow ("brixel-host-self");

    ASSERT_TRUE (typeIntoTextEditor (
        *m_input, [&] { m_input->click (nameFieldCentre); }, "Vocal take 3", 10));
    m_input->moveTo (awayFromControls);

    auto savedName = [&] {
        auto xml = PluginHost::getPluginStateXml (PluginHost::getState (brixel.plugin()));
        return xml != nullptr ? xml->getStringAttribute ("A_SELECT_NAME") : juce::String();
    };
    ASSERT_TRUE (PluginHost::waitUntil ([&] { return savedName() == "Vocal take 3"; }, waitMs)) << savedName();
    EXPECT_TRUE (PluginHost::waitUntil ([&] { return ! m_input->popupHasKeyboardFocus(); }, waitMs)) << "Return closes the text editor";

    // A new instance from that state, its editor above the first one (windows
    // that overlap hide each other from a grab). Both pictures are taken until
    // they agree: the first one's field may still show the text editor's last
    // picture until its next frame, and the new one may draw before it reads
    // its name.
    auto second = addBrixel (bass);
    PluginHost::setState (second.plugin(), PluginHost::getState (brixel.plugin()));
    EditorWindow restoredWindow (*second.plugin().instance, "Brixel64 (restored)", windowPosition - juce::Point<int> (0, 320));
    ASSERT_TRUE (restoredWindow.isOpen()) << restoredWindow.getError();
    restoredWindow.grabWhenDrawn (waitMs);

    juce::Image named, restored;
    const bool agree = PluginHost::waitUntil ([&] {
        named = m_window->grab();
        restored = restoredWindow.grab();
        return named.isValid() && restored.isValid() && areasDiffer (self, restored, nameArea) && ! areasDiffer (named, restored, nameArea);
    },
                                              waitMs);
    save (named, "brixel-host-named");
    save (restored, "brixel-host-restored-name");
    EXPECT_TRUE (agree) << "the new instance shows the typed name as the first one does";
    EXPECT_TRUE (areasDiffer (self, restored, nameArea));
    restoredWindow.close();
}

TEST_F (ZuEndToEndBrixelEditorTest, APeerChosenAmongTwoPivlosIsLinkedAndPlaysAsB)
{
    startLinked();
    MusicSignal::Settings settings;
    settings.noteFrequencies = { 196.0, 246.94, 293.66 };
    settings.partialLevels = { 1.0, 0.5 };
    settings.level = 0.2f;
    const MusicSignal chords (sampleRate, std::move (settings));
    const auto secondStart = m_session.getPosition();
    auto second = addPivlo (chords);
    m_session.renderBlocks (4);
    ASSERT_TRUE (openEditor (brixel));
    ASSERT_EQ (linksOf (brixel), std::vector<int32_t> { pivlo.hubId });

    // The list opens under the selector, a row of 20 pixels each entry:
    // "Not Connected", the first Pivlo64, the second.
    const auto closed = grabNow ("brixel-host-selector-closed");
    click (selectorCentre);
    ASSERT_TRUE (areasDiffer (closed, grabUntil ("brixel-host-selector", [&] (const juce::Image& p) { return areasDiffer (closed, p, selectorListArea); }), selectorListArea))
        << "the list opens";
    click ({ selectorCentre.x, 62 + 2 * 20 + 10 });
    ASSERT_TRUE (waitForLink (brixel, second));

    ASSERT_TRUE (clickWhenReady (rightButton, rightProbe, "brixel-host-b-from-second"));
    ASSERT_TRUE (waitForSource (brixel, true));
    ASSERT_TRUE (renderAndCheck (6, { { &brixel, crossfade (a, delayed (chords, secondStart), m_session.getPosition()) } }, crossfadeTolerance));
}
