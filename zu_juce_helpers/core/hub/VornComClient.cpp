// The client side of vorncom::IVorn: loading the hub library and connecting.
// Plain C++ (no JUCE), so that the hub's own tests can link it; lines are
// logged through zu::writeHubClientLog, debug-only lines go to the debug output.

#include "core/hub/ZuHubClientLog.h"

#include <vorncom/VornCom.h>
#include <zu_platform/ZuDynamicLibrary.h>
#include <zu_platform/ZuSpecialFolders.h>
#include <zu_platform/ZuSystem.h>

#include <memory>
#include <mutex>
#include <new>
#include <set>

namespace vorncom
{
namespace
{
void logLine (const std::string& message)
{
    zu::writeHubClientLog (message);
}

void debugLine (const std::string& message)
{
    zu::platform::writeDebugOutput (message);
}

/** The line with the details of a failure (the path tried and the loader's reason)
    the first time this process meets that failure, else the plain line: a session
    with many instances and no usable hub logs the details once. (Each plug-in
    library carries its own copy of this client, so each logs them once.) */
std::string onceWithDetails (const std::string& line, const std::string& path, const std::string& reason)
{
    static std::mutex lock;
    static std::set<std::string> logged;

    const auto details = line + " \"" + path + "\": " + (reason.empty() ? std::string ("no reason given") : reason);
    try
    {
        const std::lock_guard<std::mutex> sl (lock);
        return logged.insert (details).second ? details : line;
    }
    catch (...)
    {
        return line;
    }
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
    if (library == nullptr)
    {
        logLine ("ERROR: failed to load VornCom library");
        return false;
    }

    if (! library->open (path))
    {
        logLine (onceWithDetails ("ERROR: failed to load VornCom library", path, library->getLastError()));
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
        // An unusable file where the hub should be: say which, and why.
        logLine (onceWithDetails ("ERROR: invalid connect call", libraryPath(), instance->m_library->getLastError()));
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

bool IVorn::tellSampleRate (IVorn* instance, double sampleRate)
{
    if (instance == nullptr)
    {
        logLine ("ERROR: invalid vorn");
        return false;
    }

    // An older hub has no such entry and reports no rates: nothing to say.
    auto sampleRateEntry = findEntry<SampleRateFunction> (*instance, sampleRateEntryName);
    if (sampleRateEntry == nullptr)
        return false;

    sampleRateEntry (instance, sampleRate);
    return true;
}

bool IVorn::pullsPartially (IVorn* instance)
{
    if (instance == nullptr)
    {
        logLine ("ERROR: invalid vorn");
        return false;
    }

    // Older hubs have no such entry: they fill every channel of the record.
    auto partialPullsEntry = findEntry<PartialPullsFunction> (*instance, partialPullsEntryName);
    return partialPullsEntry != nullptr && partialPullsEntry (instance) != 0;
}

} // namespace vorncom
