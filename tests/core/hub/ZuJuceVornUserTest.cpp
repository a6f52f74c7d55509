// The connection list and the link information of the hub client: against a
// hub of the test's own (to control exactly what it reports), and end to end
// with the stand-in hub.

#include <core/hub/ZuJuceVornUser.h>

#include <VornHubTestSupport.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>

using namespace zu::test;

namespace
{
/** A hub that reports what the test sets and records the restore requests. */
class ScriptedHub final : public zu::test::QuietVornManager
{
public:
    // One recorded restoreLink call. The linked ids are copied out of the caller's buffer into a
    // vector, so a test can still inspect them after the call has returned.
    struct Restore
    {
        vorncom::IVorn* instance;
        int32_t savedId;
        std::string name;
        int32_t numConnections;
        std::vector<int32_t> linkedIds;
    };

    // Ids in the order getConnectionIds hands them back. addRecord appends here, so the order of
    // addRecord calls is the order of the connection list. A test may also push an id that has no
    // record, or empty the list.
    std::vector<int32_t> ids;
    // Lets a test claim far more ids than were written, or a negative count, to see how the caller
    // bounds what it reads from its buffer.
    std::optional<int32_t> reportedIdCount; // when set, returned instead of the number of ids
    // Records keyed by id. An id missing here reads back as a default-constructed info.
    std::map<int32_t, vorncom::VornConnectionInfo> records;
    // Linked ids per id. operator[] in getLinkedIds inserts an empty list for an unlisted id, so
    // such an id reports no links.
    std::map<int32_t, std::vector<int32_t>> links;
    // Works like reportedIdCount, but for getLinkedIds. The last link test sets it to 5000 to see
    // writeLinkInfo cap the count.
    std::optional<int32_t> reportedLinkCount;
    std::vector<Restore> restores;

    // The channel count is always 2, and the id is appended to ids as well as stored.
    void addRecord (int32_t id, bool valid, int32_t magic, const char* name)
    {
        vorncom::VornConnectionInfo info;
        info.valid = valid ? 1 : 0;
        info.magic = magic;
        info.channels = 2;
        std::strncpy (info.name, name, vorncom::maxNameLength);
        records[id] = info;
        ids.push_back (id);
    }

    // Writes at most maxConnectionIds ids into out. It returns the reported count, which may be
    // larger than what was written, or negative.
    int32_t getConnectionIds (int32_t* out) override
    {
        const auto n = std::min<size_t> (ids.size(), (size_t) vorncom::maxConnectionIds);
        std::copy (ids.begin(), ids.begin() + (long) n, out);
        return reportedIdCount.value_or ((int32_t) ids.size());
    }

    // An unknown id fills info with a default-constructed record. The connection-list test expects
    // such an id (11) to be left out of the list.
    vorncom::VornConnectionInfo* getConnectionInfo (vorncom::VornConnectionInfo* info, int32_t id) override
    {
        auto found = records.find (id);
        *info = found != records.end() ? found->second : vorncom::VornConnectionInfo();
        return info;
    }

    // Only records the request. Exactly numLinked ids are read from linkedIds.
    void restoreLink (vorncom::IVorn* instance, int32_t savedId, const char* name, int32_t numConnections, int32_t numLinked, const int32_t* linkedIds) override
    {
        restores.push_back ({ instance, savedId, name, numConnections, std::vector<int32_t> (linkedIds, linkedIds + numLinked) });
    }

    // Caps what it writes, like getConnectionIds, while returning the reported count.
    int32_t getLinkedIds (int32_t* out, int32_t id) override
    {
        const auto& linked = links[id];
        const auto n = std::min<size_t> (linked.size(), (size_t) vorncom::maxConnectionIds);
        std::copy (linked.begin(), linked.begin() + (long) n, out);
        return reportedLinkCount.value_or ((int32_t) linked.size());
    }
};

/** The receiving kind of instance, as the second plug-in builds it on ZuJuceVornUser. */
class TestReceiver final : public ZuJuceVornUser
{
public:
    // Drops this instance's connection from whatever hub it still holds. The tests detach first,
    // so there is then no hub to call.
    ~TestReceiver() override
    {
        if (auto* hub = getHub())
            hub->dropConnection (getUniqueId());
    }

    int32_t getInterfaceMagic() override { return vorncom::receiverMagic; }
    bool isReceiver() override { return true; }

    // Acts only on requests addressed to this instance. It stores otherId only when the hub's link
    // succeeds, so linkedId shows whether a link made through this path went through.
    void onLinkRequest (int32_t id, int32_t otherId) override
    {
        if (id == getUniqueId() && getHub()->link (id, otherId))
            linkedId = otherId;
    }

