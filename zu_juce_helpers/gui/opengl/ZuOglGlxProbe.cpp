// The default driver probe: GLX on a connection of its own. Alone in its file:
// the X and GL headers it needs define macros (None, Bool, Status ...) and GL
// declarations that nothing else should see (juce_gl.h refuses GL/gl.h).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/opengl/ZuOglDriverProbe.h"
#include "gui/opengl/ZuOglXConnection.h"

#include <GL/glx.h>

#include <atomic>
#include <cstdio>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
//==============================================================================
// X errors of the probe's own connection are expected (a server that refuses
// the context answers with one); every other connection's go on to the
// handler that was there, as JUCE's or the host's would have seen them.
struct ErrorTrap
{
    static inline ::Display* display = nullptr;
    static inline XErrorHandler previous = nullptr;
    static inline int firstErrorCode = 0;
    static inline int firstRequestCode = 0;
    static inline int firstMinorCode = 0;

    static int handle (::Display* d, XErrorEvent* event)
    {
        if (d == display)
        {
            if (firstErrorCode == 0)
            {
                firstErrorCode = event->error_code;
                firstRequestCode = event->request_code;
                firstMinorCode = event->minor_code;
            }
            return 0;
        }
        return previous != nullptr ? previous (d, event) : 0;
    }

    explicit ErrorTrap (::Display* d)
    {
        display = d;
        firstErrorCode = firstRequestCode = firstMinorCode = 0;
        previous = juce::X11Symbols::getInstance()->xSetErrorHandler (handle);
    }

    ~ErrorTrap()
    {
        juce::X11Symbols::getInstance()->xSync (display, False);
        juce::X11Symbols::getInstance()->xSetErrorHandler (previous);
        display = nullptr;
    }

    juce::String describe() const
    {
        if (firstErrorCode == 0)
            return {};

        char text[128] = {};
        juce::X11Symbols::getInstance()->xGetErrorText (display, firstErrorCode, text, (int) sizeof (text) - 1);
        return "the X server answered " + juce::String (text) + " to request " + juce::String (firstRequestCode) + "."
               + juce::String (firstMinorCode);
    }
};

//==============================================================================
// libGL says why a driver did not load only on stderr. While the probe asks,
// stderr goes to a file in memory (never a pipe: a writer could block on it);
// afterwards every byte is passed on to the real stderr, and libGL's lines
// are the reason the probe gives.
class StderrCapture
{
public:
    StderrCapture()
    {
        std::fflush (stderr);
        m_file = memfd_create ("zu-gl-probe-stderr", MFD_CLOEXEC);
        if (m_file < 0)
            return;

        m_saved = dup (STDERR_FILENO);
        if (m_saved < 0 || dup2 (m_file, STDERR_FILENO) < 0)
            restore();
    }

    ~StderrCapture() { finish(); }

    /** Puts stderr back, passes on what was written, returns libGL's
        failures (without its "libGL error:" in front). */
    juce::StringArray finish()
    {
        juce::StringArray libGlLines;
        if (m_file < 0)
            return libGlLines;

        std::fflush (stderr);
        restore();

        juce::MemoryBlock text;
        char buffer[4096];
        if (lseek (m_file, 0, SEEK_SET) == 0)
            for (ssize_t n; (n = read (m_file, buffer, sizeof (buffer))) > 0;)
                text.append (buffer, (size_t) n);
        close (m_file);
        m_file = -1;

        for (size_t written = 0; written < text.getSize();)
        {
            const auto n = write (STDERR_FILENO, static_cast<const char*> (text.getData()) + written, text.getSize() - written);
            if (n <= 0)
                break;
            written += (size_t) n;
        }

        // Its errors, and with LIBGL_DEBUG=verbose each search path's own
        // failure (the error line names only the last path's).
        for (auto& line : juce::StringArray::fromLines (text.toString()))
            if (line.startsWith ("libGL error:") || line.startsWith ("libGL: MESA-LOADER: failed"))
                libGlLines.add (line.fromFirstOccurrenceOf (":", false, false).trim());
        return libGlLines;
    }

private:
    void restore()
    {
        if (m_saved >= 0)
        {
            dup2 (m_saved, STDERR_FILENO);
            close (m_saved);
            m_saved = -1;
        }
    }

    int m_file = -1;
    int m_saved = -1;
};

//==============================================================================
// The thread's current context (a host may have its own on the message
// thread) is put back after the probe's.
struct CurrentContextKeeper
{
    ::Display* display = glXGetCurrentDisplay();
    GLXDrawable draw = glXGetCurrentDrawable();
    GLXDrawable read = glXGetCurrentReadDrawable();
    GLXContext context = glXGetCurrentContext();

    void restore (::Display* probeDisplay) const
    {
        if (context != nullptr && display != nullptr)
            glXMakeContextCurrent (display, draw, read, context);
        else
            glXMakeCurrent (probeDisplay, None, nullptr);
    }
};

/** What failed, and the X server's first error meanwhile. */
struct Failure
{
    juce::String what;
    juce::String xError;

    bool failed() const { return what.isNotEmpty(); }
};

class GlxProbe final : public ZuOglDriverProbe
{
public:
    // At exit the connection goes with the process: JUCE's X library may be gone by then.
    ~GlxProbe() override { (void) m_connection.release(); }

