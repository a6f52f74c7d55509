/*
 * Checks that AAX_VComponentDescriptor reaches the right version and operation of the host's
 * component descriptor for every call. It also checks how AddProcessProc behaves on a host whose
 * descriptor lacks version 3. There the wrapper reads procedure pointers and names out of the
 * property map and registers the native and TI procedures through separate host operations 14 and
 * 15. It writes the ids into a buffer closed by a 0. The tests also pin which properties
 * DuplicatePropertyMap keeps; makeOldHost must run before the wrapper is built, and
 * descriptorCalls reads the log of the one descriptor each test creates.
 */
#include "ZuAaxForwarding.h"
#include "ZuAaxTest.h"

#include "AAX_VComponentDescriptor.h"
#include "AAX_VPropertyMap.h"
#include "ZuAaxHostComponentDescriptor.h"
#include "ZuAaxHostComponentFactory.h"
#include "ZuAaxHostPropertyMap.h"

using namespace zu::aax_test;
using zu::aax_host::text;

namespace
{
// Empty procedures whose addresses serve only as distinct pointer values that the host log records
// as text.
void processProc() {}
void initProc() {}
void backgroundProc() {}

// Converts a procedure pointer to the untyped form that AddPointerProperty stores and
// GetPointerProperty returns, so stored and read-back values compare equal.
const void* pointerTo (zu::aax::ProcPtr proc) { return reinterpret_cast<const void*> (proc); }

/** Hosts without the newest component-descriptor version take procedures one by one. */
class AAX_VComponentDescriptorTest : public ZuAaxTest
{
protected:
    // Rebuilds the fixture host with descriptor versions 1 and 2 only, so AddProcessProc must take
    // the one-by-one path; property-map versions default to 1 to 3 and can be narrowed to check
    // both map kinds.
    void makeOldHost (std::set<int> propertyMapVersions = { 1, 2, 3 })
    {
        ZuAaxStandInHost::Options options;
        options.componentDescriptor = { 1, 2 };
        options.propertyMap = std::move (propertyMapVersions);
        makeHost (options);
    }

    // Keeps only calls to the first descriptor made through the host's component factory, which
    // leaves property-map traffic out of the comparisons.
    std::vector<ZuAaxHostLog::Call> descriptorCalls() { return host().log().callsTo ("componentDescriptor#1"); }
};
} // namespace

