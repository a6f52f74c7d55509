#include "ZuPseudoTerminal.h"

#include <core/devices/ZuJuceExternalDevice.h>
#include <zu_platform/ZuSerialPort.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <gtest/gtest.h>
#include <map>
#include <optional>

using namespace zu::platform;

namespace
{
/** What a fake port was told and what it holds for the device to read. */
struct FakeLine
{
    bool isOpen = false;
    std::vector<std::string> openedPaths;
    int numCloses = 0;

    std::optional<std::pair<int, int>> queueSizes;
    std::optional<SerialTimeouts> timeouts;
    SerialLineSettings driverSettings; // what getLineSettings reports
    std::vector<SerialLineSettings> settingsWritten;

    std::deque<juce::uint8> incoming;
    std::vector<int> readSizes;
    std::string written;

    // One call that fails: the operation's name and which of its calls (1 = the first).
    std::string failingOperation;
    int failingCall = 1;
    int failureCode = EIO;
    std::optional<std::string> errorText; // the system's text; strerror when not set

    std::map<std::string, int> numCalls;
};

class FakeSerialPort final : public SerialPort
{
public:
    explicit FakeSerialPort (std::shared_ptr<FakeLine> line)
        : m_line (std::move (line))
    {
    }

    bool open (const std::string& devicePath) override
    {
        if (! succeeds ("open"))
            return false;
        m_line->openedPaths.push_back (devicePath);
        m_line->isOpen = true;
        return true;
    }

    void close() override
    {
        if (m_line->isOpen)
            ++m_line->numCloses;
        m_line->isOpen = false;
    }

    bool isOpen() const override { return m_line->isOpen; }

    bool setQueueSizes (int inputBytes, int outputBytes) override
    {
        if (! succeeds ("setQueueSizes"))
            return false;
        m_line->queueSizes = std::make_pair (inputBytes, outputBytes);
        return true;
    }

    bool setTimeouts (const SerialTimeouts& timeouts) override
    {
        if (! succeeds ("setTimeouts"))
            return false;
        m_line->timeouts = timeouts;
        return true;
    }

    bool getLineSettings (SerialLineSettings& settings) override
    {
        if (! succeeds ("getLineSettings"))
            return false;
        settings = m_line->driverSettings;
        return true;
    }

    bool setLineSettings (const SerialLineSettings& settings) override
    {
        if (! succeeds ("setLineSettings"))
            return false;
        m_line->settingsWritten.push_back (settings);
        m_line->driverSettings = settings;
        return true;
    }

    bool read (void* buffer, int maxBytes, int& bytesRead) override
    {
        bytesRead = 0;
        if (! succeeds ("read"))
            return false;

        m_line->readSizes.push_back (maxBytes);
        auto* bytes = static_cast<juce::uint8*> (buffer);
        while (bytesRead < maxBytes && ! m_line->incoming.empty())
        {
            bytes[bytesRead++] = m_line->incoming.front();
            m_line->incoming.pop_front();
        }
        return true;
    }

    bool write (const void* data, int numBytes, int& bytesWritten) override
    {
        bytesWritten = 0;
        if (! succeeds ("write"))
            return false;
        m_line->written.append (static_cast<const char*> (data), (size_t) numBytes);
        bytesWritten = numBytes;
        return true;
    }

    int getLastError() const override { return m_lastError; }

    std::string describeError (int errorCode) const override
    {
        return m_line->errorText.has_value() ? *m_line->errorText : std::string (std::strerror (errorCode));
    }

private:
    bool succeeds (const std::string& operation)
    {
        const int call = ++m_line->numCalls[operation];
        if (operation == m_line->failingOperation && call == m_line->failingCall)
        {
            m_lastError = m_line->failureCode;
            return false;
        }
        return true;
    }

    std::shared_ptr<FakeLine> m_line;
    int m_lastError = 0;
};

class CapturingLogger : public juce::Logger
{
public:
    void logMessage (const juce::String& message) override { lines.add (message); }
    juce::StringArray lines;
};
} // namespace

