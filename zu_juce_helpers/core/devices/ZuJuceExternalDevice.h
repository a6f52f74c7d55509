#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <functional>
#include <memory>

namespace zu::platform
{
class SerialPort;
}

/** An external device on a serial port, spoken to one byte at a time: the port
    runs at 115200 baud, 8 data bits, no parity, one stop bit, no flow control,
    and reads never wait (they return what has arrived).

    Ports are numbered as Windows numbers them ("COM3" is port 3); a mapping
    function turns the number into a device path, by default /dev/ttyS<n-1>.
    Every failure is logged through JUCE's logger with the step that failed and
    the system's error code and text; nothing throws.

    Threads: the object has no lock: one thread at a time may use it, never
    the audio thread (it opens, reads and writes the port and logs).
*/
class ZuJuceExternalDevice
{
public:
    /** Turns a port number into the path of its device. */
    using DevicePathForPort = std::function<std::string (int portNumber)>;

    /** A device on this system's serial driver, ports mapped to /dev/ttyS<n-1>. */
    ZuJuceExternalDevice();

    /** A device on the given port implementation (a test's fake, another driver). */
    ZuJuceExternalDevice (std::unique_ptr<zu::platform::SerialPort> port, DevicePathForPort devicePathForPort);

    /** Closes the port when it is open. */
    virtual ~ZuJuceExternalDevice();

    //==============================================================================
    /** Opens and sets up the port; true at once when already connected.
        A step that fails is reported and leaves the port closed. */
    virtual bool connect (int portNumber);

    /** Closes the port; bytes read but not yet handed out are dropped with it. */
    virtual void disconnect();

    /** Polls a device that answers a query byte: reads a byte and, when none came,
        writes the query. @returns the byte read, 0 for none or when not connected. */
    virtual juce::uint8 exchangeChar (int byte);

    /** Writes the low byte of the value. @returns true when it went out. */
    virtual bool writeChar (int byte);

    /** The next byte from the device that is not 0, a line feed or a carriage return;
        0 when there is none (or not connected). Bytes that arrive after it are kept
        for the next call. */
    virtual juce::uint8 readChar();

    virtual bool isConnected() const;

    /** Logs "ZuJuceExternalDevice::reportError <step> 0x<code> <system text>" for the
        port's last error. */
    virtual void reportError (const char* stepText);

private:
    bool failConnect (const char* stepText);

    std::unique_ptr<zu::platform::SerialPort> m_port;
    DevicePathForPort m_devicePathForPort;

    // Reads ask for at most three bytes; what follows the byte handed out waits here.
    std::array<juce::uint8, 3> m_pending {};
    int m_numPending = 0;
    int m_nextPending = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceExternalDevice)
};
