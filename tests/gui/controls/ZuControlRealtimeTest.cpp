// The controls on the render thread, through the recorder: steady frames of a
// panel of controls allocate nothing, and frames on another thread meet the
// message thread's writers without a data race (run under the tsan preset).

#include "ZuAllocationCounter.h"
#include "ZuControlTestSupport.h"

#include <gui/buttons/ZuJuceButton.h>
#include <gui/gradients/ZuJuceGradient.h>
#include <gui/gradients/ZuJuceMultiGradient.h>
#include <gui/buttons/ZuJuceRoundedButton.h>
#include <gui/buttons/ZuJuceScalableButton.h>

#include <gtest/gtest.h>

using namespace zu::test;

namespace
{
juce::Image solid (juce::Colour colour, int w, int h)
{
    juce::Image image (juce::Image::ARGB, w, h, false);
    image.clear (image.getBounds(), colour);
    return image;
}

// A row of the controls an editor shows: buttons with texts, images, a
// border, hover, blinking and pulsing text, rounded and scalable buttons,
// and both gradients.
struct ControlPanel
{
    explicit ControlPanel (ZuOglRecordingRig& rig)
    {
        for (int i = 0; i < 4; ++i)
        {
            auto& b = buttons[(size_t) i];
            if (i % 2 == 0)
            {
                b.setImage (solid (juce::Colours::grey, 16, 16), 0);
                b.setImage (solid (juce::Colours::white, 16, 16), 1);
                b.setImage (solid (juce::Colours::yellow, 16, 16), 2);
                b.setImage (solid (juce::Colours::orange, 16, 16), 3);
                b.setFadeArea ({ 0, 0, 60, 20 });
            }
            b.setText ("Button " + juce::String (i), 4);
            b.setBorder (true);
            b.setPlacedImage (solid (juce::Colours::blue, 6, 6), 1, ZuJuceButton::placeRight);
            rig.add (b, { i * 64, 0, 60, 20 });
        }
        buttons[0].setBlinking (true, 100, 0.5f);
        buttons[1].setPulseText (true);
        buttons[1].setGroupHighlighted (true);
        buttons[2].setDrawStateImage (1, true);
        buttons[2].setValue (1.0f, false);
        buttons[3].setDimmed (true);
        buttons[0].mouseEnter (mouseEventAt (buttons[0], {}));

        rounded.setText ("Round", 4);
        rounded.setLookColour (ZuJuceRoundedButton::offLook, 0xFF3060C0);
        rounded.setLookImage (ZuJuceRoundedButton::offLook, solid (juce::Colours::white, 8, 8));
        rig.add (rounded, { 0, 30, 80, 24 });

        scalable.setImage (solid (juce::Colours::white, 20, 10), 0);
        scalable.setText ("Wide", 4);
        rig.add (scalable, { 90, 30, 100, 30 });

        gradient.setCornerColours (0xFF000000, 0xFFFFFFFF, 0xFF0000FF, 0xFFFF0000);
        gradient.setBorder (true, 0xFF808080);
        rig.add (gradient, { 0, 70, 100, 20 });
        multi.setStops ({ { 0.0f, 0xFFFF0000 }, { 0.5f, 0xFF00FF00 }, { 1.0f, 0xFF0000FF } });
        rig.add (multi, { 110, 70, 100, 20 });
    }

    std::array<ZuJuceButton, 4> buttons { ZuJuceButton ("b0"), ZuJuceButton ("b1"), ZuJuceButton ("b2"), ZuJuceButton ("b3") };
    ZuJuceRoundedButton rounded { "rounded", 6 };
    ZuJuceScalableButton scalable { "scalable" };
    ZuJuceGradient gradient;
    ZuJuceMultiGradient multi;
};
} // namespace

TEST (ZuControlRealtimeTest, SteadyFramesOfAPanelOfControlsAllocateNothing)
{
    ZuOglRecordingRig rig (320, 100);
    ControlPanel panel (rig);

    rig.frames (3); // fonts chosen, textures uploaded, shapes fetched

    ZuAllocationCounter counter;
    rig.frames (30);
    EXPECT_EQ (counter.getAllocations(), 0);
    EXPECT_TRUE (panel.buttons[0].isHovered());
    EXPECT_EQ (panel.buttons[0].getFadeLevel(), 1.0f) << "the hover fade ran";
}

TEST (ZuControlRealtimeTest, FramesOnAnotherThreadMeetTheControlsWritersWithoutARace)
{
    ZuOglRecordingRig rig (320, 100);
    ControlPanel panel (rig);

    auto renderer = std::make_unique<ZuOglFrameThread> (rig);
    for (int i = 0; i < 200; ++i)
    {
        auto& b = panel.buttons[(size_t) (i % 4)];
        b.setText ("Value " + juce::String (i), 4);
        b.setValue ((float) (i % 3) * 0.5f, false);
        b.setStateColour (0xFF000000 | (juce::uint32) i, 4);
        b.setImage (solid (juce::Colours::grey, 16 + i % 3, 16), 0);
        b.setDimmed (i % 5 == 0);
        (i % 2 == 0 ? b.mouseEnter (mouseEventAt (b, {})) : b.mouseExit (mouseEventAt (b, {})));
        panel.rounded.setLookColour (ZuJuceRoundedButton::offLook, 0xFF000000 | (juce::uint32) (i * 997));
        panel.rounded.setCornerRadius (4 + i % 4);
        panel.scalable.setStateColour (0xFF000000 | (juce::uint32) i, i % 4); // rebuilds a mesh
        panel.gradient.setCornerColours ((juce::uint32) i, 0xFFFFFFFF, 0xFF0000FF, 0xFFFF0000);
        panel.multi.setStops ({ { 0.0f, 0xFF000000 | (juce::uint32) i }, { 1.0f, 0xFFFFFFFF } });
        {
            const ZuOglComponentUser::ScopedRenderLock lock (panel.scalable);
            panel.scalable.setBounds (90, 30, 100 + i % 20, 30); // rebuilds every mesh
        }
        if (i % 50 == 0)
            juce::Thread::sleep (1);
    }

    renderer.reset(); // after a few more frames
    EXPECT_GT (rig.root().getNumFramesDrawn(), 10u);
}