//==============================================================================
class ZuJuceExternalDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override { juce::Logger::setCurrentLogger (&m_log); }
    void TearDown() override { juce::Logger::setCurrentLogger (nullptr); }

    std::unique_ptr<ZuJuceExternalDevice> makeDevice()
    {
        return std::make_unique<ZuJuceExternalDevice> (std::make_unique<FakeSerialPort> (m_line), serialDevicePathForPort);
    }

    std::unique_ptr<ZuJuceExternalDevice> makeConnectedDevice()
    {
        auto device = makeDevice();
        EXPECT_TRUE (device->connect (1));
        return device;
    }

    void arrive (std::initializer_list<int> bytes)
    {
        for (auto b : bytes)
            m_line->incoming.push_back ((juce::uint8) b);
    }

    std::shared_ptr<FakeLine> m_line = std::make_shared<FakeLine>();
    CapturingLogger m_log;
};

TEST_F (ZuJuceExternalDeviceTest, ConnectOpensThePortOnceWithItsSettings)
{
    // The driver starts from settings unlike ours; its XON/XOFF choice must survive.
    auto& driver = m_line->driverSettings;
    driver.baudRate = 9600;
    driver.dataBits = 7;
    driver.parity = SerialParity::odd;
    driver.stopBits = SerialStopBits::two;
    driver.binary = false;
    driver.parityCheck = true;
    driver.ctsOutputFlow = true;
    driver.dsrOutputFlow = true;
    driver.dtrControl = SerialLineControl::enabled;
    driver.rtsControl = SerialLineControl::handshake;
    driver.xonXoffOutput = true;
    driver.xonXoffInput = true;

    auto device = makeDevice();
    EXPECT_FALSE (device->isConnected());
    ASSERT_TRUE (device->connect (3));
    EXPECT_TRUE (device->isConnected());

    EXPECT_EQ (m_line->openedPaths, std::vector<std::string> { "/dev/ttyS2" });
    EXPECT_EQ (m_line->queueSizes, std::make_pair (1024, 1024));

    SerialTimeouts timeouts;
    timeouts.readInterval = 0xFFFFFFFFu;
    timeouts.readTotalMultiplier = 0;
    timeouts.readTotalConstant = 0;
    timeouts.writeTotalMultiplier = 1;
    timeouts.writeTotalConstant = 0;
    EXPECT_EQ (m_line->timeouts, timeouts);

    SerialLineSettings expected;
    expected.baudRate = 115200;
    expected.dataBits = 8;
    expected.parity = SerialParity::none;
    expected.stopBits = SerialStopBits::one;
    expected.binary = true;
    expected.parityCheck = false;
    expected.ctsOutputFlow = false;
    expected.dsrOutputFlow = false;
    expected.dtrControl = SerialLineControl::disabled;
    expected.rtsControl = SerialLineControl::disabled;
    expected.xonXoffOutput = true;
    expected.xonXoffInput = true;
    ASSERT_EQ (m_line->settingsWritten.size(), 1u);
    EXPECT_EQ (m_line->settingsWritten[0], expected);
    EXPECT_EQ (m_line->numCalls["getLineSettings"], 2) << "read, then read back after writing";
    EXPECT_TRUE (m_log.lines.isEmpty());

    // Already connected: true at once, nothing reopened.
    EXPECT_TRUE (device->connect (5));
    EXPECT_EQ (m_line->openedPaths.size(), 1u);
    EXPECT_EQ (m_line->numCalls["setQueueSizes"], 1);
}

