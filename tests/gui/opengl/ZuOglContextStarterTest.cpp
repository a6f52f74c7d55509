// When a GL root attaches its context: only on screen, only when the driver
// probe says yes, again after growing pauses while it says no or the context
// is never made; after the last attempt only when shown again or asked, and
// never after stop(). The probe, the clock and the context are the test's;
// the surface is a real window (under Xvfb), as JUCE makes contexts only for
// those.

#include "ZuCapturingLogger.h"
#include "ZuManualClock.h"
#include "ZuOglHarness.h"
#include "ZuScriptedDriverProbe.h"
#include "ZuTestWait.h"
#include "gui/opengl/ZuOglContextStarter.h"

#include <gtest/gtest.h>

namespace
{
using State = ZuOglContextStarter::State;
using zu::test::ScriptedDriverProbe;

struct StarterRig
{
    explicit StarterRig (std::vector<ZuOglDriverProbe::Result> script)
        : probe (std::move (script))
    {
        starter.onStateChanged = [this] (State state) { states.push_back (state); };
        surface.setSize (200, 100);
    }

    ~StarterRig() { surface.removeFromDesktop(); }

    /** On the desktop and visible. JUCE tells the watcher before it maps the
        window: the root's screen watcher calls update once it is mapped, as
        this does. */
    void show()
    {
        surface.addToDesktop (0);
        surface.setVisible (true);
        starter.update();
    }

    void advance (double ms)
    {
        clock.advanceMilliseconds (ms);
        starter.update();
    }

    zu::test::ZuManualClock clock;
    ScriptedDriverProbe probe;
    zu::test::CapturingLogger log;
    juce::Component surface;
    int attaches = 0, detaches = 0;
    std::vector<State> states;
    ZuOglContextStarter starter { surface, { [this] { ++attaches; }, [this] { ++detaches; } }, [] { return juce::String ("the test editor"); }, clock };
};

bool canShowWindows()
{
    return zu::test::ZuOglHarness::hasDisplay();
}
} // namespace

TEST (ZuOglContextStarterTest, TriesAgainAfterGrowingPausesUntilTheProbeSaysYes)
{
    if (! canShowWindows())
        GTEST_SKIP() << "needs an X display";

    StarterRig rig ({ ScriptedDriverProbe::broken ("driver A did not load"), ScriptedDriverProbe::broken ("driver B did not load"), ScriptedDriverProbe::usable() });
    rig.show();

    ASSERT_EQ (rig.probe.getNumProbes(), 1);
    EXPECT_EQ (rig.starter.getState(), State::retrying);
    EXPECT_EQ (rig.starter.getProblem(), "driver A did not load");
    auto errors = rig.log.getLinesStartingWith ("ERROR: ");
    ASSERT_EQ (errors.size(), 1);
    EXPECT_EQ (errors[0], "ERROR: OpenGL is not available to the test editor (attempt 1 of 7): driver A did not load; trying again in 250 ms");

    rig.advance (249.0);
    EXPECT_EQ (rig.probe.getNumProbes(), 1) << "the first pause is 250 ms";
    rig.advance (1.0);
    ASSERT_EQ (rig.probe.getNumProbes(), 2);
    errors = rig.log.getLinesStartingWith ("ERROR: ");
    ASSERT_EQ (errors.size(), 2);
    EXPECT_TRUE (errors[1].contains ("(attempt 2 of 7): driver B did not load; trying again in 500 ms")) << errors[1];

    rig.advance (499.0);
    EXPECT_EQ (rig.probe.getNumProbes(), 2) << "the second pause is 500 ms";
    EXPECT_EQ (rig.attaches, 0);
    rig.advance (1.0);
    ASSERT_EQ (rig.probe.getNumProbes(), 3);
    EXPECT_EQ (rig.attaches, 1);
    EXPECT_EQ (rig.starter.getState(), State::starting);

    // The context is made on the render thread; the next tick sees it.
    rig.starter.contextMade();
    rig.starter.update();
    EXPECT_EQ (rig.starter.getState(), State::drawing);
    EXPECT_EQ (rig.probe.getNumReleases(), 1) << "what the probe kept goes once a context of JUCE's draws";
    EXPECT_EQ (rig.log.getLinesStartingWith ("ERROR: ").size(), 2) << "one line per failure";
    EXPECT_TRUE (rig.log.getLines().contains ("OpenGL works for the test editor after 2 failed attempts"));
    EXPECT_EQ (rig.states, (std::vector<State> { State::retrying, State::starting, State::drawing }));

    rig.advance (60000.0);
    EXPECT_EQ (rig.probe.getNumProbes(), 3);
    EXPECT_EQ (rig.attaches, 1);
    EXPECT_EQ (rig.detaches, 0);
}

