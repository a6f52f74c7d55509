#include "ZuHubMonitor.h"

#include <core/hub/ZuHubClientLog.h>
#include <vorncom/VornComTesting.h>
#include <zu_platform/ZuDynamicLibrary.h>

#include <juce_core/juce_core.h>

namespace zu::host
{
namespace
{
// The hub client (vorncom::IVorn's loading) of the host's own connection logs
// through this: JUCE's logger of the host, marked as the client's.
void writeHubClientLine (const std::string& message)
{
    juce::Logger::writeToLog ("hub client: " + juce::String (message));
}

/** The first count ids of a buffer the hub filled (a count out of range is limited). */
std::vector<int32_t> idsFrom (int32_t count, std::vector<int32_t> ids)
{
    ids.resize ((size_t) juce::jlimit (0, vorncom::maxConnectionIds, count));
    return ids;
}
} // namespace

//==============================================================================
/** The monitor's own connection: asks nothing of anyone and links to nobody. */
class HubMonitor::Probe : public vorncom::IVorn
{
public:
    Probe() { connect (0); }

    ~Probe() override
    {
        if (auto* hub = getHub())
            hub->dropConnection (getUniqueId());
    }

    const char* getVornName() override { return "zu_host monitor"; }
    int32_t getInterfaceMagic() override { return monitorMagic; }
    int32_t getInterfaceVersion() override { return 2; }
    void onLinkRequest (int32_t, int32_t) override {}
};

//==============================================================================
HubMonitor::HubMonitor()
{
    // Before the probe connects: the host chooses where the client's lines go.
    setHubClientLogSink (&writeHubClientLine);
    m_probe = std::make_unique<Probe>();
}

HubMonitor::~HubMonitor() = default;

bool HubMonitor::isConnected() const
{
    return m_probe->getHub() != nullptr;
}

std::string HubMonitor::getLibraryPath()
{
    return vorncom::IVorn::libraryPath();
}

std::vector<HubConnection> HubMonitor::getConnections() const
{
    auto* hub = m_probe->getHub();
    if (hub == nullptr)
        return {};

    std::vector<HubConnection> connections;
    std::vector<int32_t> buffer ((size_t) vorncom::maxConnectionIds);
    const auto count = hub->getConnectionIds (buffer.data());
    for (auto id : idsFrom (count, std::move (buffer)))
        if (id != m_probe->getUniqueId())
            if (auto connection = getConnection (id))
                connections.push_back (std::move (*connection));

    return connections;
}

std::vector<HubConnection> HubMonitor::getConnections (int32_t magic) const
{
    auto all = getConnections();
    std::vector<HubConnection> matching;
    for (auto& connection : all)
        if (connection.magic == magic)
            matching.push_back (std::move (connection));

    return matching;
}

std::optional<HubConnection> HubMonitor::getConnection (int32_t id) const
{
    auto* hub = m_probe->getHub();
    if (hub == nullptr)
        return std::nullopt;

    vorncom::VornConnectionInfo info;
    hub->getConnectionInfo (&info, id);
    if (info.valid == 0)
        return std::nullopt;

    HubConnection connection;
    connection.id = id;
    info.name[vorncom::maxNameLength] = 0; // the hub's text, bounded all the same
    connection.name = info.name;
    connection.magic = info.magic;
    connection.channels = info.channels;
    connection.gain = info.gain;

    std::vector<int32_t> buffer ((size_t) vorncom::maxConnectionIds);
    const auto count = hub->getLinkedIds (buffer.data(), id);
    connection.links = idsFrom (count, std::move (buffer));
    return connection;
}

bool HubMonitor::setConnectionGain (int32_t id, float gain) const
{
    auto* hub = m_probe->getHub();
    if (hub == nullptr)
        return false;

    hub->setConnectionGain (id, gain);
    return true;
}

bool HubMonitor::canSetTestState() const
{
    auto* library = m_probe->getLibrary();
    return library != nullptr && library->findSymbol (vorncom::testing::setTestStateEntryName) != nullptr;
}

bool HubMonitor::setTestState (int32_t id, int32_t state) const
{
    auto* library = m_probe->getLibrary();
    if (library == nullptr)
        return false;

    auto entry = reinterpret_cast<vorncom::testing::SetTestStateFunction> (library->findSymbol (vorncom::testing::setTestStateEntryName));
    return entry != nullptr && entry (id, state) == 1;
}

} // namespace zu::host
