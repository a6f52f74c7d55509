#include <core/system/ZuImageResources.h>

#include <gtest/gtest.h>
#include <limits>

TEST (ZuImageResourcesTest, LoadsTheNamedPngOfTheProduct)
{
    // The test product embeds "ZuTestStrip_png": 4 x 6, frames red, green, blue.
    const auto strip = loadImageResource ("ZuTestStrip");
    ASSERT_TRUE (strip.isValid());
    EXPECT_EQ (strip.getWidth(), 4);
    EXPECT_EQ (strip.getHeight(), 6);

    const auto green = getFrameImage (strip, 1, 3);
    ASSERT_TRUE (green.isValid());
    EXPECT_EQ (green.getBounds(), juce::Rectangle<int> (0, 0, 4, 2));
    EXPECT_EQ (green.getPixelAt (0, 0), juce::Colour (0xff00ff00));
    EXPECT_EQ (green.getPixelAt (3, 1), juce::Colour (0xff00ff00));
    EXPECT_EQ (getFrameImage (strip, 2, 3).getPixelAt (0, 0), juce::Colour (0xff0000ff));

    EXPECT_FALSE (loadImageResource ("Missing").isValid());
    EXPECT_FALSE (loadImageResource ("ZuTestStrip_png").isValid()) << "the suffix is added once";
    EXPECT_FALSE (loadImageResource ("").isValid());
}

TEST (ZuImageResourcesTest, FrameBounds)
{
    const juce::Image image (juce::Image::ARGB, 40, 300, true);

    EXPECT_EQ (getFrameBounds (image, 2, 3), juce::Rectangle<int> (0, 200, 40, 100));
    EXPECT_EQ (getFrameBounds (image, 0, 7), juce::Rectangle<int> (0, 0, 40, 42)); // integer division
    EXPECT_EQ (getFrameBounds (image, 1, 0), image.getBounds());
    EXPECT_EQ (getFrameBounds (image, 1, -4), image.getBounds());
    EXPECT_EQ (getFrameBounds (juce::Image(), 0, 3), juce::Rectangle<int>());

    EXPECT_FALSE (getFrameImage (juce::Image(), 0, 3).isValid());
    EXPECT_FALSE (getFrameImage (image, 3, 3).isValid()) << "wholly below the strip";
    EXPECT_FALSE (getFrameImage (image, std::numeric_limits<int>::max(), 3).isValid());
    EXPECT_FALSE (getFrameImage (image, std::numeric_limits<int>::min(), 3).isValid());
    EXPECT_EQ (getFrameImage (image, 0, 0).getBounds(), image.getBounds());
}
