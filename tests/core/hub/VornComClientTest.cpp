// Loading and connecting to the hub library (vorncom::IVorn's client side):
// every line it logs (through JUCE's logger) or sends to the debug output, with
// the stand-in hub and its broken builds installed in temporary folders.

#include <VornHubTestSupport.h>
#include <ZuTestEnvironment.h>

#include <core/hub/ZuHubClientLog.h>
#include <core/log/ZuLogFiles.h>
#include <zu_platform/ZuSpecialFolders.h>
#include <zu_platform/ZuSystem.h>

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cmath>
#include <functional>
#include <optional>
#include <utility>

using namespace zu::test;

namespace
{
/** Collects what the client logs and what it sends to the debug output, separately. */
class CapturedLines : private juce::Logger
{
public:
    CapturedLines()
    {
        // The client's lines through JUCE's logger, as a processor would have them.
        zu::setHubClientLogSink (&writeHubClientLineToLog);
        juce::Logger::setCurrentLogger (this);
        m_previousCapture = zu::platform::setDebugOutputCapture ([this] (const std::string& line) { m_debug.push_back (line); });
    }

    ~CapturedLines() override
    {
        juce::Logger::setCurrentLogger (nullptr);
        zu::platform::setDebugOutputCapture (std::move (m_previousCapture));
    }

    /** Lines logged and debug lines since the last take, and forgets them. */
    std::vector<std::string> takeLogged() { return std::exchange (m_logged, {}); }
    std::vector<std::string> takeDebug() { return std::exchange (m_debug, {}); }

private:
    void logMessage (const juce::String& message) override { m_logged.push_back (message.toStdString()); }

    std::vector<std::string> m_logged, m_debug;
    std::function<void (const std::string&)> m_previousCapture;
};

using Lines = std::vector<std::string>;

const std::string failedToLoad = "ERROR: failed to load VornCom library";
const std::string failedToLoadLibrary = "ERROR: failed to load library";
const std::string invalidChannels = "ERROR: invalid number of channels";
const std::string failedToConnect = "ERROR: failed to connect to library";

class VornComClientTest : public ::testing::Test
{
protected:
    /** A common-files folder of this test holding that build of the hub (or none). */
    static std::string folderWith (std::optional<HubBuild> build)
    {
        const auto folder = makeTemporaryFolder ("common-files");
        if (build.has_value())
            installHub (*build, folder);
        return folder;
    }

    CapturedLines m_lines;
};
} // namespace

//==============================================================================
TEST_F (VornComClientTest, LibraryPathIsInTheMakersCommonFilesFolder)
{
    ScopedCommonFilesFolder folder ("/opt/common");
    EXPECT_EQ (vorncom::IVorn::libraryPath(), "/opt/common/Tovian Audio/Tovian VornComLib 64bit.so");
}

TEST_F (VornComClientTest, MissingLibraryLogsTwoErrorsAndALaterConnectTriesAgain)
{
    const auto folder = folderWith (std::nullopt);
    ScopedCommonFilesFolder scoped (folder);

    // The first failure of the process at that path names the path and the loader's reason.
    const auto path = folder + "/Tovian Audio/Tovian VornComLib 64bit.so";
    FakeVornInstance instance (vorncom::publisherMagic);
    instance.connect (12);
    const auto details = failedToLoad + " \"" + path + "\": " + path + ": cannot open shared object file: No such file or directory";
    EXPECT_EQ (m_lines.takeLogged(), (Lines { details, failedToLoadLibrary }));
    EXPECT_EQ (instance.getUniqueId(), vorncom::invalidId);
    EXPECT_EQ (instance.getHub(), nullptr);
    EXPECT_EQ (instance.getLibrary(), nullptr);

    // Every later one (this instance again, another one) only says that it failed.
    instance.connect (12);
    EXPECT_EQ (m_lines.takeLogged(), (Lines { failedToLoad, failedToLoadLibrary }));
    FakeVornInstance another (vorncom::receiverMagic);
    another.connect (2);
    EXPECT_EQ (m_lines.takeLogged(), (Lines { failedToLoad, failedToLoadLibrary }));

    installHub (HubBuild::test, folder);
    instance.connect (12);
    EXPECT_TRUE (m_lines.takeLogged().empty());
    EXPECT_NE (instance.getUniqueId(), vorncom::invalidId);
    EXPECT_NE (instance.getHub(), nullptr);
}

