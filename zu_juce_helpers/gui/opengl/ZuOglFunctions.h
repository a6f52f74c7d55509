#pragma once

#include <juce_opengl/juce_opengl.h>

/**
    The OpenGL calls of the toolkit, as one table: every GL call that the
    toolkit and the components built on it make (state, vertices, textures,
    matrices, read-back, the current context) goes through the table that is
    current on the calling thread.

    By default that is the table bound to juce::gl, which needs a context made
    current by JUCE (its render thread inside a frame, or the message thread
    while JUCE closes a context). A test binds a table of its own to its
    thread instead (tests/support/ZuOglRecorder.h logs every call), so that
    frames, textures and text can be driven and checked without a context,
    and without disturbing JUCE's render thread, which keeps the default.

    Drawing code takes the table once and calls it like OpenGL:
    @code
    auto& gl = ZuOglFunctions::current();
    gl.glBegin (GL_QUADS);
    gl.glVertex2i (x, y);
    @endcode
    A GL function the toolkit does not call yet is added in three places: a
    pure virtual here, its forward in ZuOglFunctions.cpp and its log line in
    the recorder.

    Threads: current() and ScopedBinding on any thread; a binding is seen by
    the thread that made it only. The juce::gl table's functions only on a
    thread with a current OpenGL context.
*/
class ZuOglFunctions
{
public:
    virtual ~ZuOglFunctions() = default;

    /** The table this thread's GL calls go to. */
    static ZuOglFunctions& current() noexcept;

    /** The table bound to juce::gl. */
    static ZuOglFunctions& getJuceFunctions() noexcept;

    /** Makes a table current on the calling thread while it exists; bindings nest. */
    class ScopedBinding
    {
    public:
        explicit ScopedBinding (ZuOglFunctions& functions) noexcept;
        ~ScopedBinding();

    private:
        ZuOglFunctions* m_previous;

        JUCE_DECLARE_NON_COPYABLE (ScopedBinding)
    };

    //==============================================================================
    // State
    virtual void glEnable (GLenum capability) = 0;
    virtual void glDisable (GLenum capability) = 0;
    virtual void glBlendFunc (GLenum source, GLenum destination) = 0;
    virtual void glColor4ub (GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha) = 0;
    virtual void glLineWidth (GLfloat width) = 0;
    virtual void glPointSize (GLfloat size) = 0;
    virtual void glPolygonMode (GLenum face, GLenum mode) = 0;
    virtual void glHint (GLenum target, GLenum mode) = 0;
    virtual void glTexEnvf (GLenum target, GLenum name, GLfloat value) = 0;
    virtual void glPixelStorei (GLenum name, GLint value) = 0;
    virtual void glClearColor (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) = 0;
    virtual void glClear (GLbitfield mask) = 0;
    virtual void glScissor (GLint x, GLint y, GLsizei width, GLsizei height) = 0;
    virtual GLenum glGetError() = 0;
    virtual const GLubyte* glGetString (GLenum name) = 0;
    virtual void glFinish() = 0;
    virtual void glReadPixels (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels) = 0;

    //==============================================================================
    // Vertices
    virtual void glBegin (GLenum mode) = 0;
    virtual void glEnd() = 0;
    virtual void glVertex2f (GLfloat x, GLfloat y) = 0;
    virtual void glVertex2i (GLint x, GLint y) = 0;
    virtual void glTexCoord2f (GLfloat s, GLfloat t) = 0;
    virtual void glRecti (GLint x1, GLint y1, GLint x2, GLint y2) = 0;

    //==============================================================================
    // Textures
    virtual void glGenTextures (GLsizei count, GLuint* names) = 0;
    virtual void glDeleteTextures (GLsizei count, const GLuint* names) = 0;
    virtual void glBindTexture (GLenum target, GLuint name) = 0;
    virtual void glTexImage2D (GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border, GLenum format, GLenum type, const void* pixels) = 0;
    virtual void glTexParameteri (GLenum target, GLenum name, GLint value) = 0;

    //==============================================================================
    // Matrices
    virtual void glMatrixMode (GLenum mode) = 0;
    virtual void glLoadIdentity() = 0;
    virtual void glLoadMatrixf (const GLfloat* columnMajor) = 0;
    virtual void glTranslatef (GLfloat x, GLfloat y, GLfloat z) = 0;
    virtual void glPushMatrix() = 0;
    virtual void glPopMatrix() = 0;
    virtual void glViewport (GLint x, GLint y, GLsizei width, GLsizei height) = 0;

    // Frame-buffer objects (off-screen targets).
    virtual void glGenFramebuffers (GLsizei count, GLuint* names) = 0;
    virtual void glDeleteFramebuffers (GLsizei count, const GLuint* names) = 0;
    virtual void glBindFramebuffer (GLenum target, GLuint name) = 0;
    virtual void glFramebufferTexture2D (GLenum target, GLenum attachment, GLenum textureTarget, GLuint texture, GLint level) = 0;
    virtual void glDrawBuffer (GLenum buffer) = 0;

    //==============================================================================
    /** The JUCE context current on this thread, or null: what textures compare
        with their root's context before they touch GL objects. */
    virtual const juce::OpenGLContext* getCurrentContext() = 0;
};