TEST (ZuOglContextStarterTest, GivesUpAfterTheLastAttempt)
{
    if (! canShowWindows())
        GTEST_SKIP() << "needs an X display";

    StarterRig rig ({ ScriptedDriverProbe::broken ("no driver") });
    rig.show();

    const std::vector<int> pauses { 250, 500, 1000, 2000, 4000, 8000 };
    for (size_t i = 0; i < pauses.size(); ++i)
    {
        EXPECT_EQ (rig.starter.getState(), State::retrying);
        rig.advance (pauses[i]);
        EXPECT_EQ (rig.probe.getNumProbes(), (int) i + 2);
    }

    EXPECT_EQ (rig.starter.getState(), State::unavailable);
    const auto errors = rig.log.getLinesStartingWith ("ERROR: ");
    ASSERT_EQ (errors.size(), 7);
    EXPECT_EQ (errors[6], "ERROR: OpenGL is not available to the test editor (attempt 7 of 7): no driver; it is drawn without OpenGL until it is shown again or clicked");
    EXPECT_EQ (rig.states, (std::vector<State> { State::retrying, State::unavailable }));

    rig.advance (600000.0);
    EXPECT_EQ (rig.probe.getNumProbes(), 7);
    EXPECT_EQ (rig.attaches, 0);
    EXPECT_EQ (rig.log.getLinesStartingWith ("ERROR: ").size(), 7);
}

TEST (ZuOglContextStarterTest, AContextNeverMadeIsDetachedAndTriedAgain)
{
    if (! canShowWindows())
        GTEST_SKIP() << "needs an X display";

    StarterRig rig ({ ScriptedDriverProbe::usable() });
    rig.show();
    ASSERT_EQ (rig.attaches, 1);

    rig.advance (7999.0);
    EXPECT_EQ (rig.starter.getState(), State::starting);
    EXPECT_EQ (rig.detaches, 0);

    rig.advance (1.0);
    EXPECT_EQ (rig.starter.getState(), State::retrying);
    EXPECT_EQ (rig.detaches, 1);
    const auto errors = rig.log.getLinesStartingWith ("ERROR: ");
    ASSERT_EQ (errors.size(), 1);
    EXPECT_TRUE (errors[0].contains ("(attempt 1 of 7): no OpenGL context was made within 8000 ms of the window showing")) << errors[0];

    rig.advance (250.0);
    EXPECT_EQ (rig.attaches, 2);
    rig.starter.contextMade();
    rig.starter.update();
    EXPECT_EQ (rig.starter.getState(), State::drawing);
}

TEST (ZuOglContextStarterTest, NothingIsTriedOrTimedOffScreen)
{
    if (! canShowWindows())
        GTEST_SKIP() << "needs an X display";

    StarterRig rig ({ ScriptedDriverProbe::usable() });
    rig.advance (1000.0);
    EXPECT_EQ (rig.probe.getNumProbes(), 0) << "no window yet";

    rig.surface.addToDesktop (0);
    rig.advance (1000.0);
    EXPECT_EQ (rig.probe.getNumProbes(), 0) << "a window, not shown";

    rig.surface.setVisible (true);
    rig.starter.update();
    EXPECT_EQ (rig.probe.getNumProbes(), 1) << "the first attempt, once the window is mapped";
    ASSERT_EQ (rig.starter.getState(), State::starting);

    // Hidden, JUCE makes no context: the deadline waits.
    rig.surface.setVisible (false);
    rig.advance (60000.0);
    EXPECT_EQ (rig.starter.getState(), State::starting);
    EXPECT_EQ (rig.detaches, 0);

    rig.surface.setVisible (true);
    rig.starter.update();
    rig.advance (7999.0);
    EXPECT_EQ (rig.starter.getState(), State::starting) << "the deadline counts from showing again";
    rig.advance (1.0);
    EXPECT_EQ (rig.starter.getState(), State::retrying);
}

