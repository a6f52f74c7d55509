#include <gui/controls/ZuJuceAnimatedColour.h>

#include <gtest/gtest.h>

namespace
{
constexpr double start = 1000.0;

ZuJuceAnimatedColour blackToWhite()
{
    ZuJuceAnimatedColour fade;
    fade.setImmediately (juce::Colours::black);
    fade.setTarget (juce::Colours::white, 100, start);
    return fade;
}
} // namespace

TEST (ZuJuceAnimatedColourTest, BlackToWhiteIn100MsIsMidGreyHalfWayAndWhiteAtTheEnd)
{
    auto fade = blackToWhite();
    EXPECT_EQ (fade.getCurrent (start).getARGB(), 0xFF000000u);
    EXPECT_EQ (fade.getCurrent (start + 50.0).getARGB(), 0xFF7F7F7Fu);
    EXPECT_EQ (fade.getCurrent (start + 100.0).getARGB(), 0xFFFFFFFFu);
    EXPECT_EQ (fade.getCurrent (start + 10.0).getARGB(), 0xFFFFFFFFu) << "once done, it stays at the target";
}

TEST (ZuJuceAnimatedColourTest, AskingAgainNeverSlowsAFadeButMayShortenIt)
{
    // The same colour again with a longer or equal time: the running fade goes on.
    auto kept = blackToWhite();
    kept.setTarget (juce::Colours::white, 100, start + 30.0);
    EXPECT_EQ (kept.getCurrent (start + 50.0).getARGB(), 0xFF7F7F7Fu);
    EXPECT_EQ (kept.getDurationMs(), 100);

    // A shorter time restarts from what is shown now.
    auto shortened = blackToWhite();
    const auto at30 = shortened.getCurrent (start + 30.0);
    shortened.setTarget (juce::Colours::white, 20, start + 30.0);
    EXPECT_EQ (shortened.getCurrent (start + 30.0), at30);
    EXPECT_EQ (shortened.getDurationMs(), 20);
    EXPECT_EQ (shortened.getCurrent (start + 50.0).getARGB(), 0xFFFFFFFFu);

    // Another colour fades from the current one.
    auto redirected = blackToWhite();
    redirected.setTarget (juce::Colours::red, 100, start + 50.0);
    EXPECT_EQ (redirected.getCurrent (start + 50.0).getARGB(), 0xFF7F7F7Fu);
    EXPECT_EQ (redirected.getTarget(), juce::Colours::red);
}

TEST (ZuJuceAnimatedColourTest, ANewRecordIsWhiteAndAZeroDurationJumps)
{
    ZuJuceAnimatedColour fade;
    EXPECT_EQ (fade.getCurrent (0.0), juce::Colours::white);

    fade.setTarget (juce::Colours::blue, 0, start);
    EXPECT_EQ (fade.getCurrent (start), juce::Colours::blue);
}

TEST (ZuJuceAnimatedColourTest, TheHighlightIsTwentyPerCentTowardsWhite)
{
    EXPECT_EQ (highlightColourOf (juce::Colours::black).getARGB(), 0xFF323232u);
    EXPECT_EQ (highlightColourOf (juce::Colours::white).getARGB(), 0xFFFFFFFFu);
}
