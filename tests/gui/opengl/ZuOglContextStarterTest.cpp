// When a GL root attaches its context: only on screen, only when the driver
// probe says yes, again after growing pauses while it says no or the context
// is never made, and never after the last attempt or after stop(). The
// probe, the clock and the context are the test's; the surface is a real
// window (under Xvfb), as JUCE makes contexts only for those.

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

    /** On the desktop and visible: the first attempt follows from the watcher. */
    void show()
    {
        surface.addToDesktop (0);
        surface.setVisible (true);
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
    EXPECT_EQ (errors[6], "ERROR: OpenGL is not available to the test editor (attempt 7 of 7): no driver; it is drawn without OpenGL while it stays open");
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
    EXPECT_EQ (rig.probe.getNumProbes(), 1) << "the watcher starts the first attempt";
    ASSERT_EQ (rig.starter.getState(), State::starting);

    // Hidden, JUCE makes no context: the deadline waits.
    rig.surface.setVisible (false);
    rig.advance (60000.0);
    EXPECT_EQ (rig.starter.getState(), State::starting);
    EXPECT_EQ (rig.detaches, 0);

    rig.surface.setVisible (true);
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
