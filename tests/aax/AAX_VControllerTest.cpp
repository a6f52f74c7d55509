/*
 * Checks that AAX_VController forwards each call to the right version and operation of the host
 * controller, returns the host's answers, and falls back to fixed results when a version or the
 * host itself is missing. The page-table calls take a second path. The wrapper has the host's
 * component factory make a page table, hands it to the host's page-table factory to fill, and
 * returns a wrapper the caller owns. The tests follow reference counts through success, host
 * failure and a missing version until every host reference is released.
 */
#include "ZuAaxForwarding.h"
#include "ZuAaxTest.h"

#include "AAX_VController.h"
#include "AAX_VPageTable.h"
#include "ZuAaxHostComponentFactory.h"
#include "ZuAaxHostPageTable.h"

using namespace zu::aax_test;
using zu::aax_host::text;

namespace
{
using Case = ForwardingCase<AAX_VController>;
using AAX_VControllerTest = ZuAaxTest;

// Builds the wrapper under test from the host's root interface, as checkForwarding needs for each
// host it creates.
std::unique_ptr<AAX_VController> makeController (ZuAaxStandInHost& host) { return std::make_unique<AAX_VController> (host.unknown()); }

// Maps a logged object name to its host object: controller is the controller itself, and any other
// name is the page-table factory.
ZuAaxHostObjectBase* findObject (ZuAaxStandInHost& host, const std::string& name)
{
    if (name == "controller")
        return host.controller();
    return host.pageTableFactory();
}
} // namespace

TEST_F (AAX_VControllerTest, EveryOperationReachesItsHostOperation)
{
    float rate = 0;
    int32_t stem = 0;
    int64_t value = 0;
    bool flag = false;
    // Payload bytes are logged as hex text, so these four bytes appear as 01 00 00 00.
    const unsigned char payload[] = { 1, 0, 0, 0 };
    const auto a = markerA;
    const auto b = markerB;
    const auto c = markerC;

    // The per-row results are -1000 less the host operation number, e.g. operation 18 gives -1018.
    // Slot11 and Slot12 both reach version 2 operation 18, Slot11 with null in the last two
    // places. Version-1 rows answer AAX_ERROR_NULL_OBJECT when absent, version 2 and 3 rows
    // AAX_ERROR_UNIMPLEMENTED.
    const std::vector<Case> cases {
        { "Slot01", 1, [&] (auto& w) { return w.Slot01 (a); }, { "controller", 1, 1, { text (a) } }, -1001, AAX_ERROR_NULL_OBJECT },
        { "GetSampleRate", 1, [&] (auto& w) { return w.GetSampleRate (&rate); }, { "controller", 1, 2, { text (&rate) } }, -1002, AAX_ERROR_NULL_OBJECT },
        { "GetInputStemFormat", 1, [&] (auto& w) { return w.GetInputStemFormat (&stem); }, { "controller", 1, 3, { text (&stem) } }, -1003, AAX_ERROR_NULL_OBJECT },
        { "GetOutputStemFormat", 1, [&] (auto& w) { return w.GetOutputStemFormat (&stem); }, { "controller", 1, 4, { text (&stem) } }, -1004, AAX_ERROR_NULL_OBJECT },
        { "Slot05", 1, [&] (auto& w) { return w.Slot05 (a); }, { "controller", 1, 5, { text (a) } }, -1005, AAX_ERROR_NULL_OBJECT },
        { "Slot06", 1, [&] (auto& w) { return w.Slot06 (a); }, { "controller", 1, 6, { text (a) } }, -1006, AAX_ERROR_NULL_OBJECT },
        { "Slot07", 1, [&] (auto& w) { return w.Slot07 (a); }, { "controller", 1, 7, { text (a) } }, -1007, AAX_ERROR_NULL_OBJECT },
        { "SetSignalLatency", 1, [&] (auto& w) { return w.SetSignalLatency (4096); }, { "controller", 1, 8, { "4096" } }, -1008, AAX_ERROR_NULL_OBJECT },
        { "Slot09", 1, [&] (auto& w) { return w.Slot09 (a); }, { "controller", 1, 9, { text (a) } }, -1009, AAX_ERROR_NULL_OBJECT },
        { "PostPacket", 1, [&] (auto& w) { return w.PostPacket (3, payload, 4); }, { "controller", 1, 10, { "3", "01 00 00 00", "4" } }, -1010, AAX_ERROR_NULL_OBJECT },
        { "Slot11", 2, [&] (auto& w) { return w.Slot11 (a); }, { "controller", 2, 18, { text (a), "null", "null" } }, -1018, AAX_ERROR_UNIMPLEMENTED },
        { "Slot12", 2, [&] (auto& w) { return w.Slot12 (a, b, c); }, { "controller", 2, 18, { text (a), text (b), text (c) } }, -1018, AAX_ERROR_UNIMPLEMENTED },
        { "Slot13", 1, [&] (auto& w) { return w.Slot13 (a); }, { "controller", 1, 11, { text (a) } }, -1011, AAX_ERROR_NULL_OBJECT },
        { "Slot14", 1, [&] (auto& w) { return w.Slot14 (a); }, { "controller", 1, 12, { text (a) } }, -1012, AAX_ERROR_NULL_OBJECT },
        { "Slot15", 1, [&] (auto& w) { return w.Slot15 (a); }, { "controller", 1, 13, { text (a) } }, -1013, AAX_ERROR_NULL_OBJECT },
        { "Slot16", 1, [&] (auto& w) { return w.Slot16 (a); }, { "controller", 1, 16, { text (a) } }, -1016, AAX_ERROR_NULL_OBJECT },
        { "Slot17", 1, [&] (auto& w) { return w.Slot17 (a); }, { "controller", 1, 14, { text (a) } }, -1014, AAX_ERROR_NULL_OBJECT },
        { "Slot18", 1, [&] (auto& w) { return w.Slot18 (a); }, { "controller", 1, 15, { text (a) } }, -1015, AAX_ERROR_NULL_OBJECT },
        { "Slot19", 1, [&] (auto& w) { return w.Slot19 (a); }, { "controller", 1, 17, { text (a) } }, -1017, AAX_ERROR_NULL_OBJECT },
        { "Slot20", 2, [&] (auto& w) { return w.Slot20 (a); }, { "controller", 2, 19, { text (a) } }, -1019, AAX_ERROR_UNIMPLEMENTED },
        { "Slot21", 2, [&] (auto& w) { return w.Slot21 (&value); }, { "controller", 2, 20, { text (&value) } }, -1020, AAX_ERROR_UNIMPLEMENTED },
        { "Slot22", 2, [&] (auto& w) { return w.Slot22 (a); }, { "controller", 2, 21, { text (a) } }, -1021, AAX_ERROR_UNIMPLEMENTED },
        { "Slot23", 3, [&] (auto& w) { return w.Slot23 (a); }, { "controller", 3, 22, { text (a) } }, -1022, AAX_ERROR_UNIMPLEMENTED },
        { "GetIsAudioSuite", 3, [&] (auto& w) { return w.GetIsAudioSuite (&flag); }, { "controller", 3, 23, { text (&flag) } }, -1023, AAX_ERROR_UNIMPLEMENTED },
    };
    // findObject lets checkForwarding compare each logged call with the object it names.
    checkForwarding<AAX_VController> (cases, &ZuAaxStandInHost::Options::controller, makeController, findObject);
}