TEST_F (VornComClientTest, OldHubGetsEightChannelsWhateverWasAsked)
{
    const auto folder = folderWith (HubBuild::withoutVersion);
    ScopedCommonFilesFolder scoped (folder);
    HubTestExports oldHub (folder + "/Tovian Audio/Tovian VornComLib 64bit.so");
    ASSERT_TRUE (oldHub.isComplete());

    for (int asked : { 12, 2 })
    {
        SCOPED_TRACE (asked);
        FakeVornInstance instance (vorncom::publisherMagic);
        instance.connect (asked);

        EXPECT_TRUE (m_lines.takeLogged().empty());
        EXPECT_EQ (m_lines.takeDebug(), (Lines { "WARNING: invalid version check call", "WARNING: New vorn interface with old vorn manager, or no vorn manager available", "UPDATE: Attempting to connect with 8 channels" }));
        ASSERT_NE (instance.getUniqueId(), vorncom::invalidId);
        EXPECT_EQ (oldHub.getChannelCount (instance.getUniqueId()), 8);

        int32_t major = -1, minor = -1;
        EXPECT_FALSE (vorncom::IVorn::checkManagerVersion (&instance, &major, &minor));
        EXPECT_EQ (m_lines.takeDebug(), Lines { "WARNING: invalid version check call" });
        EXPECT_EQ (major, -1) << "nothing written without the entry";
    }
}

TEST_F (VornComClientTest, ChannelCountOutOfRangeFailsTheSameWayWithEveryHub)
{
    for (auto build : { HubBuild::test, HubBuild::withoutVersion })
    {
        const auto folder = folderWith (build);
        ScopedCommonFilesFolder scoped (folder);

        for (int channels : { 13, -1 })
        {
            SCOPED_TRACE (channels);
            FakeVornInstance instance (vorncom::publisherMagic);
            instance.connect (channels);
            EXPECT_EQ (m_lines.takeLogged(), (Lines { invalidChannels, failedToConnect }));
            EXPECT_EQ (instance.getUniqueId(), vorncom::invalidId);
            m_lines.takeDebug();
        }
    }

    const auto folder = folderWith (HubBuild::test);
    ScopedCommonFilesFolder scoped (folder);
    HubTestExports hub (folder + "/Tovian Audio/Tovian VornComLib 64bit.so");

    FakeVornInstance loaded (vorncom::publisherMagic);
    ASSERT_TRUE (vorncom::IVorn::loadLibrary (&loaded));
    EXPECT_FALSE (vorncom::IVorn::connectManager (&loaded, 13));
    EXPECT_EQ (m_lines.takeLogged(), Lines { invalidChannels });

    FakeVornInstance none (vorncom::publisherMagic);
    none.connect (0);
    EXPECT_TRUE (m_lines.takeLogged().empty()) << "0 channels are accepted";
    ASSERT_NE (none.getUniqueId(), vorncom::invalidId);
    EXPECT_EQ (hub.getChannelCount (none.getUniqueId()), 0);
}

TEST_F (VornComClientTest, NullInstanceIsInvalid)
{
    EXPECT_FALSE (vorncom::IVorn::loadLibrary (nullptr));
    EXPECT_EQ (m_lines.takeLogged(), Lines { "ERROR: invalid vorn" });

    EXPECT_FALSE (vorncom::IVorn::connectManager (nullptr, 2));
    EXPECT_EQ (m_lines.takeLogged(), Lines { "ERROR: invalid vorn" });

    EXPECT_FALSE (vorncom::IVorn::connectManager (nullptr, 13));
    EXPECT_EQ (m_lines.takeLogged(), (Lines { "ERROR: invalid vorn", invalidChannels }));

    EXPECT_FALSE (vorncom::IVorn::checkManagerVersion (nullptr, nullptr, nullptr));
    EXPECT_EQ (m_lines.takeLogged(), Lines { "ERROR: invalid vorn" });
    EXPECT_TRUE (m_lines.takeDebug().empty());
}

TEST_F (VornComClientTest, NothingWorksBeforeTheLibraryIsLoaded)
{
    FakeVornInstance instance (vorncom::publisherMagic);

    EXPECT_FALSE (vorncom::IVorn::connectManager (&instance, 2));
    EXPECT_EQ (m_lines.takeLogged(), Lines { "ERROR: cannot connect, vorn manager not loaded" });

    EXPECT_FALSE (vorncom::IVorn::checkManagerVersion (&instance, nullptr, nullptr));
    EXPECT_TRUE (m_lines.takeLogged().empty());
    EXPECT_EQ (m_lines.takeDebug(), Lines { "WARNING: invalid version check call" });
}

TEST_F (VornComClientTest, ConnectingTwiceDoesNothingTheSecondTime)
{
    const auto folder = folderWith (HubBuild::test);
    ScopedCommonFilesFolder scoped (folder);
    HubTestExports hub (folder + "/Tovian Audio/Tovian VornComLib 64bit.so");

    FakeVornInstance instance (vorncom::publisherMagic);
    instance.connect (12);
    const auto id = instance.getUniqueId();
    const auto* library = instance.getLibrary();
    ASSERT_NE (id, vorncom::invalidId);
    EXPECT_TRUE (m_lines.takeLogged().empty());
    EXPECT_TRUE (m_lines.takeDebug().empty());
    const auto connections = hub.getConnectionCount();

    instance.connect (12);
    EXPECT_EQ (instance.getUniqueId(), id);
    EXPECT_EQ (instance.getLibrary(), library);
    EXPECT_EQ (hub.getConnectionCount(), connections);
    EXPECT_TRUE (m_lines.takeLogged().empty());
    EXPECT_TRUE (m_lines.takeDebug().empty());

    EXPECT_TRUE (vorncom::IVorn::loadLibrary (&instance));
    EXPECT_EQ (m_lines.takeDebug(), Lines { "Vorn manager already loaded" });
    EXPECT_TRUE (vorncom::IVorn::connectManager (&instance, 12));
    EXPECT_EQ (m_lines.takeDebug(), Lines { "Vorn manager already connected" });
    EXPECT_EQ (hub.getConnectionCount(), connections);

    int32_t major = 0, minor = 0;
    EXPECT_TRUE (vorncom::IVorn::checkManagerVersion (&instance, &major, &minor));
    EXPECT_TRUE (m_lines.takeDebug().empty());
}

