#include <gui/controls/ZuJuceLayoutHelper.h>

#include <gtest/gtest.h>

TEST (ZuJuceLayoutHelperTest, FlagsPlaceAChildInTheArea)
{
    using H = ZuJuceLayoutHelper;
    const juce::Rectangle<int> area (0, 0, 100, 50), child (7, 9, 20, 10);
    struct Case
    {
        int flags;
        juce::Rectangle<int> expected;
    };
    for (const auto& c : { Case { H::leaveAlone | H::fill, child }, Case { H::fill, area }, Case { H::alignLeft | H::alignTop, { 0, 0, 20, 10 } }, Case { H::alignHorizontalCentre | H::alignVerticalCentre, { 40, 20, 20, 10 } }, Case { H::alignRight | H::alignBottom, { 80, 40, 20, 10 } }, Case { H::alignRight, { 80, 9, 20, 10 } }, Case { 0, child } })
    {
        SCOPED_TRACE (c.flags);
        EXPECT_EQ (H::placeChild (child, c.flags, area), c.expected);
    }
}

TEST (ZuJuceLayoutHelperTest, OnlyTheLastAlternativeThatFitsIsShown)
{
    ZuJuceLayoutHelper helper ("layout");
    juce::Component small, large;
    small.setSize (10, 10);
    large.setSize (10, 10);
    helper.addAlternative (small, ZuJuceLayoutHelper::fill, 0, 0);
    helper.addAlternative (large, ZuJuceLayoutHelper::alignRight | ZuJuceLayoutHelper::alignTop, 200, 40);

    helper.setSize (100, 50);
    EXPECT_EQ (helper.getShownAlternative(), &small);
    EXPECT_TRUE (small.isVisible());
    EXPECT_FALSE (large.isVisible());
    EXPECT_EQ (small.getBounds(), juce::Rectangle<int> (0, 0, 100, 50));

    helper.setSize (300, 50);
    EXPECT_EQ (helper.getShownAlternative(), &large);
    EXPECT_FALSE (small.isVisible());
    EXPECT_EQ (large.getBounds(), juce::Rectangle<int> (290, 0, 10, 10));
}
