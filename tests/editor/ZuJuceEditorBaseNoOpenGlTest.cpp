// An editor whose OpenGL context cannot be made: it shows the product's name
// and why, drawn without OpenGL (that view is the whole message: no box),
// says so once in the log per failed attempt, and draws with OpenGL as soon
// as the driver works, without being opened again: at the next attempt, or
// after it gave up, once its window is shown again or the view is clicked.
//
// The failures are real where the machine can make them (a driver folder
// without the driver, a client that asks for an indirect context, which Xvfb
// refuses) and scripted where a test needs the failure to stay or to end on
// cue. Each test runs in a process of its own (ctest runs them one by one),
// so the real ones are the process's first contact with the driver.

#include "ZuCapturingLogger.h"
#include "ZuControlTestSupport.h"
#include "ZuOglHarness.h"
#include "ZuPictureProbes.h"
#include "ZuScopedEnv.h"
#include "ZuScriptedDriverProbe.h"
#include "ZuTestWait.h"
#include "editor/ZuJuceNoOpenGlView.h"

#include <gtest/gtest.h>

#include <optional>

using namespace zu::test;
using State = ZuOglContextStarter::State;

namespace
{
/** The starter's schedule runs on a clock the test moves. */
struct ScopedStarterClock
{
    ScopedStarterClock() { ZuOglContextStarter::setDefaultClock (&clock); }
    ~ScopedStarterClock() { ZuOglContextStarter::setDefaultClock (nullptr); }
    ZuManualClock clock;
};

/** The "Open GL Warning" boxes shown meanwhile. */
struct WarningRecorder
{
    WarningRecorder()
    {
        ZuJuceEditorBase::resetOpenGLCheck();
        previous = ZuJuceEditorBase::setOpenGLWarningHandler ([this] (const juce::String& title, const juce::String&) { titles.add (title); });
    }
    ~WarningRecorder() { ZuJuceEditorBase::setOpenGLWarningHandler (previous); }

    juce::StringArray titles;
    ZuJuceEditorBase::OpenGLWarningHandler previous;
};

/** The editor as JUCE's software renderer draws it (the view without OpenGL
    is a plain component), saved with the screenshots. */
juce::Image snapshotOf (juce::Component& editor, const juce::String& name)
{
    auto picture = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    saveScreenshot (picture, name);
    return picture;
}

int countPixels (const juce::Image& picture, juce::Rectangle<int> area, const std::function<bool (juce::Colour)>& test)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += test (picture.getPixelAt (x, y)) ? 1 : 0;
    return count;
}

/** The view's picture: its frame round the edge, its background inside,
    white letters where the name is and light grey ones below. */
void expectNoOpenGlPicture (const juce::Image& picture)
{
    ASSERT_TRUE (picture.isValid());
    const int w = picture.getWidth(), h = picture.getHeight();
    const auto frame = juce::Colour (ZuJuceNoOpenGlView::frameColour);
    for (auto corner : { juce::Point<int> (0, 0), { w - 1, 0 }, { 0, h - 1 }, { w - 1, h - 1 } })
        EXPECT_EQ (picture.getPixelAt (corner.x, corner.y), frame) << corner.toString();

    EXPECT_EQ (picture.getPixelAt (w - 4, h - 4), juce::Colour (ZuJuceNoOpenGlView::backgroundColour));
    const auto white = [] (juce::Colour c) { return c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() > 200; };
    const auto lit = [] (juce::Colour c) { return c.getBrightness() > 0.5f; };
    EXPECT_GT (countPixels (picture, { 8, 6, 160, 20 }, white), 40) << "the product's name";
    EXPECT_GT (countPixels (picture, { 8, 28, w - 16, 40 }, lit), 100) << "the message under it";
}

/** Something to draw with OpenGL, so that its picture shows it drew. */
class Backdrop final : public ZuOglChildComponent
{
public:
    static constexpr juce::uint32 colour = 0xff3060a0;
    Backdrop() : ZuOglChildComponent ("backdrop") {}
    void paintGL (juce::uint32) override { fillRect (getLocalBounds(), colour); }
};

