#pragma once

#include "gui/opengl/ZuOglComponentUser.h"

/**
    A juce::Image as an OpenGL texture of its editor's context: the only way
    the toolkit puts pictures on screen (control images, the background, the
    font sheets). An ordinary member of its owner, not a component.

    The owner sets the image on the message thread; the texture uploads it
    lazily, at its first bind inside a frame (upload), registers itself with
    the root so that the root can mark it for upload again when the context is
    set up anew (resize) and delete its GL name when the context closes. An
    image is uploaded once per context and per change, never per frame.

    Image formats: RGB uploads as GL_BGR, ARGB as GL_BGRA (or, with opaque
    upload, as a 3-byte copy without alpha), single-channel as GL_ALPHA.
    Failures of the GL name calls go to the debugger output as "ERROR: "
    lines; the next bind tries again.

    Threads: setImage, loadImage and the settings on the message thread (an
    owner that gave the texture its editor changes the image under the root's
    render lock, which setImage takes itself); upload, draw, drawInRect,
    generateTexture and deleteTexture on the render thread with the root's
    context current (checked: anywhere else they do nothing).

    @see ZuOglComponent::registerTexture
*/
class ZuOglComponentTexture : public ZuOglComponentUser
{
public:
    ZuOglComponentTexture();

    /** Leaves the root's registry; the GL texture itself is deleted by the
        context's closing or by the owner's deleteTexture. */
    ~ZuOglComponentTexture() override;

    //==============================================================================
    /** Replaces the image and marks the texture for upload, unless it is the
        same pixel data already. */
    void setImage (const juce::Image& newImage);

    /** The process product's embedded resource of that name, decoded and set as by
        setImage; the texture takes the resource's name. A name that is not a
        resource changes nothing. */
    void loadImage (const juce::String& resourceName);

    const juce::Image& getImage() const noexcept { return m_image; }

    //==============================================================================
    /** Makes the texture usable in this frame and binds it: takes the root's
        editor, checks that the root's context is current, uploads when it has
        no GL name (or was marked), then wants texturing (and its blending) in
        the root's render state and binds its name. The caller's next
        applyRenderState switches the state. */
    void upload (ZuOglComponent* root);

    /** One textured quad over the area, image row 0 at the top. Does not
        upload (callers upload first); draw() does not test for a GL name,
        drawInRect() draws nothing without one. */
    void draw (juce::Rectangle<int> area);
    void drawInRect (juce::Rectangle<float> area);

    /** glGenTextures with the context check; false (and an "ERROR: " line
        when GL gave no name). */
    bool generateTexture();

    /** glDeleteTextures with the context check; false (and an "ERROR: "
        line) when there is no GL name. */
    bool deleteTexture();

    void registerWithRoot();
    void unregisterFromRoot();

    //==============================================================================
    /** The next bind uploads again (the root calls it at every context set-up). */
    void markForUpload() noexcept { m_needsUpload.store (true, std::memory_order_release); }
    bool needsUpload() const noexcept { return m_needsUpload.load (std::memory_order_acquire); }

    GLuint getTextureName() const noexcept { return m_textureName; }

    /** How many times the image went to GL since construction. */
    int getUploadCount() const noexcept { return m_uploadCount.load (std::memory_order_relaxed); }

    /** 1 / image width and 1 / image height of the last upload: sheet pixels to texture coordinates. */
    float getScaleX() const noexcept { return m_scaleX; }
    float getScaleY() const noexcept { return m_scaleY; }

    /** The right and bottom texture coordinates the draw routines use (1 by default). */
    void setUsedSize (float usedWidth, float usedHeight) noexcept;

    /** GL_LINEAR filtering when true (default), GL_NEAREST when false; takes effect at the next upload. */
    void setSmooth (bool shouldBeSmooth) noexcept { m_smooth = shouldBeSmooth; }

    /** An ARGB image uploads without its alpha channel. */
    void setOpaqueUpload (bool shouldDropAlpha) noexcept { m_opaqueUpload = shouldDropAlpha; }
    bool isOpaqueUpload() const noexcept { return m_opaqueUpload; }

    /** Blending while the texture is bound: on with these factors (default
        GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA), or off. */
    void setBlend (bool shouldBlend, GLenum source, GLenum destination) noexcept;

    void setName (const juce::String& newName) { m_name = newName; }
    const juce::String& getName() const noexcept { return m_name; }

private:
    bool checkContext() const noexcept;
    void drawQuad (juce::Rectangle<float> area);
    void uploadImage (ZuOglFunctions& gl);

    float m_scaleX = 1.0f, m_scaleY = 1.0f;
    float m_usedWidth = 1.0f, m_usedHeight = 1.0f;
    bool m_smooth = true;
    bool m_opaqueUpload = false;
    std::atomic<bool> m_needsUpload { true };
    juce::Image m_image;
    GLuint m_textureName = 0;
    bool m_blend = true;
    GLenum m_blendSource, m_blendDestination;
    juce::String m_name;
    std::atomic<int> m_uploadCount { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuOglComponentTexture)
};
