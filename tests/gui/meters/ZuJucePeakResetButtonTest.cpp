// The peak-reset button: a press resets the holds of its meters and pulses
// its value 1 then 0 with notification; its colour and text follow the
// highest hold.

#include "ZuControlTestSupport.h"
#include "ZuMeterTestSupport.h"

#include <gui/meters/ZuJucePeakResetButton.h>

#include <gtest/gtest.h>

using namespace zu::test;
using Meter = ZuJuceDynamicDisplayLevelMeter;

namespace
{
// Two meters with different floors, -40 and -60 dB, both handed to one button, so the tests can
// check that the button looks across all its meters rather than at the first.
struct ButtonRig
{
    ButtonRig()
    {
        for (size_t i = 0; i < meters.size(); ++i)
        {
            // Each observer starts at -1000 dB, below both floors, so the meters hold nothing
            // until feed sets a level.
            observers[i] = new LevelStubObserver (-1000.0f);
            meters[i].setObserver (observers[i].get());
            meters[i].setMinDb (i == 0 ? -40.0f : -60.0f);
            // The meters sit 12 pixels apart and the button at x 50, so no two components overlap
            // on the rig.
            rig.add (meters[i], { (int) i * 12, 0, 10, 60 });
            button.addMeter (&meters[i]);
        }
        rig.add (button, { 50, 0, 40, 20 });
    }

    /** Holds from these levels (one frame). */
    void feed (float first, float second)
    {
        observers[0]->setLevel (first);
        observers[1]->setLevel (second);
        // A single frame makes the meters read their observers and the button repaint from the new
        // holds.
        rig.frame();
    }

    // Declared first, the rig is destroyed last, after the button, meters and observers declared
    // below it.
    ZuOglRecordingRig rig { 200, 100 };
    std::array<LevelStubObserver::Ptr, 2> observers;
    std::array<Meter, 2> meters;
    ZuJucePeakResetButton button { "peak reset" };
};
} // namespace

TEST (ZuJucePeakResetButtonTest, ItsListIgnoresNullAndDuplicates)
{
    ZuJucePeakResetButton button ("b");
    Meter meter;
    // A null pointer and a second add of the same meter are both dropped, which leaves the count
    // at 1.
    button.addMeter (nullptr);
    button.addMeter (&meter);
    button.addMeter (&meter);
    EXPECT_EQ (button.getNumMeters(), 1);
    button.removeMeter (&meter);
    EXPECT_EQ (button.getNumMeters(), 0);
    EXPECT_EQ (button.getTypeName(), "ZuJucePeakResetButton");

    // Without meters the paint changes nothing.
    button.setText ("Reset", 4);
    // With an empty meter list, the text "Reset" set just before is left as it is.
    button.followMeters();
    EXPECT_EQ (button.getText(), "Reset");
}

TEST (ZuJucePeakResetButtonTest, ColourAndTextFollowTheHighestHold)
{
    ButtonRig r;
    // -6.04 dB is the higher of the two holds; negated and shown to one decimal, it reads "6.0".
    r.feed (-12.0f, -6.04f);
    EXPECT_EQ (r.button.getHighestHoldDb(), -6.04f);
    EXPECT_EQ (r.button.getLowestFloorDb(), -60.0f);
    EXPECT_EQ (r.button.getText(), "6.0") << "the highest hold negated, one decimal (painted in that frame)";
    EXPECT_EQ (r.button.getStateColour (0), 0xFF000000u) << "black below 0 dB";
    EXPECT_EQ (r.button.getStateColour (1), 0xFF000000u);

    // The first meter now holds +1.5 dB, above the other's -6.04. From 0 dB on, the text carries a
    // minus sign and every state turns red.
    r.feed (1.5f, -20.0f);
    EXPECT_EQ (r.button.getText(), "-1.5");
    EXPECT_EQ (r.button.getStateColour (0), 0xFFFF0000u) << "red from 0 dB on";
    EXPECT_EQ (r.button.getStateColour (3), 0xFFFF0000u) << "every state";

    r.observers[0]->setLevel (-1000.0f);
    r.observers[1]->setLevel (-1000.0f);
    // The levels drop before the reset, so the next frame's holds come from -1000 dB and the text
    // falls back to "-".
    r.button.resetMeters();
    r.rig.frame();
    EXPECT_EQ (r.button.getText(), "-") << "-1000 dB lies below every floor";
    EXPECT_EQ (r.button.getStateColour (0), 0xFF000000u);

    // Between the floors: the first meter's -40 is not the lowest.
    r.feed (-50.0f, -55.0f);
    // -50 dB lies below the first meter's -40 floor but above the lowest floor of -60, so it still
    // shows.
    EXPECT_EQ (r.button.getText(), "50.0");
}

TEST (ZuJucePeakResetButtonTest, APressResetsTheHoldsAndPulsesTheValueWithNotification)
{
    ButtonRig r;
    // Holds at -3 and -9 dB, then silent levels, so that only the press can move the holds down to
    // -1000 dB.
    r.feed (-3.0f, -9.0f);
    r.observers[0]->setLevel (-1000.0f);
    r.observers[1]->setLevel (-1000.0f);

    std::vector<std::string> log;
    std::vector<float> values;
    LoggingListener listener ("L", log);
    // Records the value at each notification, so the test can check the 1-then-0 pulse in order.
    listener.onValue = [&values] (ZuJuceControl* c) { values.push_back (c->getValue()); };
    r.button.addListener (&listener);

    r.rig.clock.advanceMilliseconds (50.0);
    click (r.button);

    for (auto& meter : r.meters)
        for (int i : { (int) Meter::holdA, (int) Meter::holdB })
        {
            // After the press, both holds of both meters sit at -1000 dB and are marked falling.
            EXPECT_EQ (meter.getHold (i).value, -1000.0f);
            EXPECT_TRUE (meter.getHold (i).falling);
        }
    EXPECT_EQ (values, (std::vector<float> { 1.0f, 0.0f }));
    // Two value notifications, each with the button's name, and no gesture entries between them.
    EXPECT_EQ (log, (std::vector<std::string> { "L value peak reset", "L value peak reset" })) << "no gesture";
    EXPECT_EQ (r.button.getValue(), 0.0f);

    r.rig.frame();
    EXPECT_EQ (r.button.getText(), "-");

    // A dimmed button ignores presses.
    r.feed (-3.0f, -9.0f);
    // Once dimmed, a click sends no notifications and leaves the -3 dB hold in place.
    r.button.setDimmed (true);
    values.clear();
    click (r.button);
    EXPECT_TRUE (values.empty());
    EXPECT_EQ (r.meters[0].getHold (Meter::holdA).value, -3.0f);
}

TEST (ZuJucePeakResetButtonTest, SteadyFramesSetTheTextOnlyWhenItChanges)
{
    ButtonRig r;
    r.feed (-6.0f, -7.0f);
    // A copy taken after the first frame, to compare with the text after a second frame at the
    // same levels.
    const auto first = r.button.getText();
    r.rig.frame();
    EXPECT_EQ (r.button.getText(), first);
    // The same String object: no new text was made.
    EXPECT_EQ (r.button.getText().getCharPointer().getAddress(), first.getCharPointer().getAddress());
}
