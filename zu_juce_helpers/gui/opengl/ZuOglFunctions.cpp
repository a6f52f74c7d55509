#include "gui/opengl/ZuOglFunctions.h"

namespace
{

// Forwards to juce::gl at call time: its function pointers are loaded only
// once a context exists, so nothing may be taken from them earlier.
class JuceGlFunctions final : public ZuOglFunctions
{
public:
    void glEnable (GLenum c) override { juce::gl::glEnable (c); }
    void glDisable (GLenum c) override { juce::gl::glDisable (c); }
    void glBlendFunc (GLenum s, GLenum d) override { juce::gl::glBlendFunc (s, d); }
    void glColor4ub (GLubyte r, GLubyte g, GLubyte b, GLubyte a) override { juce::gl::glColor4ub (r, g, b, a); }
    void glLineWidth (GLfloat w) override { juce::gl::glLineWidth (w); }
    void glPointSize (GLfloat s) override { juce::gl::glPointSize (s); }
    void glPolygonMode (GLenum f, GLenum m) override { juce::gl::glPolygonMode (f, m); }
    void glHint (GLenum t, GLenum m) override { juce::gl::glHint (t, m); }
    void glTexEnvf (GLenum t, GLenum n, GLfloat v) override { juce::gl::glTexEnvf (t, n, v); }
    void glPixelStorei (GLenum n, GLint v) override { juce::gl::glPixelStorei (n, v); }
    void glClearColor (GLfloat r, GLfloat g, GLfloat b, GLfloat a) override { juce::gl::glClearColor (r, g, b, a); }
    void glClear (GLbitfield m) override { juce::gl::glClear (m); }
    void glScissor (GLint x, GLint y, GLsizei w, GLsizei h) override { juce::gl::glScissor (x, y, w, h); }
    GLenum glGetError() override { return juce::gl::glGetError(); }
    const GLubyte* glGetString (GLenum n) override { return juce::gl::glGetString (n); }
    void glFinish() override { juce::gl::glFinish(); }
    void glReadPixels (GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum t, void* p) override { juce::gl::glReadPixels (x, y, w, h, f, t, p); }

    void glBegin (GLenum m) override { juce::gl::glBegin (m); }
    void glEnd() override { juce::gl::glEnd(); }
    void glVertex2f (GLfloat x, GLfloat y) override { juce::gl::glVertex2f (x, y); }
    void glVertex2i (GLint x, GLint y) override { juce::gl::glVertex2i (x, y); }
    void glTexCoord2f (GLfloat s, GLfloat t) override { juce::gl::glTexCoord2f (s, t); }
    void glRecti (GLint x1, GLint y1, GLint x2, GLint y2) override { juce::gl::glRecti (x1, y1, x2, y2); }

    void glGenTextures (GLsizei n, GLuint* names) override { juce::gl::glGenTextures (n, names); }
    void glDeleteTextures (GLsizei n, const GLuint* names) override { juce::gl::glDeleteTextures (n, names); }
    void glBindTexture (GLenum t, GLuint name) override { juce::gl::glBindTexture (t, name); }
    void glTexImage2D (GLenum t, GLint l, GLint i, GLsizei w, GLsizei h, GLint b, GLenum f, GLenum ty, const void* p) override
    {
        juce::gl::glTexImage2D (t, l, i, w, h, b, f, ty, p);
    }
    void glTexParameteri (GLenum t, GLenum n, GLint v) override { juce::gl::glTexParameteri (t, n, v); }

    void glMatrixMode (GLenum m) override { juce::gl::glMatrixMode (m); }
    void glLoadIdentity() override { juce::gl::glLoadIdentity(); }
    void glLoadMatrixf (const GLfloat* m) override { juce::gl::glLoadMatrixf (m); }
    void glTranslatef (GLfloat x, GLfloat y, GLfloat z) override { juce::gl::glTranslatef (x, y, z); }
    void glPushMatrix() override { juce::gl::glPushMatrix(); }
    void glPopMatrix() override { juce::gl::glPopMatrix(); }
    void glViewport (GLint x, GLint y, GLsizei w, GLsizei h) override { juce::gl::glViewport (x, y, w, h); }
    void glGenFramebuffers (GLsizei n, GLuint* names) override { juce::gl::glGenFramebuffers (n, names); }
    void glDeleteFramebuffers (GLsizei n, const GLuint* names) override { juce::gl::glDeleteFramebuffers (n, names); }
    void glBindFramebuffer (GLenum t, GLuint name) override { juce::gl::glBindFramebuffer (t, name); }
    void glFramebufferTexture2D (GLenum t, GLenum a, GLenum tt, GLuint tex, GLint l) override { juce::gl::glFramebufferTexture2D (t, a, tt, tex, l); }
    void glDrawBuffer (GLenum b) override { juce::gl::glDrawBuffer (b); }

    const juce::OpenGLContext* getCurrentContext() override { return juce::OpenGLContext::getCurrentContext(); }
};

thread_local ZuOglFunctions* t_bound = nullptr;

} // namespace

ZuOglFunctions& ZuOglFunctions::getJuceFunctions() noexcept
{
    static JuceGlFunctions functions;
    return functions;
}

ZuOglFunctions& ZuOglFunctions::current() noexcept
{
    return t_bound != nullptr ? *t_bound : getJuceFunctions();
}

ZuOglFunctions::ScopedBinding::ScopedBinding (ZuOglFunctions& functions) noexcept
    : m_previous (t_bound)
{
    t_bound = &functions;
}

ZuOglFunctions::ScopedBinding::~ScopedBinding()
{
    t_bound = m_previous;
}