TEST (ZuOglContextStarterTest, StopDetachesAndEndsTheAttempts)
{
    if (! canShowWindows())
        GTEST_SKIP() << "needs an X display";

    StarterRig rig ({ ScriptedDriverProbe::broken ("no driver"), ScriptedDriverProbe::usable() });
    rig.show();
    ASSERT_EQ (rig.starter.getState(), State::retrying);

    rig.starter.stop();
    EXPECT_EQ (rig.detaches, 1);
    rig.advance (1000.0);
    rig.surface.setVisible (false);
    rig.surface.setVisible (true);
    rig.starter.update();
    rig.starter.tryAgain ("asked after stop");
    EXPECT_EQ (rig.probe.getNumProbes(), 1);
    EXPECT_EQ (rig.attaches, 0);
}

TEST (ZuOglContextStarterTest, ItsTimerMakesTheNextAttemptWhenItIsDue)
{
    if (! canShowWindows())
        GTEST_SKIP() << "needs an X display";

    StarterRig rig ({ ScriptedDriverProbe::broken ("no driver"), ScriptedDriverProbe::usable() });
    rig.show();
    ASSERT_EQ (rig.probe.getNumProbes(), 1);

    rig.clock.advanceMilliseconds (250.0);
    EXPECT_TRUE (zu::test::pumpMessagesUntil ([&] { return rig.attaches == 1; }));

    rig.starter.contextMade();
    EXPECT_TRUE (zu::test::pumpMessagesUntil ([&] { return rig.starter.getState() == State::drawing; }));
}

TEST (ZuOglContextStarterTest, AContextMadeJustBeforeStopCountsAsDrawing)
{
    if (! canShowWindows())
        GTEST_SKIP() << "needs an X display";

    // An editor closed within a tick of its context being made, after a failure.
    StarterRig rig ({ ScriptedDriverProbe::broken ("no driver"), ScriptedDriverProbe::usable() });
    rig.show();
    rig.advance (250.0);
    ASSERT_EQ (rig.starter.getState(), State::starting);

    rig.starter.contextMade();
    rig.starter.stop();
    EXPECT_EQ (rig.starter.getState(), State::drawing);
    EXPECT_EQ (rig.probe.getNumReleases(), 1);
    EXPECT_TRUE (rig.log.getLines().contains ("OpenGL works for the test editor after 1 failed attempt"));
    EXPECT_EQ (rig.detaches, 1);
}

//==============================================================================
// Hidden and shown again: by JUCE (the component), or by a host that unmaps
// the window and keeps the editor, of which JUCE says nothing (the root's
// screen watcher then calls update, as the test does here).
struct Hiding
{
    const char* name;
    std::function<void (juce::Component&, bool)> setShown;
};

void PrintTo (const Hiding& hiding, std::ostream* out)
{
    *out << hiding.name;
}

class ZuOglContextStarterHidingTest : public testing::TestWithParam<Hiding>
{
};

