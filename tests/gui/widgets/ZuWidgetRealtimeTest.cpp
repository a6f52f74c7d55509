// The entry widgets on the render thread, through the recorder: steady
// frames of fields, selectors (closed, hovered, with the list open),
// read-outs and tabs allocate nothing, and frames on another thread meet the
// message thread's writers, and a grid's animation steps meet its layout,
// without a data race (run under the tsan preset).

#include "ZuAllocationCounter.h"
#include "ZuControlTestSupport.h"
#include "ZuTestWait.h"

#include <gui/widgets/ZuJuceGridComponent.h>
#include <gui/widgets/ZuJuceReadout.h>
#include <gui/widgets/ZuJuceSelectorControl.h>
#include <gui/widgets/ZuJuceTabbedComponent.h>
#include <gui/widgets/ZuJuceTextEdit.h>

#include <gtest/gtest.h>

using namespace zu::test;

namespace
{
const juce::StringArray items { "Stereo", "5.1", "7.1.4", "Ambisonics third order" };

/** One of each entry widget, as an editor shows them. */
struct WidgetPanel
{
    explicit WidgetPanel (ZuOglRecordingRig& rig)
    {
        field.setText ("A name longer than the field");
        field.setBorder (true);
        rig.add (field, { 0, 0, 90, 20 });

        hovered.setItems (items, 0);
        hovered.setValue (0.003f, false);
        hovered.setBorder (true);
        rig.add (hovered, { 100, 0, 90, 20 });
        hovered.mouseEnter (mouseEventAt (hovered, {}));

        open.setItems (items, 0);
        open.setItemDisabled (2, true);
        rig.add (open, { 200, 0, 90, 20 });
        open.openPopup();
        auto& popup = open.getPopup();
        popup.mouseMove (mouseEventAt (popup, { 5.0f, (float) popup.getRowHeight() + 1.0f }));

        readout.setTitle ("Level");
        readout.setValueText ("-12.5");
        readout.setSubValueText (0, "L");
        readout.setSubValueVisible (0, true);
        rig.add (readout, { 0, 120, 100, 60 });

        tabs.addTab ("One", 0xFF204060, nullptr, false);
        tabs.addTab ("Two", 0xFF604020, nullptr, false);
        rig.add (tabs, { 120, 120, 180, 80 });
    }

    ZuJuceTextEdit field { "field" };
    ZuJuceSelectorControl hovered;
    ZuJuceSelectorControl open;
    ZuJuceReadout readout { "readout" };
    ZuJuceTabbedComponent tabs;
};
} // namespace

TEST (ZuWidgetRealtimeTest, SteadyFramesOfFieldsSelectorsReadoutsAndTabsAllocateNothing)
{
    ZuOglRecordingRig rig (320, 220);
    WidgetPanel panel (rig);
    ASSERT_TRUE (panel.open.isPopupOpen());
    ASSERT_TRUE (panel.hovered.isHovered());

    rig.frames (3); // textures uploaded, meshes and shapes in place

    ZuAllocationCounter counter;
    rig.frames (30);
    EXPECT_EQ (counter.getAllocations(), 0);
    EXPECT_GT (rig.root().getNumFramesDrawn(), 30u);
}

TEST (ZuWidgetRealtimeTest, FramesOnAnotherThreadMeetTheWidgetsWritersWithoutARace)
{
    ZuOglRecordingRig rig (320, 220);
    WidgetPanel panel (rig);

    auto renderer = std::make_unique<ZuOglFrameThread> (rig);
    for (int i = 0; i < 200; ++i)
    {
        panel.field.setText ("Value " + juce::String (i));
        panel.field.setDimmed (i % 7 == 0);
        {
            const ZuOglComponentUser::ScopedRenderLock lock (panel.field);
            panel.field.setSize (60 + i % 40, 20);
        }

        auto more = items;
        more.add ("Extra " + juce::String (i % 3));
        panel.hovered.setItems (more, i % 2);
        panel.hovered.setValue ((float) (i % 5) * 0.001f, false);
        panel.hovered.setCustomText ("Custom", i % 11 == 0);
        (i % 2 == 0 ? panel.hovered.mouseEnter (mouseEventAt (panel.hovered, {})) : panel.hovered.mouseExit (mouseEventAt (panel.hovered, {})));

        if (i % 3 == 0)
            panel.open.closePopup();
        else
            panel.open.openPopup();
        panel.open.setItemDisabled (i % 4, i % 2 == 0);
        panel.open.setItemColour (i % 4, 0xFF000000 | (juce::uint32) (i * 997));

        panel.readout.setTitle (i % 5 == 0 ? juce::String() : "Level " + juce::String (i));
        panel.readout.setValueText (juce::String (i * 0.5));
        panel.readout.setOrientation (i % 2);
        {
            const ZuOglComponentUser::ScopedRenderLock lock (panel.readout);
            panel.readout.setSize (100, 50 + i % 20);
        }

        panel.tabs.setCurrentTabIndex (i % 3);
        panel.tabs.getTabbedButtonBar().setLineColour (0xFF000000 | (juce::uint32) i);
        if (i % 50 == 0)
            juce::Thread::sleep (1);
    }

    renderer.reset(); // after a few more frames
    EXPECT_GT (rig.root().getNumFramesDrawn(), 10u);
}

TEST (ZuWidgetRealtimeTest, GridAnimationStepsOnTheRenderThreadMeetItsLayoutWithoutARace)
{
    ZuOglRecordingRig rig (320, 220);
    ZuJuceGridComponent grid;
    grid.setSize (300, 200);
    grid.setNumColumns (3);
    grid.setNumRows (2);
    grid.setDefaultPlacement (ZuJuceGridComponent::topLeft);
    grid.setAutoLayout (true);
    grid.setAnimateLayout (true, 2, 1);

    std::array<juce::Component, 4> children;
    for (auto& child : children)
        child.setSize (20, 10);

    // The frames step the animation, as a GL-drawn grid's render does.
    std::atomic<int> steps { 0 };
    rig.editor->setFrameHook ([&] {
        grid.updateAnimations();
        ++steps;
    });

    auto renderer = std::make_unique<ZuOglFrameThread> (rig);
    for (int i = 0; i < 120; ++i)
    {
        auto& child = children[(size_t) (i % 4)];
        grid.setComponent (i % 3, (i / 3) % 2, &child);
        grid.setColumnWidth (i % 3, 50 + i % 30, i % 2 == 0);
        grid.setGaps (i % 5, i % 3);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    ASSERT_TRUE (pumpMessagesUntil ([&] { return steps.load() > 50; }));
    renderer.reset();
    rig.editor->setFrameHook ({});

    // Once the frames stop, the animation comes to rest through the message loop.
    while (grid.isAnimating())
        grid.updateAnimations();
    ASSERT_TRUE (pumpPostedMessages()) << "the bounds the last steps posted";
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 2; ++row)
        {
            if (auto* c = grid.getComponent (column, row))
            {
                EXPECT_EQ (c->getPosition(), grid.getCellBounds (column, row).getPosition());
            }
        }
}
