#pragma once

#include <juce_graphics/juce_graphics.h>

/** The pictures embedded in the plug-in file, and frames of picture strips
    (a vertical strip of equal frames, one per control state).

    loadImageResource decodes through JUCE's image cache, so it needs JUCE's
    message manager and belongs to the message thread; the frame helpers are
    pure and may run on any thread.
*/

/** The process product's embedded resource name + "_png" decoded; an invalid image when there is no such resource. */
juce::Image loadImageResource (const juce::String& name);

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
