/*
 * Loads embedded PNGs from the process product's resources by name and cuts frames out of vertical
 * picture strips. loadImageResource goes through decodeImageResource, and getFrameImage clips to
 * the rectangle from getFrameBounds.
 */
#include "core/system/ZuImageResources.h"
#include "core/product/ZuProductInfo.h"

juce::Image loadImageResource (const juce::String& name)
{
    int size = 0;
    // Example: the name "knob" looks up the resource "knob_png".
    const auto resourceName = name + "_png";
    const char* data = zu::getProcessProduct().getNamedResource (resourceName.toRawUTF8(), size);

    return decodeImageResource (data, size);
}

juce::Image decodeImageResource (const void* data, int size)
{
    if (data == nullptr || size <= 0)
        return {};

    return juce::ImageFileFormat::loadFrom (data, (size_t) size);
}

juce::Rectangle<int> getFrameBounds (const juce::Image& image, int index, int count)
{
    if (! image.isValid())
        return {};

    if (count < 1)
        return image.getBounds();

    // Integer division: a height of 100 and a count of 3 give frames 33 high, and the last pixel
    // row belongs to no frame.
    const int frameHeight = image.getHeight() / count;

    // A frame outside the strip stays just outside it, so that no later
    // rectangle arithmetic overflows for an absurd index.
    const auto y = juce::jlimit ((juce::int64) -frameHeight, (juce::int64) image.getHeight(), (juce::int64) index * frameHeight);
    // Example: height 99, count 3, index 7 gives 7 × 33 = 231, clamped to 99, which is a frame
    // starting just below the strip.
    return { 0, (int) y, image.getWidth(), frameHeight };
}

juce::Image getFrameImage (const juce::Image& image, int index, int count)
{
    if (! image.isValid())
        return {};

    return image.getClippedImage (getFrameBounds (image, index, count));
}
