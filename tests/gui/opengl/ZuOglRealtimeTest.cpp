// The render thread's rules, through the recorder: a steady frame allocates
// nothing, and frames on another thread meet resizes and writers without a
// data race (run this suite under the tsan preset to prove the second).

#include "ZuAllocationCounter.h"
#include "ZuOglRecordingRig.h"
#include "ZuOglTestChildren.h"

#include <gtest/gtest.h>

using namespace zu::test;

TEST (ZuOglRealtimeTest, SteadyFramesAllocateNothing)
{
    ZuOglRecordingRig rig;
    FillChild fill (0xFF203040);
    TextureChild picture;
    TextChild text;
    picture.texture.setImage (juce::Image (juce::Image::ARGB, 16, 16, true));
    ZuOglComponentTexture background;
    background.setImage (juce::Image (juce::Image::RGB, 32, 32, true));
    rig.root().setBackgroundTexture (&background);
    rig.add (fill, { 0, 0, 50, 50 });
    rig.add (picture, { 50, 0, 16, 16 });
    rig.add (text, { 0, 60, 200, 20 });
    text.setText (juce::String::fromUTF8 ("Level -12.5 dB \xc3\xa9"));
    // Every item measures the frames; the profiling display (the info
    // overlay's text, formatted anew each frame) stays off.
    auto& profiler = rig.processor->getProfiler();
    for (int i = 0; i < profiler.getNumItems(); ++i)
        profiler.getItem (i).setEnabled (true);

    // The first frames set up, upload and start the GUI timer.
    for (int i = 0; i < 3; ++i)
        rig.frame();
    rig.gl.clear();

    ZuAllocationCounter counter;
    rig.frames (20);
    EXPECT_EQ (counter.getAllocations(), 0);
    EXPECT_EQ (rig.root().getNumFramesDrawn(), 23u);
    EXPECT_EQ (picture.texture.getUploadCount(), 1);

    rig.root().setBackgroundTexture (nullptr);
}

TEST (ZuOglRealtimeTest, FramesOnAnotherThreadMeetResizesAndWritersWithoutARace)
{
    ZuOglRecordingRig rig;
    FillChild fill (0xFF203040);
    TextureChild picture;
    TextChild text;
    std::vector<std::string> log;
    LoggingChild overlay ("overlay", log);
    picture.texture.setImage (juce::Image (juce::Image::ARGB, 8, 8, true));
    rig.add (fill, { 0, 0, 50, 50 });
    rig.add (picture, { 50, 0, 8, 8 });
    rig.add (text, { 0, 60, 200, 20 });

    auto renderer = std::make_unique<ZuOglFrameThread> (rig);

    for (int i = 0; i < 300; ++i)
    {
        rig.editor->setSize (200 + i % 50, 100 + i % 30);
        text.setText ("Level " + juce::String (i));
        picture.texture.setImage (juce::Image (juce::Image::ARGB, 8 + i % 3, 8, true));
        {
            const ZuOglComponentUser::ScopedRenderLock lock (fill);
            fill.setVisible (i % 2 == 0);
            fill.colour = 0xFF000000 | (juce::uint32) i;
            fill.setBounds (i % 20, 0, 50, 50);
        }
        rig.editor->showOverlay (overlay);
        if (i % 50 == 0)
            juce::Thread::sleep (1);
    }

    renderer.reset(); // after a few more frames

    EXPECT_GT (rig.root().getNumFramesDrawn(), 10u);
    const juce::ScopedLock lock (rig.root().getRenderLock());
    EXPECT_GT (log.size(), 0u) << "the overlay was drawn";
}