TEST_F (AAX_VControllerTest, QueriesAnswerTheHostsValues)
{
    // Host values are set before the wrapper exists, and each query must return what was set.
    host().controller()->m_sampleRate = 44100.0f;
    host().controller()->m_inputStemFormat = 0x60006;
    host().controller()->m_isAudioSuite = true;
    AAX_VController controller (host().unknown());

    float rate = 0;
    int32_t stem = 0;
    bool offline = false;
    EXPECT_EQ (controller.GetSampleRate (&rate), AAX_SUCCESS);
    EXPECT_EQ (controller.GetInputStemFormat (&stem), AAX_SUCCESS);
    EXPECT_EQ (controller.GetIsAudioSuite (&offline), AAX_SUCCESS);
    EXPECT_EQ (rate, 44100.0f);
    EXPECT_EQ (stem, 0x60006);
    EXPECT_TRUE (offline);
}

TEST_F (AAX_VControllerTest, WithoutVersionTwoSlot21WritesZero)
{
    ZuAaxStandInHost::Options options;
    // Version 3 is offered but version 2 is not, and version 3 does not serve Slot21.
    options.controller = { 1, 3 };
    makeHost (options);
    AAX_VController controller (host().unknown());

    int64_t value = 12345;
    EXPECT_EQ (controller.Slot21 (&value), AAX_ERROR_UNIMPLEMENTED);
    // The output is zeroed although the call fails, so the caller never reads its old 12345.
    EXPECT_EQ (value, 0);
    // A null output pointer gives the same result without a write.
    EXPECT_EQ (controller.Slot21 (nullptr), AAX_ERROR_UNIMPLEMENTED);
}

