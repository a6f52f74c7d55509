#include "gui/buttons/ZuJuceScalableButton.h"

#include "core/system/ZuImageResources.h"
#include "gui/fonts/ZuJuceOglFont.h"
#include "gui/opengl/ZuOglComponent.h"

#include <thread>
#include <vector>

using namespace juce::gl;

namespace
{
// One axis of a mesh: grid line positions (pixels) and their texture coordinates.
struct Axis
{
    std::vector<float> positions;
    std::vector<float> texture;
};

// The four lines of a nine-patch: 0, border, size - border, size.
Axis nineLines (int size, int border, int imageSize)
{
    const auto s = (float) size, d = (float) border, n = (float) imageSize;
    Axis axis;
    axis.positions = { 0.0f, d, s - d, s };
    if (imageSize > 0)
        axis.texture = { 0.0f, d / n, (n - d) / n, 1.0f };
    else
        axis.texture = { 0.0f, 0.0f, 0.0f, 0.0f }; // no image: drawn untextured
    return axis;
}

// The texture coordinate of an extra grid line at pixel y: the borders keep
// their pixels, the middle stretches.
float stretchedCoordinate (int y, int size, int border, int imageSize)
{
    if (imageSize <= 0)
        return 0.0f;

    const auto n = (float) imageSize, d = (float) border, s = (float) size, p = (float) y;
    if (y < border)
        return p / n;
    if (y > size - border)
        return 1.0f - (s - p) / n;
    if (size - 2 * border == 0)
        return d / n;
    return (p - d) * (1.0f - 2.0f * d / n) / (s - 2.0f * d) + d / n;
}

ZuJuceScalableButton::Vertex makeVertex (const Axis& xs, const Axis& ys, size_t a, size_t b, juce::uint32 colour)
{
    return { xs.positions[a], ys.positions[b], xs.texture[a], ys.texture[b], colour };
}
} // namespace

ZuJuceScalableButton::ZuJuceScalableButton (const juce::String& name)
    : ZuJuceButton (name)
{
    for (size_t i = 0; i < 4; ++i)
    {
        m_useGradient[i].store (false, std::memory_order_relaxed);
        m_fourCornerColours[i].store (true, std::memory_order_relaxed);
        m_meshes[i] = new ImageInfo();
        m_renderSlots[i].store (m_meshes[i].get(), std::memory_order_release);
    }

    setHoverEffectsOff (true);
    for (int i = 0; i < 4; ++i)
        setStateColour (0xFFFFFFFF, i);
}

ZuJuceScalableButton::ZuJuceScalableButton (const juce::String& name, const juce::String& imageName)
    : ZuJuceScalableButton (name)
{
    setImage (loadImageResource (imageName), 0);
}

ZuJuceScalableButton::~ZuJuceScalableButton() = default;

juce::String ZuJuceScalableButton::getKindName() const
{
    return "ResizableButton";
}

//==============================================================================
void ZuJuceScalableButton::setBorders (int horizontal, int vertical) noexcept
{
    m_horizontalBorder.store (horizontal, std::memory_order_relaxed);
    m_verticalBorder.store (vertical, std::memory_order_relaxed);
}

void ZuJuceScalableButton::setUseGradient (int index, bool shouldUse) noexcept
{
    if (juce::isPositiveAndBelow (index, 4))
        m_useGradient[(size_t) index].store (shouldUse, std::memory_order_relaxed);
}

void ZuJuceScalableButton::setFourCornerColours (int index, bool fourCorners) noexcept
{
    if (juce::isPositiveAndBelow (index, 4))
        m_fourCornerColours[(size_t) index].store (fourCorners, std::memory_order_relaxed);
}

void ZuJuceScalableButton::setStateColour (juce::uint32 colour, int index)
{
    for (int i = 0; i < 4; ++i)
    {
        if (index != i && index != 4)
            continue;

        m_useGradient[(size_t) i].store (false, std::memory_order_relaxed);
        ZuJuceButton::setStateColour (colour, i);
        if (getWidth() != 0 || getHeight() != 0)
            rebuildMesh (i);
    }
}

void ZuJuceScalableButton::resized()
{
    if (getWidth() != 0 && getHeight() != 0)
        rebuildMeshes();
}

void ZuJuceScalableButton::rebuildMeshes()
{
    for (int i = 0; i < 4; ++i)
        rebuildMesh (i);
}

ZuJuceScalableButton::ImageInfo::Ptr ZuJuceScalableButton::getMesh (int index) const
{
    return m_meshes[(size_t) juce::jlimit (0, 3, index)];
}

