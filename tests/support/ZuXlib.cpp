#include "ZuXlib.h"

#include <X11/Xlib.h>

namespace
{
int ignoreXError (Display*, XErrorEvent*) { return 0; }
} // namespace

void zu::test::prepareXlibForThreads()
{
    XInitThreads();
    XSetErrorHandler (ignoreXError);
}
