/*
 * Gives the hub tests their shared setup: a path to each built hub variant, a one-time install
 * into a common-files folder, a scoped swap of ZU_COMMON_FILES_DIR, and the test-only exports
 * looked up in an installed library. FakeVornInstance keeps the ended ids, the link requests and
 * its linked peer under one mutex, and it takes that lock only around its own fields, never across
 * hub calls. connectionIdsOf and linkedIdsOf turn hub calls that fill a fixed maxConnectionIds
 * buffer into vectors of the reported length.
 */
#include "VornHubTestSupport.h"

#include <zu_platform/ZuSpecialFolders.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace zu::test
{

std::string builtHubPath (HubBuild build)
{
    switch (build)
    {
        case HubBuild::installable:
            return ZU_VORNCOM_HUB;
        case HubBuild::test:
            return ZU_VORNCOM_HUB_TEST;
        case HubBuild::withoutVersion:
            return ZU_VORNCOM_HUB_WITHOUT_VERSION;
        case HubBuild::withoutConnect:
            return ZU_VORNCOM_HUB_WITHOUT_CONNECT;
    }
    // Reached only for a value outside the four enumerators, which yields an empty path.
    return {};
}

std::string installHub (HubBuild build, const std::string& commonFilesFolder)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path (commonFilesFolder) / vorncom::companyFolderName;
    // Succeeds when the folder already exists, and throws std::filesystem::filesystem_error when
    // it cannot be made.
    fs::create_directories (folder);

    // With skip_existing, a later call leaves the first copy in place, even for a different build,
    // and still returns its path.
    const auto installed = folder / vorncom::libraryFileName;
    // Overwriting the file of a loaded library would change its code under it.
    fs::copy_file (builtHubPath (build), installed, fs::copy_options::skip_existing);
    return installed.string();
}

std::string installTestHub()
{
    return installHub (HubBuild::test, zu::platform::commonProgramFilesFolder());
}

ScopedCommonFilesFolder::ScopedCommonFilesFolder (const std::string& folder)
{
    // getenv's pointer may not survive the setenv below, so the old value is copied first.
    // m_hadPrevious tells a variable that was unset from one that was set to an empty value.
    if (const char* previous = std::getenv ("ZU_COMMON_FILES_DIR"))
    {
        m_previous = previous;
        m_hadPrevious = true;
    }
    ::setenv ("ZU_COMMON_FILES_DIR", folder.c_str(), 1);
}

ScopedCommonFilesFolder::~ScopedCommonFilesFolder()
{
    if (m_hadPrevious)
        ::setenv ("ZU_COMMON_FILES_DIR", m_previous.c_str(), 1);
    else
        ::unsetenv ("ZU_COMMON_FILES_DIR");
}

//==============================================================================
HubTestExports::HubTestExports (const std::string& installedPath)
{
    // If the library does not open, every pointer stays nullptr and isComplete reports false. The
    // constructor does not throw.
    if (! library.open (installedPath))
        return;

    using namespace vorncom::testing;
    // A lookup gives nullptr when the build lacks that export, as in the installable variant.
    setTestState = reinterpret_cast<SetTestStateFunction> (library.findSymbol (setTestStateEntryName));
    getChannelCount = reinterpret_cast<GetChannelCountFunction> (library.findSymbol (getChannelCountEntryName));
    getBlockSize = reinterpret_cast<GetBlockSizeFunction> (library.findSymbol (getBlockSizeEntryName));
    getStopCount = reinterpret_cast<GetStopCountFunction> (library.findSymbol (getStopCountEntryName));
    getLinks = reinterpret_cast<GetLinksFunction> (library.findSymbol (getLinksEntryName));
    getConnectionCount = reinterpret_cast<GetConnectionCountFunction> (library.findSymbol (getConnectionCountEntryName));
}

// Check this before calling through the pointers: links() calls getLinks without checking it.
bool HubTestExports::isComplete() const
{
    return setTestState != nullptr && getChannelCount != nullptr && getBlockSize != nullptr
           && getStopCount != nullptr && getLinks != nullptr && getConnectionCount != nullptr;
}

// getLinks fills at most maxConnectionIds ids and returns how many it wrote. A negative result is
// clamped to zero, so the vector comes back empty. A count of 3 keeps the first three ids.
std::vector<int32_t> HubTestExports::links (int32_t id) const
{
    std::vector<int32_t> ids ((size_t) vorncom::maxConnectionIds);
    const auto count = getLinks (id, ids.data(), vorncom::maxConnectionIds);
    ids.resize ((size_t) std::max (count, 0));
    return ids;
}

//==============================================================================
FakeVornInstance::FakeVornInstance (int32_t magic, std::string name)
    : m_magic (magic),
      m_name (std::move (name))
{
}

FakeVornInstance::~FakeVornInstance()
{
    if (auto* hub = getHub())
        hub->dropConnection (getUniqueId());
}

// Every ended id is recorded. The linked peer is cleared only when the peer itself ended, so
// getLinkedPeer never reports an id the hub has ended.
void FakeVornInstance::resetTestState (int32_t id)
{
    std::lock_guard<std::mutex> sl (m_lock);
    m_endedIds.push_back (id);
    if (id == m_linkedPeer)
        m_linkedPeer = vorncom::invalidId;
}

void FakeVornInstance::onLinkRequest (int32_t id, int32_t otherId)
{
    {
        // Recorded before any filtering, so tests also see requests addressed to another id or
        // sent to a non-receiver.
        std::lock_guard<std::mutex> sl (m_lock);
        m_linkRequests.emplace_back (id, otherId);
    }

    auto* hub = getHub();
    if (! isReceiver() || hub == nullptr || id != getUniqueId())
        return;

    // When the request is for the current peer, the unlink is skipped and link is called again.
    const auto previous = getLinkedPeer();
    if (previous != vorncom::invalidId && previous != otherId)
        hub->unlink (id, previous);

    // The mutex is not held across unlink and link. A hub that calls back into resetTestState or
    // onLinkRequest from inside them does not block on this non-recursive lock.
    if (hub->link (id, otherId))
    {
        std::lock_guard<std::mutex> sl (m_lock);
        m_linkedPeer = otherId;
    }
}

std::vector<int32_t> FakeVornInstance::getEndedIds() const
{
    // The caller gets a copy, so it can read it without holding the lock.
    std::lock_guard<std::mutex> sl (m_lock);
    return m_endedIds;
}

std::vector<std::pair<int32_t, int32_t>> FakeVornInstance::getLinkRequests() const
{
    std::lock_guard<std::mutex> sl (m_lock);
    return m_linkRequests;
}

int32_t FakeVornInstance::getLinkedPeer() const
{
    std::lock_guard<std::mutex> sl (m_lock);
    return m_linkedPeer;
}

//==============================================================================
std::vector<int32_t> connectionIdsOf (vorncom::IVornManager& hub)
{
    std::vector<int32_t> ids ((size_t) vorncom::maxConnectionIds);
    // getConnectionIds returns how many ids it wrote, and the resize trims the buffer to that
    // count.
    ids.resize ((size_t) hub.getConnectionIds (ids.data()));
    return ids;
}

std::vector<int32_t> linkedIdsOf (vorncom::IVornManager& hub, int32_t id)
{
    std::vector<int32_t> ids ((size_t) vorncom::maxConnectionIds);
    ids.resize ((size_t) hub.getLinkedIds (ids.data(), id));
    return ids;
}

} // namespace zu::test
