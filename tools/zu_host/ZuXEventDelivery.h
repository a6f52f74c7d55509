#pragma once

namespace zu::host
{
/** Runs this thread's message loop until the X events that the server has
    already made are handled: every X connection registered with the loop
    (the program's own and each plug-in editor's, which a plug-in view hands
    to the host's run loop) has nothing left unread, twice in a row, and each
    connection's handler has looked once more at what another thread's Xlib
    call (a render thread's swap) may have moved into its queue. Call it
    after XSync on the connection that made the events (XTest).

    Bounded by timeoutMs, which only a hung message loop or plug-in reaches.

    Threads: the message thread; on any other it returns at once.
*/
void runMessageLoopUntilXEventsHandled (int timeoutMs = 10000);
} // namespace zu::host
