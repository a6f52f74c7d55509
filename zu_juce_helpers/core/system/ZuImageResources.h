#pragma once

#include <juce_graphics/juce_graphics.h>

/** The pictures embedded in the plug-in file, and frames of picture strips
    (a vertical strip of equal frames, one per control state).

    The pictures are decoded afresh, never through JUCE's image cache: the
    cache's purge timer would outlive the editor and be stopped off the
    message thread when a host unloads the plug-in file.

    Threads: decoding belongs to the message thread; the frame helpers are
    pure and may run on any thread but the audio thread (an image shares its
    pixels by reference count).
*/

/** The process product's embedded resource name + "_png" decoded; an invalid image when there is no such resource. */
juce::Image loadImageResource (const juce::String& name);

/** An embedded picture (PNG bytes) decoded; an invalid image for no or undecodable data. */
juce::Image decodeImageResource (const void* data, int size);

/** Frame index of count equal frames stacked from the top: x 0, y index × (height ÷ count),
    the full width, height ÷ count (integer division). The whole image for a count
    below 1; an empty rectangle for an invalid image. An index outside the strip
    gives a frame just above or below it. */
juce::Rectangle<int> getFrameBounds (const juce::Image& image, int index, int count);

/** The frame at getFrameBounds, sharing the image's pixels; an invalid image for an
    invalid image or a frame that lies wholly outside it. */
juce::Image getFrameImage (const juce::Image& image, int index, int count);

/** The same as getFrameImage. */
inline juce::Image getFilmStripFrame (const juce::Image& image, int index, int count)
{
    return getFrameImage (image, index, count);
}
