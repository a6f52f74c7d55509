#pragma once

#include <vorncom/VornCom.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zu::host
{

/** One connection of the hub as the host sees it. */
struct HubConnection
{
    int32_t id = vorncom::invalidId;
    std::string name;
    int32_t magic = -1;
    int32_t channels = -1;
    float gain = 0.5f;
    std::vector<int32_t> links; ///< the ids linked to it, ascending
};

/** The host's window on the hub that the hosted plug-ins meet through.

    It loads the hub library from the place the plug-ins load it from (the
    common program files folder of this process), so that it reaches the same
    hub object, and connects with no channels under a magic of its own, which
    neither product lists or links to. Through that connection it reads the
    hub's connections and links and can set a connection's shared gain; with a
    test build of the hub it can also start a test signal the way the hub would.

    Call it on the host's message thread.
*/
class HubMonitor
{
public:
    HubMonitor();
    ~HubMonitor();

    /** The magic the monitor's own connection answers. */
    static constexpr int32_t monitorMagic = 0x7A75486F;

    /** True when the hub library was found and accepted the monitor. */
    bool isConnected() const;

    /** Where the monitor (and so every plug-in of this process) loads the hub from. */
    static std::string getLibraryPath();

    /** Every live connection but the monitor's own, in the hub's order. */
    std::vector<HubConnection> getConnections() const;

    /** The connections of one product (vorncom::publisherMagic or receiverMagic). */
    std::vector<HubConnection> getConnections (int32_t magic) const;

    /** One connection, or nothing when the hub does not know the id. */
    std::optional<HubConnection> getConnection (int32_t id) const;

    /** Sets a connection's shared gain (0..1) through the hub, as a linked Brixel64
        does when its trim changes. @returns false without a hub. */
    bool setConnectionGain (int32_t id, float gain) const;

    /** True when the test build's entry for test signals is there. */
    bool canSetTestState() const;

    /** Writes a test-signal state (100..105) into a connection, as the hub would.
        @returns false when the hub is not a test build or refuses. */
    bool setTestState (int32_t id, int32_t state) const;

private:
    class Probe;
    std::unique_ptr<Probe> m_probe;

    HubMonitor (const HubMonitor&) = delete;
    HubMonitor& operator= (const HubMonitor&) = delete;
};

} // namespace zu::host