/** The picture drawn with OpenGL: the backdrop where it is, the root's clear
    colour round it. */
void expectOpenGlPicture (const juce::Image& drawn)
{
    ASSERT_TRUE (drawn.isValid());
    EXPECT_EQ (drawn.getPixelAt (60, 40).getARGB(), Backdrop::colour);
    EXPECT_EQ (drawn.getPixelAt (10, 10), juce::Colours::black);
}

/** A harness whose editor is made, and shown, once the test's logger is in
    place: the processor makes its process log the current logger first. */
std::unique_ptr<ZuOglHarness> makeHarness (std::optional<CapturingLogger>& log)
{
    return std::make_unique<ZuOglHarness> (450, 117, [&log] (ZuTestProcessor& processor) {
        log.emplace();
        return std::make_unique<ZuOglTestEditor> (processor);
    });
}

/** The first attempt comes once the window is mapped, just after it shows. */
bool waitForFirstAttempt (ZuOglHarness& harness)
{
    return harness.pumpUntil ([&harness] { return harness.getRoot().getContextStarter().getState() != State::waiting; });
}

/** An editor of Pivlo64's size on screen, a backdrop on its root, its log
    kept, its first attempt made. */
struct ShownEditor
{
    ShownEditor()
    {
        harness->addChild (backdrop, { 20, 20, 100, 40 });
        firstAttemptMade = waitForFirstAttempt (*harness);
    }

    ZuJuceEditorBase& editor() { return harness->getEditor(); }
    ZuOglContextStarter& starter() { return harness->getRoot().getContextStarter(); }

    Backdrop backdrop;
    std::optional<CapturingLogger> log;
    std::unique_ptr<ZuOglHarness> harness = makeHarness (log);
    bool firstAttemptMade = false;
};

/** Once the root's screen watcher has seen the window on screen, the window
    is unmapped as hosts hide a plug-in window and keep its editor (JUCE is
    not told); true once the watcher has seen that too. */
bool hideAsHostsDo (ZuOglHarness& harness)
{
    auto& pacer = harness.getRoot().getFramePacer();
    if (! harness.pumpUntil ([&] { return pacer.isOnScreen(); }))
        return false;
    harness.getEditor().getPeer()->setVisible (false);
    return harness.pumpUntil ([&] { return ! pacer.isOnScreen(); });
}

/** Runs the starter's clock through every pause until it gives up. */
State runOutOfAttempts (ZuOglContextStarter& starter, ZuManualClock& clock)
{
    for (int i = 0; i < starter.getMaxAttempts() && starter.getState() != State::unavailable; ++i)
    {
        clock.advanceMilliseconds (10000.0);
        starter.update();
    }
    return starter.getState();
}

juce::File findSoftwareDriver()
{
    for (auto* folder : { "/usr/lib/x86_64-linux-gnu/dri", "/usr/lib64/dri", "/usr/lib/dri" })
        if (auto driver = juce::File (folder).getChildFile ("swrast_dri.so"); driver.existsAsFile())
            return driver;
    return {};
}
} // namespace

