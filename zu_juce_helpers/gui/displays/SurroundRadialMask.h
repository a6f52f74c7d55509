#pragma once

#include "gui/opengl/ZuOglComponentTexture.h"

/**
    A soft edge for the immersive displays: an image of the display's size,
    black outside the circle and transparent inside, its edge blurred by
    the 3-tap kernel 0.27901, 0.44198, 0.27901 along x and then along y
    (neighbours outside the image count as black). The owner sets the
    geometry; the image is made again only when the geometry changed and
    uploaded at the next frame, then drawn over the display.

    Threads: setGeometry on the message thread (ZuOglComponentTexture::setImage
    takes the root's render lock); draw on the render thread inside a frame.
*/
class SurroundRadialMask : public ZuOglComponentTexture
{
public:
    /** Makes the mask for this size and circle, unless it has them already. */
    void setGeometry (juce::Point<int> size, juce::Point<float> centre, float radius);

    /** Uploads the mask when it changed and draws it over the area (render thread). */
    void drawOver (juce::Rectangle<int> area);

    /** The mask's alpha per pixel (row by row): 1 outside the circle, 0 inside, blurred. */
    static std::vector<float> makeAlpha (juce::Point<int> size, juce::Point<float> centre, float radius);

    /** One pass of the kernel along x (or y) over an alpha map whose outside is 1. */
    static void blurAlpha (std::vector<float>& alpha, juce::Point<int> size, bool alongX);

    static constexpr float kernelSide = 0.27901f;
    static constexpr float kernelCentre = 0.44198f;

private:
    juce::Point<int> m_size;
    juce::Point<float> m_centre;
    float m_radius = -1.0f;
};