//==============================================================================
ZuJuceScalableButton::ImageInfo::Ptr ZuJuceScalableButton::buildMesh (int index) const
{
    const int width = getWidth(), height = getHeight();
    const int borderX = m_horizontalBorder.load (std::memory_order_relaxed);
    const int borderY = m_verticalBorder.load (std::memory_order_relaxed);

    int imageWidth = 0, imageHeight = 0; // stay 0 without a state image
    {
        // Blinking frames swap the state images: read them between frames.
        const ScopedRenderLock lock (*this);
        for (int i = 0; i < 4; ++i)
        {
            if (hasStateImage (i))
            {
                const auto image = getStateImage (i);
                imageWidth = image.getWidth();
                imageHeight = image.getHeight();
                break;
            }
        }
    }

    auto xs = nineLines (width, borderX, imageWidth);
    auto ys = nineLines (height, borderY, imageHeight);

    const auto& gradient = m_stateGradients[(size_t) index];
    const bool useGradient = m_useGradient[(size_t) index].load (std::memory_order_relaxed);
    const bool fourCorners = m_fourCornerColours[(size_t) index].load (std::memory_order_relaxed);
    const bool horizontal = gradient.isHorizontal();

    ImageInfo::Ptr mesh = new ImageInfo();

    if (! useGradient || fourCorners)
    {
        // The nine-patch: one colour per grid line across the gradient's axis.
        juce::uint32 colours[4];
        for (int k = 0; k < 4; ++k)
        {
            if (! useGradient)
                colours[k] = getStateColour (index);
            else
                colours[k] = k < gradient.getStops().size() ? gradient.getStops()[k].colour : 0;
        }

        for (size_t b = 0; b < 3; ++b)
        {
            for (size_t a = 0; a < 3; ++a)
            {
                const auto colourAt = [&] (size_t column, size_t row) { return colours[horizontal ? column : row]; };
                mesh->quads.add ({ { makeVertex (xs, ys, a, b, colourAt (a, b)),
                                     makeVertex (xs, ys, a + 1, b, colourAt (a + 1, b)),
                                     makeVertex (xs, ys, a + 1, b + 1, colourAt (a + 1, b + 1)),
                                     makeVertex (xs, ys, a, b + 1, colourAt (a, b + 1)) } });
            }
        }
        return mesh;
    }

    // Stops inside (0, 1) add grid lines along the gradient's axis.
    auto& axis = horizontal ? xs : ys;
    const int size = horizontal ? width : height;
    const int border = horizontal ? borderX : borderY;
    const int imageSize = horizontal ? imageWidth : imageHeight;

    for (const auto& stop : gradient.getStops())
    {
        if (stop.position == 0.0f || stop.position == 1.0f)
            continue;

        const int line = (int) ((float) size * stop.position);
        const auto place = std::upper_bound (axis.positions.begin(), axis.positions.end(), (float) line);
        const auto offset = place - axis.positions.begin();
        axis.positions.insert (place, (float) line);
        axis.texture.insert (axis.texture.begin() + offset, stretchedCoordinate (line, size, border, imageSize));
    }

    const auto colourAt = [&] (size_t column, size_t row) {
        const float along = horizontal ? xs.positions[column] : ys.positions[row];
        return gradient.colourGradientAt (size != 0 ? along / (float) size : 0.0f);
    };

    for (size_t b = 0; b + 1 < ys.positions.size(); ++b)
        for (size_t a = 0; a + 1 < xs.positions.size(); ++a)
            mesh->quads.add ({ { makeVertex (xs, ys, a, b, colourAt (a, b)),
                                 makeVertex (xs, ys, a + 1, b, colourAt (a + 1, b)),
                                 makeVertex (xs, ys, a + 1, b + 1, colourAt (a + 1, b + 1)),
                                 makeVertex (xs, ys, a, b + 1, colourAt (a, b + 1)) } });
    return mesh;
}

void ZuJuceScalableButton::rebuildMesh (int index)
{
    if (! juce::isPositiveAndBelow (index, 4))
        return;

    const auto slot = (size_t) index;
    const ImageInfo::Ptr fresh = buildMesh (index);

    // Swap only while the slot holds the mesh we own: a frame drawing it has
    // the slot at null, and a draw lasts a moment, so yield until it is back.
    auto* const owned = m_meshes[slot].get();
    for (;;)
    {
        auto* expected = owned;
        if (m_renderSlots[slot].compare_exchange_weak (expected, fresh.get(), std::memory_order_acq_rel, std::memory_order_acquire))
            break;
        std::this_thread::yield();
    }

    m_meshes[slot] = fresh; // the old mesh goes: no frame can hold it now
}

ZuJuceScalableButton::ImageInfo* ZuJuceScalableButton::takeMesh (int index) noexcept
{
    return m_renderSlots[(size_t) index].exchange (nullptr, std::memory_order_acq_rel);
}

