#include "ZuHubMonitor.h"

#include <VornHubTestSupport.h>
#include <ZuTestEnvironment.h>

#include <gtest/gtest.h>

using zu::host::HubMonitor;
using zu::test::FakeVornInstance;

TEST (ZuHubMonitorTest, SeesEveryConnectionAndLinkButItsOwn)
{
    // The hub must be installed before any instance connects or the monitor is constructed.
    zu::test::installTestHub();

    FakeVornInstance publisher (vorncom::publisherMagic, "PIVLO 7");
    publisher.connect (2);
    FakeVornInstance receiver (vorncom::receiverMagic, "Brixel");
    receiver.connect (2);

    HubMonitor monitor;
    ASSERT_TRUE (monitor.isConnected());
    EXPECT_EQ (HubMonitor::getLibraryPath(), vorncom::IVorn::libraryPath());

    auto* hub = publisher.getHub();
    ASSERT_NE (hub, nullptr);
    // One link, made through the publisher's hub, shows up in both directions: at 700 on the
    // publisher and at 705 on the receiver.
    ASSERT_TRUE (hub->link (receiver.getUniqueId(), publisher.getUniqueId()));
    publisher.setSharedGain (0.8f);

    const auto all = monitor.getConnections();
    // Two, although the monitor is itself connected, so the monitor's own connection is not
    // listed; the publisher is expected first.
    ASSERT_EQ (all.size(), 2u);
    EXPECT_EQ (all[0].id, publisher.getUniqueId());
    EXPECT_EQ (all[0].name, "PIVLO 7");
    EXPECT_EQ (all[0].channels, 2);
    EXPECT_FLOAT_EQ (all[0].gain, 0.8f);
    EXPECT_EQ (all[0].links, std::vector<int32_t> { receiver.getUniqueId() });
    EXPECT_EQ (all[1].name, "Brixel");

    const auto receivers = monitor.getConnections (vorncom::receiverMagic);
    ASSERT_EQ (receivers.size(), 1u);
    EXPECT_EQ (receivers[0].links, std::vector<int32_t> { publisher.getUniqueId() });

    // 12345 is neither instance's id, so the lookup returns empty rather than failing.
    EXPECT_FALSE (monitor.getConnection (12345).has_value());

    // The gain set through the monitor reaches the publisher's shared gain.
    ASSERT_TRUE (monitor.setConnectionGain (publisher.getUniqueId(), 0.25f));
    EXPECT_FLOAT_EQ (publisher.getSharedGain(), 0.25f);
}

TEST (ZuHubMonitorTest, StartsATestSignalWithATestBuildOfTheHub)
{
    zu::test::installTestHub();

    FakeVornInstance publisher (vorncom::publisherMagic);
    publisher.connect (2);

    HubMonitor monitor;
    ASSERT_TRUE (monitor.canSetTestState());
    // 102 lies within the accepted range 100..105, so it is stored, while 7 is rejected.
    EXPECT_TRUE (monitor.setTestState (publisher.getUniqueId(), 102));
    EXPECT_EQ (publisher.getTestState(), 102);
    EXPECT_FALSE (monitor.setTestState (publisher.getUniqueId(), 7)) << "only 100..105 are test states";
}

TEST (ZuHubMonitorTest, TheInstallableHubHasNoTestSignalEntry)
{
    const auto folder = zu::test::makeTemporaryFolder ("installable");
    zu::test::installHub (zu::test::HubBuild::installable, folder);
    // Points the common files folder at the installable build for this scope only.
    zu::test::ScopedCommonFilesFolder commonFiles (folder);

    HubMonitor monitor;
    ASSERT_TRUE (monitor.isConnected());
    EXPECT_FALSE (monitor.canSetTestState());
    EXPECT_FALSE (monitor.setTestState (1, 102));
}

TEST (ZuHubMonitorTest, WithoutAHubItReportsNothing)
{
    // An empty common files folder, so no hub is found and every query returns empty or false.
    zu::test::ScopedCommonFilesFolder commonFiles (zu::test::makeTemporaryFolder ("empty"));

    HubMonitor monitor;
    EXPECT_FALSE (monitor.isConnected());
    EXPECT_TRUE (monitor.getConnections().empty());
    EXPECT_FALSE (monitor.setConnectionGain (1, 0.5f));
    EXPECT_FALSE (monitor.canSetTestState());
}
