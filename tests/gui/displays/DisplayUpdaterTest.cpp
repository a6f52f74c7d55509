// The display updater: the scale query on injected display lists, the
// singleton's life (made on first use, deleted by the last child component,
// made again by the next query), its thread, and the message path on the
// real display list (Xvfb).

#include "ZuOglHarness.h"
#include "ZuThreadWait.h"

#include <gui/displays/DisplayUpdater.h>
#include <gui/opengl/ZuOglChildComponent.h>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using namespace zu::test;
using Displays = juce::Array<DisplayUpdater::DisplayInfo>;

namespace
{
DisplayUpdater::DisplayInfo display (int x, int y, int w, int h, double scale)
{
    return { { x, y, w, h }, scale };
}

/** Each test starts and ends with no child component, so that the one it
    makes is the last one. */
class DisplayUpdaterLifeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ (ZuOglChildComponent::getLiveCount(), 0) << "another test left a child component";
        ASSERT_EQ (DisplayUpdater::getInstanceWithoutCreating(), nullptr);
        child = std::make_unique<ZuOglChildComponent> ("keeper");
    }

    void TearDown() override
    {
        child.reset();
        EXPECT_EQ (DisplayUpdater::getInstanceWithoutCreating(), nullptr);
    }

    std::unique_ptr<ZuOglChildComponent> child;
};
} // namespace

//==============================================================================
TEST (DisplayUpdaterTest, AnEmptyListAnswersOne)
{
    EXPECT_EQ (DisplayUpdater::scaleFactorAt ({}, { 10, 10 }), 1.0);
}

TEST (DisplayUpdaterTest, ThePointsDisplayGivesTheScale)
{
    const Displays list { display (0, 0, 1920, 1080, 1.0), display (1920, 0, 2560, 1440, 1.5) };
    EXPECT_EQ (DisplayUpdater::scaleFactorAt (list, { 0, 0 }), 1.0);
    EXPECT_EQ (DisplayUpdater::scaleFactorAt (list, { 1919, 1079 }), 1.0);
    EXPECT_EQ (DisplayUpdater::scaleFactorAt (list, { 1920, 0 }), 1.5) << "the left edge belongs to the display";
    EXPECT_EQ (DisplayUpdater::scaleFactorAt (list, { 4479, 1439 }), 1.5);
}

TEST (DisplayUpdaterTest, InsideTwoOverlappingDisplaysTheLaterOneWins)
{
    const Displays list { display (0, 0, 100, 100, 1.0), display (50, 50, 100, 100, 2.0) };
    EXPECT_EQ (DisplayUpdater::scaleFactorAt (list, { 60, 60 }), 2.0);
    EXPECT_EQ (DisplayUpdater::scaleFactorAt (list, { 10, 10 }), 1.0);

    const Displays reversed { display (50, 50, 100, 100, 2.0), display (0, 0, 100, 100, 1.0) };
    EXPECT_EQ (DisplayUpdater::scaleFactorAt (reversed, { 60, 60 }), 1.0);
}

TEST (DisplayUpdaterTest, OutsideAllTheNearestCentreWinsAndTiesGoToTheLaterDisplay)
{
    // Centres (50, 50) and (250, 50).
    const Displays list { display (0, 0, 100, 100, 1.0), display (200, 0, 100, 100, 2.0) };
    EXPECT_EQ (DisplayUpdater::scaleFactorAt (list, { 120, 50 }), 1.0) << "70 against 130";
    EXPECT_EQ (DisplayUpdater::scaleFactorAt (list, { 180, 50 }), 2.0) << "130 against 70";
    EXPECT_EQ (DisplayUpdater::scaleFactorAt (list, { 150, 50 }), 2.0) << "100 each: the later";
    EXPECT_EQ (DisplayUpdater::scaleFactorAt (list, { 150, -500 }), 2.0);

    // Distances truncate to whole pixels: centres (50, 41) and (250, 36)
    // lie 100.40 and 100.98 from (150, 50), a tie of 100.
    const Displays near { display (0, -9, 100, 100, 3.0), display (200, -14, 100, 100, 4.0), display (-500, -500, 10, 10, 5.0) };
    EXPECT_EQ (DisplayUpdater::scaleFactorAt (near, { 150, 50 }), 4.0) << "the later of the two tied, though the first is nearer";

    // Integer halves of odd sizes: the centre of (0, 0, 101, 101) is (50, 50).
    const Displays odd { display (0, 0, 101, 101, 1.0), display (200, 0, 101, 101, 2.0) };
    EXPECT_EQ (DisplayUpdater::scaleFactorAt (odd, { 150, 50 }), 2.0);
    EXPECT_EQ (DisplayUpdater::scaleFactorAt (odd, { 149, 50 }), 1.0);
}