    // Starts as invalidId. A receiver that is linked directly on the hub, bypassing onLinkRequest,
    // keeps this value.
    std::atomic<int32_t> linkedId { vorncom::invalidId };
};

// Returns attribute names in the element's own order, so a test can check the order in which
// writeLinkInfo added them.
std::vector<std::string> attributeNamesOf (const juce::XmlElement& element)
{
    std::vector<std::string> names;
    for (int i = 0; i < element.getNumAttributes(); ++i)
        names.push_back (element.getAttributeName (i).toStdString());
    return names;
}

// Converts to std::vector so that EXPECT_EQ can compare the ids and print them on failure.
std::vector<int> idsOf (const juce::Array<int>& ids)
{
    return { ids.begin(), ids.end() };
}
} // namespace

//==============================================================================
TEST (ZuJuceVornUserTest, ConnectionListKeepsLiveInstancesOfOneMagic)
{
    ScriptedHub hub;
    // Records: 3 is a live publisher, 4 is not valid, 5 has the receiver magic, 9 is a live
    // publisher, and 10 is a publisher with a name that is not valid UTF-8.
    hub.addRecord (3, true, vorncom::publisherMagic, "PIVLO 1");
    hub.addRecord (4, false, vorncom::publisherMagic, "gone");
    hub.addRecord (5, true, vorncom::receiverMagic, "Brixel");
    hub.addRecord (9, true, vorncom::publisherMagic, "Drums");
    hub.addRecord (10, true, vorncom::publisherMagic, "Bad \xc1\x86"); // another library's bytes: overlong UTF-8
    hub.ids.push_back (11); // no record at all

    TestReceiver user;
    user.refreshConnectionList (vorncom::publisherMagic);
    EXPECT_EQ (user.getConnectionNames().size(), 0) << "nothing happens without a hub";

    // The receiver's own id is 5. Record 5 is excluded anyway by its magic.
    user.setHubConnection (&hub, 5);
    user.refreshConnectionList (vorncom::publisherMagic);
    // Expected result: the "Not Connected" entry with id -1 comes first. Then come the valid
    // publisher-magic records in hub order: 3, 9, 10. Id 4 is dropped because it is not valid, 5
    // because of its magic, and 11 because it has no record.
    EXPECT_EQ (user.getConnectionNames(), juce::StringArray ("Not Connected", "PIVLO 1", "Drums", juce::String::fromUTF8 ("Bad \xef\xbf\xbd\xef\xbf\xbd")));
    EXPECT_EQ (idsOf (user.getConnectionIds()), (std::vector<int> { -1, 3, 9, 10 }));

    // Rebuilt whole at every refresh.
    hub.ids = {};
    user.refreshConnectionList (vorncom::publisherMagic);
    // The leading entry is present even when the hub reports no ids at all.
    EXPECT_EQ (user.getConnectionNames(), juce::StringArray ("Not Connected"));
    EXPECT_EQ (idsOf (user.getConnectionIds()), std::vector<int> { -1 });

    // Detaching means the destructor finds no hub.
    user.setHubConnection (nullptr, vorncom::invalidId);
}

TEST (ZuJuceVornUserTest, ConnectionListReadsNoMoreIdsThanItsBufferHolds)
{
    ScriptedHub hub;
    // Every record is live and has the right magic, so only the reported count and the buffer size
    // can limit the list.
    for (int32_t id = 1; id <= 5000; ++id)
        hub.addRecord (id, true, vorncom::publisherMagic, "P");

    TestReceiver instance;
    instance.setHubConnection (&hub, 1);

    juce::StringArray names;
    juce::Array<int> ids;
    // For 1000000, the count is clipped to maxConnectionIds, giving that many entries plus the
    // leading one. For -3, no ids are read, leaving only the leading entry.
    for (int32_t reported : { 1000000, -3 })
    {
        SCOPED_TRACE (reported);
        hub.reportedIdCount = reported;
        ASSERT_TRUE (ZuJuceVornUser::getConnectionList (&instance, names, ids, vorncom::publisherMagic));
        EXPECT_EQ (ids.size(), reported > 0 ? 1 + vorncom::maxConnectionIds : 1);
    }

    names = { "kept" };
    // Without an instance the call returns false and leaves the caller's arrays untouched.
    EXPECT_FALSE (ZuJuceVornUser::getConnectionList (nullptr, names, ids, vorncom::publisherMagic));
    EXPECT_EQ (names, juce::StringArray ("kept"));
    instance.setHubConnection (nullptr, vorncom::invalidId);
}

