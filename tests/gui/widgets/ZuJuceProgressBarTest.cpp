/*
 * Checks the progress text in three modes: percent mode, where the range decides between whole and
 * one-decimal percent; value mode, where the value is scaled into the range; and label mode, which
 * shows the busy label below 1.0 and the done label at 1.0.
 */
#include <gui/widgets/ZuJuceProgressBar.h>

#include <gtest/gtest.h>

TEST (ZuJuceProgressBarTest, TheTextFollowsTheModeRangeAndDoneLabel)
{
    ZuJuceProgressBar bar ("progress");
    bar.setValue (0.4257f, false);
    EXPECT_EQ (bar.getProgressText(), "42%");

    bar.setRange (0.0f, 1000.0f);
    EXPECT_EQ (bar.getProgressText(), "42.6%") << "one decimal above a range of 100";

    bar.setMode (ZuJuceProgressBar::valueMode);
    bar.setRange (20.0f, 200.0f);
    EXPECT_EQ (bar.getProgressText(), "105") << "200 x 0.4257 + 20";

    bar.setMode (ZuJuceProgressBar::labelMode);
    bar.setLabels ("Scanning", "Done");
    EXPECT_EQ (bar.getProgressText(), "Scanning");
    bar.setValue (1.0f, false);
    EXPECT_EQ (bar.getProgressText(), "Done");
}
