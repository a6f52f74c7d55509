#include "ZuControlTestSupport.h"

#include <gui/controls/ZuJuceControlGroup.h>

#include <gtest/gtest.h>

using namespace zu::test;

TEST (ZuJuceControlGroupTest, MovingTheGroupMovesEachControlOnceByTheOffset)
{
    ZuJuceControl a ("a"), b ("b");
    a.setBounds (10, 10, 20, 20);
    b.setBounds (50, 0, 5, 5);

    ZuJuceControlGroup group;
    group.addControl (&a);
    group.addControl (&b);
    group.addControl (&a); // listed twice
    group.addControl (nullptr);
    EXPECT_EQ (group.getControls().size(), 3);

    group.setPosition ({ 5, -3 });
    EXPECT_EQ (a.getBounds(), juce::Rectangle<int> (15, 7, 20, 20)) << "moved once, size kept";
    EXPECT_EQ (b.getBounds(), juce::Rectangle<int> (55, -3, 5, 5));

    group.setPosition ({ 5, -3 });
    EXPECT_EQ (a.getPosition(), juce::Point<int> (15, 7)) << "the same position again moves nothing";

    group.removeControl (&a);
    group.setPosition ({ 0, 0 });
    EXPECT_EQ (a.getPosition(), juce::Point<int> (10, 10)) << "still listed once";
    group.removeControl (&a);
    group.setPosition ({ 1, 0 });
    EXPECT_EQ (a.getPosition(), juce::Point<int> (10, 10));
    EXPECT_EQ (b.getPosition(), juce::Point<int> (51, 0));
}

TEST (ZuJuceControlGroupTest, ShowingInAnEditorBringsEveryControlToTheFront)
{
    ZuOglRecordingRig rig;
    ZuJuceControl a ("a"), b ("b");
    ZuJuceControl front ("front");
    rig.add (a, { 0, 0, 10, 10 });
    rig.add (front, { 0, 0, 10, 10 });

    ZuJuceControlGroup group;
    group.addControl (&a);
    group.addControl (&b);
    group.setVisible (false);
    EXPECT_FALSE (a.isVisible());

    group.showIn (nullptr);
    EXPECT_FALSE (a.isVisible());
    group.showIn (rig.editor.get());
    const auto& children = rig.root().getChildren();
    EXPECT_EQ (children.getLast(), &b);
    EXPECT_EQ (children[children.size() - 2], &a);
    EXPECT_TRUE (a.isVisible() && b.isVisible());
    EXPECT_EQ (b.getEditor(), rig.editor.get());
}
