#pragma once

#include <cstdint>
#include <memory>
#include <string>

/** A serial port as the framework's device code sees it: the handful of steps
    a Windows COM port is set up with (open, driver queues, timeouts, line
    settings) and byte reads and writes, with the error code of the last
    failure. The Linux implementation drives a termios device; tests supply
    their own implementation.

    What it leaves out: overlapped I/O, events, break and modem-status queries.

    One object is one port; it has no lock and is used by one thread at a time.
*/
namespace zu::platform
{

/** Read and write timeouts, in milliseconds, as COMMTIMEOUTS gives them. */
struct SerialTimeouts
{
    /** As read interval with zero read totals: a read returns at once with what has arrived. */
    static constexpr std::uint32_t noWait = 0xFFFFFFFFu;

    std::uint32_t readInterval = 0;
    std::uint32_t readTotalMultiplier = 0;
    std::uint32_t readTotalConstant = 0;
    std::uint32_t writeTotalMultiplier = 0;
    std::uint32_t writeTotalConstant = 0;

    bool operator== (const SerialTimeouts& other) const
    {
        return readInterval == other.readInterval && readTotalMultiplier == other.readTotalMultiplier
               && readTotalConstant == other.readTotalConstant && writeTotalMultiplier == other.writeTotalMultiplier
               && writeTotalConstant == other.writeTotalConstant;
    }
};

enum class SerialParity
{
    none,
    odd,
    even,
    mark,
    space
};

enum class SerialStopBits
{
    one,
    onePointFive,
    two
};

/** How a modem output line (DTR or RTS) is driven. */
enum class SerialLineControl
{
    disabled, ///< held low
    enabled, ///< held high
    handshake ///< driven by the driver's flow control
};

/** The line settings a port is read and written with. */
struct SerialLineSettings
{
    int baudRate = 9600;
    int dataBits = 8;
    SerialParity parity = SerialParity::none;
    SerialStopBits stopBits = SerialStopBits::one;
    bool binary = true; ///< raw bytes: no end-of-file character, no line-end translation
    bool parityCheck = false;
    bool ctsOutputFlow = false;
    bool dsrOutputFlow = false;
    SerialLineControl dtrControl = SerialLineControl::disabled;
    SerialLineControl rtsControl = SerialLineControl::disabled;
    bool xonXoffOutput = false;
    bool xonXoffInput = false;

    bool operator== (const SerialLineSettings& other) const
    {
        return baudRate == other.baudRate && dataBits == other.dataBits && parity == other.parity
               && stopBits == other.stopBits && binary == other.binary && parityCheck == other.parityCheck
               && ctsOutputFlow == other.ctsOutputFlow && dsrOutputFlow == other.dsrOutputFlow
               && dtrControl == other.dtrControl && rtsControl == other.rtsControl
               && xonXoffOutput == other.xonXoffOutput && xonXoffInput == other.xonXoffInput;
    }
};

//==============================================================================
class SerialPort
{
public:
    virtual ~SerialPort() = default;

    /** Opens an existing device for reading and writing, not shared with anyone else. */
    virtual bool open (const std::string& devicePath) = 0;

    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    /** The driver's input and output queue sizes, in bytes. */
    virtual bool setQueueSizes (int inputBytes, int outputBytes) = 0;

    virtual bool setTimeouts (const SerialTimeouts& timeouts) = 0;

    /** The line settings the driver holds now. */
    virtual bool getLineSettings (SerialLineSettings& settings) = 0;

    /** Applies these settings; whatever the struct does not name stays as the driver has it. */
    virtual bool setLineSettings (const SerialLineSettings& settings) = 0;

    /** Reads up to maxBytes within the read timeouts; bytesRead may be 0. */
    virtual bool read (void* buffer, int maxBytes, int& bytesRead) = 0;

    /** Writes numBytes within the write timeouts; false when not all of them went out. */
    virtual bool write (const void* data, int numBytes, int& bytesWritten) = 0;

    /** The error code of the last failed call (an errno value on Linux), 0 when none failed. */
    virtual int getLastError() const = 0;

    /** The system's text for an error code; empty when it has none. */
    virtual std::string describeError (int errorCode) const = 0;
};

/** A port on this system's serial driver (termios on Linux). */
std::unique_ptr<SerialPort> createSerialPort();

/** The device behind the Windows port "COM<n>": /dev/ttyS<n-1>; empty for n < 1. */
std::string serialDevicePathForPort (int portNumber);

} // namespace zu::platform
