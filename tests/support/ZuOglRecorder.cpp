#include "ZuOglRecorder.h"

#include <cstdio>
#include <cstring>

using namespace juce::gl;

namespace zu::test
{

namespace
{
struct EnumName
{
    GLenum value;
    const char* name;
};

// The enums the toolkit passes; others print as numbers.
const EnumName enumNames[] = {
    { GL_BLEND, "GL_BLEND" },
    { GL_FRAMEBUFFER, "GL_FRAMEBUFFER" },
    { GL_COLOR_ATTACHMENT0, "GL_COLOR_ATTACHMENT0" },
    { GL_TEXTURE_2D, "GL_TEXTURE_2D" },
    { GL_SCISSOR_TEST, "GL_SCISSOR_TEST" },
    { GL_LINE_SMOOTH, "GL_LINE_SMOOTH" },
    { GL_LINE_SMOOTH_HINT, "GL_LINE_SMOOTH_HINT" },
    { GL_NICEST, "GL_NICEST" },
    { GL_TEXTURE_ENV, "GL_TEXTURE_ENV" },
    { GL_TEXTURE_ENV_MODE, "GL_TEXTURE_ENV_MODE" },
    { GL_FRONT_AND_BACK, "GL_FRONT_AND_BACK" },
    { GL_LINE, "GL_LINE" },
    { GL_FILL, "GL_FILL" },
    { GL_MODULATE, "GL_MODULATE" },
    { GL_UNPACK_ALIGNMENT, "GL_UNPACK_ALIGNMENT" },
    { GL_MODELVIEW, "GL_MODELVIEW" },
    { GL_PROJECTION, "GL_PROJECTION" },
    { GL_BGR, "GL_BGR" },
    { GL_BGRA, "GL_BGRA" },
    { GL_RGBA, "GL_RGBA" },
    { GL_ALPHA, "GL_ALPHA" },
    { GL_UNSIGNED_BYTE, "GL_UNSIGNED_BYTE" },
    { GL_TEXTURE_WRAP_S, "GL_TEXTURE_WRAP_S" },
    { GL_TEXTURE_WRAP_T, "GL_TEXTURE_WRAP_T" },
    { GL_CLAMP, "GL_CLAMP" },
    { GL_CLAMP_TO_EDGE, "GL_CLAMP_TO_EDGE" },
    { GL_TEXTURE_MIN_FILTER, "GL_TEXTURE_MIN_FILTER" },
    { GL_TEXTURE_MAG_FILTER, "GL_TEXTURE_MAG_FILTER" },
    { GL_LINEAR, "GL_LINEAR" },
    { GL_NEAREST, "GL_NEAREST" },
    { GL_COLOR_BUFFER_BIT, "GL_COLOR_BUFFER_BIT" },
    { GL_VERSION, "GL_VERSION" },
    { GL_VENDOR, "GL_VENDOR" },
    { GL_RENDERER, "GL_RENDERER" },
};

// Blend factors and primitives reuse small numbers: each has its own table.
const EnumName blendFactorNames[] = {
    { GL_ZERO, "GL_ZERO" },
    { GL_ONE, "GL_ONE" },
    { GL_SRC_ALPHA, "GL_SRC_ALPHA" },
    { GL_ONE_MINUS_SRC_ALPHA, "GL_ONE_MINUS_SRC_ALPHA" },
    { GL_DST_ALPHA, "GL_DST_ALPHA" },
    { GL_ONE_MINUS_DST_ALPHA, "GL_ONE_MINUS_DST_ALPHA" },
    { GL_SRC_COLOR, "GL_SRC_COLOR" },
    { GL_DST_COLOR, "GL_DST_COLOR" },
};

const EnumName primitiveNames[] = {
    { GL_POINTS, "GL_POINTS" },
    { GL_LINES, "GL_LINES" },
    { GL_LINE_STRIP, "GL_LINE_STRIP" },
    { GL_LINE_LOOP, "GL_LINE_LOOP" },
    { GL_TRIANGLE_FAN, "GL_TRIANGLE_FAN" },
    { GL_TRIANGLES, "GL_TRIANGLES" },
    { GL_QUADS, "GL_QUADS" },
    { GL_POLYGON, "GL_POLYGON" },
};

template <size_t n>
std::string nameIn (const EnumName (&names)[n], double value)
{
    for (auto& e : names)
        if ((double) e.value == value)
            return e.name;
    return std::to_string ((long long) value);
}

std::string numberText (double value)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%g", value);
    return text;
}
} // namespace

