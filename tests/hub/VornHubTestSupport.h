#pragma once

#include <vorncom/VornCom.h>
#include <vorncom/VornComTesting.h>
#include <zu_platform/ZuDynamicLibrary.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

/** What the hub tests share: the built variants of the stand-in hub, installing
    one into a common-files folder, the test-only exports, and a fake plug-in
    instance. Plain C++ (no JUCE). */
namespace zu::test
{

enum class HubBuild
{
    installable, ///< exactly the entry points of the interface
    test, ///< with the test-only exports
    withoutVersion, ///< an old hub: no "VornComManagerVersion"
    withoutConnect ///< a broken hub: no "VornComManagerConnect2"
};

/** The built library file of that variant. */
std::string builtHubPath (HubBuild build);

/** Copies the variant into folder + "/Tovian Audio/" under the hub's file name (once:
    a loaded library file is never overwritten). @returns the installed path. */
std::string installHub (HubBuild build, const std::string& commonFilesFolder);

/** The test variant installed into the process's own common-files folder
    ($ZU_COMMON_FILES_DIR, set by the test main); where connect() finds it. */
std::string installTestHub();

/** Points $ZU_COMMON_FILES_DIR at a folder for the lifetime of the object. */
class ScopedCommonFilesFolder
{
public:
    explicit ScopedCommonFilesFolder (const std::string& folder);
    ~ScopedCommonFilesFolder();

    ScopedCommonFilesFolder (const ScopedCommonFilesFolder&) = delete;
    ScopedCommonFilesFolder& operator= (const ScopedCommonFilesFolder&) = delete;

private:
    std::string m_previous;
    bool m_hadPrevious = false;
};

//==============================================================================
/** The test-only exports of an installed test build (the same loaded library as the client's). */
struct HubTestExports
{
    explicit HubTestExports (const std::string& installedPath);

    bool isComplete() const;

    zu::platform::DynamicLibrary library;
    vorncom::testing::SetTestStateFunction setTestState = nullptr;
    vorncom::testing::GetChannelCountFunction getChannelCount = nullptr;
    vorncom::testing::GetBlockSizeFunction getBlockSize = nullptr;
    vorncom::testing::GetStopCountFunction getStopCount = nullptr;
    vorncom::testing::GetLinksFunction getLinks = nullptr;
    vorncom::testing::GetConnectionCountFunction getConnectionCount = nullptr;

    /** The ids linked to id, as the hub keeps them. */
    std::vector<int32_t> links (int32_t id) const;
};

//==============================================================================
/** A plug-in instance as the hub sees it. A receiver (receiverMagic) answers a link
    request the way the second plug-in does: it unlinks its current peer and links
    to the one asked for. Callbacks may come from any thread. */
class FakeVornInstance : public vorncom::IVorn
{
public:
    explicit FakeVornInstance (int32_t magic, std::string name = "Fake");

    /** Drops the connection first, while the recorded callbacks can still land. */
    ~FakeVornInstance() override;

    const char* getVornName() override { return m_name.c_str(); }
    void resetTestState (int32_t id) override;
    int32_t getInterfaceMagic() override { return m_magic; }
    int32_t getInterfaceVersion() override { return 2; }
    bool isReceiver() override { return m_magic == vorncom::receiverMagic; }
    void onLinkRequest (int32_t id, int32_t otherId) override;

    /** The ids the hub reported as ended, in order. */
    std::vector<int32_t> getEndedIds() const;

    /** The (id, other id) pairs of the link requests, in order. */
    std::vector<std::pair<int32_t, int32_t>> getLinkRequests() const;

    /** The peer a receiver linked to on request (invalidId when none). */
    int32_t getLinkedPeer() const;

private:
    const int32_t m_magic;
    const std::string m_name;

    mutable std::mutex m_lock;
    std::vector<int32_t> m_endedIds;
    std::vector<std::pair<int32_t, int32_t>> m_linkRequests;
    int32_t m_linkedPeer = vorncom::invalidId;
};

/** A hub object that does nothing and knows no connection: the base of
    hubs a test scripts in part (override what the test needs). */
class QuietVornManager : public vorncom::IVornManager
{
public:
    void dropConnection (int32_t) override {}
    int32_t getConnectionIds (int32_t*) override { return 0; }
    vorncom::VornConnectionInfo* getConnectionInfo (vorncom::VornConnectionInfo* info, int32_t) override
    {
        *info = vorncom::VornConnectionInfo();
        return info;
    }
    void restoreLink (vorncom::IVorn*, int32_t, const char*, int32_t, int32_t, const int32_t*) override {}
    bool link (int32_t, int32_t) override { return false; }
    void unlink (int32_t, int32_t) override {}
    int32_t getLinkedIds (int32_t*, int32_t) override { return 0; }
    void setChannelCount (int32_t, int32_t) override {}
    void setBlockSize (int32_t, int32_t) override {}
    void transportStopped (int32_t) override {}
    void reservedSlot11() override {}
    void pushAudio (int32_t, const float* const*, int32_t) override {}
    void pushAudioTimestamped (int32_t, const float* const*, int32_t, int64_t) override {}
    void pullAudio (int32_t, float* const*, int32_t, int32_t) override {}
    void pullAudioTimestamped (int32_t, float* const*, int32_t, int32_t, int64_t) override {}
    void reservedSlot16() override {}
    void setConnectionGain (int32_t, float) override {}

protected:
    ~QuietVornManager() = default; // the hub object is never deleted through its interface
};

/** Ids as a vector, from a hub call that fills a maxConnectionIds buffer. */
std::vector<int32_t> connectionIdsOf (vorncom::IVornManager& hub);
std::vector<int32_t> linkedIdsOf (vorncom::IVornManager& hub, int32_t id);

} // namespace zu::test
