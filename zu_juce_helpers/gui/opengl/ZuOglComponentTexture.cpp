/*
 * Turns a juce::Image into a GL texture on the root's context and draws it as textured quads. The
 * message thread only stores the image and raises the upload flag. The render thread's upload()
 * then adopts the root's editor and checks the context. It deletes a stale GL name, creates and
 * fills a new one, and registers with the root. Finally it writes texturing and blending into the
 * root's wanted state and binds the name. drawQuad applies that wanted state before emitting
 * vertices, so upload() must come first in each frame.
 */
#include "gui/opengl/ZuOglComponentTexture.h"

#include "core/product/ZuProductInfo.h"
#include "gui/opengl/ZuOglComponent.h"

using namespace juce::gl;

// Standard alpha blending; m_blend starts true, so a bound texture blends unless setBlend turns it
// off.
ZuOglComponentTexture::ZuOglComponentTexture()
    : m_blendSource (GL_SRC_ALPHA),
      m_blendDestination (GL_ONE_MINUS_SRC_ALPHA)
{
}

ZuOglComponentTexture::~ZuOglComponentTexture()
{
    // Leaving the registry keeps the root from later marking or deleting a texture object that no
    // longer exists.
    unregisterFromRoot();
}

//==============================================================================
void ZuOglComponentTexture::setImage (const juce::Image& newImage)
{
    // juce::Image equality compares the shared pixel data, so setting the same image again takes
    // no lock and forces no re-upload.
    if (newImage == m_image)
        return;

    // A frame reading m_image during the assignment would see a half-replaced image; the lock
    // keeps frames out until it is done.
    const ScopedRenderLock lock (*this);
    m_image = newImage;
    // Only flags the change; the GL work waits for upload() on the render thread, where the root's
    // context is current.
    markForUpload();
}

void ZuOglComponentTexture::loadImage (const juce::String& resourceName)
{
    int size = 0;
    const auto* data = zu::getProcessProduct().getNamedResource (resourceName.toRawUTF8(), size);
    // A missing or empty resource returns before the name changes.
    if (data == nullptr || size <= 0)
        return;

    // The name is set before decoding, so a resource that does not decode still renames the
    // texture and sets an invalid image, which upload() skips.
    m_name = resourceName;
    setImage (juce::ImageFileFormat::loadFrom (data, (size_t) size));
}

void ZuOglComponentTexture::setUsedSize (float usedWidth, float usedHeight) noexcept
{
    m_usedWidth = usedWidth;
    m_usedHeight = usedHeight;
}

void ZuOglComponentTexture::setBlend (bool shouldBlend, GLenum source, GLenum destination) noexcept
{
    m_blend = shouldBlend;
    m_blendSource = source;
    m_blendDestination = destination;
}

//==============================================================================
bool ZuOglComponentTexture::checkContext() const noexcept
{
    // JUCE 7 closes contexts on the message thread: what matters is which
    // context is current, not which thread asks.
    auto* root = getRoot();
    // Without a root nothing is checked and GL calls go to whatever context is current.
    return root == nullptr || root->isContextCurrent();
}

bool ZuOglComponentTexture::generateTexture()
{
    if (! checkContext())
        return false;

    ZuOglFunctions::current().glGenTextures (1, &m_textureName);
    // Zero is never a texture name GL hands out, so it marks failure here and 'no texture'
    // everywhere else.
    if (m_textureName == 0)
    {
        juce::Logger::outputDebugString ("ERROR: generateTexture failed");
        return false;
    }
    return true;
}

bool ZuOglComponentTexture::deleteTexture()
{
    if (! checkContext())
        return false;

    if (m_textureName == 0)
    {
        juce::Logger::outputDebugString ("ERROR: deleteTexture failed");
        return false;
    }

    ZuOglFunctions::current().glDeleteTextures (1, &m_textureName);
    // Resetting to zero is what makes upload() create and fill a fresh name at the next bind.
    m_textureName = 0;
    return true;
}

void ZuOglComponentTexture::registerWithRoot()
{
    if (auto* root = getRoot())
        root->registerTexture (this);
}

void ZuOglComponentTexture::unregisterFromRoot()
{
    if (auto* root = getRoot())
        root->unregisterTexture (this);
}

//==============================================================================
void ZuOglComponentTexture::upload (ZuOglComponent* root)
{
    if (root == nullptr)
        return;

    // setEditor returns at once when the editor is unchanged, so adopting the root's editor every
    // frame costs only a comparison.
    setEditor (root->getEditor());
    if (! checkContext())
        return;

    auto& gl = ZuOglFunctions::current();

    // A marked texture drops its old name first, so the next block sees zero and uploads the
    // current image.
    if (m_textureName != 0 && needsUpload())
    {
        unregisterFromRoot();
        deleteTexture();
    }

    // An empty or invalid image leaves no name, and the block below then wants no texturing and
    // binds nothing.
    if (m_textureName == 0 && m_image.isValid() && m_image.getWidth() >= 1 && m_image.getHeight() >= 1)
        uploadImage (gl);

    if (m_textureName != 0)
    {
        auto& wanted = root->getWantedState();
        wanted.texture = 1;
        wanted.blend = m_blend ? 1 : 0;
        // With blending off the factors are left alone, so the root keeps whatever factors were
        // wanted before.
        if (m_blend)
        {
            wanted.blendSource = (juce::int32) m_blendSource;
            wanted.blendDestination = (juce::int32) m_blendDestination;
        }
        gl.glBindTexture (GL_TEXTURE_2D, m_textureName);
    }
}

