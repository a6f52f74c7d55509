#include "ZuOglHarness.h"

#include "core/system/ZuRegistry.h"

#include <gtest/gtest.h>

using namespace zu::test;

namespace
{
class Backdrop final : public ZuOglChildComponent
{
public:
    Backdrop() : ZuOglChildComponent ("backdrop") {}
    void paintGL (juce::uint32) override { fillRect (getLocalBounds(), 0xff3060a0); }
};

struct HeldKeys final : ZuJuceDebugInput
{
    bool isKeyDown (int keyCode) const override { return keyCode == key.load(); }
    juce::ModifierKeys getModifiers() const override { return {}; }
    juce::Point<int> getMousePosition (const juce::Component&) const override { return { 450, 200 }; }
    std::atomic<int> key { 0 };
};

float brightness (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getBrightness();
}
} // namespace

TEST (ZuJuceEditorBaseScreenshotTest, ProfilingStripStreamPanelHistogramAndInspectorOnARealContext)
{
    ASSERT_TRUE (ZuOglHarness::hasDisplay()) << "needs an X display: run under xvfb-run -a";
    ZuJuceEditorBase::resetDebugDisplays();
    const juce::uint8 one[] = { 1, 0, 0, 0 };
    writeRegistryValue ("Tovian Audio", "ShowDebugFeatures", one, 4, ZuRegistryType::int32);

    Backdrop backdrop;
    HeldKeys keys;
    auto harness = std::make_unique<ZuOglHarness> (900, 400);
    harness->addChild (backdrop, { 0, 0, 900, 400 });
    auto& editor = harness->getEditor();
    auto& processor = harness->getProcessor();
    editor.setDebugInput (&keys);
    editor.timerCallback();

    // Blocks for the histogram's bins, then the profiling display.
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    for (int i = 0; i < 300; ++i)
        processor.processBlock (buffer, midi);
    processor.getProfiler().setEnabled (true);
    ASSERT_TRUE (harness->startRendering());

    for (int key : { juce::KeyPress::F4Key, juce::KeyPress::F8Key, juce::KeyPress::F1Key, juce::KeyPress::F1Key })
    {
        keys.key = key;
        ASSERT_TRUE (harness->waitForFrames (2));
        keys.key = 0;
        ASSERT_TRUE (harness->waitForFrames (2));
    }
    EXPECT_TRUE (ZuJuceEditorBase::isStreamInfoPanelOn());
    EXPECT_EQ (ZuJuceEditorBase::getHistogramMode(), 1);
    EXPECT_EQ (ZuJuceEditorBase::getInspectorMode(), 2);

    const auto image = harness->capture ("editor_overlay_debug_displays");
    ASSERT_TRUE (image.isValid());

    const float open = brightness (image, 600, 100);
    EXPECT_LT (brightness (image, 215, 88), open * 0.7f) << "the stream panel darkens the backdrop";
    EXPECT_LT (brightness (image, 880, 395), open * 0.8f) << "the profiling strip along the bottom";
    EXPECT_GT (brightness (image, 600, 370), open + 0.1f) << "the histogram's base line";
    const auto modalBar = image.getPixelAt (31, 200);
    EXPECT_TRUE (modalBar.getGreen() > modalBar.getRed() + 40 && modalBar.getGreen() > modalBar.getBlue()) << "every block in bin 0: the modal bar, green, full height; " << modalBar.toDisplayString (true);
    EXPECT_GT (image.getPixelAt (0, 200).getRed(), 200) << "the inspector's chain outlines the editor in red";
    EXPECT_LT (image.getPixelAt (0, 200).getGreen(), 60);

    harness.reset();
    deleteRegistryValue ("Tovian Audio", "ShowDebugFeatures");
    ZuJuceEditorBase::resetDebugDisplays();
}
