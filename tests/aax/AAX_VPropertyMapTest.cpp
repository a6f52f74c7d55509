/*
 * Checks the property-map wrapper: forwarding by version, the false default of the flag query,
 * pointer properties kept inside the wrapper when the host lacks version 3, and stem-format values
 * refused without a description host. It also checks which host interface the wrapper exposes as
 * its identity, that creation fails without a component factory, and that a map can find a
 * description host through its own host object.
 */
#include "ZuAaxForwarding.h"
#include "ZuAaxTest.h"

#include "AAX_VPropertyMap.h"
#include "ZuAaxHostComponentFactory.h"
#include "ZuAaxHostDescriptionHost.h"
#include "ZuAaxHostPropertyMap.h"

using namespace zu::aax_test;
using zu::aax_host::text;

namespace
{
using AAX_VPropertyMapTest = ZuAaxTest;

// The pointer-property row passes this array, and the host log shows its address as a plain
// pointer, not its characters.
const char dllName[] = "dsp.dll";

std::unique_ptr<AAX_VPropertyMap> mapWithGain (ZuAaxStandInHost& host)
{
    // This runs before checkForwarding clears the log, so this AddProperty never appears as a
    // row's expected call.
    auto map = AAX_VPropertyMap::Create (host.unknown());
    map->AddProperty (60, 1);
    return map;
}
} // namespace

TEST_F (AAX_VPropertyMapTest, EveryOperationReachesItsHostOperation)
{
    int32_t value = 0;
    using Case = ForwardingCase<AAX_VPropertyMap>;
    // GetProperty returns a truth value cast to AAX_Result, so the row expects 1 when the host
    // succeeds and 0 when version 1 is gone. AddProperty's hex value appears in the log in
    // decimal.
    const std::vector<Case> cases {
        { "GetProperty", 1, [&] (auto& w) { return (AAX_Result) w.GetProperty (60, &value); }, { "propertyMap#1", 1, 1, { "60", text (&value) } }, 1, 0 },
        { "AddProperty", 1, [] (auto& w) { return w.AddProperty (11, 0x54564155); }, { "propertyMap#1", 1, 2, { "11", "1414938965" } }, -2, AAX_ERROR_NULL_OBJECT },
        { "RemoveProperty", 1, [] (auto& w) { return w.RemoveProperty (60); }, { "propertyMap#1", 1, 3, { "60" } }, -3, AAX_ERROR_NULL_OBJECT },
        { "Slot07", 2, [] (auto& w) { return w.Slot07 (markerA); }, { "propertyMap#1", 2, 4, { text (markerA) } }, -4, AAX_ERROR_UNIMPLEMENTED },
        // Without version 3 the wrapper keeps pointers itself.
        { "AddPointerProperty", 3, [] (auto& w) { return w.AddPointerProperty (36, markerB); }, { "propertyMap#1", 3, 7, { "36", text (markerB) } }, -7, AAX_SUCCESS },
        { "AddPointerProperty (text)", 3, [] (auto& w) { return w.AddPointerProperty (39, dllName); }, { "propertyMap#1", 3, 7, { "39", text (static_cast<const void*> (dllName)) } }, -7, AAX_SUCCESS },
    };
    checkForwarding<AAX_VPropertyMap> (
        cases, &ZuAaxStandInHost::Options::propertyMap, mapWithGain, [] (auto& host, auto& name) -> ZuAaxHostObjectBase* { return host.componentFactory()->template made<ZuAaxHostPropertyMap> (name); });
}

TEST_F (AAX_VPropertyMapTest, TheSecondVersionsFlagQueryDefaultsToFalse)
{
    auto map = AAX_VPropertyMap::Create (host().unknown());
    // With every version present, the query reaches operation 5 of version 2 and answers true.
    EXPECT_TRUE (map->Slot08 (markerA));
    EXPECT_EQ (host().log().last(), (ZuAaxHostLog::Call { "propertyMap#1", 2, 5, { text (markerA) } }));
    // The first wrapper is dropped before makeHost replaces the host it holds references into.
    map.reset();

    ZuAaxStandInHost::Options options;
    options.propertyMap = { 1, 3 };
    makeHost (options);
    auto older = AAX_VPropertyMap::Create (host().unknown());
    // Version 2 is missing, so the wrapper answers false without asking the host at all.
    EXPECT_FALSE (older->Slot08 (markerA));
    EXPECT_TRUE (host().log().callsTo ("propertyMap#1").empty());
}

TEST_F (AAX_VPropertyMapTest, WithoutVersion3PointersStayInTheWrapper)
{
    ZuAaxStandInHost::Options options;
    options.propertyMap = { 1, 2 };
    makeHost (options);
    auto map = AAX_VPropertyMap::Create (host().unknown());
    host().log().clear();

    const void* read = nullptr;
    EXPECT_FALSE (map->GetPointerProperty (36, &read));
    EXPECT_EQ (map->AddPointerProperty (36, markerA), AAX_SUCCESS);
    // A second add to the same property replaces the first, so the read gives markerB.
    EXPECT_EQ (map->AddPointerProperty (36, markerB), AAX_SUCCESS);
    EXPECT_TRUE (map->GetPointerProperty (36, &read));
    EXPECT_EQ (read, markerB);
    // A null destination makes the read fail even though property 36 holds a value.
    EXPECT_FALSE (map->GetPointerProperty (36, nullptr));

    // Only the procedure properties 36 to 42 hold pointers.
    EXPECT_EQ (map->AddPointerProperty (42, markerA), AAX_SUCCESS);
    // 35 and 43 lie just outside the accepted range on each side, so both bounds, 36 and 42, are
    // inclusive.
    EXPECT_EQ (map->AddPointerProperty (35, markerA), AAX_ERROR_UNIMPLEMENTED);
    EXPECT_EQ (map->AddPointerProperty (43, markerA), AAX_ERROR_UNIMPLEMENTED);
    EXPECT_FALSE (map->GetPointerProperty (43, &read));
    EXPECT_TRUE (host().log().calls().empty());
}