TEST_F (AAX_VControllerTest, ANullHostGivesEveryDefault)
{
    // With no host, calls answer the same defaults as missing versions: AAX_ERROR_NULL_OBJECT for
    // a version-1 call, AAX_ERROR_UNIMPLEMENTED for a version-3 call, and null for a page table.
    AAX_VController controller (nullptr);
    float rate = 0;
    bool offline = false;
    EXPECT_EQ (controller.GetSampleRate (&rate), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ (controller.GetIsAudioSuite (&offline), AAX_ERROR_UNIMPLEMENTED);
    EXPECT_EQ (controller.Slot25 (markerA), nullptr);
}

TEST_F (AAX_VControllerTest, PageTableFactoriesFillATableTheCallerOwns)
{
    struct Factory
    {
        const char* name;
        std::function<AAX_IPageTable*(AAX_VController&)> call;
        int version;
        int op;
    };
    // Each factory call reaches the page-table factory version and operation given here; Slot27
    // and Slot28 need version 2.
    const std::vector<Factory> factories {
        { "Slot25", [] (auto& w) { return w.Slot25 (markerA); }, 1, 1 },
        { "Slot26", [] (auto& w) { return w.Slot26 (markerA); }, 1, 2 },
        { "Slot27", [] (auto& w) { return w.Slot27 (markerA); }, 2, 3 },
        { "Slot28", [] (auto& w) { return w.Slot28 (markerA); }, 2, 4 },
    };

    for (const auto& f : factories)
    {
        SCOPED_TRACE (f.name);
        {
            // A fresh host per block keeps the table's name at pageTable#1 and its counts free of
            // earlier rounds.
            ZuAaxStandInHost host;
            auto controller = std::make_unique<AAX_VController> (host.unknown());
            // Clearing after construction leaves only the factory call in the log.
            host.log().clear();

            std::unique_ptr<AAX_IPageTable> table (f.call (*controller));
            ASSERT_NE (table, nullptr);
            const auto calls = host.log().callsTo ("pageTableFactory");
            // The host receives the table the component factory made, pageTable#1, as its second
            // argument.
            EXPECT_EQ (calls, (std::vector<ZuAaxHostLog::Call> { { "pageTableFactory", f.version, f.op, { text (markerA), "pageTable#1" } } }));

            // The wrapper reaches the very table the host filled.
            EXPECT_EQ (table->Slot12 (markerB), AAX_SUCCESS);
            EXPECT_EQ (host.log().last(), (ZuAaxHostLog::Call { "pageTable#1", 2, 12, { text (markerB) } }));

            // While the caller holds the table, so does the wrapper; then it is back at the factory's own.
            auto* hostTable = host.componentFactory()->made<ZuAaxHostPageTable> ("pageTable#1");
            // Three references while the caller holds the table; releasing it leaves 1, and
            // dropping the controller leaves no host object unreleased.
            EXPECT_EQ (hostTable->refCount(), 3);
            table.reset();
            EXPECT_EQ (hostTable->refCount(), 1);
            controller.reset();
            EXPECT_EQ (host.unreleased(), std::vector<std::string>());
        }
        {
            // The host's call fails: no table, no reference kept.
            ZuAaxStandInHost host;
            // The factory call fails after the page table was made: one made object, back at a
            // count of 1.
            host.pageTableFactory()->setResult (f.op, AAX_ERROR_INVALID_ARGUMENT);
            auto controller = std::make_unique<AAX_VController> (host.unknown());
            EXPECT_EQ (f.call (*controller), nullptr);
            ASSERT_EQ (host.componentFactory()->made().size(), 1u);
            EXPECT_EQ (host.componentFactory()->made<ZuAaxHostPageTable> ("pageTable#1")->refCount(), 1);
            controller.reset();
            EXPECT_EQ (host.unreleased(), std::vector<std::string>());
        }
        {
            // The factory version is missing: nothing is made or called.
            ZuAaxStandInHost::Options options;
            // Only this call's version is removed, and nothing is made, so the version is checked
            // before a table is created.
            options.pageTableFactory.erase (f.version);
            ZuAaxStandInHost host (options);
            AAX_VController controller (host.unknown());
            EXPECT_EQ (f.call (controller), nullptr);
            EXPECT_TRUE (host.componentFactory()->made().empty());
        }
    }
}

TEST_F (AAX_VControllerTest, WithoutAComponentFactoryTheHostFillsNothing)
{
    ZuAaxStandInHost::Options options;
    // Without a component factory there is no table to fill, yet the page-table factory is still
    // called.
    options.componentFactory = false;
    makeHost (options);
    AAX_VController controller (host().unknown());

    // The host is called with no table, and no wrapper comes back.
    EXPECT_EQ (controller.Slot25 (markerA), nullptr);
    // null stands where the table would be.
    EXPECT_EQ (host().log().last(), (ZuAaxHostLog::Call { "pageTableFactory", 1, 1, { text (markerA), "null" } }));
}
