#include "ZuOglRecordingRig.h"

#include <gui/buttons/ZuJuceButton.h>
#include <gui/displays/SurroundSpeakerLabels.h>
#include <gui/displays/SurroundStripLayout.h>
#include <gui/fonts/ZuJuceOglFont.h>

#include <gtest/gtest.h>

using namespace zu::test;

TEST (SurroundSpeakerLabelsTest, LabelsSitAtTheirPlacesInsideTheArea)
{
    const juce::Rectangle<int> area (0, 0, 200, 100);
    const auto& c = SURROUND_SPEAKER_POSITIONS[0];
    EXPECT_STREQ (c.name, "C");
    EXPECT_EQ (speakerLabelBounds (c, area, 7, 12), juce::Rectangle<int> (94, 0, 13, 12)) << "at least 13 wide, centred on x 100";
    EXPECT_EQ (speakerLabelBounds (c, area, 20, 12).getWidth(), 24) << "4 wider than the name";
    EXPECT_EQ (speakerLabelBounds (SURROUND_SPEAKER_POSITIONS[1], area, 14, 12), juce::Rectangle<int> (0, 0, 18, 12)) << "Ls kept inside on the left";
    EXPECT_EQ (speakerLabelBounds (SURROUND_SPEAKER_POSITIONS[4], area, 14, 12), juce::Rectangle<int> (182, 0, 18, 12)) << "Rs on the right";
    EXPECT_EQ (speakerLabelBounds (SURROUND_SPEAKER_POSITIONS[7], area, 20, 12).getY(), 88) << "the tops along the bottom";

    EXPECT_EQ (speakerLabelTextColour (0xFFFFFFFF), 0xFF000000u);
    EXPECT_EQ (speakerLabelTextColour (0xFF969696), 0xFF000000u) << "150 x 3 = 450: light";
    EXPECT_EQ (speakerLabelTextColour (0xFF959696), 0xFFFFFFFFu);
    EXPECT_EQ (speakerLabelTextColour (0xFFFF0000), 0xFFFFFFFFu);
}

TEST (SurroundSpeakerLabelsTest, EveryLabelIsABoxInItsChannelsColourWithItsName)
{
    ZuOglRecordingRig rig (300, 200);
    ZuJuceButton drawer ("labels");
    rig.add (drawer, { 0, 0, 240, 120 });
    rig.frame(); // the font
    rig.gl.clear();
    paintSpeakerLabels (drawer, { 0, 0, 240, 120 }, [] (int channel) { return channel == 6 ? 0xFFF0F0F0 : 0xFF102030; });
    const auto calls = rig.gl.getCalls();
    EXPECT_EQ (rig.gl.count ("glRecti"), 11);
    EXPECT_GT (rig.gl.count ("glTexCoord2f"), 0) << "names in the bitmap font";

    // C's label first: light, its name in black; then Ls: dark, in white.
    const auto isBox = [] (const std::string& call) { return call.rfind ("glRecti", 0) == 0; };
    const auto first = std::find_if (calls.begin(), calls.end(), isBox);
    const auto second = std::find_if (std::next (first), calls.end(), isBox);
    ASSERT_NE (second, calls.end());
    EXPECT_NE (std::find (calls.begin(), first, "glColor4ub(240, 240, 240, 255)"), first);
    EXPECT_NE (std::find (first, second, "glColor4ub(0, 0, 0, 255)"), second) << "the name on the light box";
    EXPECT_NE (std::find (first, second, "glColor4ub(16, 32, 48, 255)"), second) << "the next box";
    EXPECT_NE (std::find (second, calls.end(), "glColor4ub(255, 255, 255, 255)"), calls.end()) << "names on dark boxes";
}

TEST (SurroundSpeakerLabelsTest, TheStripLayoutDrawsItsGridThenTheLabels)
{
    EXPECT_FLOAT_EQ (SurroundStripLayout::stripSpeakerX (0.0f, 200), 100.0f);
    EXPECT_FLOAT_EQ (SurroundStripLayout::stripSpeakerX (-juce::MathConstants<float>::halfPi, 200), 0.0f);
    EXPECT_NEAR (SurroundStripLayout::stripSpeakerX (juce::degreesToRadians (30.0f), 200), 150.0f, 1e-4f);

    ZuOglRecordingRig rig (300, 200);
    ZuJuceButton drawer ("strip");
    rig.add (drawer, { 0, 0, 200, 100 });
    rig.frame();
    rig.gl.clear();
    SurroundStripLayout::paint (drawer, { 0, 0, 200, 100 }, false, [] (int) { return 0xFF808080u; });
    const auto rects = rig.gl.callsTo ("glRecti");
    ASSERT_EQ (rects.size(), 1u + 1u + 5u + 11u);
    EXPECT_EQ (std::vector<std::string> (rects.begin(), rects.begin() + 7),
               (std::vector<std::string> { "glRecti(0, 0, 200, 100)", "glRecti(100, 0, 101, 100)", "glRecti(0, 0, 200, 1)", "glRecti(0, 25, 200, 26)", "glRecti(0, 50, 200, 51)", "glRecti(0, 75, 200, 76)", "glRecti(0, 99, 200, 100)" }));

    rig.gl.clear();
    SurroundStripLayout::paint (drawer, { 0, 0, 200, 100 }, true, [] (int) { return 0xFF808080u; });
    EXPECT_EQ (rig.gl.count ("glRecti"), 1 + 1 + 5 + 4 + 11) << "and the outline";
}
