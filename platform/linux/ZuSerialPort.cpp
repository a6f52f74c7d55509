#include "zu_platform/ZuSerialPort.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace zu::platform
{
namespace
{
struct BaudRate
{
    int rate;
    speed_t speed;
};

constexpr BaudRate baudRates[] = {
    { 50, B50 },
    { 75, B75 },
    { 110, B110 },
    { 134, B134 },
    { 150, B150 },
    { 200, B200 },
    { 300, B300 },
    { 600, B600 },
    { 1200, B1200 },
    { 1800, B1800 },
    { 2400, B2400 },
    { 4800, B4800 },
    { 9600, B9600 },
    { 19200, B19200 },
    { 38400, B38400 },
    { 57600, B57600 },
    { 115200, B115200 },
    { 230400, B230400 },
    { 460800, B460800 },
    { 500000, B500000 },
    { 576000, B576000 },
    { 921600, B921600 },
    { 1000000, B1000000 },
    { 1152000, B1152000 },
    { 1500000, B1500000 },
    { 2000000, B2000000 },
    { 2500000, B2500000 },
    { 3000000, B3000000 },
    { 3500000, B3500000 },
    { 4000000, B4000000 }
};

bool speedForRate (int rate, speed_t& speed)
{
    for (const auto& b : baudRates)
    {
        if (b.rate == rate)
        {
            speed = b.speed;
            return true;
        }
    }
    return false;
}

int rateForSpeed (speed_t speed)
{
    for (const auto& b : baudRates)
        if (b.speed == speed)
            return b.rate;
    return 0;
}

// glibc gives the GNU strerror_r (returns the text) with _GNU_SOURCE, the XSI one (fills the buffer) without.
[[maybe_unused]] std::string errorText (const char* result, const char*) { return result != nullptr ? result : ""; }
[[maybe_unused]] std::string errorText (int result, const char* buffer) { return result == 0 ? buffer : ""; }

using Clock = std::chrono::steady_clock;

//==============================================================================
class TermiosSerialPort final : public SerialPort
{
public:
    ~TermiosSerialPort() override { close(); }

    bool open (const std::string& devicePath) override
    {
        close();

        // Non-blocking throughout: the timeouts are kept by poll(), not by the driver.
        const int fd = ::open (devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return fail (errno);

        // Not shared: an advisory lock keeps out other users of this code (root included),
        // TIOCEXCL keeps out everyone else who is not root.
        if (::flock (fd, LOCK_EX | LOCK_NB) != 0)
        {
            const int error = (errno == EWOULDBLOCK) ? EBUSY : errno;
            ::close (fd);
            return fail (error);
        }

        // A device that is no terminal fails in the set-up steps that follow.
        ::ioctl (fd, TIOCEXCL);

        m_fd = fd;
        m_timeouts = {};
        return true;
    }

    void close() override
    {
        if (m_fd < 0)
            return;

        ::ioctl (m_fd, TIOCNXCL);
        ::close (m_fd); // drops the flock too
        m_fd = -1;
    }

    bool isOpen() const override { return m_fd >= 0; }

    bool setQueueSizes (int inputBytes, int outputBytes) override
    {
        if (m_fd < 0)
            return fail (EBADF);
        if (inputBytes <= 0 || outputBytes <= 0)
            return fail (EINVAL);

        // The Linux tty layer has fixed buffers of its own; there is nothing to size.
        return true;
    }

    bool setTimeouts (const SerialTimeouts& timeouts) override
    {
        termios t {};
        if (! readAttributes (t))
            return false;

        // The driver must never wait itself: reads return what has arrived.
        t.c_cc[VMIN] = 0;
        t.c_cc[VTIME] = 0;
        if (! writeAttributes (t))
            return false;

        m_timeouts = timeouts;
        return true;
    }

    bool getLineSettings (SerialLineSettings& s) override
    {
        termios t {};
        if (! readAttributes (t))
            return false;

        s.baudRate = rateForSpeed (::cfgetospeed (&t));

        switch (t.c_cflag & CSIZE)
        {
            case CS5:
                s.dataBits = 5;
                break;
            case CS6:
                s.dataBits = 6;
                break;
            case CS7:
                s.dataBits = 7;
                break;
            default:
                s.dataBits = 8;
                break;
        }

        if ((t.c_cflag & PARENB) == 0)
            s.parity = SerialParity::none;
        else if ((t.c_cflag & CMSPAR) != 0)
            s.parity = (t.c_cflag & PARODD) != 0 ? SerialParity::mark : SerialParity::space;
        else
            s.parity = (t.c_cflag & PARODD) != 0 ? SerialParity::odd : SerialParity::even;

        s.stopBits = (t.c_cflag & CSTOPB) != 0 ? SerialStopBits::two : SerialStopBits::one;
        s.binary = (t.c_lflag & ICANON) == 0 && (t.c_iflag & (ICRNL | INLCR | IGNCR)) == 0;
        s.parityCheck = (t.c_iflag & INPCK) != 0;
        s.ctsOutputFlow = (t.c_cflag & CRTSCTS) != 0;
        s.dsrOutputFlow = false;
        s.xonXoffOutput = (t.c_iflag & IXON) != 0;
        s.xonXoffInput = (t.c_iflag & IXOFF) != 0;

        // A device without modem lines (a pseudo-terminal, some USB adapters) reports them low.
        int lines = 0;
        if (::ioctl (m_fd, TIOCMGET, &lines) != 0)
            lines = 0;

        s.dtrControl = (lines & TIOCM_DTR) != 0 ? SerialLineControl::enabled : SerialLineControl::disabled;
        if (s.ctsOutputFlow)
            s.rtsControl = SerialLineControl::handshake;
        else
            s.rtsControl = (lines & TIOCM_RTS) != 0 ? SerialLineControl::enabled : SerialLineControl::disabled;

        return true;
    }

    bool setLineSettings (const SerialLineSettings& s) override
    {
        termios t {};
        if (! readAttributes (t))
            return false;

        speed_t speed {};
        // termios has no DSR flow control, no DTR handshake and no 1.5 stop bits.
        if (! speedForRate (s.baudRate, speed) || s.dataBits < 5 || s.dataBits > 8 || s.stopBits == SerialStopBits::onePointFive
            || s.dsrOutputFlow || s.dtrControl == SerialLineControl::handshake)
            return fail (EINVAL);

        ::cfsetispeed (&t, speed);
        ::cfsetospeed (&t, speed);

        static constexpr tcflag_t sizes[] = { CS5, CS6, CS7, CS8 };
        t.c_cflag = (t.c_cflag & ~(tcflag_t) CSIZE) | sizes[s.dataBits - 5];

        t.c_cflag &= ~(tcflag_t) (PARENB | PARODD | CMSPAR);
        switch (s.parity)
        {
            case SerialParity::none:
                break;
            case SerialParity::odd:
                t.c_cflag |= PARENB | PARODD;
                break;
            case SerialParity::even:
                t.c_cflag |= PARENB;
                break;
            case SerialParity::mark:
                t.c_cflag |= PARENB | CMSPAR | PARODD;
                break;
            case SerialParity::space:
                t.c_cflag |= PARENB | CMSPAR;
                break;
        }

        setFlag (t.c_cflag, CSTOPB, s.stopBits == SerialStopBits::two);
        setFlag (t.c_cflag, CRTSCTS, s.ctsOutputFlow || s.rtsControl == SerialLineControl::handshake);
        setFlag (t.c_iflag, INPCK, s.parityCheck);
        setFlag (t.c_iflag, IXON, s.xonXoffOutput);
        setFlag (t.c_iflag, IXOFF, s.xonXoffInput);

        // A port never waits for carrier and always receives.
        t.c_cflag |= CLOCAL | CREAD;

        if (s.binary)
        {
            // Raw bytes both ways; break, parity-error and XON/XOFF handling stay as the driver has them.
            t.c_iflag &= ~(tcflag_t) (ISTRIP | INLCR | IGNCR | ICRNL | IUCLC);
            t.c_oflag &= ~(tcflag_t) OPOST;
            t.c_lflag &= ~(tcflag_t) (ICANON | ECHO | ECHOE | ECHONL | ISIG | IEXTEN);
        }

        t.c_cc[VMIN] = 0;
        t.c_cc[VTIME] = 0;

        if (! writeAttributes (t))
            return false;

        // tcsetattr succeeds when any part was taken; a driver that kept its own framing
        // (a pseudo-terminal is always 8N1) does not have these settings.
        termios applied {};
        if (! readAttributes (applied))
            return false;

        constexpr tcflag_t framing = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS;
        if ((applied.c_cflag & framing) != (t.c_cflag & framing) || ::cfgetospeed (&applied) != speed)
            return fail (EINVAL);

        setModemLine (TIOCM_DTR, s.dtrControl == SerialLineControl::enabled);
        if (s.rtsControl != SerialLineControl::handshake)
            setModemLine (TIOCM_RTS, s.rtsControl == SerialLineControl::enabled);

        return true;
    }

    bool read (void* buffer, int maxBytes, int& bytesRead) override
    {
        bytesRead = 0;
        if (m_fd < 0)
            return fail (EBADF);
        if (buffer == nullptr || maxBytes < 0)
            return fail (EINVAL);
        if (maxBytes == 0)
            return true;

        // Read interval "no wait" with no totals returns at once; otherwise wait up to the
        // total timeout for the first byte (no total at all: until one comes).
        const bool returnAtOnce = m_timeouts.readInterval == SerialTimeouts::noWait
                                  && m_timeouts.readTotalMultiplier == 0 && m_timeouts.readTotalConstant == 0;
        if (! returnAtOnce)
        {
            const auto total = totalTimeout (m_timeouts.readTotalMultiplier, m_timeouts.readTotalConstant, maxBytes);
            switch (waitFor (POLLIN, total > 0 ? Clock::now() + std::chrono::milliseconds (total) : Clock::time_point::max()))
            {
                case Wait::ready:
                    break;
                case Wait::timedOut:
                    return true; // nothing came: a read of no bytes
                case Wait::failed:
                    return false;
            }
        }

        for (;;)
        {
            const auto result = ::read (m_fd, buffer, (size_t) maxBytes);
            if (result > 0)
            {
                bytesRead = (int) result;
                return true;
            }
            // A device that went away (unplugged, far end closed) also reads nothing.
            if (result == 0)
                return hasHungUp() ? fail (EIO) : true;
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return true;
            return fail (errno);
        }
    }

    bool write (const void* data, int numBytes, int& bytesWritten) override
    {
        bytesWritten = 0;
        if (m_fd < 0)
            return fail (EBADF);
        if (numBytes < 0 || (data == nullptr && numBytes > 0))
            return fail (EINVAL);

        // No write totals: wait as long as it takes.
        const auto total = totalTimeout (m_timeouts.writeTotalMultiplier, m_timeouts.writeTotalConstant, numBytes);
        const auto deadline = total > 0 ? Clock::now() + std::chrono::milliseconds (total) : Clock::time_point::max();
        auto* bytes = static_cast<const char*> (data);

        while (bytesWritten < numBytes)
        {
            const auto result = ::write (m_fd, bytes + bytesWritten, (size_t) (numBytes - bytesWritten));
            if (result > 0)
            {
                bytesWritten += (int) result;
                continue;
            }
            if (result < 0 && errno == EINTR)
                continue;
            if (result < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
                return fail (errno);

            switch (waitFor (POLLOUT, deadline))
            {
                case Wait::ready:
                    break;
                case Wait::timedOut:
                    return fail (ETIMEDOUT);
                case Wait::failed:
                    return false;
            }
        }
        return true;
    }

    int getLastError() const override { return m_lastError; }

    std::string describeError (int errorCode) const override
    {
        char buffer[256] = {};
        return errorText (::strerror_r (errorCode, buffer, sizeof (buffer)), buffer);
    }

private:
    bool fail (int error)
    {
        m_lastError = error;
        return false;
    }

    bool readAttributes (termios& t)
    {
        if (m_fd < 0)
            return fail (EBADF);
        if (::tcgetattr (m_fd, &t) != 0)
            return fail (errno);
        return true;
    }

    bool writeAttributes (const termios& t)
    {
        if (::tcsetattr (m_fd, TCSANOW, &t) != 0)
            return fail (errno);
        return true;
    }

    bool hasHungUp() const
    {
        pollfd p { m_fd, POLLIN, 0 };
        return ::poll (&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR)) != 0;
    }

    static void setFlag (tcflag_t& flags, tcflag_t flag, bool on)
    {
        if (on)
            flags |= flag;
        else
            flags &= ~flag;
    }

    void setModemLine (int line, bool high)
    {
        // Devices without modem lines refuse this; the line settings still hold.
        ::ioctl (m_fd, high ? TIOCMBIS : TIOCMBIC, &line);
    }

    static std::int64_t totalTimeout (std::uint32_t multiplier, std::uint32_t constant, int numBytes)
    {
        return (std::int64_t) multiplier * numBytes + constant;
    }

    enum class Wait
    {
        ready,
        timedOut,
        failed
    };

    /** Waits until the port is ready for events (or reports an error) or the deadline passes. */
    Wait waitFor (short events, Clock::time_point deadline)
    {
        for (;;)
        {
            int waitMs = -1;
            if (deadline != Clock::time_point::max())
            {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - Clock::now()).count();
                if (left <= 0)
                    return Wait::timedOut;
                waitMs = (int) std::min<std::int64_t> (left, 60000);
            }

            pollfd p { m_fd, events, 0 };
            const int result = ::poll (&p, 1, waitMs);
            if (result > 0)
                return Wait::ready; // or an error that the next read / write reports
            if (result < 0 && errno != EINTR)
            {
                fail (errno);
                return Wait::failed;
            }
        }
    }

    int m_fd = -1;
    int m_lastError = 0;
    SerialTimeouts m_timeouts;
};
} // namespace

std::unique_ptr<SerialPort> createSerialPort() { return std::make_unique<TermiosSerialPort>(); }

std::string serialDevicePathForPort (int portNumber)
{
    if (portNumber < 1)
        return {};
    return "/dev/ttyS" + std::to_string (portNumber - 1);
}

} // namespace zu::platform