TEST_F (VornComClientTest, HubWithoutConnectEntryIsRefused)
{
    const auto folder = folderWith (HubBuild::withoutConnect);
    ScopedCommonFilesFolder scoped (folder);
    const auto path = folder + "/Tovian Audio/Tovian VornComLib 64bit.so";

    // The first time, with the file and the loader's reason; then without.
    FakeVornInstance instance (vorncom::receiverMagic);
    instance.connect (2);
    const auto details = "ERROR: invalid connect call \"" + path + "\": " + path + ": undefined symbol: VornComManagerConnect2";
    EXPECT_EQ (m_lines.takeLogged(), (Lines { details, failedToConnect }));
    EXPECT_EQ (instance.getUniqueId(), vorncom::invalidId);
    EXPECT_EQ (instance.getHub(), nullptr);

    FakeVornInstance another (vorncom::publisherMagic);
    another.connect (12);
    EXPECT_EQ (m_lines.takeLogged(), (Lines { "ERROR: invalid connect call", failedToConnect }));
}

TEST_F (VornComClientTest, OnlyACurrentHubIsToldTheSampleRate)
{
    for (auto [build, current] : { std::pair { HubBuild::test, true }, std::pair { HubBuild::withoutVersion, false } })
    {
        SCOPED_TRACE (current ? "current hub" : "old hub");
        ScopedCommonFilesFolder scoped (folderWith (build));
        FakeVornInstance publisher (vorncom::publisherMagic);
        publisher.connect (12);
        ASSERT_NE (publisher.getHub(), nullptr);
        m_lines.takeDebug();

        vorncom::VornConnectionInfo info;
        publisher.getHub()->getConnectionInfo (&info, publisher.getUniqueId());
        EXPECT_EQ (info.sampleRate, 0) << "not told yet";

        EXPECT_EQ (vorncom::IVorn::tellSampleRate (&publisher, 44100.0), current);
        publisher.getHub()->getConnectionInfo (&info, publisher.getUniqueId());
        EXPECT_EQ (info.sampleRate, current ? 44100 : 0);

        if (current)
        {
            for (double unusable : { 0.0, -48000.0, std::nan ("") })
            {
                EXPECT_TRUE (vorncom::IVorn::tellSampleRate (&publisher, unusable));
                publisher.getHub()->getConnectionInfo (&info, publisher.getUniqueId());
                EXPECT_EQ (info.sampleRate, 0) << unusable << " means unknown";
            }
            EXPECT_TRUE (vorncom::IVorn::tellSampleRate (&publisher, 47999.6));
            publisher.getHub()->getConnectionInfo (&info, publisher.getUniqueId());
            EXPECT_EQ (info.sampleRate, 48000);
        }

        EXPECT_TRUE (m_lines.takeLogged().empty());
        EXPECT_TRUE (m_lines.takeDebug().empty());
    }

    EXPECT_FALSE (vorncom::IVorn::tellSampleRate (nullptr, 48000.0));
    EXPECT_EQ (m_lines.takeLogged(), Lines { "ERROR: invalid vorn" });
}

TEST_F (VornComClientTest, OnlyACurrentHubSaysItsPullsSkipNullChannels)
{
    for (auto [build, current] : { std::pair { HubBuild::test, true }, std::pair { HubBuild::withoutVersion, false } })
    {
        SCOPED_TRACE (current ? "current hub" : "old hub");
        ScopedCommonFilesFolder scoped (folderWith (build));
        FakeVornInstance receiver (vorncom::receiverMagic);
        receiver.connect (2);
        ASSERT_NE (receiver.getHub(), nullptr);
        m_lines.takeDebug();

        EXPECT_EQ (vorncom::IVorn::pullsPartially (&receiver), current);
        EXPECT_TRUE (m_lines.takeLogged().empty());
        EXPECT_TRUE (m_lines.takeDebug().empty());
    }

    FakeVornInstance unloaded (vorncom::receiverMagic);
    EXPECT_FALSE (vorncom::IVorn::pullsPartially (&unloaded));
    EXPECT_FALSE (vorncom::IVorn::pullsPartially (nullptr));
    EXPECT_EQ (m_lines.takeLogged(), Lines { "ERROR: invalid vorn" });
}