//==============================================================================
TEST (ZuJuceVornUserTest, LinkInformationIsWrittenInOrderAndReadBackIntoOneRestore)
{
    ScriptedHub hub;
    hub.addRecord (3, true, vorncom::receiverMagic, "Brixel");
    hub.addRecord (7, true, vorncom::publisherMagic, "Drums");
    hub.addRecord (9, true, vorncom::receiverMagic, "Brixel");
    // Instance 7 is linked to 9 and then 3. writeLinkInfo must keep this hub order in LINKEDID0
    // and LINKEDID1.
    hub.links[7] = { 9, 3 };

    FakeVornInstance saved (vorncom::publisherMagic);
    // Binding at id 7 makes writeLinkInfo take its name from record 7 and its links from links[7].
    saved.setHubConnection (&hub, 7);

    juce::XmlElement state ("MYPLUGINSETTINGS");
    ZuJuceVornUser::writeLinkInfo (&state, &saved);
    EXPECT_EQ (attributeNamesOf (state), (std::vector<std::string> { "VORNNAME", "UNIQUEID", "NUMOFCONNECTIONS", "NUMOFLINKEDCONNECTIONS", "LINKEDID0", "LINKEDID1" }));
    EXPECT_EQ (state.getStringAttribute ("VORNNAME"), "Drums");
    EXPECT_EQ (state.getIntAttribute ("UNIQUEID"), 7);
    // Three ids in the hub give NUMOFCONNECTIONS of 3.
    EXPECT_EQ (state.getIntAttribute ("NUMOFCONNECTIONS"), 3);
    EXPECT_EQ (state.getIntAttribute ("NUMOFLINKEDCONNECTIONS"), 2);
    EXPECT_EQ (state.getIntAttribute ("LINKEDID0"), 9);
    EXPECT_EQ (state.getIntAttribute ("LINKEDID1"), 3);

    // Through the state's text form, into another instance.
    auto reloaded = juce::parseXML (state.toString());
    // Parsing the text form back checks that every value survives as an attribute.
    ASSERT_NE (reloaded, nullptr);
    FakeVornInstance restored (vorncom::publisherMagic);
    restored.setHubConnection (&hub, 12);
    // The restored instance sits at id 12. readLinkInfo must pass the saved id, name, counts and
    // links to the hub in a single restoreLink call.
    ZuJuceVornUser::readLinkInfo (reloaded.get(), &restored);

    ASSERT_EQ (hub.restores.size(), 1u);
    const auto& call = hub.restores[0];
    EXPECT_EQ (call.instance, &restored);
    EXPECT_EQ (call.savedId, 7);
    EXPECT_EQ (call.name, "Drums");
    EXPECT_EQ (call.numConnections, 3);
    EXPECT_EQ (call.linkedIds, (std::vector<int32_t> { 9, 3 }));
    EXPECT_EQ (restored.getUniqueId(), 12) << "the saved id is the hub's to use, not copied";

    // Both instances are detached before the hub goes out of scope.
    saved.setHubConnection (nullptr, vorncom::invalidId);
    restored.setHubConnection (nullptr, vorncom::invalidId);
}