void ZuOglComponentTexture::uploadImage (ZuOglFunctions& gl)
{
    // BitmapData stays alive to the end of the method, so pixels.data stays valid through
    // glTexImage2D.
    const juce::Image::BitmapData pixels (m_image, juce::Image::BitmapData::readOnly);
    const int width = m_image.getWidth(), height = m_image.getHeight();

    // For example, a 256-pixel-wide sheet gives 1/256 = 0.00390625, so sheet pixel 64 maps to
    // coordinate 0.25.
    m_scaleX = 1.0f / (float) width;
    m_scaleY = 1.0f / (float) height;

    // On failure m_needsUpload stays as it was and the name stays zero, so the next bind tries
    // again.
    if (! generateTexture())
        return;

    registerWithRoot();
    gl.glBindTexture (GL_TEXTURE_2D, m_textureName);

    // JUCE keeps pixels as B, G, R (, A) bytes in memory, rows 4-byte aligned
    // for RGB and single-channel images: the unpack alignment of 4 fits them.
    const void* data = pixels.data;
    // ARGB without opaque upload and unknown formats pass the bytes as GL_BGRA.
    GLenum format = GL_BGRA;
    juce::HeapBlock<juce::uint8> opaqueCopy;

    switch (m_image.getFormat())
    {
        case juce::Image::RGB:
            format = GL_BGR;
            break;
        case juce::Image::ARGB:
            if (m_opaqueUpload)
            {
                // Packs the first three bytes of each pixel (B, G, R) tightly, skipping the alpha
                // byte via pixelStride.
                opaqueCopy.malloc ((size_t) width * (size_t) height * 3);
                auto* out = opaqueCopy.get();
                for (int y = 0; y < height; ++y)
                {
                    const auto* in = pixels.getLinePointer (y);
                    for (int x = 0; x < width; ++x, in += pixels.pixelStride, out += 3)
                    {
                        out[0] = in[0];
                        out[1] = in[1];
                        out[2] = in[2];
                    }
                }
                data = opaqueCopy.get();
                format = GL_BGR;
                // Packed 3-byte rows need not be 4-byte aligned: a width of 5 gives 15-byte rows,
                // where alignment 4 would make GL read 16.
                gl.glPixelStorei (GL_UNPACK_ALIGNMENT, 1);
            }
            break;
        case juce::Image::SingleChannel:
            format = GL_ALPHA;
            break;
        case juce::Image::UnknownFormat:
        default:
            break;
    }

    gl.glTexImage2D (GL_TEXTURE_2D, 0, 4, width, height, 0, format, GL_UNSIGNED_BYTE, data);

    // Edge clamping: a stretched texture keeps its own edge colour instead of
    // fading into the border colour (Mesa draws GL_CLAMP that way).
    const auto filter = (GLint) (m_smooth ? GL_LINEAR : GL_NEAREST);
    gl.glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, (GLint) GL_CLAMP_TO_EDGE);
    gl.glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, (GLint) GL_CLAMP_TO_EDGE);
    gl.glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl.glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Restores alignment 4 so later uploads of JUCE's padded rows unpack correctly.
    gl.glPixelStorei (GL_UNPACK_ALIGNMENT, 4);

    // Uploaded for this image and this context: the next bind only binds.
    m_needsUpload.store (false, std::memory_order_release);
    // Counts each time the image reaches GL, re-uploads after a context reset included.
    m_uploadCount.fetch_add (1, std::memory_order_relaxed);
}

//==============================================================================
void ZuOglComponentTexture::draw (juce::Rectangle<int> area)
{
    drawQuad (area.toFloat());
}

void ZuOglComponentTexture::drawInRect (juce::Rectangle<float> area)
{
    if (m_textureName != 0)
        drawQuad (area);
}

void ZuOglComponentTexture::drawQuad (juce::Rectangle<float> area)
{
    // The state written by upload() and any setters only takes effect here, before glBegin.
    if (auto* root = getRoot())
        root->applyRenderState();

    auto& gl = ZuOglFunctions::current();
    const float x = area.getX(), y = area.getY(), r = area.getRight(), b = area.getBottom();
    gl.glBegin (GL_QUADS);
    // The bottom vertices get v = m_usedHeight and the top ones v = 0, so image row 0 is drawn at
    // the top. For example, setUsedSize (0.5f, 0.5f) shows only the top-left quarter of the
    // texture.
    gl.glTexCoord2f (0.0f, m_usedHeight);
    gl.glVertex2f (x, b);
    gl.glTexCoord2f (0.0f, 0.0f);
    gl.glVertex2f (x, y);
    gl.glTexCoord2f (m_usedWidth, 0.0f);
    gl.glVertex2f (r, y);
    gl.glTexCoord2f (m_usedWidth, m_usedHeight);
    gl.glVertex2f (r, b);
    gl.glEnd();
}
