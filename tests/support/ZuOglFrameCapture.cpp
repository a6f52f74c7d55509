#include "ZuOglFrameCapture.h"

#include <gui/opengl/ZuOglFunctions.h>

#include <cstring>

using namespace juce::gl;

namespace zu::test
{
void ZuOglFrameCapture::request (juce::Image target)
{
    m_target = target;
    m_readBuffer.assign ((size_t) target.getWidth() * (size_t) target.getHeight() * 4, 0);
    m_done = false;
    m_requested = true;
}

void ZuOglFrameCapture::captureIfRequested()
{
    if (! m_requested.load())
        return;

    // The back buffer as this frame left it; GL's rows run bottom-up.
    const int w = m_target.getWidth(), h = m_target.getHeight();
    ZuOglFunctions::current().glReadPixels (0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, m_readBuffer.data());

    const juce::Image::BitmapData out (m_target, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < h; ++y)
    {
        const auto* source = m_readBuffer.data() + (size_t) (h - 1 - y) * (size_t) w * 4;
        auto* line = out.getLinePointer (y);
        for (int x = 0; x < w; ++x)
        {
            std::memcpy (line + x * out.pixelStride, source + x * 4, 3);
            line[x * out.pixelStride + 3] = 255;
        }
    }

    m_requested = false;
    m_done = true;
}

juce::File savePicture (const juce::Image& picture, const juce::File& folder, const juce::String& name)
{
    folder.createDirectory();
    auto file = folder.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat().writeImageToStream (picture, stream);
    return file;
}
} // namespace zu::test