TEST (ZuJuceVornUserTest, SavedLinkCountsAreLimitedAndNothingHappensWithoutAnId)
{
    ScriptedHub hub;
    FakeVornInstance instance (vorncom::publisherMagic);
    // The hub holds no record for id 1 yet, so only readLinkInfo is exercised until the record is
    // added.
    instance.setHubConnection (&hub, 1);

    struct Case
    {
        const char* name;
        const char* attributes;
        bool restores;
        size_t linkedIds;
    };
    // Without UNIQUEID, or with -1, nothing reaches the hub. Other counts are clamped to 0 through
    // 4096. A missing LINKEDIDn reads as 0, so a count of 2 with only LINKEDID1="8" gives {0, 8}.
    const Case cases[] = {
        { "no id", R"(NUMOFLINKEDCONNECTIONS="2" LINKEDID0="5")", false, 0 },
        { "id -1", R"(UNIQUEID="-1" NUMOFLINKEDCONNECTIONS="1")", false, 0 },
        { "huge count", R"(UNIQUEID="4" NUMOFLINKEDCONNECTIONS="100000")", true, 4096 },
        { "negative count", R"(UNIQUEID="4" NUMOFLINKEDCONNECTIONS="-7")", true, 0 },
        { "missing ids read as 0", R"(UNIQUEID="4" NUMOFLINKEDCONNECTIONS="2" LINKEDID1="8")", true, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        hub.restores.clear();
        // The attribute text is wrapped in a self-closing element so that it can be parsed.
        auto element = juce::parseXML (juce::String ("<S ") + c.attributes + "/>");
        ASSERT_NE (element, nullptr);
        ZuJuceVornUser::readLinkInfo (element.get(), &instance);

        ASSERT_EQ (hub.restores.size(), c.restores ? 1u : 0u);
        if (c.restores)
        {
            EXPECT_EQ (hub.restores[0].linkedIds.size(), c.linkedIds);
        }
    }
    // Restores are cleared on every round, so what remains is the last case, "missing ids read as
    // 0".
    EXPECT_EQ (hub.restores[0].linkedIds, (std::vector<int32_t> { 0, 8 }));

    // A hub that claims more linked ids than fit: at most 4096 are written.
    hub.addRecord (1, true, vorncom::publisherMagic, "P");
    // getLinkedIds writes at most maxConnectionIds of these 5000 ids while claiming all 5000.
    hub.links[1] = std::vector<int32_t> (5000, 2);
    hub.reportedLinkCount = 5000;
    juce::XmlElement state ("S");
    ZuJuceVornUser::writeLinkInfo (&state, &instance);
    EXPECT_EQ (state.getIntAttribute ("NUMOFLINKEDCONNECTIONS"), 4096);
    // Four fixed attributes plus one LINKEDIDn for each of the 4096 links.
    EXPECT_EQ (state.getNumAttributes(), 4 + 4096);

    // Without a hub, element or instance: nothing is read or written.
    hub.restores.clear();
    ZuJuceVornUser::readLinkInfo (nullptr, &instance);
    ZuJuceVornUser::readLinkInfo (&state, nullptr);
    instance.setHubConnection (nullptr, vorncom::invalidId);
    // Once detached, the instance has no hub to restore through, so this call must do nothing as
    // well.
    ZuJuceVornUser::readLinkInfo (&state, &instance);
    EXPECT_TRUE (hub.restores.empty());

    juce::XmlElement empty ("S");
    // The detached instance writes no attributes, and a null element is accepted without effect.
    ZuJuceVornUser::writeLinkInfo (&empty, &instance);
    ZuJuceVornUser::writeLinkInfo (nullptr, &instance);
    EXPECT_EQ (empty.getNumAttributes(), 0);
}

//==============================================================================
TEST (ZuJuceVornUserTest, ListsAndRestoresThroughTheStandInHub)
{
    installTestHub();

    FakeVornInstance pivloA (vorncom::publisherMagic, "PIVLO 1"), pivloB (vorncom::publisherMagic, "PIVLO 2");
    TestReceiver brixel;
    pivloA.connect (12);
    pivloB.connect (12);
    brixel.connect (2);
    ASSERT_NE (brixel.getHub(), nullptr);
    // The list below shows "Drums", so names are read at refresh time, not when an instance
    // connects.
    pivloB.setInstanceName ("Drums");

    brixel.refreshConnectionList (vorncom::publisherMagic);
    {
        // The lists are read while holding the lock the instance exposes.
        const juce::ScopedLock sl (brixel.getHubLock());
        EXPECT_EQ (brixel.getConnectionNames(), juce::StringArray ("Not Connected", "PIVLO 1", "Drums"));
        EXPECT_EQ (idsOf (brixel.getConnectionIds()), (std::vector<int> { -1, pivloA.getUniqueId(), pivloB.getUniqueId() }));
    }

    // Save both sides of a link, then load them into a new pair as a host does on reopening a session.
    ASSERT_TRUE (brixel.getHub()->link (brixel.getUniqueId(), pivloB.getUniqueId()));
    juce::XmlElement pivloState ("MYPLUGINSETTINGS"), brixelState ("MYPLUGINSETTINGS");
    ZuJuceVornUser::writeLinkInfo (&pivloState, &pivloB);
    ZuJuceVornUser::writeLinkInfo (&brixelState, &brixel);

    FakeVornInstance newPivlo (vorncom::publisherMagic, "PIVLO 3");
    TestReceiver newBrixel;
    newPivlo.connect (12);
    newBrixel.connect (2);
    // The two states are read in turn. Afterwards newBrixel's linkedId holds newPivlo's id, which
    // only onLinkRequest sets, and newPivlo carries the saved name.
    ZuJuceVornUser::readLinkInfo (&pivloState, &newPivlo);
    ZuJuceVornUser::readLinkInfo (&brixelState, &newBrixel);

    EXPECT_EQ (newBrixel.linkedId.load(), newPivlo.getUniqueId());
    EXPECT_EQ (newPivlo.getInstanceName(), "Drums");
    EXPECT_EQ (brixel.linkedId.load(), vorncom::invalidId) << "the saved pair itself is left alone";
}