TEST_F (AAX_VComponentDescriptorTest, EveryOperationReachesItsHostOperation)
{
    // Arrays are logged by address, so the expected text is built from the same array.
    const uint32_t meters[] = { 1, 2 };
    // Receives the id from the native and TI registrations; its address is not among the logged
    // arguments.
    uint32_t id = 0;
    // Four places for AddProcessProc, whose logged arguments include the buffer's address and the
    // count 4.
    uint32_t ids[4] {};
    const auto a = markerA;

    using Case = ForwardingCase<AAX_VComponentDescriptor>;
    const std::string d = "componentDescriptor#1";
    // Host operation numbers do not follow the wrapper's order: Slot15 reaches operation 2 and
    // AddMeters operation 16, so each row pins its own mapping. Version-1 rows answer
    // AAX_ERROR_NULL_OBJECT when absent, Slot11 on version 2 answers AAX_ERROR_UNIMPLEMENTED.
    const std::vector<Case> cases {
        { "Slot01", 1, [&] (auto& w) { return w.Slot01 (a); }, { d, 1, 1, { text (a) } }, -1, AAX_ERROR_NULL_OBJECT },
        { "AddAudioIn", 1, [] (auto& w) { return w.AddAudioIn (0); }, { d, 1, 3, { "0" } }, -3, AAX_ERROR_NULL_OBJECT },
        { "AddAudioOut", 1, [] (auto& w) { return w.AddAudioOut (1); }, { d, 1, 4, { "1" } }, -4, AAX_ERROR_NULL_OBJECT },
        { "AddAudioBufferLength", 1, [] (auto& w) { return w.AddAudioBufferLength (2); }, { d, 1, 5, { "2" } }, -5, AAX_ERROR_NULL_OBJECT },
        { "Slot05", 1, [&] (auto& w) { return w.Slot05 (a); }, { d, 1, 6, { text (a) } }, -6, AAX_ERROR_NULL_OBJECT },
        { "Slot06", 1, [&] (auto& w) { return w.Slot06 (a); }, { d, 1, 7, { text (a) } }, -7, AAX_ERROR_NULL_OBJECT },
        { "AddSideChainIn", 1, [] (auto& w) { return w.AddSideChainIn (6); }, { d, 1, 8, { "6" } }, -8, AAX_ERROR_NULL_OBJECT },
        { "AddDataInPort", 1, [] (auto& w) { return w.AddDataInPort (3, 4u, 1); }, { d, 1, 9, { "3", "4", "1" } }, -9, AAX_ERROR_NULL_OBJECT },
        { "AddAuxOutputStem", 1, [] (auto& w) { return w.AddAuxOutputStem (0, 0x10002, "Aux"); }, { d, 1, 10, { "0", "65538", "Aux" } }, -10, AAX_ERROR_NULL_OBJECT },
        { "AddPrivateData", 1, [] (auto& w) { return w.AddPrivateData (4, 8u, 0u); }, { d, 1, 11, { "4", "8", "0" } }, -11, AAX_ERROR_NULL_OBJECT },
        { "Slot11", 2, [&] (auto& w) { return w.Slot11 (a); }, { d, 2, 17, { text (a) } }, -17, AAX_ERROR_UNIMPLEMENTED },
        { "Slot12", 1, [&] (auto& w) { return w.Slot12 (a); }, { d, 1, 12, { text (a) } }, -12, AAX_ERROR_NULL_OBJECT },
        { "AddMeters", 1, [&] (auto& w) { return w.AddMeters (7, meters, 2u); }, { d, 1, 16, { "7", text (meters), "2" } }, -16, AAX_ERROR_NULL_OBJECT },
        { "Slot14", 1, [&] (auto& w) { return w.Slot14 (a); }, { d, 1, 13, { text (a) } }, -13, AAX_ERROR_NULL_OBJECT },
        { "Slot15", 1, [&] (auto& w) { return w.Slot15 (a); }, { d, 1, 2, { text (a) } }, -2, AAX_ERROR_NULL_OBJECT },
        { "AddProcessProc_Native", 1, [&] (auto& w) { return w.AddProcessProc_Native (&processProc, w.NewPropertyMap(), &initProc, &backgroundProc, &id); }, { d, 1, 14, { text (&processProc), "propertyMap#1", text (&initProc), text (&backgroundProc) } }, -14, AAX_ERROR_NULL_OBJECT },
        { "AddProcessProc_TI", 1, [&] (auto& w) { return w.AddProcessProc_TI ("dsp.dll", "process", nullptr, "init", "background", &id); }, { d, 1, 15, { "dsp.dll", "process", "null", "init", "background" } }, -15, AAX_ERROR_NULL_OBJECT },
        // Without version 3 an empty map registers nothing by hand and succeeds.
        { "AddProcessProc", 3, [&] (auto& w) { return w.AddProcessProc (w.NewPropertyMap(), ids, 4); }, { d, 3, 18, { "propertyMap#1", text (ids), "4" } }, -18, AAX_SUCCESS },
    };
    // The member pointer tells checkForwarding which version set of the host options to vary, and
    // the last lambda finds, by its logged name, the host descriptor that the component factory
    // made for the wrapper.
    checkForwarding<AAX_VComponentDescriptor> (
        cases, &ZuAaxStandInHost::Options::componentDescriptor, [] (auto& host) { return std::make_unique<AAX_VComponentDescriptor> (host.unknown()); }, [] (auto& host, auto& name) -> ZuAaxHostObjectBase* { return host.componentFactory()->template made<ZuAaxHostComponentDescriptor> (name); });
}

TEST_F (AAX_VComponentDescriptorTest, OlderHostsGetNativeAndDspProceduresOneByOne)
{
    // Both property-map version sets must give the same registrations, so the one-by-one path does
    // not depend on map version 3.
    for (const auto& mapVersions : { std::set<int> { 1, 2, 3 }, std::set<int> { 1, 2 } })
    {
        SCOPED_TRACE (mapVersions.size());
        makeOldHost (mapVersions);
        AAX_VComponentDescriptor component (host().unknown());
        auto* map = component.NewPropertyMap();
        // Properties 13 and 15 sit beside the procedure pointers 36 to 38, and pointers 39 and 40
        // carry the strings handed to the TI call.
        map->AddProperty (13, 0x56503030);
        map->AddProperty (15, 1);
        map->AddPointerProperty (36, pointerTo (&processProc));
        map->AddPointerProperty (37, pointerTo (&initProc));
        map->AddPointerProperty (38, pointerTo (&backgroundProc));
        map->AddPointerProperty (39, "dsp.dll");
        map->AddPointerProperty (40, "process");

        // Preset to 9 so that every written place, the closing 0 included, is seen to change.
        uint32_t ids[3] = { 9, 9, 9 };
        EXPECT_EQ (component.AddProcessProc (map, ids, 3), AAX_SUCCESS);
        EXPECT_EQ (ids[0], 1u);
        EXPECT_EQ (ids[1], 2u);
        EXPECT_EQ (ids[2], 0u);
        // The native call gets pointers 36, 37 and 38 with the caller's map; the TI call gets 39,
        // 40 and the same map, and logs null in its last two places, which no property here
        // supplies.
        EXPECT_EQ (descriptorCalls(), (std::vector<ZuAaxHostLog::Call> {
                                          { "componentDescriptor#1", 1, 14, { text (&processProc), "propertyMap#1", text (&initProc), text (&backgroundProc) } },
                                          { "componentDescriptor#1", 1, 15, { "dsp.dll", "process", "propertyMap#1", "null", "null" } },
                                      }));

        // Two ids and their end need three places.
        uint32_t tooFew[2] = { 9, 9 };
        // The overflow leaves both places at 9, so nothing is written when the buffer is too
        // small.
        EXPECT_EQ (component.AddProcessProc (map, tooFew, 2), AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW);
        EXPECT_EQ (tooFew[0], 9u);
        EXPECT_EQ (tooFew[1], 9u);
    }
}