TEST_P (ZuOglContextStarterHidingTest, GivenUpItStartsOverWhenShownAgainAndTriesNothingWhileHidden)
{
    if (! canShowWindows())
        GTEST_SKIP() << "needs an X display";

    StarterRig rig ({ ScriptedDriverProbe::broken ("no driver") });
    rig.show();
    for (int pause : { 250, 500, 1000, 2000, 4000, 8000 })
        rig.advance (pause);
    ASSERT_EQ (rig.starter.getState(), State::unavailable);
    ASSERT_EQ (rig.probe.getNumProbes(), 7);

    GetParam().setShown (rig.surface, false);
    rig.advance (600000.0);
    EXPECT_EQ (rig.probe.getNumProbes(), 7) << "nothing while hidden";

    // Shown again: the attempts start over at once, with the same pauses.
    rig.log.clear();
    GetParam().setShown (rig.surface, true);
    rig.starter.update();
    EXPECT_EQ (rig.probe.getNumProbes(), 8);
    EXPECT_TRUE (rig.log.getLines().contains ("OpenGL is tried again for the test editor: its window was shown again")) << rig.log.getLines().joinIntoString ("\n");
    auto errors = rig.log.getLinesStartingWith ("ERROR: ");
    ASSERT_EQ (errors.size(), 1);
    EXPECT_EQ (errors[0], "ERROR: OpenGL is not available to the test editor (attempt 1 of 7): no driver; trying again in 250 ms");
    EXPECT_EQ (rig.starter.getState(), State::retrying);

    // Hidden while it retries: the due attempt waits; shown, it comes at once.
    GetParam().setShown (rig.surface, false);
    rig.advance (250.0);
    rig.advance (60000.0);
    EXPECT_EQ (rig.probe.getNumProbes(), 8) << "nothing while hidden";
    GetParam().setShown (rig.surface, true);
    rig.starter.update();
    EXPECT_EQ (rig.probe.getNumProbes(), 9);
    errors = rig.log.getLinesStartingWith ("ERROR: ");
    ASSERT_EQ (errors.size(), 2);
    EXPECT_TRUE (errors[1].contains ("(attempt 1 of 7)")) << errors[1];

    // Shown the whole time, the pauses grow as before.
    rig.advance (249.0);
    EXPECT_EQ (rig.probe.getNumProbes(), 9);
    rig.advance (1.0);
    EXPECT_EQ (rig.probe.getNumProbes(), 10);
}

INSTANTIATE_TEST_SUITE_P (Hidings,
                          ZuOglContextStarterHidingTest,
                          testing::Values (Hiding { "component_hidden", [] (juce::Component& c, bool shown) { c.setVisible (shown); } },
                                           Hiding { "window_unmapped", [] (juce::Component& c, bool shown) { c.getPeer()->setVisible (shown); } }),
                          [] (const testing::TestParamInfo<Hiding>& param) { return std::string (param.param.name); });

TEST (ZuOglContextStarterTest, TryAgainStartsOverAtOnceOnlyWhileFailingAndOnScreen)
{
    if (! canShowWindows())
        GTEST_SKIP() << "needs an X display";

    StarterRig rig ({ ScriptedDriverProbe::broken ("no driver"), ScriptedDriverProbe::broken ("no driver"), ScriptedDriverProbe::usable() });
    rig.starter.tryAgain ("asked");
    EXPECT_EQ (rig.probe.getNumProbes(), 0) << "not on screen yet";

    rig.show();
    ASSERT_EQ (rig.probe.getNumProbes(), 1);
    rig.advance (100.0);
    rig.starter.tryAgain ("the test asked");
    EXPECT_EQ (rig.probe.getNumProbes(), 2) << "at once, not after the pause";
    EXPECT_TRUE (rig.log.getLines().contains ("OpenGL is tried again for the test editor: the test asked"));
    const auto errors = rig.log.getLinesStartingWith ("ERROR: ");
    ASSERT_EQ (errors.size(), 2);
    EXPECT_TRUE (errors[1].contains ("(attempt 1 of 7)")) << "counted from the first again: " << errors[1];

    rig.surface.setVisible (false);
    rig.starter.tryAgain ("hidden");
    EXPECT_EQ (rig.probe.getNumProbes(), 2) << "not while hidden";
    rig.surface.setVisible (true);
    rig.starter.update(); // shown again: the third answer, usable
    ASSERT_EQ (rig.probe.getNumProbes(), 3);
    ASSERT_EQ (rig.starter.getState(), State::starting);

    rig.starter.tryAgain ("starting");
    EXPECT_EQ (rig.probe.getNumProbes(), 3) << "not while a context is on its way";
    rig.starter.contextMade();
    rig.starter.update();
    ASSERT_EQ (rig.starter.getState(), State::drawing);
    EXPECT_TRUE (rig.log.getLines().contains ("OpenGL works for the test editor after 2 failed attempts")) << "every failure counts, before and after starting over";
    rig.starter.tryAgain ("drawing");
    EXPECT_EQ (rig.probe.getNumProbes(), 3) << "not while drawing";
    EXPECT_EQ (rig.attaches, 1);
}
