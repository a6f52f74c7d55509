#include "ZuOglRecordingRig.h"
#include "ZuOglTestChildren.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

using namespace zu::test;
using Calls = std::vector<std::string>;

namespace
{
// The debugger output goes to std::cerr on Linux.
class DebugOutputCapture
{
public:
    DebugOutputCapture() : m_previous (std::cerr.rdbuf (m_text.rdbuf())) {}
    ~DebugOutputCapture() { std::cerr.rdbuf (m_previous); }
    std::string text() const { return m_text.str(); }

private:
    std::ostringstream m_text;
    std::streambuf* m_previous;
};

struct TextureRig : ZuOglRecordingRig
{
    TextureRig() { add (child, { 0, 0, 8, 8 }); }

    int uploadsInNextFrame()
    {
        gl.clear();
        frame();
        return gl.count ("glTexImage2D");
    }

    TextureChild child;
};
} // namespace

TEST (ZuOglComponentTextureTest, AnImageUploadsOncePerChangeNotPerBind)
{
    TextureRig rig;
    auto& texture = rig.child.texture;
    texture.setImage (juce::Image (juce::Image::ARGB, 4, 4, true));

    EXPECT_EQ (rig.uploadsInNextFrame(), 1);
    EXPECT_EQ (rig.uploadsInNextFrame(), 0) << "the second bind only binds";
    EXPECT_EQ (rig.uploadsInNextFrame(), 0);
    EXPECT_EQ (rig.gl.callsTo ("glBindTexture"), Calls { "glBindTexture(GL_TEXTURE_2D, 1)" });

    const auto same = texture.getImage();
    texture.setImage (same);
    EXPECT_FALSE (texture.needsUpload()) << "the same pixel data again marks nothing";
    EXPECT_EQ (rig.uploadsInNextFrame(), 0);

    texture.setImage (juce::Image (juce::Image::ARGB, 4, 4, true));
    EXPECT_EQ (rig.uploadsInNextFrame(), 1);
    EXPECT_EQ (rig.gl.count ("glDeleteTextures"), 1) << "the old name goes first";
    EXPECT_EQ (rig.root().getNumRegisteredTextures(), 1);
    EXPECT_EQ (rig.uploadsInNextFrame(), 0);
    EXPECT_EQ (texture.getUploadCount(), 2);
}

