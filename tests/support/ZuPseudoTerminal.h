#pragma once

#include "ZuThreadWait.h"

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <string>
#include <unistd.h>

namespace zu::test
{

/** A pseudo-terminal pair standing in for a serial device: the code under test
    opens slavePath() as its port, the test plays the device on the master. */
class PseudoTerminal
{
public:
    PseudoTerminal()
    {
        m_master = ::posix_openpt (O_RDWR | O_NOCTTY);
        if (m_master < 0 || ::grantpt (m_master) != 0 || ::unlockpt (m_master) != 0)
            return;

        if (const char* name = ::ptsname (m_master))
            m_slavePath = name;
    }

    ~PseudoTerminal() { closeMaster(); }

    PseudoTerminal (const PseudoTerminal&) = delete;
    PseudoTerminal& operator= (const PseudoTerminal&) = delete;

    bool isValid() const { return m_master >= 0 && ! m_slavePath.empty(); }
    const std::string& slavePath() const { return m_slavePath; }

    /** Sends bytes to the port. @returns false when they could not all be written */
    bool send (const std::string& bytes) { return ::write (m_master, bytes.data(), bytes.size()) == (ssize_t) bytes.size(); }

    /** What the port has written: waits until this many bytes came (or
        the time limit passed), and takes any that came with them. */
    std::string receive (size_t numBytes, int timeoutMs = defaultWaitMs)
    {
        std::string result;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
        while (result.size() < numBytes)
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (end - std::chrono::steady_clock::now()).count();
            pollfd p { m_master, POLLIN, 0 };
            if (left <= 0 || ::poll (&p, 1, (int) left) <= 0)
                break;

            char buffer[64];
            const auto n = ::read (m_master, buffer, sizeof (buffer));
            if (n <= 0)
                break;
            result.append (buffer, (size_t) n);
        }
        return result;
    }

    /** The device going away: the port sees a hang-up. */
    void closeMaster()
    {
        if (m_master >= 0)
            ::close (m_master);
        m_master = -1;
    }

private:
    int m_master = -1;
    std::string m_slavePath;
};

} // namespace zu::test