TEST_F (ZuJuceExternalDeviceTest, AFailedStepIsReportedAndLeavesThePortClosed)
{
    struct Case
    {
        const char* operation;
        int call;
        int code;
        const char* expectedLine;
    };
    const Case cases[] = {
        { "open", 1, ENOENT, "ZuJuceExternalDevice::reportError connect CreateFile 0x2 No such file or directory" },
        { "setQueueSizes", 1, EIO, "ZuJuceExternalDevice::reportError connect SetupComm 0x5 Input/output error" },
        { "setTimeouts", 1, ENOTTY, "ZuJuceExternalDevice::reportError connect SetCommTimeouts 0x19 Inappropriate ioctl for device" },
        { "getLineSettings", 1, EACCES, "ZuJuceExternalDevice::reportError connect GetCommState 0xd Permission denied" },
        { "setLineSettings", 1, EINVAL, "ZuJuceExternalDevice::reportError connect SetCommState 0x16 Invalid argument" },
        { "getLineSettings", 2, EBUSY, "ZuJuceExternalDevice::reportError connect GetCommState 0x10 Device or resource busy" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.operation) + " call " + std::to_string (c.call));
        m_line = std::make_shared<FakeLine>();
        m_line->failingOperation = c.operation;
        m_line->failingCall = c.call;
        m_line->failureCode = c.code;
        m_log.lines.clear();

        auto device = makeDevice();
        EXPECT_FALSE (device->connect (1));
        EXPECT_FALSE (device->isConnected());
        EXPECT_FALSE (m_line->isOpen);
        EXPECT_EQ (m_log.lines, juce::StringArray (c.expectedLine));

        // Nothing is read or written on a port that failed to set up.
        EXPECT_EQ (device->readChar(), 0);
        EXPECT_FALSE (device->writeChar ('x'));
        EXPECT_TRUE (m_line->readSizes.empty());
        EXPECT_TRUE (m_line->written.empty());

        // The object stays usable: the next connect starts again from the open.
        m_line->failingOperation.clear();
        EXPECT_TRUE (device->connect (1));
        EXPECT_EQ (m_line->numCalls["open"], 2);
    }
}

TEST_F (ZuJuceExternalDeviceTest, ReportErrorFormatsWithinBounds)
{
    auto device = makeConnectedDevice();
    m_line->failingOperation = "read";
    m_line->failureCode = 0x1234;

    m_line->errorText = "";
    EXPECT_EQ (device->readChar(), 0);
    EXPECT_EQ (m_log.lines[0], "ZuJuceExternalDevice::reportError readChar 0x1234 NULL") << "no system text";

    device->reportError (nullptr);
    EXPECT_EQ (m_log.lines[1], "ZuJuceExternalDevice::reportError  0x1234 NULL");

    // A step text longer than the message buffer is cut at 1023 characters, not overrun.
    const std::string longText (3000, 's');
    m_line->errorText = std::string (2000, 'm');
    device->reportError (longText.c_str());
    ASSERT_EQ (m_log.lines.size(), 3);
    EXPECT_EQ (m_log.lines[2].length(), 1023);
    EXPECT_TRUE (m_log.lines[2].startsWith ("ZuJuceExternalDevice::reportError sss"));
}