TEST (ZuJuceEditorBaseNoOpenGlTest, ShowsWhyWhileItTriesAgainAndDrawsOnceTheDriverWorks)
{
    if (! ZuOglHarness::hasDisplay())
        GTEST_SKIP() << "needs an X display";

    ScopedStarterClock starterClock;
    WarningRecorder warnings;
    ScriptedDriverProbe probe ({ ScriptedDriverProbe::broken ("failed to load driver: swrast"), ScriptedDriverProbe::usable() });

    ShownEditor shown;
    ASSERT_TRUE (shown.firstAttemptMade);
    auto& harness = *shown.harness;
    auto& editor = shown.editor();
    auto& starter = shown.starter();
    auto& log = shown.log;
    ASSERT_EQ (starter.getState(), State::retrying);

    auto* view = editor.getNoOpenGlView();
    ASSERT_NE (view, nullptr);
    EXPECT_TRUE (view->isVisible());
    EXPECT_EQ (view->getBounds(), editor.getLocalBounds());
    EXPECT_EQ (editor.getChildComponent (editor.getNumChildComponents() - 1), view) << "in front of the GL root";
    EXPECT_TRUE (view->isStillTrying());
    EXPECT_TRUE (view->getMessageLines().contains ("Why: failed to load driver: swrast"));
    EXPECT_FALSE (harness.getRoot().getContext().isAttached());
    expectNoOpenGlPicture (snapshotOf (editor, "editor-no-opengl-retrying"));

    const auto errors = log->getLinesStartingWith ("ERROR: ");
    ASSERT_EQ (errors.size(), 1);
    EXPECT_EQ (errors[0], "ERROR: OpenGL is not available to the editor of ZuTestProcessor (attempt 1 of 7): failed to load driver: swrast; trying again in 250 ms");

    // The next attempt, due 250 ms later, finds the driver: a real context
    // draws, and the view goes.
    starterClock.clock.advanceMilliseconds (250.0);
    ASSERT_TRUE (harness.startRendering());
    EXPECT_TRUE (harness.pumpUntil ([&] { return editor.getNoOpenGlView() == nullptr; }));
    EXPECT_EQ (starter.getState(), State::drawing);
    EXPECT_EQ (probe.getNumReleases(), 1);
    EXPECT_EQ (log->getLinesStartingWith ("ERROR: ").size(), 1);
    EXPECT_TRUE (pumpPostedMessages());
    EXPECT_TRUE (warnings.titles.isEmpty()) << "no warning for a failure that ended";

    expectOpenGlPicture (harness.capture ("editor-opengl-after-a-failed-attempt"));
}

/** An editor on screen that gave up: seven failed attempts; the eighth
    answer, whenever it comes, is that the driver works. */
struct GivenUpEditor
{
    GivenUpEditor()
    {
        firstAttemptMade = shown.firstAttemptMade;
        givenUp = runOutOfAttempts (shown.starter(), starterClock.clock) == State::unavailable;
    }

    static std::vector<ZuOglDriverProbe::Result> script()
    {
        std::vector<ZuOglDriverProbe::Result> answers (7, ScriptedDriverProbe::broken ("the X server offers no OpenGL configuration to draw with"));
        answers.push_back (ScriptedDriverProbe::usable());
        return answers;
    }

    ScopedStarterClock starterClock;
    WarningRecorder warnings;
    ScriptedDriverProbe probe { script() };
    ShownEditor shown;
    bool firstAttemptMade = false, givenUp = false;
};

/** How the user gets an editor that gave up to try again. */
struct Asking
{
    const char* name;
    bool hideFirst; // as a host hides the window (unmapped), before anything is asked
    std::function<void (ZuJuceEditorBase&)> ask;
    const char* logged;
};

void PrintTo (const Asking& asking, std::ostream* out)
{
    *out << asking.name;
}

class ZuJuceEditorBaseGivenUpTest : public testing::TestWithParam<Asking>
{
};

