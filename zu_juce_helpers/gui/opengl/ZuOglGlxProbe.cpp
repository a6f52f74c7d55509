// The default driver probe: GLX on a connection of its own. Alone in its file:
// the X and GL headers it needs define macros (None, Bool, Status ...) and GL
// declarations that nothing else should see (juce_gl.h refuses GL/gl.h).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/opengl/ZuOglDriverProbe.h"
#include "gui/opengl/ZuOglXConnection.h"

#include <GL/glx.h>

#include <atomic>
#include <cstdlib>
#include <dlfcn.h>
#include <link.h>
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
// Why no driver could make the context, from what the probe can check itself
// (libGL writes its own reasons to the host's stderr, which is not ours to
// redirect). When Mesa's GLX is the vendor, every Mesa falls back to its
// software driver, swrast, before giving up: it is looked for in the folders
// Mesa searches, and loaded as Mesa would, to name the loader's own error.

/** Mesa's convention for a yes/no variable. */
bool isSetTrue (const char* name)
{
    const juce::String value (std::getenv (name));
    return value == "1" || value.equalsIgnoreCase ("true") || value.equalsIgnoreCase ("y") || value.equalsIgnoreCase ("yes");
}

/** The folder Mesa's GLX library was loaded from; empty when Mesa is not loaded. */
juce::File findMesaGlxFolder()
{
    void* mesa = dlopen ("libGLX_mesa.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (mesa == nullptr)
        return {};

    juce::File folder;
    link_map* map = nullptr;
    if (dlinfo (mesa, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr && map->l_name != nullptr)
    {
        // The path the loader took may pass through a link (/lib).
        char* real = realpath (map->l_name, nullptr);
        folder = juce::File (juce::String (real != nullptr ? real : map->l_name)).getParentDirectory();
        std::free (real);
    }
    dlclose (mesa);
    return folder;
}

juce::String describeDriverProblem()
{
    const auto mesaFolder = findMesaGlxFolder();
    if (mesaFolder == juce::File())
        return {};

    // Mesa's own search: the variable's folders (colon-separated), else the
    // "dri" folder beside its libraries.
    juce::String origin;
    juce::StringArray folders;
    for (auto* variable : { "LIBGL_DRIVERS_PATH", "LIBGL_DRIVERS_DIR" })
    {
        if (const auto* value = std::getenv (variable); value != nullptr && geteuid() == getuid())
        {
            folders.addTokens (value, ":", {});
            folders.removeEmptyStrings();
            origin = juce::String (" (") + variable + ")";
            break;
        }
    }
    if (origin.isEmpty())
        folders.add (mesaFolder.getChildFile ("dri").getFullPathName());

    const juce::String driverName ("swrast_dri.so");
    juce::StringArray problems;
    for (const auto& folder : folders)
    {
        // A relative folder is Mesa's relative to the working folder, too.
        const auto directory = juce::File::getCurrentWorkingDirectory().getChildFile (folder);
        const auto driver = directory.getChildFile (driverName);
        if (! directory.isDirectory())
        {
            problems.add ("Mesa's software driver " + driverName + " is not in " + directory.getFullPathName() + origin + ": there is no such folder");
        }
        else if (! driver.existsAsFile())
        {
            problems.add ("Mesa's software driver " + driverName + " is not in " + directory.getFullPathName() + origin);
        }
        else if (void* loaded = dlopen (driver.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL))
        {
            dlclose (loaded);
            return {}; // it loads: the driver is not what failed
        }
        else
        {
            const auto* error = dlerror();
            problems.add ("Mesa's software driver " + driver.getFullPathName() + " does not load: " + juce::String (error != nullptr ? error : "no reason given"));
        }
    }
    return problems.joinIntoString ("; ");
}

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
    bool drivers = false; // GLX was there: the client's driver may be why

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

        auto failure = probeOwnConnection();

        // Then the connection JUCE will make the context on: a context that
        // cannot be made there is never handed to JUCE.
        if (! failure.failed())
            failure = probeJuceConnection();

        if (! failure.failed())
            return { true, {} };

        // A driver that does not load comes first: the X server's error
        // follows from it (libGL then asks the server for an indirect
        // context, which it may refuse).
        auto problem = failure.what;
        const auto driverProblem = failure.drivers ? describeDriverProblem() : juce::String();
        if (driverProblem.isNotEmpty())
            problem << ": " << driverProblem;
        else if (failure.xError.isNotEmpty())
            problem << ": " << failure.xError;

        if (failure.drivers && isSetTrue ("LIBGL_ALWAYS_INDIRECT"))
            problem << " (LIBGL_ALWAYS_INDIRECT is set: libGL asks the X server for an indirect context)";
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
        bool glxThere = false;
        Failure failure { makeContextUntrapped (display, glxThere), {}, glxThere };
        juce::X11Symbols::getInstance()->xSync (display, False);
        if (failure.failed())
            failure.xError = trap.describe();
        return failure;
    }

    static juce::String makeContextUntrapped (::Display* display, bool& glxThere)
    {
        auto* x11 = juce::X11Symbols::getInstance();
        const int screen = x11->xDefaultScreen (display);

        int errorBase = 0, eventBase = 0;
        if (glXQueryExtension (display, &errorBase, &eventBase) == False)
            return "the X server has no GLX extension";
        glxThere = true;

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