TEST_F (AAX_VPropertyMapTest, NewerStemFormatsNeedADescriptionHost)
{
    struct Case
    {
        int32_t property;
        uint32_t stem;
        bool passesWithout;
    };
    // A row whose passesWithout is false must be refused with AAX_ERROR_PROPERTY_UNDEFINED when no
    // description host exists; when one exists, every row is accepted.
    const Case cases[] {
        { 51, 0x140002, false }, // index 20, 2 channels
        { 52, 0x0D000A, false },
        { 51, 0x0C0002, true }, // index 12
        { 51, 0xFF9C0000u, true },
        { 52, 0xFFFF0000u, true },
        { 50, 0x140002, true }, // not a stem property
    };

    for (const bool withDescriptionHost : { true, false })
    {
        ZuAaxStandInHost::Options options;
        options.descriptionHost = withDescriptionHost;
        makeHost (options);
        auto map = AAX_VPropertyMap::Create (host().unknown());
        EXPECT_EQ (map->HasDescriptionHost(), withDescriptionHost);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::to_string (c.property) + " " + std::to_string (c.stem) + (withDescriptionHost ? " with" : " without"));
            const auto before = host().log().size();
            // Property 51 with 0x140002 and no description host expects
            // AAX_ERROR_PROPERTY_UNDEFINED and leaves the log size unchanged, because a refused
            // value never reaches the host. With a description host, the same value succeeds and
            // adds exactly one logged call.
            const AAX_Result expected = withDescriptionHost || c.passesWithout ? AAX_SUCCESS : AAX_ERROR_PROPERTY_UNDEFINED;
            EXPECT_EQ (map->AddProperty (c.property, (int32_t) c.stem), expected);
            EXPECT_EQ (host().log().size(), before + (expected == AAX_SUCCESS ? 1 : 0));
        }
    }
}

TEST_F (AAX_VPropertyMapTest, TheHostSeesTheNewestVersionHeld)
{
    struct Case
    {
        std::set<int> versions;
        bool hasObject;
    };
    // Without version 1 the map has no host object to hand on, even when versions 2 and 3 are
    // offered.
    for (const auto& c : { Case { { 1, 2, 3 }, true }, Case { { 1, 2 }, true }, Case { { 1 }, true }, Case { { 2, 3 }, false } })
    {
        ZuAaxStandInHost::Options options;
        options.propertyMap = c.versions;
        makeHost (options);
        auto map = AAX_VPropertyMap::Create (host().unknown());
        IACFUnknown* object = map->GetIUnknown();
        EXPECT_EQ (text (object), c.hasObject ? "propertyMap#1" : "null");
    }

    // The identity as an interface: a map holding versions 1 and 2 hands on version 2.
    ZuAaxStandInHost::Options options;
    options.propertyMap = { 1, 2 };
    makeHost (options);
    auto map = AAX_VPropertyMap::Create (host().unknown());
    auto* hostMap = host().componentFactory()->made<ZuAaxHostPropertyMap> ("propertyMap#1");
    // Comparing with the host object's pointer taken as its version 2 interface checks which of
    // its interfaces is handed on, not just which object.
    EXPECT_EQ (map->GetIUnknown(), static_cast<IACFUnknown*> (static_cast<AAX_IACFPropertyMap_V2*> (hostMap)));
}

TEST_F (AAX_VPropertyMapTest, NoFactoryNoMap)
{
    // A null unknown and a host with no component factory both make Create answer nullptr instead
    // of a map.
    EXPECT_EQ (AAX_VPropertyMap::Create (nullptr), nullptr);
    ZuAaxStandInHost::Options options;
    options.componentFactory = false;
    makeHost (options);
    EXPECT_EQ (AAX_VPropertyMap::Create (host().unknown()), nullptr);
}

TEST_F (AAX_VPropertyMapTest, AMapMayFindTheDescriptionHostOnItsOwn)
{
    // A host whose unknown does not know it, but whose maps do.
    ZuAaxStandInHost::Options options;
    options.descriptionHost = false;
    makeHost (options);
    auto describer = makeHostObject<ZuAaxHostDescriptionHost> (host().log(), "describer");
    // This host map holds version 1 only and is given the describer's unknown, so the description
    // host can be reached through the map and not through the host.
    auto hostMap = makeHostObject<ZuAaxHostPropertyMap> (host().log(), "featureMap", std::set<int> { 1 }, describer->unknown());

    const auto map = AAX_VPropertyMap::Acquire (hostMap->unknown(), nullptr);
    EXPECT_TRUE (map->HasDescriptionHost());
    // The stem value that the stem-format test refuses without a description host is accepted
    // here.
    EXPECT_EQ (map->AddProperty (51, 0x140002), AAX_SUCCESS);
}
