#pragma once

#include "ZuFastFrames.h"
#include "ZuOglFrameCapture.h"
#include "ZuTestWait.h"

#include <editor/ZuJuceEditorBase.h>

#include <gtest/gtest.h>

namespace zu::test
{

/**
    A product's editor with a frame read-back at the end of each frame, for
    product suites that show the real editor in a window on the X display
    and save what the driver drew.

    Threads: shoot on the message thread (the test's); the read-back runs on
    the render thread inside a frame.
*/
template <typename ProductEditor>
class ZuCapturingEditor final : public ProductEditor
{
public:
    using ProductEditor::ProductEditor;

    void renderProductOverlay() override { m_capture.captureIfRequested(); }

    /** A frame drawn after a few more (the GUI timer's changes in it), saved
        as <folder>/<name>.png; test failures when frames stop coming. */
    juce::Image shoot (const juce::File& folder, const juce::String& name)
    {
        auto& root = this->getGlRoot();
        zu::test::askForFastFrames (root);
        const auto drawn = root.getNumFramesDrawn();
        EXPECT_TRUE (pumpMessagesUntil ([&] { return root.getNumFramesDrawn() >= drawn + 3; })) << "no frames";

        juce::Image picture (juce::Image::ARGB, this->getWidth(), this->getHeight(), true);
        {
            const juce::ScopedLock lock (root.getRenderLock());
            m_capture.request (picture);
        }
        EXPECT_TRUE (pumpMessagesUntil ([&] { return m_capture.isDone(); })) << "no frame read back";
        savePicture (picture, folder, name);
        return picture;
    }

private:
    ZuOglFrameCapture m_capture;
};

/** A product's processor whose editor (made through the steps every host's
    createEditor takes) is the capturing one. */
template <typename ProductProcessor, typename ProductEditor>
class ZuCapturingProcessor final : public ProductProcessor
{
public:
    juce::AudioProcessorEditor* createProductEditor() override { return new ZuCapturingEditor<ProductEditor> (*this); }
};

} // namespace zu::test