    Result probe() override
    {
        if (m_proven.load (std::memory_order_acquire))
            return { true, {} };

        StderrCapture capture;
        auto failure = probeOwnConnection();

        // Then the connection JUCE will make the context on: a context that
        // cannot be made there is never handed to JUCE.
        if (! failure.failed())
            failure = probeJuceConnection();

        const auto libGlLines = capture.finish();
        if (! failure.failed())
            return { true, {} };

        // libGL's own words say more than the X server's error that follows them.
        auto problem = failure.what;
        if (! libGlLines.isEmpty())
            problem << ": libGL: " << libGlLines.joinIntoString ("; ");
        else if (failure.xError.isNotEmpty())
            problem << ": " << failure.xError;
        return { false, problem };
    }

    void release() override
    {
        m_proven.store (true, std::memory_order_release);
        m_connection.reset();
    }

private:
    /** On a connection of its own, kept open while the answer is yes (it
        keeps the driver loaded) and closed when it is no (so that libGL
        forgets the failure). */
    Failure probeOwnConnection()
    {
        if (m_connection != nullptr)
            return {};

        juce::String displayName (std::getenv ("DISPLAY"));
        if (displayName.isEmpty())
            displayName = ":0.0";

        auto connection = std::make_unique<ZuOglXConnection> (displayName.toRawUTF8());
        if (! connection->isOpen())
            return { "no connection to the X server \"" + displayName + "\"", {} };

        Failure failure;
        {
            const ZuOglXConnection::Use use (*connection);
            failure = makeContext (static_cast<::Display*> (connection->getDisplay()));
        }
        if (connection->isLost())
            failure = { "the connection to the X server broke while the driver was asked", {} };
        if (! failure.failed())
            m_connection = std::move (connection);
        return failure;
    }

    static Failure probeJuceConnection()
    {
        auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
        auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
        if (display == nullptr)
            return { "JUCE has no connection to the X server", {} };

        const juce::XWindowSystemUtilities::ScopedXLock xLock;
        return makeContext (display);
    }

    /** Nothing failed when a context was made, made current and named its renderer. */
    static Failure makeContext (::Display* display)
    {
        const ErrorTrap trap (display);
        Failure failure { makeContextUntrapped (display), {} };
        juce::X11Symbols::getInstance()->xSync (display, False);
        if (failure.failed())
            failure.xError = trap.describe();
        return failure;
    }

    static juce::String makeContextUntrapped (::Display* display)
    {
        auto* x11 = juce::X11Symbols::getInstance();
        const int screen = x11->xDefaultScreen (display);

        int errorBase = 0, eventBase = 0;
        if (glXQueryExtension (display, &errorBase, &eventBase) == False)
            return "the X server has no GLX extension";

        // What JUCE's context asks for with its default pixel format: first
        // with its multisampling attributes, then without.
        int numConfigs = 0;
        GLXFBConfig* configs = nullptr;
        for (const bool withSampling : { true, false })
        {
            std::vector<int> attributes { GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_DOUBLEBUFFER, True, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, GLX_ALPHA_SIZE, 8, GLX_DEPTH_SIZE, 16, GLX_STENCIL_SIZE, 0, GLX_ACCUM_RED_SIZE, 0, GLX_ACCUM_GREEN_SIZE, 0, GLX_ACCUM_BLUE_SIZE, 0, GLX_ACCUM_ALPHA_SIZE, 0 };
            if (withSampling)
                attributes.insert (attributes.end(), { GLX_SAMPLE_BUFFERS, 0, GLX_SAMPLES, 0 });
            attributes.push_back (None);

            configs = glXChooseFBConfig (display, screen, attributes.data(), &numConfigs);
            if (configs != nullptr && numConfigs > 0)
                break;
            if (configs != nullptr)
                x11->xFree (configs);
            configs = nullptr;
        }
        if (configs == nullptr)
            return "the X server offers no OpenGL configuration to draw with";

        juce::String problem;
        auto* visual = glXGetVisualFromFBConfig (display, configs[0]);
        auto context = glXCreateNewContext (display, configs[0], GLX_RGBA_TYPE, nullptr, True);
        x11->xSync (display, False);

        if (visual == nullptr)
            problem = "GLX has no visual for its configuration";
        else if (context == nullptr)
            problem = "no OpenGL context can be made";
        else
        {
            XSetWindowAttributes windowAttributes {};
            const auto root = x11->xRootWindow (display, screen);
            windowAttributes.colormap = x11->xCreateColormap (display, root, visual->visual, AllocNone);
            const auto window = x11->xCreateWindow (display, root, 0, 0, 16, 16, 0, visual->depth, InputOutput, visual->visual, CWColormap, &windowAttributes);

            const CurrentContextKeeper keeper;
            if (glXMakeCurrent (display, window, context) == False)
                problem = "the OpenGL context cannot be made current";
            else if (glGetString (GL_RENDERER) == nullptr)
                problem = "the OpenGL context names no renderer";
            keeper.restore (display);

            x11->xDestroyWindow (display, window);
            x11->xFreeColormap (display, windowAttributes.colormap);
        }

        if (context != nullptr)
            glXDestroyContext (display, context);
        if (visual != nullptr)
            x11->xFree (visual);
        x11->xFree (configs);
        return problem;
    }

    std::unique_ptr<ZuOglXConnection> m_connection;
    std::atomic<bool> m_proven { false };
};

std::atomic<ZuOglDriverProbe*> overrideProbe { nullptr };
} // namespace

ZuOglDriverProbe& ZuOglDriverProbe::getDefault()
{
    static GlxProbe probe;
    return probe;
}

ZuOglDriverProbe* ZuOglDriverProbe::setOverride (ZuOglDriverProbe* probe) noexcept
{
    return overrideProbe.exchange (probe);
}

ZuOglDriverProbe& ZuOglDriverProbe::getCurrent() noexcept
{
    if (auto* probe = overrideProbe.load())
        return *probe;
    return getDefault();
}
