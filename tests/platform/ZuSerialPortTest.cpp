#include "ZuPseudoTerminal.h"

#include <zu_platform/ZuSerialPort.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <termios.h>
#include <unistd.h>

using namespace zu::platform;
using zu::test::PseudoTerminal;

namespace
{
/** The set-up the device class gives a port: reads return at once, 115200 8N1, raw. */
bool setUp (SerialPort& port)
{
    SerialTimeouts timeouts;
    timeouts.readInterval = SerialTimeouts::noWait;
    timeouts.writeTotalMultiplier = 1;

    SerialLineSettings line;
    if (! port.setQueueSizes (1024, 1024) || ! port.setTimeouts (timeouts) || ! port.getLineSettings (line))
        return false;

    line.baudRate = 115200;
    line.dataBits = 8;
    line.parity = SerialParity::none;
    line.stopBits = SerialStopBits::one;
    line.binary = true;
    line.ctsOutputFlow = false;
    line.dtrControl = SerialLineControl::disabled;
    line.rtsControl = SerialLineControl::disabled;
    return port.setLineSettings (line);
}

/** Reads (without waiting) until this many bytes came, or the time limit passed. */
std::string readBytes (SerialPort& port, size_t numBytes)
{
    std::string result;
    zu::test::waitUntil ([&] {
        char buffer[16];
        int n = 0;
        EXPECT_TRUE (port.read (buffer, (int) sizeof (buffer), n));
        result.append (buffer, (size_t) std::max (n, 0));
        return result.size() >= numBytes;
    });
    return result;
}
} // namespace

class ZuSerialPortTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (m_pty.isValid()) << "no pseudo-terminal: " << std::strerror (errno);
        m_port = createSerialPort();
    }

    PseudoTerminal m_pty;
    std::unique_ptr<SerialPort> m_port;
};

TEST_F (ZuSerialPortTest, TalksRawBytesBothWaysThroughAPseudoTerminal)
{
    ASSERT_TRUE (m_port->open (m_pty.slavePath()));
    ASSERT_TRUE (setUp (*m_port));

    // Nothing waiting: the read comes back at once with nothing.
    char buffer[3] = { 1, 1, 1 };
    int n = -1;
    ASSERT_TRUE (m_port->read (buffer, 3, n));
    EXPECT_EQ (n, 0);

    // No line-end translation either way, no echo.
    const std::string sent ("\r\nA\x7f");
    ASSERT_TRUE (m_pty.send (sent));
    EXPECT_EQ (readBytes (*m_port, sent.size()), sent);

    int written = 0;
    ASSERT_TRUE (m_port->write ("B\n\r", 3, written));
    EXPECT_EQ (written, 3);
    EXPECT_EQ (m_pty.receive (3), "B\n\r");
}

TEST_F (ZuSerialPortTest, LineSettingsRoundTripAndLeaveOtherFlagsAsTheyWere)
{
    // The driver's XON/XOFF setting, made before the port is opened, must survive the set-up.
    {
        const int fd = ::open (m_pty.slavePath().c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE (fd, 0);
        termios t {};
        ASSERT_EQ (::tcgetattr (fd, &t), 0);
        t.c_iflag |= IXOFF | IGNBRK;
        ASSERT_EQ (::tcsetattr (fd, TCSANOW, &t), 0);
        ::close (fd);
    }

    ASSERT_TRUE (m_port->open (m_pty.slavePath()));
    ASSERT_TRUE (setUp (*m_port));

    SerialLineSettings line;
    ASSERT_TRUE (m_port->getLineSettings (line));
    EXPECT_EQ (line.baudRate, 115200);
    EXPECT_EQ (line.dataBits, 8);
    EXPECT_EQ (line.parity, SerialParity::none);
    EXPECT_EQ (line.stopBits, SerialStopBits::one);
    EXPECT_TRUE (line.binary);
    EXPECT_FALSE (line.ctsOutputFlow);
    EXPECT_TRUE (line.xonXoffInput);

    line.baudRate = 9600;
    line.stopBits = SerialStopBits::two;
    line.xonXoffOutput = true;
    ASSERT_TRUE (m_port->setLineSettings (line));

    SerialLineSettings back;
    ASSERT_TRUE (m_port->getLineSettings (back));
    EXPECT_EQ (back, line);

    // What the driver cannot do is refused: termios has no 1.5 stop bits or odd baud
    // rates, and a pseudo-terminal keeps 8 data bits without parity.
    struct Case
    {
        const char* name;
        void (*change) (SerialLineSettings&);
    };
    const Case cases[] = {
        { "1.5 stop bits", [] (SerialLineSettings& s) { s.stopBits = SerialStopBits::onePointFive; } },
        { "12345 baud", [] (SerialLineSettings& s) { s.baudRate = 12345; } },
        { "DSR flow control", [] (SerialLineSettings& s) { s.dsrOutputFlow = true; } },
        { "7 data bits", [] (SerialLineSettings& s) { s.dataBits = 7; } },
        { "even parity", [] (SerialLineSettings& s) { s.parity = SerialParity::even; } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto unsupported = line;
        c.change (unsupported);
        EXPECT_FALSE (m_port->setLineSettings (unsupported));
        EXPECT_EQ (m_port->getLastError(), EINVAL);
    }
}

TEST_F (ZuSerialPortTest, IsNotShared)
{
    ASSERT_TRUE (m_port->open (m_pty.slavePath()));

    auto second = createSerialPort();
    EXPECT_FALSE (second->open (m_pty.slavePath()));
    EXPECT_EQ (second->getLastError(), EBUSY);
    EXPECT_FALSE (second->isOpen());

    m_port->close();
    EXPECT_TRUE (second->open (m_pty.slavePath()));
}

TEST_F (ZuSerialPortTest, FailuresCarryTheSystemsErrorCodeAndText)
{
    EXPECT_FALSE (m_port->open ("/dev/zu-no-such-port"));
    EXPECT_EQ (m_port->getLastError(), ENOENT);
    EXPECT_EQ (m_port->describeError (ENOENT), std::strerror (ENOENT));
    EXPECT_FALSE (m_port->isOpen());

    // Steps on a closed port.
    int n = 0;
    char byte = 0;
    EXPECT_FALSE (m_port->setQueueSizes (1024, 1024));
    EXPECT_EQ (m_port->getLastError(), EBADF);
    EXPECT_FALSE (m_port->read (&byte, 1, n));
    EXPECT_FALSE (m_port->write (&byte, 1, n));

    // A device that is no terminal opens, but cannot be set up.
    EXPECT_TRUE (m_port->open ("/dev/null"));
    EXPECT_FALSE (m_port->setTimeouts ({}));
    EXPECT_EQ (m_port->getLastError(), ENOTTY);
    m_port->close();

    // The far end going away shows up as a read error, not as silence.
    ASSERT_TRUE (m_port->open (m_pty.slavePath()));
    ASSERT_TRUE (setUp (*m_port));
    m_pty.closeMaster();
    EXPECT_FALSE (m_port->read (&byte, 1, n));
    EXPECT_EQ (m_port->getLastError(), EIO);
}

TEST (ZuSerialPortPaths, PortNumbersCountFromOneAsOnWindows)
{
    EXPECT_EQ (serialDevicePathForPort (1), "/dev/ttyS0");
    EXPECT_EQ (serialDevicePathForPort (3), "/dev/ttyS2");
    EXPECT_EQ (serialDevicePathForPort (12), "/dev/ttyS11");
    EXPECT_EQ (serialDevicePathForPort (0), "");
    EXPECT_EQ (serialDevicePathForPort (-4), "");
}
