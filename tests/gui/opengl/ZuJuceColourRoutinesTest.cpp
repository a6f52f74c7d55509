#include <gui/opengl/ZuJuceColourRoutines.h>
#include <gui/gradients/ZuJuceMultiGradientHelper.h>

#include <gtest/gtest.h>

TEST (ZuJuceColourRoutinesTest, InterpolationTruncatesEachChannelAndClampsItsPosition)
{
    EXPECT_EQ (interpolateColour (0xFF000000, 0xFFFFFFFF, 0.5f), 0xFF7F7F7Fu);
    EXPECT_EQ (interpolateColour (0x00000000, 0xC8643200, 0.25f), 0x32190C00u);
    EXPECT_EQ (interpolateColour (0xFF102030, 0xFFFFFFFF, 0.0f), 0xFF102030u);
    EXPECT_EQ (interpolateColour (0xFF102030, 0xFFFFFFFF, -1.0f), 0xFF102030u);
    EXPECT_EQ (interpolateColour (0xFF102030, 0xFFFFFFFF, 1.0f), 0xFFFFFFFFu);
    EXPECT_EQ (interpolateColour (0xFF102030, 0xFFFFFFFF, 7.0f), 0xFFFFFFFFu);
}

TEST (ZuJuceColourRoutinesTest, SaturatedAdditionClampsEveryChannelAlphaToo)
{
    EXPECT_EQ (addColoursSaturated (0x10203040, 0x01020304), 0x11223344u);
    EXPECT_EQ (addColoursSaturated (0xF0F0F0F0, 0x20102030), 0xFFFFFFFFu);
    EXPECT_EQ (addColoursSaturated (0x80FF0001, 0x80010001), 0xFFFF0002u);
}

TEST (ZuJuceColourRoutinesTest, AssignIfDifferentLeavesAnEqualTextAlone)
{
    juce::String member ("level");
    const auto* storage = member.getCharPointer().getAddress();

    EXPECT_FALSE (assignIfDifferent (member, member));
    EXPECT_FALSE (assignIfDifferent (member, juce::String ("level")));
    EXPECT_EQ (member.getCharPointer().getAddress(), storage) << "not reassigned";

    EXPECT_TRUE (assignIfDifferent (member, "gain"));
    EXPECT_EQ (member, "gain");
}

TEST (ZuJuceColourRoutinesTest, GradientPositionsMixNeighbouringStopsAsJuceDoes)
{
    ZuJuceMultiGradientHelper gradient;
    EXPECT_EQ (gradient.colourGradientAt (0.3f), 0xFFFFFFFFu) << "no stops: white";

    gradient.addStop (0.0f, 0xFFFF0000);
    EXPECT_EQ (gradient.colourGradientAt (0.7f), 0xFFFF0000u) << "one stop: its colour";

    gradient.addStop (0.5f, 0x8000FF00);
    gradient.addStop (1.0f, 0xFF0000FF);
    const auto red = juce::Colour (0xFFFF0000), green = juce::Colour (0x8000FF00), blue = juce::Colour (0xFF0000FF);

    EXPECT_EQ (gradient.colourGradientAt (0.25f), red.interpolatedWith (green, 0.5f).getARGB());
    EXPECT_EQ (gradient.colourGradientAt (0.6f), green.interpolatedWith (blue, 0.2f).getARGB());
    EXPECT_EQ (gradient.colourGradientAt (0.5f), 0x8000FF00u) << "exactly at a stop";
    EXPECT_EQ (gradient.colourGradientAt (-3.0f), 0xFFFF0000u);
    EXPECT_EQ (gradient.colourGradientAt (4.0f), 0xFF0000FFu);

    // Stops that do not reach the ends keep their end colours beyond them.
    ZuJuceMultiGradientHelper inner;
    inner.addStop (0.2f, 0xFFFF0000);
    inner.addStop (0.8f, 0xFF0000FF);
    EXPECT_EQ (inner.colourGradientAt (0.1f), 0xFFFF0000u);
    EXPECT_EQ (inner.colourGradientAt (0.9f), 0xFF0000FFu);
    EXPECT_EQ (inner.colourGradientAt (0.5f), red.interpolatedWith (blue, 0.5f).getARGB());
}
