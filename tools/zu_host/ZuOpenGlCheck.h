#pragma once

#include <string>

namespace zu::host
{
/** Whether this process can draw with OpenGL on the X display: opens a
    connection of its own, asks GLX for a double-buffered RGBA configuration,
    makes a context current on a small window and reads the renderer. Empty
    when all of that works; otherwise what failed, in a sentence (Mesa prints
    its own reason, such as a driver it could not load, on stderr).

    For tests that got no frame: they say why, instead of failing on a black
    picture.

    Threads: any thread, at any time; it shares nothing with JUCE's context.
*/
std::string describeOpenGlProblem();
} // namespace zu::host
