// The client side of vorncom::IVorn: loading the hub library and connecting.
// Plain C++ (no JUCE), so that the hub's own tests can link it; lines are
// logged through zu::writeHubClientLog, debug-only lines go to the debug output.

#include "core/ZuHubClientLog.h"

#include <vorncom/VornCom.h>
#include <zu_platform/ZuDynamicLibrary.h>
#include <zu_platform/ZuSpecialFolders.h>
#include <zu_platform/ZuSystem.h>

#include <memory>
#include <new>

namespace vorncom
{
namespace
{
void logLine (const char* message)
{
    zu::writeHubClientLog (message);
}

void debugLine (const std::string& message)
{
    zu::platform::writeDebugOutput (message);
}

/** Looked up on every use, never kept: the entry points belong to whatever file is loaded. */
template <typename Function>
Function findEntry (const IVorn& instance, const char* name)
{
    auto* library = instance.getLibrary();
    return library != nullptr ? reinterpret_cast<Function> (library->findSymbol (name)) : nullptr;
}
} // namespace

//==============================================================================
IVorn::~IVorn()
{
    // An owner that did not drop its connection would leave the hub holding a
    // pointer to freed memory.
    if (auto* hub = getHub(); hub != nullptr && getUniqueId() != invalidId)
        hub->dropConnection (getUniqueId());

    delete m_library;
    m_library = nullptr;
}

void IVorn::connect (int32_t channels)
{
    if (getUniqueId() != invalidId)
        return;

    if (! loadLibrary (this))
    {
        logLine ("ERROR: failed to load library");
        return;
    }

    // A channel count out of range fails here, before the old-hub fallback
    // could turn it into 8: the same failure whatever the hub version.
    if (! isValidChannelCount (channels))
    {
        logLine ("ERROR: invalid number of channels");
        logLine ("ERROR: failed to connect to library");
        return;
    }

    int32_t major = 0, minor = 0;
    if (! checkManagerVersion (this, &major, &minor))
    {
        debugLine ("WARNING: New vorn interface with old vorn manager, or no vorn manager available");
        channels = oldManagerMaxChannels;
        debugLine ("UPDATE: Attempting to connect with " + std::to_string (channels) + " channels");
    }

    if (! connectManager (this, channels))
        logLine ("ERROR: failed to connect to library");
}

//==============================================================================
bool IVorn::loadLibrary (IVorn* instance)
{
    if (instance == nullptr)
    {
        logLine ("ERROR: invalid vorn");
        return false;
    }

    if (instance->m_library != nullptr)
    {
        debugLine ("Vorn manager already loaded");
        return true;
    }

    const auto path = libraryPath();
    if (path.empty())
    {
        logLine ("ERROR: empty path");
        return false;
    }

    std::unique_ptr<zu::platform::DynamicLibrary> library (new (std::nothrow) zu::platform::DynamicLibrary());
    if (library == nullptr || ! library->open (path))
    {
        logLine ("ERROR: failed to load VornCom library");
        return false;
    }

    instance->m_library = library.release();
    return true;
}

std::string IVorn::libraryPath()
{
    const auto folder = zu::platform::commonProgramFilesFolder();
    if (folder.empty())
        return {};

    return folder + zu::platform::pathSeparator + companyFolderName + zu::platform::pathSeparator + libraryFileName;
}

bool IVorn::connectManager (IVorn* instance, int32_t channels)
{
    if (instance == nullptr)
    {
        logLine ("ERROR: invalid vorn");
        if (! isValidChannelCount (channels))
            logLine ("ERROR: invalid number of channels");
        return false;
    }

    if (! isValidChannelCount (channels))
    {
        logLine ("ERROR: invalid number of channels");
        return false;
    }

    if (instance->m_library == nullptr)
    {
        logLine ("ERROR: cannot connect, vorn manager not loaded");
        return false;
    }

    if (instance->getUniqueId() != invalidId)
    {
        debugLine ("Vorn manager already connected");
        return true;
    }

    auto connectEntry = findEntry<ConnectFunction> (*instance, connectEntryName);
    if (connectEntry == nullptr)
    {
        logLine ("ERROR: invalid connect call");
        return false;
    }

    connectEntry (instance, channels);
    return true;
}

bool IVorn::checkManagerVersion (IVorn* instance, int32_t* major, int32_t* minor)
{
    if (instance == nullptr)
    {
        logLine ("ERROR: invalid vorn");
        return false;
    }

    auto versionEntry = findEntry<VersionFunction> (*instance, versionEntryName);
    if (versionEntry == nullptr)
    {
        debugLine ("WARNING: invalid version check call");
        return false;
    }

    versionEntry (instance, major, minor);
    return true;
}

} // namespace vorncom