ZuOglRecorder::ZuOglRecorder (size_t reservedCalls)
{
    m_calls.reserve (reservedCalls);
}

void ZuOglRecorder::record (const char* signature, std::initializer_list<double> args) noexcept
{
    ++m_seen;
    if (! m_storing)
        return;

    Call call { signature, (int) args.size(), {} };
    std::copy (args.begin(), args.end(), call.args);
    m_calls.push_back (call);
}

std::string ZuOglRecorder::format (const Call& call)
{
    const char* colon = std::strchr (call.signature, ':');
    std::string text (call.signature, (size_t) (colon - call.signature));
    const char* kinds = colon + 1;

    text += "(";
    for (int i = 0; i < call.numArgs; ++i)
    {
        if (i > 0)
            text += ", ";

        const char kind = kinds[juce::jmin (i, (int) std::strlen (kinds) - 1)];
        switch (kind)
        {
            case 'e':
                text += nameIn (enumNames, call.args[i]);
                break;
            case 'b':
                text += nameIn (blendFactorNames, call.args[i]);
                break;
            case 'm':
                text += nameIn (primitiveNames, call.args[i]);
                break;
            case 'p':
                text += call.args[i] != 0.0 ? "data" : "null";
                break;
            default:
                text += numberText (call.args[i]);
                break;
        }
    }
    return text + ")";
}

std::vector<std::string> ZuOglRecorder::getCalls() const
{
    std::vector<std::string> calls;
    calls.reserve (m_calls.size());
    for (auto& call : m_calls)
        calls.push_back (format (call));
    return calls;
}

std::vector<std::string> ZuOglRecorder::takeCalls()
{
    auto calls = getCalls();
    clear();
    return calls;
}

int ZuOglRecorder::count (const std::string& functionName) const
{
    return (int) callsTo (functionName).size();
}

std::vector<std::string> ZuOglRecorder::callsTo (const std::string& functionName) const
{
    std::vector<std::string> calls;
    for (auto& call : m_calls)
        if (std::strncmp (call.signature, functionName.c_str(), functionName.size()) == 0 && call.signature[functionName.size()] == ':')
            calls.push_back (format (call));
    return calls;
}

//==============================================================================
void ZuOglRecorder::glEnable (GLenum c) { record ("glEnable:e", { (double) c }); }
void ZuOglRecorder::glDisable (GLenum c) { record ("glDisable:e", { (double) c }); }
void ZuOglRecorder::glBlendFunc (GLenum s, GLenum d) { record ("glBlendFunc:bb", { (double) s, (double) d }); }
void ZuOglRecorder::glColor4ub (GLubyte r, GLubyte g, GLubyte b, GLubyte a) { record ("glColor4ub:i", { (double) r, (double) g, (double) b, (double) a }); }
void ZuOglRecorder::glLineWidth (GLfloat w) { record ("glLineWidth:f", { w }); }
void ZuOglRecorder::glPointSize (GLfloat s) { record ("glPointSize:f", { s }); }
void ZuOglRecorder::glPolygonMode (GLenum f, GLenum m) { record ("glPolygonMode:ee", { (double) f, (double) m }); }
void ZuOglRecorder::glHint (GLenum t, GLenum m) { record ("glHint:ee", { (double) t, (double) m }); }
void ZuOglRecorder::glTexEnvf (GLenum t, GLenum n, GLfloat v) { record ("glTexEnvf:eee", { (double) t, (double) n, v }); }
void ZuOglRecorder::glPixelStorei (GLenum n, GLint v) { record ("glPixelStorei:ei", { (double) n, (double) v }); }
void ZuOglRecorder::glClearColor (GLfloat r, GLfloat g, GLfloat b, GLfloat a) { record ("glClearColor:f", { r, g, b, a }); }
void ZuOglRecorder::glClear (GLbitfield m) { record ("glClear:e", { (double) m }); }
void ZuOglRecorder::glScissor (GLint x, GLint y, GLsizei w, GLsizei h) { record ("glScissor:i", { (double) x, (double) y, (double) w, (double) h }); }

GLenum ZuOglRecorder::glGetError()
{
    record ("glGetError:", {});
    return GL_NO_ERROR;
}

const GLubyte* ZuOglRecorder::glGetString (GLenum n)
{
    record ("glGetString:e", { (double) n });
    // A driver new enough that the editor's first-frame check stays quiet.
    return reinterpret_cast<const GLubyte*> (n == GL_VERSION ? "2.1 ZuOglRecorder" : "ZuOglRecorder");
}

void ZuOglRecorder::glFinish() { record ("glFinish:", {}); }

