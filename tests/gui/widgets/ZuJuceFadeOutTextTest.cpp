#include "ZuControlTestSupport.h"

#include <gui/widgets/ZuJuceFadeOutText.h>

#include <gtest/gtest.h>

using namespace zu::test;

TEST (ZuJuceFadeOutTextTest, TheTextFadesAwayItsDelayAfterTheStampAndAClickStampsAgain)
{
    ZuOglRecordingRig rig;
    ZuJuceFadeOutText text ("status");
    rig.add (text, { 0, 0, 100, 20 });
    text.setStateTextColour (0xFFFFFF00, 4);
    text.setFadeDelay (4, 1000);
    text.setStampedText ("Saved");

    rig.frame();
    EXPECT_EQ (text.getCurrentTextColour().getARGB(), 0xFFFFFF00u);
    EXPECT_TRUE (text.isPlainColourMode());

    rig.clock.advanceMilliseconds (1000.0);
    rig.frame();
    EXPECT_FALSE (text.getStampMs().has_value()) << "the stamp is used up";
    rig.clock.advanceMilliseconds (100.0);
    rig.frame();
    EXPECT_EQ (text.getCurrentTextColour().getAlpha(), 0);

    text.mouseUp (mouseEventAt (text, {}));
    EXPECT_EQ (text.getCurrentTextColour().getARGB(), 0xFFFFFF00u) << "shown again at once";
}