TEST_F (AAX_VComponentDescriptorTest, ANativeBufferLengthGoesThroughACopyWithoutIt)
{
    makeOldHost();
    AAX_VComponentDescriptor component (host().unknown());
    auto* map = component.NewPropertyMap();
    // Property 54 is the one the native registration must not see, while 14 must reach it.
    map->AddProperty (14, 7);
    map->AddProperty (54, 1024);
    map->AddPointerProperty (36, pointerTo (&processProc));

    // A null id buffer with count 0 is accepted when the caller wants no ids back.
    EXPECT_EQ (component.AddProcessProc (map, nullptr, 0), AAX_SUCCESS);
    ASSERT_EQ (descriptorCalls().size(), 1u);
    // The map the native call got is propertyMap#2, a copy, not the caller's propertyMap#1.
    EXPECT_EQ (descriptorCalls()[0].args[1], "propertyMap#2");

    auto* copy = host().componentFactory()->made<ZuAaxHostPropertyMap> ("propertyMap#2");
    ASSERT_NE (copy, nullptr);
    // The copy holds exactly property 14 and pointer 36, while the caller's map below still has
    // 54.
    EXPECT_EQ (copy->m_properties, (std::map<int32_t, int32_t> { { 14, 7 } }));
    EXPECT_EQ (copy->m_pointers.at (36), pointerTo (&processProc));
    EXPECT_EQ (host().componentFactory()->made<ZuAaxHostPropertyMap> ("propertyMap#1")->m_properties.count (54), 1u);
}

TEST_F (AAX_VComponentDescriptorTest, MissingProceduresAreTracedAndRegisteredAnyway)
{
    makeOldHost();
    // Tracing starts before the wrapper is built so every message of the call is captured.
    startTrace();
    AAX_VComponentDescriptor component (host().unknown());
    auto* map = component.NewPropertyMap();
    map->AddProperty (13, 1);
    map->AddProperty (15, 1);

    // With 13 and 15 set but no procedure pointers or names, each missing lookup is traced and
    // both host calls are still made.
    EXPECT_EQ (component.AddProcessProc (map, nullptr, 0), AAX_SUCCESS);
    EXPECT_EQ (traceLines(), (std::vector<std::string> {
                                 "0x08000000 AAX_VComponentDescriptor: ManuallyAddProcessProcs() - no value found for AAX_eProperty_NativeProcessProc",
                                 "0x08000000 AAX_VComponentDescriptor: ManuallyAddProcessProcs() - no value found for AAX_eProperty_TIDLLFileName",
                                 "0x08000000 AAX_VComponentDescriptor: ManuallyAddProcessProcs() - no value found for AAX_eProperty_TIProcessProc",
                             }));
    ASSERT_EQ (descriptorCalls().size(), 2u);
    // The native procedure reaches the host as null.
    EXPECT_EQ (descriptorCalls()[0].args[0], "null");

    // A host failure ends the registration with its result.
    host().componentFactory()->made<ZuAaxHostComponentDescriptor> ("componentDescriptor#1")->setResult (14, AAX_ERROR_INVALID_ARGUMENT);
    // Operation 14 now fails, so the TI call is never made: the log grows from 2 to 3 calls, not
    // 4.
    EXPECT_EQ (component.AddProcessProc (map, nullptr, 0), AAX_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ (descriptorCalls().size(), 3u);
}

TEST_F (AAX_VComponentDescriptorTest, ADuplicateCopiesProperties10To401)
{
    for (const auto& mapVersions : { std::set<int> { 1, 2, 3 }, std::set<int> { 1, 2 } })
    {
        SCOPED_TRACE (mapVersions.size());
        makeOldHost (mapVersions);
        AAX_VComponentDescriptor component (host().unknown());
        auto* source = component.NewPropertyMap();
        // Each value is twice its property number, so 10 holds 20 and 401 holds 802.
        for (int32_t property : { 9, 10, 401, 402 })
            source->AddProperty (property, property * 2);
        source->AddPointerProperty (36, pointerTo (&processProc));

        // Only properties 10 through 401 survive the copy: 9 and 402 fall outside and are dropped,
        // while pointer 36 comes along.
        auto* copy = component.DuplicatePropertyMap (*source);
        ASSERT_NE (copy, nullptr);
        int32_t value = 0;
        const void* pointer = nullptr;
        EXPECT_FALSE (copy->GetProperty (9, &value));
        EXPECT_TRUE (copy->GetProperty (10, &value));
        EXPECT_EQ (value, 20);
        EXPECT_TRUE (copy->GetProperty (401, &value));
        EXPECT_EQ (value, 802);
        EXPECT_FALSE (copy->GetProperty (402, &value));
        EXPECT_TRUE (copy->GetPointerProperty (36, &pointer));
        EXPECT_EQ (pointer, pointerTo (&processProc));
    }
}
