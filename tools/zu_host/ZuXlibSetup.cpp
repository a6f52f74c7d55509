#include "ZuXlibSetup.h"

#include <X11/Xlib.h>

namespace
{
// A plug-in's windows come and go beside the host's: a stale window id is no reason to stop.
int ignoreXError (Display*, XErrorEvent*) { return 0; }
} // namespace

void zu::host::prepareXlibForThreads()
{
    XInitThreads();
    XSetErrorHandler (ignoreXError);
}