TEST (ZuOglComponentTextureTest, EachImageFormatHasItsPixelFormat)
{
    struct Case
    {
        const char* name;
        juce::Image::PixelFormat format;
        bool opaque;
        Calls expected;
    };
    const Case cases[] = {
        { "RGB", juce::Image::RGB, false, { "glTexImage2D(GL_TEXTURE_2D, 0, 4, 3, 2, 0, GL_BGR, GL_UNSIGNED_BYTE, data)" } },
        { "ARGB", juce::Image::ARGB, false, { "glTexImage2D(GL_TEXTURE_2D, 0, 4, 3, 2, 0, GL_BGRA, GL_UNSIGNED_BYTE, data)" } },
        { "ARGB opaque", juce::Image::ARGB, true, { "glPixelStorei(GL_UNPACK_ALIGNMENT, 1)", "glTexImage2D(GL_TEXTURE_2D, 0, 4, 3, 2, 0, GL_BGR, GL_UNSIGNED_BYTE, data)" } },
        { "single channel", juce::Image::SingleChannel, false, { "glTexImage2D(GL_TEXTURE_2D, 0, 4, 3, 2, 0, GL_ALPHA, GL_UNSIGNED_BYTE, data)" } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TextureRig rig;
        rig.child.texture.setOpaqueUpload (c.opaque);
        rig.child.texture.setImage (juce::Image (c.format, 3, 2, true));
        rig.frame();

        Calls upload;
        for (auto& call : rig.gl.getCalls())
            if (call.rfind ("glTexImage2D", 0) == 0 || call.rfind ("glPixelStorei", 0) == 0)
                upload.push_back (call);
        upload.pop_back(); // the alignment of 4 put back afterwards
        EXPECT_EQ (Calls (upload.end() - (long) c.expected.size(), upload.end()), c.expected);
        EXPECT_EQ (rig.gl.callsTo ("glPixelStorei").back(), "glPixelStorei(GL_UNPACK_ALIGNMENT, 4)");
    }
}

TEST (ZuOglComponentTextureTest, OpaqueUploadDropsAlphaButKeepsTheColours)
{
    // A pixel only the copy reads: blue 1, green 2, red 3 (premultiplied with alpha 255).
    juce::Image image (juce::Image::ARGB, 1, 1, true);
    image.setPixelAt (0, 0, juce::Colour ((juce::uint8) 3, 2, 1, (juce::uint8) 255));

    struct CopyRecorder : ZuOglRecorder
    {
        void glTexImage2D (GLenum t, GLint l, GLint i, GLsizei w, GLsizei h, GLint b, GLenum f, GLenum ty, const void* p) override
        {
            std::memcpy (bytes, p, 3);
            ZuOglRecorder::glTexImage2D (t, l, i, w, h, b, f, ty, p);
        }
        juce::uint8 bytes[3] {};
    };

    ZuOglRecordingRig rig;
    CopyRecorder gl;
    ZuOglFunctions::ScopedBinding binding (gl);
    gl.setCurrentContext (&rig.root().getContext());
    ZuOglComponentTexture texture;
    texture.setOpaqueUpload (true);
    texture.setImage (image);
    texture.upload (&rig.root());
    EXPECT_EQ (gl.bytes[0], 1);
    EXPECT_EQ (gl.bytes[1], 2);
    EXPECT_EQ (gl.bytes[2], 3);
}

TEST (ZuOglComponentTextureTest, UploadSetsEdgeClampAndTheFilterAndWantsTexturingWithItsBlending)
{
    for (bool smooth : { true, false })
    {
        SCOPED_TRACE (smooth);
        ZuOglRecordingRig rig;
        ZuOglComponentTexture texture;
        texture.setSmooth (smooth);
        texture.setBlend (false, juce::gl::GL_ONE, juce::gl::GL_ONE);
        texture.setImage (juce::Image (juce::Image::RGB, 2, 2, true));
        texture.upload (&rig.root());

        const std::string filter = smooth ? "GL_LINEAR" : "GL_NEAREST";
        EXPECT_EQ (rig.gl.callsTo ("glTexParameteri"),
                   (Calls { "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE)", "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE)", "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, " + filter + ")", "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, " + filter + ")" }));
        EXPECT_EQ (rig.root().getWantedState().texture, 1);
        EXPECT_EQ (rig.root().getWantedState().blend, 0);
        EXPECT_FLOAT_EQ (texture.getScaleX(), 0.5f);
    }
}

TEST (ZuOglComponentTextureTest, NothingHappensUnlessTheRootsContextIsCurrent)
{
    ZuOglRecordingRig rig;
    ZuOglComponentTexture texture;
    texture.setImage (juce::Image (juce::Image::RGB, 2, 2, true));
    rig.gl.setCurrentContext (nullptr);

    texture.upload (&rig.root());
    EXPECT_FALSE (texture.generateTexture());
    EXPECT_FALSE (texture.deleteTexture());
    EXPECT_EQ (rig.gl.size(), 0u);
    EXPECT_EQ (texture.getRoot(), &rig.root()) << "the texture still belongs to the root";

    texture.upload (nullptr);
    EXPECT_EQ (rig.gl.size(), 0u);
}

TEST (ZuOglComponentTextureTest, GlNameFailuresWriteErrorLinesAndTheNextBindTriesAgain)
{
    ZuOglRecordingRig rig;
    ZuOglComponentTexture texture;
    texture.setImage (juce::Image (juce::Image::RGB, 2, 2, true));

    {
        DebugOutputCapture output;
        rig.gl.failTextureGeneration (true);
        texture.upload (&rig.root());
        EXPECT_NE (output.text().find ("ERROR: generateTexture failed"), std::string::npos);
        EXPECT_EQ (rig.gl.count ("glBindTexture"), 0);
        EXPECT_EQ (rig.root().getWantedState().texture, 0);
    }

    rig.gl.failTextureGeneration (false);
    texture.upload (&rig.root());
    EXPECT_EQ (rig.gl.count ("glTexImage2D"), 1);

    {
        DebugOutputCapture output;
        EXPECT_TRUE (texture.deleteTexture());
        EXPECT_FALSE (texture.deleteTexture());
        EXPECT_NE (output.text().find ("ERROR: deleteTexture failed"), std::string::npos);
    }
}

TEST (ZuOglComponentTextureTest, ANullImageIsNeverUploadedAndDrawInRectNeedsAName)
{
    ZuOglRecordingRig rig;
    ZuOglComponentTexture texture;
    texture.upload (&rig.root());
    texture.setImage (juce::Image());
    texture.upload (&rig.root());
    texture.drawInRect ({ 0.0f, 0.0f, 4.0f, 4.0f });
    EXPECT_EQ (rig.gl.size(), 0u);
    EXPECT_EQ (texture.getTextureName(), 0u);
}

TEST (ZuOglComponentTextureTest, DrawPutsImageRowZeroAtTheTop)
{
    ZuOglRecordingRig rig;
    ZuOglComponentTexture texture;
    texture.setImage (juce::Image (juce::Image::RGB, 2, 2, true));
    texture.upload (&rig.root());
    texture.setUsedSize (0.5f, 0.25f);
    rig.gl.clear();

    texture.drawInRect ({ 1.0f, 2.0f, 10.0f, 20.0f });
    const auto calls = rig.gl.takeCalls();
    const Calls quad (std::find (calls.begin(), calls.end(), "glBegin(GL_QUADS)"), calls.end());
    EXPECT_EQ (quad,
               (Calls { "glBegin(GL_QUADS)", "glTexCoord2f(0, 0.25)", "glVertex2f(1, 22)", "glTexCoord2f(0, 0)", "glVertex2f(1, 2)", "glTexCoord2f(0.5, 0)", "glVertex2f(11, 2)", "glTexCoord2f(0.5, 0.25)", "glVertex2f(11, 22)", "glEnd()" }));
}

TEST (ZuOglComponentTextureTest, LoadImageTakesEmbeddedResourcesAndIgnoresUnknownNames)
{
    ZuOglComponentTexture texture;
    texture.setName ("kept");
    texture.loadImage ("FONT_NoSuchSheet_png");
    EXPECT_EQ (texture.getName(), "kept");
    EXPECT_FALSE (texture.getImage().isValid());

    texture.loadImage ("FONT_FontText10_png");
    EXPECT_EQ (texture.getName(), "FONT_FontText10_png");
    EXPECT_EQ (texture.getImage().getWidth(), 512);
    EXPECT_EQ (texture.getImage().getHeight(), 180);
    EXPECT_TRUE (texture.needsUpload());
}
