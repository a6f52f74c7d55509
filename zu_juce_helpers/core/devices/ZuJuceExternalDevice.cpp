/*
 * Talks to a serial device one byte at a time through a SerialPort it owns. connect opens the path
 * that the mapping function gives for a port number, then sets queues, non-waiting reads and line
 * settings; any step after opening that fails goes through failConnect, which closes the port
 * again. readChar reads up to three bytes into m_pending and hands them out one per call, and
 * exchangeChar builds a poll from readChar and writeChar. Until connect succeeds, the other calls
 * return 0 or false, and every failure is logged through reportError.
 */
#include "core/devices/ZuJuceExternalDevice.h"

#include <zu_platform/ZuSerialPort.h>

#include <cstdio>

namespace
{
// The port's driver queues, in bytes each way.
constexpr int queueBytes = 1024;

// A byte and then at most two that arrived with it.
constexpr int bytesPerRead = 3;

// Long enough for any step text and system message; longer text is cut, never overrun.
constexpr size_t messageBytes = 1024;

// Zero is listed because readChar uses 0 for "no byte", so a received 0 could not be told apart
// anyway; 10 and 13 are line feed and carriage return.
bool isLineEndOrNothing (juce::uint8 byte) { return byte == 0 || byte == 10 || byte == 13; }
} // namespace

ZuJuceExternalDevice::ZuJuceExternalDevice()
    : ZuJuceExternalDevice (zu::platform::createSerialPort(), zu::platform::serialDevicePathForPort)
{
}

ZuJuceExternalDevice::ZuJuceExternalDevice (std::unique_ptr<zu::platform::SerialPort> port, DevicePathForPort devicePathForPort)
    : m_port (std::move (port)),
      m_devicePathForPort (std::move (devicePathForPort))
{
    // Only a debug check: with a null port in a release build, connect returns false and
    // isConnected stays false.
    jassert (m_port != nullptr); // a device needs a port to talk through
}

ZuJuceExternalDevice::~ZuJuceExternalDevice() { disconnect(); }

//==============================================================================
bool ZuJuceExternalDevice::connect (int portNumber)
{
    // The port number is not compared, so a device already open on one port stays there when asked
    // for another.
    if (isConnected())
        return true;

    if (m_port == nullptr)
        return false;

    const auto path = m_devicePathForPort != nullptr ? m_devicePathForPort (portNumber) : std::string();
    if (! m_port->open (path))
    {
        // Nothing was opened, so there is nothing for failConnect to close.
        reportError ("connect CreateFile");
        return false;
    }

    // Bytes left from an earlier connection must not be handed out on this one.
    m_numPending = m_nextPending = 0;

    if (! m_port->setQueueSizes (queueBytes, queueBytes))
        return failConnect ("connect SetupComm");

    // Reads return at once with what has arrived; a write may take 1 ms per byte.
    zu::platform::SerialTimeouts timeouts;
    timeouts.readInterval = zu::platform::SerialTimeouts::noWait;
    timeouts.readTotalMultiplier = 0;
    timeouts.readTotalConstant = 0;
    timeouts.writeTotalMultiplier = 1;
    timeouts.writeTotalConstant = 0;
    if (! m_port->setTimeouts (timeouts))
        return failConnect ("connect SetCommTimeouts");

    zu::platform::SerialLineSettings line;
    if (! m_port->getLineSettings (line))
        return failConnect ("connect GetCommState");

    // XON/XOFF stays as the driver reported it.
    line.baudRate = 115200;
    line.dataBits = 8;
    line.parity = zu::platform::SerialParity::none;
    line.stopBits = zu::platform::SerialStopBits::one;
    line.binary = true;
    line.parityCheck = false;
    line.ctsOutputFlow = false;
    line.dsrOutputFlow = false;
    line.dtrControl = zu::platform::SerialLineControl::disabled;
    line.rtsControl = zu::platform::SerialLineControl::disabled;
    if (! m_port->setLineSettings (line))
        return failConnect ("connect SetCommState");

    if (! m_port->getLineSettings (line))
        return failConnect ("connect GetCommState");

    return true;
}

bool ZuJuceExternalDevice::failConnect (const char* stepText)
{
    // A half set-up port is no connection: close it so that the next connect starts again.
    reportError (stepText);
    m_port->close();
    return false;
}

void ZuJuceExternalDevice::disconnect()
{
    if (isConnected())
        m_port->close();

    m_numPending = m_nextPending = 0;
}

juce::uint8 ZuJuceExternalDevice::exchangeChar (int byte)
{
    if (! isConnected())
        return 0;

    // Example: on the first call nothing has arrived, so readChar gives 0 and the query goes out;
    // a later call returns the device's answer without writing again. A line end or a failed read
    // also gives 0, and so also sends the query.
    const auto answer = readChar();
    if (answer == 0)
        writeChar (byte);

    return answer;
}

bool ZuJuceExternalDevice::writeChar (int byte)
{
    if (! isConnected())
        return false;

    // Only the low eight bits go out: 0x141 is sent as 0x41, and -1 as 0xff.
    const auto lowByte = (juce::uint8) (byte & 0xff);
    int written = 0;
    if (! m_port->write (&lowByte, 1, written) || written != 1)
    {
        reportError ("writeChar");
        return false;
    }
    return true;
}

juce::uint8 ZuJuceExternalDevice::readChar()
{
    if (! isConnected())
        return 0;

    if (m_nextPending >= m_numPending)
    {
        m_pending.fill (0);
        m_numPending = m_nextPending = 0;

        int numRead = 0;
        if (! m_port->read (m_pending.data(), bytesPerRead, numRead))
        {
            reportError ("readChar");
            return 0;
        }
        // Clamped so that a count outside 0 to 3 from the driver cannot index past m_pending.
        m_numPending = juce::jlimit (0, bytesPerRead, numRead);
    }

    // Example: a read of 'A', CR, LF returns 'A' and keeps index 1; the next call finds bytes
    // still kept, skips CR and LF and returns 0 without reading the port.
    while (m_nextPending < m_numPending)
    {
        const auto byte = m_pending[(size_t) m_nextPending++];
        if (! isLineEndOrNothing (byte))
            return byte;
    }
    return 0;
}

bool ZuJuceExternalDevice::isConnected() const { return m_port != nullptr && m_port->isOpen(); }

void ZuJuceExternalDevice::reportError (const char* stepText)
{
    // Without a port the code is 0 and the system text prints as NULL.
    const int code = m_port != nullptr ? m_port->getLastError() : 0;
    const auto systemText = m_port != nullptr ? m_port->describeError (code) : std::string();

    char message[messageBytes];
    std::snprintf (message,
                   sizeof (message),
                   "ZuJuceExternalDevice::reportError %s 0x%x %s",
                   stepText != nullptr ? stepText : "",
                   (unsigned int) code,
                   systemText.empty() ? "NULL" : systemText.c_str());

    juce::Logger::writeToLog (juce::String::fromUTF8 (message));
}