//==============================================================================
TEST_F (DisplayUpdaterLifeTest, OneUpdaterWithItsThreadAndAnInjectedList)
{
    auto* updater = DisplayUpdater::getInstance();
    ASSERT_NE (updater, nullptr);
    EXPECT_EQ (DisplayUpdater::getInstance(), updater);
    EXPECT_EQ (updater->getThreadName(), "Display updater");
    EXPECT_TRUE (updater->isThreadRunning());

    // No message has been handled here (the loop did not run): empty, 1.0.
    EXPECT_EQ (updater->getNumDisplays(), 0);
    EXPECT_EQ (updater->getScaleFactorAt ({ 10, 10 }), 1.0);
    EXPECT_EQ (displayScaleAt ({ 10, 10 }), 1.0);

    updater->setDisplayList ({ display (0, 0, 100, 100, 1.25), display (100, 0, 100, 100, 2.0) });
    EXPECT_EQ (updater->getNumDisplays(), 2);
    EXPECT_EQ (displayScaleAt ({ 150, 10 }), 2.0);
    EXPECT_EQ (displayScaleAt ({ 10, 10 }), 1.25);
    EXPECT_EQ (updater->getDisplayList().size(), 2);
}

TEST_F (DisplayUpdaterLifeTest, QueriesFromManyThreadsMeetTheListWriter)
{
    auto* updater = DisplayUpdater::getInstance();
    std::atomic<bool> stop { false };
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i)
        readers.emplace_back ([&stop] {
            while (! stop)
            {
                const auto scale = displayScaleAt ({ 50, 50 });
                EXPECT_TRUE (scale == 1.0 || scale == 2.0);
            }
        });

    for (int i = 0; i < 500; ++i)
        updater->setDisplayList (i % 2 == 0 ? Displays {} : Displays { display (0, 0, 100, 100, 2.0) });

    stop = true;
    for (auto& t : readers)
        t.join();
}

TEST_F (DisplayUpdaterLifeTest, TheLastChildStopsItWithinASecondAndItsPendingMessagesDoNothing)
{
    ASSERT_NE (DisplayUpdater::getInstance(), nullptr);

    // Its thread posts at once; wait for that without running the loop, so
    // the message is still queued when the updater goes.
    const auto posted = DisplayUpdater::getNumMessagesPosted();
    const auto applied = DisplayUpdater::getNumMessagesApplied();
    const auto ignored = DisplayUpdater::getNumMessagesIgnored();
    ASSERT_TRUE (zu::test::waitUntil ([&] { return DisplayUpdater::getNumMessagesPosted() > posted; }));

    // A second child: only the last one's end deletes the updater.
    auto second = std::make_unique<ZuOglChildComponent> ("second");
    second.reset();
    EXPECT_NE (DisplayUpdater::getInstanceWithoutCreating(), nullptr);

    const auto start = juce::Time::getMillisecondCounterHiRes();
    child.reset();
    const auto took = juce::Time::getMillisecondCounterHiRes() - start;
    EXPECT_EQ (DisplayUpdater::getInstanceWithoutCreating(), nullptr);
    EXPECT_LT (took, 1000.0) << "the thread's wait is woken, not waited out";

    EXPECT_TRUE (ZuOglHarness::pumpUntil ([&] { return DisplayUpdater::getNumMessagesIgnored() > ignored; }));
    EXPECT_EQ (DisplayUpdater::getNumMessagesApplied(), applied) << "the message found its updater gone";
}

TEST_F (DisplayUpdaterLifeTest, TheNextQueryStartsANewEmptyUpdater)
{
    auto* first = DisplayUpdater::getInstance();
    first->setDisplayList ({ display (0, 0, 100, 100, 2.0) });
    EXPECT_EQ (displayScaleAt ({ 1, 1 }), 2.0);

    child.reset();
    EXPECT_EQ (DisplayUpdater::getInstanceWithoutCreating(), nullptr);

    child = std::make_unique<ZuOglChildComponent> ("next");
    EXPECT_EQ (displayScaleAt ({ 1, 1 }), 1.0) << "a new updater, empty until its first message";
    auto* next = DisplayUpdater::getInstanceWithoutCreating();
    ASSERT_NE (next, nullptr);
    EXPECT_EQ (next->getNumDisplays(), 0);
    EXPECT_TRUE (next->isThreadRunning());
}

TEST_F (DisplayUpdaterLifeTest, TheRealDisplayListArrivesWithinAboutASecond)
{
    if (! ZuOglHarness::hasDisplay())
        GTEST_SKIP() << "needs an X display: run under xvfb-run -a";

    const auto start = juce::Time::getMillisecondCounterHiRes();
    auto* updater = DisplayUpdater::getInstance();
    ASSERT_TRUE (ZuOglHarness::pumpUntil ([updater] { return updater->getNumDisplays() > 0; }, 1500));
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 1500.0);

    const auto& desktop = juce::Desktop::getInstance().getDisplays();
    const auto list = updater->getDisplayList();
    ASSERT_EQ (list.size(), desktop.displays.size());
    EXPECT_EQ (list[0].area, desktop.displays[0].totalArea);
    EXPECT_EQ (list[0].scale, desktop.displays[0].scale);
    EXPECT_EQ (displayScaleAt (desktop.displays[0].totalArea.getCentre()), desktop.displays[0].scale);

    // It keeps posting, once a second.
    const auto applied = DisplayUpdater::getNumMessagesApplied();
    EXPECT_TRUE (ZuOglHarness::pumpUntil ([&] { return DisplayUpdater::getNumMessagesApplied() > applied; }, 2500));
}
