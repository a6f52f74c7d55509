#pragma once

/**
    A connection of its own to the X server, whose loss never ends the
    process: Xlib's default is to exit on a broken connection, which in a
    plug-in is the host with the user's session.

    Losing it is not far-fetched in a host that holds other plug-ins' copies
    of JUCE 7: each runs helper programs (gsettings) through a ChildProcess
    that closes its pipe twice (ours is patched), and the second close lands on
    whatever descriptor another thread opened in between. The connection then
    counts as lost, and is never closed: its descriptor number may by then be
    someone else's.

    Every use of the display goes inside a Use: while one lives, a broken
    connection of this one is noted instead of ending the process (Xlib's
    handlers are process-wide: a Use installs its own and hands every other
    connection's break on to the handler that was there).

    Threads: the thread that made it, only; one connection in use at a time
    (a Use inside a Use of the same connection does nothing).
*/
class ZuOglXConnection
{
public:
    /** Opens the named display (":0.0" style); isOpen() says whether it did. */
    explicit ZuOglXConnection (const char* displayName);

    /** Closes the connection, unless it was lost. */
    ~ZuOglXConnection();

    bool isOpen() const noexcept { return m_display != nullptr; }

    /** The ::Display of Xlib, or null; use it inside a Use. */
    void* getDisplay() const noexcept { return m_display; }

    /** A round trip to the server; false once the connection is lost. */
    bool sync();

    /** Whether Xlib found the connection broken. */
    bool isLost() const noexcept { return m_lost; }

    /** The connection's socket (for tests); -1 when not open. */
    int getFileDescriptor() const noexcept;

    /** While it lives, a break of this connection is noted, not fatal. */
    class Use
    {
    public:
        explicit Use (ZuOglXConnection& connection);
        ~Use();

    private:
        const bool m_nested; // inside another Use of the same connection

        Use (const Use&) = delete;
        Use& operator= (const Use&) = delete;
    };

private:
    void* m_display = nullptr;
    bool m_lost = false;

    ZuOglXConnection (const ZuOglXConnection&) = delete;
    ZuOglXConnection& operator= (const ZuOglXConnection&) = delete;
};
