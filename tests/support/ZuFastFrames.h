#pragma once

#include <gui/opengl/ZuOglComponent.h>

namespace zu::test
{
/** Asks the root for frames as a 500 Hz display would. A test that waits for
    frames needs them drawn, not paced like a real display: what it checks
    moves with the clock, not with the frame rate. Called before each wait,
    as the root's screen watcher sets the display's rate again whenever the
    window moves.

    Threads: message thread. */
inline void askForFastFrames (ZuOglComponent& root)
{
    root.getFramePacer().setRefreshRate (500.0);
}
} // namespace zu::test