TEST_P (ZuJuceEditorBaseGivenUpTest, SaysToClickRaisesNoBoxTriesNothingUntilAskedThenDraws)
{
    if (! ZuOglHarness::hasDisplay())
        GTEST_SKIP() << "needs an X display";

    const auto& asking = GetParam();
    GivenUpEditor given;
    ASSERT_TRUE (given.firstAttemptMade && given.givenUp);
    auto& harness = *given.shown.harness;
    auto& editor = given.shown.editor();
    auto& log = given.shown.log;

    auto* view = editor.getNoOpenGlView();
    ASSERT_NE (view, nullptr);
    EXPECT_FALSE (view->isStillTrying());
    EXPECT_TRUE (view->getMessageLines()[0].endsWith ("Click here to try again once the graphics driver works.")) << view->getMessageLines()[0];
    expectNoOpenGlPicture (snapshotOf (editor, "editor-no-opengl-given-up"));
    EXPECT_EQ (log->getLinesStartingWith ("ERROR: ").size(), 7) << "each failure logged once";
    EXPECT_TRUE (pumpPostedMessages());
    EXPECT_TRUE (given.warnings.titles.isEmpty()) << "the view is the message: no box";
    EXPECT_FALSE (log->getLines().contains ("OpenGL incompatibility detected"));

    // Nothing more while it stays as it is, or hidden.
    if (asking.hideFirst)
    {
        ASSERT_TRUE (hideAsHostsDo (harness));
    }
    given.starterClock.clock.advanceMilliseconds (600000.0);
    given.shown.starter().update();
    EXPECT_EQ (given.probe.getNumProbes(), 7);

    // Asked: the next attempt finds the driver.
    asking.ask (editor);
    EXPECT_TRUE (harness.pumpUntil ([&] { return given.probe.getNumProbes() == 8; }));
    EXPECT_TRUE (log->getLines().contains (juce::String ("OpenGL is tried again for the editor of ZuTestProcessor: ") + asking.logged));
    ASSERT_TRUE (harness.startRendering());
    EXPECT_TRUE (harness.pumpUntil ([&] { return editor.getNoOpenGlView() == nullptr; }));
    EXPECT_EQ (given.shown.starter().getState(), State::drawing);
    EXPECT_TRUE (log->getLines().contains ("OpenGL works for the editor of ZuTestProcessor after 7 failed attempts"));
    expectOpenGlPicture (harness.capture (juce::String ("editor-opengl-after-") + asking.name));
    EXPECT_TRUE (pumpPostedMessages());
    EXPECT_TRUE (given.warnings.titles.isEmpty());
}

INSTANTIATE_TEST_SUITE_P (Askings,
                          ZuJuceEditorBaseGivenUpTest,
                          testing::Values (Asking { "a-click", false, [] (ZuJuceEditorBase& editor) { click (*editor.getNoOpenGlView()); }, "its window was clicked" },
                                           Asking { "shown-again", true, [] (ZuJuceEditorBase& editor) { editor.getPeer()->setVisible (true); }, "its window was shown again" }),
                          [] (const testing::TestParamInfo<Asking>& param) { return juce::String (param.param.name).replaceCharacter ('-', '_').toStdString(); });

TEST (ZuJuceEditorBaseNoOpenGlTest, TakesTheClicksMeantForControlsItHides)
{
    if (! ZuOglHarness::hasDisplay())
        GTEST_SKIP() << "needs an X display";

    ScopedStarterClock starterClock;
    ScriptedDriverProbe probe ({ ScriptedDriverProbe::broken ("no driver") });
    ZuOglHarness harness (450, 117);
    auto& editor = harness.getEditor();
    ASSERT_TRUE (waitForFirstAttempt (harness));
    ASSERT_NE (editor.getNoOpenGlView(), nullptr);

    for (auto point : { juce::Point<int> (5, 5), { 225, 58 }, { 440, 110 } })
        EXPECT_EQ (editor.getComponentAt (point), editor.getNoOpenGlView()) << point.toString();
}

//==============================================================================
// The machine's own failures, through the default probe.
struct RealFailure
{
    const char* name;
    const char* variable;
    bool emptyDriverFolder; // else the variable's value below
    const char* value;
    const char* reasonHas;

    enum Recovery
    {
        nextAttempt, // the driver is back before the next attempt
        shownAgain, // back after the editor gave up; its host then shows the window again
        clicked // back after the editor gave up; then the view is clicked
    } recovery = nextAttempt;
};

void PrintTo (const RealFailure& failure, std::ostream* out)
{
    *out << failure.name;
}

class ZuJuceEditorBaseRealFailureTest : public testing::TestWithParam<RealFailure>
{
};