void ZuJuceScalableButton::returnMesh (int index, ImageInfo* mesh) noexcept
{
    m_renderSlots[(size_t) index].store (mesh, std::memory_order_release);
}

//==============================================================================
void ZuJuceScalableButton::drawMesh (int index, float alpha)
{
    if (! juce::isPositiveAndBelow (index, 4))
        return;

    auto* mesh = takeMesh (index);
    if (mesh == nullptr)
        return;

    // The caller bound the main texture; without one the mesh is plain colour.
    const auto& texture = getMainTexture();
    if (texture.getTextureName() == 0 || ! texture.getImage().isValid())
        setCapability (GL_TEXTURE_2D, false);
    applyState();

    auto& gl = ZuOglFunctions::current();
    gl.glBegin (GL_QUADS);
    for (const auto& quad : mesh->quads)
    {
        for (const auto& corner : quad.corners)
        {
            setColour (juce::Colour (corner.colour).withMultipliedAlpha (alpha).getARGB());
            applyState();
            gl.glTexCoord2f (corner.u, corner.v);
            gl.glVertex2f (corner.x, corner.y);
        }
    }
    gl.glEnd();

    if (m_wireframe.load (std::memory_order_relaxed))
    {
        setCapability (GL_TEXTURE_2D, false);
        setColour (0xFFFFFFFF);
        applyState();
        gl.glPolygonMode (GL_FRONT_AND_BACK, GL_LINE);
        gl.glBegin (GL_QUADS);
        for (const auto& quad : mesh->quads)
            for (const auto& corner : quad.corners)
                gl.glVertex2f (corner.x, corner.y);
        gl.glEnd();
        gl.glPolygonMode (GL_FRONT_AND_BACK, GL_FILL);
    }

    returnMesh (index, mesh);
}

void ZuJuceScalableButton::drawMainImage()
{
    drawMesh (getStateIndex(), getDrawAlpha());
}

void ZuJuceScalableButton::drawFadeImage (bool)
{
    stepOverlayFade();

    const auto level = getFadeLevel();
    if (level <= 0.0f)
        return;

    m_drawingOverlay.store (true, std::memory_order_relaxed);
    drawMesh (getStateIndex() + 2, level);
    m_drawingOverlay.store (false, std::memory_order_relaxed);
}

void ZuJuceScalableButton::drawText (const juce::String& text, const juce::uint32* colour)
{
    ensureFont();
    auto* font = getCurrentFont();
    const bool fits = font != nullptr && font->getTextWidth (text) <= getWidth() && font->getLineHeight() <= getHeight();
    if (fits || m_alwaysDrawText.load (std::memory_order_relaxed))
        ZuJuceButton::drawText (text, colour);
}

void ZuJuceScalableButton::paintMainImage (juce::Graphics& g, bool fillAlphaWithBrush)
{
    const int index = getStateIndex();
    auto* mesh = takeMesh (index);
    if (mesh == nullptr)
        return;

    const auto image = getMainTexture().getImage();
    if (! mesh->quads.isEmpty() && image.isValid())
    {
        const auto first = juce::Colour (mesh->quads.getReference (0).corners[0].colour);
        g.setColour (first.withMultipliedAlpha (fillAlphaWithBrush ? getDrawAlpha() : 1.0f));

        const auto imageWidth = (float) image.getWidth(), imageHeight = (float) image.getHeight();
        for (const auto& quad : mesh->quads)
        {
            const auto& topLeft = quad.corners[0];
            const auto& bottomRight = quad.corners[2];
            const auto destination = juce::Rectangle<float> (topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y).toNearestInt();
            const auto source = juce::Rectangle<float> (topLeft.u * imageWidth, topLeft.v * imageHeight, (bottomRight.u - topLeft.u) * imageWidth, (bottomRight.v - topLeft.v) * imageHeight)
                                    .toNearestInt();
            if (destination.isEmpty() || source.isEmpty())
                continue;

            // Each cell clips on its own: clips of earlier cells must not add up.
            const juce::Graphics::ScopedSaveState saved (g);
            g.reduceClipRegion (destination);
            const auto placement = juce::AffineTransform::translation ((float) -source.getX(), (float) -source.getY())
                                       .scaled ((float) destination.getWidth() / (float) source.getWidth(), (float) destination.getHeight() / (float) source.getHeight())
                                       .translated ((float) destination.getX(), (float) destination.getY());
            g.reduceClipRegion (image, placement);
            g.drawImage (image, destination.getX(), destination.getY(), destination.getWidth(), destination.getHeight(), source.getX(), source.getY(), source.getWidth(), source.getHeight());
        }
    }

    returnMesh (index, mesh);
}
