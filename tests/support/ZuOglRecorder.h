#pragma once

#include <gui/opengl/ZuOglFunctions.h>

#include <string>
#include <vector>

namespace zu::test
{

/**
    A GL table that logs every call instead of drawing, so that frames,
    textures and text run without any OpenGL context. Bind it to the test's
    thread for a scope; the toolkit's calls on that thread then land here:

    @code
    ZuOglRecorder gl;
    ZuOglFunctions::ScopedBinding binding (gl);
    gl.setCurrentContext (&root.getContext());   // textures pass their context check
    root.renderOpenGL();
    EXPECT_EQ (gl.count ("glTexImage2D"), 1);
    @endcode

    Calls are stored as compact records (no allocation while the reserved
    room lasts) and formatted on request as "glName(arg, arg)": enums by
    name (blend factors and primitives by their own names), floats as %g, pointers as "data" or "null"; glGenTextures and
    glDeleteTextures show the count and the (first) name. Answers:
    glGenTextures gives 1, 2, 3 ... (or 0 after failTextureGeneration),
    glGetError GL_NO_ERROR, glGetString a fixed text (GL_VERSION "2.1 ZuOglRecorder"), glReadPixels zeros,
    getCurrentContext what setCurrentContext set (null at first).

    Threads: the one thread it is bound to; read the calls after that thread
    is done.
*/
class ZuOglRecorder : public ZuOglFunctions
{
public:
    explicit ZuOglRecorder (size_t reservedCalls = 1 << 15);

    //==============================================================================
    /** The calls so far, formatted. */
    std::vector<std::string> getCalls() const;

    /** The calls so far, formatted; then forgets them. */
    std::vector<std::string> takeCalls();

    /** Forgets the calls (keeps the room). */
    void clear() noexcept { m_calls.clear(); }

    size_t size() const noexcept { return m_calls.size(); }

    /** How many recorded calls have this GL name ("glTexImage2D"). */
    int count (const std::string& functionName) const;

    /** The formatted calls with this GL name, in order. */
    std::vector<std::string> callsTo (const std::string& functionName) const;

    /** While off, calls are counted but not stored. */
    void setStoring (bool shouldStore) noexcept { m_storing = shouldStore; }
    size_t getNumCallsSeen() const noexcept { return m_seen; }

    void setCurrentContext (const juce::OpenGLContext* context) noexcept { m_currentContext = context; }
    void failTextureGeneration (bool shouldFail) noexcept { m_failGenerate = shouldFail; }

    //==============================================================================
    void glEnable (GLenum c) override;
    void glDisable (GLenum c) override;
    void glBlendFunc (GLenum s, GLenum d) override;
    void glColor4ub (GLubyte r, GLubyte g, GLubyte b, GLubyte a) override;
    void glLineWidth (GLfloat w) override;
    void glPointSize (GLfloat s) override;
    void glPolygonMode (GLenum f, GLenum m) override;
    void glHint (GLenum t, GLenum m) override;
    void glTexEnvf (GLenum t, GLenum n, GLfloat v) override;
    void glPixelStorei (GLenum n, GLint v) override;
    void glClearColor (GLfloat r, GLfloat g, GLfloat b, GLfloat a) override;
    void glClear (GLbitfield m) override;
    void glScissor (GLint x, GLint y, GLsizei w, GLsizei h) override;
    GLenum glGetError() override;
    const GLubyte* glGetString (GLenum n) override;
    void glFinish() override;
    void glReadPixels (GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum t, void* p) override;

    void glBegin (GLenum m) override;
    void glEnd() override;
    void glVertex2f (GLfloat x, GLfloat y) override;
    void glVertex2i (GLint x, GLint y) override;
    void glTexCoord2f (GLfloat s, GLfloat t) override;
    void glRecti (GLint x1, GLint y1, GLint x2, GLint y2) override;

    void glGenTextures (GLsizei n, GLuint* names) override;
    void glDeleteTextures (GLsizei n, const GLuint* names) override;
    void glBindTexture (GLenum t, GLuint name) override;
    void glTexImage2D (GLenum t, GLint l, GLint i, GLsizei w, GLsizei h, GLint b, GLenum f, GLenum ty, const void* p) override;
    void glTexParameteri (GLenum t, GLenum n, GLint v) override;

    void glMatrixMode (GLenum m) override;
    void glLoadIdentity() override;
    void glLoadMatrixf (const GLfloat* m) override;
    void glTranslatef (GLfloat x, GLfloat y, GLfloat z) override;
    void glPushMatrix() override;
    void glPopMatrix() override;
    void glViewport (GLint x, GLint y, GLsizei w, GLsizei h) override;
    void glGenFramebuffers (GLsizei n, GLuint* names) override;
    void glDeleteFramebuffers (GLsizei n, const GLuint* names) override;
    void glBindFramebuffer (GLenum t, GLuint name) override;
    void glFramebufferTexture2D (GLenum t, GLenum a, GLenum tt, GLuint tex, GLint l) override;
    void glDrawBuffer (GLenum b) override;

    const juce::OpenGLContext* getCurrentContext() override { return m_currentContext; }

private:
    // One record per call: which function, and its arguments as numbers.
    struct Call
    {
        const char* signature; // "glName:kinds", kinds one letter per argument
        int numArgs;
        double args[16];
    };

    void record (const char* signature, std::initializer_list<double> args) noexcept;
    static std::string format (const Call& call);

    std::vector<Call> m_calls;
    bool m_storing = true;
    size_t m_seen = 0;
    const juce::OpenGLContext* m_currentContext = nullptr;
    GLuint m_nextFramebufferName = 1;
    bool m_failGenerate = false;
    GLuint m_nextTextureName = 1;
};

} // namespace zu::test
