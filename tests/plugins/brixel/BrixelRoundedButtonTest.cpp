// Brixel64's command button: momentary, so a click is one pulse of its
// command parameter.

#include "BrixelRoundedButton.h"

#include <ZuControlTestSupport.h>

#include <gtest/gtest.h>

using namespace zu::test;

TEST (BrixelRoundedButtonTest, AClickPublishesOneThenZero)
{
    ZuOglRecordingRig rig;
    BrixelRoundedButton button ("Start Test Button ");
    // Momentary means the value returns to rest after each press instead of latching.
    EXPECT_TRUE (button.isMomentary());
    EXPECT_EQ (button.getCornerRadius(), 5);
    rig.add (button, { 0, 0, 60, 20 });

    std::vector<std::string> log;
    std::vector<float> published;
    LoggingListener listener ("L", log);
    // Every published value is recorded in order, so a whole click can be compared at once.
    listener.onValue = [&published] (ZuJuceControl* c) { published.push_back (c->getValue()); };
    button.addListener (&listener);

    click (button);
    // A press publishes 1 and the release publishes 0, between the begin and end gestures logged
    // below.
    EXPECT_EQ (published, (std::vector<float> { 1.0f, 0.0f }));
    EXPECT_EQ (log.front(), "L began Start Test Button ");
    EXPECT_EQ (log.back(), "L ended Start Test Button ");

    click (button);
    EXPECT_EQ (published, (std::vector<float> { 1.0f, 0.0f, 1.0f, 0.0f })) << "again: one pulse per click";
}
