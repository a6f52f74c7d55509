#include "ZuOpenGlCheck.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

namespace zu::host
{
std::string describeOpenGlProblem()
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return "no X display to draw on";

    std::string problem;
    int errorBase = 0, eventBase = 0;
    const int screen = DefaultScreen (display);
    const int attributes[] = { GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_DOUBLEBUFFER, True, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, None };
    int numConfigs = 0;
    GLXFBConfig* configs = nullptr;
    XVisualInfo* visual = nullptr;
    ::Window window = 0;
    GLXContext context = nullptr;

    if (glXQueryExtension (display, &errorBase, &eventBase) == False)
        problem = "the X server offers no GLX";
    else if ((configs = glXChooseFBConfig (display, screen, attributes, &numConfigs)) == nullptr || numConfigs < 1)
        problem = "GLX has no double-buffered RGBA configuration (did the OpenGL driver load?)";
    else if ((visual = glXGetVisualFromFBConfig (display, configs[0])) == nullptr)
        problem = "GLX has no visual for its configuration";
    else
    {
        XSetWindowAttributes windowAttributes {};
        windowAttributes.colormap = XCreateColormap (display, RootWindow (display, screen), visual->visual, AllocNone);
        window = XCreateWindow (display, RootWindow (display, screen), 0, 0, 16, 16, 0, visual->depth, InputOutput, visual->visual, CWColormap, &windowAttributes);
        context = glXCreateNewContext (display, configs[0], GLX_RGBA_TYPE, nullptr, True);
        if (context == nullptr)
            problem = "GLX cannot make a context (did the OpenGL driver load?)";
        else if (glXMakeCurrent (display, window, context) == False)
            problem = "GLX cannot make its context current";
        else if (const auto* renderer = reinterpret_cast<const char*> (glGetString (GL_RENDERER)); renderer == nullptr)
            problem = "the OpenGL context names no renderer";

        if (context != nullptr)
        {
            glXMakeCurrent (display, None, nullptr);
            glXDestroyContext (display, context);
        }
        XDestroyWindow (display, window);
        XFreeColormap (display, windowAttributes.colormap);
    }

    if (visual != nullptr)
        XFree (visual);
    if (configs != nullptr)
        XFree (configs);
    XCloseDisplay (display);
    return problem;
}
} // namespace zu::host