TEST_F (ZuJuceExternalDeviceTest, ReadCharSkipsLineEndsAndKeepsWhatFollows)
{
    struct Case
    {
        const char* name;
        std::initializer_list<int> waiting;
        std::vector<int> expectedChars; // successive readChar results
        int expectedReads;
    };
    const Case cases[] = {
        { "line ends before a byte", { 13, 10, 65 }, { 65, 0 }, 2 },
        { "only line ends", { 13, 10 }, { 0 }, 1 },
        { "zero bytes count as nothing", { 0, 0, 66 }, { 66 }, 1 },
        { "three bytes, one read", { 65, 66, 67 }, { 65, 66, 67, 0 }, 2 },
        { "line end between bytes", { 65, 13, 66 }, { 65, 66, 0 }, 2 },
        { "more than one read's worth", { 10, 13, 10, 68, 69 }, { 0, 68, 69, 0 }, 3 },
        { "nothing waiting", {}, { 0, 0 }, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        m_line = std::make_shared<FakeLine>();
        auto device = makeConnectedDevice();
        arrive (c.waiting);

        std::vector<int> got;
        for (size_t i = 0; i < c.expectedChars.size(); ++i)
            got.push_back (device->readChar());

        EXPECT_EQ (got, c.expectedChars);
        EXPECT_EQ ((int) m_line->readSizes.size(), c.expectedReads);
        for (auto size : m_line->readSizes)
            EXPECT_EQ (size, 3);
    }
}

TEST_F (ZuJuceExternalDeviceTest, ReadCharReportsFailuresAndNeedsAConnection)
{
    auto device = makeDevice();
    arrive ({ 65 });
    EXPECT_EQ (device->readChar(), 0);
    EXPECT_TRUE (m_line->readSizes.empty());

    ASSERT_TRUE (device->connect (1));
    m_line->failingOperation = "read";
    m_line->failingCall = 1;
    m_line->failureCode = EIO;
    EXPECT_EQ (device->readChar(), 0);
    EXPECT_EQ (m_log.lines, juce::StringArray ("ZuJuceExternalDevice::reportError readChar 0x5 Input/output error"));

    // The byte that waited is still there for the next read.
    EXPECT_EQ (device->readChar(), 65);
}

TEST_F (ZuJuceExternalDeviceTest, BytesKeptFromAReadGoWithADisconnect)
{
    auto device = makeConnectedDevice();
    arrive ({ 65, 66, 67 });
    EXPECT_EQ (device->readChar(), 65);

    device->disconnect();
    EXPECT_FALSE (device->isConnected());
    EXPECT_EQ (m_line->numCloses, 1);
    EXPECT_EQ (device->readChar(), 0);

    ASSERT_TRUE (device->connect (1));
    arrive ({ 68 });
    EXPECT_EQ (device->readChar(), 68) << "nothing left over from the last connection";
}

TEST_F (ZuJuceExternalDeviceTest, ExchangeCharWritesTheQueryOnlyWhenNothingCame)
{
    auto device = makeConnectedDevice();

    // A silent device: the query goes out, nothing comes back.
    EXPECT_EQ (device->exchangeChar (63), 0);
    EXPECT_EQ (m_line->written, "?");

    // An answer waiting: it is returned and no query is written.
    arrive ({ 13, 10, 'A' });
    EXPECT_EQ (device->exchangeChar (63), 'A');
    EXPECT_EQ (m_line->written, "?");

    // Only line ends: as silent.
    arrive ({ 13, 10 });
    EXPECT_EQ (device->exchangeChar (0x13F), 0);
    EXPECT_EQ (m_line->written, "??") << "the low byte of the value";

    // A query that cannot be written is reported.
    m_line->failingOperation = "write";
    m_line->failingCall = 3;
    m_line->failureCode = EAGAIN;
    EXPECT_EQ (device->exchangeChar (63), 0);
    EXPECT_EQ (m_log.lines, juce::StringArray ("ZuJuceExternalDevice::reportError writeChar 0xb Resource temporarily unavailable"));

    device->disconnect();
    arrive ({ 'B' });
    EXPECT_EQ (device->exchangeChar (63), 0);
    EXPECT_EQ (m_line->written, "??");
}

TEST_F (ZuJuceExternalDeviceTest, DestructionClosesThePort)
{
    {
        auto device = makeConnectedDevice();
        EXPECT_TRUE (m_line->isOpen);
    }
    EXPECT_FALSE (m_line->isOpen);
    EXPECT_EQ (m_line->numCloses, 1);
}

TEST_F (ZuJuceExternalDeviceTest, TalksToADeviceOnAPseudoTerminal)
{
    zu::test::PseudoTerminal pty;
    ASSERT_TRUE (pty.isValid());

    // Port 7 is wherever the caller says it is.
    ZuJuceExternalDevice device (createSerialPort(), [&] (int port) { return port == 7 ? pty.slavePath() : std::string(); });
    ASSERT_TRUE (device.connect (7));
    EXPECT_TRUE (m_log.lines.isEmpty()) << m_log.lines.joinIntoString ("\n");

    EXPECT_EQ (device.exchangeChar ('?'), 0);
    EXPECT_EQ (pty.receive (1), "?");

    // The answer reaches the port through the terminal's own queue, a moment later.
    ASSERT_TRUE (pty.send ("\r\nOK"));
    juce::uint8 answer = 0;
    zu::test::waitUntil ([&] { return (answer = device.exchangeChar ('?')) != 0; });
    EXPECT_EQ (answer, 'O');
    EXPECT_EQ (device.readChar(), 'K');

    // The device going away is an error in the log, not silence.
    pty.closeMaster();
    EXPECT_EQ (device.readChar(), 0);
    EXPECT_TRUE (m_log.lines.joinIntoString ("\n").contains ("reportError readChar 0x5 Input/output error"));
    device.disconnect();

    // A port that does not exist.
    m_log.lines.clear();
    EXPECT_FALSE (device.connect (8));
    EXPECT_EQ (m_log.lines, juce::StringArray ("ZuJuceExternalDevice::reportError connect CreateFile 0x2 No such file or directory"));
}