void ZuOglRecorder::glReadPixels (GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum t, void* p)
{
    record ("glReadPixels:iiiieep", { (double) x, (double) y, (double) w, (double) h, (double) f, (double) t, p != nullptr ? 1.0 : 0.0 });
    if (p != nullptr && f == GL_BGRA && t == GL_UNSIGNED_BYTE)
        std::memset (p, 0, (size_t) w * (size_t) h * 4);
}

void ZuOglRecorder::glBegin (GLenum m) { record ("glBegin:m", { (double) m }); }
void ZuOglRecorder::glEnd() { record ("glEnd:", {}); }
void ZuOglRecorder::glVertex2f (GLfloat x, GLfloat y) { record ("glVertex2f:f", { x, y }); }
void ZuOglRecorder::glVertex2i (GLint x, GLint y) { record ("glVertex2i:i", { (double) x, (double) y }); }
void ZuOglRecorder::glTexCoord2f (GLfloat s, GLfloat t) { record ("glTexCoord2f:f", { s, t }); }
void ZuOglRecorder::glRecti (GLint x1, GLint y1, GLint x2, GLint y2) { record ("glRecti:i", { (double) x1, (double) y1, (double) x2, (double) y2 }); }

void ZuOglRecorder::glGenTextures (GLsizei n, GLuint* names)
{
    for (GLsizei i = 0; i < n; ++i)
        names[i] = m_failGenerate ? 0 : m_nextTextureName++;
    record ("glGenTextures:i", { (double) n, n > 0 ? (double) names[0] : 0.0 });
}

void ZuOglRecorder::glDeleteTextures (GLsizei n, const GLuint* names)
{
    record ("glDeleteTextures:i", { (double) n, n > 0 ? (double) names[0] : 0.0 });
}

void ZuOglRecorder::glBindTexture (GLenum t, GLuint name) { record ("glBindTexture:ei", { (double) t, (double) name }); }

void ZuOglRecorder::glTexImage2D (GLenum t, GLint l, GLint i, GLsizei w, GLsizei h, GLint b, GLenum f, GLenum ty, const void* p)
{
    record ("glTexImage2D:eiiiiieep", { (double) t, (double) l, (double) i, (double) w, (double) h, (double) b, (double) f, (double) ty, p != nullptr ? 1.0 : 0.0 });
}

void ZuOglRecorder::glTexParameteri (GLenum t, GLenum n, GLint v) { record ("glTexParameteri:eee", { (double) t, (double) n, (double) v }); }

void ZuOglRecorder::glMatrixMode (GLenum m) { record ("glMatrixMode:e", { (double) m }); }
void ZuOglRecorder::glLoadIdentity() { record ("glLoadIdentity:", {}); }

void ZuOglRecorder::glLoadMatrixf (const GLfloat* m)
{
    record ("glLoadMatrixf:f", { m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11], m[12], m[13], m[14], m[15] });
}

void ZuOglRecorder::glTranslatef (GLfloat x, GLfloat y, GLfloat z) { record ("glTranslatef:f", { x, y, z }); }
void ZuOglRecorder::glPushMatrix() { record ("glPushMatrix:", {}); }
void ZuOglRecorder::glPopMatrix() { record ("glPopMatrix:", {}); }
void ZuOglRecorder::glViewport (GLint x, GLint y, GLsizei w, GLsizei h) { record ("glViewport:i", { (double) x, (double) y, (double) w, (double) h }); }

void ZuOglRecorder::glGenFramebuffers (GLsizei n, GLuint* names)
{
    for (GLsizei i = 0; i < n; ++i)
        names[i] = m_nextFramebufferName++;
    record ("glGenFramebuffers:i", { (double) n, n > 0 ? (double) names[0] : 0.0 });
}

void ZuOglRecorder::glDeleteFramebuffers (GLsizei n, const GLuint* names)
{
    record ("glDeleteFramebuffers:i", { (double) n, n > 0 ? (double) names[0] : 0.0 });
}

void ZuOglRecorder::glBindFramebuffer (GLenum t, GLuint name) { record ("glBindFramebuffer:ei", { (double) t, (double) name }); }

void ZuOglRecorder::glFramebufferTexture2D (GLenum t, GLenum a, GLenum tt, GLuint tex, GLint l)
{
    record ("glFramebufferTexture2D:eeeii", { (double) t, (double) a, (double) tt, (double) tex, (double) l });
}

void ZuOglRecorder::glDrawBuffer (GLenum b) { record ("glDrawBuffer:e", { (double) b }); }

} // namespace zu::test