TEST_P (ZuJuceEditorBaseRealFailureTest, FallsBackThenDrawsWhenTheDriverComesBack)
{
    if (! ZuOglHarness::hasDisplay())
        GTEST_SKIP() << "needs an X display";

    const auto& failure = GetParam();
    const juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());
    const auto value = failure.emptyDriverFolder ? folder.getFile().getFullPathName() : juce::String (failure.value);

    ScopedStarterClock starterClock;
    auto environment = std::make_unique<ScopedEnv> (failure.variable, value.toRawUTF8());

    ShownEditor shown;
    ASSERT_TRUE (shown.firstAttemptMade);
    auto& harness = *shown.harness;
    auto& editor = shown.editor();
    auto& starter = shown.starter();
    auto& log = shown.log;
    ASSERT_EQ (starter.getState(), State::retrying) << "the probe should have failed";
    EXPECT_FALSE (harness.getRoot().getContext().isAttached()) << "JUCE never sees a context it cannot make";
    EXPECT_TRUE (starter.getProblem().contains (failure.reasonHas)) << starter.getProblem();
    ASSERT_NE (editor.getNoOpenGlView(), nullptr);
    expectNoOpenGlPicture (snapshotOf (editor, juce::String ("editor-no-opengl-") + failure.name));
    const auto errors = log->getLinesStartingWith ("ERROR: ");
    ASSERT_EQ (errors.size(), 1);
    EXPECT_TRUE (errors[0].contains (failure.reasonHas)) << errors[0];

    if (failure.recovery != RealFailure::nextAttempt)
    {
        ASSERT_EQ (runOutOfAttempts (starter, starterClock.clock), State::unavailable);
        if (failure.recovery == RealFailure::shownAgain)
        {
            ASSERT_TRUE (hideAsHostsDo (harness));
        }
    }

    // The driver is back (put into the folder, or the variable gone): the
    // next attempt draws, in the same window.
    if (failure.emptyDriverFolder)
    {
        const auto driver = findSoftwareDriver();
        ASSERT_TRUE (driver.existsAsFile());
        ASSERT_TRUE (driver.createSymbolicLink (folder.getFile().getChildFile ("swrast_dri.so"), false));
    }
    else
    {
        environment.reset();
    }

    switch (failure.recovery)
    {
        case RealFailure::nextAttempt:
            starterClock.clock.advanceMilliseconds (250.0);
            break;
        case RealFailure::shownAgain:
            editor.getPeer()->setVisible (true);
            break;
        case RealFailure::clicked:
            ASSERT_NE (editor.getNoOpenGlView(), nullptr);
            click (*editor.getNoOpenGlView());
            break;
    }
    ASSERT_TRUE (harness.startRendering());
    EXPECT_TRUE (harness.pumpUntil ([&] { return editor.getNoOpenGlView() == nullptr; }));
    EXPECT_EQ (starter.getState(), State::drawing);
    expectOpenGlPicture (harness.capture (juce::String ("editor-opengl-after-") + failure.name));
}

INSTANTIATE_TEST_SUITE_P (Failures, ZuJuceEditorBaseRealFailureTest, testing::Values (RealFailure { "driver-folder-empty", "LIBGL_DRIVERS_PATH", true, nullptr, "swrast" }, RealFailure { "driver-path-missing", "LIBGL_DRIVERS_PATH", false, "/nonexistent", "/nonexistent" }, RealFailure { "indirect-refused", "LIBGL_ALWAYS_INDIRECT", false, "1", "no OpenGL context can be made" }, RealFailure { "driver-folder-empty-given-up-shown-again", "LIBGL_DRIVERS_PATH", true, nullptr, "swrast", RealFailure::shownAgain }, RealFailure { "driver-folder-empty-given-up-clicked", "LIBGL_DRIVERS_PATH", true, nullptr, "swrast", RealFailure::clicked }), [] (const testing::TestParamInfo<RealFailure>& param) {
    return juce::String (param.param.name).replaceCharacter ('-', '_').toStdString();
});
