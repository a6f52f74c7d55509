/*
 * Builds a soft-edged circular mask for the inherited texture. makeAlpha sets each pixel whose
 * centre lies beyond the radius to 1 and the rest to 0, then blurAlpha smooths the map once along
 * x and once along y. setGeometry turns the map into a black ARGB image, and does this only when
 * the size, centre or radius differ from the cached ones. drawOver uploads the image on the render
 * thread and draws it once a texture name exists.
 */
#include "gui/displays/SurroundRadialMask.h"

#include "gui/opengl/ZuOglComponent.h"

std::vector<float> SurroundRadialMask::makeAlpha (juce::Point<int> size, juce::Point<float> centre, float radius)
{
    // Negative sizes clamp to zero, so the vector size cannot wrap; an empty map makes blurAlpha
    // return at once.
    const int width = juce::jmax (0, size.x), height = juce::jmax (0, size.y);
    std::vector<float> alpha ((size_t) width * (size_t) height, 0.0f);
    // Pixel centres sit at +0.5. With centre (2, 2) and radius 1, pixel (1, 1) lies 0.707 away and
    // gets 0; pixel (0, 0) lies 2.12 away and gets 1.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            alpha[(size_t) (y * width + x)] = juce::Point<float> ((float) x + 0.5f, (float) y + 0.5f).getDistanceFrom (centre) > radius ? 1.0f : 0.0f;

    // The x pass then the y pass together act as a 3×3 blur; the taps sum to 1.0, so flat regions
    // keep their value.
    blurAlpha (alpha, { width, height }, true);
    blurAlpha (alpha, { width, height }, false);
    return alpha;
}

void SurroundRadialMask::blurAlpha (std::vector<float>& alpha, juce::Point<int> size, bool alongX)
{
    const int width = size.x, height = size.y;
    if (width <= 0 || height <= 0 || alpha.size() != (size_t) width * (size_t) height)
        return;

    // Along x a line is a row of contiguous values; along y it is a column whose values lie width
    // apart (width 4: column 1 is indices 1, 5, 9).
    const int length = alongX ? width : height, lines = alongX ? height : width;
    const int step = alongX ? 1 : width, lineStep = alongX ? width : 1;
    // Each line is copied first, so every output reads unblurred neighbours rather than values
    // already written in this pass.
    std::vector<float> line ((size_t) length);
    for (int l = 0; l < lines; ++l)
    {
        float* first = alpha.data() + (size_t) l * (size_t) lineStep;
        for (int i = 0; i < length; ++i)
            line[(size_t) i] = first[i * step];
        for (int i = 0; i < length; ++i)
        {
            // An all-zero row of length 3 becomes 0.27901, 0, 0.27901.
            const float before = i > 0 ? line[(size_t) i - 1] : 1.0f; // black outside
            const float after = i + 1 < length ? line[(size_t) i + 1] : 1.0f;
            first[i * step] = kernelSide * before + kernelCentre * line[(size_t) i] + kernelSide * after;
        }
    }
}

void SurroundRadialMask::setGeometry (juce::Point<int> size, juce::Point<float> centre, float radius)
{
    // Because m_radius starts at -1, the first call with any other radius always builds.
    if (size == m_size && centre == m_centre && radius == m_radius)
        return;
    // The cache is stored before the empty-size branch, so repeating the same empty size also
    // returns early.
    m_size = size;
    m_centre = centre;
    m_radius = radius;

    if (size.x <= 0 || size.y <= 0)
    {
        setImage ({});
        return;
    }

    const auto alpha = makeAlpha (size, centre, radius);
    juce::Image image (juce::Image::ARGB, size.x, size.y, true);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            image.setPixelAt (x, y, juce::Colours::black.withAlpha (juce::jlimit (0.0f, 1.0f, alpha[(size_t) (y * size.x + x)])));
    setImage (image);
}

void SurroundRadialMask::drawOver (juce::Rectangle<int> area)
{
    if (auto* root = getRoot())
    {
        upload (root);
        // A zero name means upload produced no texture, so nothing is drawn.
        if (getTextureName() != 0)
            draw (area);
    }
}
