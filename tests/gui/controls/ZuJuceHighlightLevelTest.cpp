#include <gui/controls/ZuJuceHighlightLevel.h>

#include <gtest/gtest.h>

TEST (ZuJuceHighlightLevelTest, FullWhileHighlightedThen50MsHeldThen200MsDown)
{
    ZuJuceHighlightLevel highlight;
    EXPECT_EQ (highlight.getLevel (1000.0), 0.0f) << "never highlighted";

    highlight.setHighlighted (true, 1000.0);
    EXPECT_EQ (highlight.getLevel (5000.0), 1.0f);

    highlight.setHighlighted (false, 2000.0);
    EXPECT_EQ (highlight.getLevel (2050.0), 1.0f);
    EXPECT_FLOAT_EQ (highlight.getLevel (2150.0), 0.5f);
    EXPECT_EQ (highlight.getLevel (2250.0), 0.0f);
    EXPECT_EQ (highlight.getLevel (9000.0), 0.0f);

    highlight.setHighlighted (false, 2200.0);
    EXPECT_FLOAT_EQ (highlight.getLevel (2150.0), 0.5f) << "ending again does not restart the hold";
}
